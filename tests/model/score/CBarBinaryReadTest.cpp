// The measure records of the binary score files, built byte by byte: the
// "MEAS" record (fields by version, the tempo of older files), the "COND"
// record (meter, bar-level items, the beat chart) and the legacy tempo fix.

#include "app/ProgramGlobals.h"
#include "model/items/FileVersion.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CBeatChart.h"
#include "support/OldItemRecord.h"

#include <gtest/gtest.h>

namespace
{
    // A "MEAS" record: flags, barlines, tempo, the lengths and widths, the
    // bar-number fields and, when large, the seven fields of newer files.
    TBigEndianBytes MeasRecord (int tempo, bool large, int firstSlotSpace = 30)
    {
        TBigEndianBytes body;
        body.Byte (0).Byte (1).Byte (0).Byte (1).Byte (0).Byte (0).Byte (0).Byte (1);   // meter shown, pickup, split
        body.Byte (0x32).Byte (0x05).Short (tempo).Short (1440).Short (120).Short (240);
        body.Short (-1).Short (24).Short (-24).Short (7).Short (0);
        if (large)
            body.Short (3).Short (9).Short (40).Short (1).Short (2).Short (3).Short (4);
        body.Short (firstSlotSpace);
        TBigEndianBytes record;
        record.Text ("MEAS").Long (static_cast<int> (body.bytes.size()));
        return record.Append (body);
    }

    // An old meter record: numbers, spacing and pulses, clocks, flags and groups.
    TBigEndianBytes MeterRecord (int top, int bottom, int pulses)
    {
        TBigEndianBytes meter;
        meter.Byte (top).Byte (bottom).Byte (10).Byte (pulses).Short (1920 / bottom).Short (1920 / bottom * top);
        meter.Short (1920 / bottom * top).Short (0).Byte (0).Byte (0).Byte (0).Byte (0);
        meter.Byte (1).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0);
        for (int i = 0; i < 12; ++i)
            meter.Byte (0);
        return meter;
    }

    // A "COND" record of a count, the meter and the stored items.
    TBigEndianBytes CondRecord (int count, const TBigEndianBytes& meter, const TBigEndianBytes& items)
    {
        TBigEndianBytes body;
        body.Short (count).Append (meter).Append (items);
        TBigEndianBytes record;
        record.Text ("COND").Long (static_cast<int> (body.bytes.size()));
        return record.Append (body);
    }

    class BarBinaryReadTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A measure read from a "MEAS" record of a file version; the stream
        // then gives a trailing marker byte from outside the chunk.
        static CBar ReadMeasure (int version, const TBigEndianBytes& record, int* after = nullptr)
        {
            BeginBinaryRead (version, 0, false);
            TBigEndianBytes bytes = record;
            bytes.Byte (0x5A);
            auto stream = bytes.MakeStream();
            CBar bar;
            bar.m_lineBreak = 1;
            bar.m_makeSystem = 1;
            bar.ReadMac (nullptr, *stream, CBar::RECORD_SIZE);
            if (after != nullptr)
                *after = stream->ReadByte();
            return bar;
        }
    };
}

// The fields of "MEAS": tempo in whole beats before 1024 (held at the
// largest tempo rather than wrapping), the large-meter fields only above
// 1039, no system or line break, and the stream outside the chunk after it.
TEST_F (BarBinaryReadTest, MeasureRecords)
{
    struct TCase
    {
        int version;
        int tempo;
        bool large;
        int expectedTempo;
        int hollywoodWidth;
    };
    const TCase cases[] = {
        { 1023, 120, false, 12000, 12 },
        { 1024, 12000, false, 12000, 12 },
        { 1023, 700, false, CBar::MAX_TEMPO, 12 },
        { 1039, 12000, false, 12000, 12 },
        { 1040, 12000, true, 12000, 40 },
    };
    for (const TCase& c : cases)
    {
        int after = 0;
        CBar bar = ReadMeasure (c.version, MeasRecord (c.tempo, c.large), &after);
        EXPECT_EQ (bar.m_tempo, c.expectedTempo) << c.version << " " << c.tempo;
        EXPECT_EQ (bar.m_hollywoodWidth, c.hollywoodWidth) << c.version;
        EXPECT_EQ (bar.m_numMBLineBars, c.large ? 3 : 0) << c.version;
        EXPECT_EQ (bar.m_firstSlotSpace, 30) << c.version;
        EXPECT_EQ (after, 0x5A) << c.version;
    }

    CBar bar = ReadMeasure (1040, MeasRecord (12000, true));
    EXPECT_EQ (bar.m_flags, CBar::SHOW_METER | CBar::PICKUP | CBar::SPLIT_SYSTEM);
    EXPECT_EQ (bar.m_barTypes, 0x52);
    EXPECT_EQ (bar.m_actualLength, 1440);
    EXPECT_EQ (bar.m_userWidth, 500);
    EXPECT_EQ (bar.m_bcWidth, 1000);
    EXPECT_EQ (bar.m_barNumberBar, -1);
    EXPECT_EQ (bar.m_barNumberHOffset, 100);
    EXPECT_EQ (bar.m_barNumberVOffset, -100);
    EXPECT_EQ (bar.m_actualNumber, 7);
    EXPECT_EQ (bar.m_tempoNoteHead, 3);
    EXPECT_EQ (bar.m_lineBreak, 0);
    EXPECT_EQ (bar.m_makeSystem, 0);
    EXPECT_EQ (bar.m_number, 0);
    EXPECT_EQ (bar.m_length, CBar::RECORD_SIZE);
}

// A chunk shorter than its fields: the tempo, length and first slot space
// read 0, the bar-number fields keep what Init gave them.
TEST_F (BarBinaryReadTest, ShortMeasureRecord)
{
    TBigEndianBytes record;
    record.Text ("MEAS").Long (10).Byte (1).Byte (1).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (1).Byte (2);
    CBar bar = ReadMeasure (1100, record);
    EXPECT_EQ (bar.m_tempo, 0);
    EXPECT_EQ (bar.m_actualLength, 0);
    EXPECT_EQ (bar.m_firstSlotSpace, 0);
    EXPECT_EQ (bar.m_hollywoodWidth, 12);
    EXPECT_EQ (bar.m_barTypes, 0x21);
}

// "COND": the meter, then the items; a count of 0 leaves the end item and a
// fresh beat chart of the meter's pulses, texts become items of the whole
// system, an ending's text moves with its line, a damaged record is dropped.
TEST_F (BarBinaryReadTest, ConditionRecords)
{
    BeginBinaryRead (1100, 0, false);
    {
        auto stream = CondRecord (0, MeterRecord (3, 4, 3), {}).MakeStream();
        CBar bar;
        bar.Init (nullptr);
        bar.ReadConditions (*stream);
        EXPECT_EQ (bar.m_meter.m_topNum, 3);
        EXPECT_EQ (bar.m_meter.m_numPulses, 3);
        EXPECT_EQ (bar.m_meter.m_flags2, TMeter::FLAG2_SHOW_MAIN);
        const auto records = bar.GetItems()->GetLiveRecords();
        ASSERT_EQ (records.size(), 1u);
        const CBeatChart* chart = bar.m_pBeatChart;   // a packed field: read by value
        ASSERT_NE (chart, nullptr);
        EXPECT_EQ (chart->GetNumPulses(), 3);
    }

    TBigEndianBytes text;
    text.Byte (0x20).Byte (0).Long (0).Long (0).Long (0).Long (0);
    text.Byte (0).Byte (0).Short (0).Short (0).Short (0).Short (0).Short (0).Short (0).Short (2).Byte ('a').Byte (0);
    text.Short (2).Short (12).Byte (0).Byte (0);
    TBigEndianBytes badText;
    badText.Byte (0x20).Byte (0).Long (0).Long (0).Long (0).Long (0);
    badText.Byte (0).Byte (0).Short (0).Short (0).Short (0).Short (0).Short (0).Short (0).Short (3).Byte ('a').Byte (0);
    TBigEndianBytes items = OldItemRecord::Stored (TEXT_OBJ, text);
    items.Append (OldItemRecord::Stored (TEXT_OBJ, badText));
    auto stream = CondRecord (2, MeterRecord (4, 4, 4), items).MakeStream();
    CBar bar;
    bar.Init (nullptr);
    bar.ReadConditions (*stream);
    const auto records = bar.GetItems()->GetLiveRecords();
    int texts = 0;
    for (const CBarItem* record : records)
        if (record->m_type == TEXT_OBJ)
        {
            ++texts;
            EXPECT_EQ (record->GetRecordByte (TextField::IN_CONDUCTOR), 1);
        }
    EXPECT_EQ (texts, 1);
    const CBeatChart* chart = bar.m_pBeatChart;
    EXPECT_NE (chart, nullptr);
}

// A record that is no bar item stops the read with its error.
TEST_F (BarBinaryReadTest, ConditionRecordWithAnImpossibleCode)
{
    BeginBinaryRead (1100, 0, false);
    TBigEndianBytes items;
    items.Short (20).Byte (200).Byte (0).Byte (0).Byte (0).Short (0).Short (0).Byte (0).Byte (0);
    for (int i = 0; i < 4; ++i)
        items.Byte (0);
    auto stream = CondRecord (1, MeterRecord (4, 4, 4), items).MakeStream();
    CBar bar;
    bar.Init (nullptr);
    int code = 0;
    try
    {
        bar.ReadConditions (*stream);
    }
    catch (const TError& e)
    {
        code = e.m_code;
    }
    EXPECT_EQ (code, ERROR_CORRUPTED_FILE);
}

// The tempo fix after a read: whole beats of files before 1024 become
// hundredths (held at the largest tempo); newer files keep theirs.
TEST_F (BarBinaryReadTest, FixLegacyTempo)
{
    struct TCase
    {
        int version;
        int tempo;
        int expected;
        int answer;
    };
    const TCase cases[] = {
        { 1000, 120, 12000, 12000 },
        { 1000, 700, CBar::MAX_TEMPO, CBar::MAX_TEMPO },
        { 1000, 1500, 1500, 1500 },
        { 1100, 120, 120, 1024 },
    };
    for (const TCase& c : cases)
    {
        BeginBinaryRead (c.version, 0, false);
        CBar bar;
        bar.Init (nullptr);
        bar.m_tempo = static_cast<std::uint16_t> (c.tempo);
        EXPECT_EQ (bar.FixLegacyTempo(), c.answer) << c.version << " " << c.tempo;
        EXPECT_EQ (bar.m_tempo, c.expected) << c.version << " " << c.tempo;
    }
}
