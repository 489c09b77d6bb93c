#pragma once

// The composition of a text record from styled text: the text as the text
// dialog's field holds it (its characters, the runs of one font each and the
// field's current font) becomes the record's text, then either one font or
// the run table and the measured line table. The record's fixed fields the
// dialog sets itself (kind, alignment, flags, enclosure, line spacing,
// offsets) are kept.
//
// A composed record never grows past MAX_RECORD_BYTES, and its run and line
// tables never past the entries a text can be read back and drawn with:
// Clip cuts a content to what fits, and Compose refuses one that does not.

#include "items/CText.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace TextComposition
{
    // The largest composed record, fixed part and tables included.
    constexpr int MAX_RECORD_BYTES = 16000;
    // The most runs and lines of a composed text.
    constexpr int MAX_RUNS = CText::MAX_ENTRIES;
    constexpr int MAX_LINES = CText::MAX_ENTRIES;

    // One run of the field: the character index where it begins and its font.
    struct TRun
    {
        int start = 0;
        TFontInfo font;
    };

    // What the field holds: its text, its runs in order (the first at 0;
    // none means one run in the current font) and its current font.
    struct TContent
    {
        juce::String text;
        std::vector<TRun> runs;
        TFontInfo font;
    };

    // Whether the text is written with one font and on one line.
    bool IsSingleFont (const TContent& content);
    // The record length the content composes to.
    int ComposedLength (const TContent& content);
    // Whether the content composes within the limits.
    bool Fits (const TContent& content);
    // Cuts the content to its longest beginning that fits (whole characters;
    // runs past the cut dropped). True when it cut anything.
    bool Clip (TContent& content);

    // The font of the run that holds the character; the current font when
    // no run does.
    TFontInfo FontAt (const TContent& content, int index);

    // Recomposes the record held in the buffer (whose first bytes are a
    // text record's fixed part) from the content: the buffer grows as
    // needed and the record length follows. The one-font text is measured
    // as shown in the measure given (GetDisplayText). False, leaving the
    // buffer as it was, when the content does not fit.
    bool Compose (std::vector<std::uint8_t>& buffer, const TContent& content, int displayBar);

    // The content a stored record gives back: its text and its one font, or
    // its runs and the first run's font as the current font.
    TContent ContentOf (const CText& record);

    // A framework font as a font record: the id of its typeface name (the
    // fallback font when not found), its height / 1.3 rounded as the size,
    // bold for a style name with "Bold", italic for "Italic" or "Oblique",
    // underlined when it is.
    TFontInfo FontInfoOf (const juce::Font& font);
}
