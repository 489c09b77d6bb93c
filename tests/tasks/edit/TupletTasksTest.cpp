// The tuplet commands on a laid-out score, run through the command router,
// with the tuplet dialog answered by the test.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTupletTask.h"
#include "tasks/edit/CEditTupletTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int TUPLET = 0x2578;
    constexpr int TRIPLET = 0x2579;
    constexpr int EDIT_TUPLET = 0x3311;

    // What the test's tuplet dialog saw and answers.
    TTupletInfo gSeenInfo;
    int gAnswerTop = 3;
    int gAnswerBottom = 2;
    std::uint8_t gEditedFlags = 0;

    // The dialog: remembers the preset, answers the chosen ratio.
    bool AnswerTupletDialog (TTupletInfo& info)
    {
        gSeenInfo = info;
        info.top = gAnswerTop;
        info.bottom = gAnswerBottom;
        return true;
    }

    // The edit dialog: new style bits and another number, change-all on.
    bool AnswerEditDialog (CBarItem& tuplet, bool& changeAll)
    {
        auto& record = static_cast<CTuplet&> (tuplet);
        record.m_tupletFlags = gEditedFlags;
        record.m_tupletTop = 9;
        changeAll = true;
        return true;
    }

    // The live tuplets of track 0's first measure.
    std::vector<CTuplet*> TupletsOf (CScore& score)
    {
        std::vector<CTuplet*> tuplets;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == TUPLET_OBJ)
                tuplets.push_back (static_cast<CTuplet*> (item));
        return tuplets;
    }

    // n eighths from clock 0, the first count selected.
    void BuildTupletEighths (CScore& score, int n, int count)
    {
        std::vector<TaskFixture::TNote> notes;
        for (int i = 0; i < n; ++i)
            notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, i % 2 == 0 ? 72 : 74 });
        TaskFixture::Build (score, 1, 1, notes);
        for (int i = 0; i < count; ++i)
            TaskFixture::Select (score, 0, 0, i * 240);
    }

    // Selects the notes at clocks.
    void SelectClocks (CScore& score, std::initializer_list<int> clocks)
    {
        for (const int clock : clocks)
            TaskFixture::Select (score, 0, 0, clock);
    }

    class TupletTasksTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gTupletDialogLinks.runTupletDlg = AnswerTupletDialog;
            gTupletDialogLinks.editTuplet = AnswerEditDialog;
            gSeenInfo = {};
        }
    };
}

// Three eighths with "Triplet": a 3:2 tuplet of eighths over 480 clocks,
// each playing 160; "Triplet" again replaces it rather than stacking one.
TEST_F (TupletTasksTest, TripletOfEighthsAndItsReplacement)
{
    CScore score;
    BuildTupletEighths (score, 8, 3);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    ASSERT_EQ (TupletsOf (score).size(), 1u);
    EXPECT_EQ (TupletsOf (score)[0]->m_tupletTop, 3);
    EXPECT_EQ (TupletsOf (score)[0]->m_tupletBot, 2);
    for (const int clock : { 0, 160, 320 })
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
        ASSERT_NE (note, nullptr) << clock;
        EXPECT_EQ (note->GetValueIndex(), EIGHTH_NOTE_INDEX);
        EXPECT_EQ (note->m_tupletTop, 3);
        EXPECT_EQ (note->m_tupletBot, 2);
        EXPECT_EQ (note->GetPart (0)->m_clocks, 160);
    }
    EXPECT_NE (TaskFixture::HeadAt (score, 0, 0, 480), nullptr) << "the tuplet spans a quarter";
    EXPECT_EQ (gTupletInfo.unit, EIGHTH_NOTE_INDEX);

    SelectClocks (score, { 0, 160, 320 });
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    EXPECT_EQ (TupletsOf (score).size(), 1u);
}

// With "Change playback durations" off the triplet's notes move to 0, 160
// and 320 but keep sounding at 0, 240 and 480: each head's offset takes
// the difference, added to the offset it had.
TEST_F (TupletTasksTest, TripletWithoutNewLengthsKeepsTheSound)
{
    CScore score;
    BuildTupletEighths (score, 8, 3);
    static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 240))->GetPart (0)->m_offsetTime = 10;
    const int length = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0))->GetPart (0)->m_clocks;
    gTupletInfo.changePlayback = false;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    const int clocks[] = { 0, 160, 320 };
    const int sounding[] = { 0, 250, 480 };
    for (int i = 0; i < 3; ++i)
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clocks[i]));
        ASSERT_NE (note, nullptr) << clocks[i];
        EXPECT_EQ (note->m_clock + note->GetPart (0)->m_offsetTime, sounding[i]) << clocks[i];
        EXPECT_EQ (note->GetPart (0)->m_clocks, length) << "lengths stay";
    }
}

// "Tuplet" presets 5:4 for five notes and keeps the last ratio for four; a
// bottom of 0 from the dialog is refused with nothing changed or filed.
TEST_F (TupletTasksTest, DialogPresetsAndBadRatio)
{
    CScore score;
    BuildTupletEighths (score, 8, 5);
    gAnswerTop = 5;
    gAnswerBottom = 4;
    DoCommand (gOpenScores, TUPLET, 0);
    EXPECT_EQ (gSeenInfo.top, 5);
    EXPECT_EQ (gSeenInfo.bottom, 4);

    gScore = gMainScore = nullptr;
    ResetProgramGlobals();
    gTupletDialogLinks.runTupletDlg = AnswerTupletDialog;
    CScore four;
    BuildTupletEighths (four, 8, 4);
    gTupletInfo.top = 6;
    gTupletInfo.bottom = 4;
    gAnswerTop = 3;
    gAnswerBottom = 0;
    const TaskFixture::TState before = TaskFixture::Capture (four);
    const int filed = four.GetUndoIndex();
    DoCommand (gOpenScores, TUPLET, 0);
    EXPECT_EQ (gSeenInfo.top, 6);
    EXPECT_EQ (gSeenInfo.bottom, 4);
    EXPECT_EQ (four.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (four)), "");
}

// With all voices active the selection also covers a voice none of whose
// items is selected: the tuplet made in the first voice stays undoable.
TEST_F (TupletTasksTest, EmptyVoicePassKeepsTheEditUndoable)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 240, EIGHTH_NOTE_INDEX, 74 },
                                      { 0, 0, 480, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 720, EIGHTH_NOTE_INDEX, 74 },
                                      { 0, 0, 960, HALF_NOTE_INDEX, 72 },
                                      { 0, 0, 0, HALF_NOTE_INDEX, 60, false, false, false, 1 },
                                      { 0, 0, 960, HALF_NOTE_INDEX, 60, false, false, false, 1 } });
    SelectClocks (score, { 0, 240, 480 });
    score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 1;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    EXPECT_EQ (TupletsOf (score).size(), 1u);
}

// "Edit Tuplet" with change-all copies the four style bits into every
// tuplet and nothing else (the edited number stays on the dialog's copy).
TEST_F (TupletTasksTest, EditTupletChangeAllCopiesOnlyTheStyleBits)
{
    CScore score;
    BuildTupletEighths (score, 8, 3);
    DoCommand (gOpenScores, TRIPLET, 0);
    SelectClocks (score, { 960, 1200, 1440 });
    DoCommand (gOpenScores, TRIPLET, 0);
    std::vector<CTuplet*> tuplets = TupletsOf (score);
    ASSERT_EQ (tuplets.size(), 2u);
    tuplets[1]->SetFlag (CTuplet::ALWAYS_ABOVE, true);
    const std::uint8_t otherBits = tuplets[1]->m_tupletFlags & ~CEditTupletTask::STYLE_BITS;
    gEditedFlags = CTuplet::HAS_SLUR | CTuplet::SHOW_SECOND | CTuplet::ALWAYS_BELOW;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        item->DeSelect();
    CSelect::Of (score).DeselectItems();
    CSelect::Of (score).AddItem (tuplets[0], 0, score.GetTrkBar (0, 0), false);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type != TUPLET_OBJ)
            item->DeSelect();

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, EDIT_TUPLET, 0); });
    for (CTuplet* tuplet : TupletsOf (score))
    {
        EXPECT_EQ (tuplet->m_tupletTop, 3);
        EXPECT_EQ (tuplet->m_tupletFlags & CEditTupletTask::STYLE_BITS, CTuplet::HAS_SLUR | CTuplet::SHOW_SECOND);
    }
    EXPECT_EQ (TupletsOf (score)[1]->m_tupletFlags & ~CEditTupletTask::STYLE_BITS, otherBits);
}

// A grace note selected with three eighths stays out of the triplet: the
// tuplet over the eighths leaves it without the tuplet flag and numbers,
// and it still plays before the second eighth.
TEST_F (TupletTasksTest, GraceNoteInsideTheSelectionStaysOutOfTheTriplet)
{
    CScore score;
    std::vector<TaskFixture::TNote> notes;
    for (int i = 0; i < 8; ++i)
        notes.push_back ({ 0, 0, i * 240, EIGHTH_NOTE_INDEX, i % 2 == 0 ? 72 : 74 });
    TaskFixture::TNote grace { 0, 0, 240, EIGHTH_NOTE_INDEX, 77 };
    grace.grace = true;
    notes.push_back (grace);
    TaskFixture::Build (score, 1, 1, notes);
    const auto graceNote = [&]() -> CRawNote* {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
                return static_cast<CRawNote*> (item);
        return nullptr;
    };
    ASSERT_NE (graceNote(), nullptr);
    SelectClocks (score, { 0, 240, 480 });
    CSelect::Of (score).AddItem (graceNote(), CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, TRIPLET, 0); });
    ASSERT_EQ (TupletsOf (score).size(), 1u);
    CRawNote* after = graceNote();
    ASSERT_NE (after, nullptr);
    EXPECT_FALSE (after->HasFlag (CRawHead::HAS_TUPLET));
    EXPECT_EQ (after->m_tupletTop, 0);
    EXPECT_EQ (after->m_tupletBot, 0);
    for (const int clock : { 0, 160, 320 })
    {
        auto* note = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
        ASSERT_NE (note, nullptr) << clock;
        EXPECT_TRUE (note->HasFlag (CRawHead::HAS_TUPLET)) << clock;
    }
}
