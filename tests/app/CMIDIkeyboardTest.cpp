// The floating keyboard: a right click on a key chooses the key width and
// plays nothing, a clicked key reaches the MIDI input handling, a device's
// note shows on the keys and is handled once, and the background hiding.

#include "app/CMIDIkeyboard.h"
#include "app/CVideoWindow.h"
#include "app/ProgramGlobals.h"
#include "app/RoutingSeams.h"
#include "audio/MidiInputSeam.h"
#include "ui/controls/CDialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class CMIDIkeyboardTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gMidiInputHandler = [this] (const juce::MidiMessage& m, const juce::String& source) {
                m_received.push_back (source + " " + juce::String (m.getNoteNumber()) + (m.isNoteOn() ? " on" : " off"));
            };
            CreateFloatingWindows();
            m_window = dynamic_cast<CMIDIkeyboard*> (gKeyboardWindow);
        }

        void TearDown() override
        {
            DeleteFloatingWindows();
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

        CMIDIkeyboard* m_window = nullptr;
        std::vector<juce::String> m_received;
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
        EXPECT_TRUE (m_received.empty());
        EXPECT_TRUE (m_window->m_pKeys->mouseDownOnKey (60, Press (juce::ModifierKeys::leftButtonModifier)));
    }

    // Keys clicked on screen go to the input handling with no source; a
    // device's note shows on the keys and is handled exactly once.
    TEST_F (CMIDIkeyboardTest, InputNotesReachTheHandlingOnce)
    {
        m_window->m_state.noteOn (1, 64, 0.5f);
        m_window->m_state.noteOff (1, 64, 0.0f);
        EXPECT_EQ (m_received, (std::vector<juce::String> { " 64 on", " 64 off" }));

        m_received.clear();
        m_window->setVisible (true);
        HandleMidiInput (juce::MidiMessage::noteOn (1, 67, 0.8f), "Device");
        EXPECT_TRUE (m_window->m_state.isNoteOn (1, 67));
        EXPECT_EQ (m_received, (std::vector<juce::String> { "Device 67 on" }));
        HandleMidiInput (juce::MidiMessage::noteOff (1, 67, 0.0f), "Device");
        EXPECT_FALSE (m_window->m_state.isNoteOn (1, 67));
        EXPECT_EQ (m_received.size(), 2u);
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
