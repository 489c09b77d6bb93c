#pragma once

// The one operation that puts a lyric syllable on the score, used by the
// typing on the page and by the lyric page's verse entry, with the verse
// both work on and the "Include verse number" switch.

#include <juce_core/juce_core.h>

struct CLyric;

// The verse syllables go to (0 the first).
extern int gLyricVerse;
// "Include verse number": the next syllable shows the verse number; every
// insertion clears it again, so only the first syllable of an entry does.
extern bool gIncludeVerseNumber;

// Stores a syllable at the current score's context (track, measure, staff,
// voice, slot and clock) in gLyricVerse: trimmed, trailing underscores
// become an extender under as many notes and a trailing "-" the hyphen; a
// syllable of the verse within 10 slots is replaced; the font is the
// score's lyric font. The measure is laid out again and the context's slot
// becomes the syllable's. The new syllable, or null without a score or
// when nothing could be inserted.
CLyric* InsertLyricAtCursor (const juce::String& text);
