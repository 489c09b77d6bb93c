#pragma once

// "Staff Map": which of sixteen line positions the marked track-bars draw
// (picked in a CLineMapStaffBox), where their staff starts and ends inside
// the measure (percent), whether the map is in force ("Enable", on at every
// opening) and whether a clef shows at the end. The dialog edits its own
// copy of the record; Done hands the copy back.

#include "tasks/edit/CTrkLineMapTask.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/itemdialogs/CLineMapStaffBox.h"

#include <cstdint>

class CLineMapBarDlg : public CDialog
{
public:
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 330;

    CLineMapBarDlg();

    // Sizes the frame, calls the base BuildControls and adds the staff box,
    // the two offset fields (0-100 %) and the two check boxes over a copy of
    // the record with "use" set.
    void Setup (int numBars, const TStaffMap& record);

    // "Enable" and "Show clef at end" turn their flags over; Done takes the
    // offsets and the lines into the copy and ends with 1; Cancel with 0.
    void buttonClicked (juce::Button* button) override;

    // A value typed past its field's range shows as its bound.
    void labelTextChanged (juce::Label* label) override;

    std::int32_t m_numBars = 0;
    CNumeric m_startOffset;
    CNumeric m_endOffset;
    CCheckBox m_enable;
    CCheckBox m_clefAtEnd;
    CLabel m_startLabel;
    CLabel m_endLabel;
    CLabel m_startPercent;
    CLabel m_endPercent;
    TStaffMap m_record;
    CLineMapStaffBox m_staffBox;
};

// The staff map task's dialog link: the dialog over the record, run at the
// current measure on the current staff; on Done the record takes the
// edited copy.
bool RunLineMapDlg (TStaffMap& record);
