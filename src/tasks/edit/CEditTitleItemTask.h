#pragma once

// "Edit Title", "Edit Instructions", "Composer" and "Copyright": the edit of
// one of the title page's four text blocks (the task's parameter). The
// dialog changes a working block that is stored into the score at every
// change, so the page shows it at once; Cancel stores the block as it was,
// and undo and redo exchange the saved block (and the font-set entries the
// block's fonts go to) with the score's.

#include "model/score/TTextBlock.h"
#include "tasks/core/CCruise.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CEditTitleItemTask : public CCruise
{
public:
    // The block saved, the dialog run; Cancel stores the saved block back.
    // In a part score Done keeps the block's all-pages flag, fonts and
    // offsets in the part's record. True for Done.
    bool PrepareTask() override;
    // The edit is in the score already.
    void DoIt() override;
    // Exchanges the saved block with the score's.
    void SwapUndoState() override;

    // The block index (0 title, 1 instructions, 2 composer, 3 copyright).
    int GetBlock() const { return m_param; }
    // The working block into the score, and a repaint.
    void StoreBlock();
    // An editor's text into its line (0-3) of the working block: whole
    // characters within 127 bytes.
    void SetLine (int line, const juce::String& text);
    // The offset fields (whole units) into the working block (sixteenths).
    void SetOffsets (int x, int y);
    // Whether the block shows "Locked" and "Extract" (instructions and
    // composer), or "Break" and "Copyright" (copyright).
    bool HasLockedAndExtract() const { return m_param == 1 || m_param == 2; }
    bool HasBreakAndCopyright() const { return m_param == 3; }

    TTextBlock m_block;                 // the working block the dialog edits
    juce::Rectangle<int> m_target;      // where the dialog points, screen

private:
    // The block and its font-set entries.
    struct TStored
    {
        TTextBlock block;
        TFontInfo fonts[TTextBlock::NUM_LINES] {};
    };
    TStored Read() const;
    void Write (const TStored& stored);

    TStored m_saved;
};

// Inserts the text at the editor's caret by setting the editor's whole text
// (its change is notified) and puts the caret behind the inserted text.
void InsertTextAtCaret (juce::TextEditor& editor, const juce::String& text);
