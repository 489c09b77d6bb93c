#pragma once

#include "items/CGuitarFrame.h"
#include "items/ChordRecognition.h"
#include "ui/panels/CChildPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>

class CChordView;

// The "Chords" page of the tool panel: where the user chooses the chord a
// click into the score's chord row inserts, and where the chord of a
// selected chord symbol is changed. The chord is four numbers (tuning,
// root, suffix, bass) kept in the frame grid (CChordView); the library may
// hold several frames of it, of which one is chosen. The page is set by
// its controls, by a typed chord name, by a MIDI keyboard and by loading a
// chord symbol of the score. One page, made by the tool panel and
// published in gChordPanel.
class CChordPanel : public CChildPanel,
                    public juce::TextEditor::Listener
{
public:
    CChordPanel();
    ~CChordPanel() override;

    // --- The page's chord ---
    // Lists the library frames of the page's chord into the grid's
    // matches; the chosen one (or a new default frame) becomes gCurChord.
    // With addIfMissing a chord without any library frame gets the
    // default frame added to the library and chosen.
    void RefreshMatches (bool addIfMissing);
    // The library index of the grid's chosen frame of the page's chord;
    // when the chord has fewer frames, no frame is chosen and -1.
    int FindChosenFrame();
    // Makes the page show a chord symbol's chord (the page view on
    // selecting one, and MIDI input). The score is not changed meanwhile.
    void LoadFrame (const CGuitarFrame& frame);
    // Applies the library frame at the index to the score's one selected
    // chord symbol ("Change Chord"); nothing for -1 or an index outside the
    // library.
    void ApplyChordToSelection (int libraryIndex);
    // The frame grid, which keeps the page's chord and its matches.
    CChordView& GetFrameGrid() { return *m_frameGrid; }

    // --- Typed names, MIDI and the parser ---
    // A key while the Chords tab is current with the insert tool; true
    // when the page used it.
    bool HandleChordKey (const juce::KeyPress& key);
    // The tool panel's timer: MIDI chord input (never blocks).
    void PollMidiInput();
    // Parses a chord name into the page's root, suffix and bass; true when
    // a library frame of the chord is chosen (its index in gCurChordIndex).
    bool ParseChordText (const juce::String& text);
    // The same look-up for a name from elsewhere (the MusicXML import).
    bool FindChordByName (const juce::String& name);

    // --- Settings ---
    // Brings the Settings and Font tabs in line with the current score.
    void UpdateSuffixSettings();

    // --- Component and pane ---
    void resized() override;
    void PaneActivated (bool active) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void labelTextChanged (juce::Label* label) override;

    // Set from construction until the first chord is loaded, and while a
    // chord is being loaded: choices on the page leave the score alone.
    bool m_bLoading = true;
    // MIDI chord input is on.
    bool m_bMidiInput = false;

private:
    std::unique_ptr<CChordView> m_frameGrid;
};

// The one chord page; null while there is none.
extern CChordPanel* gChordPanel;

// The current chord with its frame: what the previews draw and what a new
// chord symbol copies when no library frame is chosen.
extern CGuitarFrame gCurChord;
// gCurChordIndex (items/ChordRecognition): the library index of the
// chosen frame of the page's chord, -1 none.
// The root and the bass are named with a flat.
extern bool gRootFlat;
extern bool gBassFlat;

// The root and bass menus' name of a pitch class: the sharp name, and for
// the black keys "/" and the flat name ("A#/Bb").
juce::String GetRootMenuName (int pitchClass);
