// Entering and dragging notes with the mouse on a laid-out score, driven
// with synthetic page points through the drag protocol and the filing rule
// the page view uses.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "music/NoteNames.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "support/PopupMenuOnScreen.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CDragNoteTask.h"
#include "tasks/edit/CInsertNoteTask.h"
#include "ui/controls/CDialog.h"
#include "ui/dialogs/CTooManyBeats.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
    constexpr int DRAG_Q = QUARTER_NOTE_INDEX;

    // Note on and off events the track's note sending received.
    struct TSent
    {
        int pitch, velocity;
        friend bool operator== (const TSent&, const TSent&) = default;
    };
    std::vector<TSent> gSent;

    class DragNoteTaskTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            gSent.clear();
            gTaskLinks.playNote = [] (CTrack&, int pitch, int velocity, int) { gSent.push_back ({ pitch, velocity }); };
        }

        // The page point of head 0 of the note of voice 0 at a clock.
        juce::Point<int> PointOf (int bar, int clock)
        {
            auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, bar, clock));
            CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
            return { m_score.GetBar (bar)->PosToX (note->m_slot), staff.PosToY (note->GetPart (0)->m_sPos, 0, 0) };
        }

        // A press on head 0 of a note, as the page view begins a note drag.
        CDragNoteTask* PressNote (int bar, int clock, juce::Point<int> point)
        {
            gFoundTrkBar = m_score.GetTrkBar (0, bar);
            gHitPart = 0;
            gHitArea = HIT_AREA_HEAD;
            m_score.SetCurPosition (0, 0, bar, clock);
            auto* task = new CDragNoteTask;
            task->BeginTask (&m_score, "Drag", TaskFixture::HeadAt (m_score, 0, bar, clock));
            task->MouseDown (point);
            return task;
        }

        // A click with the note tool at a clock and staff position of measure 0.
        CInsertNoteTask* PressInsert (int clock, int sPos, int valueIndex, juce::Point<int> point)
        {
            m_score.SetCurPosition (0, 0, 0, 0);
            TScoreContext& ctx = m_score.m_context;
            ctx.m_hPos = m_score.GetBar (0)->ClockToPos (clock, true);
            ctx.m_sPos = sPos;
            ctx.m_voice = 0;
            ctx.m_valueIndex = valueIndex;
            auto* task = new CInsertNoteTask;
            if (! task->BeginTask (&m_score, "Insert Note", nullptr))
            {
                task->SwapUndoState();
                delete task;
                return nullptr;
            }
            task->MouseDown (point);
            return task;
        }

        // The release, then the filing rule: whether it was filed.
        static bool Release (CDragTask* task, juce::Point<int> point)
        {
            task->MouseUp (point);
            return CDragTask::FileReleasedTask (task);
        }

        int PitchAt (int bar, int clock, int head = 0)
        {
            return reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, bar, clock))->GetPart (head)->m_pitch;
        }

        CScore m_score;
    };
}

// The entry durations: a dotted eighth in a triplet lasts 240 clocks, a
// grace note plays half, rests take their value modulo 9, the played length
// is "StepDurationPct" of the value rounded.
TEST_F (DragNoteTaskTest, EntryDurations)
{
    struct TCase { int value, dots, actual, normal; bool grace; int duration, played; };
    for (const TCase& c : { TCase { EIGHTH_NOTE_INDEX, 1, 3, 2, false, 240, 216 },
                            TCase { DRAG_Q, 0, 0, 0, false, 480, 432 },
                            TCase { DRAG_Q, 2, 0, 0, false, 840, 756 },
                            TCase { EIGHTH_NOTE_INDEX, 0, 0, 0, true, 240, 108 },
                            TCase { NUM_NOTE_VALUES + HALF_NOTE_INDEX, 0, 0, 0, false, 960, 864 } })
    {
        const auto d = CInsertNoteTask::EntryDurations (c.value, c.dots, c.actual, c.normal, c.grace, 90);
        EXPECT_EQ (d.duration, c.duration) << c.value << " " << c.dots;
        EXPECT_EQ (d.played, c.played) << c.value << " " << c.dots;
    }
}

// Pixels become clocks with the whole product first: a measure drawn wider
// than it has clocks still moves the note, and no width moves nothing; the
// steps of one drag carry what they leave over.
TEST_F (DragNoteTaskTest, PixelsToClocks)
{
    struct TCase { int pixels, clocks, width, expected; };
    for (const TCase& c : { TCase { 10, 1920, 400, 48 }, TCase { 10, 480, 4800, 1 }, TCase { -10, 480, 4800, -1 },
                            TCase { 10, 1920, 0, 0 }, TCase { 10, 1920, -5, 0 } })
        EXPECT_EQ (CDragNoteTask::PixelsToClocks (c.pixels, c.clocks, c.width), c.expected) << c.width;

    // Steps of one unit in a measure of 1920 clocks drawn 4800 wide: 0.4
    // clocks each, carried until they make whole clocks (2 after 5 steps).
    std::int64_t rest = 0;
    std::vector<int> steps;
    for (int n = 0; n < 5; ++n)
        steps.push_back (CDragNoteTask::PixelsToClocks (1, 1920, 4800, rest));
    EXPECT_EQ (steps, (std::vector<int> { 0, 0, 1, 0, 1 }));
}

// A press and release without movement sounds the note (on, then off),
// selects it and files nothing.
TEST_F (DragNoteTaskTest, ClickSoundsAndSelects)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 }, { 0, 0, 480, DRAG_Q, 74 } });
    const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
    const juce::Point<int> at = PointOf (0, 480);
    auto* task = PressNote (0, 480, at);
    EXPECT_FALSE (Release (task, at));
    EXPECT_EQ (gSent, (std::vector<TSent> { { 74, 100 }, { 74, 0 } }));
    EXPECT_TRUE (TaskFixture::HeadAt (m_score, 0, 0, 480)->IsSelected());
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::CaptureUnselected (m_score), before);
}

// The pitch steps by the number of move events, not the distance: at zoom
// 100 and font size 24 a step takes ten events whether each moves 4 or 40
// pixels. The drag is filed and undone exactly.
TEST_F (DragNoteTaskTest, VerticalStepsFollowMoveEvents)
{
    for (const int distance : { 4, 40 })
    {
        SCOPED_TRACE (distance);
        ResetProgramGlobals();
        gTaskLinks.playNote = [] (CTrack&, int pitch, int velocity, int) { gSent.push_back ({ pitch, velocity }); };
        m_score.ClearUndoList();
        TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 } });
        ASSERT_EQ (m_score.GetZoom(), 100);
        // A staff of size 24, laid out again with it.
        m_score.GetLine (0)->GetStaff (0)->m_fontSize = 24;
        m_score.RecalcBars();
        m_score.UpdateLayout();
        ASSERT_EQ (m_score.GetLine (0)->GetStaff (0)->GetFontSizeValue(), 24);
        std::vector<int> pitches;
        TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
            const juce::Point<int> start = PointOf (0, 0);
            auto* task = PressNote (0, 0, start);
            juce::Point<int> at = start;
            for (int event = 0; event < 21; ++event)
            {
                at.y -= distance;
                task->MouseDrag (at);
                pitches.push_back (PitchAt (0, 0));
            }
            EXPECT_TRUE (Release (task, at));
        });
        // C5, D5 after ten events, E5 after twenty.
        EXPECT_EQ (pitches[8], 72);
        EXPECT_EQ (pitches[9], 74);
        EXPECT_EQ (pitches[18], 74);
        EXPECT_EQ (pitches[19], 76);
        gScore = gMainScore = nullptr;
    }
}

// Ctrl with a vertical drag adds a chord head that follows the pointer;
// with a horizontal drag a copy stays in place.
TEST_F (DragNoteTaskTest, CtrlCopies)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 } });
    const juce::Point<int> start = PointOf (0, 0);
    gCtrlDown = true;
    auto* task = PressNote (0, 0, start);
    juce::Point<int> at = start;
    for (int event = 0; event < 10; ++event)
        task->MouseDrag (at += juce::Point<int> (0, -5));
    EXPECT_TRUE (Release (task, at));
    gCtrlDown = false;
    auto* chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    ASSERT_EQ (chord->m_numParts, 2);
    std::vector<int> pitches { chord->GetPart (0)->m_pitch, chord->GetPart (1)->m_pitch };
    std::sort (pitches.begin(), pitches.end());
    EXPECT_EQ (pitches, (std::vector<int> { 72, 74 }));

    m_score.Undo();
    ASSERT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->m_numParts, 1);
    gCtrlDown = true;
    auto* sideways = PressNote (0, 0, start);
    const juce::Point<int> right = start + juce::Point<int> (60, 0);
    sideways->MouseDrag (start + juce::Point<int> (30, 0));
    sideways->MouseDrag (right);
    Release (sideways, right);
    gCtrlDown = false;
    int notes = 0;
    for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        notes += item->m_type == NOTE_OBJ ? 1 : 0;
    EXPECT_EQ (notes, 2);
}

// In the "Edit MIDI Data" mode no handle leaves a head shorter than 15
// clocks, and Shift moves it in time keeping its length.
TEST_F (DragNoteTaskTest, EditMidiDataTimeDrags)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 } });
    gEditMidiData = true;
    auto head = [&] { return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0); };
    const int length = head().m_clocks;
    const juce::Point<int> start = PointOf (0, 0);
    for (const int dx : { -200, 200 })
    {
        auto* task = PressNote (0, 0, start);
        juce::Point<int> at = start;
        for (int event = 0; event < 20; ++event)
            task->MouseDrag (at += juce::Point<int> (dx / 20, 0));
        Release (task, at);
        EXPECT_GE (head().m_clocks, CDragNoteTask::MIN_PLAYED) << dx;
        m_score.Undo();
    }
    gShiftDown = true;
    auto* task = PressNote (0, 0, start);
    task->MouseDrag (start + juce::Point<int> (10, 0));
    task->MouseDrag (start + juce::Point<int> (30, 0));
    Release (task, start + juce::Point<int> (30, 0));
    gShiftDown = false;
    EXPECT_EQ (head().m_clocks, length);
    EXPECT_GT (head().m_offsetTime, 0);
    gEditMidiData = false;
}

// A new note on the position of an earlier F sharp of its measure and
// voice becomes an F sharp when no accidental is chosen; the insertion is
// filed and undone exactly.
TEST_F (DragNoteTaskTest, InsertedNoteKeepsAnEarlierAccidental)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 77 } });
    THeadPart& fSharp = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0);
    fSharp.m_pitch = 78;
    fSharp.SetAccidental (1);
    const int sPos = fSharp.m_sPos;
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* task = PressInsert (480, sPos, DRAG_Q, PointOf (0, 0));
        ASSERT_NE (task, nullptr);
        EXPECT_TRUE (Release (task, PointOf (0, 0)));
    });
    ASSERT_NE (TaskFixture::HeadAt (m_score, 0, 0, 480), nullptr);
    EXPECT_EQ (PitchAt (0, 480), 78);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Insert Note");
}

// A click of the note tool starts with the clicked item as the score's
// current one; after the entry the current item is the new note (next and
// previous note step from it), never the clicked item's address, which a
// grown item buffer leaves behind.
TEST_F (DragNoteTaskTest, InsertedNoteBecomesTheCurrentItem)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 } });
    for (const int clock : { 480, 960, 1440 })
    {
        SCOPED_TRACE (clock);
        m_score.SetCurPosition (0, 0, 0, 0);
        TScoreContext& ctx = m_score.m_context;
        ctx.m_pItem = TaskFixture::HeadAt (m_score, 0, 0, 0);
        ctx.m_hPos = m_score.GetBar (0)->ClockToPos (clock, true);
        ctx.m_sPos = 0;
        ctx.m_voice = 0;
        ctx.m_valueIndex = DRAG_Q;
        auto* task = new CInsertNoteTask;
        ASSERT_TRUE (task->BeginTask (&m_score, "Insert Note", nullptr));
        task->MouseDown (PointOf (0, 0));
        EXPECT_TRUE (Release (task, PointOf (0, 0)));
        ASSERT_NE (TaskFixture::HeadAt (m_score, 0, 0, clock), nullptr);
        EXPECT_EQ (m_score.m_context.m_pItem, TaskFixture::HeadAt (m_score, 0, 0, clock));
    }
}

// With "Correct" on, a note that overfills its voice asks in the "Caution"
// box with its three lines: "No" leaves the measure byte-identical with no
// undo entry; "Yes" and Escape keep the note, filed.
TEST_F (DragNoteTaskTest, CorrectQuestionOnOverfill)
{
    struct TCase { const char* name; int press; bool kept; };
    for (const TCase& c : { TCase { "No", 1, false }, TCase { "Yes", 0, true }, TCase { "Escape", 2, true } })
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        m_score.ClearUndoList();
        TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 }, { 0, 0, 480, DRAG_Q, 72 }, { 0, 0, 960, DRAG_Q, 72 } });
        gPrefs.m_correct = true;
        const TaskFixture::TState before = TaskFixture::CaptureUnselected (m_score);
        auto* task = PressInsert (1440, 0, HALF_NOTE_INDEX, PointOf (0, 960));
        ASSERT_NE (task, nullptr);
        juce::String title;
        juce::StringArray lines;
        juce::Timer::callAfterDelay (30, [&] {
            ASSERT_NE (gCurDlgFrame, nullptr);
            title = gCurDlgFrame->getName();
            auto* box = static_cast<CTooManyBeats*> (gCurDlgFrame->m_pOwner);
            lines = juce::StringArray (box->m_lines, 3);
            if (c.press == 0)
                box->buttonClicked (&box->m_yes);
            else if (c.press == 1)
                box->buttonClicked (&box->m_no);
            else
                box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        });
        EXPECT_EQ (Release (task, PointOf (0, 960)), c.kept);
        EXPECT_EQ (title, "Caution");
        EXPECT_EQ (lines, juce::StringArray ("Inserting this note places too many beats", "for this voice in the current measure.",
                                             "Do you wish to continue?"));
        EXPECT_EQ (m_score.GetNumUndoTasks(), c.kept ? 1 : 0);
        EXPECT_EQ (TaskFixture::CaptureUnselected (m_score) == before, ! c.kept);
        gScore = gMainScore = nullptr;
    }
}

// On the velocity bar a drag up by 10 pixels raises every selected head's
// velocity by 10, none above 127; a click sets the pressed head's velocity
// from its height in the bar.
TEST_F (DragNoteTaskTest, VelocityBar)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 }, { 0, 0, 0, DRAG_Q, 76, true } });
    TaskFixture::Select (m_score, 0, 0, 0);
    auto* chord = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
    chord->GetPart (0)->m_onVelocity = 100;
    chord->GetPart (1)->m_onVelocity = 120;
    const juce::Rectangle<int> box = chord->GetHeadPoint (0);
    const juce::Point<int> start = box.getCentre();
    auto press = [&] (juce::Point<int> point) {
        gFoundTrkBar = m_score.GetTrkBar (0, 0);
        gHitPart = 0;
        gHitArea = HIT_AREA_TIMING;
        m_score.SetCurPosition (0, 0, 0, 0);
        auto* task = new CDragNoteTask;
        task->BeginTask (&m_score, "Drag", TaskFixture::HeadAt (m_score, 0, 0, 0));
        task->MouseDown (point);
        return task;
    };
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* task = press (start);
        task->MouseDrag (start + juce::Point<int> (0, -4));
        task->MouseDrag (start + juce::Point<int> (0, -10));
        EXPECT_TRUE (Release (task, start + juce::Point<int> (0, -10)));
    });
    auto velocities = [&] {
        auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
        return std::vector<int> { note->GetPart (0)->m_onVelocity, note->GetPart (1)->m_onVelocity };
    };
    EXPECT_EQ (velocities(), (std::vector<int> { 110, 127 }));

    // A click a quarter of the way down the bar: 3/4 × 128 = 96.
    const juce::Point<int> click (start.x, box.getY() + box.getHeight() / 4);
    auto* task = press (click);
    EXPECT_TRUE (Release (task, click));
    EXPECT_EQ (velocities()[0], std::clamp ((box.getHeight() - box.getHeight() / 4) * 128 / box.getHeight(), 1, 127));
}

// Ctrl-dragging a percussion head steps its shape with the pointer's
// direction and keeps it within 32-58.
TEST_F (DragNoteTaskTest, PercussionShapeStaysInRange)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 } });
    m_score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
    struct TCase { int shape; int dy; int expected; };
    for (const TCase& c : { TCase { 56, -5, 58 }, TCase { 34, 5, 32 } })
    {
        THeadPart& head = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0);
        head.m_flags = static_cast<std::uint8_t> ((head.m_flags & 3) | (c.shape << THeadPart::HEAD_TYPE_SHIFT));
        const juce::Point<int> start = PointOf (0, 0);
        gCtrlDown = true;
        auto* task = PressNote (0, 0, start);
        juce::Point<int> at = start;
        for (int event = 0; event < 60; ++event)
            task->MouseDrag (at += juce::Point<int> (0, c.dy));
        Release (task, at);
        gCtrlDown = false;
        EXPECT_EQ (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0)->GetHeadType(), c.expected)
            << c.shape;
    }
}

// Shift at the insertion on a drum track offers the 48 drum map entries,
// "pitch name - sound name" in three columns with the new head's pitch
// ticked; the choice gives the head the entry's position, pitch and shape,
// and dismissing the menu keeps the head as entered.
TEST_F (DragNoteTaskTest, DrumMapMenuAfterShiftInsertion)
{
    TaskFixture::Build (m_score, 1, 1, {});
    CTrack& drums = *m_score.GetTrack (0);
    drums.m_trackType = CTrack::TYPE_DRUM;
    for (int n = 0; n < CTrack::NUM_DRUM_PARTS; ++n)
        drums.m_drumMap[n] = TDrumPart { static_cast<std::int16_t> (35 + n), static_cast<std::int16_t> (n % 4 == 0 ? 40 : 0),
                                         static_cast<std::int16_t> (n % 9 - 4), 0, 9 };
    int seenColumns = 0;
    int seenItems = 0;
    juce::String firstText, tickedText;
    int answer = 5;
    gNoteDragLinks.showMenu = [&] (const juce::PopupMenu& menu, int columns) {
        seenColumns = columns;
        seenItems = 0;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            if (++seenItems == 1)
                firstText = it.getItem().text;
            if (it.getItem().isTicked)
                tickedText = it.getItem().text;
        }
        return answer;
    };
    const juce::Point<int> at (m_score.GetBar (0)->GetLeft() + 20, m_score.GetLine (0)->GetStaff (0)->PosToY (0, 0, 0));
    for (const int choice : { 5, 0 })
    {
        SCOPED_TRACE (choice);
        answer = choice;
        gShiftDown = true;
        auto* task = PressInsert (choice == 5 ? 0 : 960, 0, DRAG_Q, at);
        ASSERT_NE (task, nullptr);
        const int clock = static_cast<CBarItem*> (task->m_pHead)->m_clock;
        const THeadPart entered = *task->PressedPartForTest();
        EXPECT_TRUE (Release (task, at));
        gShiftDown = false;
        EXPECT_EQ (seenColumns, 3);
        EXPECT_EQ (seenItems, 48);
        EXPECT_TRUE (firstText.startsWith (GetPitchName (35, 0, 0, MIDDLE_C_IS_C4))) << firstText;
        EXPECT_TRUE (tickedText.startsWith (GetPitchName (entered.m_pitch, 0, 0, MIDDLE_C_IS_C4))) << tickedText;
        const THeadPart& head = *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, clock))->GetPart (0);
        if (choice == 5)
        {
            EXPECT_EQ (head.m_pitch, 39);
            EXPECT_EQ (head.m_sPos, 0);
            EXPECT_EQ (head.GetHeadType(), 40);
        }
        else
        {
            EXPECT_EQ (head.m_pitch, entered.m_pitch);
            EXPECT_EQ (head.m_sPos, entered.m_sPos);
        }
    }
}

// The drum-map menu itself on the screen: its 48 entries stand in three
// columns of 16, the first entry's text heading the first column.
TEST_F (DragNoteTaskTest, DrumMapMenuOnScreen)
{
    TaskFixture::Build (m_score, 1, 1, {});
    CTrack& drums = *m_score.GetTrack (0);
    drums.m_trackType = CTrack::TYPE_DRUM;
    for (int n = 0; n < CTrack::NUM_DRUM_PARTS; ++n)
        drums.m_drumMap[n] = TDrumPart { static_cast<std::int16_t> (35 + n), 0, static_cast<std::int16_t> (n % 9 - 4), 0, 9 };
    int columns = 0;
    const juce::PopupMenu menu = CInsertNoteTask::DrumMapMenu (drums, 38, columns);
    ASSERT_EQ (columns, 3);
    std::map<int, int> perColumn;
    int items = 0;
    ASSERT_TRUE (PopupMenuOnScreen::Show (menu, { 100, 100 }, [&] (juce::Component& window) {
        for (juce::Component* child : window.getChildren())
            if (child->isVisible() && child->getHeight() > 0)
            {
                ++perColumn[child->getX()];
                ++items;
            }
    }, CInsertNoteTask::DrumMenuOptions (columns)));
    EXPECT_EQ (items, 48);
    ASSERT_EQ (perColumn.size(), 3u);
    for (const auto& [x, count] : perColumn)
        EXPECT_EQ (count, 16) << x;
}

// A note dragged sideways to the slot of the last beat is released at its
// clock: the voice is timed again and the gap before the note filled with
// rests; the drag is one undo step.
TEST_F (DragNoteTaskTest, HorizontalDropRetimesTheVoice)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 }, { 0, 0, 480, DRAG_Q, 74 } });
    CBar& bar = *m_score.GetBar (0);
    ASSERT_NE (TaskFixture::HeadAt (m_score, 0, 0, 960), nullptr);
    const juce::Point<int> start = PointOf (0, 480);
    const int targetX = bar.PosToX (bar.ClockToPos (1440, true));
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* task = PressNote (0, 480, start);
        juce::Point<int> at = start;
        while (at.x < targetX)
            task->MouseDrag (at = { std::min (at.x + 6, targetX), start.y });
        EXPECT_TRUE (Release (task, at));
    });
    std::vector<std::pair<int, int>> voice;   // clock, pitch (0 a rest)
    for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->IsNoteOrRest())
            voice.push_back ({ item->m_clock, item->m_type == NOTE_OBJ ? reinterpret_cast<CRawNote*> (item)->GetPart (0)->m_pitch : 0 });
    std::sort (voice.begin(), voice.end());
    EXPECT_EQ (voice, (std::vector<std::pair<int, int>> { { 0, 72 }, { 480, 0 }, { 960, 0 }, { 1440, 74 } }));
}

// In the "Edit MIDI Data" mode the end of a half note tied over the barline
// to a quarter is dragged back: shortened within the quarter, the quarter
// plays what is left; shortened so that less than half a grid step of it
// is left, the quarter goes and the half plays the dragged length.
TEST_F (DragNoteTaskTest, ShorteningATiedChain)
{
    struct TCase { int shortenBy; int halfPlays; int quarterPlays; };   // quarterPlays -1: gone
    for (const TCase& c : { TCase { 200, 960, 280 }, TCase { 430, 1010, -1 } })
    {
        SCOPED_TRACE (c.shortenBy);
        ResetProgramGlobals();
        gTaskLinks.playNote = [] (CTrack&, int pitch, int velocity, int) { gSent.push_back ({ pitch, velocity }); };
        m_score.ClearUndoList();
        TaskFixture::Build (m_score, 1, 2, { { 0, 0, 0, HALF_NOTE_INDEX, 72 }, { 0, 0, 960, HALF_NOTE_INDEX, 74 },
                                             { 0, 1, 0, DRAG_Q, 74 } });
        reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 960))->GetPart (0)->m_clocks = 960;
        reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 1, 0))->GetPart (0)->m_clocks = 480;
        TaskFixture::Select (m_score, 0, 0, 960);
        auto* tie = new CAddTieTask;
        tie->CommandTask (&m_score, "Add Tie", CAddTieTask::CMD_TIE, 0);
        m_score.DoTask (tie);
        CSelect::Of (m_score).DeselectItems();
        gEditMidiData = true;
        gPrefs.m_quantizeIndex = SIXTEENTH_NOTE_INDEX;
        CBar& bar = *m_score.GetBar (0);
        const int width = bar.GetWidth();
        // The press right of the head's middle edits its end.
        const juce::Point<int> start (bar.PosToX (bar.ClockToPos (1900, true)), PointOf (0, 960).y);
        TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
            auto* task = PressNote (0, 960, start);
            // Pixels whose clocks make the shortening: pixels × 1920 / width.
            const int pixels = -static_cast<int> ((static_cast<long> (c.shortenBy) * width + 1919) / 1920);
            task->MouseDrag (start + juce::Point<int> (-3, 0));
            task->MouseDrag (start + juce::Point<int> (pixels, 0));
            Release (task, start + juce::Point<int> (pixels, 0));
        });
        gEditMidiData = false;
        const int halfPlays = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 960))->GetPart (0)->m_clocks;
        CBarItem* quarter = TaskFixture::HeadAt (m_score, 0, 1, 0);
        const bool quarterIsNote = quarter != nullptr && quarter->m_type == NOTE_OBJ;
        if (c.quarterPlays < 0)
        {
            EXPECT_FALSE (quarterIsNote);
            EXPECT_NEAR (halfPlays, c.halfPlays, 30);
        }
        else
        {
            ASSERT_TRUE (quarterIsNote);
            EXPECT_EQ (halfPlays, c.halfPlays);
            EXPECT_NEAR (reinterpret_cast<CRawNote*> (quarter)->GetPart (0)->m_clocks, c.quarterPlays, 30);
        }
        gScore = gMainScore = nullptr;
    }
}

// A measure drawn wider in view units than it has clocks: a time drag of a
// few units still moves the note in time (the clocks per unit are not
// first rounded down to 0).
TEST_F (DragNoteTaskTest, TimeDragInAWideMeasure)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 } });
    m_score.m_zoom = 1600;
    m_score.UpdateLayout();
    CBar& bar = *m_score.GetBar (0);
    ASSERT_GT (bar.GetWidth(), m_score.GetTrkBar (0, 0)->GetBarLength());
    gEditMidiData = true;
    gShiftDown = true;
    const juce::Point<int> start = PointOf (0, 0);
    auto* task = PressNote (0, 0, start);
    juce::Point<int> at = start;
    for (int event = 0; event < 8; ++event)
        task->MouseDrag (at += juce::Point<int> (3, 0));
    EXPECT_TRUE (Release (task, at));
    gShiftDown = false;
    gEditMidiData = false;
    EXPECT_GT (reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0)->m_offsetTime, 0);
}

// Without the page view's links the drag works on the view in its record:
// the pointer has no picture over it while the note is dragged, is put at
// the dragged head's new staff position after a step (x kept at the press),
// and gets its normal picture back at the release.
TEST_F (DragNoteTaskTest, PointerHiddenAndPlacedOnTheView)
{
    gNoteDragLinks.hidePointer = nullptr;
    gNoteDragLinks.setPointer = nullptr;
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, DRAG_Q, 72 } });
    juce::Component view;
    view.setBounds (20, 20, 1200, 900);
    view.addToDesktop (0);
    view.setVisible (true);
    const juce::Point<int> start = PointOf (0, 0);
    gFoundTrkBar = m_score.GetTrkBar (0, 0);
    gHitPart = 0;
    gHitArea = HIT_AREA_HEAD;
    m_score.SetCurPosition (0, 0, 0, 0);
    m_score.m_context.m_pView = &view;      // as the page view's hit test leaves it
    auto* task = new CDragNoteTask;
    task->BeginTask (&m_score, "Drag", TaskFixture::HeadAt (m_score, 0, 0, 0));
    task->MouseDown (start);
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NoCursor));
    juce::Point<int> at = start;
    for (int event = 0; event < 40 && PitchAt (0, 0) == 72; ++event)
        task->MouseDrag (at += juce::Point<int> (0, -4));
    ASSERT_EQ (PitchAt (0, 0), 74);
    const int y = m_score.GetLine (0)->GetStaff (0)->PosToY (
        reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0)->m_sPos, 0, 0);
    EXPECT_EQ (juce::Desktop::getMousePosition(), view.localPointToGlobal (juce::Point<int> (start.x, y)));
    Release (task, at);
    EXPECT_TRUE (view.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
    m_score.m_context.m_pView = nullptr;
}

// A raw note early in the second measure, its start Shift-dragged to the
// left past the barline, is dropped into the first measure at that
// measure's length plus its (negative) start; undo puts it back.
TEST_F (DragNoteTaskTest, RawNoteDroppedIntoThePreviousMeasure)
{
    TaskFixture::Build (m_score, 1, 2, {});
    RawItems::TBytes raw = RawItems::Note (60, m_score.GetBar (1)->ClockToPos (60, true), QUARTER_NOTE_INDEX, 0, 0,
                                           { RawItems::THead { 0, 0, 480 } });
    RawItems::Item (raw).m_type = RAWNOTE_OBJ;
    auto& head = *reinterpret_cast<CRawNote&> (RawItems::Item (raw)).GetPart (0);
    head.m_pitch = 72;
    head.m_sPos = 1;
    head.m_onVelocity = 100;
    ASSERT_NE (m_score.GetTrkBar (0, 1)->InsertItem (RawItems::Item (raw), true), nullptr);
    auto rawIn = [&] (int bar) {
        for (CBarItem* item : m_score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->m_type == RAWNOTE_OBJ)
                return reinterpret_cast<CRawNote*> (item);
        return static_cast<CRawNote*> (nullptr);
    };
    CBar& bar = *m_score.GetBar (1);
    const juce::Point<int> start (bar.PosToX (bar.ClockToPos (60, true)) + 2, m_score.GetLine (0)->GetStaff (0)->PosToY (1, 0, 0));
    const int pixels = static_cast<int> ((240L * bar.GetWidth() + 1919) / 1920);
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        gShiftDown = true;
        gFoundTrkBar = m_score.GetTrkBar (0, 1);
        gHitPart = 0;
        gHitArea = HIT_AREA_HEAD;
        m_score.SetCurPosition (0, 0, 1, 60);
        auto* task = new CDragNoteTask;
        task->BeginTask (&m_score, "Drag", rawIn (1));
        task->MouseDown (start);
        task->MouseDrag (start + juce::Point<int> (-3, 0));
        task->MouseDrag (start + juce::Point<int> (-pixels, 0));
        EXPECT_TRUE (Release (task, start + juce::Point<int> (-pixels, 0)));
        gShiftDown = false;
    });
    EXPECT_EQ (rawIn (1), nullptr);
    ASSERT_NE (rawIn (0), nullptr);
    EXPECT_NEAR (rawIn (0)->m_clock + rawIn (0)->GetPart (0)->m_offsetTime, 1920 + 60 - 240, 20);
}

// A click with the note tool writes the played length the step duration
// gives the value (90 percent) into the new head, long values too: a whole
// note plays 1728 clocks and a dotted half 1296, not a quarter.
TEST_F (DragNoteTaskTest, AClickedNotePlaysItsWholeValue)
{
    struct TCase
    {
        int value, dots, clocks, played;
    };
    for (const TCase& c : { TCase { WHOLE_NOTE_INDEX, 0, 1920, 1728 }, TCase { HALF_NOTE_INDEX, 1, 1440, 1296 },
                            TCase { DRAG_Q, 0, 480, 432 } })
    {
        SCOPED_TRACE (c.played);
        TaskFixture::Build (m_score, 1, 1, {});
        gToolState.m_dots = c.dots;
        const juce::Point<int> at (m_score.GetBar (0)->GetLeft() + 20, m_score.GetLine (0)->GetStaff (0)->PosToY (0, 0, 0));
        auto* task = PressInsert (0, 0, c.value, at);
        ASSERT_NE (task, nullptr);
        EXPECT_TRUE (Release (task, at));
        gToolState.m_dots = 0;
        auto* note = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0));
        ASSERT_NE (note, nullptr);
        EXPECT_EQ (note->GetDuration(), c.clocks);
        EXPECT_EQ (note->GetPart (0)->m_clocks, c.played);
    }
}
