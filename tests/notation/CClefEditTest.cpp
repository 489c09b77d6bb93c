// Clef and key-signature edits in a score: deleting a clef or a key
// signature, and dropping a dragged clef on another line or another place,
// with the notes keeping their pitches.

#include "model/items/TrkBarFixture.h"

#include "notation/CTrkBarKeys.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "notation/CClef.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/ClefKeyIndexes.h"
#include "music/PitchTables.h"
#include "model/score/CScoreTask.h"
#include "model/items/TDragInfo.h"

#include <set>
#include <utility>

using TrkBarFixture::Note;

namespace
{
    // A task that records which track-bars it was asked to save.
    class CSavingTask : public CScoreTask
    {
    public:
        explicit CSavingTask (CScore* score) { BeginTask (score, "Move Clef"); }
        using CScoreTask::SaveTrkBar;
        bool SaveTrkBar (int track, int measure) override
        {
            saved.insert ({ track, measure });
            return true;
        }
        std::set<std::pair<int, int>> saved;
    };

    // A clef item of a staff at a clock and slot.
    RawItems::TBytes ClefRecord (int clock, int slot, int clef, int scalePos = 0)
    {
        RawItems::TBytes bytes = RawItems::Record (CLEF_OBJ, CClef::RECORD_LENGTH, clock, slot, 0, 0);
        bytes[ClefField::VALUE] = static_cast<std::uint8_t> (clef);
        bytes[ClefField::STAFF_POS] = static_cast<std::uint8_t> (static_cast<std::int8_t> (scalePos));
        return bytes;
    }

    // A key signature at a slot.
    RawItems::TBytes KeySigRecord (int clock, int slot, int key)
    {
        RawItems::TBytes bytes = RawItems::Record (KEYSIG_OBJ, CKeySig::RECORD_LENGTH, clock, slot, 0, 0);
        bytes[KeySigField::VALUE] = static_cast<std::uint8_t> (key);
        return bytes;
    }

    class CClefEditTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 4);
        }

        // The first live item of a type in a track-bar, its track-bar made current.
        template <typename T>
        T& Find (int bar, TItemType type)
        {
            CTrkBar& trkBar = TrkBar (0, bar);
            trkBar.LinkChain();
            CBarItem* cursor = nullptr;
            EXPECT_TRUE (trkBar.FindNextOfType (cursor, type));
            return *static_cast<T*> (cursor);
        }

        // The staff positions of the first heads of the live notes of a measure.
        std::vector<int> Positions (int bar)
        {
            std::vector<int> out;
            CBarItem* cursor = nullptr;
            while (TrkBar (0, bar).GetNextAnyNoteOrRaw (cursor))
                out.push_back (static_cast<CRawNote*> (cursor)->GetPart (0)->m_sPos);
            return out;
        }

        // The clefs (index, slot) of a measure.
        std::vector<std::pair<int, int>> Clefs (int bar)
        {
            std::vector<std::pair<int, int>> out;
            CBarItem* cursor = nullptr;
            while (TrkBar (0, bar).FindNextOfType (cursor, CLEF_OBJ))
                out.emplace_back (cursor->GetValue(), cursor->m_slot);
            return out;
        }
    };
}

// Deleting a bass clef puts the notes after it back for the treble clef of
// the staff; notes before it stay.
TEST_F (CClefEditTest, DeletingAClefMovesTheNotesBack)
{
    Fill (TrkBar (0, 0), { Note (0, 100, 3, 0, { { -6, 60 } }), ClefRecord (960, 512, BASS),
                           Note (960, 600, 3, 0, { { 6, 60 } }) });
    Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 0, 50 } }) });
    Find<CClef> (0, CLEF_OBJ).Delete();
    EXPECT_TRUE (Clefs (0).empty());
    EXPECT_EQ (Positions (0), (std::vector<int> { -6, -6 }));
    EXPECT_EQ (Positions (1), (std::vector<int> { -12 }));
}

// An alto clef dragged up a line becomes the tenor clef on the drop; the
// notes it governs move up two positions, the measures up to the next clef
// are saved, and the measures are recalculated.
TEST_F (CClefEditTest, AltoDraggedUpBecomesTenor)
{
    Fill (TrkBar (0, 1), { ClefRecord (0, 0, ALTO, 0), Note (0, 100, 3, 0, { { 0, 60 } }) });
    Fill (TrkBar (0, 2), { Note (0, 0, 3, 0, { { 1, 62 } }), ClefRecord (960, 512, TREBLE) });
    CClef& clef = Find<CClef> (1, CLEF_OBJ);
    clef.BeginDrag (TDragInfo {});
    TDragInfo up;
    up.staffPos = 2;
    clef.MoveTo (up);
    CSavingTask task (&m_score);
    clef.DropAt (&task, 0, 0, 0);

    EXPECT_EQ (Clefs (1), (std::vector<std::pair<int, int>> { { TENOR, 0 } }));
    EXPECT_EQ (Positions (1), (std::vector<int> { 2 }));
    EXPECT_EQ (Positions (2), (std::vector<int> { 3 }));
    EXPECT_EQ (task.saved, (std::set<std::pair<int, int>> { { 0, 1 }, { 0, 2 } }));
    EXPECT_EQ (gDraggedClef, nullptr);
}

// A drag that moved nothing only ends; the clef and the notes stay.
TEST_F (CClefEditTest, DropWithoutMovementChangesNothing)
{
    Fill (TrkBar (0, 1), { ClefRecord (0, 0, ALTO, 0), Note (0, 100, 3, 0, { { 0, 60 } }) });
    CClef& clef = Find<CClef> (1, CLEF_OBJ);
    clef.BeginDrag (TDragInfo {});
    CSavingTask task (&m_score);
    clef.DropAt (&task, 3, 0, 0);
    EXPECT_EQ (Clefs (1), (std::vector<std::pair<int, int>> { { ALTO, 0 } }));
    EXPECT_EQ (Positions (1), (std::vector<int> { 0 }));
    EXPECT_TRUE (task.saved.empty());
}

// A bass clef dragged from measure 0 to the middle of measure 1: the notes
// between the old and the new place go back to treble, those after the new
// place are written for bass; every measure between is saved.
TEST_F (CClefEditTest, HorizontalDropMovesTheClef)
{
    Fill (TrkBar (0, 0), { ClefRecord (0, 0, BASS), Note (0, 100, 3, 0, { { 6, 60 } }) });
    Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 6, 60 } }), Note (960, 600, 3, 0, { { 6, 60 } }) });
    CClef& clef = Find<CClef> (0, CLEF_OBJ);
    clef.BeginDrag (TDragInfo {});
    TDragInfo step;
    step.bHorizontal = true;
    step.pixelDelta[0] = 40;
    clef.MoveTo (step);
    CSavingTask task (&m_score);
    clef.DropAt (&task, 1, 512, 960);

    EXPECT_TRUE (Clefs (0).empty());
    EXPECT_EQ (Clefs (1), (std::vector<std::pair<int, int>> { { BASS, 512 } }));
    EXPECT_EQ (Positions (0), (std::vector<int> { -6 }));
    EXPECT_EQ (Positions (1), (std::vector<int> { -6, 6 }));
    EXPECT_EQ (task.saved, (std::set<std::pair<int, int>> { { 0, 0 }, { 0, 1 } }));
}

// A clef governs the measures up to the next clef of its staff, or to the
// end; a key signature up to the next one, or its own measure.
TEST_F (CClefEditTest, AffectedBars)
{
    Fill (TrkBar (0, 0), { ClefRecord (0, 0, BASS), KeySigRecord (0, 0, 3) });
    Fill (TrkBar (0, 2), { ClefRecord (0, 300, TREBLE) });
    int first = -1;
    int last = -1;
    Find<CClef> (0, CLEF_OBJ).GetAffectedBars (first, last);
    EXPECT_EQ (std::make_pair (first, last), std::make_pair (0, 2));
    Find<CClef> (2, CLEF_OBJ).GetAffectedBars (first, last);
    EXPECT_EQ (std::make_pair (first, last), std::make_pair (2, 3));
    Find<CKeySig> (0, KEYSIG_OBJ).GetAffectedBars (first, last);
    EXPECT_EQ (std::make_pair (first, last), std::make_pair (0, 0));
    Fill (TrkBar (0, 3), { KeySigRecord (0, 0, 5) });
    Find<CKeySig> (0, KEYSIG_OBJ).GetAffectedBars (first, last);
    EXPECT_EQ (std::make_pair (first, last), std::make_pair (0, 3));
}

// Deleting one key signature deletes every key signature at its slot; one
// at another slot stays, and the track-bar's accidentals follow.
TEST_F (CClefEditTest, DeletingAKeySigDeletesThoseAtItsSlot)
{
    Fill (TrkBar (0, 1), { KeySigRecord (0, 0, 8), KeySigRecord (0, 0, 9), KeySigRecord (960, 512, 10),
                           Note (0, 100, 3, 0, { { 4, 78 } }) });
    Find<CKeySig> (1, KEYSIG_OBJ).Delete();
    std::vector<int> live;
    CBarItem* cursor = nullptr;
    while (TrkBar (0, 1).FindNextOfType (cursor, KEYSIG_OBJ))
        live.push_back (cursor->GetValue());
    EXPECT_EQ (live, (std::vector<int> { 10 }));
    cursor = nullptr;
    ASSERT_TRUE (TrkBar (0, 1).GetNextAnyNoteOrRaw (cursor));
    EXPECT_TRUE (static_cast<CRawNote*> (cursor)->GetPart (0)->ShowsAccidental());
}
