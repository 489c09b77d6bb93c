#include "app/CMIDIkeyboard.h"

#include "app/CVideoWindow.h"
#include "app/ContentComp.h"
#include "app/FloatingFocus.h"
#include "app/RoutingSeams.h"
#include "audio/CMidi.h"
#include "ui/controls/CDialog.h"

namespace
{
    // The keyboard window was hidden for the background.
    bool gKeyboardHiddenForBackground = false;
    // The video window was hidden for the background.
    bool gVideoHiddenForBackground = false;
    // The last background state given.
    bool gLastHideFlag = false;
    // The window's sizes.
    constexpr int KEYBOARD_WIDTH = 800;
    constexpr int KEYBOARD_HEIGHT = 240;
    constexpr int KEYS_HEIGHT = 200;
    constexpr int KEYBOARD_MIN_WIDTH = 320;
}

// Titled, silver, close button only, hidden; keys of 25 pixels; height
// fixed at 200 pixels of keys.
CMIDIkeyboard::CMIDIkeyboard()
    : CFloatingWindow ("Keyboard Window")
{
    centreWithSize (KEYBOARD_WIDTH, KEYBOARD_HEIGHT);
    setResizable (true, false);
    setAlwaysOnTop (true);
    setTitleBarHeight (20);
    setLookAndFeel (&m_look);
    setMouseClickGrabsKeyboardFocus (false);
    m_state.addListener (this);
    m_pKeys = std::make_unique<CMidiKeyboardComponent> (m_state);
    m_pKeys->setWantsKeyboardFocus (false);
    m_pKeys->setMouseClickGrabsKeyboardFocus (false);
    m_pKeys->setSize (KEYBOARD_WIDTH, KEYS_HEIGHT);
    m_pKeys->setKeyWidth (25.0f);
    setContentNonOwned (m_pKeys.get(), true);
    m_pKeys->setOctaveForMiddleC (3);
    m_pKeys->FollowState (isVisible());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    const int monitorWidth = display != nullptr ? display->userArea.getWidth() : KEYBOARD_MIN_WIDTH;
    setResizeLimits (KEYBOARD_MIN_WIDTH, KEYS_HEIGHT, std::max (KEYBOARD_MIN_WIDTH, monitorWidth), KEYS_HEIGHT);
}

// Stops listening, then the keys go before the state; the look last.
CMIDIkeyboard::~CMIDIkeyboard()
{
    m_state.removeListener (this);
    clearContentComponent();
    m_pKeys = nullptr;
    setLookAndFeel (nullptr);
}

// See the header.
void CMIDIkeyboard::visibilityChanged()
{
    CFloatingWindow::visibilityChanged();
    if (m_pKeys != nullptr)
        m_pKeys->FollowState (isVisible());
}

// See the header.
void CMIDIkeyboard::closeButtonPressed()
{
    setVisible (false);
}

// See the header.
bool CMIDIkeyboard::keyPressed (const juce::KeyPress& key)
{
    toFront (true);
    return PassKeyToMainWindow (key);
}

// See the header.
void CMIDIkeyboard::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    KeepModifierFlags (modifiers);
}

// See the header.
void CMIDIkeyboard::resized()
{
    juce::DocumentWindow::resized();
    if (isVisible())
        FocusMainWindow();
}

// See the header.
void CMIDIkeyboard::moved()
{
    juce::DocumentWindow::moved();
    if (isVisible())
        FocusMainWindow();
}

// On the thread that pressed the key: the MIDI input thread for a
// device's note, the message thread for a click.
void CMIDIkeyboard::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    gMidi->HandleMidiInput ({}, juce::MidiMessage::noteOn (channel, note, velocity));
}

// See handleNoteOn.
void CMIDIkeyboard::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    gMidi->HandleMidiInput ({}, juce::MidiMessage::noteOff (channel, note, static_cast<juce::uint8> (0)));
}

// The state reports the key to its listeners, this window among them.
bool CMIDIkeyboard::ShowInputNote (const juce::MidiMessage& message)
{
    if (! isVisible())
        return false;
    m_state.processNextMidiEvent (message);
    return true;
}

// See the header.
bool CMIDIkeyboard::TakeDeviceNote (const juce::MidiMessage& message)
{
    auto* keyboard = dynamic_cast<CMIDIkeyboard*> (gKeyboardWindow);
    return keyboard != nullptr && keyboard->ShowInputNote (message);
}

// See the header.
void CreateFloatingWindows()
{
    if (gVideoWindow == nullptr)
        gVideoWindow = new CVideoWindow();
    if (gKeyboardWindow == nullptr)
        gKeyboardWindow = new CMIDIkeyboard();
}

// See the header.
void DeleteFloatingWindows()
{
    if (gVideoWindow != nullptr)
    {
        gVideoWindow->setVisible (false);
        delete gVideoWindow;
        gVideoWindow = nullptr;
    }
    if (gKeyboardWindow != nullptr)
    {
        gKeyboardWindow->setVisible (false);
        delete gKeyboardWindow;
        gKeyboardWindow = nullptr;
    }
}

// See the header.
void HideFloatingWindows (bool hide)
{
    gLastHideFlag = hide;
    auto follow = [hide] (juce::Component* window, bool& hiddenForBackground)
    {
        if (window == nullptr)
            return false;
        if (hide && window->isVisible())
        {
            hiddenForBackground = true;
            window->setVisible (false);
        }
        else if (! hide && hiddenForBackground)
        {
            hiddenForBackground = false;
            window->setVisible (true);
            return true;
        }
        return false;
    };
    follow (gKeyboardWindow, gKeyboardHiddenForBackground);
    if (follow (gVideoWindow, gVideoHiddenForBackground) && gRoutes.refreshVideoFrame)
        gRoutes.refreshVideoFrame();
}

// See the header.
void ResetFloatingWindows()
{
    gKeyboardHiddenForBackground = false;
    gVideoHiddenForBackground = false;
    gLastHideFlag = false;
}
