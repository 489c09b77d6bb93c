#pragma once

// "Edit Header" (headers 0 and 1) and "Edit Footer" (footers 2 and 3): the
// edit of one of the score's header and footer records (the task's
// parameter). The dialog changes a working record that is stored into the
// score at every change, so the page shows it at once; Cancel stores the
// record as it was, and undo and redo exchange the saved record (and the
// font-set entry its font goes to) with the score's.

#include "model/score/THeaderFooter.h"
#include "tasks/core/CCruise.h"

class CEditHeaderTask : public CCruise
{
public:
    // The record saved, a repaint record of kind 6, the dialog; Cancel
    // stores the saved record back and repaints. True for Done.
    bool PrepareTask() override;
    // The edit is in the score already.
    void DoIt() override;
    // Exchanges the saved record with the score's.
    void SwapUndoState() override;

    // The record index (0-1 headers, 2-3 footers).
    int GetIndex() const { return m_param; }
    // The working record into the score, and a repaint.
    void StoreRecord();

    // The text field's text into the working record: whole characters
    // within 127 bytes.
    void SetText (const juce::String& text) { m_record.SetText (text); }
    // The offset fields (whole units) into the working record (sixteenths).
    void SetOffsets (int x, int y);

    THeaderFooter m_record;             // the working record the dialog edits
    juce::Rectangle<int> m_target;      // where the dialog points, screen

private:
    struct TStored
    {
        THeaderFooter record;
        TFontInfo font {};
    };
    TStored Read() const;
    void Write (const TStored& stored);

    TStored m_saved;
};
