/*
 * Builds the text of a chord symbol and, in the other direction, splits a typed name and reduces
 * played pitches to an interval mask. GetChordSuffixText joins the root name, the suffix rewritten
 * in the style's spellings and a differing bass; the mask can overrule the chord type.
 * GetGenericChordName makes a name from the mask alone, always with sharps. The functions share
 * constant tables only and keep no state between calls, so they can be called in any order.
 */
#include "render/ChordNames.h"

#include "platform/AsciiCase.h"
#include "render/ChordTables.h"

#include <algorithm>

namespace
{
    const char* const FLAT_NAMES[12] = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    const char* const SHARP_NAMES[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    constexpr int NOTE_NAMES_B_IS_H = 1;

    // Index of each spelling kind's choice among the five settings.
    int SpellingChoice (TSpellingKind kind, const TChordNameStyle& style)
    {
        // Eight kinds share five settings: sus, add and omit follow one choice, aug, dim and
        // half-dim another.
        switch (kind)
        {
            case TSpellingKind::major: return style.spellings[0];
            case TSpellingKind::minor: return style.spellings[1];
            case TSpellingKind::majorSeventh: return style.spellings[2];
            case TSpellingKind::sus:
            case TSpellingKind::add:
            case TSpellingKind::omit: return style.spellings[3];
            case TSpellingKind::aug:
            case TSpellingKind::dim:
            case TSpellingKind::halfDim: return style.spellings[4];
        }
        return 0;
    }

    juce::String Spell (TSpellingKind kind, const TChordNameStyle& style)
    {
        return GetChordSpelling (static_cast<int> (kind), SpellingChoice (kind, style), style.omitAsNo);
    }
}

// The letter name by the note-name type and the enharmonic flag.
juce::String GetChordRootName (int pitchClass, bool flat, int noteNameType)
{
    if (pitchClass < 0 || pitchClass > 11)
        return {};
    // Tested before the tables so that the flat flag has no say here: 10 is "B" and 11 is "H" in
    // either spelling.
    if (noteNameType == NOTE_NAMES_B_IS_H && pitchClass >= 10)
        return pitchClass == 10 ? "B" : "H";
    return (flat ? FLAT_NAMES : SHARP_NAMES)[pitchClass];
}

// Each word of the original name is replaced once, so a spelling that itself
// contains a later word ("maj" for "major") is not replaced again.
juce::String GetChordSuffixDisplay (int type, const TChordNameStyle& style)
{
    const juce::String name = GetChordSuffixName (type);
    juce::String text;
    int i = 0;
    const auto at = [&name, &i] (const char* word) { return name.substring (i).startsWith (word); };
    while (i < name.length())
    {
        // The longer words come before the shorter ones they contain. With "maj" tested before
        // "major", the letters "or" would be left in the text.
        if (at ("half-dim"))
        {
            text << Spell (TSpellingKind::halfDim, style);
            i += 8;
        }
        else if (at ("major"))
        {
            // When the name ends after "major" this reads the string's terminating zero, which is
            // no digit, so the plain major spelling is taken. "major7" takes the major-seventh
            // spelling and the 7 is copied by a later pass.
            const juce::juce_wchar next = name[i + 5];
            text << Spell (next >= '1' && next <= '9' ? TSpellingKind::majorSeventh : TSpellingKind::major, style);
            i += 5;
        }
        else if (at ("minor"))
        {
            text << Spell (TSpellingKind::minor, style);
            i += 5;
        }
        else if (at ("maj"))
        {
            text << Spell (TSpellingKind::majorSeventh, style);
            i += 3;
        }
        else if (at ("aug") || at ("dim") || at ("sus") || at ("add"))
        {
            const juce::String word = name.substring (i, i + 3);
            const TSpellingKind kind = word == "aug" ? TSpellingKind::aug
                                     : word == "dim" ? TSpellingKind::dim
                                     : word == "sus" ? TSpellingKind::sus : TSpellingKind::add;
            text << Spell (kind, style);
            i += 3;
            // Only a 4 is swallowed; "sus2" keeps its digit, which tells it from the shortened
            // "sus".
            if (kind == TSpellingKind::sus && style.susAsSus && name[i] == '4')
                ++i;
        }
        else if (at ("omit"))
        {
            text << Spell (TSpellingKind::omit, style);
            i += 4;
        }
        else
            text << juce::String::charToString (name[i++]);
    }
    return text;
}

// Root, suffix in the score's spellings, and the bass after a slash.
juce::String GetChordSuffixText (const TChordNameParts& parts, const TChordNameStyle& style)
{
    int type = parts.type;
    // The whole mask must match, here the intervals 0, 3, 6 and 10; the given type is then
    // ignored.
    if (parts.mask == HALF_DIMINISHED_MASK)
        type = style.halfDim ? 78 : 43;
    juce::String text = GetChordRootName (parts.root, parts.rootFlat, style.noteNameType) + GetChordSuffixDisplay (type, style);
    if (parts.bass != parts.root)
        text << "/" << GetChordRootName (parts.bass, parts.bassFlat, style.noteNameType);
    return text;
}

// Root letter and accidentals, suffix up to a "/" that is not "/9", then the bass.
bool ParseChordName (const juce::String& text, juce::String& root, juce::String& suffix, juce::String& bass)
{
    root = {};
    suffix = {};
    bass = {};
    const int n = text.length();
    if (n == 0)
        return false;

    int i = 0;
    const juce::juce_wchar first = AsciiCase::LowerLetter (text[0]);
    if (first >= 'a' && first <= 'h')
    {
        root << juce::String::charToString (text[0]);
        if (n < 2)
            return false;
        i = 1;
        const juce::juce_wchar second = AsciiCase::LowerLetter (text[1]);
        if (second == '#' || second == 'b' || second == 'x')
        {
            root << juce::String::charToString (text[1]);
            // A bare root such as "C#" ends here with root already filled and suffix empty. False
            // therefore means that no bass was found, and the outputs may still hold a usable
            // name.
            if (n < 3)
                return false;
            i = 2;
            // Only a second flat joins the root; in "C##" the second sharp falls to the suffix.
            if (second == 'b' && AsciiCase::LowerLetter (text[2]) == 'b')
            {
                root << juce::String::charToString (text[2]);
                i = 3;
            }
        }
    }

    for (; i < n; ++i)
    {
        // "C6/9/E" passes the first slash into the suffix, giving "6/9", and splits at the second,
        // giving the bass "E". Everything after the splitting slash is bass, further slashes
        // included.
        if (text[i] == '/' && text[i + 1] != '9')
        {
            if (i == n - 1)
                return false;
            bass = text.substring (i + 1);
            return true;
        }
        suffix << juce::String::charToString (text[i]);
    }
    return false;
}

// Root name, the one known suffix or "?", and a differing bass.
juce::String GetGenericChordName (int root, int bass, std::int32_t mask, int noteNameType)
{
    const juce::String rootName = GetChordRootName (root, false, noteNameType);
    const juce::String bassName = GetChordRootName (bass, false, noteNameType);
    juce::String text = rootName + (mask == 0xAD1 ? "m9(add13)" : "?");
    if (! AsciiCase::Equal (bassName, rootName))
        text << "/" << bassName;
    return text;
}

// Distinct pitch classes in order, filled out to a triad when too few.
std::int32_t GetChordMask (int rootPitch, const std::vector<int>& pitches)
{
    if (pitches.empty())
        return 0;
    std::vector<int> classes;
    for (const int pitch : pitches)
    {
        // The second modulo brings negative pitches into 0-11: -1 gives 11.
        const int pc = ((pitch % 12) + 12) % 12;
        if (std::find (classes.begin(), classes.end(), pc) == classes.end())
            classes.push_back (pc);
    }
    // The filling-out builds on the first pitch played, not on rootPitch, so the order of pitches
    // matters.
    const int reference = classes[0];
    if (classes.size() == 1)
    {
        classes.push_back ((reference + 4) % 12);
        classes.push_back ((reference + 7) % 12);
    }
    else if (classes.size() == 2)
    {
        // Measured upwards from the first class: C then E is 4 and gains G, while E then C is 8
        // and gains nothing.
        const int third = (classes[1] - reference + 12) % 12;
        if (third == 3 || third == 4)
            classes.push_back ((reference + 7) % 12);
    }

    std::int32_t mask = 0;
    const int rootClass = ((rootPitch % 12) + 12) % 12;
    // Bits count from the root, wrapped upwards: class 0 over root class 9 sets bit 3. Bit 0 stays
    // clear when the root is not among the classes.
    for (std::size_t k = 0; k < classes.size() && k < 12; ++k)
        mask |= 1 << ((classes[k] - rootClass + 12) % 12);
    // Compares the pitches as played, not the filled-out classes, so a single pitch always sets
    // this bit: 60 alone over root 60 gives 0x91 for the triad and 0x1091 in all.
    if ((((pitches.front() % 12) + 12) % 12) == (((pitches.back() % 12) + 12) % 12))
        mask |= 0x1000;
    return mask;
}
