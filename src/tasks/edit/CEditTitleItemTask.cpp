#include "tasks/edit/CEditTitleItemTask.h"

#include "model/items/Utf8Field.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TPart.h"
#include "tasks/edit/PageItemDialogLinks.h"
#include "tasks/edit/SixteenthOffsets.h"

#include <algorithm>
#include <utility>

namespace
{
    // The font-set entry of a line of a block.
    int LineSlot (int block, int line)
    {
        return TFontSet::TITLE + block * TTextBlock::NUM_LINES + line;
    }

    TFontSet& ActiveSet (CScore& score)
    {
        return score.m_fontSets[std::clamp<int> (score.m_fontType, 0, CScore::NUM_FONT_SETS - 1)];
    }
}

// Saved, repaint record of kind 5, the dialog; Cancel stores the saved
// block back.
bool CEditTitleItemTask::PrepareTask()
{
    if (m_pScore == nullptr || m_param < 0 || m_param >= CScore::NUM_TITLE_BLOCKS)
        return false;
    m_bRepaintAll = true;
    m_saved = Read();
    m_block = m_saved.block;
    AddUpdateRecord ({ UPDATE_TITLE, m_param, 0 });

    const bool done = gPageItemDialogLinks.runTitleItemDlg && gPageItemDialogLinks.runTitleItemDlg (*this);
    if (done)
    {
        if (m_pScore->IsPartScore())
            if (TPart* part = m_pScore->FindPart())
            {
                TPartTitleItem& entry = part->titleItems[m_param];
                entry.allPages = m_block.m_allPages;
                std::copy (std::begin (m_block.m_fonts), std::end (m_block.m_fonts), std::begin (entry.fonts));
                entry.x = m_block.m_xOffset;
                entry.y = m_block.m_yOffset;
            }
        m_bUndoValid = true;
    }
    else
    {
        Write (m_saved);
        FinishTask();
    }
    m_bRepaintAll = false;
    return done;
}

// Nothing further: the dialog stored the block.
void CEditTitleItemTask::DoIt() {}

// The score's block and entries for the saved ones; calling it twice gives
// the first state back.
void CEditTitleItemTask::SwapUndoState()
{
    if (m_pScore == nullptr)
        return;
    TStored current = Read();
    Write (m_saved);
    m_saved = std::move (current);
}

// See the header.
void CEditTitleItemTask::StoreBlock()
{
    if (m_pScore == nullptr)
        return;
    m_pScore->SetTitleText (m_param, m_block);
    m_bRepaintAll = true;
    FinishTask();
}

// See the header.
void CEditTitleItemTask::SetLine (int line, const juce::String& text)
{
    if (line >= 0 && line < TTextBlock::NUM_LINES)
        StoreUtf8Field (m_block.m_lines[line], TTextBlock::LINE_SIZE, text);
}

// See the header.
void CEditTitleItemTask::SetOffsets (int x, int y)
{
    m_block.m_xOffset = ShownOffsetToRecord (x);
    m_block.m_yOffset = ShownOffsetToRecord (y);
}

// The score's block and its four entries of the active set.
CEditTitleItemTask::TStored CEditTitleItemTask::Read() const
{
    TStored stored;
    m_pScore->GetTitleText (m_param, stored.block);
    for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        stored.fonts[line] = m_pScore->GetActiveFont (LineSlot (m_param, line));
    return stored;
}

// The block stored, its entries put back as they were read.
void CEditTitleItemTask::Write (const TStored& stored)
{
    m_pScore->SetTitleText (m_param, stored.block);
    TFontSet& set = ActiveSet (*m_pScore);
    for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        set.m_fonts[LineSlot (m_param, line)] = stored.fonts[line];
}

// See the header.
void InsertTextAtCaret (juce::TextEditor& editor, const juce::String& text)
{
    const juce::String old = editor.getText();
    const int caret = std::clamp (editor.getCaretPosition(), 0, old.length());
    editor.setText (old.substring (0, caret) + text + old.substring (caret), true);
    editor.setCaretPosition (caret + text.length());
}
