#pragma once

// The "LYRC" list of the old Mac score files: the lyric lines, each the
// 8-bit text of a verse line with its fonts and one entry per syllable.
// The lines are rebuilt as lyric-line records in a lyric-line array, from
// which the lyric items of the score take their syllables once the whole
// file is read. A line whose stored parts do not fit its record keeps its
// place (so later lines keep their numbers) without syllables.

#include "files/CMacStdArray.h"

class CLyricArray;

class CMacLyricArray : public CMacStdArray
{
public:
    // A reader that fills the lines array (emptied first).
    explicit CMacLyricArray (CLyricArray& lines);

    // The chunk and its lines. False for another tag or an empty chunk.
    bool ReadList (CScore& score, CBinStream& stream) override;

    // The count lines into the array; the first font of the first line
    // also becomes the score's lyric font. Always true.
    bool ReadElements (CScore& score, CBinStream& stream) override;

private:
    // One line's data (text, fonts, syllables) as a lyric-line record
    // appended to the array; false when it had to be left without a table.
    bool AppendLine (CScore& score, const std::uint8_t* fixed, const std::vector<std::uint8_t>& data, bool first);

    CLyricArray& m_lines;
};
