// The input thread's entry: a listed device lights the activity display
// with its index; a device that is not listed, or no device, still has its
// message handled.

#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CMidiInputCallback.h"
#include "audio/CQueue.h"
#include "audio/PendingTransportInput.h"
#include "support/FakeAudioSystem.h"

#include <gtest/gtest.h>

namespace
{
    // The hub, the queue and the pending command are program globals, so each test starts and ends
    // with a reset.
    class CMidiInputCallbackTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_system.Install();
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The first list, the outputs, is empty. The order of the inputs gives the indexes
        // expected below: "Keys A" is 0, "Impact LX61 MIDI1" is 1 and "Keys B" is 2.
        FakeAudioSystem m_system { {}, { "Keys A", "Impact LX61 MIDI1", "Keys B" } };
    };

    TEST_F (CMidiInputCallbackTest, ListedDevicesLightTheActivityDisplay)
    {
        OnMidiInput ("Impact LX61 MIDI1", juce::MidiMessage::controllerEvent (1, 106, 0));
        EXPECT_TRUE (gMidi->m_inputActivity.load());
        EXPECT_EQ (gMidi->m_inputDevice.load(), 1);
        EXPECT_EQ (gPendingTransportCommand.load(), 2);

        // Cleared by hand, so that a true flag afterwards can only come from the next message.
        gMidi->m_inputActivity = false;
        OnMidiInput ("Keys B", juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)));
        EXPECT_TRUE (gMidi->m_inputActivity.load());
        EXPECT_EQ (gMidi->m_inputDevice.load(), 2);

        gMidi->m_inputActivity = false;
        OnMidiInput ("Gone Keys", juce::MidiMessage::noteOn (1, 62, static_cast<juce::uint8> (100)));
        CMidiInputCallback callback;
        callback.handleIncomingMidiMessage (nullptr, juce::MidiMessage::noteOn (1, 64, static_cast<juce::uint8> (100)));
        EXPECT_FALSE (gMidi->m_inputActivity.load());
        EXPECT_EQ (gMidi->m_inputDevice.load(), 2);
        // The three note-ons are queued, listed device or not; controller 106 became transport
        // command 2 instead of a record.
        EXPECT_EQ (gMidiInQueue->GetCount(), 3);
    }
}
