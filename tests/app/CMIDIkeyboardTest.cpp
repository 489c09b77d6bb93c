// The floating keyboard: a right click on a key chooses the key width and
// plays nothing, a clicked key reaches the MIDI input handling, a device's
// note played through shows on the keys and is handled once, and the
// background hiding.

#include "app/CMIDIkeyboard.h"
#include "app/CVideoWindow.h"
#include "app/ProgramGlobals.h"
#include "app/RoutingSeams.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "ui/controls/CDialog.h"
#include "ui/panels/CVWLookAndFeel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    class CMIDIkeyboardTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_hub = std::make_unique<CCaptureMidi>();
            gPrefs.m_thruOn = true;
            gCurrentOutput.deviceId = 3;
            CreateFloatingWindows();
            m_window = dynamic_cast<CMIDIkeyboard*> (gKeyboardWindow);
        }

        void TearDown() override
        {
            DeleteFloatingWindows();
            m_hub = nullptr;
            CMidiKeyboardComponent::gChooseKeyWidth = m_savedChooser;
            ResetProgramGlobals();
        }

        // A press on the keys with the given buttons.
        juce::MouseEvent Press (juce::ModifierKeys mods)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            return juce::MouseEvent (source, { 10.0f, 10.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, m_window->m_pKeys.get(),
                                     m_window->m_pKeys.get(), juce::Time::getCurrentTime(), { 10.0f, 10.0f },
                                     juce::Time::getCurrentTime(), 1, false);
        }

        // What the input handling played through: "<note> on" or "<note> off".
        std::vector<juce::String> Received() const
        {
            std::vector<juce::String> received;
            for (const auto& sent : m_hub->sent)
                received.push_back (juce::String (sent.bytes[1]) + ((sent.bytes[0] & 0xF0) == 0x90 ? " on" : " off"));
            return received;
        }

        std::unique_ptr<CCaptureMidi> m_hub;
        CMIDIkeyboard* m_window = nullptr;
        int (*m_savedChooser) (int) = CMidiKeyboardComponent::gChooseKeyWidth;
    };

    // A right click opens the key-width menu and plays nothing; "Large key
    // width" makes the window 320 high and fixed in height.
    TEST_F (CMIDIkeyboardTest, RightClickChoosesKeyWidth)
    {
        ASSERT_NE (m_window, nullptr);
        EXPECT_FALSE (m_window->isVisible());
        EXPECT_EQ (m_window->getName(), "Keyboard Window");
        static int offered = 0;
        CMidiKeyboardComponent::gChooseKeyWidth = [] (int current) { offered = current; return 40; };
        EXPECT_FALSE (m_window->m_pKeys->mouseDownOnKey (60, Press (juce::ModifierKeys::rightButtonModifier)));
        EXPECT_EQ (offered, 25);
        EXPECT_EQ (m_window->getHeight(), 320);
        EXPECT_EQ (m_window->getConstrainer()->getMinimumHeight(), 320);
        EXPECT_EQ (m_window->getConstrainer()->getMaximumHeight(), 320);
        EXPECT_EQ (m_window->m_pKeys->getKeyWidth(), 40.0f);
        EXPECT_TRUE (Received().empty());
        EXPECT_TRUE (m_window->m_pKeys->mouseDownOnKey (60, Press (juce::ModifierKeys::leftButtonModifier)));
    }

    // Keys clicked on screen go to the input handling; a device's note
    // played through while the window is shown goes onto the keys and from
    // there to the output and the queue exactly once; while it is hidden the
    // note goes straight on.
    TEST_F (CMIDIkeyboardTest, InputNotesReachTheHandlingOnce)
    {
        m_window->m_state.noteOn (1, 64, 0.5f);
        m_window->m_state.noteOff (1, 64, 0.0f);
        EXPECT_EQ (Received(), (std::vector<juce::String> { "64 on", "64 off" }));
        gMidiInQueue->Clear();

        m_hub->sent.clear();
        m_window->setVisible (true);
        gMidi->HandleMidiInput ("Device", juce::MidiMessage::noteOn (1, 67, 0.8f));
        EXPECT_TRUE (m_window->m_state.isNoteOn (1, 67));
        EXPECT_EQ (Received(), (std::vector<juce::String> { "67 on" }));
        gMidi->HandleMidiInput ("Device", juce::MidiMessage::noteOff (1, 67, 0.0f));
        EXPECT_FALSE (m_window->m_state.isNoteOn (1, 67));
        EXPECT_EQ (Received(), (std::vector<juce::String> { "67 on", "67 off" }));
        EXPECT_EQ (gMidiInQueue->GetCount(), 2);

        m_window->setVisible (false);
        gMidi->HandleMidiInput ("Device", juce::MidiMessage::noteOn (1, 69, 0.8f));
        EXPECT_FALSE (m_window->m_state.isNoteOn (1, 69));
        EXPECT_EQ (Received().back(), "69 on");
        EXPECT_EQ (gMidiInQueue->GetCount(), 3);
    }

    // Only a window hidden for the background comes back; one the user
    // closed stays hidden.
    TEST_F (CMIDIkeyboardTest, BackgroundHidesAndRestores)
    {
        m_window->setVisible (true);
        HideFloatingWindows (true);
        EXPECT_FALSE (m_window->isVisible());
        HideFloatingWindows (false);
        EXPECT_TRUE (m_window->isVisible());
        m_window->closeButtonPressed();
        HideFloatingWindows (true);
        HideFloatingWindows (false);
        EXPECT_FALSE (m_window->isVisible());
    }

    // The video window: hidden at first, 320 x 240 of video view, closed by
    // its button into hiding; the background hides and restores it (the
    // frame refreshed then), but one the user closed stays hidden; keys
    // with no main window to take them are not consumed.
    TEST_F (CMIDIkeyboardTest, VideoWindowFollowsTheBackground)
    {
        int refreshes = 0;
        gRoutes.refreshVideoFrame = [&refreshes] { ++refreshes; };
        auto* video = dynamic_cast<CVideoWindow*> (gVideoWindow);
        ASSERT_NE (video, nullptr);
        EXPECT_FALSE (video->isVisible());
        EXPECT_EQ (video->getName(), "Video Window");
        ASSERT_NE (video->getContentComponent(), nullptr);
        EXPECT_EQ (video->getContentComponent()->getWidth(), 320);
        EXPECT_EQ (video->getContentComponent()->getHeight(), 240);
        EXPECT_TRUE (video->isAlwaysOnTop());
        // Both floating windows draw their title bar with their own look.
        EXPECT_EQ (&video->getLookAndFeel(), &video->m_look);
        EXPECT_EQ (&m_window->getLookAndFeel(), &m_window->m_look);

        video->setVisible (true);
        HideFloatingWindows (true);
        EXPECT_FALSE (video->isVisible());
        HideFloatingWindows (false);
        EXPECT_TRUE (video->isVisible());
        EXPECT_EQ (refreshes, 1);

        video->closeButtonPressed();
        EXPECT_FALSE (video->isVisible());
        HideFloatingWindows (true);
        HideFloatingWindows (false);
        EXPECT_FALSE (video->isVisible());
        EXPECT_EQ (refreshes, 1);

        EXPECT_FALSE (video->keyPressed (juce::KeyPress ('a')));
        EXPECT_FALSE (m_window->keyPressed (juce::KeyPress ('a')));

        DeleteFloatingWindows();
        EXPECT_EQ (gVideoWindow, nullptr);
        EXPECT_EQ (gKeyboardWindow, nullptr);
    }
}
