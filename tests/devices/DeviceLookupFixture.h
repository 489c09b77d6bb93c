#pragma once

#include "app/ProgramGlobals.h"
#include "devices/DeviceDefinitionLoader.h"
#include "devices/DevicePortLinks.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// A fake engine with named ports and a "Sound Maps" folder of definition
// files written by the test, loaded into the device table.
class DeviceLookupFixture : public testing::Test
{
protected:
    // Port ids of the fake engine.
    static constexpr int kSynth = 0;
    static constexpr int kOutB = 2;
    static constexpr int kLonely = 5;
    static constexpr int kAria = 2000;
    static constexpr int kVienna = 2001;
    static constexpr int kKontakt = 2002;
    static constexpr int kSampleTank = 2003;

    void SetUp() override;
    void TearDown() override;

    // Writes one file "<file>.xml" with a document of that name holding the
    // Device and its body, then loads the folder again.
    void Define (const std::string& file, const std::string& device, const std::string& body, const std::string& deviceAttributes = {});

    juce::File m_folder;
    std::map<int, juce::String> m_portNames;
};
