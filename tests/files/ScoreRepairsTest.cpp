#include "app/ProgramGlobals.h"
#include "files/CScoreXml.h"
#include "model/items/FileVersion.h"
#include "files/ScoreRepairs.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "items/CSymbol.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CRawHead.h"
#include "notation/TNoteMark.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class ScoreRepairsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // The first record of a track-bar as a note.
    CRawHead* FirstNote (CScore& score)
    {
        return static_cast<CRawHead*> (RawItems::Records (*score.GetTrkBar (0, 0)->GetItems()).at (0));
    }

    // A score whose one note carries a mark of kind 22 and a mark of kind 9
    // flagged removed, written as a root of the given version.
    std::unique_ptr<juce::XmlElement> ScoreWithMarks (const char* version)
    {
        CScore score;
        score.BuildStructure (1, 1, 0);
        CItemArray& items = *score.GetTrkBar (0, 0)->GetItems();
        RawItems::Fill (items, { RawItems::Note (0, 0, 3) });
        for (const int code : { 22, 9 })
        {
            TNoteMark mark = TNoteMark::Make();
            mark.m_code = static_cast<std::uint8_t> (code);
            mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (code));
            EXPECT_NE (FirstNote (score)->ToggleMark (items, mark), nullptr);
        }
        FirstNote (score)->GetMark (1)->m_flags |= TNoteMark::DELETED;
        auto root = std::make_unique<juce::XmlElement> ("Score");
        CScoreXml::WriteXml (score, *root);
        root->setAttribute ("version", version);
        return root;
    }
}

// A mark flagged removed does not survive reading and the note shrinks by
// its length; files before 5.17 read the old kind 22 as 19 drawn flipped.
TEST_F (ScoreRepairsTest, MarksOfOlderFiles)
{
    struct TCase
    {
        const char* version;
        int code;
        bool flipped;
    };
    const TCase cases[] = { { "5.17", 22, false }, { "5.10", 19, true } };
    for (const TCase& c : cases)
    {
        auto root = ScoreWithMarks (c.version);
        CScore score;
        ASSERT_EQ (CScoreXml::ReadXml (score, *root), 0);
        CRawHead* note = FirstNote (score);
        ASSERT_EQ (note->GetNumMarks(), 1) << c.version;
        EXPECT_EQ (note->GetMark (0)->m_code, c.code) << c.version;
        EXPECT_EQ ((note->GetMark (0)->m_flags & TNoteMark::FLIP) != 0, c.flipped) << c.version;
        EXPECT_EQ (note->m_length, note->GetFixedSize() + note->GetMark (0)->m_length);
    }
}

// A system holding no measure goes after loading and the page counts only
// the systems that remain.
TEST_F (ScoreRepairsTest, EmptySystemsGo)
{
    CScore score;
    score.m_engraver.barsPerLine = 2;
    score.BuildStructure (1, 4, 0);
    ASSERT_EQ (score.GetNumLines(), 2);
    score.GetLine (0)->m_numBars = 4;
    score.GetLine (1)->m_numBars = 0;
    ScoreRepairs::FixUpAfterLoad (score);
    EXPECT_EQ (score.GetNumLines(), 1);
    EXPECT_LE (score.GetPage (0)->m_topLine + score.GetPage (0)->m_numLines, score.GetNumLines());
}

// The opening widths are not stored: systems whose clef, key and meter
// columns are stale when the load repairs run measure them again.
TEST_F (ScoreRepairsTest, SystemsRespacedAfterLoad)
{
    CScore score;
    score.m_engraver.barsPerLine = 2;
    score.BuildStructure (2, 4, 0);
    score.SetAllKeySigs (3, false);
    ASSERT_EQ (score.GetNumLines(), 2);
    struct TWidths
    {
        int startOffset, clefWidth, keyWidth, meterWidth, startGap, keyAccidentals;
    };
    std::vector<TWidths> fresh;
    for (CLine& line : *score.m_pLines)
    {
        fresh.push_back ({ line.m_startOffset, line.m_clefWidth, line.m_keyWidth, line.m_meterWidth, line.m_startGap,
                           line.m_keyAccidentals });
        line.m_startOffset = line.m_clefWidth = line.m_keyWidth = 7777;
        line.m_meterWidth = line.m_startGap = 7777;
        line.m_keyAccidentals = 0;
    }
    EXPECT_GT (fresh[0].keyWidth, 0);
    EXPECT_GT (fresh[1].keyWidth, 0);
    ScoreRepairs::FixUpAfterLoad (score);
    ASSERT_EQ (score.GetNumLines(), 2);
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        const CLine& line = *score.GetLine (l);
        const TWidths& w = fresh[static_cast<std::size_t> (l)];
        EXPECT_EQ (line.m_startOffset, w.startOffset) << l;
        EXPECT_EQ (line.m_clefWidth, w.clefWidth) << l;
        EXPECT_EQ (line.m_keyWidth, w.keyWidth) << l;
        EXPECT_EQ (line.m_meterWidth, w.meterWidth) << l;
        EXPECT_EQ (line.m_startGap, w.startGap) << l;
        EXPECT_EQ (line.m_keyAccidentals, w.keyAccidentals) << l;
    }
}

// Notes that older files muted through their note flag are unmuted; from
// 5.64 on the mute stays, and notes without that flag keep theirs.
TEST_F (ScoreRepairsTest, OldMutedNotes)
{
    struct TCase
    {
        int version;
        bool flag;
        bool muted;
    };
    const TCase cases[] = { { 1343, true, false }, { 1344, true, true }, { 1343, false, true } };
    for (const TCase& c : cases)
    {
        CScore score;
        score.BuildStructure (1, 1, 0);
        RawItems::TBytes note = RawItems::Note (0, 0, 3);
        RawItems::Item (note).m_flags |= BAR_ITEM_MUTE;
        if (c.flag)
            note[29] |= 0x02;
        RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(), { note });
        gFileVersion = c.version;
        ScoreRepairs::RepairItems (score, 1, 1);
        EXPECT_EQ ((FirstNote (score)->m_flags & BAR_ITEM_MUTE) != 0, c.muted) << c.version << " " << c.flag;
    }
}

// A tempo expression, or one extracted on all tracks, read inside a
// track-bar ends among its measure's bar-level items; others stay. Voice
// numbers of files before 5.80 become the voices' channels (dynamics and
// expressions alike); later files keep them.
TEST_F (ScoreRepairsTest, ExpressionsAndOldVoiceNumbers)
{
    struct TCase
    {
        int version;
        int channel;   // the dynamic's channel after reading voice 2
    };
    const TCase cases[] = { { 1359, 7 }, { 1360, 2 } };
    for (const TCase& c : cases)
    {
        CScore score;
        score.BuildStructure (1, 1, 0);
        score.GetTrack (0)->m_voices[1].channel = 6;
        auto expression = [] (int slot, int kind, bool allTracks) {
            RawItems::TBytes bytes = RawItems::Record (EXPRESSION_OBJ, CExpression::RECORD_LENGTH, slot, slot);
            auto& e = reinterpret_cast<CExpression&> (RawItems::Item (bytes));
            e.SetExprKind (kind);
            e.SetFlag2 (CExpression::ALL_TRACKS, allTracks);
            e.m_playback.m_channelNum = 2;
            return bytes;
        };
        RawItems::TBytes dynamic = RawItems::Record (DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, 0);
        reinterpret_cast<CDynamic&> (RawItems::Item (dynamic)).m_channelNum = 2;
        RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(),
                        { dynamic, expression (10, CExpression::TEMPO_CHANGE, false),
                          expression (20, CExpression::NO_PLAYBACK, true), expression (30, CExpression::PLAYBACK_EVENT, false) });
        gFileVersion = c.version;
        ScoreRepairs::RepairItems (score, 1, 1);

        std::vector<int> inTrack;
        int channel = -1;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        {
            if (item->IsExpression())
                inTrack.push_back (item->m_slot);
            if (item->m_type == DYNAMIC_OBJ)
                channel = static_cast<CDynamic*> (item)->m_channelNum;
        }
        EXPECT_EQ (inTrack, (std::vector<int> { 30 })) << c.version;
        EXPECT_EQ (channel, c.channel) << c.version;
        std::vector<int> inBar;
        CBarItem* cursor = nullptr;
        while (score.GetBar (0)->FindItemAt (cursor, EXPRESSION_OBJ))
        {
            inBar.push_back (cursor->m_slot);
            EXPECT_EQ (static_cast<CExpression*> (cursor)->m_playback.m_channelNum, c.channel) << c.version;
        }
        EXPECT_EQ (inBar, (std::vector<int> { 10, 20 })) << c.version;
    }
}

// After reading, a syllable whose offset puts it over another note of its
// voice is attached to that note (not while a preview is read), and a
// symbol's playback voice of a file before 5.80 becomes that voice's channel.
TEST_F (ScoreRepairsTest, LyricsSnappedAndSymbolVoicesConverted)
{
    for (const bool preview : { false, true })
    {
        CScore score;
        score.BuildStructure (1, 1, 0);
        score.GetTrack (0)->m_voices[1].channel = 6;
        RawItems::TBytes lyric = RawItems::Record (LYRIC_OBJ, CLyric::RECORD_LENGTH, 0, 0);
        RawItems::TBytes symbol = RawItems::Record (SYMBOL_OBJ, CSymbol::RECORD_LENGTH, 0, 0);
        reinterpret_cast<CSymbol&> (RawItems::Item (symbol)).m_playback.m_channel = 2;
        RawItems::Fill (*score.GetTrkBar (0, 0)->GetItems(),
                        { RawItems::Note (0, 0, 3), lyric, symbol, RawItems::Note (960, 800, 3) });
        // The offset that puts the syllable over the second note.
        score.GetTrkBar (0, 0)->LinkChain();
        const int distance = ChainSlotToX (800) - ChainSlotToX (0);
        ASSERT_GT (distance, 0);
        int h = 0;
        while (static_cast<int> (gCurStaff->Scale (static_cast<float> (h), 0) * 0.0625f) < distance)
            ++h;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == LYRIC_OBJ)
                static_cast<CLyric*> (item)->m_hOffset = static_cast<std::int16_t> (h);

        gFileVersion = 1359;
        gPreviewOpen = preview;
        ScoreRepairs::RepairItems (score, 1, 1);
        gPreviewOpen = false;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        {
            if (item->m_type == LYRIC_OBJ)
            {
                EXPECT_EQ (item->m_slot, preview ? 0 : 800) << preview;
                EXPECT_EQ (item->m_clock, preview ? 0 : 960) << preview;
            }
            if (item->m_type == SYMBOL_OBJ)
            {
                EXPECT_EQ (static_cast<CSymbol*> (item)->m_playback.m_channel, 7);
            }
        }
    }
}
