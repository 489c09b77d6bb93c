#pragma once

// "Insert Measure" and "Delete Measure": the insert-measure task's fields
// set by the dialog as they change. The insert form asks how many measures
// (1 to 100) and whether they go before or after the current measure; the
// delete form asks the first and last measure to delete (on screen counted
// from 1), the end-of-score button reaching the last measure. A score of one
// measure cannot lose it: the delete form says so and keeps Done disabled.

#include "ui/controls/CDialog.h"
#include "ui/controls/CImageBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

class CInsertMeasureTask;

class CAddBarDlg : public CDialog
{
public:
    static constexpr int INSERT_WIDTH = 330;
    static constexpr int INSERT_HEIGHT = 130;
    static constexpr int DELETE_WIDTH = 410;
    static constexpr int DELETE_HEIGHT = 110;

    // The form follows the task; numBars is the score's count of measures
    // (the delete form's upper bound).
    CAddBarDlg (CInsertMeasureTask& task, int numBars);

    // The frame, Done and Cancel, then the form's row of fields.
    void BuildControls() override;
    // The radios set the after flag; the end-of-score button sets the last
    // measure; Done ends with 1 (the insert form storing the count), Cancel
    // with 0.
    void buttonClicked (juce::Button* button) override;
    // The count field stores the count (Done only while it is in range);
    // the range fields show a typed measure past their range as its bound,
    // keep last >= first and store the range.
    void labelTextChanged (juce::Label* label) override;

    bool IsInsert() const { return m_bInsert; }

    bool m_bAfter = false;
    const bool m_bInsert;
    int m_upper = 0;
    int m_startCount = 1;
    CInsertMeasureTask* m_pTask = nullptr;
    CLabel m_lead;
    CLabel m_between;
    CNumeric m_count;
    CNumeric m_first;
    CNumeric m_last;
    CRadioBtn m_before;
    CRadioBtn m_after;
    CImageBtn m_endOfScore;
    // The delete form of a one-measure score: why nothing can be deleted.
    CLabel m_refusal;

private:
    // Exactly one radio on, from the after flag.
    void ShowAfter();
    // The task's range from the two fields.
    void StoreRange();
};

// The dialog on the stack over the task, titled by its form; true on Done
// (the insert-measure task's dialog link).
bool RunAddBarDlg (CInsertMeasureTask& task);
