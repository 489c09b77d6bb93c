#include "ui/dialogs/CQuantizeDlg.h"

#include "tasks/edit/CQuantizeTask.h"
#include "ui/controls/ControlFonts.h"

#include <algorithm>

namespace
{
    const char* const QUANTIZE_DLG_RESOLUTION_NAMES[CQuantizeDlg::NUM_RESOLUTIONS] = {
        "Half", "Quarter", "Eighth", "Sixteenth", "ThirtySecond",
    };
    const char* const QUANTIZE_DLG_FIELD_NAMES[CQuantizeDlg::NUM_FIELDS] = { "Strength", "Swing", "Window", "Offset" };
    const char* const QUANTIZE_DLG_UNIT_NAMES[CQuantizeDlg::NUM_FIELDS] = { "percent", "percent", "percent", "ticks" };
    constexpr int QUANTIZE_DLG_FIELD_MAX = 100;
}

// Bound to the settings; no controls until BuildControls.
CQuantizeDlg::CQuantizeDlg (TQuantizeSettings& settings) : CDialog ({}), m_settings (settings)
{
}

// Resolution at the left, what changes beside it, the options below.
void CQuantizeDlg::BuildControls()
{
    // The frame adds 20 across and 44 down (title bar and margins).
    m_frame.centreWithSize (WIDTH + 20, HEIGHT + 44);

    const juce::Rectangle<int> resolution (8, 10, 200, 122);
    AddGroupBox (m_resolutionBox, resolution, 1, TRANS ("Resolution"));
    for (int i = 0; i < NUM_RESOLUTIONS; ++i)
    {
        CRadioBtn& radio = m_resolutions[static_cast<std::size_t> (i)];
        AddButton (radio, this, { 16, 30 + 20 * i, 100, 16 }, 0, TRANS (QUANTIZE_DLG_RESOLUTION_NAMES[i]));
        radio.setClickingTogglesState (false);
    }
    AddButton (m_triplet, this, { 106, 50, 100, 16 }, 0, TRANS ("Triplet"));

    const juce::Rectangle<int> change (resolution.getRight() + 10, 10, 150, 64);
    AddGroupBox (m_changeBox, change, 1, TRANS ("Change"));
    AddButton (m_startTimes, this, { change.getX() + 8, 30, 100, 16 }, 0, TRANS ("Start Times"));
    AddButton (m_durations, this, { change.getX() + 8, 50, 100, 16 }, 0, TRANS ("Note Durations"));

    const juce::Rectangle<int> options (8, resolution.getBottom() + 6, 196, 106);
    AddGroupBox (m_optionsBox, options, 1, TRANS ("Options"));
    const juce::Font font = InterfaceFont (15.0f);
    int column = 0;
    for (const char* name : QUANTIZE_DLG_FIELD_NAMES)
        column = std::max (column, juce::roundToInt (font.getStringWidthFloat (TRANS (name))));
    const int values[NUM_FIELDS] = { m_settings.strength, m_settings.swing, m_settings.window, m_settings.offset };
    for (int i = 0; i < NUM_FIELDS; ++i)
    {
        const auto n = static_cast<std::size_t> (i);
        const int y = options.getY() + 20 + 20 * i;
        AddLabel (m_labels[n], { 16, y, column, 19 }, true, TRANS (QUANTIZE_DLG_FIELD_NAMES[i]), juce::Justification::centredRight);
        const int fieldX = 16 + column + 26;
        AddNumeric (m_fields[n], this, { fieldX, y, 30, 19 }, true, 0);
        m_fields[n].SetRange (0, QUANTIZE_DLG_FIELD_MAX, values[i]);
        AddLabel (m_units[n], { fieldX + 34, y, 100, 19 }, true, TRANS (QUANTIZE_DLG_UNIT_NAMES[i]), juce::Justification::centredLeft);
    }

    ShowResolution();
    m_triplet.setToggleState (m_settings.triplet, juce::dontSendNotification);
    m_startTimes.setToggleState (m_settings.startTimes, juce::dontSendNotification);
    m_durations.setToggleState (m_settings.durations, juce::dontSendNotification);
    CDialog::BuildControls();
}

// Only the button of the setting on.
void CQuantizeDlg::ShowResolution()
{
    for (int i = 0; i < NUM_RESOLUTIONS; ++i)
        m_resolutions[static_cast<std::size_t> (i)].setToggleState (i == m_settings.resolution, juce::dontSendNotification);
}

// Each control writes its setting at once.
void CQuantizeDlg::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < NUM_RESOLUTIONS; ++i)
        if (button == &m_resolutions[static_cast<std::size_t> (i)])
        {
            m_settings.resolution = i;
            ShowResolution();
            return;
        }
    if (button == &m_triplet)
        m_settings.triplet = m_triplet.getToggleState();
    else if (button == &m_startTimes)
        m_settings.startTimes = m_startTimes.getToggleState();
    else if (button == &m_durations)
        m_settings.durations = m_durations.getToggleState();
    else if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
}

// The four numbers, clamped into their fields' range.
void CQuantizeDlg::labelTextChanged (juce::Label*)
{
    m_settings.strength = m_fields[0].GetValue();
    m_settings.swing = m_fields[1].GetValue();
    m_settings.window = m_fields[2].GetValue();
    m_settings.offset = m_fields[3].GetValue();
}

// On the stack.
bool RunQuantizeDlg (TQuantizeSettings& settings)
{
    CQuantizeDlg dialog (settings);
    dialog.BuildControls();
    return dialog.RunWithTitle (TRANS ("Quantize")) > 0;
}
