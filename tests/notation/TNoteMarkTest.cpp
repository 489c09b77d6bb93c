// Note-mark records: lengths by code, filling a new mark, the mark element
// and the metric table.

#include "app/ProgramGlobals.h"
#include "notation/TNoteMark.h"

#include <gtest/gtest.h>

namespace
{
    class TNoteMarkTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // Writes a mark into a fresh element named for it.
    std::unique_ptr<juce::XmlElement> Write (const TNoteMark& mark)
    {
        auto element = std::make_unique<juce::XmlElement> (mark.GetElementName());
        mark.WriteXml (*element);
        return element;
    }
}

// The record length of each kind of code.
TEST_F (TNoteMarkTest, LengthForCode)
{
    const std::pair<int, int> cases[] = { { 0, 54 }, { 2, 54 },  { 3, 40 },   { 31, 44 },  { 70, 46 },
                                          { 89, 46 }, { 100, 48 }, { 115, 48 }, { 240, 48 }, { 250, 48 },
                                          { 16, 40 }, { 90, 40 },  { 116, 40 } };
    for (const auto& [code, length] : cases)
        EXPECT_EQ (TNoteMark::GetLengthForCode (code), length) << "code " << code;
}

// The one mark-to-articulation table: the trills play the track's "Major
// Trill" and "Minor Trill" entries, exactly codes 32-35 are tremolos (the
// beam engine's single-note tremolo uses the same range), 36 is an
// ordinary articulation, and the twelve jazz marks take slots 24-35, all of
// which a track keeps and saves (slot 36 it does not).
TEST_F (TNoteMarkTest, ArticulationOfEachCode)
{
    const std::pair<int, int> cases[] = {
        { 0, 40 },  { 1, 41 },  { 2, -1 },  { 15, -1 }, { 16, 0 },  { 17, 1 },  { 30, 14 }, { 31, 23 },
        { 32, 19 }, { 33, 20 }, { 34, 21 }, { 35, 22 }, { 36, 16 }, { 37, 17 }, { 38, 18 }, { 39, -1 },
        { 51, -1 }, { 52, 15 }, { 53, -1 }, { 69, -1 }, { 70, 24 }, { 81, 35 }, { 82, -1 }, { 250, -1 },
        { -1, -1 },
    };
    for (const auto& [code, entry] : cases)
        EXPECT_EQ (TNoteMark::GetArticulation (code), entry) << "code " << code;

    TNoteMark mark = TNoteMark::Make();
    for (int code = 0; code < 256; ++code)
    {
        mark.m_code = static_cast<std::uint8_t> (code);
        EXPECT_EQ (mark.IsTremolo(), code >= 32 && code <= 35) << "code " << code;
    }
}

// New marks: the symbol pickers, the codes with start values, and the
// drawn-above bit that survives.
TEST_F (TNoteMarkTest, SetSymbolFillsTheRecord)
{
    TNoteMark mark = TNoteMark::Make();
    mark.m_flags = 0xFF;
    mark.m_hOffset = 77;
    EXPECT_EQ (mark.SetSymbol (231, 3), 48);
    EXPECT_EQ (mark.m_code, 111);
    EXPECT_EQ (mark.m_symbol.symbol, 0xE837);
    EXPECT_EQ (mark.m_flags, TNoteMark::DRAW_ABOVE);
    EXPECT_EQ (mark.m_hOffset, 0);

    mark.SetSymbol (230, 2);
    EXPECT_EQ (mark.m_code, 102);
    EXPECT_EQ (mark.m_symbol.symbol, 0xED1A);

    mark.SetSymbol (14, 0);
    EXPECT_EQ (mark.m_vOffset, 75);
    EXPECT_EQ (mark.m_length, 40);
    mark.SetSymbol (5, 0);
    EXPECT_EQ (mark.GetPlayType(), 1);
    mark.SetSymbol (44, 0);
    EXPECT_EQ (mark.m_playback.m_flags, 0x20);
    gMarkWaveType = 4;
    mark.SetSymbol (82, 0);
    EXPECT_EQ (mark.m_jazz.waveType, 4);
    mark.SetSymbol (81, 0);
    EXPECT_EQ (mark.m_jazz.waveType, 0);
}

// The kind attributes written: a trill always writes "endSlot" but "endBar"
// only when not 0; an arpeggio with both arrow bits writes neither arrow.
TEST_F (TNoteMarkTest, KindAttributes)
{
    TNoteMark trill = TNoteMark::Make();
    trill.SetSymbol (0, 0);
    auto element = Write (trill);
    EXPECT_EQ (element->getTagName(), "Trill");
    EXPECT_TRUE (element->hasAttribute ("endSlot"));
    EXPECT_FALSE (element->hasAttribute ("endBar"));
    EXPECT_NE (element->getChildByName ("Playback"), nullptr);

    TNoteMark arpeggio = TNoteMark::Make();
    arpeggio.SetSymbol (31, 0);
    arpeggio.m_flags |= TNoteMark::ARROW_UP | TNoteMark::ARROW_DOWN;
    element = Write (arpeggio);
    EXPECT_EQ (element->getTagName(), "Arpeggio");
    EXPECT_FALSE (element->hasAttribute ("hasUpArrow"));
    EXPECT_FALSE (element->hasAttribute ("hasDownArrow"));
    arpeggio.m_flags &= static_cast<std::uint8_t> (~TNoteMark::ARROW_DOWN);
    EXPECT_TRUE (Write (arpeggio)->hasAttribute ("hasUpArrow"));
}

// Each kind reads back what it wrote, playback record included.
TEST_F (TNoteMarkTest, KindsRoundTrip)
{
    for (int code : { 0, 1, 4, 16, 31, 82, 105, 250 })
    {
        TNoteMark mark = TNoteMark::Make();
        mark.SetSymbol (code, 1);
        mark.m_hOffset = -25;
        mark.m_flags |= TNoteMark::FLIP;
        mark.m_playback.m_index = 7;
        mark.m_playback.m_offsetClock[0] = -10;
        mark.m_playback.m_durValue = 50;
        if (code < 2)
        {
            mark.m_trill.endBar = 2;
            mark.m_trill.style = 0x30;
        }
        if (code == 31)
            mark.m_arpeggio.endVOffset = -40;
        if (code == 82)
            mark.m_jazz.endHOffset = 300;

        TNoteMark read = TNoteMark::Make();
        EXPECT_EQ (read.ReadXml (*Write (mark)), mark.m_length) << "code " << code;
        EXPECT_EQ (std::memcmp (&read, &mark, static_cast<std::size_t> (mark.m_length)), 0) << "code " << code;
    }
}

// An old symbol the table knows becomes its music-font code; one it does not
// know keeps code 240 for the reader to drop.
TEST_F (TNoteMarkTest, OldSymbolsConvertOnReading)
{
    auto known = juce::parseXML (R"(<Mark type="240" symbol="60698"/>)");   // U+ED1A
    TNoteMark mark = TNoteMark::Make();
    EXPECT_EQ (mark.ReadXml (*known), 48);
    EXPECT_EQ (mark.m_code, 102);

    auto unknown = juce::parseXML (R"(<Mark type="240" symbol="65"/>)");
    TNoteMark other = TNoteMark::Make();
    other.ReadXml (*unknown);
    EXPECT_EQ (other.m_code, 240);
}

// A mark reads its code's row of the program's metric table; a code between
// the groups (from a damaged file) has none and reads an all-zero row.
TEST_F (TNoteMarkTest, MetricRows)
{
    TNoteMark accent = TNoteMark::Make();
    accent.m_code = 16;
    EXPECT_TRUE (accent.HasMetrics());
    EXPECT_EQ (accent.GetMetrics().glyphAbove, 0xE4A0);
    EXPECT_EQ (accent.GetGlyph(), 0xE4A0);
    EXPECT_EQ (accent.GetPlacementKind(), 1);

    TNoteMark stray = TNoteMark::Make();
    for (int code : { 53, 69, 83, 99, 116, 240 })
    {
        stray.m_code = static_cast<std::uint8_t> (code);
        EXPECT_FALSE (stray.HasMetrics()) << code;
        EXPECT_EQ (stray.GetGlyph(), 0) << code;
        EXPECT_EQ (stray.GetMetrics().ascent, 0) << code;
    }
}
