#pragma once

// "Edit Header" and "Edit Footer": the dialog that holds the header pane
// over the header task's working record.

#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CHeaderPane.h"

class CEditHeaderTask;

class CHeaderItemDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 530;
    static constexpr int FRAME_HEIGHT = 310;

    explicit CHeaderItemDlg (CEditHeaderTask& task);

    // The frame, the base's buttons and the pane 10 pixels down, 70
    // narrower than the dialog.
    void BuildControls() override;

    // Done ends with 1, Cancel with 0.
    void buttonClicked (juce::Button* button) override;

    CHeaderPane m_pane;
};

// The header task's dialog over its working record, titled with the task's
// name and pointing at its rectangle; true for Done.
bool RunHeaderItemDlg (CEditHeaderTask& task);
