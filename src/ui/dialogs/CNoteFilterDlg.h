#pragma once

#include "tasks/core/SelectionFilters.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CTickSlider.h"
#include "ui/dialogs/CCriteriaBindings.h"
#include "ui/dialogs/CTempoBtns.h"

#include <array>
#include <cstdint>

// "Note Filter" (540 x 430): which selected notes stay selected, by pitch,
// duration, velocity, note value, articulations and their position in the
// measure. Every control writes the dialog's own copy of the record at
// once; the opener copies it back only on Done.
//
// The two sliders count sixteenths (0-15, a 4/4 measure's sixteen places):
// "Measure Position" the place of the first wanted note, "Multiples of"
// the step between wanted places. The record keeps both as clocks within
// the measure (a sixteenth is 120), the unit the selection filter compares
// note clocks in, so 4 on "Multiples of" keeps the notes on the beats.
class CNoteFilterDlg : public CDialog, public juce::Slider::Listener
{
public:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 430;
    static constexpr int NUM_ARTICULATIONS = 8;
    static constexpr int MIN_DURATION = 15;
    static constexpr int MAX_DURATION = 1920;
    static constexpr int MAX_SLIDER = 15;
    static constexpr int CLOCKS_PER_SLIDER_STEP = 120;

    CNoteFilterDlg();

    // The two groups, every control set from the record; Done and Cancel.
    void BuildControls() override;
    // A box into its byte; the note-head row (a cell, or the page of
    // dotted values); Done 1, Cancel 0.
    void buttonClicked (juce::Button* button) override;
    // A field's clamped value into its slot.
    void labelTextChanged (juce::Label* label) override;
    // A slider's place into the record as clocks, its box turned on.
    void sliderValueChanged (juce::Slider* slider) override;
    // "Min" and "Max" above each pair, the articulation glyphs above their
    // boxes.
    void paint (juce::Graphics& g) override;

    // The slider place of a clock value (the nearest sixteenth, 0-15).
    static int ClocksToSlider (int clocks);

    TNoteFilter m_record {};

    CGroupBox m_typeBox;
    CCheckBox m_pitch, m_duration, m_velocity, m_noteHead, m_articulations;
    CNumeric m_pitchLow, m_pitchHigh, m_durationLow, m_durationHigh, m_velocityLow, m_velocityHigh;
    CTempoBtns m_noteHeads;
    std::array<CCheckBox, NUM_ARTICULATIONS> m_articulationBoxes;
    CGroupBox m_positionBox;
    CCheckBox m_position, m_multiples;
    CTickSlider m_positionSlider, m_multiplesSlider;

private:
    // A slider at a place, 0-15, from a clock value.
    void AddSlider (CTickSlider& slider, juce::Rectangle<int> bounds, int clocks);

    CCriteriaBindings m_bindings { *this };
};

// The record copied in, the dialog built and run titled "Note Filter"; the
// record copied back on Done. True on Done.
bool RunNoteFilterDlg (CNoteFilterDlg& dialog, TNoteFilter& record);

// The dialog on the stack (the note filter command's link).
bool RunNoteFilterDialog (TNoteFilter& record);
