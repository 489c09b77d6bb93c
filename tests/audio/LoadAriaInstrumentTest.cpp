// Loading sample-player instruments through the player's vendor requests,
// against the in-tree VST 2 test player hosted as any VST 2 plug-in: the
// channel search, names with slashes, and players that list nothing, claim
// huge counts or leave their texts without an end.

#include "app/ProgramGlobals.h"
#include "audio/CPluginNode.h"
#include "audio/CReverbProcessor.h"
#include "audio/LoadAriaInstrument.h"
#include "platform/ScopedCMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>

namespace TestEnvironment
{
    extern const char* const gTestPlayerVst2;
}

namespace
{
    // The test player's request log (its layout).
    struct TPlayerLog
    {
        std::int32_t requests;
        std::int32_t lastRequest;
        std::int32_t loadedChannel;
        std::int32_t loadedLibrary;
        char loadedName[512];
    };

    // The effect record's start, to reach the player's log request.
    struct TPlayerEffect
    {
        std::int32_t magic;
        std::intptr_t (*dispatcher) (TPlayerEffect*, std::int32_t, std::int32_t, std::intptr_t, void*, float);
    };

    struct CPlayerEffectFinder : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override
        {
            effect = reinterpret_cast<TPlayerEffect*> (client.getAEffectPtr());
        }
        TPlayerEffect* effect = nullptr;
    };

    class LoadAriaInstrumentTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ::unsetenv ("STAVERLY_TEST_PLAYER");
            juce::VSTPluginFormat format;
            juce::OwnedArray<juce::PluginDescription> found;
            const ScopedCMessages cMessages; // as the program's scan and loads do
            format.findAllTypesForFile (found, TestEnvironment::gTestPlayerVst2);
            ASSERT_EQ (found.size(), 1) << TestEnvironment::gTestPlayerVst2;
            EXPECT_EQ (found[0]->descriptiveName, "Staverly Test Player");
            juce::String error;
            auto instance = format.createInstanceFromDescription (*found[0], 44100.0, 512, error);
            ASSERT_NE (instance, nullptr) << error;
            m_node = std::make_unique<CPluginNode> (std::move (instance));

            CPlayerEffectFinder finder;
            m_node->getExtensions (finder);
            ASSERT_NE (finder.effect, nullptr);
            m_log = reinterpret_cast<TPlayerLog*> (finder.effect->dispatcher (finder.effect, 50, 0x54657374, 0, nullptr, 0.0f));
            ASSERT_NE (m_log, nullptr);
        }

        void TearDown() override
        {
            ::unsetenv ("STAVERLY_TEST_PLAYER");
            m_node.reset();
            ResetProgramGlobals();
        }

        // Loads with the player in a mode; the requests it received are
        // counted from zero.
        bool Load (const char* mode, const juce::String& library, const juce::String& instrument, int& channel)
        {
            if (mode != nullptr)
                ::setenv ("STAVERLY_TEST_PLAYER", mode, 1);
            else
                ::unsetenv ("STAVERLY_TEST_PLAYER");
            m_log->requests = 0;
            m_log->loadedChannel = -1;
            return LoadAriaInstrument (*m_node, library, instrument, channel);
        }

        std::unique_ptr<CPluginNode> m_node;
        TPlayerLog* m_log = nullptr;
    };
}

// Channel -1 asks channels 0-4 (0-3 taken, 4 free), takes 4 and writes it
// back; the instrument listed as "Solo/Violin" is found as "SoloViolin"
// and loaded under its listed name into library 7. A given channel is used
// without asking.
TEST_F (LoadAriaInstrumentTest, LoadsIntoTheFirstFreeChannel)
{
    int channel = -1;
    EXPECT_TRUE (Load (nullptr, "Kestrel Strings", "SoloViolin", channel));
    EXPECT_EQ (channel, 4);
    EXPECT_EQ (m_log->requests, 3 + 5 + 1);
    EXPECT_EQ (m_log->loadedChannel, 4);
    EXPECT_EQ (m_log->loadedLibrary, 7);
    EXPECT_STREQ (m_log->loadedName, "Solo/Violin");

    channel = 11;
    EXPECT_TRUE (Load (nullptr, "Kestrel Strings", "Cello", channel));
    EXPECT_EQ (channel, 11);
    EXPECT_EQ (m_log->requests, 4);
    EXPECT_EQ (m_log->loadedChannel, 11);
    EXPECT_STREQ (m_log->loadedName, "Cello");
}

// Every way to fail gives false, sends no request past the failure and
// leaves the caller's channel; the misbehaving players are read within
// their counts' caps and their fields.
TEST_F (LoadAriaInstrumentTest, FailuresStopAtTheirRequest)
{
    struct TCase
    {
        const char* mode;
        const char* library;
        const char* instrument;
        bool loaded;
        int requests;
    };
    const TCase cases[] = {
        { "empty", "Kestrel Strings", "Viola", false, 1 },          // no library listed
        { nullptr, "Kestrel Winds", "Flute", false, 2 },             // a library without instruments
        { nullptr, "Kestrel Brass", "Viola", false, 2 },             // no such library
        { nullptr, "Kestrel Strings", "Solo/Violin", false, 3 },     // slashes are not part of the name
        { "full", "Kestrel Strings", "Viola", false, 3 + 16 },       // no free channel
        { "unterminated", "Kestrel Strings", "Viola", false, 2 },    // names without an end match nothing
        { "huge", "Kestrel Strings", "Viola", true, 3 + 5 + 1 },     // counts capped, the entries given read
    };
    for (const auto& c : cases)
    {
        int channel = -1;
        EXPECT_EQ (Load (c.mode, c.library, c.instrument, channel), c.loaded) << c.library << " " << c.instrument;
        EXPECT_EQ (m_log->requests, c.requests) << (c.mode != nullptr ? c.mode : c.library);
        EXPECT_EQ (channel, c.loaded ? 4 : -1);
    }
}

// A processor that is not a VST 2 plug-in is sent nothing.
TEST_F (LoadAriaInstrumentTest, OtherInstancesAreNotAsked)
{
    CReverbProcessor reverb;
    int channel = -1;
    m_log->requests = 0;
    EXPECT_FALSE (LoadAriaInstrument (reverb, "Kestrel Strings", "Viola", channel));
    EXPECT_EQ (channel, -1);
    EXPECT_EQ (m_log->requests, 0);
}
