// The articulation playback record's attributes: the key switch,
// controller and program choices that reach 128 keep their value, written
// as the signed bytes files have always held; files that wrote them
// unsigned read the same bytes.

#include "model/items/TPlayback.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstring>

TEST (PlaybackRecordTest, ListChoicesPastOneHundredTwentySevenKeepTheirValue)
{
    TPlayback p;
    std::memset (&p, 0, sizeof (p));
    p.m_index = 4;
    p.m_keySwitch[0] = 128;   // "Unison Off"
    p.m_ctrlNum[1] = 128;     // controller 127
    p.m_prgSwitch[0] = 128;   // program 127
    juce::XmlElement element ("Playback");
    p.WriteXml (element);
    EXPECT_EQ (element.getStringAttribute ("keySwitch0"), "-128");
    EXPECT_EQ (element.getStringAttribute ("ctrlNum1"), "-128");
    EXPECT_EQ (element.getStringAttribute ("prgSwitch0"), "-128");

    TPlayback back;
    std::memset (&back, 0, sizeof (back));
    back.ReadXml (element);
    EXPECT_EQ (0, std::memcmp (&back, &p, sizeof (p)));

    auto old = juce::parseXML ("<Playback index=\"4\" keySwitch0=\"128\" ctrlNum1=\"128\" prgSwitch0=\"128\"/>");
    TPlayback fromOld;
    std::memset (&fromOld, 0, sizeof (fromOld));
    fromOld.ReadXml (*old);
    EXPECT_EQ (0, std::memcmp (&fromOld, &p, sizeof (p)));
}
