// The measure: defaults of Init, copies that own their lists, the bar-level
// item list (caches, jumps, sorting, purging), the content length and the
// "Measure" element.

#include "app/ProgramGlobals.h"
#include "model/items/CTrack.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/CBeatChart.h"
#include "support/CFakeScore.h"
#include "support/RawItems.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using RawItems::Fill;
    using RawItems::Item;
    using RawItems::Note;
    using RawItems::Record;
    using RawItems::Records;
    using RawItems::Rest;
    using RawItems::SetDeleted;
    using RawItems::SetRatio;
    using RawItems::TBytes;
    using RawItems::Tuplet;

    class BarTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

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
        { "type", ItemTypeCode (bar.m_type), ItemTypeCode (BAR_OBJ) },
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

namespace
{
    // A bar-level record of a type at a clock.
    TBytes BarRecord (TItemType type, int clock, int length = 0)
    {
        return Record (type, length != 0 ? length : GetItemTypeInfo (static_cast<TItemType> (type)).length, clock, 0);
    }

    // A tempo item of a value at a clock.
    TBytes Tempo (int clock, int value, int noteHead, bool dotted)
    {
        TBytes r = BarRecord (TEMPO_OBJ, clock);
        r[TempoField::FLAGS] = static_cast<std::uint8_t> ((noteHead << 4) | (dotted ? 4 : 0));
        const auto v = static_cast<std::uint16_t> (value);
        std::memcpy (&r[TempoField::VALUE], &v, 2);
        return r;
    }

    // A jump item of a kind; endings span a number of measures.
    TBytes Jump (TItemType type, int kind, int span = 0)
    {
        TBytes r = BarRecord (type, 0);
        r[JumperField::KIND] = static_cast<std::uint8_t> (kind);
        const auto s = static_cast<std::int16_t> (span);
        if (type == ENDING_OBJ)
            std::memcpy (&r[EndingField::BAR_SPAN], &s, 2);
        return r;
    }
}

TEST_F (BarTest, AddBarItemKeepsOneBeatChartAndCachesTheLastOfEachKind)
{
    CBar bar = NewBar();
    TBytes chart = Record (BEATCHART_OBJ, 30, 0, 0);
    Item (chart).SetRecordInt16 (20, 1);
    ASSERT_NE (bar.AddBarItem (Item (chart)), nullptr);
    EXPECT_EQ (bar.CountRecords(), 1);                       // the first chart was replaced
    EXPECT_EQ (bar.GetBeatChart()->GetNumPulses(), 1);

    TBytes first = BarRecord (BARNUMBER_OBJ, 0);
    TBytes second = BarRecord (BARNUMBER_OBJ, 480);
    bar.AddBarItem (Item (first));
    CBarItem* later = bar.AddBarItem (Item (second));
    EXPECT_EQ (bar.CountRecords(), 3);                       // both bar numbers stay
    EXPECT_EQ (bar.GetBarNumberItem (true), later);

    bar.RemoveBarNumber();
    EXPECT_EQ (bar.GetBarNumberItem (true)->m_clock, 0);

    // Tempo: the later clock-0 item in list order counts; one at 240 does not.
    Fill (*bar.GetItems(), { Tempo (0, 9000, 3, false), Tempo (0, 12000, 2, true), Tempo (240, 6000, 3, false) });
    bar.LinkItems();
    EXPECT_EQ (bar.m_tempo, 12000);
    EXPECT_EQ (bar.m_tempoNoteHead, 2);
    EXPECT_EQ (bar.m_tempoNoteDot, 1);
}

TEST_F (BarTest, SortIsStableAndPurgeDropsDeletedRecordsAndOrphanedAlterations)
{
    CBar bar = NewBar();
    TBytes a = BarRecord (TEXT_OBJ, 480);
    TBytes b = BarRecord (TEXT_OBJ, 0);
    TBytes c = BarRecord (TEXT_OBJ, 480);
    a[20] = 'a';
    c[20] = 'c';
    Fill (*bar.GetItems(), { a, b, c });
    bar.SortItems();
    const std::vector<CBarItem*> sorted = Records (*bar.GetItems());
    ASSERT_EQ (sorted.size(), 3u);
    EXPECT_EQ (sorted[0]->m_clock, 0);
    EXPECT_EQ (sorted[1]->GetRecordByte (20), 'a');
    EXPECT_EQ (sorted[2]->GetRecordByte (20), 'c');

    // Alteration 1 applies to a live text of id 1; alteration 2 to a deleted one.
    auto altered = [] (int id) {
        TBytes r = BarRecord (ITEMALTERED_OBJ, 0);
        r[12] = static_cast<std::uint8_t> (id << 4);
        const auto kind = static_cast<std::int16_t> (TEXT_OBJ);
        std::memcpy (&r[ItemAlteredField::KIND], &kind, 2);
        return r;
    };
    TBytes live = BarRecord (TEXT_OBJ, 0);
    live[12] = 1 << 4;
    TBytes gone = BarRecord (TEXT_OBJ, 0);
    gone[12] = 2 << 4;
    SetDeleted (gone);
    Fill (*bar.GetItems(), { altered (1), altered (2), live, gone });
    bar.PurgeItems();
    const std::vector<CBarItem*> kept = Records (*bar.GetItems());
    ASSERT_EQ (kept.size(), 2u);
    EXPECT_EQ (kept[0]->m_type, ITEMALTERED_OBJ);
    EXPECT_EQ (kept[0]->GetAlterId(), 1);
    EXPECT_EQ (kept[1]->m_type, TEXT_OBJ);
}

TEST_F (BarTest, JumpEditsReachTheMeasuresTheyConcern)
{
    CFakeScore score;
    score.Build (8, 0);
    CBar& fifth = score.m_bars[5];
    CBar& seventh = score.m_bars[7];

    // Removing an ending of span 3 in measure 5 removes measure 7's end repeat.
    ASSERT_TRUE (seventh.AddRepeat());
    EXPECT_EQ (seventh.GetRightType(), 3);
    ASSERT_NE (seventh.FindRepeat(), nullptr);
    // The end repeat plays its bar once more: one pass, the counter at 0.
    EXPECT_EQ (seventh.FindRepeat()->GetRecordByte (JumperField::NUM_PASSES), 1);
    EXPECT_EQ (seventh.FindRepeat()->GetRecordByte (JumperField::PASS_COUNT), 0);
    EXPECT_EQ (seventh.FindRepeat()->GetRecordInt16 (JumperField::TARGET_BAR), 1);
    fifth.AddBarItem (Item (Jump (ENDING_OBJ, 9, 3)));
    int first = 0;
    int last = 0;
    EXPECT_EQ (fifth.GetEndingRange (first, last), 2);
    EXPECT_EQ (last, 7);
    fifth.RemoveBarItem (fifth.FindEnding());
    EXPECT_EQ (seventh.FindRepeat(), nullptr);
    EXPECT_EQ (seventh.GetRightType(), 0);
    EXPECT_GT (score.m_jumpLinks, 0);

    // A multi-rest standing for 4 measures takes its repeat at its fourth.
    CBar& second = score.m_bars[1];
    second.m_multiBarAmount = 4;
    ASSERT_TRUE (second.AddRepeat());
    EXPECT_EQ (second.FindRepeat(), nullptr);
    EXPECT_NE (score.m_bars[4].FindRepeat(), nullptr);

    // The jump after a bar number is found and removed.
    CBar& third = score.m_bars[2];
    third.AddBarItem (Item (BarRecord (BARNUMBER_OBJ, 0)));
    third.AddBarItem (Item (Jump (TEXTJUMPER_OBJ, 5)));
    EXPECT_EQ (third.CountJumps(), 1);
    third.RemoveJumpKind (5);
    EXPECT_EQ (third.CountJumps(), 0);
    EXPECT_EQ (third.CountRecords(), 2);
}

TEST_F (BarTest, BarNumberLookupResetsABadReference)
{
    CFakeScore score;
    score.Build (3, 0);
    TBytes number = BarRecord (BARNUMBER_OBJ, 0);
    const auto offset = static_cast<std::int16_t> (10);
    std::memcpy (&number[28], &offset, 2);
    score.m_bars[0].AddBarItem (Item (number));

    CBar& bar = score.m_bars[2];
    bar.m_barNumberBar = 0;
    EXPECT_NE (bar.GetBarNumberItem (false), nullptr);
    EXPECT_EQ (bar.GetShownNumber(), 12);
    EXPECT_EQ (bar.GetBarNumberItem (true), nullptr);

    bar.m_barNumberBar = 1;   // a measure without one
    EXPECT_EQ (bar.GetBarNumberItem (false), nullptr);
    EXPECT_EQ (bar.m_barNumberBar, -1);
    EXPECT_EQ (bar.GetShownNumber(), 2);
}

TEST_F (BarTest, RecalcMeasuresTheLongestTrack)
{
    CFakeScore score;
    score.Build (1, 2);
    CBar& bar = score.m_bars[0];
    Fill (*score.m_tracks[0].GetTrkBar (0)->GetItems(), { Note (0, 0, 2), Note (960, 512, 2) });
    Fill (*score.m_tracks[1].GetTrkBar (0)->GetItems(), { Note (0, 0, 2), Note (960, 512, 1) });
    EXPECT_EQ (bar.Recalc(), 2880);
    EXPECT_EQ (bar.GetLength(), 2880);

    // A pickup keeps its shorter content: a track that only rests adds
    // nothing, and the rest a voice begins with is part of it (a quarter
    // rest and a quarter note make a pickup of two quarters).
    bar.m_flags |= CBar::PICKUP;
    Fill (*score.m_tracks[1].GetTrkBar (0)->GetItems(), { Note (480, 300, 3) });
    Fill (*score.m_tracks[0].GetTrkBar (0)->GetItems(), { Rest (0, 0, 1) });
    EXPECT_EQ (bar.Recalc(), 480);
    EXPECT_EQ (bar.GetPickupGap(), 1440);
    Fill (*score.m_tracks[1].GetTrkBar (0)->GetItems(), { Rest (0, 0, 3), Note (480, 300, 3) });
    EXPECT_EQ (bar.Recalc(), 960);
    EXPECT_EQ (bar.GetPickupGap(), 960);

    // A changed length reaches the score's measure times through RecalcClocks.
    CFakeScore two;
    two.Build (2, 1);
    CTrkBar& trkBar = *two.m_tracks[0].GetTrkBar (0);
    Fill (*trkBar.GetItems(), { Note (0, 0, 1), Note (0, 500, 1) });
    trkBar.RecalcClocks (nullptr, nullptr);
    EXPECT_EQ (two.m_bars[0].m_actualLength, 3840);
    EXPECT_EQ (two.m_bars[1].m_scoreTime, 3840);
}

TEST_F (BarTest, ClockOfItemUsesTheHeadsOrTurnsThePositionIntoAClock)
{
    CFakeScore score;
    score.Build (1, 1);
    CBar& bar = score.m_bars[0];
    // No heads: a position is a share of the bar (512 of 1024 = 960 clocks).
    EXPECT_EQ (bar.ClockOfItem (0, TItemSV { -1, -1 }, 512), 960);
    EXPECT_EQ (bar.ClockOfItem (0, TItemSV { -1, -1 }, 1024), 1920);

    Fill (*score.m_tracks[0].GetTrkBar (0)->GetItems(), { Note (0, 0, 2), Note (960, 512, 3) });
    EXPECT_EQ (bar.ClockOfItem (0, TItemSV { -1, -1 }, 600), 480);
    EXPECT_EQ (bar.ClockOfItem (0, TItemSV { -1, -1 }, 300), 960);
}

TEST_F (BarTest, XmlRoundTripAndReaderRules)
{
    auto xml = juce::parseXML (TestEnvironment::DataFolder ("bar").getChildFile ("Measure.xml"));
    ASSERT_NE (xml, nullptr);
    const juce::XmlElement* element = xml->getChildByName ("Measure");
    ASSERT_NE (element, nullptr);

    CBar first = NewBar();
    first.ReadXml (*element);
    EXPECT_EQ (first.m_number, 4);
    EXPECT_EQ (int (first.m_xPos), 350);
    EXPECT_TRUE (first.IsShowMeter());          // written without it, kept from Init
    EXPECT_TRUE (first.IsPickup());
    EXPECT_EQ (first.GetRightType(), 3);
    EXPECT_EQ (first.m_hollywoodWidth, 12);     // width 0 reads as 12
    EXPECT_EQ (first.m_meter.m_topNum, 3);
    EXPECT_EQ (first.m_tempo, 9000);
    EXPECT_EQ (first.CountRecords(), 2);        // "numItems" 3, two children
    EXPECT_EQ (first.GetBeatChart()->GetNumPulses(), 3);
    EXPECT_EQ (first.m_length, 236);

    juce::XmlElement written ("Score");
    first.WriteXml (written);
    CBar second = NewBar();
    second.ReadXml (*written.getChildElement (0));
    juce::XmlElement rewritten ("Score");
    second.WriteXml (rewritten);
    const auto format = juce::XmlElement::TextFormat().withoutHeader();
    EXPECT_EQ (written.toString (format), rewritten.toString (format));

    // A measure without "Items" has no beat chart after reading.
    CBar bare = NewBar();
    bare.ReadXml (juce::XmlElement ("Measure"));
    EXPECT_EQ (bare.GetBeatChart(), nullptr);
    EXPECT_EQ (bare.CountRecords(), 0);
}

TEST_F (BarTest, DataSizeOfAMeasureWithAFiftyByteList)
{
    CBar bar = NewBar();
    Fill (*bar.GetItems(), { BarRecord (TEXT_OBJ, 0, 30) });
    EXPECT_EQ (bar.GetDataSize(), 286);
}

TEST_F (BarTest, LinkChainMakesTheMeasureAndItsSystemCurrent)
{
    CBar bar = NewBar();
    EXPECT_EQ (bar.LinkChain(), nullptr);
    EXPECT_EQ (gCurBar, &bar);
    EXPECT_EQ (gCurLine, nullptr);

    // With a system, the system's part of the chain names the page and staff.
    CScore score;
    score.m_pLines->Resize (1);
    bar.m_pScore = &score;
    bar.m_lineIndex = 0;
    static CStaff staff;
    gSystemChainHook = [] (CLine*) {
        gCurStaff = &staff;
        gCurPage = reinterpret_cast<CPage*> (&staff);
    };
    EXPECT_EQ (bar.LinkChain(), &staff);
    EXPECT_EQ (gCurLine, score.GetLine (0));
    EXPECT_EQ (gCurLine, bar.GetLine());
}

TEST_F (BarTest, ClockToPosFollowsTheBeatChart)
{
    CBar bar = NewBar();
    struct TCase
    {
        int clock;
        bool exact;
        int position;
    };
    // An even 4/4 chart: pulses at 0, 256, 512, 768.
    const TCase cases[] = { { 0, false, 0 }, { 480, false, 256 }, { 960, true, 512 }, { 1200, false, 640 }, { -480, false, -255 } };
    for (const auto& c : cases)
        EXPECT_EQ (bar.ClockToPos (c.clock, c.exact), c.position) << c.clock;
    EXPECT_EQ (bar.ClockToFraction (960), 512);

    // Without a chart the clock is spread over the note area.
    bar.GetItems()->RemoveBytes (bar.GetBeatChart());
    EXPECT_EQ (bar.ClockToPos (1440, true), 768);
}

// A triplet of eighths inside a triplet: the enclosing ratio shortens the
// inner notes (3 × 160 × 2/3 = 320 clocks), in the content length and in
// the clocks the track-bar gives its notes alike.
TEST_F (BarTest, NestedTupletsShortenTheirInnerNotes)
{
    CFakeScore score;
    score.Build (1, 1);
    CBar& bar = score.m_bars[0];
    bar.m_flags |= CBar::PICKUP;
    std::vector<TBytes> records = { Tuplet (0, 0, 1000, 3, 2), Tuplet (0, 0, 500, 3, 2),
                                    Note (0, 0, 4), Note (0, 100, 4), Note (0, 200, 4) };
    for (std::size_t i = 2; i < records.size(); ++i)
        SetRatio (records[i], 3, 2);
    CTrkBar& trkBar = *score.m_tracks[0].GetTrkBar (0);
    Fill (*trkBar.GetItems(), records);

    trkBar.RecalcClocks (nullptr, nullptr);
    std::vector<int> clocks;
    for (const CBarItem* r : Records (*trkBar.GetItems()))
        if (r->IsNote())
            clocks.push_back (r->m_clock);
    // The pickup's 320 clocks end at the barline of 1920: shifted by 1600.
    EXPECT_EQ (clocks, (std::vector<int> { 1600, 1706, 1813 }));
    // The measure counts from the truncated clocks: 213 + 106.67 gives 319
    // (an inner note lengthened by the enclosing ratio would give 453).
    EXPECT_EQ (bar.m_actualLength, 319);
}
