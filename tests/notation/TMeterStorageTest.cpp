#include "music/MeterFixture.h"
#include "music/TMeter.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
    using MeterFixture::BeamPattern;
    using MeterFixture::MeterOf;
    using MeterFixture::MeterOfKind;
    using MeterFixture::ZeroMeter;

    // The "Meter" element a meter writes, as text.
    juce::String MeterXml (const TMeter& meter)
    {
        juce::XmlElement measure ("Measure");
        meter.WriteXml (measure);
        return measure.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
    }
}

// Meters read back from their own element write the same element again.
TEST (TMeter, XmlRoundTrip)
{
    std::vector<TMeter> meters;
    for (int kind = 0; kind <= TMeter::KIND_12_8; ++kind)
        meters.push_back (MeterOfKind (kind));

    TMeter composite = MeterOf (5, 8);
    composite.SetShowComp (true);
    composite.SetCompParen (true);
    composite.SetMainParen (true);
    composite.m_compTop[0] = 3;
    composite.m_compTop[1] = 2;
    composite.m_compBot[0] = 8;
    composite.m_compBot[1] = 8;
    composite.m_color = 7;
    composite.m_secondaryPat32 = 2;
    composite.SetAlternateFont (true);
    composite.SetShowAtBreaks (true);
    composite.SetBreakSecondary (true);
    composite.SetBreakSecondary32 (true);
    composite.SetHollywood (true);
    composite.CalcWidth();
    meters.push_back (composite);

    for (const TMeter& original : meters)
    {
        const juce::String written = MeterXml (original);
        SCOPED_TRACE (written);

        juce::XmlElement measure ("Measure");
        original.WriteXml (measure);
        TMeter read = ZeroMeter();
        ASSERT_TRUE (read.ReadXml (measure));
        EXPECT_EQ (MeterXml (read), written);
        EXPECT_EQ (std::memcmp (&read, &original, sizeof (TMeter)), 0);
    }

    // The element's exact form for common time.
    EXPECT_EQ (MeterXml (meters[0]),
               "<Measure><Meter topNum=\"4\" botNum=\"4\" unitSpace=\"144\" numPulses=\"4\" beatClocks=\"480\" "
               "barClocks=\"1920\" accentedClocks=\"1920\" unAccentedClocks=\"480\" isCommonTime=\"1\" "
               "showMain=\"1\" secondaryPat=\"4\" secondaryPat32=\"0\" compTop=\"0,0,0\" compBot=\"0,0,0\" "
               "beamPat=\"4,0,0,0\"/></Measure>");
}

// Reading takes defaults for what is missing, finds the element whatever its
// case, and refuses numbers that cannot be derived from.
TEST (TMeter, ReadXmlDefaultsAndDamage)
{
    TMeter m = MeterOfKind (TMeter::KIND_6_8);
    m.m_color = 5;

    juce::XmlElement empty ("Measure");
    EXPECT_FALSE (m.ReadXml (empty));
    EXPECT_EQ (m.m_topNum, 6);

    auto bare = juce::parseXML ("<Measure><Settings/><METER beamPat=\"3,3\"/></Measure>");
    ASSERT_NE (bare, nullptr);
    ASSERT_TRUE (m.ReadXml (*bare));
    EXPECT_EQ (m.m_topNum, 4);
    EXPECT_EQ (m.m_botNum, 4);
    EXPECT_FALSE (m.IsShowMain());
    EXPECT_EQ (m.m_color, 5);            // a missing colour is kept
    EXPECT_EQ (m.m_secondaryPat, 6);     // so is the secondary pattern
    EXPECT_EQ (BeamPattern (m), (std::array<int, 4> { 3, 3, 0, 0 }));
    EXPECT_EQ (m.m_barClocks, 1920);

    auto damaged = juce::parseXML ("<Measure><Meter topNum=\"7\" botNum=\"0\" numPulses=\"0\"/></Measure>");
    ASSERT_NE (damaged, nullptr);
    ASSERT_TRUE (m.ReadXml (*damaged));
    EXPECT_EQ (m.m_topNum, 4);
    EXPECT_EQ (m.m_botNum, 4);
    EXPECT_EQ (m.m_beatClocks, 480);
    EXPECT_EQ (m.m_unAccentedClocks, 480);

    // A pulse count from the file is kept as long as it is not 0.
    auto pulses = juce::parseXML ("<Measure><Meter topNum=\"7\" botNum=\"8\" numPulses=\"3\"/></Measure>");
    ASSERT_TRUE (m.ReadXml (*pulses));
    EXPECT_EQ (m.m_numPulses, 3);
    EXPECT_EQ (m.m_unAccentedClocks, 560);
}
