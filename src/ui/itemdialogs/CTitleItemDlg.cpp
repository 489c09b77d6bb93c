/*
 * Edits a text block of four lines live: the control handlers write their value into the task's
 * working block and then call Store, which passes the block on through the task. The constructor
 * builds nothing, so BuildControls must run before the dialog is shown; it loads the controls from
 * the block. m_currentLine ties the parts together: an editor that gains the focus sets it, and
 * the font row and the two insert buttons act on the line it names. RunTitleItemDlg makes these
 * calls in order and tells whether Done ended the dialog.
 */
#include "ui/itemdialogs/CTitleItemDlg.h"

#include "render/FontTable.h"
#include "tasks/edit/CEditTitleItemTask.h"
#include "tasks/edit/SixteenthOffsets.h"
#include "ui/itemdialogs/FontControls.h"

#include <algorithm>

namespace
{
    constexpr int TITLE_LINE_TOP = 140;
    constexpr int TITLE_LINE_STEP = 26;
    constexpr int TITLE_OFFSET_LIMIT = 32767;
}

// Nothing is built before BuildControls.
CTitleItemDlg::CTitleItemDlg (CEditTitleItemTask& task)
    : CDialog ({}), m_task (task)
{
}

// See the header.
void CTitleItemDlg::BuildControls()
{
    const bool copyright = m_task.HasBreakAndCopyright();
    const bool lockable = m_task.HasLockedAndExtract();
    m_frame.centreWithSize (FRAME_WIDTH, copyright ? COPYRIGHT_FRAME_HEIGHT : FRAME_HEIGHT);
    CDialog::BuildControls();
    const TTextBlock& block = m_task.m_block;

    AddGroupBox (m_fontGroup, { 8, 30, 420, 80 }, 1, TRANS ("Font"));
    AddLabel (m_labels[FONT_LABEL], { 16, 50, 50, 19 }, true, TRANS ("Font") + ":", juce::Justification::centredRight);
    AddButton (m_fontBtn, this, { 70, 50, 200, 20 }, 1, {});
    AddLabel (m_labels[SIZE_LABEL], { 280, 50, 40, 19 }, true, TRANS ("Size") + ":", juce::Justification::centredRight);
    AddNumeric (m_size, this, { 324, 50, 30, 19 }, true, 0);
    AddLabel (m_labels[STYLE_LABEL], { 16, 80, 50, 19 }, true, TRANS ("Style") + ":", juce::Justification::centredRight);
    AddComboBox (m_style, this, { 70, 80, 100, 20 }, true);
    FillFontStyleCombo (m_style);

    AddGroupBox (m_textGroup, { 8, 120, 420, copyright ? 178 : 158 }, 1, TRANS ("Text"));
    for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
    {
        CItemEditBox& editor = m_lines[static_cast<std::size_t> (line)];
        AddChild (&editor, { 16, TITLE_LINE_TOP + TITLE_LINE_STEP * line, 402, 23 });
        editor.setFont (m_font);
        editor.setText (GetScoreInfoText (block, line), juce::dontSendNotification);
        editor.addListener (this);
        editor.m_onFocusGained = [this, line] { SetCurrentLine (line); };
    }

    int rowY = TITLE_LINE_TOP + TITLE_LINE_STEP * TTextBlock::NUM_LINES + 6;
    if (copyright)
    {
        AddButton (m_break, this, { 16, rowY - 2, 70, 21 }, 1, TRANS ("Break"));
        AddButton (m_copyright, this, { 92, rowY - 2, 90, 21 }, 1, TRANS ("Copyright"));
        m_break.m_bDlgStyle = true;
        m_copyright.m_bDlgStyle = true;
        rowY += 26;
    }
    AddLabel (m_labels[OFFSET_LABEL], { 16, rowY, 80, 19 }, true, TRANS ("X Y Offset") + ":", juce::Justification::centredRight);
    AddNumeric (m_xOffset, this, { 100, rowY, 30, 19 }, true, 0);
    AddNumeric (m_yOffset, this, { 140, rowY, 30, 19 }, true, 0);
    // The offsets are converted from the record's units for display; edits go back as shown values
    // through the task's SetOffsets.
    m_xOffset.SetRange (-TITLE_OFFSET_LIMIT, TITLE_OFFSET_LIMIT, RecordOffsetToShown (block.m_xOffset));
    m_yOffset.SetRange (-TITLE_OFFSET_LIMIT, TITLE_OFFSET_LIMIT, RecordOffsetToShown (block.m_yOffset));
    AddButton (m_boxes[ALL_PAGES], this, { 100 + 110, rowY + 2, 100, 16 }, 0, TRANS ("All pages"));
    if (lockable)
    {
        AddButton (m_boxes[LOCKED], this, { 100 + 230, rowY + 2, 90, 16 }, 0, TRANS ("Locked"));
        AddButton (m_boxes[EXTRACT], this, { 100 + 110, rowY + 20, 100, 16 }, 0, TRANS ("Extract"));
    }
    // In the order of the box enum, as is the pointer table in buttonClicked. Boxes that were not
    // added to the dialog get their state too, which nobody sees.
    const std::uint8_t flags[NUM_BOXES] = { block.m_allPages, block.m_locked, block.m_extract };
    for (int k = 0; k < NUM_BOXES; ++k)
    {
        CCheckBox& box = m_boxes[static_cast<std::size_t> (k)];
        // The box flips itself before the click is reported, so buttonClicked reads the new state.
        box.setClickingTogglesState (true);
        box.setToggleState (flags[k] != 0, juce::dontSendNotification);
    }

    SetCurrentLine (0);
    m_pFocusComp = &m_lines[0];
    startTimer (100);
}

// The row shows the line's font.
void CTitleItemDlg::SetCurrentLine (int line)
{
    // The handlers index the fonts and editors with m_currentLine unchecked, so it must stay in
    // range here: 7 becomes 3, -1 becomes 0.
    m_currentLine = std::clamp (line, 0, TTextBlock::NUM_LINES - 1);
    ShowFontInControls (m_task.m_block.m_fonts[m_currentLine], m_fontBtn, m_size, m_style);
}

// See the header.
void CTitleItemDlg::SetCurrentFontId (int id)
{
    m_task.m_block.m_fonts[m_currentLine].m_id = static_cast<std::int16_t> (id);
    m_fontBtn.setButtonText (GetFontName (id));
    Store();
}

// See the header.
void CTitleItemDlg::Store()
{
    m_task.StoreBlock();
}

// See the header.
void CTitleItemDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done || button == &m_cancel)
    {
        EndDialog (button == &m_done ? 1 : 0);
        return;
    }
    TTextBlock& block = m_task.m_block;
    if (button == &m_fontBtn)
    {
        if (ChooseFontBelow (m_fontBtn, block.m_fonts[m_currentLine], FONT_LIST_HEIGHT))
            Store();
        return;
    }
    if (button == &m_break || button == &m_copyright)
    {
        // The editor's change notice stores the lines.
        const juce::String text = button == &m_break ? juce::String ("^") : juce::String::charToString (0x00A9);
        // Losing the focus does not reset m_currentLine, so a click on the button still finds the
        // line that was being edited.
        InsertTextAtCaret (m_lines[static_cast<std::size_t> (m_currentLine)], text);
        return;
    }
    std::uint8_t* const flags[NUM_BOXES] = { &block.m_allPages, &block.m_locked, &block.m_extract };
    for (int k = 0; k < NUM_BOXES; ++k)
        if (button == &m_boxes[static_cast<std::size_t> (k)])
        {
            *flags[k] = m_boxes[static_cast<std::size_t> (k)].getToggleState() ? 1 : 0;
            Store();
        }
}

// See the header.
void CTitleItemDlg::labelTextChanged (juce::Label* label)
{
    // The size belongs to the current line alone, while the offsets belong to the whole block and
    // are sent as a pair whichever one changed.
    if (label == &m_size)
        m_task.m_block.m_fonts[m_currentLine].m_size = static_cast<std::int16_t> (m_size.GetValue());
    else if (label == &m_xOffset || label == &m_yOffset)
        m_task.SetOffsets (m_xOffset.GetValue(), m_yOffset.GetValue());
    else
        return;
    Store();
}

// The style's position is its byte.
void CTitleItemDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &m_style)
        return;
    // Ids start at 1, so id 3 stores style 2; with nothing selected JUCE gives id 0, which is held
    // at style 0.
    m_task.m_block.m_fonts[m_currentLine].m_style = static_cast<std::uint8_t> (std::max (0, m_style.getSelectedId() - 1));
    Store();
}

// See the header.
void CTitleItemDlg::textEditorTextChanged (juce::TextEditor&)
{
    for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        m_task.SetLine (line, m_lines[static_cast<std::size_t> (line)].getText());
    Store();
}

// See the header.
bool RunTitleItemDlg (CEditTitleItemTask& task)
{
    CTitleItemDlg dialog (task);
    dialog.BuildControls();
    return dialog.RunAtRect (task.GetName(), task.m_target) == 1;
}
