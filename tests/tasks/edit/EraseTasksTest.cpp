// The eraser's tasks on a laid-out score, begun through DoCommand as the
// page view's erase tool does (its last hit set by hand), each checked
// through undo and redo byte for byte.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "notation/TNoteMark.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CEraseBarTask.h"
#include "tasks/edit/CEraseBracketTask.h"
#include "tasks/edit/CEraseInstrumentNameTask.h"
#include "tasks/edit/CEraseTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int ERASE_Q = QUARTER_NOTE_INDEX;

    class EraseTasksTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            TaskFixture::Build (m_score, 2, 4, { { 0, 0, 0, ERASE_Q, 72 }, { 0, 0, 0, ERASE_Q, 76, true },
                                                 { 0, 0, 480, ERASE_Q, 74 }, { 0, 1, 0, ERASE_Q, 72 },
                                                 { 1, 0, 0, ERASE_Q, 60 } });
        }

        // The eraser's hit, the pressed measure made current, then the command.
        void Erase (int command, int track, int bar, CScoreItem* item, int part, int kind)
        {
            m_score.SetCurPosition (track, 0, bar, 0);
            gHitItem = item;
            gHitPart = part;
            gHitIndex = kind;
            gHitBar = m_score.GetBar (bar);
            DoCommand (gOpenScores, command, -1);
        }

        // Lays the score out again after a change made by hand, as the
        // fixture does after building it.
        void Settle()
        {
            m_score.RecalcBars();
            m_score.UpdateLayout();
            m_score.RelinkAll (false);
            m_score.SyncEmbeddedPage();
        }

        // The last measure of the first system.
        int LastBarOfFirstSystem()
        {
            const CLine& line = *m_score.GetLine (0);
            return line.m_firstBar + line.m_numBars - 1;
        }

        CScore m_score;
    };
}

// The barline rule: the measure's own low bits go first, a code of high
// bits only becomes 0, and a plain code becomes the final line 0x60 where
// the system ends or the next measure has no bits of its own to give up.
TEST_F (EraseTasksTest, BarlineCodeRule)
{
    ASSERT_GE (m_score.GetNumBars(), 4);
    const int systemEnd = LastBarOfFirstSystem();
    ASSERT_GE (systemEnd, 1) << "the fixture needs a system of two measures or more";

    struct TCase
    {
        const char* what;
        int bar;
        std::uint8_t code;
        std::uint8_t nextCode;
        std::uint8_t expected;
        std::uint8_t expectedNext;
    };
    const TCase cases[] = {
        { "low bits cleared", 0, 0x32, 0x00, 0x30, 0x00 },
        { "high bits only", 0, 0x30, 0x00, 0x00, 0x00 },
        { "plain code ending its system", systemEnd, 0x00, 0x00, 0x60, 0x00 },
        { "plain code, next measure's left barline goes", 0, 0x00, 0x02, 0x00, 0x00 },
        { "plain code, nothing next", 0, 0x00, 0x00, 0x60, 0x00 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_score.GetBar (c.bar)->m_barTypes = c.code;
        if (CBar* next = m_score.GetBar (c.bar + 1); next != nullptr && c.bar != systemEnd)
            next->m_barTypes = c.nextCode;
        Settle();
        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            Erase (CEraseBarTask::CMD_ERASE_BAR_ITEM, 0, c.bar, m_score.GetBar (c.bar), 0, CBarHitTest::KIND_BARLINE_TOP);
        });
        EXPECT_EQ (m_score.GetBar (c.bar)->m_barTypes, c.expected);
        if (c.bar != systemEnd)
        {
            EXPECT_EQ (m_score.GetBar (c.bar + 1)->m_barTypes, c.expectedNext);
        }
        EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Measure Item");
        m_score.GetBar (c.bar)->m_barTypes = 0;
        if (CBar* next = m_score.GetBar (c.bar + 1))
            next->m_barTypes = 0;
    }
}

// A clef or key signature erased in a measure takes the courtesy code
// (high bits 0x10) off the measure before it, keeping its left barline.
TEST_F (EraseTasksTest, ClefAndKeyTakeThePreviousCourtesyCode)
{
    for (const TItemType type : { CLEF_OBJ, KEYSIG_OBJ })
    {
        SCOPED_TRACE (static_cast<int> (type));
        RawItems::TBytes bytes = type == CLEF_OBJ ? RawItems::Clef (480, 256, 1) : RawItems::Record (type, 40, 480, 256);
        CItemArray& items = *m_score.GetTrkBar (0, 2)->GetItems();
        CBarItem* inserted = items.InsertItemByClock (RawItems::Item (bytes));
        ASSERT_NE (inserted, nullptr);
        int at = 0;
        while (items.GetItemAt (at) != inserted)
            ++at;
        m_score.GetBar (1)->m_barTypes = 0x12;
        Settle();

        TaskFixture::ExpectUndoRedoExact (m_score, [&] {
            Erase (CEraseTask::CMD_ERASE_ITEMS, 0, 2, items.GetItemAt (at), WHOLE_ITEM_PART, 0);
        });
        EXPECT_EQ (m_score.GetBar (1)->m_barTypes, 0x02);
        for (CBarItem* item : m_score.GetTrkBar (0, 2)->GetItems()->GetLiveRecords())
            EXPECT_NE (item->m_type, type);
        EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Items");
        m_score.GetBar (1)->m_barTypes = 0;
    }
}

// One head of a chord goes and the others stay; the whole-note hit takes
// every head and, with "Rests" on, a rest takes the note's place.
TEST_F (EraseTasksTest, NoteHeads)
{
    gPrefs.m_rests = true;
    auto* chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    ASSERT_NE (chord, nullptr);
    ASSERT_EQ (chord->m_numParts, 2);
    const int upper = chord->GetPart (0)->m_pitch == 76 ? 0 : 1;

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Erase (CEraseTask::CMD_ERASE_ITEMS, 0, 0, TaskFixture::HeadAt (m_score, 0, 0, 0), upper, 0);
    });
    chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    ASSERT_NE (chord, nullptr);
    EXPECT_EQ (chord->m_type, NOTE_OBJ);
    ASSERT_EQ (chord->m_numParts, 1);
    EXPECT_EQ (chord->GetPart (0)->m_pitch, 72);

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Erase (CEraseTask::CMD_ERASE_ITEMS, 0, 0, TaskFixture::HeadAt (m_score, 0, 0, 480), WHOLE_ITEM_PART, 0);
    });
    CBarItem* after = TaskFixture::HeadAt (m_score, 0, 0, 480);
    ASSERT_NE (after, nullptr) << "a rest fills the place";
    EXPECT_EQ (after->m_type, REST_OBJ);
    EXPECT_EQ (TaskFixture::HeadAt (m_score, 0, 0, 0)->m_type, NOTE_OBJ);
}

// The whole chord on the first beat erased with "Rests" on: a quarter rest
// takes its time and the note after it keeps its clock.
TEST_F (EraseTasksTest, ErasedNoteLeavesLaterNotesInPlace)
{
    gPrefs.m_rests = true;
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Erase (CEraseTask::CMD_ERASE_ITEMS, 0, 0, TaskFixture::HeadAt (m_score, 0, 0, 0), WHOLE_ITEM_PART, 0);
    });
    CBarItem* first = TaskFixture::HeadAt (m_score, 0, 0, 0);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->m_type, REST_OBJ);
    EXPECT_EQ (reinterpret_cast<const CRawHead&> (*first).GetValueIndex(), ERASE_Q);
    CBarItem* second = TaskFixture::HeadAt (m_score, 0, 0, 480);
    ASSERT_NE (second, nullptr);
    ASSERT_EQ (second->m_type, NOTE_OBJ);
    EXPECT_EQ (reinterpret_cast<const CRawNote&> (*second).GetPart (0)->m_pitch, 74);
}

// The eraser pressed on a mark takes that mark and leaves the heads and
// the other marks; a mark index the note lacks changes and files nothing.
TEST_F (EraseTasksTest, MarkOfANote)
{
    CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
    auto* chord = reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    ASSERT_NE (chord, nullptr);
    for (const int code : { 25, 16 })
    {
        TNoteMark mark {};
        mark.m_code = static_cast<std::uint8_t> (code);
        mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (code));
        chord = chord->AddMark (*trkBar.GetItems(), mark);
        ASSERT_NE (chord, nullptr);
    }
    Settle();
    gHitArea = HIT_AREA_MARK;

    const int filed = m_score.GetNumUndoTasks();
    Erase (CEraseTask::CMD_ERASE_ITEMS, 0, 0, TaskFixture::HeadAt (m_score, 0, 0, 0), 2, 0);
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
    EXPECT_EQ (reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetNumMarks(), 2);

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Erase (CEraseTask::CMD_ERASE_ITEMS, 0, 0, TaskFixture::HeadAt (m_score, 0, 0, 0), 0, 0);
    });
    gHitArea = HIT_AREA_HEAD;
    auto* after = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (after->m_numParts, 2) << "both heads stay";
    ASSERT_EQ (after->GetNumMarks(), 1);
    EXPECT_EQ (after->GetMark (0)->m_code, 16);
}

// "Erase" on the instrument name is filed at once; undo brings the text
// and its placement back, redo takes them away again.
TEST_F (EraseTasksTest, InstrumentName)
{
    TTitleText name;
    name.SetText ("Violin I");
    name.m_xOffset = 120;
    name.m_yOffset = -40;
    name.m_allPages = 1;
    m_score.SetInstrumentNameText (name);

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        auto* task = new CEraseInstrumentNameTask;
        task->BeginTask (&m_score, "Erase");
        task->EraseName();
        m_score.AddUndoTask (task);
    });
    TTitleText now;
    m_score.GetInstrumentNameText (now);
    EXPECT_EQ (now.GetText(), "");
    EXPECT_EQ (now.m_xOffset, 0);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Erase");

    m_score.Undo();
    m_score.GetInstrumentNameText (now);
    EXPECT_EQ (now.GetText(), "Violin I");
    EXPECT_EQ (now.m_xOffset, 120);
    EXPECT_EQ (now.m_yOffset, -40);
    EXPECT_EQ (now.m_allPages, 1);
}

// A hit point leaves the marker list under "Remove Hit Point"; an index
// past the list removes nothing and files nothing.
TEST_F (EraseTasksTest, HitPoints)
{
    for (int n = 0; n < 2; ++n)
    {
        RawItems::TBytes record = RawItems::Record (HITPOINT_OBJ, 120, n * 100, 0);
        m_score.AddHitPoint (RawItems::Item (record));
    }
    const auto second = m_score.GetHitPoint (1);

    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Erase (CEraseBarTask::CMD_ERASE_BAR_ITEM, 0, 0, m_score.GetBar (0), 0, CBarHitTest::KIND_HIT_POINT);
    });
    ASSERT_EQ (m_score.GetNumHitPoints(), 1);
    EXPECT_EQ (m_score.GetHitPoint (0), second);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Remove Hit Point");

    const int filed = m_score.GetNumUndoTasks();
    Erase (CEraseBarTask::CMD_ERASE_BAR_ITEM, 0, 0, m_score.GetBar (0), 5, CBarHitTest::KIND_HIT_POINT);
    EXPECT_EQ (m_score.GetNumHitPoints(), 1);
    EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
}

// Erasing a bracket entry the staff holds removes it in every system; an
// entry past the staff's entries changes nothing and files nothing.
TEST_F (EraseTasksTest, BracketEntries)
{
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        CStaff& top = *m_score.GetLine (l)->GetStaff (0);
        top.m_brackets[0] = TBracket { TBracket::HOOKED, 1, 0, 0, 40, -200 };
        top.m_brackets[1] = TBracket { TBracket::BRACE, 1, 0, 0, 40, -400 };
    }
    Settle();
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetNumUndoTasks();

    for (const int bad : { 9, 2, -1 })
    {
        Erase (CEraseBracketTask::CMD_ERASE_BRACKET, 0, 0, nullptr, bad, 0);
        EXPECT_EQ (m_score.GetNumUndoTasks(), filed) << bad;
        EXPECT_EQ (TaskFixture::Capture (m_score), before) << bad;
    }

    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Erase (CEraseBracketTask::CMD_ERASE_BRACKET, 0, 0, nullptr, 0, 0); });
    for (int l = 0; l < m_score.GetNumLines(); ++l)
    {
        const CStaff& top = *m_score.GetLine (l)->GetStaff (0);
        EXPECT_EQ (top.m_brackets[0].type, TBracket::BRACE) << "the later entry moves up";
        EXPECT_EQ (top.m_brackets[1].type, TBracket::NONE);
    }
    EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Bracket");
}

// "Break Barline" stops the pressed staff's barlines at its bottom line in
// every system; "Delete Ending" takes the ending out of its measure.
TEST_F (EraseTasksTest, JoinedBarlineAndEnding)
{
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->GetStaff (0)->m_flagsA |= CStaff::FLAGA_CONNECTED;
    RawItems::TBytes ending = RawItems::Record (ENDING_OBJ, 114, 0, 0);
    ending[EndingField::KIND] = CBar::JUMP_ENDING_1;
    ASSERT_NE (m_score.GetBar (1)->AddBarItem (RawItems::Item (ending)), nullptr);
    Settle();

    TaskFixture::ExpectUndoRedoExact (m_score, [&] { Erase (0x3400, 0, 1, nullptr, 0, 0); });
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        EXPECT_EQ (m_score.GetLine (l)->GetStaff (0)->m_flagsA & CStaff::FLAGA_CONNECTED, 0) << l;
    EXPECT_EQ (m_score.GetUndoText(), "Undo Break Barline");

    CBarItem* found = m_score.GetBar (1)->FindEnding();
    ASSERT_NE (found, nullptr);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Erase (CEraseBarTask::CMD_ERASE_ENDING, 0, 1, found, 0, CBarHitTest::KIND_ENDING);
    });
    EXPECT_EQ (m_score.GetBar (1)->FindEnding(), nullptr);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Ending");
}
