/*
 * Shows a tablature task's tuning, hand position, finger span, capo and options, and writes the
 * fields back on Done. The controls are not made in the constructor but by RunTabDlg, just before
 * the run. ShowStrings copies strings and pitches from the task into the rows, both at the start
 * and after another instrument is chosen; the Done branch copies them back. The fixed fret and the
 * instrument ids count from 1 in the controls and from 0 in the task.
 */
#include "ui/dialogs/CTabDlg.h"

#include "tasks/edit/CTablatureTask.h"
#include "ui/controls/ControlFonts.h"
#include "ui/panels/TuningPresets.h"

#include <algorithm>

namespace
{
    constexpr std::uint32_t TAB_DLG_PITCH_FORMAT = 0x00010000;
    constexpr int TAB_DLG_MAX_PITCH = 127;
    constexpr int TAB_DLG_MIN_SPAN = 3;
    constexpr int TAB_DLG_MAX_SPAN = 31;
    constexpr int TAB_DLG_MAX_CAPO = 15;
    constexpr int TAB_DLG_TUNING_WIDTH = 100;
    constexpr int TAB_DLG_FIRST_ROW = 36;
}

// Nothing is built until BuildControls.
CTabDlg::CTabDlg (CTablatureTask& task) : CDialog ({}), m_task (task)
{
}

// The rest starts 30 pixels lower under the instrument choice.
void CTabDlg::BuildControls()
{
    const bool choose = m_task.m_create;
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, (choose ? HEIGHT_WITH_INSTRUMENT : HEIGHT) + 44);
    // The two groups, the check boxes and the headings in paint are placed from m_top, so it has
    // to be set before them.
    m_top = choose ? 40 : 10;
    if (choose)
    {
        AddLabel (m_instrumentLabel, { 16, 10, 70, 20 }, true, TRANS ("Instrument:"), juce::Justification::centredLeft);
        AddComboBox (m_instrument, this, { 86, 10, 170, 20 }, true);
        m_instrument.clear (juce::dontSendNotification);
        for (int i = 0; i < NUM_OFFERED_TUNINGS; ++i)
            m_instrument.addItem (GetTuningName (i), i + 1);
        // An id of 0 means no selection in JUCE, hence the + 1. No notification is sent, or
        // comboBoxChanged would call SelectTuning and load the tuning over the task's strings.
        m_instrument.setSelectedId (m_task.m_tuningIndex + 1, juce::dontSendNotification);
    }

    AddGroupBox (m_tuningBox, { 16, m_top, TAB_DLG_TUNING_WIDTH, 184 }, 1, TRANS ("Tuning"));
    // All eight rows are made here once, so another tuning only has to show or hide them. With
    // m_top 10 the third row lies at 10 + 36 + 24 * 2 = 94.
    for (int s = 0; s < MAX_STRINGS; ++s)
    {
        const int y = m_top + TAB_DLG_FIRST_ROW + ROW_STEP * s;
        AddLabel (m_stringNumbers[static_cast<std::size_t> (s)], { 36, y, 24, 19 }, true, juce::String (s + 1),
                  juce::Justification::centredLeft);
        CNumeric& field = m_pitches[static_cast<std::size_t> (s)];
        AddNumeric (field, this, { 66, y, 30, 19 }, true, TAB_DLG_PITCH_FORMAT);
        field.SetRange (0, TAB_DLG_MAX_PITCH, 0);
    }
    ShowStrings();

    const int fretX = 16 + TAB_DLG_TUNING_WIDTH + 20;
    AddGroupBox (m_fretBox, { fretX, m_top, 170, 130 }, 1, TRANS ("Fret Position"));
    AddButton (m_floating, this, { fretX + 10, m_top + 24, 90, 16 }, 1, TRANS ("Floating"));
    AddButton (m_fixed, this, { fretX + 10, m_top + 48, 70, 16 }, 1, TRANS ("Fixed"));
    m_floating.setToggleState (true, juce::dontSendNotification);
    m_fixed.setToggleState (false, juce::dontSendNotification);
    AddNumeric (m_fixedFret, this, { fretX + 84, m_top + 46, 30, 19 }, true, 0);
    // The task counts positions from 0: position 4 shows as 5, and Done takes the 1 off again.
    m_fixedFret.SetRange (1, m_task.m_maxPosition + 1, m_task.m_position + 1);
    m_fixedFret.setEnabled (false);
    AddLabel (m_spanLabel, { fretX + 10, m_top + 74, 110, 19 }, true, TRANS ("Finger span"), juce::Justification::centredLeft);
    AddNumeric (m_span, this, { fretX + 124, m_top + 74, 30, 19 }, true, 0);
    m_span.SetRange (TAB_DLG_MIN_SPAN, TAB_DLG_MAX_SPAN, gTabFingerSpan);
    AddLabel (m_capoLabel, { fretX + 10, m_top + 100, 110, 19 }, true, TRANS ("Capo on fret"), juce::Justification::centredLeft);
    AddNumeric (m_capo, this, { fretX + 124, m_top + 100, 30, 19 }, true, 0);
    m_capo.SetRange (0, TAB_DLG_MAX_CAPO, m_task.m_capo);

    const int boxesY = m_top + 184 + 8;
    AddButton (m_showStems, this, { 16, boxesY, 200, 16 }, 1, TRANS ("Show stems and beams"));
    AddButton (m_includeSpanners, this, { 16, boxesY + 20, 240, 16 }, 1, TRANS ("Include Glissandos, slurs, and ties"));
    m_showStems.setToggleState (gTabShowStems, juce::dontSendNotification);
    m_includeSpanners.setToggleState (gTabIncludeSpanners, juce::dontSendNotification);

    CDialog::BuildControls();
}

// One row per string of the task; the group's height follows.
void CTabDlg::ShowStrings()
{
    const int strings = std::clamp<int> (m_task.m_numStrings, 0, MAX_STRINGS);
    for (int s = 0; s < MAX_STRINGS; ++s)
    {
        const bool shown = s < strings;
        const auto index = static_cast<std::size_t> (s);
        m_stringNumbers[index].setVisible (shown);
        m_pitches[index].setVisible (shown);
        // Hidden fields keep their old values; Done reads only as far as the task's string count.
        if (shown)
            m_pitches[index].SetValue (std::clamp<int> (m_task.m_openPitch[s], 0, TAB_DLG_MAX_PITCH));
    }
    // Six strings give 24 * 6 + 40 = 184, the height the group was made with.
    m_tuningBox.setSize (TAB_DLG_TUNING_WIDTH, ROW_STEP * strings + 40);
}

// The choice's strings and pitches, rows and group.
void CTabDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &m_instrument || m_instrument.getSelectedId() < 1)
        return;
    // SelectTuning comes first because ShowStrings reads the string count and pitches from the
    // task. Pitches typed before the choice are replaced.
    m_task.SelectTuning (m_instrument.getSelectedId() - 1);
    ShowStrings();
}

// The fixed fret is typed only while "Fixed" is on.
void CTabDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_floating || button == &m_fixed)
    {
        m_floating.setToggleState (button == &m_floating, juce::dontSendNotification);
        m_fixed.setToggleState (button == &m_fixed, juce::dontSendNotification);
        m_fixedFret.setEnabled (button == &m_fixed);
    }
    else if (button == &m_done)
    {
        m_task.m_position = m_fixedFret.GetValue() - 1;
        m_task.m_floating = m_floating.getToggleState();
        gTabFingerSpan = m_span.GetValue();
        m_task.m_capo = m_capo.GetValue();
        gTabIncludeSpanners = m_includeSpanners.getToggleState();
        gTabShowStems = m_showStems.getToggleState();
        // The min keeps the index within m_pitches should the task have more than eight strings.
        for (int s = 0; s < std::min<int> (m_task.m_numStrings, MAX_STRINGS); ++s)
            m_task.m_openPitch[s] = m_pitches[static_cast<std::size_t> (s)].GetValue();
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// The headings 16 pixels under the group's top.
void CTabDlg::paint (juce::Graphics& g)
{
    // The base class paints first so that nothing it draws covers the headings, which end at m_top
    // + 30, above the first row at m_top + 36.
    CDialog::paint (g);
    g.setColour (findColour (juce::Label::textColourId));
    g.setFont (InterfaceFont (12.0f));
    g.drawText (TRANS ("String"), 26, m_top + 16, 40, 14, juce::Justification::centredLeft);
    g.drawText (TRANS ("Pitch"), 66, m_top + 16, 40, 14, juce::Justification::centredLeft);
}

// Built and run; true on Done.
bool RunTabDlg (CTabDlg& dialog)
{
    // The constructor makes no controls, so they have to be built before the run.
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Tablature Settings")) > 0;
}

// The dialog lives for one run.
bool RunTabDialog (CTablatureTask& task)
{
    CTabDlg dialog (task);
    return RunTabDlg (dialog);
}
