#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One cell of the step articulation chooser of the note box: a 32 x 32
// square showing an articulation's glyph in the music font, highlighted
// under the mouse and ticked when it is the articulation step input adds.
// The chooser (MakeStepArticulationMenu) lays the first 18 articulations
// out six to a row.
class CDrawMarkPane : public juce::PopupMenu::CustomComponent
{
public:
    static constexpr int CELL_SIZE = 32;
    // The chooser offers the first 18 rows of the articulation palette's
    // table ("Accent" .. "Artificial Harmonic"); their codes are the
    // menu's ids.
    static constexpr int NUM_STEP_MARKS = 18;
    static constexpr int MARKS_PER_ROW = 6;

    // A cell for the mark code with its name; current ticks it.
    CDrawMarkPane (int code, const juce::String& name, bool current);

    int GetCode() const { return m_code; }
    bool IsCurrent() const { return m_bCurrent; }

    // PopupMenu::CustomComponent: 32 x 32.
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    // juce::Component
    void paint (juce::Graphics& g) override;

private:
    int m_code = 0;
    bool m_bCurrent = false;
};

// The chooser: the 18 cells in rows of six (columns of three), each cell's
// id its mark code, the current one ticked.
juce::PopupMenu MakeStepArticulationMenu (int current);
