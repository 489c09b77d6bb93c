#include "items/ChordRecognition.h"

#include "items/CGuitarLib.h"
#include "items/ChordTextLayout.h"
#include "model/score/CScore.h"
#include "model/score/ChordNameStyle.h"
#include "prefs/TPrefs.h"
#include "render/ChordNames.h"
#include "render/ChordSpellings.h"
#include "render/ChordTables.h"

#include <algorithm>
#include <cstring>

int gCurChordIndex = -1;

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

    // The pitch class of a letter a-g (lower case), -1 for another character.
    int LetterPitchClass (juce::juce_wchar letter)
    {
        static constexpr int classes[] = { 9, 11, 0, 2, 4, 5, 7 };   // a b c d e f g
        return letter >= 'a' && letter <= 'g' ? classes[letter - 'a'] : -1;
    }

    // Only the letters A-Z in lower case: "Ø" and other signs stay.
    juce::String LowerAsciiLetters (const juce::String& text)
    {
        juce::String lower;
        lower.preallocateBytes (text.getNumBytesAsUTF8());
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const juce::juce_wchar c = *p;
            lower += (c >= 'A' && c <= 'Z') ? static_cast<juce::juce_wchar> (c - 'A' + 'a') : c;
        }
        return lower;
    }

    // A letter with "#" or (flat) "b" after it; the characters read.
    int ReadPitchName (const juce::String& text, int& pitchClass, bool& flat)
    {
        flat = false;
        const juce::juce_wchar first = text[0];
        pitchClass = LetterPitchClass (first >= 'A' && first <= 'Z' ? first - 'A' + 'a' : first);
        if (pitchClass < 0)
            return 0;
        if (text.length() < 2)
            return 1;
        const juce::juce_wchar second = text[1];
        if (second == '#')
        {
            pitchClass = (pitchClass + 1) % 12;
            return 2;
        }
        if (second == 'b' || second == 'B')
        {
            pitchClass = (pitchClass + 11) % 12;
            flat = true;
            return 2;
        }
        return 1;
    }

    // The text without the separators " ", "(", ")" and ",".
    juce::String WithoutSeparators (const juce::String& text)
    {
        return text.removeCharacters (" (),");
    }

    // The quality words' short forms, the first that begins the rest
    // written out.
    void WriteOutQuality (juce::String& rest)
    {
        if (rest.startsWith ("major") || rest.startsWith ("minor"))
            return;
        static const char* const forms[][2] = {
            { "majo", "major" }, { "^", "major" }, { "maj", "major" }, { "ma", "major" },
            { "mino", "minor" }, { "min", "minor" }, { "mi", "minor" }, { "m", "minor" },
            { "-", "minor" }, { "o", "diminished" }, { "+", "augmented" },
        };
        for (const auto& form : forms)
            if (rest.startsWith (form[0]))
            {
                rest = form[1] + rest.substring (juce::String (form[0]).length());
                return;
            }
        const juce::String halfDimSign = juce::String::charToString (CHORD_HALF_DIMINISHED_MARK);
        if (rest.startsWith (halfDimSign))
            rest = "half-dim" + rest.substring (1);
    }

    // The longest beginning (two letters at least) of a word that begins the
    // rest is replaced, wherever it stands, by the short form.
    void ShortenWord (juce::String& rest, const juce::String& word, const juce::String& shortForm)
    {
        for (int n = word.length(); n >= 2; --n)
        {
            const juce::String start = word.substring (0, n);
            if (rest.startsWith (start))
            {
                rest = rest.replace (start, shortForm);
                return;
            }
        }
    }
}

// Root, bass, separators, quality words, abbreviations, then the suffix
// names in table order.
TTypedChord ReadTypedChord (const juce::String& text)
{
    TTypedChord chord;
    bool flat = false;
    const int rootLength = ReadPitchName (text, chord.root, flat);
    chord.rootFlat = flat;

    juce::String rest = LowerAsciiLetters (text.substring (rootLength));

    const int slash = rest.lastIndexOfChar ('/');
    if (slash == 0 || (slash > 0 && rest[slash - 1] != '6'))
    {
        const juce::String bassText = rest.substring (slash + 1);
        rest = rest.substring (0, slash);
        ReadPitchName (bassText, chord.bass, flat);
        chord.bassFlat = chord.bass >= 0 && flat;
    }

    if (! rest.contains ("(5)"))
        rest = WithoutSeparators (rest);
    WriteOutQuality (rest);
    ShortenWord (rest, "augmented", "aug");
    ShortenWord (rest, "diminished", "dim");

    if (rest.isEmpty())
        return chord;
    for (int suffix = 0; suffix < NUM_CHORD_SUFFIXES; ++suffix)
        if (WithoutSeparators (GetChordSuffixName (suffix)) == rest)
        {
            chord.suffix = suffix;
            return chord;
        }
    chord.unknownSuffix = true;
    return chord;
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

// The chord's frames counted in library order.
int FindLibraryChord (int tuning, int root, int suffix, int bass, int position)
{
    if (position < 0)
        return -1;
    int met = 0;
    for (int i = 0; i < gGuitarLib.GetNumRecords(); ++i)
    {
        const CGuitarFrame& record = *gGuitarLib.GetChord (i);
        if (record.m_tuning == tuning && record.m_root == root && record.m_chordType == suffix && record.m_bass == bass
            && met++ == position)
            return i;
    }
    return -1;
}

// The parts of the name; a name without a suffix part is a major chord, one
// without a bass has the root as its bass.
bool FindChordByName (const juce::String& name)
{
    const TTypedChord chord = ReadTypedChord (name.trim());
    if (chord.root < 0 || chord.unknownSuffix)
        return false;
    const int suffix = std::max (0, chord.suffix);
    const int bass = chord.bass >= 0 ? chord.bass : chord.root;
    int found = FindLibraryChord (0, chord.root, suffix, bass, 0);
    for (int i = 0; i < gGuitarLib.GetNumRecords() && found < 0; ++i)
    {
        const CGuitarFrame& record = *gGuitarLib.GetChord (i);
        if (record.m_root == chord.root && record.m_bass == bass && record.m_chordType == suffix)
            found = i;
    }
    if (found < 0)
        return false;
    gCurChordIndex = found;
    return true;
}

// Nothing found yet.
void ResetChordRecognition() { gCurChordIndex = -1; }
