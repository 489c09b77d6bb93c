#include "items/CChord.h"

#include "items/CGuitarFrame.h"
#include "items/ChordRecognition.h"
#include "items/ChordTextLayout.h"
#include "model/items/CurrentChain.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/OldRecordReading.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/ChordNameStyle.h"
#include "model/score/TChainView.h"
#include "notation/CTrkBarKeys.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Selects the default text font at its size for the view.
    void SetChordFont()
    {
        gArtist->SetTextFont();
        const auto size = static_cast<float> (gArtist->GetFontInfo().m_size);
        gArtist->SetFontHeight (CScoreItem::ScaleForView (size, gChainView.zoom, gPrinting));
    }

    // That font's size, for the chord's box.
    float ChordFontSize()
    {
        gArtist->PushFont();
        SetChordFont();
        const float size = static_cast<float> (gArtist->GetFontInfo().m_size);
        gArtist->PopFont();
        return size;
    }

    // A letter and an accidental after a move by an interval: a double
    // sharp or flat becomes the next letter or the one below, a natural no
    // accidental.
    void NormaliseChordSpelling (int& step, int& accidental)
    {
        step = CChord::WrapStep (step);
        if (accidental == ACC_DOUBLE_SHARP)
        {
            step = CChord::WrapStep (step + 1);
            accidental = (step == 3 || step == 0) ? ACC_SHARP : ACC_NONE;
        }
        else if (accidental == ACC_DOUBLE_FLAT)
        {
            step = CChord::WrapStep (step - 1);
            accidental = (step == 2 || step == 6) ? ACC_FLAT : ACC_NONE;
        }
        else if (accidental == ACC_NATURAL)
            accidental = ACC_NONE;
    }
}

// ---------------------------------------------------------------------------
// Spelling.

// Into 0-6 by the floor remainder, as the respelling wraps its letters.
int CChord::WrapStep (int step)
{
    return ((step % NUM_LETTERS) + NUM_LETTERS) % NUM_LETTERS;
}

// Bits 2-4 of the flag byte.
void CChord::SetRootAccidental (int accidental)
{
    m_chordFlags = static_cast<std::uint8_t> ((m_chordFlags & ~(7 << ROOT_ACC_SHIFT)) | ((accidental & 7) << ROOT_ACC_SHIFT));
}

// Bits 5-7 of the flag byte.
void CChord::SetBassAccidental (int accidental)
{
    m_chordFlags = static_cast<std::uint8_t> ((m_chordFlags & ~(7 << BASS_ACC_SHIFT)) | ((accidental & 7) << BASS_ACC_SHIFT));
}

// C and F sharp go up flat, flat down plain, plain down sharp; E and B
// sharp go up plain, flat down sharp, plain up flat; D, G and A sharp go
// up flat and flat down sharp, and stay when plain.
void CChord::NextEnharmonic (int& step, int& accidental)
{
    step = WrapStep (step);
    const bool cf = step == 0 || step == 3;
    const bool eb = step == 2 || step == 6;
    if (accidental == SHARP)
    {
        step = WrapStep (step + 1);
        accidental = eb ? 0 : FLAT;
    }
    else if (accidental == FLAT)
    {
        step = WrapStep (step - 1);
        accidental = cf ? 0 : SHARP;
    }
    else if (cf)
    {
        step = WrapStep (step - 1);
        accidental = SHARP;
    }
    else if (eb)
    {
        step = WrapStep (step + 1);
        accidental = FLAT;
    }
}

// See the header.
void CChord::CycleEnharmonic()
{
    int step = m_rootStep;
    int accidental = GetRootAccidental();
    NextEnharmonic (step, accidental);
    m_rootStep = static_cast<std::uint8_t> (step);
    SetRootAccidental (accidental);
    if (! HasBass())
        return;
    step = m_bassStep;
    accidental = GetBassAccidental();
    NextEnharmonic (step, accidental);
    m_bassStep = static_cast<std::uint8_t> (step);
    SetBassAccidental (accidental);
}

// See the header.
void CChord::TransposeToKey (int fromKey, int toKey, int change)
{
    if (change == 0)
        return;
    int step = GetRootStep();
    int accidental = GetRootAccidental();
    TransposeStepToKey (step, accidental, fromKey, toKey);
    m_rootStep = static_cast<std::uint8_t> (WrapStep (step));
    SetRootAccidental (accidental);
    if (! HasBass())
        return;
    step = WrapStep (m_bassStep);
    accidental = GetBassAccidental();
    TransposeStepToKey (step, accidental, fromKey, toKey);
    m_bassStep = static_cast<std::uint8_t> (WrapStep (step));
    SetBassAccidental (accidental);
}

// See the header.
void CChord::TransposeByInterval (int interval)
{
    const auto move = [interval] (int step, int accidental, std::uint8_t& outStep, int& outAccidental) {
        if (accidental != SHARP && accidental != FLAT)
            accidental = ACC_NONE;
        TransposeStepByInterval (step, accidental, interval);
        NormaliseChordSpelling (step, accidental);
        outStep = static_cast<std::uint8_t> (step);
        outAccidental = accidental;
    };
    int accidental = 0;
    move (GetRootStep(), GetRootAccidental(), m_rootStep, accidental);
    SetRootAccidental (accidental);
    if (! HasBass())
        return;
    move (WrapStep (m_bassStep), GetBassAccidental(), m_bassStep, accidental);
    SetBassAccidental (accidental);
}

// The letter's semitone moved by its accidental, in 0-11.
int CChord::PitchClass (int step, int accidental)
{
    const int shift = accidental == SHARP ? 1 : (accidental == FLAT ? -1 : 0);
    return FloorMod (gDegreeToSemitone[WrapStep (step)] + shift, 12);
}

// See the header.
void CChord::TransposeBySteps (int steps, int key)
{
    if (steps % NUM_LETTERS == 0)
        return;
    const int before = PitchClass (GetRootStep(), GetRootAccidental());
    const int step = WrapStep (GetRootStep() + steps);
    const int shift = FloorMod (StepToPitchClass (step, key) - gDegreeToSemitone[step], 12);
    const int accidental = shift == 1 ? SHARP : (shift == 11 ? FLAT : 0);
    m_rootStep = static_cast<std::uint8_t> (step);
    SetRootAccidental (accidental);
    if (! HasBass())
        return;
    const int after = PitchClass (step, accidental);
    const int bass = FloorMod (PitchClass (WrapStep (m_bassStep), GetBassAccidental()) + after - before, 12);
    const TSpelledPitch spelled = SpellPitch (60 + bass, key);
    int bassStep = spelled.step;
    int bassAccidental = spelled.accidental == ACC_SHARP || spelled.accidental == ACC_FLAT ? spelled.accidental : 0;
    RespellBassAgainstRoot (bassStep, bassAccidental);
    m_bassStep = static_cast<std::uint8_t> (bassStep);
    SetBassAccidental (bassAccidental);
}

// Semitones spelled in the key, root and bass alike; then the bass's
// letter checked against the root as after diatonic steps.
void CChord::TransposeBySemitones (int semitones, int key)
{
    const auto move = [semitones, key] (int step, int accidental, int& outStep, int& outAccidental) {
        TransposeBySemitonesInKey (step, accidental, semitones, key);
        outStep = WrapStep (step);
        outAccidental = accidental == SHARP || accidental == FLAT ? accidental : 0;
    };
    int step = 0, accidental = 0;
    move (GetRootStep(), GetRootAccidental(), step, accidental);
    m_rootStep = static_cast<std::uint8_t> (step);
    SetRootAccidental (accidental);
    if (! HasBass())
        return;
    int bassStep = 0, bassAccidental = 0;
    move (WrapStep (m_bassStep), GetBassAccidental(), bassStep, bassAccidental);
    RespellBassAgainstRoot (bassStep, bassAccidental);
    m_bassStep = static_cast<std::uint8_t> (bassStep);
    SetBassAccidental (bassAccidental);
}

// A bass with an accidental whose letter does not lie the interval's
// diatonic steps from the root takes the next enharmonic name once.
void CChord::RespellBassAgainstRoot (int& bassStep, int& bassAccidental) const
{
    const int rootStep = GetRootStep();
    const int interval = FloorMod (PitchClass (bassStep, bassAccidental) - PitchClass (rootStep, GetRootAccidental()), 12);
    if (bassAccidental != 0 && FloorMod (bassStep - rootStep, NUM_LETTERS) != gSemitoneToDegree[interval])
        NextEnharmonic (bassStep, bassAccidental);
}

// The key from the track-bar's clefs and key signatures at the chord's slot.
void CChord::Transpose (int amount, int mode)
{
    if (mode == 0)
    {
        TransposeByInterval (amount);
        return;
    }
    if (mode != 1 && mode != 2)
        return;
    int clef = 0;
    int key = 0;
    if (gCurTrkBar != nullptr)
        CTrkBarKeys (*gCurTrkBar).GetClefAndKey (m_slot, GetStaff(), clef, key, nullptr);
    if (mode == 1)
        TransposeBySteps (amount, key);
    else
        TransposeBySemitones (amount, key);
}

// ---------------------------------------------------------------------------
// Conversion into a guitar frame.

// 265, 545 and 1061 became 145; 529 became 657; 553 became 1169.
int CChord::RemapChordCode (int code)
{
    switch (code)
    {
        case 265:
        case 545:
        case 1061: return 145;
        case 529:  return 657;
        case 553:  return 1169;
        default:   return code;
    }
}

// See the header. The library's frame of the chord code is taken when it
// has one; otherwise a new frame named from the root, the code kept as its
// identity. The chord's own header (staff, voice, colour, scale) stays.
bool CChord::ConvertToFrame (int version, int capacity)
{
    if (capacity < CGuitarFrame::RECORD_LENGTH || m_length < RECORD_LENGTH)
        return false;
    if (version < 768)
        m_color = 0;
    if (version < PLAYBACK_VERSION)
    {
        SetMute (true);
        m_duration = 480;
        m_extra[0] = m_extra[1] = 4;
        m_parens = 0;
    }
    const int code = RemapChordCode (m_chordCode);
    const int rootStep = GetRootStep();
    const int rootAccidental = GetRootAccidental();
    const int root = PitchClass (rootStep, rootAccidental);
    const int bass = HasBass() ? PitchClass (WrapStep (m_bassStep), GetBassAccidental()) : root;
    const bool parens = m_parens != 0;
    const bool bassBelow = (m_chordFlags & BASS_BELOW) != 0;
    const std::int16_t hOffset = m_hOffset;
    const std::int16_t vOffset = m_vOffset;

    if (CScore* score = gChainScore != nullptr ? gChainScore : gScore)
        score->m_settings.showFrames = false;
    gChordSettings.showFrames = false;

    CGuitarFrame composed;
    composed.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    const bool found = ComposeChordSuffix (composed, root, bass, static_cast<std::uint16_t> (code));

    SetType (GUITARFRAME_OBJ);
    SetLength (CGuitarFrame::RECORD_LENGTH);
    auto& frame = reinterpret_cast<CGuitarFrame&> (*this);
    if (found)
    {
        std::memcpy (reinterpret_cast<std::uint8_t*> (&frame) + BAR_ITEM_HEADER_SIZE,
                     reinterpret_cast<const std::uint8_t*> (&composed) + BAR_ITEM_HEADER_SIZE,
                     CGuitarFrame::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE);
        frame.SetFactoryChord (false);
    }
    else
    {
        frame.InitNew();
        frame.m_uniqueID = static_cast<std::int16_t> (code);
        juce::String name = juce::String::charToString (static_cast<juce::juce_wchar> (LETTERS[rootStep]));
        if (rootAccidental == SHARP)
            name << "#";
        else if (rootAccidental == FLAT)
            name << "b";
        if (code == SUS7_CODE)
        {
            name << "sus7";
            frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
        }
        frame.SetName (name);
    }

    frame.SetMute (true);
    frame.m_pageNumber = -1;
    frame.m_alwaysShow = 0;
    frame.m_enharmonic = rootAccidental == FLAT ? 1 : 0;
    frame.SetFrameFlag (CGuitarFrame::FLAG_SHOW_PAREN, parens);
    frame.m_bassBelow = bassBelow ? 1 : 0;
    frame.m_root = static_cast<std::uint8_t> (root);
    frame.m_bass = static_cast<std::uint8_t> (bass);
    frame.m_hOffset = hOffset;
    frame.m_vOffset = vOffset;
    if (frame.UsesInternalText())
        return true;
    TChordNameStyle style;
    if (const CScore* score = gChainScore != nullptr ? gChainScore : gScore)
        style = GetChordNameStyle (*score);
    TChordNameParts parts;
    parts.root = root;
    parts.bass = bass;
    parts.rootFlat = frame.m_enharmonic == 1;
    parts.bassFlat = frame.m_bassEnharmonic == 1;
    parts.type = frame.m_chordType;
    parts.mask = static_cast<std::uint16_t> (frame.m_uniqueID);
    frame.SetName (GetChordSuffixText (parts, style));
    return true;
}

// ---------------------------------------------------------------------------
// Position and drawing.

// The slot's x with the offset and a running horizontal drag; the staff's
// first chord row and the vertical offset in percent of the font size.
juce::Point<int> CChord::GetPosition() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const int row = GetStaff();
    const int h = m_hOffset + (gDraggedItem == this ? gDragDisplacementH : 0);
    const int x = ChainSlotToX (m_slot) + static_cast<int> (staff->Scale (static_cast<float> (h), 0) / 16.0f);
    const float size = staff->GetFontSize (row);
    const int v = static_cast<int> (static_cast<float> (staff->m_chordVOffsets[0] + m_vOffset) * size / 100.0f);
    return { x, staff->GetTop (row) + v + (v > 0 && size > 6.0f ? 1 : 0) };
}

// The root letter and "?".
juce::String CChord::GetDisplayText() const
{
    return juce::String::charToString (static_cast<juce::juce_wchar> (LETTERS[GetRootStep()])) + "?";
}

// The text in the default text font (at the view's zoom), in the selection
// colour when selected.
void CChord::Ops::DrawBody (CChord& self, bool)
{
    if (gCurStaff == nullptr)
        return;
    const juce::Point<int> p = self.GetPosition();
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    gArtist->PushFont();
    SetChordFont();
    gArtist->TextLeft (static_cast<float> (p.x), static_cast<float> (p.y), self.GetDisplayText());
    gArtist->PopFont();
    self.ResetDrawColor();
}

// An old chord has no editor.
void CChord::Ops::EditAction (CChord&) {}

// From the position up by the font size, twice an "A" wide.
void CChord::Ops::GetBounds (const CChord& self, juce::Rectangle<int>& bounds)
{
    if (gCurStaff == nullptr)
    {
        bounds = {};
        return;
    }
    const juce::Point<int> p = self.GetPosition();
    const auto size = static_cast<int> (ChordFontSize());
    gArtist->PushFont();
    SetChordFont();
    const int width = 2 * gArtist->GetStringWidth ("A");
    gArtist->PopFont();
    bounds = { p.x, p.y - size, width, size };
}

// The horizontal offset.
int CChord::Ops::GetHOffset (const CChord& self) { return self.m_hOffset; }
// The vertical offset.
int CChord::Ops::GetVOffset (const CChord& self) { return self.m_vOffset; }
// Sets the horizontal offset.
void CChord::Ops::SetHOffset (CChord& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// Sets the vertical offset.
void CChord::Ops::SetVOffset (CChord& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// The base's yes/no query answers yes for a chord.
bool CChord::Ops::QueryItemOption (const CChord&) { return true; }

// A horizontal step into the running drag total, a vertical one into the
// offset at once.
void CChord::Ops::MoveTo (CChord& self, const TDragInfo& step)
{
    if (gDraggedItem != &self)
    {
        gDraggedItem = &self;
        gDragDisplacementH = 0;
    }
    gDragDisplacementH += step.unitDelta[0];
    self.m_vOffset = static_cast<std::int16_t> (self.m_vOffset + step.unitDelta[1]);
}

// The bar item's drop; the drag total is forgotten.
void CChord::Ops::Drop (CChord& self, TDropState& drop)
{
    CBarItem::Ops::Drop (self, drop);
    gDraggedItem = nullptr;
    gDragDisplacementH = 0;
}

// Placed at the middle of the dropped box; the height then from the
// dropped baseline, as percent of the staff font size below the staff's
// first chord row.
CBarItem* CChord::Ops::PlaceAt (CChord& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    start.m_point[0] += (end.m_point[0] - start.m_point[0]) / 2;
    const int baseline = end.m_point[1];
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    const CStaff* staff = gCurStaff;
    if (placed == nullptr || ! placed->IsChord() || placed->m_length < RECORD_LENGTH || staff == nullptr)
        return placed;
    auto& chord = static_cast<CChord&> (*placed);
    const int row = chord.GetStaff();
    const float size = staff->GetFontSize (row);
    const double percent = static_cast<double> (baseline - staff->GetTop (row)) * 100.0 / static_cast<double> (size);
    const long offset = std::lround (percent) - staff->m_chordVOffsets[0];
    chord.m_vOffset = static_cast<std::int16_t> (std::clamp<long> (offset, INT16_MIN, INT16_MAX));
    return placed;
}

// A column step moves the slot to the current measure's next position at
// another x; a vertical step changes the offset step by step until the
// drawn height changes (or the offset's range ends).
void CChord::Ops::Nudge (CChord& self, int dx, int dy)
{
    if (dx != 0 && gCurBar != nullptr)
        self.SetSlotRaw (gCurBar->SnapX (self.m_slot, dx));
    if (dy == 0 || gCurStaff == nullptr)
        return;
    const int before = self.GetPosition().y;
    const int step = dy > 0 ? 1 : -1;
    while (self.m_vOffset + step >= INT16_MIN && self.m_vOffset + step <= INT16_MAX)
    {
        self.m_vOffset = static_cast<std::int16_t> (self.m_vOffset + step);
        if (self.GetPosition().y != before)
            return;
    }
}

// The velocity byte.
int CChord::Ops::GetPlayVelocity (const CChord& self) { return self.m_velocity; }
// Respelling goes to the next enharmonic name.
void CChord::Ops::Respell (CChord& self) { self.CycleEnharmonic(); }

// Into a guitar frame when the record was given a frame's room; the file
// readers convert through UpgradeMacRecord, which knows the room.
void CChord::Ops::ConvertOldVersion (CChord& self, int version, int)
{
    self.ConvertToFrame (version, self.m_length);
}

// After the header's widening a chord read from an old file becomes a
// guitar frame, in the room the reader gave it; without a frame's room it
// stays an old chord, drawn with its "?".
void CChord::Ops::UpgradeMacRecord (CChord& self, int fileVersion, int capacity)
{
    CBarItem::Ops::UpgradeMacRecord (self, fileVersion, capacity);
    if (! self.IsMarkedDeleted() && self.m_length >= RECORD_LENGTH)
        self.ConvertToFrame (gFileVersion, capacity);
}

// The flag byte from the old bit order, the offsets from big-endian and the
// old unit, code and duration from big-endian.
void CChord::Ops::SwapMacFields (CChord& self, int fileVersion, int capacity)
{
    CBarItem::Ops::SwapMacFields (self, fileVersion, capacity);
    if (capacity < RECORD_LENGTH)
        return;
    const std::uint8_t old = self.m_chordFlags;
    self.m_chordFlags = static_cast<std::uint8_t> (((old >> 7) & 1) | (((old >> 6) & 1) << 1) | (((old >> 3) & 7) << 2)
                                                   | ((old & 7) << 5));
    RescaleRecordShorts (self, RecordPosition (self, &self.m_vOffset), 1, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_chordCode), 1, capacity);
    RescaleRecordShorts (self, RecordPosition (self, &self.m_hOffset), 1, capacity);
    SwapRecordShorts (self, RecordPosition (self, &self.m_duration), 1, capacity);
}
