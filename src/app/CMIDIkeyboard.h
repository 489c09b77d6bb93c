#pragma once

#include "app/CFloatingWindow.h"
#include "app/CMidiKeyboardComponent.h"
#include "ui/panels/CVWLookAndFeel.h"

#include <memory>

// The floating on-screen piano keyboard, always on top beside the main
// window ("Keyboard Window"): notes clicked on its keys go to the MIDI
// input handling as if played on a MIDI keyboard; while it is shown, the
// notes a MIDI input device plays through are put on its keys and reach the
// input handling from there, once.
class CMIDIkeyboard : public CFloatingWindow, public juce::MidiKeyboardStateListener
{
public:
    CMIDIkeyboard();
    ~CMIDIkeyboard() override;

    // Hides the window; it is not deleted.
    void closeButtonPressed() override;
    // In front first, then the key is typed into the main window.
    bool keyPressed (const juce::KeyPress& key) override;
    // The shift, alt, ctrl and command flags, as the main window keeps them.
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    // The framework's, then the main window takes the focus back.
    void resized() override;
    void moved() override;
    // The framework's; the keys follow their state only while shown.
    void visibilityChanged() override;
    // A key pressed (clicked, or a device's note put on it): a note-on to
    // the MIDI input handling, with no source.
    void handleNoteOn (juce::MidiKeyboardState* state, int channel, int note, float velocity) override;
    // A released key: the note-off likewise.
    void handleNoteOff (juce::MidiKeyboardState* state, int channel, int note, float velocity) override;

    // Puts a device's note on the keys while the window is shown; false
    // (nothing done) while it is hidden.
    bool ShowInputNote (const juce::MidiMessage& message);
    // The program's keyboard window takes a device's note (the MIDI hub's
    // link): false without a window or while it is hidden.
    static bool TakeDeviceNote (const juce::MidiMessage& message);

    CVWLookAndFeel m_look;   // the title bar
    juce::MidiKeyboardState m_state;
    std::unique_ptr<CMidiKeyboardComponent> m_pKeys;
};

// Creates the hidden floating windows once, after the main window.
void CreateFloatingWindows();
// Hides and deletes them.
void DeleteFloatingWindows();
// Hides the visible floating windows while the program is in the background
// and shows again only those it hid.
void HideFloatingWindows (bool hide);
// The floating windows' flags back to their start.
void ResetFloatingWindows();
