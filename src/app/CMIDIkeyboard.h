#pragma once

#include "app/CMidiKeyboardComponent.h"

#include <memory>

// The floating on-screen piano keyboard, always on top beside the main
// window ("Keyboard Window"): notes clicked on its keys go to the MIDI
// input handling as if played on a MIDI keyboard, and notes arriving from a
// MIDI input are shown on its keys (and not handed on a second time).
class CMIDIkeyboard : public juce::DocumentWindow, public juce::MidiKeyboardStateListener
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
    // A clicked key: a note-on to the MIDI input handling, with no source.
    void handleNoteOn (juce::MidiKeyboardState* state, int channel, int note, float velocity) override;
    // A released key: the note-off likewise.
    void handleNoteOff (juce::MidiKeyboardState* state, int channel, int note, float velocity) override;

    // Shows a note from a MIDI input device on the keys without handing it on.
    void ShowInputNote (const juce::MidiMessage& message);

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
