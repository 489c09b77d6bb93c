/*
 * Scans an uppercased copy of the text from left to right, adding accidental and octave to the
 * letter's semitone and ignoring whatever follows.
 */
#include "notation/NoteNameParser.h"

#include "model/items/CXmlAttr.h"
#include "platform/AsciiCase.h"

// Reads a note letter with an optional "#" or "b", an optional "-" and octave digits.
int ParseNoteName (const juce::String& text, int middleC)
{
    const juce::String upper = AsciiCase::Upper (text.substring (0, 255));
    const juce::juce_wchar* p = upper.toWideCharPointer();

    const int letterSemitone = LetterSemitone (*p);
    if (letterSemitone < 0)
        return CXmlAttr::ParseInt (upper);
    ++p;

    int pitch = letterSemitone;
    if (*p == '#')
    {
        ++pitch;
        ++p;
    }
    else if (*p == 'B')
    {
        // Uppercasing turned the flat sign into 'B', so "bb" reads as the letter B, then a flat.
        --pitch;
        ++p;
    }

    bool negative = false;
    if (*p == '-')
    {
        negative = true;
        ++p;
    }

    if (*p >= '0' && *p <= '9')
    {
        long long octave = 0;
        // Stopping once the octave reaches 1000 keeps a long run of digits from overflowing.
        while (*p >= '0' && *p <= '9' && octave < 1000)
            octave = octave * 10 + (*p++ - '0');
        // With middleC 1, octave 4 adds 12 * (4 - 1 + 2) = 60.
        const long long full = pitch + 12 * ((negative ? -octave : octave) - middleC + 2);
        return static_cast<int> (juce::jlimit (0LL, 127LL, full));
    }
    return juce::jlimit (0, 127, pitch);
}
