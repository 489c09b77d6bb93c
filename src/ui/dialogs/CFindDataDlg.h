#pragma once

#include "tasks/core/SelectionFilters.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/dialogs/CCriteriaBindings.h"
#include "ui/dialogs/CTempoBtns.h"

#include <array>
#include <cstdint>

enum class EFindForm;

// "Find Item" (750 x 400) and "Data Filter" (750 x 240, without the note
// controls): the criteria of a find record, edited live in the dialog's
// own copy; the opener copies it back only on Done.
class CFindDataDlg : public CDialog
{
public:
    static constexpr int WIDTH = 750;
    static constexpr int FIND_HEIGHT = 400;
    static constexpr int FILTER_HEIGHT = 240;
    static constexpr int NUM_ARTICULATIONS = 8;
    static constexpr int NUM_EXPRESSION_TYPES = 6;
    // The tempo fields hold hundredths of a beat per minute.
    static constexpr int MAX_TEMPO = 30000;
    static constexpr int MAX_DURATION = 1920;

    CFindDataDlg();

    // The groups of the record's mode (the note group in find mode only),
    // every control set from the record; then Done and Cancel.
    void BuildControls() override;
    // A box into its byte; the note-head row (a cell, or the page of
    // dotted values); Done 1, Cancel 0.
    void buttonClicked (juce::Button* button) override;
    // A field's clamped value into its slot.
    void labelTextChanged (juce::Label* label) override;
    // The expression type's position.
    void comboBoxChanged (juce::ComboBox* box) override;
    // "Min" and "Max" above each pair of fields, the articulation glyphs
    // above their boxes.
    void paint (juce::Graphics& g) override;

    bool IsFindMode() const { return m_record.mode == 0; }

    TFindFilter m_record {};

    // Notes (find mode).
    CGroupBox m_notesBox;
    CCheckBox m_note, m_pitch, m_duration, m_velocity, m_noteHead, m_articulations;
    CNumeric m_pitchLow, m_pitchHigh, m_durationLow, m_durationHigh, m_velocityLow, m_velocityHigh;
    CTempoBtns m_noteHeads;
    std::array<CCheckBox, NUM_ARTICULATIONS> m_articulationBoxes;
    // MIDI data.
    CGroupBox m_dataBox;
    CCheckBox m_controller, m_number, m_value, m_pitchBend, m_pitchBendValue, m_programChange, m_program;
    CNumeric m_controllerNumber, m_valueLow, m_valueHigh, m_pitchBendField, m_programField;
    // Playback control.
    CGroupBox m_playbackBox;
    CCheckBox m_tempo, m_tempoRange, m_hairpin, m_hairpinRange, m_dynamic, m_dynamicRange, m_expression, m_expressionType;
    CNumeric m_tempoLow, m_tempoHigh, m_hairpinLow, m_hairpinHigh, m_dynamicLow, m_dynamicHigh;
    CComboBox m_expressionTypes;

private:
    CCriteriaBindings m_bindings { *this };
};

// The record copied in, its mode set from the form, the dialog built and
// run titled "Find Item" or "Data Filter"; the record copied back on Done.
// True on Done.
bool RunFindDataDlg (CFindDataDlg& dialog, TFindFilter& record, int mode);

// The dialog on the stack in a form (the find and filter commands' link).
bool RunFindDialog (TFindFilter& record, EFindForm form);
