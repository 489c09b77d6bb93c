#pragma once

// "Set Ending": the ending task's copy of an ending. Eight boxes choose the
// passes the ending is played in; the text field holds its text, which any
// click but Done rewrites from the ticked boxes ("1,3."). "Font" chooses the
// ending font into the task, which stores it in the score only when it runs,
// inside its undo step (Cancel leaves the score's font alone). Done writes
// the ticked passes and the text into the copy.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CLabel.h"

#include <array>

class CEndingTask;

class CEndingDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 320;
    static constexpr int FRAME_HEIGHT = 160;
    static constexpr int NUM_PASSES = 8;

    explicit CEndingDlg (CEndingTask& task);

    // The boxes from the copy's passes, the text field (focused) with its
    // text, "Font".
    void BuildControls() override;

    // Done, Cancel, "Font" and the boxes; all but Done rewrite the text.
    void buttonClicked (juce::Button* button) override;

    // The mask of the ticked boxes: bit i for box "i + 1".
    int TickedPasses() const;

    CEndingTask& m_task;
    std::array<CCheckBox, NUM_PASSES> m_passes;
    CLabel m_textLabel;
    CEditBox m_text;
    CButton m_fontBtn;
};

// The ending task's dialog, titled "Set Ending"; true for Done.
bool RunEndingDlg (CEndingTask& task);
