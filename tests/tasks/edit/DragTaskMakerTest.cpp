// Which drag task a press on an item starts, through the items' dispatched
// CreateDragTask and the maker the program installs.

#include "app/ProgramGlobals.h"
#include "model/items/DragTaskLinks.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "notation/CNote.h"
#include "notation/DragState.h"
#include "music/PitchTables.h"
#include "support/RawItems.h"
#include "tasks/edit/CDragAccTask.h"
#include "tasks/edit/CDragBeamTask.h"
#include "tasks/edit/CDragMarkTask.h"
#include "tasks/edit/CDragNoteTask.h"
#include "tasks/edit/CDragPedalTask.h"
#include "tasks/edit/CDragStemTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

// Each item kind and hit part against the task class it makes.
TEST (DragTaskMakerTest, TaskByItemAndHitPart)
{
    ResetProgramGlobals();
    struct TCase
    {
        const char* name;
        RawItems::TBytes record;
        int area;
        int part;
        // A reference, because std::type_info can't be copied; typeid results live until the
        // program ends, so it stays valid.
        const std::type_info& task;
    };
    const RawItems::TBytes note = RawItems::Note (0, 0, QUARTER_NOTE_INDEX);
    const RawItems::TBytes rest = RawItems::Rest (0, 0, QUARTER_NOTE_INDEX);
    // A note's bytes with only the type changed, so a different result can come only from the
    // type.
    RawItems::TBytes raw = RawItems::Note (0, 0, QUARTER_NOTE_INDEX);
    RawItems::Item (raw).m_type = RAWNOTE_OBJ;
    // The raw note row sets both the mark area and the stem handle, each of which gives a plain
    // note another task, yet still expects CDragNoteTask.
    const TCase cases[] = {
        { "note head", note, HIT_AREA_HEAD, 0, typeid (CDragNoteTask) },
        { "note mark", note, HIT_AREA_MARK, 0, typeid (CDragMarkTask) },
        { "note accidental", note, HIT_AREA_ACCIDENTAL, 0, typeid (CDragAccTask) },
        { "note stem", note, HIT_AREA_HEAD, CNote::STEM_HANDLE, typeid (CDragStemTask) },
        { "raw note on any part", raw, HIT_AREA_MARK, CNote::STEM_HANDLE, typeid (CDragNoteTask) },
        { "rest mark", rest, HIT_AREA_MARK, 0, typeid (CDragMarkTask) },
        { "rest", rest, HIT_AREA_HEAD, 0, typeid (CDragTask) },
        { "beam", RawItems::Record (BEAM_OBJ, 50, 0, 0), HIT_AREA_HEAD, 1, typeid (CDragBeamTask) },
        { "pedal", RawItems::Record (PEDAL_OBJ, 100, 0, 0), HIT_AREA_HEAD, -2, typeid (CDragPedalTask) },
        { "clef", RawItems::Clef (0, 0), HIT_AREA_HEAD, 0, typeid (CDragTask) },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Item works on the bytes in place, as the retyping of raw shows, so each case gets its
        // own copy.
        RawItems::TBytes bytes = c.record;
        // CreateDragTask takes no arguments; the hit reaches it through these two globals, so both
        // are set before each call.
        gHitArea = c.area;
        gHitPart = c.part;
        std::unique_ptr<CDragTask> task (RawItems::Item (bytes).CreateDragTask());
        ASSERT_NE (task, nullptr);
        // typeid on a reference gives the object's dynamic type, and the match is exact: a derived
        // task fails the rows that expect plain CDragTask.
        const CDragTask& made = *task;
        EXPECT_EQ (typeid (made), c.task);
    }

    // The hit globals still hold the clef row's head area and part 0, which gave this same note a
    // task above, so the null comes from the cleared links.
    ResetDragTaskLinks();
    RawItems::TBytes bytes = note;
    EXPECT_EQ (RawItems::Item (bytes).CreateDragTask(), nullptr);
    ResetProgramGlobals();
}
