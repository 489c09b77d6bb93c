// A paste drawn with the real fonts into a picture beside the test program
// for a person to look at: paste-into-bass-clef.png shows bar 1 in treble
// clef (C5 E5 G5 C6), a bass clef at the start of bar 2 and bar 1 pasted
// after it: the same pitches high above the bass staff on ledger lines.

#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CPasteTask.h"

#include <gtest/gtest.h>

TEST (PastePictureTest, PasteIntoBassClef)
{
    const auto fill = [] (CScore& score) {
        for (const auto& [clock, sPos] : { std::pair { 0, 1 }, std::pair { 480, 3 }, std::pair { 960, 5 }, std::pair { 1440, 8 } })
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, 0, { clock, QUARTER_NOTE_INDEX, sPos }));
        CTrkBar& second = *score.GetTrkBar (0, 1);
        CBarItem* clef = second.CreateItem (CLEF_OBJ, 0);
        ASSERT_NE (clef, nullptr);
        clef->SetValue (1);
        score.RecalcBars();
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ)
                CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
        ASSERT_TRUE (CopySelectionToClipboard());
        CSelect::Of (score).DeselectItems();
        score.SetCurPosition (0, 0, 1, 0);
        auto* task = new CPasteTask;
        task->CommandTask (&score, "Paste", CPasteTask::CMD_PASTE, CPasteTask::PARAM_PASTE);
        score.DoTask (task);
        CSelect::Of (score).DeselectItems();
    };
    ItemPicture::PaintItems ("paste-into-bass-clef.png", 3, fill, [] (CBarItem& item) {
        if (item.m_type == NOTE_OBJ || item.m_type == REST_OBJ || item.m_type == CLEF_OBJ)
            item.Draw();
    });
}
