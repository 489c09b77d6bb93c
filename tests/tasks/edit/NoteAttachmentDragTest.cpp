// Dragging what hangs on a note: accidentals, stems, beams with their
// tuplets, marks and pedals, on a laid-out score with synthetic points.

#include "app/ProgramGlobals.h"
#include "app/CAlert.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CPedal.h"
#include "items/CTuplet.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CBeam.h"
#include "notation/CNote.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "notation/TNoteMark.h"
#include "render/CArtist.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CDragAccTask.h"
#include "tasks/edit/CDragBeamTask.h"
#include "tasks/edit/CDragMarkTask.h"
#include "tasks/edit/CDragPedalTask.h"
#include "tasks/edit/CDragStemTask.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int ATTACH_Q = QUARTER_NOTE_INDEX;

    class NoteAttachmentDragTest : public TaskFixture::TTaskTest
    {
    protected:
        // Begins a drag task on an item of measure 0 of track 0 with a hit part.
        template <class TTask>
        TTask* Press (CBarItem* item, int part, juce::Point<int> point)
        {
            gFoundTrkBar = m_score.GetTrkBar (0, 0);
            gHitPart = part;
            gHitArea = 0;
            m_score.SetCurPosition (0, 0, 0, 0);
            auto* task = new TTask;
            task->BeginTask (&m_score, "Drag", item);
            task->MouseDown (point);
            return task;
        }

        // Moves through the points, releases and files.
        static bool DragThrough (CDragTask* task, std::initializer_list<juce::Point<int>> points)
        {
            juce::Point<int> last;
            for (const juce::Point<int> p : points)
                task->MouseDrag (last = p);
            task->MouseUp (last);
            return CDragTask::FileReleasedTask (task);
        }

        CStaff& Staff() { return *m_score.GetLine (0)->GetStaff (0); }

        // C5, D5, C5 in eighths made a triplet: one beam and its tuplet.
        void BuildBeamedTriplet()
        {
            TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, EIGHTH_NOTE_INDEX, 72 }, { 0, 0, 240, EIGHTH_NOTE_INDEX, 74 },
                                                 { 0, 0, 480, EIGHTH_NOTE_INDEX, 72 } });
            for (const int clock : { 0, 240, 480 })
                TaskFixture::Select (m_score, 0, 0, clock);
            DoCommand (gOpenScores, 0x2579, 0);
            CSelect::Of (m_score).DeselectItems();
        }

        // The first live item of a type in measure 0.
        CBarItem* First (TItemType type)
        {
            for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    return item;
            return nullptr;
        }

        CScore m_score;
    };
}

// The stem rule e = (4d + f/2 − 1) / f; a stem dragged through its head
// flips to the other side, one dragged longer keeps its side with the
// extra length, at most 63; both are undone exactly.
TEST_F (NoteAttachmentDragTest, StemLengthAndFlip)
{
    struct TCase { int d, f, e; };
    for (const TCase& c : { TCase { 24, 24, 4 }, TCase { 0, 24, 0 }, TCase { 100, 18, 22 }, TCase { -72, 24, -11 } })
        EXPECT_EQ (CDragStemTask::QuarterSpaces (c.d, c.f), c.e) << c.d;

    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, ATTACH_Q, 67 } });
    auto note = [&] { return static_cast<CNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0)); };
    ASSERT_TRUE (note()->StemIsUp());
    const int x = m_score.GetBar (0)->PosToX (note()->m_slot);
    const int y0 = Staff().PosToY (note()->GetPart (0)->m_sPos, 0, 0);
    const int f = Staff().GetFontSizeValue();

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* task = Press<CDragStemTask> (note(), -2, { x, y0 - f });
        EXPECT_TRUE (DragThrough (task, { { x, y0 - f - 10 }, { x, y0 - 5 * f } }));
    });
    EXPECT_TRUE (note()->StemIsUp());
    EXPECT_EQ (note()->GetStemHeight(), std::min (CDragStemTask::QuarterSpaces (5 * f, f) - 14, 63));

    m_score.Undo();
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* task = Press<CDragStemTask> (note(), -2, { x, y0 - f });
        EXPECT_TRUE (DragThrough (task, { { x, y0 }, { x, y0 + 4 * f } }));
    });
    EXPECT_FALSE (note()->StemIsUp());
}

// An accidental dragged far left stops at 255, far right at 0.
TEST_F (NoteAttachmentDragTest, AccidentalOffsetStaysAByte)
{
    struct TCase { int offset, dx, expected; };
    for (const TCase& c : { TCase { 10, -8, 12 }, TCase { 10, 8, 8 }, TCase { 10, 3, 10 }, TCase { 250, -400, 255 },
                            TCase { 10, 400, 0 } })
        EXPECT_EQ (CDragAccTask::DraggedOffset (c.offset, c.dx), c.expected) << c.offset << " " << c.dx;

    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, ATTACH_Q, 72 } });
    auto head = [&] { return reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetPart (0); };
    const juce::Point<int> at (m_score.GetBar (0)->PosToX (TaskFixture::HeadAt (m_score, 0, 0, 0)->m_slot) - 10,
                               Staff().PosToY (head()->m_sPos, 0, 0));
    for (const int direction : { -1, 1 })
    {
        auto* task = Press<CDragAccTask> (TaskFixture::HeadAt (m_score, 0, 0, 0), 0, at);
        for (int step = 1; step <= 80; ++step)
            task->MouseDrag (at + juce::Point<int> (direction * step * 30, 0));
        task->MouseUp (at + juce::Point<int> (direction * 2400, 0));
        EXPECT_TRUE (CDragTask::FileReleasedTask (task));
        EXPECT_EQ (head()->m_accOffset, direction < 0 ? 255 : 0);
    }
}

// A triplet of beamed eighths: the beam dragged up takes its tuplet with
// it by the same change of position; undo gives both back.
TEST_F (NoteAttachmentDragTest, BeamKeepsItsTuplet)
{
    BuildBeamedTriplet();
    auto* beam = reinterpret_cast<CBeam*> (First (BEAM_OBJ));
    auto* tuplet = reinterpret_cast<CTuplet*> (First (TUPLET_OBJ));
    ASSERT_NE (beam, nullptr);
    ASSERT_NE (tuplet, nullptr);
    const int beamStart = beam->m_startSPos;
    const int beamEnd = beam->m_endSPos;
    const int tupletStart = tuplet->m_startSPos;
    const int tupletEnd = tuplet->m_endSPos;
    const juce::Point<int> at (m_score.GetBar (0)->PosToX (beam->m_slot) + 5, Staff().PosToY (beamStart, 0, 0));

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* task = Press<CDragBeamTask> (beam, 1, at);
        EXPECT_TRUE (DragThrough (task, { at + juce::Point<int> (0, -4), at + juce::Point<int> (0, -12),
                                          at + juce::Point<int> (0, -20) }));
    });
    beam = reinterpret_cast<CBeam*> (First (BEAM_OBJ));
    tuplet = reinterpret_cast<CTuplet*> (First (TUPLET_OBJ));
    const int change = beam->m_startSPos - beamStart;
    EXPECT_NE (change, 0);
    EXPECT_EQ (tuplet->m_startSPos - tupletStart, change);
    EXPECT_EQ (tuplet->m_endSPos - tupletEnd, beam->m_endSPos - beamEnd);
}

// A trill's extension end carried into the next measure: slot 1024 and
// beyond count in the following measures; 1023 stays.
TEST_F (NoteAttachmentDragTest, TrillEndSlotCarry)
{
    struct TCase { int bar, slot, endBar, endSlot; };
    for (const TCase& c : { TCase { 0, 1023, 0, 1023 }, TCase { 0, 1024, 1, 0 }, TCase { 1, 2100, 3, 52 } })
    {
        std::int16_t bar = static_cast<std::int16_t> (c.bar);
        std::int16_t slot = static_cast<std::int16_t> (c.slot);
        CDragMarkTask::CarryEndSlot (bar, slot);
        EXPECT_EQ (bar, c.endBar) << c.slot;
        EXPECT_EQ (slot, c.endSlot) << c.slot;
    }
}

// Alt-pressing a pedal off its points adds a point at the pressed place,
// named "add pedal point", and undo takes it away; a point that finds no
// room leaves the pedal as it was and files nothing.
TEST_F (NoteAttachmentDragTest, PedalPointAddedWithAlt)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, ATTACH_Q, 72 } });
    std::vector<std::uint8_t> bytes (CPedal::RECORD_LENGTH + CBend::POINT_LENGTH, 0);
    auto& made = *reinterpret_cast<CPedal*> (bytes.data());
    made.InitFromPlacement (0, 0, 0, 0, CPedal::NOTCHED);
    made.m_endSlot = 900;
    ASSERT_NE (m_score.GetTrkBar (0, 0)->InsertItem (made, true), nullptr);
    auto pedal = [&] { return reinterpret_cast<CPedal*> (First (PEDAL_OBJ)); };
    ASSERT_EQ (pedal()->PointCount(), 1);
    const juce::Point<int> at (m_score.GetBar (0)->PosToX (600), Staff().GetBottomLineY (0) + 40);
    auto press = [&] {
        gAltDown = true;
        m_score.SetCurPosition (0, 0, 0, 0);
        m_score.m_context.m_hPos = 600;
        m_score.m_context.m_measure = 0;
        gFoundTrkBar = m_score.GetTrkBar (0, 0);
        gHitPart = CDragPedalTask::OFF_POINTS;
        auto* task = new CDragPedalTask;
        task->BeginTask (&m_score, "Drag", pedal());
        task->MouseDown (at);
        return task;
    };

    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] {
        auto* task = press();
        task->MouseUp (at);
        EXPECT_TRUE (CDragTask::FileReleasedTask (task));
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo add pedal point");
    ASSERT_EQ (pedal()->PointCount(), 2);
    std::vector<int> slots { pedal()->GetPointSlot (0), pedal()->GetPointSlot (1) };
    std::sort (slots.begin(), slots.end());
    EXPECT_EQ (slots, (std::vector<int> { 128, 600 }));
    m_score.Undo();
    ASSERT_EQ (pedal()->PointCount(), 1);

    // The first refusal that leaves the snapshot whole falls on the point.
    bool refused = false;
    for (int allowed = 0; allowed < 40 && ! refused; ++allowed)
    {
        const int filed = m_score.GetNumUndoTasks();
        CRawMemory::FailAfter (allowed);
        auto* task = press();
        CRawMemory::Reset();
        if (! task->IsUndoValid() || task->m_bAddPoint != 0)
        {
            task->SwapUndoState();
            delete task;
            m_score.ClearUndoList();
            if (pedal()->PointCount() != 1)
                break;
            continue;
        }
        refused = true;
        task->MouseDrag (at + juce::Point<int> (10, 0));
        task->MouseUp (at + juce::Point<int> (10, 0));
        EXPECT_FALSE (CDragTask::FileReleasedTask (task));
        EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
        EXPECT_EQ (pedal()->PointCount(), 1);
    }
    EXPECT_TRUE (refused);
}

// A mark above the note dragged down past the note goes below it, flipped,
// with its vertical offset 0; dragged back up past the top it goes above.
TEST_F (NoteAttachmentDragTest, MarkChangesSidesPastTheNote)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, ATTACH_Q, 72 } });
    CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
    TNoteMark mark = TNoteMark::Make();
    mark.m_code = 20;
    mark.m_flags = TNoteMark::DRAW_ABOVE;
    mark.m_vOffset = 40;
    ASSERT_NE (reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->ToggleMark (*trkBar.GetItems(), mark), nullptr);
    auto placed = [&] { return *reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetMark (0); };
    ASSERT_EQ (placed().m_code, 20);
    const int x = m_score.GetBar (0)->PosToX (TaskFixture::HeadAt (m_score, 0, 0, 0)->m_slot);
    // Through staff positions: the last one is the first past the note (C5 at 1).
    auto drag = [&] (int fromPos, int midPos, int toPos) {
        gFoundTrkBar = &trkBar;
        gHitPart = 0;
        gHitArea = HIT_AREA_MARK;
        m_score.SetCurPosition (0, 0, 0, 0);
        auto* task = new CDragMarkTask;
        task->BeginTask (&m_score, "Drag", TaskFixture::HeadAt (m_score, 0, 0, 0));
        task->MouseDown ({ x, Staff().PosToY (fromPos, 0, 0) });
        return DragThrough (task, { { x, Staff().PosToY (midPos, 0, 0) }, { x, Staff().PosToY (toPos, 0, 0) } });
    };
    TaskFixture::ExpectUndoRedoExactUnselected (m_score, [&] { EXPECT_TRUE (drag (7, 3, -1)); });
    EXPECT_EQ (placed().m_flags & (TNoteMark::DRAW_ABOVE | TNoteMark::FLIP), TNoteMark::FLIP);
    EXPECT_EQ (placed().m_vOffset, 0);
    EXPECT_TRUE (drag (-3, 1, 3));
    EXPECT_EQ (placed().m_flags & (TNoteMark::DRAW_ABOVE | TNoteMark::FLIP), TNoteMark::DRAW_ABOVE);
    EXPECT_EQ (placed().m_vOffset, 0);
}

// An arpeggio's lower end dragged well below the staff spans into the next
// staff on a two-staff track and stops spanning when dragged back up over
// the staff; on a one-staff track it never spans.
TEST_F (NoteAttachmentDragTest, ArpeggioSpanFollowsThePointer)
{
    for (const int staves : { 1, 2 })
    {
        SCOPED_TRACE (staves);
        ResetProgramGlobals();
        m_score.ClearUndoList();
        TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, ATTACH_Q, 72 } });
        if (staves == 2)
        {
            m_score.GetTrack (0)->m_trackType = 1;
            m_score.GetLine (0)->GetStaff (0)->SetStaffType (1);
            m_score.UpdateLayout();
        }
        CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
        TNoteMark mark = TNoteMark::Make();
        mark.m_code = TNoteMark::CODE_ARPEGGIO;
        mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (TNoteMark::CODE_ARPEGGIO));
        ASSERT_NE (reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->ToggleMark (*trkBar.GetItems(), mark), nullptr);
        auto placed = [&] { return *reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 0, 0))->GetMark (0); };
        const CStaff& staff = *m_score.GetLine (0)->GetStaff (0);
        const int x = m_score.GetBar (0)->PosToX (TaskFixture::HeadAt (m_score, 0, 0, 0)->m_slot) - 20;
        const int below = staff.GetBottomLineY (0) + 3 * staff.GetFontSizeValue();
        const int above = staff.GetTopLineY (0) - staff.GetFontSizeValue();
        auto drag = [&] (int fromY, int toY) {
            gFoundTrkBar = &trkBar;
            gHitPart = 0;
            gHitArea = HIT_AREA_MARK;
            m_score.SetCurPosition (0, 0, 0, 0);
            auto* task = new CDragMarkTask;
            task->BeginTask (&m_score, "Drag", TaskFixture::HeadAt (m_score, 0, 0, 0));
            task->MouseDown ({ x, fromY });
            task->m_upperHalf = 0;      // the press on the arpeggio's lower end
            return DragThrough (task, { { x, (fromY + toY) / 2 }, { x, toY } });
        };
        EXPECT_TRUE (drag (staff.GetBottomLineY (0), below));
        EXPECT_EQ (placed().m_arpeggio.endStaff, staves == 2 ? 1 : 0);
        EXPECT_TRUE (drag (below, above));
        EXPECT_EQ (placed().m_arpeggio.endStaff, 0);
        if (staves == 2)
        {
            EXPECT_EQ (placed().m_arpeggio.endVOffset, 100);
        }
        gScore = gMainScore = nullptr;
    }
}

// Alt on an end of a beam of two levels feathers that end once per drag,
// however many steps the drag takes; a beam of one level never feathers.
TEST_F (NoteAttachmentDragTest, AltDragFeathersOncePerDrag)
{
    struct TCase { const char* name; int value; bool feathers; };
    for (const TCase& c : { TCase { "eighths", EIGHTH_NOTE_INDEX, false }, TCase { "sixteenths", SIXTEENTH_NOTE_INDEX, true } })
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        m_score.ClearUndoList();
        const int step = c.value == EIGHTH_NOTE_INDEX ? 240 : 120;
        TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, c.value, 72 }, { 0, 0, step, c.value, 74 },
                                             { 0, 0, 2 * step, c.value, 76 }, { 0, 0, 3 * step, c.value, 74 } });
        auto beam = [&] { return reinterpret_cast<CBeam*> (First (BEAM_OBJ)); };
        ASSERT_NE (beam(), nullptr);
        const juce::Point<int> at (m_score.GetBar (0)->PosToX (beam()->m_slot), Staff().PosToY (beam()->m_startSPos, 0, 0));
        for (const bool expected : { c.feathers, false })
        {
            gAltDown = true;
            auto* task = Press<CDragBeamTask> (beam(), 0, at);
            EXPECT_TRUE (DragThrough (task, { at + juce::Point<int> (0, -6), at + juce::Point<int> (0, -12),
                                              at + juce::Point<int> (0, -18), at + juce::Point<int> (0, -24) }));
            gAltDown = false;
            EXPECT_EQ (beam()->Has (CBeam::LEFT_FEATHERED), expected);
        }
        gScore = gMainScore = nullptr;
    }
}

// A beam dragged from below its notes to above them turns their stems at
// the release and takes its tuplet across: the tuplet's distance from the
// beam, as the press found it, turned to the new side, its offsets and
// hooks negated.
TEST_F (NoteAttachmentDragTest, BeamChangingSidesMirrorsItsTuplet)
{
    BuildBeamedTriplet();
    auto beam = [&] { return reinterpret_cast<CBeam*> (First (BEAM_OBJ)); };
    auto tuplet = [&] { return reinterpret_cast<CTuplet*> (First (TUPLET_OBJ)); };
    ASSERT_NE (beam(), nullptr);
    ASSERT_NE (tuplet(), nullptr);
    tuplet()->m_startVOffset = 30;
    tuplet()->m_endVOffset = -10;
    const CTuplet before = *tuplet();
    const int beamStart = beam()->m_startSPos;
    const int beamEnd = beam()->m_endSPos;
    const juce::Point<int> at (m_score.GetBar (0)->PosToX (beam()->m_slot) + 5, Staff().PosToY (beamStart, 0, 0));

    auto* task = Press<CDragBeamTask> (beam(), 1, at);
    for (int dy = -10; dy >= -100; dy -= 10)
        task->MouseDrag (at + juce::Point<int> (0, dy));
    task->MouseUp (at + juce::Point<int> (0, -100));
    EXPECT_TRUE (CDragTask::FileReleasedTask (task));

    ASSERT_NE (beam()->m_startSPos, beamStart);
    EXPECT_NE (tuplet()->IsAbove(), before.IsAbove());
    EXPECT_EQ (tuplet()->m_startSPos, beam()->m_startSPos - (before.m_startSPos - beamStart));
    EXPECT_EQ (tuplet()->m_endSPos, beam()->m_endSPos - (before.m_endSPos - beamEnd));
    EXPECT_EQ (tuplet()->m_startVOffset, -30);
    EXPECT_EQ (tuplet()->m_endVOffset, 10);
    EXPECT_EQ (tuplet()->m_height, -before.m_height);
}

// A trill with its wave: a press on the sign takes the whole mark, one on
// the wave's left half its section start, on its right half its end.
TEST_F (NoteAttachmentDragTest, TrillHandleByWhereThePressLies)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, ATTACH_Q, 72 } });
    CTrkBar& trkBar = *m_score.GetTrkBar (0, 0);
    TNoteMark mark = TNoteMark::Make();
    mark.m_code = 0;
    mark.m_flags = TNoteMark::HAS_SECTION;
    mark.m_trill.endBar = 0;
    mark.m_trill.endSlot = 1000;
    auto head = [&] { return reinterpret_cast<CRawHead*> (TaskFixture::HeadAt (m_score, 0, 0, 0)); };
    ASSERT_NE (head()->ToggleMark (*trkBar.GetItems(), mark), nullptr);
    const int x = m_score.GetBar (0)->PosToX (head()->m_slot);

    // The boxes as the press measures them: in the marks' font on the staff.
    m_score.SetCurPosition (0, 0, 0, 0);
    m_score.GetTrkBar (0, 0)->LinkChain();
    gArtist->PushFont();
    gArtist->SetMusicFont (head()->MarkFontSize (Staff()), 0);
    const juce::Rectangle<int> box = head()->GetMarkBounds (*head()->GetMark (0), x);
    const juce::Rectangle<int> glyph = head()->GetMarkGlyphBounds (*head()->GetMark (0), x);
    gArtist->PopFont();
    ASSERT_GT (glyph.getWidth(), 2);
    ASSERT_LT (glyph.getRight() + 2, box.getCentreX());

    struct TCase { int x; std::uint16_t handle; };
    for (const TCase& c : { TCase { glyph.getX() + 1, CDragMarkTask::BODY }, TCase { glyph.getRight() - 1, CDragMarkTask::BODY },
                            TCase { glyph.getRight() + 1, CDragMarkTask::SECTION_START },
                            TCase { box.getCentreX() - 1, CDragMarkTask::SECTION_START },
                            TCase { box.getRight() - 2, CDragMarkTask::EXTENSION_END } })
    {
        gFoundTrkBar = &trkBar;
        gHitPart = 0;
        gHitArea = HIT_AREA_MARK;
        m_score.SetCurPosition (0, 0, 0, 0);
        auto* task = new CDragMarkTask;
        task->BeginTask (&m_score, "Drag", head());
        task->MouseDown ({ c.x, box.getCentreY() });
        EXPECT_EQ (task->m_handle, c.handle) << c.x - box.getX() << " of " << box.getWidth() << ", glyph " << glyph.getWidth();
        task->MouseUp ({ c.x, box.getCentreY() });
        EXPECT_FALSE (CDragTask::FileReleasedTask (task));
    }
}
