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
#include "support/StoredLyricLine.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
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
        RawItems::Fill (lines, { StoredLyricLine::SunShine() });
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
