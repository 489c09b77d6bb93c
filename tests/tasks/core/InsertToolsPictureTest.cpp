// Items made by the insert tools, pressed and released on a system of four
// measures as the page view drives them, drawn with the real fonts into
// tool-items.png beside the test program for a person to look at: an
// ottava above the first measure's high notes, a pedal under the second,
// a slur drawn by hand over the third measure's notes, a hairpin clicked
// after selecting the fourth measure's notes, and a fermata over its
// first note.

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/PitchTables.h"
#include "notation/TToolState.h"
#include "render/FontTable.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "tasks/core/CInsertDynamicTask.h"
#include "tasks/core/CManualSlurTool.h"
#include "tasks/core/COttavaTool.h"
#include "tasks/core/CPedalTool.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/CSymbolTool.h"
#include "tasks/core/PressSymbol.h"

#include <gtest/gtest.h>

namespace
{
    // The current place of a press on a slot and staff position of a measure.
    juce::Point<int> PicturePress (CScore& score, int bar, int slot, int staffPos)
    {
        score.SetCurPosition (0, 0, bar, 0);
        TScoreContext& context = score.GetContext();
        CBar& measure = *score.GetBar (bar);
        const CStaff& staff = *score.GetLine (measure.m_lineIndex)->GetStaff (0);
        context.m_hPos = slot;
        context.m_clock = measure.PosToClock (slot);
        context.m_staff = 0;
        context.m_hitValues[0] = staffPos;
        const juce::Point<int> point { measure.PosToX (slot), staff.PosToY (staffPos, 0, 0) };
        context.m_point[0] = point.x;
        context.m_point[1] = point.y;
        return point;
    }

    // Press, one move (when it differs) and release, filed.
    void PictureDrive (CDragTask* task, juce::Point<int> press, juce::Point<int> release)
    {
        task->MouseDown (press);
        if (release != press)
            task->MouseDrag (release);
        task->MouseUp (release);
        EXPECT_TRUE (CDragTask::FileReleasedTask (task));
    }
}

TEST (InsertToolsPictureTest, ToolItems)
{
    ItemPicture::PaintItems ("tool-items.png", 4, [] (CScore& score) {
        const int steps[] = { 4, 8, 6, 2 };
        for (int bar = 0; bar < 4; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { beat * 480, QUARTER_NOTE_INDEX, steps[beat] - 2 * bar }));
        for (int bar = 0; bar < 4; ++bar)
            score.GetTrkBar (0, bar)->RecalcClocks (nullptr, nullptr);

        PictureDrive (new COttavaTool (COttavaTool::UP_COMMAND), PicturePress (score, 0, 0, 10), PicturePress (score, 0, 0, 10));
        PictureDrive (new CPedalTool (CPedalTool::FIRST_COMMAND), PicturePress (score, 1, 0, -8), PicturePress (score, 1, 0, -8));

        const CBar& third = *score.GetBar (2);
        const juce::Point<int> slurStart = PicturePress (score, 2, 0, 8);
        const juce::Point<int> slurEnd { third.PosToX (1000), slurStart.y };
        PictureDrive (new CManualSlurTool (CManualSlurTool::SLUR_COMMAND), PicturePress (score, 2, 0, 8), slurEnd);

        CSelect& select = CSelect::Of (score);
        for (CBarItem* item : score.GetTrkBar (0, 3)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ)
                select.AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 3), false);
        gToolState.m_itemCode = CInsertDynamicTask::FIRST_HAIRPIN_ITEM;
        const juce::Point<int> hairpin = PicturePress (score, 3, 10, -8);
        auto* task = new CInsertDynamicTask;
        task->BeginTask (&score, "Insert Hairpin");
        PictureDrive (task, hairpin, hairpin);
        select.DeselectItems();

        gToolState.m_boxKind = CSymbolTool::GRAPHICS_PALETTE;
        gToolState.m_symbolGlyph = PressSymbol::FERMATA_ABOVE;
        gToolState.m_symbolFont = gMusicFont;
        PictureDrive (new CSymbolTool, PicturePress (score, 3, 20, 8), PicturePress (score, 3, 20, 8));
    },
    [] (CBarItem& item) { item.Draw(); });
}
