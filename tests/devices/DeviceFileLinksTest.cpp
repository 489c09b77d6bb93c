// The score file stores a port's name and the map names of its
// definitions, and finds a definition again by name.

#include "DeviceLookupFixture.h"
#include "devices/DevicePatchLookups.h"
#include "files/CScoreXml.h"
#include "files/ScoreFileLinks.h"
#include "model/score/CScore.h"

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

    // A track saved on the output "Out B" (port 2) with its second
    // definition, reopened where "Out B" is port 4: it plays on port 4
    // with the definition of the same name.
    TEST_F (DeviceFileLinksTest, ScoreReopenedOnAnotherPort)
    {
        Define ("first", "Out B", "");
        Define ("second", "Out B", "");
        const int second = FindDeviceIndexByName (kOutB, "second");
        ASSERT_GE (second, 0);

        CScore saved;
        saved.BuildStructure (1, 1, 0);
        for (auto& voice : saved.GetTrack (0)->m_voices)
            voice.deviceId = kOutB;
        saved.GetTrack (0)->SetVoiceLibrary (-1, second);
        juce::XmlElement root ("Score");
        CScoreXml::WriteXml (saved, root);

        m_portNames[kOutB] = "Out C";
        m_portNames[4] = "Out B";
        LoadDeviceDefinitionsFrom (m_folder);
        CScore reopened;
        ASSERT_EQ (CScoreXml::ReadXml (reopened, root), 0);
        for (const auto& voice : reopened.GetTrack (0)->m_voices)
            EXPECT_EQ (voice.deviceId, 4);
        EXPECT_EQ (GetDeviceDefName (4, reopened.GetTrack (0)->m_voices[0].libraryIndex), "second");
    }
}
