#include "DeviceLookupFixture.h"

// Ports named as a small studio: the synthesizer, two outputs and four
// plug-ins.
void DeviceLookupFixture::SetUp()
{
    ResetProgramGlobals();
    m_folder = TestEnvironment::MakeTempFolder ("LookupMaps");
    m_portNames = { { kSynth, "Synth" }, { kOutB, "Out B" }, { kLonely, "Lonely" }, { kAria, "ARIA Player (Multi)" },
                    { kVienna, "Vienna Ensemble Pro" }, { kKontakt, "Kontakt 5" }, { kSampleTank, "SampleTank 3" } };
    gDevicePortLinks.getPortName = [this] (int port, bool) {
        const auto found = m_portNames.find (port);
        return found != m_portNames.end() ? found->second : juce::String();
    };
    gDevicePortLinks.getEngineDeviceNames = [] {
        return juce::StringArray { "Synth", "Out B", "ARIA Player", "Kontakt 5", "SampleTank 3", "Plug X" };
    };
}

void DeviceLookupFixture::TearDown()
{
    ResetProgramGlobals();
    m_folder.deleteRecursively();
}

// One file per definition; the whole folder loaded again.
void DeviceLookupFixture::Define (const std::string& file, const std::string& device, const std::string& body,
                                  const std::string& deviceAttributes)
{
    const std::string text = "<VSTNameDocument name=\"" + file + "\"><Device name=\"" + device + "\" " + deviceAttributes + ">" + body
                           + "</Device></VSTNameDocument>";
    m_folder.getChildFile (juce::String (file) + ".xml").replaceWithData (text.data(), text.size());
    LoadDeviceDefinitionsFrom (m_folder);
}
