#pragma once

// "Edit Title", "Edit Instructions", "Composer" and "Copyright": one of the
// title page's four text blocks, edited live. The four lines each have a
// font; the font row shows the font of the line that last had the keyboard
// focus (line 0 at first) and changes it. Every change goes into the task's
// working block and at once into the score, so the page shows it; the task
// puts the old block back on Cancel. The instructions and composer blocks
// have "Locked" and "Extract" too, the copyright block "Break" and
// "Copyright", which insert "^" and the copyright sign at the caret of the
// current line.

#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CMenuButton.h"
#include "ui/controls/CNumeric.h"
#include "ui/itemdialogs/CItemEditBox.h"

#include <array>

class CEditTitleItemTask;

class CTitleItemDlg : public CDialog, public juce::TextEditor::Listener
{
public:
    static constexpr int FRAME_WIDTH = 550;
    static constexpr int FRAME_HEIGHT = 336;
    static constexpr int COPYRIGHT_FRAME_HEIGHT = 350;
    static constexpr int FONT_LIST_HEIGHT = 208;
    enum { ALL_PAGES, LOCKED, EXTRACT, NUM_BOXES };
    enum { FONT_LABEL, SIZE_LABEL, STYLE_LABEL, OFFSET_LABEL, NUM_LABELS };

    explicit CTitleItemDlg (CEditTitleItemTask& task);

    // The frame sized by the block, the base's buttons, the controls set
    // from the working block, line 0 current and focused by the timer.
    void BuildControls() override;

    // Done, Cancel, the font button, the three flags, "Break", "Copyright".
    void buttonClicked (juce::Button* button) override;
    // The size and offset fields.
    void labelTextChanged (juce::Label* label) override;
    // The style list.
    void comboBoxChanged (juce::ComboBox* box) override;
    // A line's text: all four lines into the block.
    void textEditorTextChanged (juce::TextEditor& editor) override;

    // The line (0-3) whose font the row shows and changes, and into which
    // "Break" and "Copyright" insert.
    void SetCurrentLine (int line);
    int GetCurrentLine() const { return m_currentLine; }
    // A font id chosen from the list for the current line.
    void SetCurrentFontId (int id);

    CEditTitleItemTask& m_task;
    std::array<CItemEditBox, 4> m_lines;
    std::array<CLabel, NUM_LABELS> m_labels;
    CMenuButton m_fontBtn;
    CNumeric m_size;
    CComboBox m_style;
    std::array<CCheckBox, NUM_BOXES> m_boxes;
    CButton m_break, m_copyright;
    CNumeric m_xOffset, m_yOffset;
    CGroupBox m_fontGroup, m_textGroup;

private:
    // The working block into the score, repainted.
    void Store();

    int m_currentLine = 0;
};

// The title-block task's dialog over its working block, titled with the
// task's name and pointing at its rectangle; true for Done.
bool RunTitleItemDlg (CEditTitleItemTask& task);
