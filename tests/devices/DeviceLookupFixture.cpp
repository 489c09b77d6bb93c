/*
 * Gives device tests a fake engine made of port names, and a temporary folder of definition files
 * loaded into the device table. The name queries read the fixture's map at each call, so a test
 * can add or rename a port after SetUp. Definitions add up during a test, because Define writes
 * one file and then loads the whole folder; TearDown deletes that folder.
 */
#include "DeviceLookupFixture.h"

// Ports named as a small studio: the synthesizer, two outputs and four
// plug-ins.
void DeviceLookupFixture::SetUp()
{
    ResetProgramGlobals();
    m_folder = TestEnvironment::MakeTempFolder ("LookupMaps");
    m_portNames = { { kSynth, "Synth" }, { 1, "Synth 2" }, { kOutB, "Out B" }, { 3, "Out C" }, { 4, "Out D" }, { kLonely, "Lonely" },
                    { kAria, "ARIA Player (Multi)" }, { kVienna, "Vienna Ensemble Pro" }, { kKontakt, "Kontakt 5" },
                    { kSampleTank, "SampleTank 3" }, { 2004, "ARIA Player" }, { 2005, "Plug X" } };
    const auto named = [this] (int port) {
        const auto found = m_portNames.find (port);
        return found != m_portNames.end() ? found->second : juce::String();
    };
    gDevicePortLinks.getMidiOutputName = [named] (int port, bool) { return named (port); };
    // Plug-in indexes count from kFirstPluginPort: index 3 reads the name stored for port 2003.
    gDevicePortLinks.getInstrumentPluginName = [named] (int index, bool) { return named (kFirstPluginPort + index); };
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
