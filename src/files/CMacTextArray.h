#pragma once

// The "PGTX" list of the old Mac score files: the page texts. After they
// are read, the texts that the old program used as title lines, headers
// and footers become the score's title blocks, headers and footers:
// a "#P" text near the top the headers (lower down the footers), a "#D"
// text a header, a centred text at the foot of the page a copyright line,
// and the other texts high on the page title, instruction or composer lines
// by their alignment. Texts beyond the room of their block stay page texts.

#include "files/CMacStdArray.h"

#include <juce_core/juce_core.h>

struct CText;
struct TFontInfo;

class CMacTextArray : public CMacStdArray
{
public:
    CMacTextArray();

    // The records into the page items, then the title rules. False for
    // another tag or an empty chunk.
    bool ReadList (CScore& score, CBinStream& stream) override;

    // Walks the score's page items and moves the texts the rules name into
    // the title blocks, headers and footers.
    static void PlacePageTexts (CScore& score);

private:
    // The counters of the lines and texts filled so far.
    struct TFilled
    {
        int blockLines[4] = {};    // title, instructions, composer, copyright
        int headers = 0;
        int footers = 0;
    };

    // The page texts of the buffered records.
    void ReadRecords (CScore& score);
    // A text holding "#" followed by "P" or "D" into a header or footer;
    // true when it was used.
    static bool PlacePageNumberText (CScore& score, const CText& text, const juce::String& words,
                                     const TFontInfo& font, TFilled& filled);
    // A text into a line of a title block; true when the block had room.
    static bool PlaceBlockLine (CScore& score, int block, const juce::String& words, const TFontInfo& font, TFilled& filled);
};
