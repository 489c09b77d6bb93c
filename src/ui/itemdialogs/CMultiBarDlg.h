#pragma once

// "Create Multi-Measure Rest": how many measures one rest combines and how
// the rest looks (number shown or not, the range of measure numbers, above
// or below the staff, normal or jazz style, the end caps, the part of the
// measure the bar fills), with a preview drawn as the choices change. The
// dialog edits the opener's record in place: Done keeps it, Cancel leaves
// the opener to drop it.

#include "notation/CMultiRest.h"
#include "render/TFontInfo.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/itemdialogs/CMultiBarPane.h"

#include <cstdint>

class CMultiBarTask;

class CMultiBarDlg : public CDialog
{
public:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 310;
    static constexpr int MIN_FILL = 10;
    static constexpr int MAX_FILL = 100;

    CMultiBarDlg();

    // Sizes the frame, calls the base BuildControls and adds the groups,
    // the preview and the two fields over the record (the count 1 to the
    // number of measures, the fill 10-100 %).
    void Setup (TMultiBarInfo& info, int numBars);

    // Every box and radio from the record's flags.
    void UpdateControls();

    // A box or radio sets its flag, then the controls and the preview are
    // shown again; Done ends with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;

    // The count field stores the count, the fill field the width (a value
    // typed past a field's range shows as its bound); the preview is drawn
    // again.
    void labelTextChanged (juce::Label* label) override;

    CGroupBox m_numberBox;
    CGroupBox m_styleBox;
    CGroupBox m_endCapBox;
    CCheckBox m_showNumber;
    CCheckBox m_showRange;
    CCheckBox m_below;
    CRadioBtn m_normal;
    CRadioBtn m_jazz;
    CRadioBtn m_thin;
    CRadioBtn m_thick;
    CRadioBtn m_noCap;
    CNumeric m_fill;
    CLabel m_combineLabel;
    CLabel m_barsLabel;
    CLabel m_fillLabel;
    CLabel m_percentLabel;
    CNumeric m_count;
    TMultiBarInfo* m_pInfo = nullptr;
    CMultiBarPane m_preview;
};

// The multi-measure rest task's dialog link: the dialog over the task's
// template and count, run on the current staff of the current measure and
// titled with the task's name; true on Done.
bool RunMultiBarDlg (CMultiBarTask& task);
