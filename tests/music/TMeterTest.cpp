/*
 * Checks how a meter's two numbers turn into clocks, pulses, beam grouping and drawn width, on a
 * scale where a quarter lasts 480 clocks. Meters come from the fixture, either by kind code, by a
 * pair of numbers or zeroed, and the tests then read the public fields. Where a test changes
 * numbers or display flags by hand, it calls CalcWidth afterwards, because the derived fields are
 * not refreshed by the assignment itself. The last tests cover replacement of unusable numbers and
 * the comparison of two meters.
 */
#include "music/MeterFixture.h"
#include "music/TMeter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <array>
#include <cstring>

namespace
{
    using MeterFixture::BeamPattern;
    using MeterFixture::MeterOf;
    using MeterFixture::MeterOfKind;
    using MeterFixture::ZeroMeter;
}

// Every kind code gives its numbers, clocks, pulses, grouping and width.
TEST (TMeter, InitKinds)
{
    // In each row beat is 1920 / bottom and bar is top times beat, and pulses times pulseClocks
    // gives the bar again. For 9/8 that is 240, 2160 and 3 * 720.
    const struct
    {
        int kind, top, bottom, beat, bar, pulses, pulseClocks, unitSpace;
        // Unused entries are 0. The entries add up to the bar counted in eighths, as 4 + 4 + 2 =
        // 10 for 5/4, except in the 4/4 and 2/2 rows, where the single 4 spans half a bar.
        std::array<int, 4> beams;
        int secondary;
        bool common, cut;
    } cases[] = {
        { 0, 4, 4, 480, 1920, 4, 480, 18, { 4, 0, 0, 0 }, 4, true, false },
        { 1, 2, 2, 960, 1920, 2, 960, 18, { 4, 0, 0, 0 }, 2, false, true },
        { 2, 2, 4, 480, 960, 2, 480, 21, { 4, 0, 0, 0 }, 4, false, false },
        { 3, 3, 4, 480, 1440, 3, 480, 21, { 2, 2, 2, 0 }, 4, false, false },
        { 4, 4, 4, 480, 1920, 4, 480, 21, { 4, 0, 0, 0 }, 4, false, false },
        { 5, 5, 4, 480, 2400, 5, 480, 21, { 4, 4, 2, 0 }, 4, false, false },
        { 6, 6, 4, 480, 2880, 6, 480, 21, { 6, 6, 0, 0 }, 4, false, false },
        { 7, 3, 8, 240, 720, 1, 720, 21, { 3, 0, 0, 0 }, 6, false, false },
        { 8, 6, 8, 240, 1440, 2, 720, 21, { 3, 3, 0, 0 }, 6, false, false },
        { 9, 9, 8, 240, 2160, 3, 720, 21, { 3, 3, 3, 0 }, 6, false, false },
        { 10, 12, 8, 240, 2880, 4, 720, 34, { 3, 3, 3, 3 }, 6, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const TMeter m = MeterOfKind (c.kind);
        EXPECT_EQ (m.m_topNum, c.top);
        EXPECT_EQ (m.m_botNum, c.bottom);
        EXPECT_EQ (m.m_beatClocks, c.beat);
        EXPECT_EQ (m.m_barClocks, c.bar);
        EXPECT_EQ (m.m_accentedClocks, c.bar);
        EXPECT_EQ (m.m_numPulses, c.pulses);
        EXPECT_EQ (m.m_unAccentedClocks, c.pulseClocks);
        EXPECT_EQ (m.m_unitSpace, c.unitSpace);
        EXPECT_EQ (BeamPattern (m), c.beams);
        EXPECT_EQ (m.m_secondaryPat, c.secondary);
        EXPECT_EQ (m.IsCommonTime(), c.common);
        EXPECT_EQ (m.IsCutTime(), c.cut);
        EXPECT_TRUE (m.IsShowMain());
    }
}

// Init resets the display settings it owns and keeps the others.
TEST (TMeter, InitKeepsFontAndCarriedBits)
{
    TMeter m = MeterOfKind (0);
    // 0x08 is set as a raw bit beside the font flag, to show that Init changes m_flags1 bit by bit
    // instead of overwriting it.
    m.m_flags1 |= TMeter::FLAG1_ALTERNATE_FONT | 0x08;
    m.SetShowComp (true);
    m.SetMainParen (true);
    m.SetShowAtBreaks (true);
    m.m_compTop[0] = 3;

    m.Init (TMeter::KIND_6_8, true);
    EXPECT_TRUE (m.IsAlternateFont());
    EXPECT_EQ (m.m_flags1 & 0x08, 0x08);
    EXPECT_FALSE (m.IsCommonTime());
    EXPECT_FALSE (m.IsShowComp());
    EXPECT_FALSE (m.IsMainParen());
    EXPECT_TRUE (m.IsShowAtBreaks());
    EXPECT_TRUE (m.IsHollywood());
    EXPECT_EQ (m.m_compTop[0], 0);
}

// Pulses of other signatures: compound meters count groups, odd ones one pulse.
TEST (TMeter, PulsesOfOtherSignatures)
{
    // The pulses must still fill the bar: 15/16 lasts 15 * 120 = 1800 clocks, which is 5 pulses of
    // 360, while 7/8 is one pulse of 1680.
    const struct { int top, bottom, pulses, pulseClocks; } cases[] = {
        { 5, 8, 1, 1200 }, { 7, 8, 1, 1680 }, { 4, 8, 2, 480 }, { 10, 8, 2, 1200 },
        { 15, 16, 5, 360 }, { 3, 2, 3, 960 }, { 7, 4, 7, 480 }, { 2, 8, 1, 480 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.top << "/" << c.bottom);
        const TMeter m = MeterOf (c.top, c.bottom);
        EXPECT_EQ (m.m_numPulses, c.pulses);
        EXPECT_EQ (m.m_unAccentedClocks, c.pulseClocks);
        EXPECT_EQ (BeamPattern (m), (std::array<int, 4> { 4, 0, 0, 0 }));
    }

    // CalcWidth alone fills missing pulses by its own simpler rule.
    TMeter m = ZeroMeter();
    m.m_topNum = 9;
    m.m_botNum = 8;
    m.CalcWidth();
    EXPECT_EQ (m.m_numPulses, 3);
    // Cleared so that CalcWidth sees missing pulses again; the 5/8 that follows then gets 5, where
    // the table above expects 1 from MeterOf.
    m.m_numPulses = 0;
    m.m_topNum = 5;
    m.CalcWidth();
    EXPECT_EQ (m.m_numPulses, 5);
    EXPECT_EQ (m.m_secondaryPat, 0);   // beamPat[0] of a zeroed meter
}

// The drawn width of main, parenthesised and composite signatures.
TEST (TMeter, Widths)
{
    EXPECT_EQ (MeterOf (1, 4).m_unitSpace, 21);     // the lower number decides
    EXPECT_EQ (MeterOf (11, 8).m_unitSpace, 25);
    EXPECT_EQ (MeterOf (12, 8).m_unitSpace, 34);
    EXPECT_EQ (MeterOf (1, 1).m_unitSpace, 12);

    TMeter paren = MeterOf (4, 4);
    paren.SetMainParen (true);
    paren.CalcWidth();
    EXPECT_EQ (paren.m_unitSpace, 34);

    TMeter composite = MeterOf (5, 8);
    // With the main signature hidden, only the composite numbers count towards the width.
    composite.SetShowMain (false);
    composite.SetShowComp (true);
    composite.m_compTop[0] = 3;
    composite.m_compTop[1] = 2;
    composite.m_compBot[0] = 8;
    composite.CalcWidth();
    // The wider row decides, and the division by 8 drops the remainder: 450 / 8 gives 56.
    EXPECT_EQ (composite.m_unitSpace, 56);           // 450 above, 175 below

    composite.SetCompParen (true);
    composite.CalcWidth();
    // The parentheses add 200 before the division, so 650 / 8 gives 81.
    EXPECT_EQ (composite.m_unitSpace, 81);

    composite.SetShowMain (true);
    composite.CalcWidth();
    // Main and composite widths are summed before dividing: 825 / 8 gives 103, whereas dividing
    // each part first would give 21 + 81 = 102.
    EXPECT_EQ (composite.m_unitSpace, (175 + 650) / 8);
}

// Default beam grouping by the numbers.
TEST (TMeter, SetDefaultGrouping)
{
    // All four entries are filled here, unlike the patterns of the kind codes: 3/4 gets a fourth
    // 2, and 2/2 gets a secondary value of 4 instead of 2.
    const struct { int top, bottom; std::array<int, 4> beams; int secondary; } cases[] = {
        { 7, 8, { 2, 2, 2, 2 }, 4 },
        { 3, 4, { 2, 2, 2, 2 }, 4 },
        { 9, 8, { 3, 3, 3, 3 }, 6 },
        { 4, 4, { 4, 4, 4, 4 }, 4 },
        { 2, 2, { 4, 4, 4, 4 }, 4 },
        { 5, 16, { 2, 2, 2, 2 }, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.top << "/" << c.bottom);
        TMeter m = MeterOf (c.top, c.bottom);
        m.SetDefaultGrouping();
        EXPECT_EQ (BeamPattern (m), c.beams);
        EXPECT_EQ (m.m_secondaryPat, c.secondary);
    }
}

// Numbers that would divide by zero or overflow the bar length become 4/4.
TEST (TMeter, DamagedNumbersBecomeFourFour)
{
    // 20/1 would last 20 * 1920 = 38400 clocks and 255/8 would last 61200, both too long for the
    // bar length.
    const struct { int top, bottom; } cases[] = { { 0, 4 }, { 4, 0 }, { 0, 0 }, { 20, 1 }, { 255, 8 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.top << "/" << c.bottom);
        TMeter m = ZeroMeter();
        m.m_topNum = static_cast<std::uint8_t> (c.top);
        m.m_botNum = static_cast<std::uint8_t> (c.bottom);
        // Has to be asked before CalcWidth, which replaces the numbers with 4/4.
        EXPECT_FALSE (m.HasValidNumbers());
        m.CalcWidth();
        EXPECT_EQ (m.m_topNum, 4);
        EXPECT_EQ (m.m_botNum, 4);
        EXPECT_EQ (m.m_barClocks, 1920);
        EXPECT_EQ (m.m_numPulses, 4);
    }

    // The longest bars that still fit are kept.
    EXPECT_EQ (MeterOf (17, 1).m_barClocks, 32640);
    // 255 is the largest upper number a byte holds; over 16 it gives 255 * 120 = 30600 clocks.
    // With a lower number of 1 the limit lies at 17, as 18 would already need 34560.
    EXPECT_EQ (MeterOf (255, 16).m_barClocks, 30600);
}

// Same meter: the numbers, the symbols and the composite numbers, nothing else.
TEST (TMeter, IsSameMeter)
{
    const TMeter common = MeterOfKind (TMeter::KIND_COMMON_TIME);
    const TMeter fourFour = MeterOfKind (TMeter::KIND_4_4);
    // Both read 4/4 in numbers, so the common time symbol alone makes them differ.
    EXPECT_FALSE (common.IsSameMeter (fourFour));
    EXPECT_TRUE (fourFour.IsSameMeter (MeterOf (4, 4)));

    TMeter regrouped = fourFour;
    regrouped.SetDefaultGrouping();
    regrouped.m_color = 3;
    EXPECT_TRUE (regrouped.IsSameMeter (fourFour));

    TMeter composite = fourFour;
    // One composite number is enough to make the meters differ, even though the test never turns
    // the composite display on.
    composite.m_compBot[2] = 8;
    EXPECT_FALSE (composite.IsSameMeter (fourFour));
}
