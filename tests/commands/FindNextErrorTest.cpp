// The error searches of the View menu on a small score: notes outside the
// track's range and measures whose rhythm does not add up, from the
// current measure on.

#include "model/items/TrkBarFixture.h"

#include "commands/FindNextError.h"
#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"

using TrkBarFixture::Note;

namespace
{
    constexpr int QUARTER = 3;
    constexpr int WHOLE = 1;
    constexpr int SHARP = ACC_SHARP << THeadPart::ACC_SHIFT;
    constexpr int FLAT = ACC_FLAT << THeadPart::ACC_SHIFT;

    // Where the position stands: track, staff, measure and horizontal position.
    struct TPlace
    {
        int track;
        int staff;
        int measure;
        int hPos;
        friend bool operator== (const TPlace&, const TPlace&) = default;
        friend void PrintTo (const TPlace& p, std::ostream* os)
        {
            *os << "{track " << p.track << ", staff " << p.staff << ", measure " << p.measure << ", hPos " << p.hPos
                << "}";
        }
    };

    // A track-bar's records as given by a case: notes by measure.
    struct TBarNotes
    {
        int track;
        int measure;
        std::vector<RawItems::TBytes> records;
    };

    using FindNextErrorTest = TrkBarFixture::Test;

    // A search from a start position and where it ends.
    struct TCase
    {
        const char* name;
        std::vector<TBarNotes> bars;
        int startTrack;
        int startMeasure;
        bool found;
        TPlace place;
        int clef = 0;    // of track 0's staff: 0 treble, 1 bass
    };

    // Each case on two tracks of four 4/4 measures holding its notes, track
    // 0 with the range 60-72, the position at the start track and measure,
    // staff 0, horizontal position 100.
    void Search (const std::vector<TCase>& cases, bool range)
    {
        for (const TCase& c : cases)
        {
            CScore score;
            ScoreFixture::Build (score, 2, 4, 4, 1);
            for (const TBarNotes& bar : c.bars)
                RawItems::Fill (*score.GetTrkBar (bar.track, bar.measure)->GetItems(), bar.records);
            score.GetTrack (0)->m_rangeLow = 60;
            score.GetTrack (0)->m_rangeHigh = 72;
            score.GetLine (0)->GetStaff (0)->m_clefs[0] = c.clef;
            score.SetCurPosition (c.startTrack, 0, c.startMeasure, -1);
            score.SetHPos (100);

            EXPECT_EQ (FindNextError (score, range), c.found) << c.name;
            const TScoreContext& now = score.GetContext();
            EXPECT_EQ ((TPlace { now.m_track, now.m_staff, now.m_measure, now.m_hPos }), c.place) << c.name;
        }
    }

    // Four quarters on the treble staff's middle line (B4).
    std::vector<RawItems::TBytes> FullMeasure()
    {
        std::vector<RawItems::TBytes> out;
        for (int i = 0; i < 4; ++i)
            out.push_back (Note (480 * i, 256 * i, QUARTER, 0, { { 0, 71 } }));
        return out;
    }
}

// Track 0 plays from C4 (60) to C5 (72) on the treble staff (sPos 1 = C5,
// -6 = C4). The pitch is read from the written position, the clef and key
// and the accidental, not from the stored pitch byte.
TEST_F (FindNextErrorTest, RangeErrors)
{
    const std::vector<TCase> cases = {
        { "a D5 in measure 2 after notes inside the range",
          { { 0, 0, { Note (0, 0, QUARTER, 0, { { -6, 60 } }), Note (480, 256, QUARTER, 0, { { 1, 72 } }) } },
            { 0, 2, { Note (0, 40, QUARTER, 0, { { 0, 71 } }), Note (480, 300, QUARTER, 0, { { 2, 60 } }) } } },
          0, 0, true, { 0, 0, 2, 300 } },
        { "a sharp lifts C5 out of the range", { { 0, 1, { Note (0, 64, QUARTER, 0, { { 1, 72, 0, 0, SHARP } }) } } },
          0, 0, true, { 0, 0, 1, 64 } },
        { "a flat takes C4 below it", { { 0, 3, { Note (0, 500, QUARTER, 0, { { -6, 60, 0, 0, FLAT } }) } } }, 0, 0,
          true, { 0, 0, 3, 500 } },
        { "the lower head of a chord", { { 0, 1, { Note (0, 32, QUARTER, 0, { { 0, 71 }, { -8, 57 } }) } } }, 0, 0,
          true, { 0, 0, 1, 32 } },
        { "the current measure counts", { { 0, 1, { Note (0, 32, QUARTER, 0, { { 5, 60 } }) } } }, 0, 1,
          true, { 0, 0, 1, 32 } },
        { "measures before the current one do not",
          { { 0, 0, { Note (0, 32, QUARTER, 0, { { 5, 60 } }) } } }, 0, 1, false, { 0, 0, 1, 100 } },
        { "other tracks do not", { { 1, 2, { Note (0, 32, QUARTER, 0, { { 5, 60 } }) } } }, 0, 0,
          false, { 0, 0, 0, 100 } },
        { "the bass clef reads the middle line as D3", { { 0, 1, { Note (0, 32, QUARTER, 0, { { 0, 71 } }) } } }, 0,
          0, true, { 0, 0, 1, 32 }, 1 },
        { "a stored pitch out of range on a position inside it",
          { { 0, 2, { Note (0, 32, QUARTER, 0, { { 0, 100 } }) } } }, 0, 0, false, { 0, 0, 0, 100 } },
    };
    Search (cases, true);
}

// Any track of a measure whose voice does not fill it is found; the
// position goes to that track, staff 0, the middle of the measure.
TEST_F (FindNextErrorTest, IncorrectRhythms)
{
    auto fiveQuarters = FullMeasure();
    fiveQuarters.push_back (Note (1920, 900, QUARTER, 0, { { 0, 71 } }));

    const std::vector<TCase> cases = {
        { "too many beats on track 1 of measure 2",
          { { 0, 0, FullMeasure() }, { 0, 2, FullMeasure() }, { 1, 2, fiveQuarters } }, 0, 0, true,
          { 1, 0, 2, 512 } },
        { "too few beats", { { 0, 1, { Note (0, 0, QUARTER, 0, { { 0, 71 } }) } } }, 1, 0, true, { 0, 0, 1, 512 } },
        { "from the current measure on", { { 1, 0, fiveQuarters } }, 0, 1, false, { 0, 0, 1, 100 } },
        { "full measures, a whole rest and empty measures",
          { { 0, 0, FullMeasure() }, { 1, 3, { RawItems::Rest (0, 0, WHOLE) } } }, 1, 0, false, { 1, 0, 0, 100 } },
    };
    Search (cases, false);
}
