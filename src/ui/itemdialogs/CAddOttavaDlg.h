#pragma once

// "Edit Ottava": the kind of an ottava line ("8va", "8vb", "15ma"), its line
// ("Dashed" or "Dotted") and what it shows ("Courtesies (8va)", "va, vb,
// ma", "Brackets"). Every click goes straight into the ottava task's
// values; the task adds the line or changes the edited one on Done and is
// dropped on Cancel. A fifteenth below, known from files only, is not
// offered: an item of that kind opens with no kind chosen and keeps it
// unless one is clicked.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CRadioBtn.h"

#include <array>

class CAddOttavaTask;

class CAddOttavaDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 400;
    static constexpr int FRAME_HEIGHT = 190;
    static constexpr int NUM_KINDS = 3;
    enum { COURTESY, SHOW_VA, BRACKETS, NUM_BOXES };
    enum { DASHED, DOTTED, NUM_LINES };

    explicit CAddOttavaDlg (CAddOttavaTask& task);

    // The frame sized, the base's buttons, the controls set from the task.
    void BuildControls() override;

    // Done, Cancel, a kind, a box or a line: the task's value at once.
    void buttonClicked (juce::Button* button) override;

    CAddOttavaTask& m_task;
    std::array<CRadioBtn, NUM_KINDS> m_kinds;
    std::array<CCheckBox, NUM_BOXES> m_boxes;
    std::array<CRadioBtn, NUM_LINES> m_lines;
    CGroupBox m_kindGroup, m_showGroup;

private:
    // The radios from the task's kind and line.
    void ShowRadios();
};

// The ottava task's dialog: a call-out at the edited ottava, or without a
// pointer for a new one; true for Done.
bool RunOttavaDlg (CAddOttavaTask& task);
