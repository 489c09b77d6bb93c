// The ottava and barre edits through the command router, the dialogs
// answered by the test as their controls would.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CBarre.h"
#include "items/COttava.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddOttavaTask.h"
#include "tasks/edit/CEditBarreTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int OTTAVA_DIALOG = 0x2575;
    constexpr int OTTAVA_ALTA = 0x3500;
    constexpr int OTTAVA_BASSA = 0x3501;
    constexpr int EDIT_OTTAVA = 0x330C;
    constexpr int EDIT_BARRE = 0x3301;

    using NoteItemEditing::ItemsOf;
    using NoteItemEditing::MakeCurrent;

    // Quarters on every beat of two measures of one track.
    void BuildQuarters (CScore& score, int tracks = 1)
    {
        std::vector<TaskFixture::TNote> notes;
        for (int t = 0; t < tracks; ++t)
            for (int bar = 0; bar < 2; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ t, bar, beat * 480, QUARTER_NOTE_INDEX, beat % 2 == 0 ? 72 : 76 });
        TaskFixture::Build (score, tracks, 2, notes);
    }

    COttava& OnlyOttava (CScore& score, int bar)
    {
        const auto ottavas = ItemsOf (score, 0, bar, OTTAVA_OBJ);
        if (ottavas.size() != 1)
            throw std::runtime_error ("not one ottava");
        return *static_cast<COttava*> (ottavas.front());
    }

    class OttavaBarreTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// Without a selected note an ottava covers the context's whole measure; 8vb
// lies below the staff and 8va above, each one undo step named "Edit
// Ottava".
TEST_F (OttavaBarreTasksTest, OttavaOverTheCursorsMeasure)
{
    struct TCase
    {
        int command;
        int kind;
        bool below;
    };
    for (const TCase c : { TCase { OTTAVA_ALTA, COttava::OTTAVA_ALTA, false }, TCase { OTTAVA_BASSA, COttava::OTTAVA_BASSA, true } })
    {
        CScore score;
        BuildQuarters (score);
        score.GetContext().m_track = 0;
        score.GetContext().m_measure = 1;
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, c.command, -1); });
        EXPECT_EQ (score.GetUndoText(), "Undo Edit Ottava");

        const COttava& ottava = OnlyOttava (score, 1);
        EXPECT_TRUE (ItemsOf (score, 0, 0, OTTAVA_OBJ).empty());
        EXPECT_EQ (ottava.GetOttavaType(), c.kind);
        EXPECT_EQ (ottava.m_slot, 0);
        EXPECT_EQ (ottava.m_endSlot, 1023);
        EXPECT_EQ (ottava.m_endBar, 0);
        EXPECT_EQ (ottava.m_ottavaFlags & 0x0F, COttava::DASHED | COttava::SHOW_VA | COttava::SHOW_BRACKETS | COttava::COURTESY);
        EXPECT_EQ (ottava.m_pitchOffset, c.kind == COttava::OTTAVA_ALTA ? 12 : -12);
        // Fitting only moves the line further from the notes.
        EXPECT_EQ (ottava.m_vOffset > 0, c.below) << ottava.m_vOffset;
    }
}

// Over selected notes the line runs from the first note's slot to a short
// width past the last one, across the measures; the notes are deselected.
TEST_F (OttavaBarreTasksTest, OttavaOverTheSelection)
{
    CScore score;
    BuildQuarters (score);
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::Select (score, 0, 1, 960);
    const int firstSlot = TaskFixture::HeadAt (score, 0, 0, 480)->m_slot;
    const int lastSlot = TaskFixture::HeadAt (score, 0, 1, 960)->m_slot;

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, OTTAVA_ALTA, -1); });

    const COttava& ottava = OnlyOttava (score, 0);
    EXPECT_EQ (ottava.m_slot, firstSlot);
    EXPECT_EQ (ottava.m_endBar, 1);
    EXPECT_GT (ottava.m_endSlot, lastSlot);
    EXPECT_LT (ottava.m_endSlot, lastSlot + 40);
    EXPECT_EQ (CSelect::Of (score).m_numSelected, 0);
}

// "Ottava..." asks its dialog: cancelled, nothing happens; Done with 15ma
// and no brackets adds that line.
TEST_F (OttavaBarreTasksTest, OttavaDialogDecides)
{
    CScore score;
    BuildQuarters (score);
    TaskFixture::Select (score, 0, 0, 0);
    const TaskFixture::TState before = TaskFixture::Capture (score);
    gNoteItemDialogLinks.runOttavaDlg = nullptr;
    DoCommand (gOpenScores, OTTAVA_DIALOG, -1);
    EXPECT_EQ (TaskFixture::Capture (score), before) << "no dialog: cancelled";
    EXPECT_EQ (score.GetNumUndoTasks(), 0);

    bool answer = false;
    gNoteItemDialogLinks.runOttavaDlg = [&] (CAddOttavaTask& task) {
        EXPECT_EQ (task.m_kind, COttava::OTTAVA_ALTA);
        task.m_kind = COttava::QUINDICESIMA_ALTA;
        task.m_bBrackets = 0;
        return answer;
    };
    DoCommand (gOpenScores, OTTAVA_DIALOG, -1);
    EXPECT_EQ (TaskFixture::Capture (score), before) << "cancelled";
    EXPECT_EQ (score.GetNumUndoTasks(), 0);

    answer = true;
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, OTTAVA_DIALOG, -1); });
    const COttava& ottava = OnlyOttava (score, 0);
    EXPECT_EQ (ottava.GetOttavaType(), COttava::QUINDICESIMA_ALTA);
    EXPECT_FALSE (ottava.HasFlag (COttava::SHOW_BRACKETS));
    EXPECT_EQ (ottava.m_pitchOffset, 24);
}

// Editing an 8va: the dialog starts from the item; 15ma gives pitch offset
// 24 and 8vb -12; a cancelled edit leaves the item as it was although the
// dialog wrote into the task.
TEST_F (OttavaBarreTasksTest, EditOttavaKindAndPitchOffset)
{
    struct TCase
    {
        int kind;
        bool done;
        int pitchOffset;
    };
    const TCase cases[] = {
        { COttava::QUINDICESIMA_ALTA, true, 24 },
        { COttava::OTTAVA_BASSA, true, -12 },
        { COttava::QUINDICESIMA_ALTA, false, 12 },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        BuildQuarters (score);
        score.GetContext().m_measure = 0;
        DoCommand (gOpenScores, OTTAVA_ALTA, -1);
        COttava& ottava = OnlyOttava (score, 0);
        MakeCurrent (score, 0, 0, ottava);
        const std::vector<std::uint8_t> kept (reinterpret_cast<std::uint8_t*> (&ottava),
                                              reinterpret_cast<std::uint8_t*> (&ottava) + sizeof (COttava));

        gNoteItemDialogLinks.runOttavaDlg = [&] (CAddOttavaTask& task) {
            EXPECT_EQ (task.m_kind, COttava::OTTAVA_ALTA);
            EXPECT_EQ (task.m_bDashed, 1);
            EXPECT_FALSE (task.m_targetRect.isEmpty());
            task.m_kind = c.kind;
            task.m_bDashed = 0;
            return c.done;
        };
        if (! c.done)
        {
            const int filed = score.GetNumUndoTasks();
            DoCommand (gOpenScores, EDIT_OTTAVA, -1);
            EXPECT_EQ (score.GetNumUndoTasks(), filed);
            EXPECT_EQ (std::memcmp (&OnlyOttava (score, 0), kept.data(), kept.size()), 0);
            continue;
        }
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_OTTAVA, -1); });
        const COttava& edited = OnlyOttava (score, 0);
        EXPECT_EQ (edited.GetOttavaType(), c.kind);
        EXPECT_EQ (edited.m_pitchOffset, c.pitchOffset);
        EXPECT_FALSE (edited.HasFlag (COttava::DASHED));
        EXPECT_TRUE (edited.HasFlag (COttava::SHOW_VA));
    }
}

// The first barre after start opens with "1/2 BII", dashed, brackets, fret
// 1 and strings "1/2"; it is placed over the selected notes at staff
// position 8 with its text flag from the kind.
TEST_F (OttavaBarreTasksTest, FirstBarreTakesTheFirstUseSettings)
{
    CScore score;
    BuildQuarters (score);
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 960);
    TBarreSettings seen {};
    bool seenEnabled = true;
    gNoteItemDialogLinks.runBarreDlg = [&] (TBarreSettings& settings, bool enabled) {
        seen = settings;
        seenEnabled = enabled;
        return true;
    };
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, EDIT_BARRE, CBarre::ORDINARY); });
    EXPECT_EQ (seen.style, 1);
    EXPECT_EQ (seen.lineType, 1);
    EXPECT_EQ (seen.brackets, 1);
    EXPECT_EQ (seen.fret, 1);
    EXPECT_EQ (seen.strings, 3);
    EXPECT_FALSE (seenEnabled) << "kind 0: the kind-bound controls are greyed";

    const auto barres = ItemsOf (score, 0, 0, BARRE_OBJ);
    ASSERT_EQ (barres.size(), 1u);
    const auto& barre = *static_cast<const CBarre*> (barres.front());
    EXPECT_EQ (barre.m_clock, 0);
    EXPECT_EQ (barre.m_endSlot, TaskFixture::HeadAt (score, 0, 0, 960)->m_slot);
    EXPECT_EQ (barre.m_startSPos, 8);
    EXPECT_EQ (barre.m_endSPos, 8);
    EXPECT_EQ (barre.GetFret(), 1);
    EXPECT_EQ (barre.GetLineType(), 1);
    EXPECT_EQ (barre.GetLetterStyle(), 1);
    EXPECT_EQ (barre.m_amount, 3);
    EXPECT_TRUE (barre.HasFlag (CBarre::SHOW_BRACKETS));
    EXPECT_TRUE (barre.HasFlag (CBarre::SHOW_TEXT));
}

// A cancelled edit after a fret change leaves the barre as it was, while the
// next new barre starts with that fret; a done edit never changes the text
// flag.
TEST_F (OttavaBarreTasksTest, BarreEditKeepsTheTextFlagAndCancelKeepsTheSettings)
{
    CScore score;
    BuildQuarters (score);
    TaskFixture::Select (score, 0, 0, 0);
    gNoteItemDialogLinks.runBarreDlg = [] (TBarreSettings&, bool) { return true; };
    DoCommand (gOpenScores, EDIT_BARRE, 2);
    auto* barre = static_cast<CBarre*> (ItemsOf (score, 0, 0, BARRE_OBJ).at (0));
    EXPECT_FALSE (barre->HasFlag (CBarre::SHOW_TEXT)) << "kind 2 shows no text";

    MakeCurrent (score, 0, 0, *barre);
    const std::vector<std::uint8_t> kept (reinterpret_cast<std::uint8_t*> (barre), reinterpret_cast<std::uint8_t*> (barre) + sizeof (CBarre));
    gNoteItemDialogLinks.runBarreDlg = [] (TBarreSettings& settings, bool enabled) {
        EXPECT_TRUE (enabled);
        settings.fret = 7;
        return false;
    };
    const int filed = score.GetNumUndoTasks();
    DoCommand (gOpenScores, EDIT_BARRE, CEditBarreTask::EDIT_CURRENT);
    EXPECT_EQ (score.GetNumUndoTasks(), filed);
    EXPECT_EQ (std::memcmp (barre, kept.data(), kept.size()), 0);
    EXPECT_EQ (gBarreSettings.fret, 7);

    gNoteItemDialogLinks.runBarreDlg = [] (TBarreSettings& settings, bool) {
        EXPECT_EQ (settings.fret, 7) << "the new barre starts from the last settings";
        return true;
    };
    TaskFixture::Select (score, 0, 1, 0);
    DoCommand (gOpenScores, EDIT_BARRE, CBarre::ORDINARY);
    ASSERT_EQ (ItemsOf (score, 0, 1, BARRE_OBJ).size(), 1u);
    EXPECT_EQ (static_cast<CBarre*> (ItemsOf (score, 0, 1, BARRE_OBJ)[0])->GetFret(), 7);

    barre = static_cast<CBarre*> (ItemsOf (score, 0, 0, BARRE_OBJ).at (0));
    MakeCurrent (score, 0, 0, *barre);
    gNoteItemDialogLinks.runBarreDlg = [] (TBarreSettings& settings, bool) {
        settings.lineType = 2;
        settings.fret = 12;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_BARRE, CEditBarreTask::EDIT_CURRENT); });
    barre = static_cast<CBarre*> (ItemsOf (score, 0, 0, BARRE_OBJ).at (0));
    EXPECT_EQ (barre->GetLineType(), 2);
    EXPECT_EQ (barre->GetFret(), 12);
    EXPECT_FALSE (barre->HasFlag (CBarre::SHOW_TEXT)) << "editing keeps the text flag";
}

// A new barre is placed as the slur family places its items: from the first
// selected note of the voice to the last, a lone note joined to the next
// note of its measure or to the first note of the next measure; it stays
// level at staff position 8.
TEST_F (OttavaBarreTasksTest, BarreTakesTheSlurFamilysPlacement)
{
    struct TCase
    {
        const char* name;
        std::vector<std::pair<int, int>> selected;  // bar, clock
        std::pair<int, int> end;                    // bar, clock of the end note
    };
    const TCase cases[] = {
        { "a lone note reaches the next note of its measure", { { 0, 0 } }, { 0, 480 } },
        { "a lone last note reaches the first note of the next measure", { { 0, 1440 } }, { 1, 0 } },
        { "two notes across the bar line", { { 0, 960 }, { 1, 480 } }, { 1, 480 } },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        CScore score;
        BuildQuarters (score);
        for (const auto& [bar, clock] : c.selected)
            TaskFixture::Select (score, 0, bar, clock);
        gNoteItemDialogLinks.runBarreDlg = [] (TBarreSettings&, bool) { return true; };
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, EDIT_BARRE, CBarre::ORDINARY); });
        EXPECT_EQ (score.GetUndoText(), "Undo Edit Barre");
        const int startBar = c.selected.front().first;
        const auto barres = ItemsOf (score, 0, startBar, BARRE_OBJ);
        ASSERT_EQ (barres.size(), 1u);
        const auto& barre = *static_cast<const CBarre*> (barres.front());
        EXPECT_EQ (barre.m_slot, TaskFixture::HeadAt (score, 0, startBar, c.selected.front().second)->m_slot);
        EXPECT_EQ (barre.m_endBar, c.end.first - startBar);
        EXPECT_EQ (barre.m_endSlot, TaskFixture::HeadAt (score, 0, c.end.first, c.end.second)->m_slot);
        EXPECT_EQ (barre.m_startSPos, CEditBarreTask::STAFF_POSITION);
        EXPECT_EQ (barre.m_endSPos, CEditBarreTask::STAFF_POSITION);
        EXPECT_TRUE (barre.HasFlag (CBarre::SHOW_TEXT));
    }
}
