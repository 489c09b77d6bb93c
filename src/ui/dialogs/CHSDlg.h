#pragma once

#include "commands/CStyleTask.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CListBox.h"

#include <memory>

// "Choose Score Style": the style files of the libraries' "Score Styles"
// folder and of the user's own in a list, and which parts of the chosen one to load ("Load Text
// Fonts", "Load Engraver Settings", "Load Note Spacing"). A click on a row
// shows that style on the score at once; the score is put back before the
// dialog returns, whatever the answer (RunScoreStyleDialog).
class CHSDlg : public CDialog
{
public:
    // The list of styles; a click on a row reaches the dialog.
    class CStyleList : public CListBox
    {
    public:
        // The posted row click, handed to the dialog that holds the list.
        void handleCommandMessage (int commandId) override;
    };

    CHSDlg();
    // The task goes with the dialog.
    ~CHSDlg() override;

    // A frame of 450 x 330 in the middle of the screen, "Done" and
    // "Cancel"; with a shared or a user "Score Styles" folder, the list of
    // their style files (ListScoreStyles: those whose outer element is
    // "ScoreStyle", by name, a user's over a shared one) at (10, 10),
    // 150 x 260, and the three boxes at (180, 10), (180, 28) and (180, 46),
    // 180 x 16 each. The first row is selected and nothing is shown yet.
    void BuildControls() override;

    // "Done" ends with 1, "Cancel" with 0; the boxes act only when a row
    // is clicked.
    void buttonClicked (juce::Button* button) override;

    // A row click: the score back as it was, then the selected style's
    // chosen parts on it (none for a file that is gone or does not parse).
    void handleCommandMessage (int commandId) override;

    // Replaces (and deletes) the task that keeps the score's state.
    void SetTask (std::unique_ptr<CStyleTask> task);

    // The full path of the selected row's file; empty without a selection.
    juce::String GetSelectedPath() const;

    CCheckBox m_textFonts;
    CCheckBox m_engraver;
    CCheckBox m_spacing;
    std::unique_ptr<CStyleTask> m_pTask;
    juce::StringArray m_paths;   // the full paths of the rows, in row order
    CStyleList m_list;
};

// Runs "Choose Score Style" on the shown score. The three flags give the
// boxes' states and, on Done, take their final ones; the file is the
// selected row's (none without a selection). True for Done, false
// otherwise, when nothing is written back. The score is as it was when the
// dialog opened either way.
bool RunScoreStyleDialog (juce::File& file, bool& textFonts, bool& engraver, bool& spacing);
