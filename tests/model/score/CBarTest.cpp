// The measure: defaults of Init, copies that own their lists, the bar-level
// item list (caches, jumps, sorting, purging), the content length and the
// "Measure" element.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/ScoreLinks.h"
#include "notation/CBeatChart.h"
#include "support/RawItems.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace RawItems;

namespace
{
    class BarTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override
        {
            ResetScoreLinks();
            ResetProgramGlobals();
        }

        // A measure after Init.
        static CBar NewBar()
        {
            CBar bar;
            bar.Init (nullptr);
            return bar;
        }
    };
}

TEST_F (BarTest, InitGivesTheDefaults)
{
    CBar bar = NewBar();
    struct TCase
    {
        const char* field;
        int value;
        int expected;
    };
    const TCase cases[] = {
        { "length", bar.m_length, 236 },
        { "type", bar.m_type, BAR_OBJ },
        { "topNum", bar.m_meter.m_topNum, 4 },
        { "botNum", bar.m_meter.m_botNum, 4 },
        { "commonTime", bar.m_meter.IsCommonTime(), 1 },
        { "beamPat0", bar.m_meter.m_beamPat[0], 4 },
        { "beamPat1", bar.m_meter.m_beamPat[1], 0 },
        { "pulses", bar.m_meter.m_numPulses, 4 },
        { "beatClocks", bar.m_meter.m_beatClocks, 480 },
        { "barClocks", bar.m_meter.m_barClocks, 1920 },
        { "tempo", bar.m_tempo, 10000 },
        { "tempoNoteHead", bar.m_tempoNoteHead, 3 },
        { "tempoNoteDot", bar.m_tempoNoteDot, 0 },
        { "width", int (bar.m_width), 1200 },
        { "bcWidth", bar.m_bcWidth, 1200 },
        { "userWidth", bar.m_userWidth, 1200 },
        { "meterGap", bar.m_meterGap, 150 },
        { "notesOffset", bar.m_notesOffset, 100 },
        { "rightGap", bar.m_rightGap, 100 },
        { "hollywoodWidth", bar.m_hollywoodWidth, 12 },
        { "underEndingBar", bar.m_underEndingBar, -1 },
        { "actualLength", bar.m_actualLength, 1920 },
        { "flags", bar.m_flags, CBar::SHOW_METER },
        { "records", bar.CountRecords(), 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.value, c.expected) << c.field;

    const CBeatChart* chart = bar.GetBeatChart();
    ASSERT_NE (chart, nullptr);
    ASSERT_EQ (chart->GetNumPulses(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (chart->GetPulse (i).slot, 256 * i);
        EXPECT_EQ (chart->GetPulse (i).clock, 480 * i);
    }
}

TEST_F (BarTest, CopiesOwnTheirListsAndCopyToKeepsTheTargetsIdentity)
{
    CBar source = NewBar();
    source.m_number = 5;
    source.m_tempo = 12000;
    CBar copy (source);
    ASSERT_NE (copy.GetItems(), source.GetItems());
    // The copy's cache points into its own list.
    EXPECT_EQ (reinterpret_cast<std::uint8_t*> (copy.GetBeatChart()), copy.GetItems()->GetData());

    CBar target = NewBar();
    target.m_number = 9;
    target.SetLastElement (true);
    CItemArray* list = target.GetItems();
    source.m_width = 3000;
    ASSERT_TRUE (source.CopyTo (target));
    EXPECT_EQ (target.m_number, 9);
    EXPECT_TRUE (target.IsLastElement());
    EXPECT_EQ (target.GetItems(), list);
    EXPECT_EQ (int (target.m_width), 3000);
    EXPECT_EQ (target.m_tempo, 12000);
    EXPECT_EQ (reinterpret_cast<std::uint8_t*> (target.GetBeatChart()), list->GetData());

    // Releasing the copy leaves the source's list whole (the sanitizers watch).
    copy.ReleaseData();
    EXPECT_EQ (copy.GetItems(), nullptr);
    EXPECT_EQ (source.CountRecords(), 1);
}

TEST_F (BarTest, DataSizeAddsTheListToTheRecord)
{
    CBar bar = NewBar();
    // Init's list: a 4-pulse beat chart (54 bytes) and the end item (20).
    EXPECT_EQ (bar.GetDataSize(), 236 + 54 + 20);
    CBar bare;
    EXPECT_EQ (bare.GetDataSize(), 236);
}
