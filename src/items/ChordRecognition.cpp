#include "items/ChordRecognition.h"

#include "items/CGuitarLib.h"
#include "model/score/CScore.h"
#include "model/score/ChordNameStyle.h"
#include "prefs/TPrefs.h"
#include "render/ChordNames.h"
#include "render/ChordSpellings.h"
#include "render/ChordTables.h"

#include <algorithm>
#include <cstring>

int gCurrentChordIndex = -1;

namespace
{
    // The chord types of a half-diminished mask.
    constexpr int HALF_DIM_TYPE = 78;
    constexpr int MINOR_SEVEN_FLAT_FIVE_TYPE = 43;
    // The mark of outer pitches of one class, beyond the twelve interval bits.
    constexpr std::int32_t INTERVAL_BITS = 0xFFF;

    int PitchClass (int pitch) { return ((pitch % 12) + 12) % 12; }

    // The score's half-diminished setting (off without a score).
    bool ShowsHalfDiminished() { return gScore != nullptr && gScore->m_settings.halfDim; }

    // A record's interval mask.
    std::int32_t MaskOf (const CGuitarFrame& record) { return static_cast<std::uint16_t> (record.m_uniqueID); }

    // The pitch class of a root or bass text in any spelling; German "H"
    // and "B" with the "B=H" note names. -1 for a text that names none.
    int PitchClassOfName (const juce::String& text)
    {
        if (text.isEmpty())
            return -1;
        const juce::String name = text.substring (0, 1).toUpperCase() + text.substring (1);
        if (gPrefs.m_noteNameType == 1 && name[0] == 'H')
            return PitchClassOfName ("B" + name.substring (1));
        if (gPrefs.m_noteNameType == 1 && name == "B")
            return 10;
        int pc = 0;
        int column = 0;
        return FindChordSpelling (name, pc, column) ? pc : -1;
    }

    // The chord type a suffix text names: shown in the score's spellings,
    // or written as the type's own name; -1 for none.
    int TypeOfSuffix (const juce::String& suffix)
    {
        TChordNameStyle style;
        if (gScore != nullptr)
            style = GetChordNameStyle (*gScore);
        for (int type = 0; type < NUM_CHORD_SUFFIXES; ++type)
            if (GetChordSuffixDisplay (type, style) == suffix)
                return type;
        for (int type = 0; type < NUM_CHORD_SUFFIXES; ++type)
            if (GetChordSuffixName (type) == suffix)
                return type;
        return -1;
    }
}

// The mask over the root, compared on its twelve interval bits.
int FindChordByNotes (int rootPitch, const std::vector<int>& pitches)
{
    if (pitches.empty())
        return -1;
    const std::int32_t mask = GetChordMask (rootPitch, pitches) & INTERVAL_BITS;
    const int root = PitchClass (rootPitch);
    const int bass = PitchClass (pitches.front());
    const bool halfDim = mask == HALF_DIMINISHED_MASK;
    const int halfDimType = (ShowsHalfDiminished() || pitches.size() == 5) ? HALF_DIM_TYPE : MINOR_SEVEN_FLAT_FIVE_TYPE;
    for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
    {
        const CGuitarFrame& record = *gGuitarLib.GetChord (i);
        if (MaskOf (record) != mask || record.m_root != root || record.m_bass != bass)
            continue;
        if (halfDim && record.m_chordType != halfDimType)
            continue;
        return i;
    }
    return -1;
}

// The first pitch is the root.
int FindChordByNotes (const std::vector<int>& pitches)
{
    return pitches.empty() ? -1 : FindChordByNotes (pitches.front(), pitches);
}

// Root position, inversions, then the lowest pitch as a slash bass.
int RecognizeChord (std::vector<int> pitches, int& root, int& bass, std::int32_t& mask)
{
    if (pitches.empty())
        return -1;
    std::sort (pitches.begin(), pitches.end());
    const int lowest = pitches.front();
    int found = FindChordByNotes (lowest, pitches);
    for (std::size_t i = 1; found < 0 && pitches.size() >= 2 && i < pitches.size(); ++i)
        found = FindChordByNotes (pitches[i], pitches);
    if (found < 0 && pitches.size() >= 2)
    {
        const std::vector<int> upper (pitches.begin() + 1, pitches.end());
        for (std::size_t i = 1; found < 0 && i < pitches.size(); ++i)
            found = FindChordByNotes (pitches[i], upper);
        if (found >= 0)
        {
            const CGuitarFrame& chord = *gGuitarLib.GetChord (found);
            for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
            {
                const CGuitarFrame& record = *gGuitarLib.GetChord (i);
                if (record.m_root == chord.m_root && MaskOf (record) == MaskOf (chord) && record.m_bass == PitchClass (lowest))
                {
                    found = i;
                    break;
                }
            }
        }
    }
    if (found < 0)
        return -1;
    const CGuitarFrame& chord = *gGuitarLib.GetChord (found);
    root = chord.m_root;
    bass = chord.m_bass;
    mask = MaskOf (chord);
    return found;
}

// The guitar chords of the mask's types; the best fitting one, or a new
// record with a generic name.
bool ComposeChordSuffix (CGuitarFrame& frame, int root, int bass, std::int32_t mask)
{
    root = PitchClass (root);
    bass = PitchClass (bass);
    std::vector<CGuitarFrame> collected;
    for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
    {
        const CGuitarFrame& record = *gGuitarLib.GetChord (i);
        if (record.m_tuning == 0 && record.m_chordType < NUM_CHORD_SUFFIXES
            && gChordSuffixes[record.m_chordType].intervals == mask)
        {
            collected.push_back (record);
            collected.back().m_uniqueID = static_cast<std::int16_t> (mask);
        }
    }
    const auto pick = [&] () -> const CGuitarFrame* {
        for (const CGuitarFrame& c : collected)
            if (c.m_root == root && c.m_bass == bass)
                return &c;
        for (const CGuitarFrame& c : collected)
            if (c.m_root == root)
                return &c;
        return collected.empty() ? nullptr : &collected.front();
    };
    if (const CGuitarFrame* chosen = pick())
    {
        const auto length = frame.m_length;
        const auto type = frame.m_type;
        std::memcpy (static_cast<void*> (&frame), chosen, CGuitarFrame::RECORD_LENGTH);
        frame.m_length = length;
        frame.m_type = type;
        frame.m_root = static_cast<std::uint8_t> (root);
        frame.m_bass = static_cast<std::uint8_t> (bass);
        frame.SetFactoryChord (false);
        return true;
    }
    frame.InitNew();
    frame.m_root = static_cast<std::uint8_t> (root);
    frame.m_bass = static_cast<std::uint8_t> (bass);
    frame.SetName (GetGenericChordName (root, bass, mask, gPrefs.m_noteNameType));
    frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
    return false;
}

// Root, type and bass of the name, then the first library chord of them
// (a guitar chord first).
bool FindChordByName (const juce::String& name)
{
    juce::String rootText;
    juce::String suffix;
    juce::String bassText;
    ParseChordName (name.trim(), rootText, suffix, bassText);
    const int root = PitchClassOfName (rootText);
    const int type = TypeOfSuffix (suffix);
    const int bass = bassText.isEmpty() ? root : PitchClassOfName (bassText);
    if (root < 0 || type < 0 || bass < 0)
        return false;
    int found = -1;
    for (int pass = 0; pass < 2 && found < 0; ++pass)
        for (int i = 0; i < gGuitarLib.GetNumRecords() && found < 0; ++i)
        {
            const CGuitarFrame& record = *gGuitarLib.GetChord (i);
            if (record.m_root == root && record.m_bass == bass && record.m_chordType == type && (pass == 1 || record.m_tuning == 0))
                found = i;
        }
    if (found < 0)
        return false;
    gCurrentChordIndex = found;
    return true;
}

// Nothing found yet.
void ResetChordRecognition() { gCurrentChordIndex = -1; }
