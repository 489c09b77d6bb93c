// Items made by the insert tools, pressed and released on a system of four
// measures as the page view drives them, drawn with the real fonts into
// tool-items.png beside the test program for a person to look at: an
// ottava above the first measure's high notes, a pedal under the second,
// a slur drawn by hand over the third measure's notes, a hairpin clicked
// after selecting the fourth measure's notes, and a fermata over its
// first note; a "cresc." text hairpin under the first measure and the
// Guitar palette's circled 3 over the second.

#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "render/FontTable.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "support/ToolPress.h"
#include "tasks/core/CInsertDynamicTask.h"
#include "tasks/core/CManualSlurTool.h"
#include "tasks/core/CMarkTool.h"
#include "tasks/core/COttavaTool.h"
#include "tasks/core/CPedalTool.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/CSymbolTool.h"
#include "tasks/core/PressSymbol.h"

#include <gtest/gtest.h>

namespace
{
    // The press, a move when the release lies elsewhere, the release, filed.
    void PictureDrive (CDragTask* task, juce::Point<int> press, juce::Point<int> release)
    {
        EXPECT_TRUE (ToolPress::Drive (task, press, release != press ? std::vector<juce::Point<int>> { release }
                                                                     : std::vector<juce::Point<int>> {}));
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

        // A tool reads the press's context when it is made: every press is
        // set before its tool.
        const juce::Point<int> ottava = ToolPress::PressAt (score, 0, 0, 10);
        PictureDrive (new COttavaTool (COttavaTool::UP_COMMAND), ottava, ottava);
        const juce::Point<int> pedal = ToolPress::PressAt (score, 1, 0, -8);
        PictureDrive (new CPedalTool (CPedalTool::FIRST_COMMAND), pedal, pedal);

        const CBar& third = *score.GetBar (2);
        const juce::Point<int> slurStart = ToolPress::PressAt (score, 2, 0, 8);
        const juce::Point<int> slurEnd { third.PosToX (1000), slurStart.y };
        PictureDrive (new CManualSlurTool (CManualSlurTool::SLUR_COMMAND), slurStart, slurEnd);

        CSelect& select = CSelect::Of (score);
        for (CBarItem* item : score.GetTrkBar (0, 3)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ)
                select.AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 3), false);
        gToolState.m_code = CInsertDynamicTask::FIRST_HAIRPIN_ITEM;
        const juce::Point<int> hairpin = ToolPress::PressAt (score, 3, 10, -8);
        auto* task = new CInsertDynamicTask;
        task->BeginTask (&score, "Insert Hairpin");
        PictureDrive (task, hairpin, hairpin);
        select.DeselectItems();

        gToolState.m_kind = CSymbolTool::GRAPHICS_PALETTE;
        gToolState.m_symbolGlyph = PressSymbol::FERMATA_ABOVE;
        gToolState.m_symbolFont = gMusicFont;
        const juce::Point<int> fermata = ToolPress::PressAt (score, 3, 20, 8);
        PictureDrive (new CSymbolTool, fermata, fermata);

        gToolState.m_code = CInsertDynamicTask::FIRST_HAIRPIN_ITEM + 3;
        const juce::Point<int> words = ToolPress::PressAt (score, 0, 10, -8);
        auto* text = new CInsertDynamicTask;
        text->BeginTask (&score, "Insert Hairpin");
        PictureDrive (text, words, words);

        gToolState.m_tool = CMarkTool::INSERT_TOOL;
        gToolState.m_kind = CMarkTool::GUITAR_PALETTE;
        gToolState.m_code = 10;
        const juce::Point<int> guitar = ToolPress::PressAt (score, 1, 600, 12);
        PictureDrive (new CMarkTool (nullptr), guitar, guitar);
    },
    [] (CBarItem& item) { item.Draw(); });
}
