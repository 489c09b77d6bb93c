// The error searches of the View menu on a small score: notes outside the
// track's range and measures whose rhythm does not add up, from the
// current measure on.

#include "model/items/TrkBarFixture.h"

#include "commands/FindNextError.h"
#include "model/items/CTrack.h"
#include "notation/CRawNote.h"
#include "notation/PitchTables.h"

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

    // Two tracks of four 4/4 measures with the notes, the position at track
    // t, staff 0, measure m, horizontal position 100.
    void Start (CScore& score, const std::vector<TBarNotes>& bars, int t, int m)
    {
        ScoreFixture::Build (score, 2, 4, 4, 1);
        for (const TBarNotes& bar : bars)
            RawItems::Fill (*score.GetTrkBar (bar.track, bar.measure)->GetItems(), bar.records);
        score.SetCurPosition (t, 0, m, -1);
        score.SetHPos (100);
    }

    // The position now.
    TPlace Place (CScore& score)
    {
        const TScoreContext& c = score.GetContext();
        return { c.m_track, c.m_staff, c.m_measure, c.m_hPos };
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
    struct TCase
    {
        const char* name;
        std::vector<TBarNotes> bars;
        int startMeasure;
        bool found;
        TPlace place;
    };
    const std::vector<TCase> cases = {
        { "a D5 in measure 2 after notes inside the range",
          { { 0, 0, { Note (0, 0, QUARTER, 0, { { -6, 60 } }), Note (480, 256, QUARTER, 0, { { 1, 72 } }) } },
            { 0, 2, { Note (0, 40, QUARTER, 0, { { 0, 71 } }), Note (480, 300, QUARTER, 0, { { 2, 60 } }) } } },
          0, true, { 0, 0, 2, 300 } },
        { "a sharp lifts C5 out of the range", { { 0, 1, { Note (0, 64, QUARTER, 0, { { 1, 72, 0, 0, SHARP } }) } } },
          0, true, { 0, 0, 1, 64 } },
        { "a flat takes C4 below it", { { 0, 3, { Note (0, 500, QUARTER, 0, { { -6, 60, 0, 0, FLAT } }) } } }, 0,
          true, { 0, 0, 3, 500 } },
        { "the lower head of a chord", { { 0, 1, { Note (0, 32, QUARTER, 0, { { 0, 71 }, { -8, 57 } }) } } }, 0, true,
          { 0, 0, 1, 32 } },
        { "the current measure counts", { { 0, 1, { Note (0, 32, QUARTER, 0, { { 5, 60 } }) } } }, 1, true,
          { 0, 0, 1, 32 } },
        { "measures before the current one do not",
          { { 0, 0, { Note (0, 32, QUARTER, 0, { { 5, 60 } }) } } }, 1, false, { 0, 0, 1, 100 } },
        { "other tracks do not", { { 1, 2, { Note (0, 32, QUARTER, 0, { { 5, 60 } }) } } }, 0, false,
          { 0, 0, 0, 100 } },
        { "a stored pitch out of range on a position inside it",
          { { 0, 2, { Note (0, 32, QUARTER, 0, { { 0, 100 } }) } } }, 0, false, { 0, 0, 0, 100 } },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        Start (score, c.bars, 0, c.startMeasure);
        score.GetTrack (0)->m_rangeLow = 60;
        score.GetTrack (0)->m_rangeHigh = 72;
        EXPECT_EQ (FindNextError (score, true), c.found) << c.name;
        EXPECT_EQ (Place (score), c.place) << c.name;
    }
}

// Any track of a measure whose voice does not fill it is found; the
// position goes to that track, staff 0, the middle of the measure.
TEST_F (FindNextErrorTest, IncorrectRhythms)
{
    auto fiveQuarters = FullMeasure();
    fiveQuarters.push_back (Note (1920, 900, QUARTER, 0, { { 0, 71 } }));

    struct TCase
    {
        const char* name;
        std::vector<TBarNotes> bars;
        int startTrack;
        int startMeasure;
        bool found;
        TPlace place;
    };
    const std::vector<TCase> cases = {
        { "too many beats on track 1 of measure 2",
          { { 0, 0, FullMeasure() }, { 0, 2, FullMeasure() }, { 1, 2, fiveQuarters } }, 0, 0, true,
          { 1, 0, 2, 512 } },
        { "too few beats", { { 0, 1, { Note (0, 0, QUARTER, 0, { { 0, 71 } }) } } }, 1, 0, true, { 0, 0, 1, 512 } },
        { "from the current measure on", { { 1, 0, fiveQuarters } }, 0, 1, false, { 0, 0, 1, 100 } },
        { "full measures, a whole rest and empty measures", { { 0, 0, FullMeasure() }, { 1, 3, { RawItems::Rest (0, 0, WHOLE) } } },
          1, 0, false, { 1, 0, 0, 100 } },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        Start (score, c.bars, c.startTrack, c.startMeasure);
        EXPECT_EQ (FindNextError (score, false), c.found) << c.name;
        EXPECT_EQ (Place (score), c.place) << c.name;
    }
}
