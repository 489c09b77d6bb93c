// The parts of the old Mac score files read so far, built byte by byte:
// the header with its rectangles and flags, the track records, the items
// stored past the end of their bar, and the Mac font scale.

#include "app/ProgramGlobals.h"
#include "files/MacScoreFile.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

namespace
{
    // Top, left, bottom, right.
    void MacRect (TBigEndianBytes& b, int top, int left, int bottom, int right)
    {
        b.Short (top).Short (left).Short (bottom).Short (right);
    }

    // "STDC" and a header of the counts and option byte; length -1 is the
    // body's own.
    TBigEndianBytes MacHeader (int tracks, int bars, int option, const char* magic = "STDC", int length = -1)
    {
        TBigEndianBytes body;
        body.Short (0x0300).Short (0x0300).Short (tracks).Short (1).Short (1).Short (bars);
        body.Byte (0x70).Byte (0).Short (150).Short (0).Byte (option).Byte (0);
        for (int i = 0; i < 5; ++i)
            body.Short (0);
        MacRect (body, 0, 0, 0, 0);
        MacRect (body, 36, 36, 756, 576);
        MacRect (body, 0, 0, 792, 612);
        for (int i = 0; i < 5; ++i)
            body.Short (3).Short (12).Byte (0).Byte (0);
        TBigEndianBytes file;
        file.Text (magic).Long (length >= 0 ? length : static_cast<int> (body.bytes.size()));
        return file.Append (body);
    }

    // One Mac track record of a name, kind byte, first voice's volume, pan
    // and patch, and first drum head.
    TBigEndianBytes MacTrack (const char* name, int kind, int volume, int pan, int patch, int drumHead)
    {
        TBigEndianBytes b;
        b.Short (0).Short (0).Byte (0).Byte (100).Short (0).Short (0);
        for (int field = 0; field < 2; ++field)
        {
            const char* text = field == 0 ? name : "";
            int i = 0;
            for (; text[i] != 0; ++i)
                b.Byte (static_cast<std::uint8_t> (text[i]));
            for (; i < 32; ++i)
                b.Byte (0);
        }
        b.Short (0).Short (0).Short (0).Short (0).Byte (0).Byte (0);
        b.Byte (0x80).Byte (kind);                       // flags: the first bit shows the name
        b.Byte (0).Byte (0).Byte (84).Byte (36);
        b.Byte (0).Byte (0).Byte (0).Byte (75).Byte (0).Byte (0x26).Short (0x07C0);
        for (int i = 0; i < 8; ++i)
            b.Byte (40 + i);
        for (int v = 0; v < 8; ++v)
            b.Short (0).Short (0x0105).Byte (0).Byte (v).Byte (0).Byte (v == 0 ? volume : 90).Byte (0).Byte (v == 0 ? pan : 0).Long (v == 0 ? patch : 0);
        for (int i = 0; i < 8; ++i)
            b.Byte (0);
        for (int part = 0; part < 4; ++part)
            for (int i = 0; i < 16; ++i)
                b.Byte (part == 1 && i == 0 ? drumHead : 0);
        for (int i = 0; i < 16; ++i)
            b.Byte (0);
        return b;
    }

    class MacScoreFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // The header read from its bytes: the answer or the code thrown.
        int ReadHeader (CScore& score, const TBigEndianBytes& bytes)
        {
            auto stream = bytes.MakeStream();
            try
            {
                return ReadMacScoreHeader (score, *stream);
            }
            catch (const TError& e)
            {
                return e.m_code;
            }
        }
    };
}

// The page and paper rectangles give the paper and four margins of 600;
// option bit 6 hides the left edge; another magic or an empty header is
// not such a file; a negative count is damage.
TEST_F (MacScoreFileTest, Header)
{
    struct TCase
    {
        const char* what;
        TBigEndianBytes bytes;
        int code;
        bool leftEdge;
    };
    const TCase cases[] = {
        { "left edge off", MacHeader (2, 5, 0x40), ERROR_NONE, false },
        { "left edge on", MacHeader (2, 5, 0x00), ERROR_NONE, true },
        { "another magic", MacHeader (2, 5, 0, "STSC"), ERROR_INVALID_FILE, false },
        { "empty header", MacHeader (2, 5, 0, "STDC", 0), ERROR_INVALID_FILE, false },
        { "negative count", MacHeader (-1, 5, 0), ERROR_CORRUPTED_FILE, false },
        { "200 tracks", MacHeader (200, 5, 0), ERROR_CORRUPTED_FILE, false },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        ASSERT_EQ (ReadHeader (score, c.bytes), c.code);
        if (c.code != ERROR_NONE)
            continue;
        EXPECT_EQ (score.m_settings.leftEdge, c.leftEdge);
        EXPECT_EQ (score.m_paper.width, 10200);
        EXPECT_EQ (score.m_paper.height, 13200);
        EXPECT_EQ (score.m_paper.topMargin, 600);
        EXPECT_EQ (score.m_paper.leftMargin, 600);
        EXPECT_EQ (score.m_paper.rightMargin, 600);
        EXPECT_EQ (score.m_paper.bottomMargin, 600);
        EXPECT_EQ (score.GetNumTracks(), 2);
        EXPECT_EQ (score.GetNumBars(), 5);
        EXPECT_TRUE (score.m_settings.showMargins);
        EXPECT_EQ (gFileVersion, 0x0300);
        EXPECT_TRUE (gReadingMacFile);
    }
}

// The kind byte gives the track type and its voices, the pan is centred on
// 64, the patch keeps its program without bank bytes, a volume of -1 is 96,
// old drum heads are mapped and 8-bit names become UTF-8.
TEST_F (MacScoreFileTest, TrackRecords)
{
    CScore score;
    ASSERT_EQ (ReadHeader (score, MacHeader (3, 1, 0)), ERROR_NONE);
    TBigEndianBytes body;
    body.Short (0).Short (3).Long (0);
    body.Append (MacTrack ("Fl\xFBte", 0x11, 0xFF, 0, 40, 5));
    body.Append (MacTrack ("Guitar", 0x22, 80, 10, 0x12C, 15));
    body.Append (MacTrack ("Oboe", 0x08, 80, 0, 0, 0));
    TBigEndianBytes list;
    list.Text ("TRAK").Long (static_cast<int> (body.bytes.size())).Append (body);
    auto stream = list.MakeStream();
    ASSERT_TRUE (ReadMacTrackList (score, *stream));

    const CTrack& drums = *score.GetTrack (0);
    EXPECT_EQ (drums.m_trackType, CTrack::TYPE_DRUM);
    EXPECT_EQ (drums.m_numVoices, 2);
    EXPECT_EQ (juce::String::fromUTF8 (drums.m_name), juce::String::fromUTF8 ("Fl\xC3\xBBte"));
    EXPECT_EQ (drums.m_voices[0].pan, 64);
    EXPECT_EQ (drums.m_voices[0].patchId, -216);
    EXPECT_EQ (drums.m_voices[0].volume, 96);
    EXPECT_EQ (drums.m_voices[0].deviceId, 5);
    EXPECT_EQ (drums.m_drumMap[0].head, 10);
    EXPECT_EQ (drums.m_staffSize, 18);
    EXPECT_EQ (drums.m_numStrings, 6);
    EXPECT_EQ (drums.m_capo, 2);
    const CTrack& guitar = *score.GetTrack (1);
    EXPECT_EQ (guitar.m_trackType, CTrack::TYPE_TABLATURE);
    EXPECT_EQ (guitar.m_numVoices, 4);
    EXPECT_EQ (guitar.m_voices[0].pan, 74);
    EXPECT_EQ (guitar.m_voices[0].patchId, -212);
    EXPECT_EQ (guitar.m_voices[0].volume, 80);
    EXPECT_EQ (guitar.m_drumMap[0].head, 14);
    EXPECT_EQ (score.GetTrack (2)->m_trackType, 0);
    EXPECT_EQ (score.GetTrack (2)->m_numVoices, 1);

    TBigEndianBytes wrong;
    wrong.Text ("PAGE").Long (8).Long (0).Long (0);
    auto other = wrong.MakeStream();
    EXPECT_FALSE (ReadMacTrackList (score, *other));
}

// A note stored at slot 1100 in bar 3 of five starts bar 4 at slot and
// clock 0 with offset clock -100; in the last bar it stays.
TEST_F (MacScoreFileTest, LateItemsMoveToTheNextBar)
{
    CScore score;
    ScoreFixture::Build (score, 1, 5, 5, 1);
    RawItems::Fill (*score.GetTrkBar (0, 2)->GetItems(), { RawItems::Note (0, 1100, 3) });
    RawItems::Fill (*score.GetTrkBar (0, 4)->GetItems(), { RawItems::Note (0, 1100, 3) });
    MoveLateItems (score);

    auto notes = [&score] (int bar) {
        std::vector<std::tuple<int, int, int>> out;   // slot, clock, offset clock
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->GetType() == NOTE_OBJ)
                out.emplace_back (item->m_slot, item->m_clock, item->m_offsetClock);
        return out;
    };
    using TNote = std::tuple<int, int, int>;
    EXPECT_TRUE (notes (2).empty());
    EXPECT_EQ (notes (3), std::vector<TNote> { TNote (0, 0, -100) });
    ASSERT_EQ (notes (4).size(), 1u);
    EXPECT_EQ (std::get<0> (notes (4)[0]), 1100);
}

// Five fonts of the first set grow by 1.4, truncated.
TEST_F (MacScoreFileTest, MacFontScale)
{
    CScore score;
    TFontInfo* fonts = score.m_fontSets[0].m_fonts;
    fonts[TFontSet::LYRIC].m_size = 10;
    fonts[TFontSet::GUITAR].m_size = 9;
    fonts[TFontSet::BAR_NUM].m_size = 10;
    ScaleMacFonts (score);
    EXPECT_EQ (fonts[TFontSet::LYRIC].m_size, 14);
    EXPECT_EQ (fonts[TFontSet::GUITAR].m_size, 12);
    EXPECT_EQ (fonts[TFontSet::BAR_NUM].m_size, 10);
}
