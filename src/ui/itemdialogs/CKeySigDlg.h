#pragma once

// "Set Key Signature": the measures a key goes on, the key shown as music
// (a CKSPane) with a button that names it and opens the key chooser, and
// how the change is shown. The key signature task's range, courtesy flag
// and colour are written by the dialog; every other choice lives in the
// program-wide gKeySigOptions, which the radios and check boxes write at
// once, so they keep their state even when the dialog is cancelled. The
// chosen key and "No Key" are stored there only by Done.

#include "ui/controls/CButton.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CImageBtn.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"
#include "ui/dialogs/CPickColor.h"
#include "ui/itemdialogs/CKSPane.h"

#include <cstdint>

class CKeySigTask;
class CScore;

class CKeySigDlg : public CDialog
{
public:
    static constexpr int WIDTH = 410;
    static constexpr int WIDE_WIDTH = 470;      // French and Spanish labels are longer
    static constexpr int HEIGHT = 470;
    static constexpr int GROUP_WIDTH = 290;
    static constexpr int WIDE_GROUP_WIDTH = 350;

    CKeySigDlg();

    // Stores the task and score, builds the controls and runs the dialog
    // titled at the current measure on the current staff; true on Done.
    bool RunForTask (CKeySigTask& task, CScore& score);

    // The frame, Done and Cancel, then the four groups. The key shown is
    // the one in effect at the start of the current track-bar, or the
    // track-bar's own first key signature with its cancel type, courtesy,
    // opaque flag, colour and "No Key".
    void BuildControls() override;

    // The radios and check boxes from gKeySigOptions and the task's
    // courtesy flag.
    void UpdateControls();

    // A radio or check box stores its choice; the end-of-score button sets
    // the last measure; the key button runs the key chooser; Done stores
    // the key and the range (a last measure before the first is refused
    // with the alert sound: it becomes the first and the dialog stays
    // open); Cancel ends with 0.
    void buttonClicked (juce::Button* button) override;

    // A measure typed past its field's range shows as the bound.
    void labelTextChanged (juce::Label* label) override;

    // The chooser index of the key shown (0-15, 8 "No Key").
    int GetChoice() const;

    std::int32_t m_numBars = 0;
    CRadioBtn m_cancelNone;
    CRadioBtn m_cancelAll;
    CRadioBtn m_cancelChanged;
    CRadioBtn m_beforeBar;
    CRadioBtn m_afterBar;
    CRadioBtn m_up;
    CRadioBtn m_down;
    CCheckBox m_allStaves;
    CCheckBox m_transpose;
    CCheckBox m_warning;
    CCheckBox m_courtesy;
    CCheckBox m_opaque;
    CCheckBox m_changeAll;
    CNumeric m_first;
    CNumeric m_last;
    CGroupBox m_regionBox;
    CGroupBox m_newKeyBox;
    CGroupBox m_previousKeyBox;
    CGroupBox m_displayBox;
    CLabel m_measureLabel;
    CLabel m_throughLabel;
    CLabel m_showLabel;
    CKSPane m_keyPane;
    CScore* m_pScore = nullptr;
    CImageBtn m_endOfScore;
    CPickColor m_colour;
    CLabel m_colourLabel;
    CButton m_keyButton;
    std::int32_t m_key = 0;           // key table code 0-14
    bool m_bAtonal = false;           // "No Key"
    CKeySigTask* m_pTask = nullptr;

private:
    // The key and the display choices the current track-bar shows.
    void ReadShownKey();
    // The pane and the button from the chosen key.
    void ShowKey();
};

// The key signature task's dialog link: the dialog run over the task.
bool RunKeySigDlg (CKeySigTask& task);
