#include "items/CGuitarFrame.h"

#include "items/CarriedDrag.h"
#include "items/CGuitarLib.h"
#include "items/ChordFrameDrawing.h"
#include "items/ChordTextLayout.h"
#include "model/items/CBarItemPlacement.h"
#include "model/score/CPage.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "model/score/TScoreContext.h"
#include "render/CArtist.h"
#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "model/score/ChordNameStyle.h"
#include "notation/CTrkBarKeys.h"
#include "music/NoteNames.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "render/ChordNames.h"
#include "render/ChordSpellings.h"
#include "model/items/CXmlAttr.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/items/XmlListAttributes.h"
#include "prefs/ChordTunings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
    constexpr const char* SHARP_NAMES[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The black keys as bits of their pitch classes.
    constexpr int BLACK_KEY_MASK = 0x54A;
    // The spelling of the sounding chord through a capo, by pitch class:
    // C C# D Eb E F F# G G# A Bb B as steps and alterations.
    constexpr int CAPO_STEPS[12] = { 0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6 };
    constexpr int CAPO_ALTERATIONS[12] = { 0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0 };
    // Start frets further apart than this do not make a near fingering.
    constexpr int NEAR_FRETS = 4;

    // The score whose chord settings shape names: the one being drawn,
    // else the shown one; null without a score.
    const CScore* ChordScore() { return gChainScore != nullptr ? gChainScore : gScore; }

    // The table spelling of a pitch class in the capo's fixed spelling, and
    // the column it lies in.
    juce::String CapoSpelling (int pitchClass, int& column)
    {
        int pc = 0;
        StepToSpelling (CAPO_STEPS[pitchClass], CAPO_ALTERATIONS[pitchClass], pc, column);
        return GetRootSpelling (pc, column);
    }

    // A pitch class and spelling column moved by a transposition of their
    // step and accidental code.
    template <typename TMove>
    void MoveSpelling (int& pitchClass, int& column, TMove&& move)
    {
        int step = 0;
        int alteration = 0;
        SpellingToStep (pitchClass, column, step, alteration);
        int accidental = AlterationToAccidental (alteration);
        move (step, accidental);
        StepToSpelling (step, AccidentalToAlteration (accidental), pitchClass, column);
    }

    // Root and bass moved through their spellings, their new columns kept,
    // then the fingering of the new chord.
    template <typename TMove>
    void MoveRootAndBass (CGuitarFrame& frame, TMove&& move)
    {
        int root = frame.m_root % 12;
        int rootColumn = frame.m_enharmonic;
        int bass = frame.m_bass % 12;
        int bassColumn = frame.m_bassEnharmonic;
        MoveSpelling (root, rootColumn, move);
        MoveSpelling (bass, bassColumn, move);
        frame.m_enharmonic = static_cast<std::uint8_t> (rootColumn);
        frame.m_bassEnharmonic = static_cast<std::uint8_t> (bassColumn);
        frame.SetRootAndBass (root, bass);
    }

    // The stored name with its root (a letter and one "#" or "b") replaced
    // by a new root's sharp name, the rest kept up to and including a "/",
    // the new bass's name after it; 15 characters at most.
    juce::String RebuiltStoredName (const juce::String& name, int root, int bass)
    {
        int i = name.isNotEmpty() ? 1 : 0;
        if (i < name.length() && (name[i] == '#' || name[i] == 'b'))
            ++i;
        juce::String text = SHARP_NAMES[root];
        const int slash = name.indexOfChar (i, '/');
        if (slash < 0)
            text << name.substring (i);
        else
            text << name.substring (i, slash + 1) << SHARP_NAMES[bass];
        return text.substring (0, 15);
    }

    // The page-grid snap of a dropped page frame: the middle of a column
    // of 600 and the top of a row of 720, each rounded down.
    int FloorToMultiple (int value, int step)
    {
        const int q = value / step;
        return (value % step != 0 && value < 0 ? q - 1 : q) * step;
    }

    // The frame's scalar attributes, in writing order, for the writer and
    // the reader alike (a missing attribute reads as 0; "row" is kept).
    // The text, the three byte lists and the child offset come apart.
    template <typename TFrame, typename TVisitor>
    void ForEachFrameField (TFrame& g, TVisitor&& f)
    {
        f.Int ("root", g.m_root);
        f.Int ("type", g.m_chordType);
        f.Int ("bass", g.m_bass);
        f.Int ("tuning", g.m_tuning);
        f.Int ("numStrings", g.m_numStrings);
        f.Int ("numFrets", g.m_numFrets);
        f.Int ("startFret", g.m_startFret);
        f.IntIfNonZero ("bassBelow", g.m_bassBelow);
        f.IntIfNonZero ("alwaysShow", g.m_alwaysShow);
        f.IntIfNonZero ("frameOnly", g.m_frameOnly);
        f.Int ("uniqueID", CXmlAttr::Packed (&g.m_uniqueID));
        f.IntIfNonZero ("hOffset", CXmlAttr::Packed (&g.m_hOffset));
        f.IntIfNonZero ("vOffset", CXmlAttr::Packed (&g.m_vOffset));
        f.IntIfNonZero ("capo", g.m_capo);
        f.IntIfNonZero ("showCapo", CXmlAttr::Accessor ([&g] { return g.m_frameFlags & CGuitarFrame::FLAG_SHOW_CAPO; },
                                                        [&g] (auto v) {
                                                            CXmlAttr::Assign (g.m_frameFlags, (g.m_frameFlags & ~CGuitarFrame::FLAG_SHOW_CAPO)
                                                                                                  | (v & CGuitarFrame::FLAG_SHOW_CAPO));
                                                        }));
        f.FlagIfOn ("showParen", g.m_frameFlags, CGuitarFrame::FLAG_SHOW_PAREN);
        f.FlagIfOn ("useInternalText", g.m_frameFlags, CGuitarFrame::FLAG_USE_INTERNAL_TEXT);
        f.FlagIfOn ("bassOnly", g.m_frameFlags, CGuitarFrame::FLAG_BASS_ONLY);
        f.IntIfNonZero ("enharmonic", g.m_enharmonic);
        f.IntIfNonZero ("bassEnharmonic", g.m_bassEnharmonic);
        f.Int ("pageNumber", CXmlAttr::Packed (&g.m_pageNumber));
        f.Int ("duration", CXmlAttr::Packed (&g.m_duration));
        f.Int ("rollStartClock", g.m_rollStartClock);
        f.Int ("rollEndClock", g.m_rollEndClock);
        f.Int ("velocity", g.m_velocity);
        f.Int ("minNumFrets", g.m_minNumFrets);
        f.Int ("row", CXmlAttr::Kept (g.m_row));
    }
}

// Cleared, then the defaults every new frame starts from.
void CGuitarFrame::InitNew()
{
    const auto length = m_length;
    const auto type = m_type;
    std::memset (reinterpret_cast<std::uint8_t*> (this) + BAR_ITEM_HEADER_SIZE, 0, RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
    m_length = length;
    m_type = type;
    m_numStrings = NEW_STRINGS;
    m_numFrets = NEW_FRETS;
    m_minNumFrets = NEW_FRETS;
    m_pageNumber = -1;
    m_velocity = NEW_VELOCITY;
    m_duration = NEW_DURATION;
    SetFrameFlag (FLAG_FINGERS_IN_DOTS, false);
}

// Field by field: the header, the chord, its place and playback, the
// defined flags.
void CGuitarFrame::CopyFrom (const CGuitarFrame& other)
{
    if (&other == this)
        return;
    std::memcpy (static_cast<CBarItem*> (this), static_cast<const CBarItem*> (&other), BAR_ITEM_HEADER_SIZE);
    CopyChord (other);
    m_hOffset = other.m_hOffset;
    m_vOffset = other.m_vOffset;
    m_capo = other.m_capo;
    m_frameFlags = static_cast<std::uint8_t> ((m_frameFlags & ~DEFINED_FLAGS) | (other.m_frameFlags & DEFINED_FLAGS));
    m_duration = other.m_duration;
    m_rollStartClock = other.m_rollStartClock;
    m_rollEndClock = other.m_rollEndClock;
    m_velocity = other.m_velocity;
    m_pageNumber = other.m_pageNumber;
    m_minNumFrets = other.m_minNumFrets;
    m_row = other.m_row;
    m_enharmonic = other.m_enharmonic;
    m_bassEnharmonic = other.m_bassEnharmonic;
    std::memcpy (m_childOffset, other.m_childOffset, sizeof (m_childOffset));
}

// The name field's text.
juce::String CGuitarFrame::GetName() const { return ReadUtf8Field (m_name, NAME_BYTES); }

// Whole characters up to 15 bytes; the last byte is always a zero.
void CGuitarFrame::SetName (const juce::String& name)
{
    StoreUtf8Field (m_name, NAME_BYTES, name);
    m_name[NAME_BYTES - 1] = 0;
}

// Sets or clears a bit of the flag byte.
void CGuitarFrame::SetFrameFlag (std::uint8_t bit, bool on)
{
    m_frameFlags = static_cast<std::uint8_t> (on ? (m_frameFlags | bit) : (m_frameFlags & ~bit));
}

// numStrings, never past the arrays.
int CGuitarFrame::GetStringCount() const { return std::min<int> (m_numStrings, MAX_STRINGS); }

// Each played string of the tuning, raised by its fret, the start fret
// (unless open) and the capo.
std::vector<int> CGuitarFrame::GetChordPitches() const
{
    std::vector<int> pitches;
    const TChordTuning* tuning = GetChordTuning (m_tuning);
    if (tuning == nullptr)
        return pitches;
    const int strings = std::min<int> (GetStringCount(), tuning->numStrings);
    for (int i = 0; i < strings; ++i)
    {
        const int fret = m_fretPos[i];
        if (fret < 0)
            continue;
        pitches.push_back (tuning->pitches[i] + fret + (fret != 0 ? m_startFret : 0) + m_capo);
    }
    return pitches;
}

// The barre and fret arrays.
bool CGuitarFrame::SameFingering (const CGuitarFrame& other) const
{
    return std::memcmp (m_barre, other.m_barre, sizeof (m_barre)) == 0
           && std::memcmp (m_fretPos, other.m_fretPos, sizeof (m_fretPos)) == 0;
}

// The 40 bytes from the root through the fret array.
bool CGuitarFrame::SameChord (const CGuitarFrame& other) const
{
    // m_root stands at 20 and m_alwaysShow at 60 (asserted with the record).
    constexpr std::size_t CHORD_BYTES = 40;
    return std::memcmp (&m_root, &other.m_root, CHORD_BYTES) == 0;
}

// A frame's child offsets, or none.
void CGuitarFrame::CopyChildOffset (const CBarItem* other)
{
    const bool frame = other != nullptr && other->m_type == GUITARFRAME_OBJ && other->m_length >= RECORD_LENGTH;
    for (int i = 0; i < 2; ++i)
        m_childOffset[i] = frame ? static_cast<const CGuitarFrame*> (other)->m_childOffset[i] : static_cast<std::int16_t> (0);
}

// A file's out-of-range values would index past the string arrays and the
// spelling and type tables; they are brought back to values that name
// something.
void CGuitarFrame::MendIndexes()
{
    m_numStrings = static_cast<std::uint8_t> (GetStringCount());
    if (m_root > 11)
        m_root = 0;
    if (m_bass > 11)
        m_bass = m_root;
    if (m_chordType >= NUM_CHORD_TYPES)
        m_chordType = 0;
    if (m_enharmonic >= NUM_SPELLING_COLUMNS)
        m_enharmonic = 0;
    if (m_bassEnharmonic >= NUM_SPELLING_COLUMNS)
        m_bassEnharmonic = 0;
}

// Stored, bass only or built; respelled; through the capo; German letters.
juce::String CGuitarFrame::BuildChordName (int* capoRootColumn) const
{
    const int root = m_root % 12;
    const int bass = m_bass % 12;
    juce::String text;
    if (UsesInternalText())
        text = GetName();
    else if (IsBassOnly())
        text = juce::String ("/") + SHARP_NAMES[bass];
    else
    {
        TChordNameStyle style;
        if (const CScore* score = ChordScore())
            style = GetChordNameStyle (*score);
        // German letters enter once, at the end.
        style.noteNameType = NOTE_NAMES_STANDARD;
        TChordNameParts parts;
        parts.root = root;
        parts.bass = bass;
        parts.rootFlat = m_enharmonic == 1;
        parts.bassFlat = m_bassEnharmonic == 1;
        parts.type = m_chordType;
        parts.mask = static_cast<std::uint16_t> (m_uniqueID);
        text = GetChordSuffixText (parts, style);
    }
    if (m_enharmonic != 0 || m_bassEnharmonic != 0)
        RespellChordText (text, m_enharmonic, m_bassEnharmonic);

    if (m_capo > 0)
    {
        juce::String rootPart;
        juce::String suffix;
        juce::String bassPart;
        ParseChordName (text, rootPart, suffix, bassPart);
        int rootColumn = 0;
        int bassColumn = 0;
        const juce::String soundingRoot = CapoSpelling ((root + m_capo) % 12, rootColumn);
        const juce::String soundingBass = CapoSpelling ((bass + m_capo) % 12, bassColumn);
        text = soundingRoot + suffix;
        if (soundingBass != soundingRoot)
            text << "/" << soundingBass;
        if (capoRootColumn != nullptr)
            *capoRootColumn = rootColumn;
    }
    if (gPrefs.m_noteNameType == NOTE_NAMES_B_IS_H)
        ApplyGermanNoteNames (text);
    return text;
}

// The built name; a capo's sounding root keeps the column it was spelled in.
juce::String CGuitarFrame::GetChordName()
{
    int column = m_enharmonic;
    const juce::String text = BuildChordName (&column);
    m_enharmonic = static_cast<std::uint8_t> (column);
    return text;
}

// Characters before the bass, scaled with the chord font's size.
int CGuitarFrame::GetNameWidth() const
{
    const juce::String name = BuildChordName();
    const int slash = name.indexOfChar ('/');
    const int characters = slash < 0 ? name.length() : slash;
    const CScore* score = ChordScore();
    const int size = score != nullptr ? score->GetActiveFont (TFontSet::GUITAR).m_size : gGuitarLib.m_chordFont.m_size;
    const int excess = size >= 13 ? size - 12 : 0;
    const int base = (((BLACK_KEY_MASK >> (m_root % 12)) & 1) != 0 ? 75 : 0) + 50 * characters;
    int width = static_cast<int> (base * (1.0 + excess / 20.0));
    if (m_bass != m_root && score != nullptr && score->m_settings.belowStyle != 0)
        width += 100;
    return width;
}

// One spelling step for the root, the bass, or both.
void CGuitarFrame::CycleEnharmonic (bool root, bool bass)
{
    if (root)
        m_enharmonic = static_cast<std::uint8_t> (NextSpellingColumn (m_root % 12, m_enharmonic));
    if (bass)
        m_bassEnharmonic = static_cast<std::uint8_t> (NextSpellingColumn (m_bass % 12, m_bassEnharmonic));
}

// The key's own accidental for the root against the one the name shows.
void CGuitarFrame::FlipEnharmonic (int key)
{
    const TSpelledPitch spelled = SpellPitch (60 + m_root % 12, key);
    const juce::String name = GetChordName();
    const juce::juce_wchar shown = name.length() > 1 ? name[1] : 0;
    if ((spelled.accidental == ACC_FLAT && shown == '#') || (spelled.accidental == ACC_SHARP && shown == 'b'))
        m_enharmonic = m_enharmonic == 0 ? 1 : 0;
}

// Root and bass through their spellings, moved in the key found at the
// frame's slot and staff, then a fingering of the new chord.
void CGuitarFrame::Transpose (int amount, int mode)
{
    int clef = 0;
    int key = 0;
    if (gCurTrkBar != nullptr)
        CTrkBarKeys (*gCurTrkBar).GetClefAndKey (m_slot, GetStaff(), clef, key, nullptr);
    const auto move = [amount, mode, key] (int& step, int& accidental) {
        switch (mode)
        {
            case 0: TransposeStepByInterval (step, accidental, amount); break;
            case 1: AddIntervalInKey (step, accidental, amount, key, false); break;
            case 2: TransposeBySemitonesInKey (step, accidental, amount, key); break;
            default: break;
        }
    };
    MoveRootAndBass (*this, move);
}

// Root and bass to the same degrees of the new key.
void CGuitarFrame::TransposeToKey (int fromKey, int toKey, int doIt)
{
    if (doIt == 0)
        return;
    const auto move = [fromKey, toKey] (int& step, int& accidental) { TransposeStepToKey (step, accidental, fromKey, toKey); };
    MoveRootAndBass (*this, move);
}

// The library's fingerings of the new chord: the nearest start fret, else
// the same place in the list as now, else none at all.
void CGuitarFrame::SetRootAndBass (int root, int bass)
{
    root = ((root % 12) + 12) % 12;
    bass = ((bass % 12) + 12) % 12;
    std::vector<const CGuitarFrame*> entries;
    for (const CGuitarFrame* e = gGuitarLib.FindFirstChord (root, bass, m_chordType, m_tuning); e != nullptr;
         e = gGuitarLib.FindNextChord (e))
        entries.push_back (e);

    if (entries.empty())
    {
        SetName (RebuiltStoredName (GetName(), root, bass));
        m_root = static_cast<std::uint8_t> (root);
        m_bass = static_cast<std::uint8_t> (bass);
        m_startFret = 0;
        std::memset (m_barre, 0, sizeof (m_barre));
        std::memset (m_fretPos, 0, sizeof (m_fretPos));
        std::memset (m_fingerPos, 0, sizeof (m_fingerPos));
        return;
    }

    const CGuitarFrame* best = nullptr;
    int bestDistance = NEAR_FRETS;
    for (const CGuitarFrame* e : entries)
    {
        const int distance = std::abs (e->m_startFret - m_startFret);
        if (distance < bestDistance)
        {
            best = e;
            bestDistance = distance;
        }
        else if (best != nullptr && distance == bestDistance && e->m_startFret != 0 && e->m_startFret != best->m_startFret)
            best = e;
    }
    if (best == nullptr)
    {
        const int place = gGuitarLib.GetFrameIndex (*this);
        best = place >= 0 && place < static_cast<int> (entries.size()) ? entries[static_cast<std::size_t> (place)] : entries.front();
    }

    const CGuitarFrame chosen = *best;
    m_root = chosen.m_root;
    m_bass = chosen.m_bass;
    m_uniqueID = chosen.m_uniqueID;
    CopyFingering (chosen);
    MendIndexes();
}

// The grid and its fingering: strings, frets, first fret, barres, the
// string positions and fingers, and the stored name.
void CGuitarFrame::CopyFingering (const CGuitarFrame& other)
{
    m_numStrings = other.m_numStrings;
    m_numFrets = other.m_numFrets;
    m_startFret = other.m_startFret;
    std::memcpy (m_barre, other.m_barre, sizeof (m_barre));
    std::memcpy (m_fretPos, other.m_fretPos, sizeof (m_fretPos));
    std::memcpy (m_fingerPos, other.m_fingerPos, sizeof (m_fingerPos));
    std::memcpy (m_name, other.m_name, sizeof (m_name));
}

// The chord content only.
void CGuitarFrame::CopyChord (const CGuitarFrame& other)
{
    if (&other == this)
        return;
    m_root = other.m_root;
    m_chordType = other.m_chordType;
    m_bass = other.m_bass;
    m_tuning = other.m_tuning;
    m_bassBelow = other.m_bassBelow;
    CopyFingering (other);
    m_alwaysShow = other.m_alwaysShow;
    m_frameOnly = other.m_frameOnly;
    m_uniqueID = other.m_uniqueID;
}

// The new pitch class from the step, its alteration and the move; its step
// by the key's degrees above the tonic; the accidental between that
// step's natural pitch class and the new one. The two are compared round
// the octave, so that B sharp in C sharp major stays a B sharp.
void TransposeBySemitonesInKey (int& step, int& accidental, int semitones, int key)
{
    const TKeyInfo& info = KeyInfo (key);
    const int natural = gDegreeToSemitone[FloorMod (step, 7)];
    const int h = FloorMod (natural + AccidentalToAlteration (accidental) + semitones, 12);
    const int tonic = info.tonicPitch % 12;
    step = FloorMod (info.tonicStep + gSemitoneToDegree[FloorMod (h - tonic, 12)], 7);
    const int n = gDegreeToSemitone[step];
    switch (FloorMod (h - n, 12))
    {
        case 1: accidental = ACC_SHARP; break;
        case 2: accidental = ACC_DOUBLE_SHARP; break;
        case 11: accidental = ACC_FLAT; break;
        case 10: accidental = ACC_DOUBLE_FLAT; break;
        default: accidental = ACC_NONE; break;
    }
}

// The staff's offset of the frame's text row: chord rows, dynamics rows,
// the slash row, the time-code row, lyric rows.
int CGuitarFrame::GetRowOffset() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return 0;
    const int row = m_row;
    if (row < CStaff::FIRST_DYNAMICS_ROW)
        return staff->m_chordVOffsets[std::min (row, CStaff::NUM_CHORD_ROWS - 1)];
    if (row < CStaff::SLASH_ROW)
        return staff->m_dynamicOffsets[row - CStaff::FIRST_DYNAMICS_ROW];
    if (row == CStaff::SLASH_ROW)
        return staff->PosToOffset (staff->m_slashSPos, 0);
    if (row == CStaff::TIME_CODE_ROW)
        return staff->m_timeCodeVOffset;
    return staff->m_lyricOffsets[std::min (row - CStaff::FIRST_LYRIC_ROW, CStaff::NUM_LYRIC_ROWS - 1)];
}

// A page frame from the page's margins, a bar frame from its slot and row.
juce::Point<int> CGuitarFrame::GetAnchor (int& sizeReference) const
{
    int h = m_hOffset;
    int v = m_vOffset;
    if (CTieType::InPartScore())
    {
        if (! gShowMainPositions)
        {
            h += m_childOffset[0];
            v += m_childOffset[1];
        }
    }
    else if (gDraggedItem == this)
        h += gDragDisplacementH;

    if (HasPage())
    {
        const TChordSettings& settings = GetChordSettings (ChordScore());
        double scaledV = v;
        if (settings.jazz)
            scaledV *= 1.25;
        if (settings.largeChords)
            scaledV *= 1.25;
        if (gCurPage == nullptr)
        {
            sizeReference = 100;
            return { h, static_cast<int> (scaledV) };
        }
        sizeReference = gCurPage->XToView (100) - gCurPage->XToView (0);
        return { gCurPage->XToView (h), gCurPage->YToView (static_cast<int> (scaledV)) };
    }
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
    {
        sizeReference = 0;
        return {};
    }
    sizeReference = static_cast<int> (staff->GetMusicFontSize (0));
    const int x = ChainSlotToX (m_slot) + static_cast<int> (staff->Scale (static_cast<float> (h), 0) / 16.0f);
    const int y = staff->OffsetToY (GetRowOffset() + v, 0);
    return { x, y };
}

// Measured on a copy: naming a chord through a capo writes the root's
// spelling column back.
bool CGuitarFrame::GetReachFromSlot (int& left, int& right) const
{
    if (HasPage() || gCurStaff == nullptr || gArtist == nullptr)
        return false;
    CGuitarFrame copy = *this;
    int sizeReference = 0;
    const juce::Point<int> anchor = GetAnchor (sizeReference);
    const juce::Range<float> reach = GetChordFrameReach (copy, anchor, m_scalePct, sizeReference, m_frameOnly == 0, ChordScore());
    const int slotX = ChainSlotToX (m_slot);
    left = static_cast<int> (std::floor (reach.getStart())) - slotX;
    right = static_cast<int> (std::ceil (reach.getEnd())) - slotX;
    return true;
}

// The command router edits the frame.
void CGuitarFrame::Ops::EditAction (CGuitarFrame&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_FRAME_COMMAND);
}

// The root's and the bass's next spellings.
void CGuitarFrame::Ops::Respell (CGuitarFrame& self) { self.CycleEnharmonic(); }

// The grid and the name at the anchor in the draw colour; in a part score a
// moved frame is joined to where the main score has it.
void CGuitarFrame::Ops::Draw (CGuitarFrame& self)
{
    if (gArtist == nullptr)
        return;
    int sizeReference = 0;
    juce::Point<int> anchor = self.GetAnchor (sizeReference);
    const juce::Point<int> at = anchor;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, self.GetVoice());
    LayoutChordName (self, anchor, self.m_scalePct, sizeReference, self.m_frameOnly == 0, ChordScore());
    if (CTieType::InPartScore() && ! gPrinting && (self.m_childOffset[0] != 0 || self.m_childOffset[1] != 0))
    {
        CGuitarFrame main = self;
        main.m_childOffset[0] = 0;
        main.m_childOffset[1] = 0;
        int mainReference = 0;
        const juce::Point<int> from = main.GetAnchor (mainReference);
        gArtist->SetColour (juce::Colour (CTieType::PART_OFFSET_COLOUR));
        gArtist->DrawStyledLine (static_cast<float> (from.x), static_cast<float> (from.y), static_cast<float> (at.x),
                                 static_cast<float> (at.y), 2, 1.0f);
    }
    self.ResetDrawColor();
}

// The grid's rectangle, or the name's, above the anchor.
void CGuitarFrame::Ops::GetBounds (const CGuitarFrame& self, juce::Rectangle<int>& bounds)
{
    int sizeReference = 0;
    const juce::Point<int> anchor = self.GetAnchor (sizeReference);
    const CScore* score = ChordScore();
    const TChordSettings& settings = GetChordSettings (score);
    float s = static_cast<float> (self.m_scalePct == 0 ? 100 : self.m_scalePct);
    if (settings.largeChords)
        s *= 1.25f;
    const float zoom = CScoreItem::ScaleForView (1.0f, gChainView.zoom, gPrinting);
    const int f = static_cast<int> ((s == 100.0f ? 5.0f : std::floor ((s * 5.0f + 49.0f) / 100.0f)) * zoom);
    TFontInfo font = score != nullptr ? score->GetActiveFont (TFontSet::GUITAR) : gGuitarLib.m_chordFont;
    const int g = static_cast<int> (static_cast<float> (ScaleChordFontSize (font.m_size, s)) * zoom);
    font.m_size = static_cast<std::int16_t> (g);

    const bool grid = self.m_alwaysShow != 0 || settings.showFrames;
    const juce::String stored = self.GetName();
    int width = 0;
    int top = 0;
    if (grid)
    {
        width = f * (self.GetStringCount() - 1);
        top = anchor.y - f / 2 - f * (self.m_numFrets + 1);
    }
    else
    {
        width = stored.isNotEmpty() ? 0 : sizeReference;
        top = anchor.y - g;
    }
    const bool bassBelow = self.m_bassBelow != 0 || settings.bassBelow;
    if (bassBelow)
        top -= g;
    if (stored.isNotEmpty() && self.m_alwaysShow == 0 && settings.showFrames)
        top -= g;

    const juce::String name = stored.isNotEmpty() ? stored : self.BuildChordName();
    int sum = 0;
    if (gArtist != nullptr)
    {
        gArtist->PushFont();
        gArtist->SetFontInfo (font);
        for (int i = 0; i < name.length(); ++i)
        {
            if (bassBelow && name[i] == '/')
                break;
            sum += static_cast<int> (gArtist->GetCharWidthF (static_cast<std::uint16_t> (name[i])));
        }
        gArtist->PopFont();
    }
    width = std::max (width, sum);
    const int left = f / 5 + anchor.x - width / 2 + f / 2;
    bounds = juce::Rectangle<int>::leftTopRightBottom (left, std::min (top, anchor.y), left + width, anchor.y);
}

// A page frame stays where it is. Otherwise the drop's corner is moved to
// the anchor the frame's box stands for (its slot's x with the running
// drag, the grid's bottom), which the bar item's placement turns into slot
// and offset; the height is then that point's offset on the staff less the
// row's. Slot x and box are both page x, so the staff's own left edge is
// already in them: a frame dropped where it stands stays there.
CBarItem* CGuitarFrame::Ops::PlaceAt (CGuitarFrame& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    if (self.HasPage())
        return nullptr;
    juce::Rectangle<int> bounds;
    GetBounds (self, bounds);
    int sizeReference = 0;
    const juce::Point<int> anchor = self.GetAnchor (sizeReference);
    start.m_point[0] += anchor.x - bounds.getX();
    start.m_point[1] = bounds.getBottom();
    const int dropY = start.m_point[1];
    gDragDisplacementH = 0;
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    if (placed == nullptr || placed->m_type != GUITARFRAME_OBJ || placed->m_length < RECORD_LENGTH || gChainScore == nullptr)
        return placed;
    auto& frame = static_cast<CGuitarFrame&> (*placed);
    if (CTrkBar* trkBar = start.GetTrkBar (*gChainScore))
        trkBar->LinkChain();
    if (gCurStaff != nullptr)
        frame.m_vOffset = static_cast<std::int16_t> (gCurStaff->YToOffset (dropY, 0) - frame.GetRowOffset());
    return placed;
}

// The chord type.
int CGuitarFrame::Ops::GetKind (const CGuitarFrame& self) { return self.m_chordType; }
// Stores the chord type.
void CGuitarFrame::Ops::SetKind (CGuitarFrame& self, int kind) { self.m_chordType = static_cast<std::uint8_t> (kind); }
// The horizontal offset.
int CGuitarFrame::Ops::GetHOffset (const CGuitarFrame& self) { return self.m_hOffset; }
// The vertical offset.
int CGuitarFrame::Ops::GetVOffset (const CGuitarFrame& self) { return self.m_vOffset; }
// Stores the horizontal offset.
void CGuitarFrame::Ops::SetHOffset (CGuitarFrame& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// Stores the vertical offset.
void CGuitarFrame::Ops::SetVOffset (CGuitarFrame& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// Frames answer the item option query with yes.
bool CGuitarFrame::Ops::QueryItemOption (const CGuitarFrame&) { return true; }

// Makes it the dragged frame, carried nowhere yet.
void CGuitarFrame::Ops::BeginDrag (CGuitarFrame& self, const TDragInfo&)
{
    BeginCarriedDrag (self);
}

// A part score moves the child offsets; otherwise the frame is carried
// across until the drop and moved up or down now.
void CGuitarFrame::Ops::MoveTo (CGuitarFrame& self, const TDragInfo& step)
{
    CarryDragStep (self, step);
}

// A page frame takes the carried distance and snaps to the page grid
// unless free placement is on; a part score's frame takes it and tells
// the main score; any other frame is placed where it was dropped.
void CGuitarFrame::Ops::Drop (CGuitarFrame& self, TDropState& drop)
{
    if (self.HasPage())
    {
        int h = self.m_hOffset + gDragDisplacementH;
        int v = self.m_vOffset;
        if (! gFreePlacement)
        {
            h = FloorToMultiple (h + PAGE_GRID_H, PAGE_GRID_H) - PAGE_GRID_H / 2;
            v = FloorToMultiple (v + PAGE_GRID_V / 2, PAGE_GRID_V);
        }
        self.m_hOffset = static_cast<std::int16_t> (std::clamp (h, -32768, 32767));
        self.m_vOffset = static_cast<std::int16_t> (std::clamp (v, -32768, 32767));
    }
    else if (CTieType::InPartScore())
    {
        self.m_hOffset = static_cast<std::int16_t> (self.m_hOffset + gDragDisplacementH);
        self.SyncToMainScore();
    }
    else
        CBarItem::Ops::Drop (self, drop);
    if (gDraggedItem == &self)
        gDraggedItem = nullptr;
    gDragDisplacementH = 0;
}

// The page asked for is the frame's.
bool CGuitarFrame::Ops::IsOnPage (const CGuitarFrame& self, int page) { return self.m_pageNumber == page; }
// A page number is set.
bool CGuitarFrame::Ops::IsPageAnchored (const CGuitarFrame& self) { return self.HasPage(); }
// The page number (-1 in a bar).
int CGuitarFrame::Ops::GetPageNumber (const CGuitarFrame& self) { return self.m_pageNumber; }
// Stores the page number.
void CGuitarFrame::Ops::SetPageNumber (CGuitarFrame& self, int page) { self.m_pageNumber = static_cast<std::int16_t> (page); }

// The main score's copy keeps the part's placement.
void CGuitarFrame::Ops::SyncFromPart (CGuitarFrame& self, const CBarItem& partItem) { self.CopyChildOffset (&partItem); }

// The old Mac records stored their 16-bit fields big-endian.
void CGuitarFrame::Ops::SwapMacFields (CGuitarFrame& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    SwapRecordShorts (self, RecordPosition (self, &self.m_uniqueID), 1, capacity);
    RescaleRecordShorts (self, RecordPosition (self, &self.m_hOffset), 2, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_duration), 1, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_pageNumber), 1, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_childOffset), 2, capacity);
    self.m_name[NAME_BYTES - 1] = 0;
}

// Records laid out before 1024 named the chord by one of thirteen kinds,
// ended before the finger positions and played no length; before 1280 the
// root and bass were eighteen note names, the spelling lay in the flag
// byte and the finger rows counted from 4. The indexes are mended last,
// once the old note names are pitch classes.
void CGuitarFrame::Ops::ConvertOldVersion (CGuitarFrame& self, int version, int)
{
    if (self.m_length < 0)
        return;
    std::uint8_t* bytes = self.GetBytes();
    if (version < 1024)
    {
        static constexpr std::uint8_t OLD_KIND_SUFFIXES[] = { 0, 1, 5, 6, 14, 40, 16, 42, 51, 26, 9, 2, 3 };
        if (self.m_chordType < std::size (OLD_KIND_SUFFIXES))
            self.m_chordType = OLD_KIND_SUFFIXES[self.m_chordType];
        // A record longer than the current one has nothing to clear.
        constexpr int OLD_END = 84;
        const int cleared = std::clamp (RECORD_LENGTH - static_cast<int> (self.m_length), 0, RECORD_LENGTH - OLD_END);
        std::memset (bytes + OLD_END, 0, static_cast<std::size_t> (cleared));
        self.m_duration = 480;
        self.SetLength (RECORD_LENGTH);
    }
    if (version < 1280)
        self.ConvertOldNoteNames();
    self.SetLength (RECORD_LENGTH);
    self.MendIndexes();
}

// The old note names of root and bass become pitch classes and the
// spelling column; the display bits move to their current places. A frame
// that shows neither the bass alone nor a stored "/" name hides the frames
// of the score being read (and no other).
void CGuitarFrame::ConvertOldNoteNames()
{
    std::uint8_t* bytes = GetBytes();
    m_alwaysShow ^= 0x01;
    m_enharmonic = static_cast<std::uint8_t> (m_frameFlags >> 6);
    m_frameFlags = static_cast<std::uint8_t> (m_frameFlags & ~0x20);
    m_pageNumber = -1;

    // C, C sharp, D flat, D, D sharp, E flat, E, F, F sharp, G flat, G,
    // G sharp, A flat, A, A sharp, B flat, B, C flat.
    static constexpr std::uint8_t OLD_NAME_CLASSES[] = { 0, 1, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 8, 9, 10, 10, 11, 11 };
    static constexpr bool OLD_NAME_FLAT[] = { false, false, true, false, false, true, false, false, false, true,
                                              false, false, true, false, false, true, false, true };
    static constexpr bool OLD_NAME_SHARP[] = { false, true, false, false, true, false, false, false, true, false,
                                               false, true, false, false, true, false, true, false };
    const int oldRoot = m_root;
    const bool known = oldRoot < static_cast<int> (std::size (OLD_NAME_CLASSES));
    if (known && (OLD_NAME_FLAT[oldRoot] || (OLD_NAME_SHARP[oldRoot] && m_name[1] == 'b')))
        m_enharmonic = 1;
    if (known)
        m_root = OLD_NAME_CLASSES[oldRoot];
    if (m_bass < std::size (OLD_NAME_CLASSES))
        m_bass = OLD_NAME_CLASSES[m_bass];

    if ((m_frameFlags & FLAG_BASS_ONLY) == 0 && m_name[0] == '/')
        m_frameFlags |= FLAG_USE_INTERNAL_TEXT;
    else if (gChainScore != nullptr)
        gChainScore->m_settings.showFrames = false;

    constexpr int FINGER_ROWS_AT = 44;
    for (int i = 0; i < MAX_STRINGS; ++i)
        bytes[FINGER_ROWS_AT + i] = i < m_numStrings ? static_cast<std::uint8_t> (bytes[FINGER_ROWS_AT + i] - 4) : 0;
    m_minNumFrets = 4;
}

// The bar-item attributes, the frame's, the three string lists (bytes
// unsigned: a muted string is 255), the name and the child offset.
void CGuitarFrame::Ops::WriteXml (const CGuitarFrame& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    ForEachFrameField (self, CXmlAttr::CFieldWriter { element });
    std::uint8_t bytes[MAX_STRINGS];
    std::memcpy (bytes, self.m_barre, MAX_STRINGS);
    SetByteListAttribute (element, "barre", bytes, MAX_STRINGS);
    std::memcpy (bytes, self.m_fretPos, MAX_STRINGS);
    SetByteListAttribute (element, "fretPos", bytes, MAX_STRINGS);
    std::memcpy (bytes, self.m_fingerPos, MAX_STRINGS);
    SetByteListAttribute (element, "fingerPos", bytes, MAX_STRINGS);
    element.setAttribute (CXmlAttr::Name ("text"), self.GetName());
    std::int16_t child[2];
    std::memcpy (child, self.m_childOffset, sizeof (child));
    SetShortListAttribute (element, "childOffset", child, 2);
}

// Reads what WriteXml writes into the record's own room; values that
// would index past a table are mended.
void CGuitarFrame::Ops::ReadXml (CGuitarFrame& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (capacity);
    if (capacity < RECORD_LENGTH)
        return;
    self.m_length = static_cast<std::int16_t> (RECORD_LENGTH);
    ForEachFrameField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
    std::uint8_t bytes[MAX_STRINGS];
    GetByteListAttribute (element, "barre", bytes, MAX_STRINGS);
    std::memcpy (self.m_barre, bytes, MAX_STRINGS);
    GetByteListAttribute (element, "fretPos", bytes, MAX_STRINGS);
    std::memcpy (self.m_fretPos, bytes, MAX_STRINGS);
    GetByteListAttribute (element, "fingerPos", bytes, MAX_STRINGS);
    std::memcpy (self.m_fingerPos, bytes, MAX_STRINGS);
    const juce::String* text = CXmlAttr::Find (element, "text");
    self.SetName (text != nullptr ? *text : juce::String());
    std::int16_t child[2] = {};
    GetShortListAttribute (element, "childOffset", child, 2);
    std::memcpy (self.m_childOffset, child, sizeof (child));
    self.MendIndexes();
}
