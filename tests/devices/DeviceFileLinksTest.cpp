// The score file stores a port's name and the map names of its
// definitions, and finds a definition again by name.

#include "DeviceLookupFixture.h"
#include "files/ScoreFileLinks.h"

namespace
{
    using DeviceFileLinksTest = DeviceLookupFixture;

    TEST_F (DeviceFileLinksTest, NamesStoredAndFoundAgain)
    {
        Define ("first", "Out B", "");
        Define ("second", "Out B", "");
        ASSERT_TRUE (gScoreFileLinks.getPortName && gScoreFileLinks.getDeviceDefNames && gScoreFileLinks.findDeviceIndexByName);
        EXPECT_EQ (gScoreFileLinks.getPortName (kOutB), "Out B");
        auto names = gScoreFileLinks.getDeviceDefNames (kOutB);
        ASSERT_EQ (names.size(), 2);
        for (int n = 0; n < names.size(); ++n)
            EXPECT_EQ (gScoreFileLinks.findDeviceIndexByName (kOutB, names[n]), n);
        names.sort (false);
        EXPECT_EQ (names, (juce::StringArray { "first", "second" }));
        EXPECT_EQ (gScoreFileLinks.findDeviceIndexByName (kOutB, "third"), -1);
        EXPECT_TRUE (gScoreFileLinks.getDeviceDefNames (kLonely).isEmpty());
    }
}
