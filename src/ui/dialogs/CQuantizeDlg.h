#pragma once

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

struct TQuantizeSettings;

// "Quantize" (490 x 292 with Done and Cancel): the grid (half to
// thirty-second, "Triplet"), what moves ("Start Times", "Note Durations")
// and the strength, swing, window and offset. It has no record of its own:
// every control writes the settings it is bound to at once, so the next
// opening shows the last values, after Cancel too.
class CQuantizeDlg : public CDialog
{
public:
    static constexpr int WIDTH = 490;
    static constexpr int HEIGHT = 292;
    static constexpr int NUM_RESOLUTIONS = 5;
    static constexpr int NUM_FIELDS = 4;

    explicit CQuantizeDlg (TQuantizeSettings& settings);

    // The three groups and their controls from the settings, then Done and
    // Cancel.
    void BuildControls() override;
    // A resolution, a check box, Done (1) or Cancel (0).
    void buttonClicked (juce::Button* button) override;
    // All four numbers read from their fields.
    void labelTextChanged (juce::Label* label) override;

    TQuantizeSettings& m_settings;
    CGroupBox m_resolutionBox;
    CGroupBox m_changeBox;
    CGroupBox m_optionsBox;
    std::array<CRadioBtn, NUM_RESOLUTIONS> m_resolutions;
    CCheckBox m_triplet;
    CCheckBox m_startTimes;
    CCheckBox m_durations;
    // Strength, swing, window, offset.
    std::array<CLabel, NUM_FIELDS> m_labels;
    std::array<CNumeric, NUM_FIELDS> m_fields;
    std::array<CLabel, NUM_FIELDS> m_units;

private:
    // The five resolution buttons from the setting.
    void ShowResolution();
};

// Built, titled "Quantize" and run over the settings; true for Done.
bool RunQuantizeDlg (TQuantizeSettings& settings);
