// Lyrics of the older binary files: each lyric item takes its syllable from
// the file's lyric lines, and the indexes it names are checked.

#include "app/ProgramGlobals.h"
#include "files/OldLyricExpansion.h"
#include "items/CLyric.h"
#include "items/CLyricLine.h"
#include "model/items/CItemArray.h"
#include "model/items/CLyricArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // One stored line: "Sun", "-", "shiné" in 8-bit text, "_" and two more
    // underscores; one font run of 14 points; four syllables.
    RawItems::TBytes StoredLyricLine()
    {
        const char text[] = "\x03Sun\x01-\x05shin\xE9\x01___";
        const int textLength = 16;
        const int length = CLyricLine::RECORD_LENGTH + textLength + 2 + 8 + 4 * 6;
        RawItems::TBytes bytes = RawItems::Record (LYRICLINE_OBJ, length, 0, 0);
        auto& line = reinterpret_cast<CLyricLine&> (bytes[0]);
        line.m_numSyllables = 4;
        line.m_textLength = textLength;
        std::memcpy (bytes.data() + CLyricLine::RECORD_LENGTH, text, textLength);
        std::uint8_t* table = bytes.data() + CLyricLine::RECORD_LENGTH + textLength;
        const std::int16_t runs = 1;
        std::memcpy (table, &runs, 2);
        TLyricRun run {};
        run.font.m_size = 14;
        std::memcpy (table + 2, &run, sizeof run);
        const std::int16_t positions[4] = { 0, 4, 6, 12 };
        for (int i = 0; i < 4; ++i)
        {
            TLyricSyllable syllable {};
            syllable.textPos = positions[i];
            std::memcpy (table + 10 + 6 * i, &syllable, sizeof syllable);
        }
        return bytes;
    }

    // A lyric item naming a line and a syllable, with its flags.
    RawItems::TBytes OldLyric (int line, int syllable, std::uint8_t flags)
    {
        RawItems::TBytes bytes = RawItems::Record (LYRIC_OBJ, CLyric::RECORD_LENGTH, 0, 0);
        auto& lyric = reinterpret_cast<CLyric&> (bytes[0]);
        lyric.m_endBar = static_cast<std::int16_t> (line);
        lyric.m_dataLength = static_cast<std::int16_t> (syllable);
        lyric.m_lyricFlags = flags;
        return bytes;
    }
}

// Each case one lyric item: its text, hyphen, extender notes and font, or
// its removal when its syllable is missing, an underscore or a lone hyphen.
TEST (OldLyricExpansion, SyllablesFromTheLines)
{
    ResetProgramGlobals();
    BeginBinaryRead (0x0500, 0, false);
    struct TCase
    {
        const char* what;
        int line;
        int syllable;
        std::uint8_t flags;
        bool kept;
        const char* text;
        bool hyphen;
        int notes;
    };
    const TCase cases[] = {
        { "a syllable before a hyphen", 0, 0, 0, true, "Sun", true, 0 },
        { "a lone hyphen under a hyphen flag", 0, 1, CLyric::IS_DASH, false, "", false, 0 },
        { "8-bit text with an extender", 0, 2, CLyric::HAS_UNDERLINE, true, "shin\xC3\xA9", false, 2 },
        { "an underscore", 0, 3, 0, false, "", false, 0 },
        { "a syllable past the line's", 0, 9, 0, false, "", false, 0 },
        { "a negative syllable", 0, -1, 0, false, "", false, 0 },
        { "a line past the list", 5, 0, 0, false, "", false, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        ScoreFixture::Build (score, 1, 1, 1, 1);
        RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(), { OldLyric (c.line, c.syllable, c.flags) });
        CLyricArray lines;
        RawItems::Fill (lines, { StoredLyricLine() });
        ExpandOldLyrics (score, lines, {});

        std::vector<CLyric*> lyrics;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->GetType() == LYRIC_OBJ)
                lyrics.push_back (static_cast<CLyric*> (item));
        ASSERT_EQ (lyrics.size(), c.kept ? 1u : 0u);
        if (! c.kept)
            continue;
        const CLyric& lyric = *lyrics[0];
        EXPECT_EQ (lyric.GetText(), juce::String::fromUTF8 (c.text));
        EXPECT_TRUE (lyric.HasFlag (CLyric::TEXT_STORED));
        EXPECT_EQ (lyric.HasFlag (CLyric::IS_DASH), c.hyphen);
        EXPECT_EQ (lyric.m_numNotes, c.notes);
        EXPECT_EQ (lyric.m_font.m_size, 10);   // the line's 14 points, mapped at 70 %
        EXPECT_EQ (lyric.m_endBar, 0);
    }
    ResetProgramGlobals();
}
