#pragma once

#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

#include <array>
#include <cstdint>

class CModifyTask;
struct TModifyNoteSettings;

// "Modify Notes" (480 x 220 with Done and Cancel): the operation ("Set" to
// "Set Legato"), the property (the duration or a velocity) and the value,
// one per property and operation. A duration with a clock operation is
// typed as quarters and units (pair mode), everything else in one field.
// Typing writes the settings' table at once (kept after Cancel too); Done
// hands the chosen value to the task.
class CModifyDlg : public CDialog
{
public:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 220;
    static constexpr int NUM_OPERATIONS = 7;
    static constexpr int NUM_PROPERTIES = 3;

    CModifyDlg (TModifyNoteSettings& settings, CModifyTask* task);

    // The start values when the duration's "Scale" entry is 0, the three
    // groups, then Done and Cancel; the first field has the focus.
    void BuildControls() override;
    // Each field pointed at its table entry, pair or single mode, the
    // radios, the enabled properties and the separator.
    void UpdateControls();
    // An operation or property, Done (the task takes the settings, 1) or
    // Cancel (0).
    void buttonClicked (juce::Button* button) override;
    // The changed field into the entry it shows.
    void labelTextChanged (juce::Label* label) override;

    // Whether the quarters and units fields are shown.
    bool IsPairMode() const;

    TModifyNoteSettings& m_settings;
    CModifyTask* m_pTask = nullptr;
    int m_singleMin = 0;
    int m_singleMax = 0;
    std::int16_t* m_pQuarters = nullptr;
    std::int16_t* m_pUnits = nullptr;
    std::int16_t* m_pSingle = nullptr;
    std::array<CRadioBtn, NUM_OPERATIONS> m_operations;
    std::array<CRadioBtn, NUM_PROPERTIES> m_properties;
    CGroupBox m_operationBox;
    CGroupBox m_propertyBox;
    CGroupBox m_valueBox;
    CNumeric m_quarters;
    CNumeric m_units;
    CNumeric m_single;
    CLabel m_separator;
    CLabel m_quartersLabel;
    CLabel m_unitsLabel;
};

// Built, titled "Modify Notes" and run; Done hands the settings to the
// task. True for Done.
bool RunModifyDlg (CModifyTask& task);
