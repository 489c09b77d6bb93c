#include "model/items/TrkBarFixture.h"

#include "model/items/CTrack.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CLine.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"

#include <ostream>

using TrkBarFixture::Note;

namespace
{
    constexpr int G_MAJOR = 8;
    constexpr int BASS_CLEF = 1;
    constexpr int FORCED = THeadPart::LOCK_ACC;

    class TrkBarKeysTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 3);
        }
        // The staff of track 0 in the first system.
        CStaff& Staff() { return *m_score.GetLine (0)->GetStaff (0); }
    };

    // What one head ends with: its accidental code and whether it is shown.
    struct TResult
    {
        int code;
        bool shown;
        friend bool operator== (const TResult&, const TResult&) = default;
        friend void PrintTo (const TResult& r, std::ostream* os) { *os << "{" << r.code << (r.shown ? " shown}" : "}"); }
    };

    // The first head of every note of a track-bar.
    std::vector<TResult> Results (CTrkBar& trkBar)
    {
        std::vector<TResult> out;
        for (CBarItem* item : RawItems::Records (*trkBar.GetItems()))
            if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
            {
                const THeadPart& part = *static_cast<CRawNote*> (item)->GetPart (0);
                out.push_back ({ part.GetAccidental(), part.ShowsAccidental() });
            }
        return out;
    }

    // A key signature at a slot.
    RawItems::TBytes KeySig (int clock, int slot, int key, bool courtesy = false)
    {
        RawItems::TBytes bytes = RawItems::Record (KEYSIG_OBJ, 32, clock, slot, 0, 0);
        bytes[KeySigField::VALUE] = static_cast<std::uint8_t> (key);
        bytes[KeySigField::FLAGS] = courtesy ? 0x40 : 0;
        return bytes;
    }
}

// G major on the treble clef: F sharp shows nothing (its code is the key's
// sharp), then a natural, then the sharp again; another octave has its own
// state.
TEST_F (TrkBarKeysTest, GMajorAcrossABar)
{
    Staff().SetKey (G_MAJOR);
    CTrkBar& trkBar = TrkBar (0, 0);
    Fill (trkBar, { Note (0, 0, 3, 0, { { 4, 78 } }),        // F#5
                    Note (480, 256, 3, 0, { { 4, 77 } }),    // F5
                    Note (960, 512, 3, 0, { { 4, 78 } }),    // F#5
                    Note (1440, 768, 3, 0, { { -3, 66 } }) }); // F#4
    CTrkBarKeys (trkBar).RedoAccidentals();
    EXPECT_EQ (Results (trkBar), (std::vector<TResult> { { ACC_SHARP, false }, { ACC_NATURAL, true },
                                                          { ACC_SHARP, true }, { ACC_SHARP, false } }));
}

// A table of single bars: tied notes over the barline, bars without key,
// forced accidentals and drum tracks.
TEST_F (TrkBarKeysTest, CasesOfOneBar)
{
    struct TCase
    {
        const char* name;
        int key;
        bool noKey;
        int trackType;
        std::vector<RawItems::TBytes> notes;
        std::vector<TResult> expected;
    };
    const std::vector<TCase> cases = {
        { "tied over the barline, then the same sharp", 0, false, 0,
          { Note (0, 0, 3, 0, { { 4, 78, 0, THeadPart::TIE_IN } }), Note (960, 512, 3, 0, { { 4, 78 } }) },
          { { ACC_SHARP, false }, { ACC_SHARP, true } } },
        { "a tie inside the bar hides the repeat", 0, false, 0,
          { Note (0, 0, 3, 0, { { 4, 78 } }), Note (480, 256, 3, 0, { { 4, 78, 0, THeadPart::TIE_IN } }) },
          { { ACC_SHARP, true }, { ACC_SHARP, false } } },
        { "no key: C sharp, C, and a first plain C", G_MAJOR, true, 0,
          { Note (0, 0, 3, 0, { { 1, 73 } }), Note (480, 256, 3, 0, { { 1, 72 } }), Note (960, 512, 3, 0, { { -6, 60 } }) },
          { { ACC_SHARP, true }, { ACC_NATURAL, true }, { ACC_NATURAL, false } } },
        { "forced accidental on a note of the key", G_MAJOR, false, 0,
          { Note (0, 0, 3, 0, { { -2, 67, 0, 0, FORCED } }) },
          { { ACC_NATURAL, true } } },
        { "drum track", G_MAJOR, false, CTrack::TYPE_DRUM,
          { Note (0, 0, 3, 0, { { 4, 77 } }), Note (480, 256, 3, 0, { { 3, 76, 0, 0, FORCED } }) },
          { { ACC_NATURAL, false }, { ACC_NATURAL, false } } },
        { "double sharp and flat", 0, false, 0,
          { Note (0, 0, 3, 0, { { 4, 79 } }), Note (480, 256, 3, 0, { { 3, 74 } }) },
          { { ACC_DOUBLE_SHARP, true }, { ACC_DOUBLE_FLAT, true } } },
    };
    for (const TCase& c : cases)
    {
        Staff().SetKey (c.key);
        m_score.GetTrack (0)->m_trackType = c.trackType;
        CTrkBar& trkBar = TrkBar (0, 1);
        trkBar.m_noKey = c.noKey ? 1 : 0;
        Fill (trkBar, c.notes);
        CTrkBarKeys (trkBar).RedoAccidentals();
        EXPECT_EQ (Results (trkBar), c.expected) << c.name;
    }
}

// A key signature inside the bar counts from its clock; a courtesy one not
// at all; a clef change moves the positions' meaning.
TEST_F (TrkBarKeysTest, ChangesInsideTheBar)
{
    CTrkBar& trkBar = TrkBar (0, 0);
    Fill (trkBar, { Note (0, 0, 3, 0, { { 4, 78 } }),              // F#5 in C: sharp
                    KeySig (480, 200, G_MAJOR),
                    KeySig (480, 210, 0, true),                    // courtesy: no change
                    Note (960, 512, 3, 0, { { 3, 76 } }),          // E5 in G: nothing
                    RawItems::Clef (1200, 600, BASS_CLEF),
                    Note (1440, 768, 3, 0, { { 0, 51 } }) });      // the bass clef's middle line D3, sharpened
    CTrkBarKeys (trkBar).RedoAccidentals();
    const auto results = Results (trkBar);
    ASSERT_EQ (results.size(), 3u);
    EXPECT_EQ (results[0], (TResult { ACC_SHARP, true }));
    EXPECT_EQ (results[1], (TResult { 0, false }));
    EXPECT_EQ (results[2], (TResult { ACC_SHARP, true }));

    int clef = -1;
    int key = -1;
    CBarItem* keySig = nullptr;
    EXPECT_EQ (CTrkBarKeys (trkBar).GetClefAndKey (100, 0, clef, key, &keySig), 200);
    EXPECT_EQ (key, 0);
    EXPECT_EQ (CTrkBarKeys (trkBar).GetClefAndKey (1023, 0, clef, key, &keySig), 0);
    EXPECT_EQ (clef, BASS_CLEF);
    EXPECT_EQ (key, G_MAJOR);
    ASSERT_NE (keySig, nullptr);
    EXPECT_EQ (keySig->m_slot, 200);
}

// Clefs and keys of the system's earlier measures reach a later one; a
// clef of another staff does not.
TEST_F (TrkBarKeysTest, GetClefAndKeyWalksTheSystem)
{
    Fill (TrkBar (0, 0), { KeySig (0, 0, 9), RawItems::Clef (0, 10, BASS_CLEF, 1) });
    Fill (TrkBar (0, 1), { RawItems::Clef (0, 500, 2) });
    int clef = -1;
    int key = -1;
    EXPECT_EQ (CTrkBarKeys (TrkBar (0, 2)).GetClefAndKey (0, 0, clef, key, nullptr), 2);
    EXPECT_EQ (clef, 2);
    EXPECT_EQ (key, 9);
}

// A run goes on from where the last walk stopped and answers as the whole
// walk does: forwards, back to an earlier measure, on other staff rows, and
// once the staff's own clef or key changed under it.
TEST_F (TrkBarKeysTest, RunsAnswerAsTheWholeWalk)
{
    Fill (TrkBar (0, 0), { RawItems::Clef (0, 10, BASS_CLEF), RawItems::Clef (0, 20, 2, 1) });
    Fill (TrkBar (0, 1), { KeySig (0, 300, 9), RawItems::Clef (0, 500, 3) });
    Fill (TrkBar (0, 2), { RawItems::Clef (0, 600, BASS_CLEF), KeySig (0, 700, 4, true) });

    struct TQuery
    {
        int bar, slot, row;
        int staffClef = -1;   // the row's own clef set before the query (-1 kept)
        int staffKey = -1;    // the staff's own key set before the query (-1 kept)
    };
    const TQuery queries[] = {
        { 1, 0, 0 },   { 1, 700, 0 }, { 2, 0, 0 },        { 2, 800, 0 },        { 0, 5, 0 },
        { 2, 100, 0 }, { 2, 0, 1 },   { 2, 0, 2 },        { 2, 0, 2, 4 },       { 1, 400, 0 },
        { 2, 0, 0 },   { 1, 0, 2 },   { 1, 0, 2, -1, 5 }, { 2, 0, 2, -1, 6 },   { 2, 900, 0 },
    };
    CTrkBarKeys::TClefRun clefRun, clefKeyRun;
    for (const TQuery& q : queries)
    {
        SCOPED_TRACE (testing::Message() << "bar " << q.bar << ", slot " << q.slot << ", row " << q.row);
        if (q.staffClef >= 0)
            Staff().m_clefs[q.row] = q.staffClef;
        if (q.staffKey >= 0)
            Staff().SetKey (q.staffKey);
        int clef = -1, key = -1;
        const int answer = CTrkBarKeys (TrkBar (0, q.bar)).GetClefAndKey (q.slot, q.row, clef, key, nullptr);
        int runClef = -1, runKey = -1;
        EXPECT_EQ (CTrkBarKeys (TrkBar (0, q.bar)).GetClefAndKeyAt (clefKeyRun, q.slot, q.row, runClef, runKey), answer);
        EXPECT_EQ (runClef, clef);
        EXPECT_EQ (runKey, key);
        runClef = -1;
        EXPECT_EQ (CTrkBarKeys (TrkBar (0, q.bar)).GetClefAt (clefRun, q.slot, q.row, runClef), answer);
        EXPECT_EQ (runClef, clef);
        // The next measure's walk starts from the end of the one before it.
        EXPECT_EQ (clefRun.bar, q.bar - 1);
    }
}

// Accidentals worked out measure by measure with runs are those of the
// whole walks, across a key change and a clef change of earlier measures.
TEST_F (TrkBarKeysTest, RedoAccidentalsWithRunsAsWithout)
{
    Staff().SetKey (G_MAJOR);
    Fill (TrkBar (0, 0), { Note (0, 0, 3, 0, { { 4, 78 } }), Note (480, 256, 3, 0, { { 4, 77 } }) });
    Fill (TrkBar (0, 1), { KeySig (0, 0, 0), Note (0, 10, 3, 0, { { 4, 78 } }), RawItems::Clef (960, 512, BASS_CLEF),
                           Note (1440, 768, 3, 0, { { 0, 51 } }) });
    Fill (TrkBar (0, 2), { Note (0, 0, 3, 0, { { 0, 51 } }), Note (480, 256, 3, 0, { { 4, 66 } }) });

    std::vector<std::vector<TResult>> withRuns, without;
    CTrkBarKeys::TStaffRuns runs {};
    for (int b = 0; b < 3; ++b)
    {
        CTrkBarKeys (TrkBar (0, b)).RedoAccidentals (&runs);
        withRuns.push_back (Results (TrkBar (0, b)));
    }
    for (int b = 0; b < 3; ++b)
    {
        CTrkBarKeys (TrkBar (0, b)).RedoAccidentals();
        without.push_back (Results (TrkBar (0, b)));
    }
    EXPECT_EQ (withRuns, without);
    // The F sharp shows nothing under the staff's G major, a sharp once C major came.
    EXPECT_EQ (withRuns[0][0], (TResult { ACC_SHARP, false }));
    EXPECT_EQ (withRuns[1][0], (TResult { ACC_SHARP, true }));
}

// Positions far outside the staff never index outside the state, and head
// parts of staves the track does not have work with the first staff's clef.
TEST_F (TrkBarKeysTest, ExtremePositionsAndStavesStayInTheTable)
{
    Staff().m_clefs[0] = BASS_CLEF;
    CTrkBar& trkBar = TrkBar (0, 0);
    Fill (trkBar, { Note (0, 0, 3, 0, { { -128, 0 }, { 127, 127, 7 } }),
                    Note (480, 256, 3, 0, { { -128, 1 } }) });
    CTrkBarKeys (trkBar).RedoAccidentals();
    EXPECT_EQ (Results (trkBar).size(), 2u);
}

namespace
{
    // Staff position and pitch of the first head of every live note of a
    // track-bar.
    std::vector<std::pair<int, int>> Heads (CTrkBar& trkBar)
    {
        std::vector<std::pair<int, int>> out;
        CBarItem* cursor = nullptr;
        while (trkBar.GetNextAnyNoteOrRaw (cursor))
        {
            const THeadPart& part = *static_cast<CRawNote*> (cursor)->GetPart (0);
            out.emplace_back (part.m_sPos, part.m_pitch);
        }
        return out;
    }

    // What the respelling hook was asked: the measure, the old and the new key.
    struct TRespellCall
    {
        int bar;
        int oldKey;
        int newKey;
        friend bool operator== (const TRespellCall&, const TRespellCall&) = default;
        friend void PrintTo (const TRespellCall& c, std::ostream* os) { *os << "{" << c.bar << " " << c.oldKey << "->" << c.newKey << "}"; }
    };
    std::vector<TRespellCall> gRespellCalls;

    // A score built by each test itself.
    class TrkBarKeysEditTest : public TrkBarFixture::Test
    {
    };

    // Records the notes it is asked to respell.
    void RecordRespell (CBarItem& item, int oldKey, int newKey, int, bool)
    {
        if (item.m_type == NOTE_OBJ && gCurTrkBar != nullptr)
            gRespellCalls.push_back ({ gCurTrkBar->GetBarIndex(), oldKey, newKey });
    }

    // The live key signatures of a track-bar: key and slot.
    std::vector<std::pair<int, int>> KeySigs (CTrkBar& trkBar)
    {
        std::vector<std::pair<int, int>> out;
        CBarItem* cursor = nullptr;
        while (trkBar.FindNextOfType (cursor, KEYSIG_OBJ))
            out.emplace_back (cursor->GetValue(), cursor->m_slot);
        return out;
    }
}

// Treble to bass at slot 512: the notes from there on move by the clefs'
// difference and keep their pitches, up to the next clef of the staff; the
// notes written after that clef, a note before the change and a note tied
// in from one that did not move stay.
TEST_F (TrkBarKeysEditTest, ClefChangeMovesTheFollowingNotes)
{
    Build (1, 3);
    const int shift = ClefInfo (BASS_CLEF).posOffset - ClefInfo (0).posOffset;
    ASSERT_EQ (shift, 12);
    Fill (TrkBar (0, 0), { Note (0, 256, 3, 0, { { -6, 60 } }), Note (0, 300, 3, 0, { { 1, 72 } }),
                           RawItems::Clef (0, 512, BASS_CLEF), Note (960, 512, 3, 0, { { -6, 60 } }),
                           Note (1200, 600, 3, 0, { { 1, 72, 0, THeadPart::TIE_IN } }), Note (1440, 768, 3, 0, { { -2, 65 } }) });
    Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 0, 71 } }), RawItems::Clef (960, 512, 0), Note (1440, 768, 3, 0, { { 0, 71 } }) });
    Fill (TrkBar (0, 2), { Note (0, 0, 3, 0, { { 0, 71 } }) });

    CTrkBarKeys (TrkBar (0, 0)).ApplyClefChange (512, 0, 0);

    using H = std::vector<std::pair<int, int>>;
    EXPECT_EQ (Heads (TrkBar (0, 0)), (H { { -6, 60 }, { 1, 72 }, { 6, 60 }, { 1, 72 }, { 10, 65 } }));
    EXPECT_EQ (Heads (TrkBar (0, 1)), (H { { 12, 71 }, { 0, 71 } }));
    EXPECT_EQ (Heads (TrkBar (0, 2)), (H { { 0, 71 } }));
}

// A clef change on the second staff leaves the first staff's heads alone,
// a drum track is left alone, and a system that starts on the way takes
// the clef.
TEST_F (TrkBarKeysEditTest, ClefChangeReachesStavesAndSystems)
{
    Build (1, 3, 1);
    m_score.GetTrack (0)->m_trackType = 1;
    Fill (TrkBar (0, 0), { RawItems::Clef (0, 0, BASS_CLEF, 1), Note (0, 100, 3, 0, { { 0, 71, 0 }, { 0, 50, 1 } }) });
    Fill (TrkBar (0, 1), { Note (0, 0, 3, 0, { { 0, 71, 1 } }) });
    CTrkBarKeys (TrkBar (0, 0)).ApplyClefChange (0, 1, 0);
    using H = std::vector<std::pair<int, int>>;
    EXPECT_EQ (Heads (TrkBar (0, 0)), (H { { 0, 71 } }));
    EXPECT_EQ (static_cast<CRawNote*> (RawItems::Records (*TrkBar (0, 0).GetItems())[1])->GetPart (1)->m_sPos, 12);
    EXPECT_EQ (Heads (TrkBar (0, 1)), (H { { 12, 71 } }));
    EXPECT_EQ (m_score.GetLine (1)->GetStaff (0)->m_clefs[1], BASS_CLEF);
    EXPECT_EQ (m_score.GetLine (2)->GetStaff (0)->m_clefs[1], BASS_CLEF);
    EXPECT_EQ (m_score.GetLine (1)->GetStaff (0)->m_clefs[0], 0);

    m_score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
    CTrkBarKeys (TrkBar (0, 0)).ApplyClefChange (0, 1, 0);
    EXPECT_EQ (Heads (TrkBar (0, 1)), (H { { 12, 71 } }));
}

// A key signature at the start of measure 3 up to measure 6: the old ones
// at the starts of measures 4 and 5 go, the bar lines before them lose kind
// 1, and the notes of measures 3-6 are respelled, each from the key it was
// written in; measure 7 is left alone.
TEST_F (TrkBarKeysEditTest, AddKeySigRespellsUpToTheLastMeasure)
{
    Build (1, 8);
    gRespellItemForKey = RecordRespell;
    gRespellCalls.clear();
    for (int b = 2; b <= 7; ++b)
    {
        std::vector<RawItems::TBytes> items;
        if (b == 4 || b == 5)
            items.push_back (KeySig (0, 0, b == 4 ? 3 : 9));
        items.push_back (Note (0, 100, 3, 0, { { 0, 71, 0, 0, FORCED } }));
        Fill (TrkBar (0, b), items);
    }
    m_score.GetBar (3)->SetRightType (1);
    m_score.GetBar (4)->SetRightType (1);

    ASSERT_TRUE (CTrkBarKeys (TrkBar (0, 3)).AddKeySig (0, 6, 2, false, true, false, 2, false, false, 5));

    using K = std::vector<std::pair<int, int>>;
    EXPECT_EQ (KeySigs (TrkBar (0, 3)), (K { { 2, 0 } }));
    EXPECT_EQ (KeySigs (TrkBar (0, 4)), K {});
    EXPECT_EQ (KeySigs (TrkBar (0, 5)), K {});
    EXPECT_EQ (m_score.GetBar (3)->GetRightType(), 0);
    EXPECT_EQ (m_score.GetBar (4)->GetRightType(), 0);
    EXPECT_EQ (gRespellCalls, (std::vector<TRespellCall> { { 3, 0, 2 }, { 4, 3, 2 }, { 5, 9, 2 }, { 6, 9, 2 } }));
    // The respelled notes no longer force their accidentals.
    CBarItem* note = nullptr;
    ASSERT_TRUE (TrkBar (0, 6).GetNextAnyNoteOrRaw (note));
    EXPECT_EQ (static_cast<CRawNote*> (note)->GetPart (0)->m_accFlags & FORCED, 0);
    CBarItem* found = nullptr;
    ASSERT_TRUE (TrkBar (0, 3).FindNextOfType (found, KEYSIG_OBJ));
    const auto* sig = static_cast<CKeySig*> (found);
    EXPECT_EQ (sig->GetCancelType(), 2);
    EXPECT_EQ (sig->m_color, 5);
    gRespellItemForKey = nullptr;
}

// At the start of the score the track takes the key; a courtesy signature
// only adds itself; drum tracks change nothing.
TEST_F (TrkBarKeysEditTest, AddKeySigAtTheStartCourtesyAndDrums)
{
    Build (1, 3);
    gRespellItemForKey = RecordRespell;
    gRespellCalls.clear();
    Fill (TrkBar (0, 0), { Note (0, 100, 3, 0, { { 0, 71 } }) });
    ASSERT_TRUE (CTrkBarKeys (TrkBar (0, 0)).AddKeySig (0, 2, 9, false, true, false, 0, false, false, 0));
    EXPECT_EQ (m_score.GetTrack (0)->m_key, 9);
    EXPECT_EQ (m_score.GetLine (0)->GetStaff (0)->m_key, 9);
    EXPECT_EQ (gRespellCalls.size(), 1u);

    gRespellCalls.clear();
    ASSERT_TRUE (CTrkBarKeys (TrkBar (0, 1)).AddKeySig (0, 2, 3, false, true, false, 0, false, true, 0));
    EXPECT_TRUE (gRespellCalls.empty());
    EXPECT_TRUE (static_cast<CKeySig*> (RawItems::Records (*TrkBar (0, 1).GetItems())[0])->HasFlag (CKeySig::COURTESY));

    m_score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
    EXPECT_TRUE (CTrkBarKeys (TrkBar (0, 2)).AddKeySig (0, 2, 3, false, true, false, 0, false, false, 0));
    EXPECT_TRUE (KeySigs (TrkBar (0, 2)).empty());
    gRespellItemForKey = nullptr;
}

// With the program's own respell service: a B flat written as A sharp in C
// major after an F major signature is respelled B flat, its pitch kept;
// with the respell switch off it keeps its spelling.
TEST_F (TrkBarKeysEditTest, AddKeySigRespellsAFollowingNoteInTheNewKey)
{
    const int aSharp = THeadPart::SHOW_ACC | (1 << THeadPart::ACC_SHIFT);
    Build (2, 2);
    for (const int track : { 0, 1 })
    {
        const bool respell = track == 0;
        Fill (TrkBar (track, 1), { Note (0, 100, 3, 0, { { -1, 70, 0, 0, aSharp } }) });
        ASSERT_TRUE (CTrkBarKeys (TrkBar (track, 0)).AddKeySig (0, 1, 1, false, respell, false, 0, false, false, 0));
        CBarItem* note = nullptr;
        ASSERT_TRUE (TrkBar (track, 1).GetNextAnyNoteOrRaw (note));
        const THeadPart& part = *static_cast<CRawNote*> (note)->GetPart (0);
        EXPECT_EQ (part.m_pitch, 70) << respell;
        EXPECT_EQ (part.m_sPos, respell ? 0 : -1) << respell;
    }
}
