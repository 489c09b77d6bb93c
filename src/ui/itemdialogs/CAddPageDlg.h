#pragma once

// "Insert Page" and "Insert Blank Page": where the page goes (before or
// after the current page) and, for a blank page, what it holds ("Nothing",
// "Title Page Text" or "Instrumentation"). Every opening starts on "Before
// Current Page" and "Nothing"; Done hands both to the insert-page task.

#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CInsertPageTask;

class CAddPageDlg : public CDialog
{
public:
    static constexpr int BLANK_WIDTH = 340;
    static constexpr int BLANK_HEIGHT = 224;
    static constexpr int PAGE_WIDTH = 330;
    static constexpr int PAGE_HEIGHT = 120;

    explicit CAddPageDlg (bool blankPage);

    // The frame, Done and Cancel, the location radios and, for a blank
    // page, the group of what it holds.
    void BuildControls() override;
    // A radio sets its choice (exactly one on in each group); Done ends
    // with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;

    bool IsBlankPage() const { return m_bBlank; }

    const bool m_bBlank;
    bool m_bAfter = false;
    int m_addTo = 0;
    std::array<CRadioBtn, 2> m_location;
    std::array<CRadioBtn, 3> m_addToPage;
    CGroupBox m_locationBox;
    CGroupBox m_addToBox;

private:
    // The radios from the two choices.
    void ShowChoices();
};

// The dialog on the stack over the task, titled by its command; on Done
// the task takes the place and contents (the insert-page task's dialog
// link).
bool RunAddPageDlg (CInsertPageTask& task);
