// A picture of the page items these edits make, drawn as the page shows
// them, beside the test program (page_items.png) for a person to look at:
// three measures of quarters with a first ending over the second measure
// set to passes 1 and 3 ("1,3."), a "To Coda" marker added to the third
// and a C major guitar frame (its grid always shown) over the first with
// the capo set on fret 2 and the chord it sounds named,
// each by its command with the dialog answered as its controls would be.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CEnding.h"
#include "items/CGuitarFrame.h"
#include "items/CTextJumper.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CCapoTask.h"
#include "tasks/edit/CEditNavigationTask.h"
#include "tasks/edit/CEndingTask.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    constexpr int PICTURE_SET_ENDING = 0x3304;
    constexpr int PICTURE_ADD_MARKER = 0x2423;
    constexpr int PICTURE_SET_CAPO = 0x25C3;

    class PageItemsPictureTest : public TaskFixture::TTaskTest
    {
    };
}

TEST_F (PageItemsPictureTest, AnEndingAMarkerAndAFrameWithACapo)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (int bar = 0; bar < 3; ++bar)
        for (int beat = 0; beat < 4; ++beat)
            notes.push_back ({ 0, bar, beat * 480, QUARTER_NOTE_INDEX, beat < 3 ? 72 + 2 * beat : 77 });
    TaskFixture::Build (score, 1, 3, notes);

    // The ending over measure 2, ticked "1" and "3".
    CEnding ending {};
    std::memset (static_cast<void*> (&ending), 0, sizeof (ending));
    ending.Init (ENDING_OBJ, CEnding::RECORD_LENGTH);
    ending.InitType (CJumper::FIRST_ENDING);
    ending.m_numPasses = 1;
    ending.SetText ("1.");
    CBarItem* placed = score.GetBar (1)->AddBarItem (ending);
    ASSERT_NE (placed, nullptr);
    score.RelinkAll (false);
    score.GetContext().m_track = 0;
    score.GetContext().m_measure = 1;
    score.GetContext().m_pItem = placed;
    gPageItemDialogLinks.runEndingDlg = [] (CEndingTask& task) {
        task.m_ending.m_numPasses = 0b101;
        task.m_ending.SetText (CEndingTask::PassText (task.m_ending.m_numPasses));
        return true;
    };
    DoCommand (gOpenScores, PICTURE_SET_ENDING, -1);
    ASSERT_EQ (static_cast<CEnding*> (score.GetBar (1)->FindEnding())->GetText(), "1,3.");

    // "To Coda" added to measure 3.
    score.GetContext().m_measure = 2;
    gPageItemDialogLinks.runJumperDlg = [] (CEditNavigationTask& task) {
        task.ChooseKind (CJumper::TO_CODA);
        return true;
    };
    DoCommand (gOpenScores, PICTURE_ADD_MARKER, -1);
    ASSERT_NE (score.GetBar (2)->GetJump (0), nullptr);

    // A C major frame over measure 1, the capo on fret 2 with the altered
    // suffix below it.
    auto& frame = static_cast<CGuitarFrame&> (NoteItemEditing::Insert (score, 0, 0, GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0,
                                                                       TaskFixture::HeadAt (score, 0, 0, 0)->m_slot, [] (CBarItem& item) {
        auto& f = static_cast<CGuitarFrame&> (item);
        f.InitNew();
        f.m_root = 0;
        f.m_bass = 0;
        f.m_chordType = 0;
        f.m_alwaysShow = 1;
        const std::int8_t frets[6] = { 0, 1, 0, 2, 3, -1 };
        std::memcpy (f.m_fretPos, frets, sizeof (frets));
    }));
    CSelect::Of (score).AddItem (&frame, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
    gPageItemDialogLinks.runCapoDlg = [] (CCapoTask& task) {
        task.m_fret = 2;
        task.m_mode = 2;
        return true;
    };
    DoCommand (gOpenScores, PICTURE_SET_CAPO, 0);
    const auto frames = NoteItemEditing::ItemsOf (score, 0, 0, GUITARFRAME_OBJ);
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (static_cast<CGuitarFrame*> (frames[0])->m_capo, 2);
    EXPECT_EQ (score.m_settings.capoPos, 2);

    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "page_items.png", [] (CBarItem& item) { item.Draw(); }));
    gScore = gMainScore = nullptr;
}
