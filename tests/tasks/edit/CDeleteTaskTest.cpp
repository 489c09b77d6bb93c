// "Cut Items", "Clear Items" and "Delete" on a laid-out score, run through
// CScore::DoTask and checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "commands/DocumentSeams.h"
#include "commands/EditMenuDispatch.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "items/CData.h"
#include "model/score/CBar.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CClipboardWriter.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ClipboardBlock.h"
#include "tasks/edit/CDeleteTask.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int DEL_QUARTER = QUARTER_NOTE_INDEX;

    // Runs a delete command on the score's selection, keeping it (-1) so
    // that undo gives back the selected state byte for byte.
    void RunDelete (CScore& score, int command, const char* name, int parameter = -1)
    {
        auto* task = new CDeleteTask;
        task->CommandTask (&score, name, command, parameter);
        score.DoTask (task);
    }

    // The live notes and rests of voice 0 as (type, clock) pairs.
    std::vector<std::pair<int, int>> HeadsOf (CScore& score, int bar)
    {
        std::vector<std::pair<int, int>> heads;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->IsNoteOrRest() && item->GetVoice() == 0)
                heads.emplace_back (static_cast<int> (item->m_type), static_cast<int> (item->m_clock));
        return heads;
    }

    class DeleteTaskTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Clearing notes of the voice in a bar (a quarter at 0 and 480, a half at
// 960) leaves rests in their time and the other notes at their clocks: the
// notes after the first give a quarter rest at 480 and a half rest at 960,
// the middle note a quarter rest with the half note still at 960; a voice
// left with no note gets no rest records (its empty measure shows the
// track's whole rest). The next bar and the clipboard are left as they were.
TEST_F (DeleteTaskTest, ClearFillsTheGapWithRests)
{
    constexpr int N = static_cast<int> (NOTE_OBJ);
    constexpr int R = static_cast<int> (REST_OBJ);
    const struct
    {
        const char* what;
        std::vector<int> cleared;
        std::vector<std::pair<int, int>> left;
        std::vector<int> restValues;
    } cases[] = {
        { "the notes after the first", { 480, 960 }, { { N, 0 }, { R, 480 }, { R, 960 } }, { DEL_QUARTER, HALF_NOTE_INDEX } },
        { "the middle note", { 480 }, { { N, 0 }, { R, 480 }, { N, 960 } }, { DEL_QUARTER } },
        { "every note", { 0, 480, 960 }, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, DEL_QUARTER, 72 }, { 0, 0, 480, DEL_QUARTER, 74 },
                                           { 0, 0, 960, HALF_NOTE_INDEX, 76 }, { 0, 1, 0, DEL_QUARTER, 72 } });
        TaskFixture::Select (score, 0, 1, 0);
        ASSERT_TRUE (CopySelectionToClipboard());
        const std::vector<std::uint8_t> before (gClipboard.m_pData, gClipboard.m_pData + gClipboard.m_size);
        CSelect::Of (score).DeselectItems();
        for (int clock : c.cleared)
            TaskFixture::Select (score, 0, 0, clock);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunDelete (score, CDeleteTask::CMD_CLEAR, "Clear Items"); });

        EXPECT_EQ (HeadsOf (score, 0), c.left);
        std::vector<int> restValues;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == REST_OBJ)
                restValues.push_back (reinterpret_cast<const CRawHead&> (*item).GetValueIndex());
        EXPECT_EQ (restValues, c.restValues);
        EXPECT_EQ (TaskFixture::HeadAt (score, 0, 1, 0)->m_type, NOTE_OBJ) << "the next bar keeps its note";
        EXPECT_EQ (score.GetUndoText(), "Undo Clear Items");
        EXPECT_EQ (std::vector<std::uint8_t> (gClipboard.m_pData, gClipboard.m_pData + gClipboard.m_size), before)
            << "Clear leaves the clipboard alone";
    }
}

// "Cut" copies before it deletes: the clipboard holds the deleted note.
TEST_F (DeleteTaskTest, CutLeavesTheItemsInTheClipboard)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, DEL_QUARTER, 72 }, { 0, 0, 480, DEL_QUARTER, 74 } });
    TaskFixture::Select (score, 0, 0, 480);
    ASSERT_TRUE (CopySelectionToClipboard());
    TaskFixture::ExpectUndoRedoExact (score, [&] { RunDelete (score, CDeleteTask::CMD_CUT, "Cut Items"); });

    EXPECT_EQ (TaskFixture::HeadAt (score, 0, 0, 480)->m_type, REST_OBJ);
    EXPECT_EQ (TaskFixture::HeadAt (score, 0, 0, 0)->m_type, NOTE_OBJ);
    ASSERT_FALSE (gClipboard.IsEmpty());
    EXPECT_EQ (gClipboard.m_pData[ClipboardLayout::HAS_NOTES], 1);
    EXPECT_EQ (gClipboard.ReadInt (ClipboardLayout::FIRST_CLOCK), 480);
    const int at = ClipboardLayout::HEADER_SIZE + gClipboard.ReadInt (ClipboardLayout::BAR_BLOCK_SIZE)
                 + ClipboardLayout::TRKBAR_ITEMS;
    const auto& copy = *reinterpret_cast<const CRawNote*> (gClipboard.m_pData + at);
    EXPECT_EQ (copy.m_type, NOTE_OBJ);
    EXPECT_EQ (copy.m_firstPart.m_pitch, 74);
    EXPECT_EQ (score.GetUndoText(), "Undo Cut Items");
}

// "Duplicate Notes" on a chord of three equal heads leaves one head; a
// chord of different heads keeps them all.
TEST_F (DeleteTaskTest, DuplicateHeadsGo)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, DEL_QUARTER, 72 }, { 0, 0, 480, DEL_QUARTER, 72 },
                                       { 0, 0, 480, DEL_QUARTER, 76, true } });
    auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    ASSERT_EQ (note->m_numParts, 1);
    // Two more heads equal to the first.
    CItemArray& items = *score.GetTrkBar (0, 0)->GetItems();
    for (int i = 0; i < 2; ++i)
    {
        note = reinterpret_cast<CRawNote*> (items.ResizeItem (note, CRawNote::PART_SIZE));
        ASSERT_NE (note, nullptr);
        auto* bytes = reinterpret_cast<std::uint8_t*> (note);
        *reinterpret_cast<THeadPart*> (bytes + CRawNote::FIXED_SIZE + note->m_numParts * CRawNote::PART_SIZE) = note->m_firstPart;
        note->m_numParts = static_cast<std::uint8_t> (note->m_numParts + 1);
    }
    ASSERT_EQ (note->m_numParts, 3);
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunDelete (score, CDeleteTask::CMD_DUPLICATES, "Delete"); });

    EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0))->m_numParts, 1);
    EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480))->m_numParts, 2);
}

// The Edit menu's "Copy" fills the clipboard (and the shell's size of it);
// its "Cut" copies the selection, then deletes it as one undoable edit.
TEST_F (DeleteTaskTest, EditMenuCopyAndCut)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, DEL_QUARTER, 72 }, { 0, 0, 480, DEL_QUARTER, 74 } });
    TaskFixture::Select (score, 0, 0, 480);
    constexpr int EDIT_CUT = 0x2110, EDIT_COPY = 0x2111;

    DoEditCommand (gOpenScores, EDIT_COPY, -1);
    ASSERT_FALSE (gClipboard.IsEmpty());
    EXPECT_EQ (gClipboardSize, gClipboard.m_size);
    EXPECT_EQ (score.GetNumUndoTasks(), 0) << "a copy is no edit";

    FreeClipboard();
    DoEditCommand (gOpenScores, EDIT_CUT, -1);
    ASSERT_FALSE (gClipboard.IsEmpty());
    EXPECT_EQ (gClipboard.ReadInt (ClipboardLayout::FIRST_CLOCK), 480);
    EXPECT_EQ (TaskFixture::HeadAt (score, 0, 0, 480)->m_type, REST_OBJ);
    EXPECT_EQ (score.GetUndoText(), "Undo Cut Items");
}

// With "Space" on, clearing a bar full of sixteenths gives the room it
// needed back to the system: the bar gets narrower, its neighbour wider.
// With "Space" off the widths stay. Undo gives the widths back.
TEST_F (DeleteTaskTest, ClearRespacesTheSystem)
{
    for (const bool space : { true, false })
    {
        SCOPED_TRACE (space ? "Space on" : "Space off");
        ResetProgramGlobals();
        gPrefs.m_space = space;
        CScore score;
        std::vector<TaskFixture::TNote> notes;
        for (int n = 0; n < 16; ++n)
            notes.push_back ({ 0, 0, n * 120, SIXTEENTH_NOTE_INDEX, 72 });
        notes.push_back ({ 0, 1, 0, WHOLE_NOTE_INDEX, 74 });
        TaskFixture::Build (score, 1, 2, notes);
        ASSERT_EQ (score.GetBar (0)->m_lineIndex, score.GetBar (1)->m_lineIndex);
        const int before = score.GetBar (0)->GetWidth();
        for (int n = 0; n < 16; ++n)
            TaskFixture::Select (score, 0, 0, n * 120);

        TaskFixture::ExpectUndoRedoExact (score, [&] { RunDelete (score, CDeleteTask::CMD_CLEAR, "Clear Items"); });

        if (space)
            EXPECT_LT (score.GetBar (0)->GetWidth(), before);
        else
            EXPECT_EQ (score.GetBar (0)->GetWidth(), before);
    }
}

// Clearing a slur that reaches three bars on saves those bars before its
// end note lets go of it: undo gives every bar back exactly.
TEST_F (DeleteTaskTest, ClearedSlurReachingFarBarsUndoes)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 }, { 0, 1, 0, WHOLE_NOTE_INDEX, 74 },
                                       { 0, 2, 0, WHOLE_NOTE_INDEX, 76 }, { 0, 3, 0, WHOLE_NOTE_INDEX, 77 } });
    auto* from = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    auto* to = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 3, 0));
    const int fromSlot = from->m_slot;
    const int toSlot = to->m_slot;
    from->SetLink (CRawNote::SLUR_OUT, true);
    to->SetLink (CRawNote::SLUR_IN, true);
    CBarItem* slur = score.GetTrkBar (0, 0)->CreateItem (SLUR_OBJ, 0);
    ASSERT_NE (slur, nullptr);
    slur->m_slot = static_cast<std::int16_t> (fromSlot);
    slur->SetEnd (3, toSlot);
    score.RecalcBars();
    CSelect::Of (score).AddItem (slur, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);

    TaskFixture::ExpectUndoRedoExact (score, [&] { RunDelete (score, CDeleteTask::CMD_CLEAR, "Clear Items"); });

    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        EXPECT_NE (item->m_type, SLUR_OBJ);
}

// While the tool's item filter is set, only MIDI data items of the
// selection are deleted; the selected note stays.
TEST_F (DeleteTaskTest, ItemFilterDeletesOnlyDataItems)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    auto* data = reinterpret_cast<CData*> (trkBar.GetItems()->InsertSpace (480, CData::RECORD_LENGTH, true));
    ASSERT_NE (data, nullptr);
    data->m_type = CONTROLLER_OBJ;
    data->m_clock = 480;
    data->SetData (7, 100);
    CSelect::Of (score).AddItem (data, CSelect::ALL_PARTS, &trkBar, false);
    TaskFixture::Select (score, 0, 0, 0);
    gToolState.m_itemFilter = static_cast<int> (CONTROLLER_OBJ);

    RunDelete (score, CDeleteTask::CMD_CLEAR, "Clear Items");

    int notes = 0, controllers = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
    {
        notes += item->m_type == NOTE_OBJ ? 1 : 0;
        controllers += item->m_type == CONTROLLER_OBJ ? 1 : 0;
    }
    EXPECT_EQ (notes, 1);
    EXPECT_EQ (controllers, 0);
}
