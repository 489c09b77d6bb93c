// Beam placement: the stem side, the end positions and the slope table,
// flat figures, inner clearance, grace beams and short notes.

#include "app/ProgramGlobals.h"
#include "notation/BeamPlacement.h"
#include "notation/CBeam.h"
#include "notation/NoteFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Eighth notes at the positions (one head each), slots 0, 100, 200 ...
    std::vector<TPlaceNote> Eighths (const std::vector<int>& positions, int valueIndex = 4)
    {
        std::vector<TPlaceNote> notes;
        int slot = 0;
        for (const int pos : positions)
        {
            TPlaceNote n;
            n.top = n.bottom = pos;
            n.valueIndex = valueIndex;
            n.slot = slot;
            slot += 100;
            notes.push_back (n);
        }
        return notes;
    }

    class BeamPlacementTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

TEST_F (BeamPlacementTest, RisingPairOnATrebleStaff)
{
    // C5 then E5: stems down; ends -6 and -4 (a rise of two, the first head
    // in a space), offsets -50 and 0 less the final 6.
    const TBeamPlacement p = PlaceBeamEnds (Eighths ({ 1, 3 }), TPlaceOptions {});
    EXPECT_FALSE (p.up);
    EXPECT_EQ (p.startPos, -6);
    EXPECT_EQ (p.endPos, -4);
    EXPECT_EQ (p.startVOffset, -56);
    EXPECT_EQ (p.endVOffset, -6);
}

TEST_F (BeamPlacementTest, StemSideFromTheExtremesAndCounts)
{
    struct TCase
    {
        std::vector<int> positions;
        bool up;
    };
    const TCase cases[] = {
        { { -3, -3 }, true },          // one height below the middle
        { { 3, 3 }, false },
        { { -5, 2 }, true },           // the low head is farther from the middle
        { { -2, 5 }, false },
        { { -1, -1, -1, 6 }, true },   // three below against one above
        { { 1, 1, 1, -6 }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ChooseStemUp (Eighths (c.positions), TPlaceOptions {}), c.up) << c.positions.front();

    // Without a free side, the first note's own direction; grace notes point up.
    auto notes = Eighths ({ 3, 3 });
    notes[0].stemUp = true;
    TPlaceOptions fixed;
    fixed.freeStem = false;
    EXPECT_TRUE (ChooseStemUp (notes, fixed));
    notes[0].grace = true;
    notes[0].stemUp = false;
    EXPECT_TRUE (ChooseStemUp (notes, fixed));
    TPlaceOptions flipping;
    flipping.flipTask = true;
    EXPECT_FALSE (ChooseStemUp (notes, flipping));
}

TEST_F (BeamPlacementTest, FlatFigures)
{
    // Four equal notes: flat at the common height.
    TBeamPlacement p = PlaceBeamEnds (Eighths ({ -2, -2, -2, -2 }), TPlaceOptions {});
    EXPECT_TRUE (p.up);
    EXPECT_EQ (p.startPos, p.endPos);
    EXPECT_EQ (p.startPos, -2 + 7);

    // Three notes, the middle one highest, stems up: flat above the middle note.
    p = PlaceBeamEnds (Eighths ({ -4, -1, -3 }), TPlaceOptions {});
    EXPECT_TRUE (p.up);
    EXPECT_EQ (p.startPos, p.endPos);
    EXPECT_GE (p.startPos, -1 + 4);
    EXPECT_EQ (p.startVOffset, 0);
    EXPECT_EQ (p.endVOffset, 0);

    // Flat beams on the track: every beam flat, stems as the first note has them.
    auto notes = Eighths ({ -4, 0 });
    notes[0].stemUp = true;
    TPlaceOptions flat;
    flat.flatBeams = true;
    p = PlaceBeamEnds (notes, flat);
    EXPECT_TRUE (p.up);
    EXPECT_EQ (p.startPos, 7);
    EXPECT_EQ (p.endPos, 7);
}

TEST_F (BeamPlacementTest, WideIntervalsSlopeByExactlyTwoSteps)
{
    struct TCase
    {
        std::vector<int> positions;
    };
    const TCase cases[] = {
        { { -6, 2 } }, { { -4, 4 } }, { { 4, -4 } }, { { 2, -6 } }, { { -8, 1 } }, { { 5, -5 } },
    };
    for (const auto& c : cases)
    {
        const TBeamPlacement p = PlaceBeamEnds (Eighths (c.positions), TPlaceOptions {});
        const int rise = c.positions.back() > c.positions.front() ? 2 : -2;
        EXPECT_EQ (p.endPos - p.startPos, rise) << c.positions.front() << " " << c.positions.back();
    }
}

TEST_F (BeamPlacementTest, SlopeTableRows)
{
    // first top, last top (stems up below the middle), and the expected
    // positions and offsets.
    struct TCase
    {
        int first, last;
        bool up;
        int startPos, endPos, startOffset, endOffset;
    };
    const TCase cases[] = {
        // Stems up: ends at top + 7, first head on a line (even) or in a space.
        { -4, -3, true, 3, 4, 25, 60 },       // +1 on a line
        { -5, -4, true, 2, 3, 0, 25 },        // +1 in a space
        { -4, -6, true, 3, 1, 25, 25 },       // -2 on a line
        { -5, -7, true, 2, 0, 50, 0 },        // -2 in a space
        { -6, -2, true, 1, 5, -50, 12 },      // +4 on a line
        // Stems down: ends at bottom - 7, less 6 each unless both below -5.
        { 4, 5, false, -3, -2, -31, -6 },     // +1 on a line
        { 4, 2, false, -3, -5, -31, -31 },    // -2 on a line
        { 3, 7, false, -4, 0, -56, 19 },      // +4 in a space
    };
    for (const auto& c : cases)
    {
        const TBeamPlacement p = PlaceBeamEnds (Eighths ({ c.first, c.last }), TPlaceOptions {});
        SCOPED_TRACE (std::to_string (c.first) + " to " + std::to_string (c.last));
        EXPECT_EQ (p.up, c.up);
        EXPECT_EQ (p.startPos, c.startPos);
        EXPECT_EQ (p.endPos, c.endPos);
        EXPECT_EQ (p.startVOffset, c.startOffset);
        EXPECT_EQ (p.endVOffset, c.endOffset);
    }
}

TEST_F (BeamPlacementTest, GraceBeamsSlopeOneStepAtMost)
{
    TPlaceOptions grace;
    grace.graceBeam = true;
    for (const auto& positions : { std::vector<int> { -6, 0 }, std::vector<int> { 0, -6 }, std::vector<int> { -5, -1 },
                                   std::vector<int> { -3, -2 } })
    {
        auto notes = Eighths (positions, 5);
        for (auto& n : notes)
            n.grace = true;
        const TBeamPlacement p = PlaceBeamEnds (notes, grace);
        EXPECT_TRUE (p.up);
        EXPECT_LE (std::abs (p.endPos - p.startPos), 1) << positions[0] << " " << positions[1];
        if (p.endPos - p.startPos == 1)
        {
            EXPECT_EQ (p.startVOffset, -12);
        }
        else if (p.endPos - p.startPos == -1)
        {
            EXPECT_EQ (p.startVOffset, 12);
        }
    }
}

TEST_F (BeamPlacementTest, ThirtySecondsLieTwoStepsFarther)
{
    const TBeamPlacement eighths = PlaceBeamEnds (Eighths ({ -4, -3 }), TPlaceOptions {});
    const TBeamPlacement short32 = PlaceBeamEnds (Eighths ({ -4, -3 }, 6), TPlaceOptions {});
    EXPECT_EQ (short32.startPos, eighths.startPos + 2);
    EXPECT_EQ (short32.endPos, eighths.endPos + 2);
    const TBeamPlacement down = PlaceBeamEnds (Eighths ({ 4, 5 }), TPlaceOptions {});
    const TBeamPlacement down32 = PlaceBeamEnds (Eighths ({ 4, 5 }, 6), TPlaceOptions {});
    EXPECT_EQ (down32.startPos, down.startPos - 2);
}

TEST_F (BeamPlacementTest, InnerNotesKeepTheirClearance)
{
    // A high inner note under a beam sloping up from low ends: the ends
    // (1 and 3) rise until the beam is 4 steps over the inner note.
    const TBeamPlacement p = PlaceBeamEnds (Eighths ({ -6, -6, 2, -6, -4 }), TPlaceOptions {});
    ASSERT_TRUE (p.up);
    EXPECT_EQ (p.startPos, 5);
    EXPECT_EQ (p.endPos, 7);
    EXPECT_EQ (p.startVOffset, 25);
    EXPECT_EQ (p.endVOffset, 25);
}

TEST_F (BeamPlacementTest, PlaceBeamWritesTheBeamAndTheStems)
{
    CItemArray buffer;
    NoteFixture::InitBuffer (buffer);
    CRawNote* a = NoteFixture::AddNote (buffer, { 1 }, NOTE_OBJ);
    a->SetValueIndex (4);
    CRawNote* b = NoteFixture::AddNote (buffer, { 3 }, NOTE_OBJ);
    b->SetValueIndex (4);
    const auto records = buffer.GetLiveRecords();
    auto* first = static_cast<CRawNote*> (records[0]);
    auto* second = static_cast<CRawNote*> (records[1]);
    first->SetStemUp (true);
    second->m_slot = 100;

    std::vector<std::uint8_t> bytes (CBeam::NATURAL_SIZE, 0);
    auto& beam = *reinterpret_cast<CBeam*> (bytes.data());
    beam.m_type = BEAM_OBJ;
    beam.m_length = CBeam::NATURAL_SIZE;
    beam.m_numLevels = 1;
    PlaceBeam (beam, { first, second }, { 0, 0 }, true, TPlaceOptions {});
    EXPECT_EQ (beam.m_startSPos, -6);
    EXPECT_EQ (beam.m_endSPos, -4);
    EXPECT_EQ (beam.GetVOffset(), -56);
    EXPECT_EQ (beam.GetEndVOffset(), -6);
    EXPECT_FALSE (first->StemIsUp());
    EXPECT_FALSE (second->StemIsUp());
    EXPECT_FALSE (beam.m_firstLevel.Has (TBeamLevel::LEFT_UP));
}

namespace
{
    // Staff rows 400 units apart, a step 10 units; the fine offset is the
    // units left between the y and the nearest step.
    TStaffGeometry RowGeometry()
    {
        TStaffGeometry g;
        g.posToY = [] (int pos, int row) { return 1000 + 400 * row - 10 * pos; };
        g.yToPos = [] (int y, int row, std::int16_t& fine)
        {
            const int pos = static_cast<int> (std::lround ((1000 + 400 * row - y) / 10.0));
            fine = static_cast<std::int16_t> (y - (1000 + 400 * row - 10 * pos));
            return pos;
        };
        return g;
    }
}

// A beam across staves lies halfway between the highest head on the first
// staff and the lowest on the others, read on each end note's own staff;
// ending on the second staff from the first or second raises it two steps.
TEST (BeamPlacement, CrossStaffBeam)
{
    struct Case
    {
        const char* name;
        std::vector<TCrossNote> notes;
        int startPos, endPos, startVOffset, endVOffset;
    };
    const Case cases[] = {
        // high y 1040, low y 1360, middle 1200: -20 on row 0, 20 on row 1, both +2
        { "down to the second staff", { { 0, { { 0, -4 } } }, { 1, { { 1, 4 } } } }, -18, 22, 0, 0 },
        // high y 1360 (row 1), low y 1060 on row 0 (the lowest there): middle 1210
        { "up from the second staff", { { 1, { { 1, 4 } } }, { 0, { { 0, -6 } } } }, 19, -21, 0, 0 },
        // first on row 2: no rise
        { "third to second staff", { { 2, { { 2, 0 } } }, { 1, { { 1, 0 } } } }, 20, -20, 0, 0 },
        // a chord spanning both staves: the first-staff head counts for the high side
        { "chord across staves", { { 0, { { 0, 2 }, { 1, 6 } } }, { 0, { { 0, 0 } } } }, -16, -16, 0, 0 },
        // middle 1205 falls halfway between steps on both rows: the units left over
        { "between steps", { { 0, { { 0, -4 } } }, { 1, { { 1, 3 } } } }, -19, 22, -5, 5 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const TBeamPlacement p = PlaceCrossStaffBeam (c.notes, RowGeometry());
        EXPECT_EQ (p.startPos, c.startPos);
        EXPECT_EQ (p.endPos, c.endPos);
        EXPECT_EQ (p.startVOffset, c.startVOffset);
        EXPECT_EQ (p.endVOffset, c.endVOffset);
    }

    // No members, or no geometry: nothing placed, nothing read.
    const TBeamPlacement none = PlaceCrossStaffBeam ({}, RowGeometry());
    EXPECT_EQ (none.startPos, 0);
    EXPECT_EQ (none.endPos, 0);
    const TBeamPlacement blind = PlaceCrossStaffBeam ({ { 0, { { 1, 0 } } } }, TStaffGeometry {});
    EXPECT_EQ (blind.startPos, 0);
}
