// Automatic beaming: beat groups of the meter, rests and tuplets inside
// groups, off-beat notes, beams cut at the barline, tremolos, grace notes
// and the level records of the beams built.

#include "app/ProgramGlobals.h"
#include "model/items/CRawMemory.h"
#include "model/items/CurrentChain.h"
#include "notation/NoteLinks.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/ScoreFixture.h"
#include "notation/BeamFixture.h"
#include "model/items/TError.h"

#include <gtest/gtest.h>

namespace
{
    using BeamFixture::CBeamScore;
    using BeamFixture::MakeItem;
    using BeamFixture::ParseToken;

    class AutoBeamTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    struct TGroupingCase
    {
        const char* name;
        int meterKind;
        const char* tokens;
        const char* beams;     // members' clocks per beam
    };

    const TGroupingCase GROUPING_CASES[] = {
        { "4/4 eight eighths", TMeter::KIND_4_4, "e e e e e e e e", "0 240 480 720 | 960 1200 1440 1680" },
        { "4/4 eighths and sixteenths", TMeter::KIND_4_4, "e e s s e e", "0 240 | 480 600 720" },
        { "6/8 six eighths", TMeter::KIND_6_8, "e e e e e e", "0 240 480 | 720 960 1200" },
        { "quarter rest ends the group", TMeter::KIND_4_4, "e qr e e e e e", "960 1200 1440 1680" },
        { "eighth rest ends the group", TMeter::KIND_4_4, "e e er e e e e e", "0 240 | 960 1200 1440 1680" },
        { "rest inside a triplet stays", TMeter::KIND_4_4, "e3 er3 e3 q h", "0 160 320" },
        { "single eighth between quarters", TMeter::KIND_4_4, "q e q q e", "" },
        { "off-beat after a quarter", TMeter::KIND_4_4, "e q s s h", "" },
        { "on the beat after a quarter", TMeter::KIND_4_4, "q e e h", "480 720" },
        { "sixteenths in one beat", TMeter::KIND_4_4, "s s s s q h", "0 120 240 360" },
    };
}

TEST_F (AutoBeamTest, GroupsNotesByTheMetersBeats)
{
    for (const auto& c : GROUPING_CASES)
    {
        SCOPED_TRACE (c.name);
        CBeamScore score (1, c.meterKind);
        score.FillBar (0, c.tokens);
        score.AutoBeamBar (0);
        EXPECT_EQ (score.Beams (0), c.beams);
    }
}

TEST_F (AutoBeamTest, UnbeamedNotesLoseTheirBeamBitAndMembersGetIt)
{
    CBeamScore score (1);
    score.FillBar (0, "e q s s h");
    // A stale beam bit on the off-beat eighths goes.
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        static_cast<CRawHead*> (item)->SetRhythmFlag (CRawHead::HAS_BEAM, true);
    score.AutoBeamBar (0);
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        EXPECT_FALSE (static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_BEAM)) << item->m_clock;

    score.FillBar (0, "e e q h");
    score.AutoBeamBar (0);
    int beamed = 0;
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->IsNote() && static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_BEAM))
            ++beamed;
    EXPECT_EQ (beamed, 2);
}

TEST_F (AutoBeamTest, RebeamingReplacesTheOldBeams)
{
    CBeamScore score (1);
    score.FillBar (0, "e e e e e e e e");
    score.AutoBeamBar (0);
    score.AutoBeamBar (0);
    int live = 0;
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        live += item->IsBeam() && ! item->IsDeleted() ? 1 : 0;
    EXPECT_EQ (live, 2);
    EXPECT_EQ (score.Beams (0), "0 240 480 720 | 960 1200 1440 1680");
}

TEST_F (AutoBeamTest, LevelRecordsOfMixedValues)
{
    // Eighth, two sixteenths: the primary over all three, a secondary over
    // the sixteenths.
    CBeamScore score (1);
    score.FillBar (0, "e s s q h");
    score.AutoBeamBar (0);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    ASSERT_EQ (beam->GetLevelCount(), 2);
    EXPECT_TRUE (beam->Has (CBeam::BEAT_BOUND));
    EXPECT_EQ (beam->m_length, 34 + 2 * 16);
    const TBeamLevel& primary = beam->GetLevels()[0];
    const TBeamLevel& secondary = beam->GetLevels()[1];
    EXPECT_EQ (primary.GetLevel(), 1);
    EXPECT_EQ (primary.m_startSlot, 0);
    EXPECT_EQ (primary.m_endSlot, 360 * 1024 / 1920);
    EXPECT_EQ (secondary.GetLevel(), 2);
    EXPECT_EQ (secondary.m_startSlot, 240 * 1024 / 1920);
    EXPECT_EQ (secondary.m_endSlot, 360 * 1024 / 1920);
    EXPECT_FALSE (secondary.Has (TBeamLevel::FRACTIONAL));
    EXPECT_EQ (beam->m_slot, primary.m_startSlot);
}

TEST_F (AutoBeamTest, LoneShortNoteGetsAFractionalStub)
{
    // Eighths then a sixteenth in the next beat: the sixteenth is cut off,
    // the eighths' beam has one level.
    CBeamScore score (1);
    score.FillBar (0, "e e s e q h");
    score.AutoBeamBar (0);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    ASSERT_EQ (beam->GetLevelCount(), 1);

    score.FillBar (0, "s e s q h");
    score.AutoBeamBar (0);
    beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    // Sixteenth, eighth, sixteenth inside one beat: a stub at each end.
    ASSERT_EQ (beam->GetLevelCount(), 3);
    EXPECT_TRUE (beam->GetLevels()[1].Has (TBeamLevel::FRACTIONAL));
    EXPECT_FALSE (beam->GetLevels()[1].Has (TBeamLevel::FRACTIONAL_LEFT));
    EXPECT_TRUE (beam->GetLevels()[2].Has (TBeamLevel::FRACTIONAL));
    EXPECT_TRUE (beam->GetLevels()[2].Has (TBeamLevel::FRACTIONAL_LEFT));
}

TEST_F (AutoBeamTest, TripletBeamShowsItsNumberOnThePrimary)
{
    CBeamScore score (1);
    score.FillBar (0, "e3 e3 e3 q h");
    score.AutoBeamBar (0);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    EXPECT_EQ (beam->GetLevels()[0].m_tuplet, 3);
}

TEST_F (AutoBeamTest, EditingInsideACrossBarBeamCutsItAtTheBarline)
{
    CBeamScore score (2);
    score.FillBar (0, "h q e e");
    score.FillBar (1, "e e q h");
    // A user's beam over the last two eighths of bar 0 and the first two of bar 1.
    ASSERT_TRUE (score.BeamSelection (0, 1, 4));
    ASSERT_EQ (score.Beams (0), "1440 1680 1920 2160");
    EXPECT_EQ (score.FirstBeam (0)->GetBarSpan(), 1);

    // Re-beaming bar 1 by the beats (after an edit there) cuts the beam at
    // the barline: bar 0 keeps its two eighths, bar 1 gets its own beam.
    for (CBarItem* item : score.TrkBar (1).GetItems()->GetLiveRecords())
        if (item->m_clock == 0)
            static_cast<CRawHead*> (item)->SetRhythmFlag (CRawHead::HAS_BEAM, false);
    score.AutoBeamBar (1);
    EXPECT_EQ (score.Beams (0), "1440 1680");
    EXPECT_EQ (score.FirstBeam (0)->GetBarSpan(), 0);
    EXPECT_EQ (score.Beams (1), "0 240");
}

TEST_F (AutoBeamTest, SingleNoteTremoloBecomesAMark)
{
    CBeamScore score (1);
    score.FillBar (0, "h h");
    InitAutoBeam (score.Score(), score.TrkBar (0), false, 3, false);
    CBarItem* first = score.TrkBar (0).GetItems()->GetLiveRecords().front();
    gBeamContext.items.push_back ({ first, &score.TrkBar (0) });
    ASSERT_TRUE (BeamCollectedNotes (false));

    EXPECT_EQ (score.Beams (0), "");
    auto* note = static_cast<CRawHead*> (score.TrkBar (0).GetItems()->GetLiveRecords().front());
    ASSERT_EQ (note->GetNumMarks(), 1);
    EXPECT_EQ (note->GetMark (0)->m_code, 34);

    // Again with two strokes: the old tremolo mark is replaced.
    InitAutoBeam (score.Score(), score.TrkBar (0), false, 2, false);
    gBeamContext.items.push_back ({ score.TrkBar (0).GetItems()->GetLiveRecords().front(), &score.TrkBar (0) });
    ASSERT_TRUE (BeamCollectedNotes (false));
    note = static_cast<CRawHead*> (score.TrkBar (0).GetItems()->GetLiveRecords().front());
    ASSERT_EQ (note->GetNumMarks(), 1);
    EXPECT_EQ (note->GetMark (0)->m_code, 33);
}

// Only the tremolo codes 32-35 give way to a new tremolo; the ordinary
// articulation 36 beside them stays.
TEST_F (AutoBeamTest, SingleNoteTremoloKeepsOtherMarks)
{
    CBeamScore score (1);
    score.FillBar (0, "h h");
    CItemArray& buffer = *score.TrkBar (0).GetItems();
    auto* note = static_cast<CRawHead*> (buffer.GetLiveRecords().front());
    for (int code : { 36, 35 })
    {
        TNoteMark mark = TNoteMark::Make();
        mark.SetSymbol (code, 0);
        note = note->ToggleMark (buffer, mark);
        ASSERT_NE (note, nullptr);
    }

    InitAutoBeam (score.Score(), score.TrkBar (0), false, 1, false);
    gBeamContext.items.push_back ({ note, &score.TrkBar (0) });
    ASSERT_TRUE (BeamCollectedNotes (false));
    note = static_cast<CRawHead*> (buffer.GetLiveRecords().front());
    std::vector<int> codes;
    for (int i = 0; i < note->GetNumMarks(); ++i)
        codes.push_back (note->GetMark (i)->m_code);
    EXPECT_EQ (codes, (std::vector<int> { 36, 32 }));

    // Five strokes would be code 36; the mark keeps to the four a tremolo has.
    InitAutoBeam (score.Score(), score.TrkBar (0), false, 5, false);
    gBeamContext.items.push_back ({ buffer.GetLiveRecords().front(), &score.TrkBar (0) });
    ASSERT_TRUE (BeamCollectedNotes (false));
    note = static_cast<CRawHead*> (buffer.GetLiveRecords().front());
    ASSERT_EQ (note->GetNumMarks(), 2);
    EXPECT_EQ (note->GetMark (0)->m_code, 36);
    EXPECT_EQ (note->GetMark (1)->m_code, 35);
}

TEST_F (AutoBeamTest, TremoloBetweenTwoHalvesInsetsItsStrokes)
{
    CBeamScore score (1);
    score.FillBar (0, "h h");
    ASSERT_TRUE (score.BeamSelection (0, 0, 2, 2));
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    EXPECT_TRUE (beam->Has (CBeam::TREMOLO));
    EXPECT_EQ (beam->m_tremoloNotes, 2);
    EXPECT_TRUE (beam->HasStaffFlag (CBeam::CONNECTED_TREMOLOS));
    ASSERT_EQ (beam->GetLevelCount(), 2);
    EXPECT_EQ (beam->m_firstSecondary, 1);
    EXPECT_EQ (beam->GetLevels()[0].m_startHOffset, 0);
    EXPECT_EQ (beam->GetLevels()[1].m_startHOffset, 100);
    EXPECT_EQ (beam->GetLevels()[1].m_endHOffset, -100);
    // The first note sounds the tremolo, so the second is muted; both carry the tremolo bit.
    const auto records = score.TrkBar (0).GetItems()->GetLiveRecords();
    EXPECT_FALSE (records[1]->IsMuted());
    EXPECT_TRUE (records[2]->IsMuted());
    EXPECT_TRUE (static_cast<CRawHead*> (records[1])->HasTremoloBeam());
    EXPECT_TRUE (static_cast<CRawHead*> (records[2])->HasTremoloBeam());

    // Derived again over its notes, the strokes keep their insets.
    InitAutoBeam (score.Score(), score.TrkBar (0), false, 0, false);
    beam = UpdateBeam (*beam, 1);
    ASSERT_EQ (beam->GetLevelCount(), 2);
    EXPECT_EQ (beam->GetLevels()[1].m_startHOffset, 100);
    EXPECT_EQ (beam->GetLevels()[1].m_endHOffset, -100);
}

TEST_F (AutoBeamTest, GraceNotesAreBeamedInTheirOwnPass)
{
    CBeamScore score (1);
    score.FillBar (0, "gs gs e e e e h");
    score.AutoBeamBar (0);
    EXPECT_EQ (score.Beams (0), "g0 0 | 0 240 480 720");
}

TEST_F (AutoBeamTest, MarkedBeamsAreRebuiltThroughTheTrackBarsPass)
{
    CBeamScore score (1);
    score.FillBar (0, "e e e e e e e e");
    score.AutoBeamBar (0);
    // The fourth eighth becomes a quarter rest's place: its beam bit goes and
    // the beam is marked; the track-bar's pass rebuilds it over three notes.
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->m_clock == 720 && item->IsNote())
            static_cast<CRawHead*> (item)->SetValueIndex (3);
    beam->SetNeedsUpdate (true);
    score.TrkBar (0).UpdateMarkedItems (0);
    EXPECT_EQ (score.Beams (0), "0 240 480 | 960 1200 1440 1680");
}

TEST_F (AutoBeamTest, ABeamThatCannotGrowReportsTheFailure)
{
    // Two eighths become eighth and sixteenth: the rebuilt beam needs a
    // second level. When its record cannot grow the edit fails with the
    // memory error and the beam keeps its old record.
    CBeamScore score (1);
    score.FillBar (0, "e e q h");
    score.AutoBeamBar (0);
    CBeam* beam = score.FirstBeam (0);
    ASSERT_NE (beam, nullptr);
    ASSERT_EQ (beam->GetLevelCount(), 1);
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->m_clock == 240 && item->IsNote())
            static_cast<CRawHead*> (item)->SetValueIndex (5);
    InitAutoBeam (score.Score(), score.TrkBar (0), true, 0, false);
    CRawMemory::FailAfter (0);
    try
    {
        UpdateBeam (*beam, 0);
        ADD_FAILURE() << "no error";
    }
    catch (const TError& error)
    {
        EXPECT_EQ (error.m_code, ERROR_OUT_OF_MEMORY);
    }
    CRawMemory::FailAfter (-1);
    beam = score.FirstBeam (0);
    EXPECT_EQ (beam->m_length, CBeam::NATURAL_SIZE);
    EXPECT_EQ (beam->GetLevelCount(), 1);

    // With memory the same rebuild grows the record to two levels.
    InitAutoBeam (score.Score(), score.TrkBar (0), true, 0, false);
    beam = UpdateBeam (*beam, 0);
    EXPECT_EQ (beam->GetLevelCount(), 2);
    EXPECT_EQ (beam->m_length, CBeam::FIXED_SIZE + 2 * CBeam::LEVEL_SIZE);
}

TEST_F (AutoBeamTest, StemSideIsFreeOnlyForALoneAutomaticVoice)
{
    // High eighths take stems down when the beam may choose; with a second
    // voice on the staff, or the voice's stems fixed by the track, they keep
    // their own (up) stems.
    auto stems = [] (CBeamScore& score)
    {
        std::string text;
        for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote() && item->GetVoice() == 0 && static_cast<CRawHead*> (item)->GetValueIndex() == 4)
                text += static_cast<CRawNote*> (item)->StemIsUp() ? "u" : "d";
        return text;
    };
    auto fill = [] (CBeamScore& score, bool secondVoice)
    {
        score.FillBar (0, "e:5 e:6 q h");
        for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote())
                static_cast<CRawNote*> (item)->SetStemUp (true);
        if (secondVoice)
        {
            auto rest = RawItems::Rest (0, 0, 1, 0, 1);
            score.TrkBar (0).InsertItem (RawItems::Item (rest), true);
        }
    };

    CBeamScore free (1);
    fill (free, false);
    free.AutoBeamBar (0);
    EXPECT_EQ (stems (free), "dd");

    CBeamScore twoVoices (1);
    fill (twoVoices, true);
    twoVoices.AutoBeamBar (0);
    EXPECT_EQ (stems (twoVoices), "uu");

    CBeamScore fixed (1);
    fill (fixed, false);
    fixed.m_score.m_tracks[0].SetStemDir (0, 1);
    fixed.AutoBeamBar (0);
    EXPECT_EQ (stems (fixed), "uu");

    // An edit that rebuilds beams without changing stems (adding dots).
    CBeamScore kept (1);
    fill (kept, false);
    gBeamContext.keepStems = true;
    kept.AutoBeamBar (0);
    EXPECT_EQ (stems (kept), "uu");
}

// A track that draws its beams flat: a rising pair gets a level beam above
// the higher note.
TEST_F (AutoBeamTest, TrackWithFlatBeams)
{
    for (const bool flat : { false, true })
    {
        CBeamScore score (1);
        score.m_score.m_tracks[0].SetStaffFlag (6, flat);
        score.FillBar (0, "e:-6 e:-2 q h");
        for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote())
                static_cast<CRawNote*> (item)->SetStemUp (true);
        score.AutoBeamBar (0);
        const CBeam* beam = score.FirstBeam (0);
        ASSERT_NE (beam, nullptr);
        EXPECT_EQ (beam->m_startSPos == beam->m_endSPos, flat) << flat;
        if (flat)
        {
            EXPECT_EQ (beam->m_startSPos, -2 + 7);
        }
    }
}

// The tuplet span covers the group in tuplets of its shortest value; two
// tuplets of three meeting on equal values cut the secondary beams in two.
TEST (AutoBeamSubdivision, SpanUnitAndFirstSecondary)
{
    using M = TSubdivisionMember;
    const M e3 { 160, 4, 3 };   // triplet eighth
    const M s3 { 80, 5, 3 };    // triplet sixteenth
    const M e { 240, 4, 0 };
    const M s { 120, 5, 0 };
    struct Case
    {
        const char* name;
        std::vector<M> members;
        int firstSecondary;
        int span, unit, result;
    };
    const Case cases[] = {
        { "one triplet", { e3, e3, e3 }, 0, 480, 481, 1 },
        { "two triplets", { e3, e3, e3, e3, e3, e3 }, 0, 960, 480, 2 },
        { "two triplets, values differ at the half", { e3, e3, s3, s3, e3, e3 }, 0, 960, 801, 1 },
        { "two triplets, already subdivided", { e3, e3, e3, e3, e3, e3 }, 3, 960, 320, 3 },
        { "plain eighths", { e, e, e, e }, 0, 960, 961, 1 },
        { "eighth and two sixteenths", { e, s, s }, 0, 480, 481, 1 },
        { "no members", {}, 0, 0, 0, 1 },
        { "members without length", { { 0, 4, 3 }, { 0, 4, 3 } }, 0, 0, 0, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        const TTupletSubdivision sub = SetTupletSubdivision (c.members, c.firstSecondary);
        EXPECT_EQ (sub.span, c.span);
        EXPECT_EQ (sub.unit, c.unit);
        EXPECT_EQ (sub.firstSecondary, c.result);
    }
}

// A beam whose second note has its head on the lower staff of a grand staff
// lies between the staves: the upper note's stem points down to it, the
// lower note's up, and the ends are read on each note's own staff.
TEST_F (AutoBeamTest, BeamAcrossTheStavesOfAGrandStaff)
{
    CScore score;
    ScoreFixture::Build (score, 1, 1, 1, 1);
    CStaff& staff = *(*score.m_pLines)[0].GetStaff (0);
    staff.Reset (2000, 1);
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    std::vector<RawItems::TBytes> records;
    int clock = 0;
    for (const char* token : { "e:-2", "e:2", "q", "h" })
    {
        records.push_back (MakeItem (ParseToken (token), clock, 1920));
        clock += static_cast<int> (reinterpret_cast<const CRawHead&> (RawItems::Item (records.back())).GetDuration());
    }
    reinterpret_cast<CRawNote&> (RawItems::Item (records[1])).GetPart (0)->m_slide = 1 << THeadPart::STAFF_SHIFT;
    RawItems::Fill (*trkBar.GetItems(), records);
    InitAutoBeam (&score, trkBar, true, 0, false);
    ASSERT_EQ (gCurStaff, &staff);
    AutoBeam (0, TItemSV { 0, 0 }, 0, 0x7fff);

    CBeam* beam = nullptr;
    std::string stems;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
    {
        if (item->IsBeam())
            beam = static_cast<CBeam*> (item);
        else if (item->IsNote() && static_cast<CRawHead*> (item)->GetValueIndex() == 4)
            stems += static_cast<CRawNote*> (item)->StemIsUp() ? "u" : "d";
    }
    ASSERT_NE (beam, nullptr);
    EXPECT_EQ (beam->GetStartStaff(), 0);
    EXPECT_EQ (beam->GetEndStaff(), 1);
    const int startY = staff.PosToY (beam->m_startSPos, 0, beam->GetVOffset());
    const int endY = staff.PosToY (beam->m_endSPos, 1, beam->GetEndVOffset());
    // Both ends between the heads, at one height but for the two steps a
    // beam ending on the second staff rises.
    EXPECT_GT (startY, staff.PosToY (-2, 0, 0));
    EXPECT_LT (endY, staff.PosToY (2, 1, 0));
    EXPECT_NEAR (startY, endY, staff.GetSpaceSize (0) + 1);
    EXPECT_EQ (stems, "du");
}

namespace
{
    // The secondary level records of a beam as the clocks of their ends in
    // a 4/4 bar ("0-160 240-400"), a stub marked "f".
    std::string SecondaryRecords (const CBeam& beam)
    {
        std::string text;
        for (int n = 1; n < beam.GetLevelCount(); ++n)
        {
            const TBeamLevel& level = beam.GetLevels()[n];
            if (! text.empty())
                text += " ";
            text += std::to_string ((level.m_startSlot * 1920 + 1023) / 1024) + "-"
                    + std::to_string ((level.m_endSlot * 1920 + 1023) / 1024)
                    + (level.Has (TBeamLevel::FRACTIONAL) ? "f" : "");
        }
        return text;
    }
}

// Where secondary beams break inside a beam: after one tuplet's notes, at
// the boundary between a tuplet and plain notes, and every n notes when the
// beam is subdivided by n.
TEST_F (AutoBeamTest, SecondaryBeamsBreakAtTupletsAndSubdivisions)
{
    struct TCase
    {
        const char* name;
        const char* tokens;
        int subdivision;    // 0: beamed by the beats
        const char* records;
    };
    const TCase cases[] = {
        { "two triplets of sixteenths", "s3 s3 s3 s3 s3 s3 q h", 0, "0-160 240-400" },
        { "triplet sixteenths, then plain ones", "s3 s3 s3 s s q h", 0, "0-160 240-360" },
        { "plain sixteenths", "s s s s q h", 0, "0-360" },
        { "eight sixteenths subdivided by two", "s s s s s s s s h", 2, "0-120 240-360 480-600 720-840" },
        { "eight sixteenths subdivided by four", "s s s s s s s s h", 4, "0-360 480-840" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CBeamScore score (1);
        score.FillBar (0, c.tokens);
        if (c.subdivision == 0)
            score.AutoBeamBar (0);
        else
        {
            ASSERT_TRUE (score.BeamSelection (0, 0, 5));
            score.FirstBeam (0)->m_firstSecondary = static_cast<std::uint8_t> (c.subdivision);
            InitAutoBeam (score.Score(), score.TrkBar (0), false, 0, false);
            UpdateBeam (*score.FirstBeam (0), 0);
        }
        CBeam* beam = score.FirstBeam (0);
        ASSERT_NE (beam, nullptr);
        EXPECT_EQ (SecondaryRecords (*beam), c.records);
    }
}

// A beam moved between the heads turns the stems of the notes above it
// down. Its secondary beam stays on the first note's side when the group
// ends that way, the turned notes' stems reaching through one level; when
// the group ends the other way it moves to the other side of the primary.
TEST_F (AutoBeamTest, SecondaryBeamOfStemsOnBothSides)
{
    struct TCase
    {
        const char* name;
        const char* tokens;
        bool flipped;
        int level;
        const char* stems;
        const char* extras;     // each note's extra stem levels
    };
    const TCase cases[] = {
        { "ends on the first note's side", "s:-6 s:-6 s:6 s:-6 q h", false, 2, "uudu", "0010" },
        { "ends on the other side", "s:-6 s:6 s:-6 s:6 q h", true, 2, "udud", "2020" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CBeamScore score (1);
        score.FillBar (0, c.tokens);
        score.AutoBeamBar (0);
        CBeam* beam = score.FirstBeam (0);
        ASSERT_NE (beam, nullptr);
        beam = score.LayThroughMiddle (*beam);
        ASSERT_EQ (beam->GetLevelCount(), 2);
        const TBeamLevel& secondary = beam->GetLevels()[1];
        EXPECT_EQ (secondary.Has (TBeamLevel::FLIP_SIDE), c.flipped);
        EXPECT_EQ (secondary.GetLevel(), c.level);
        std::string extras, stems;
        for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
            if (item->IsNote() && static_cast<CRawHead*> (item)->GetValueIndex() == 5)
            {
                const auto& note = *static_cast<CRawNote*> (item);
                extras += std::to_string ((note.m_noteFlags & CRawNote::STEM_EXTRA) >> 3);
                stems += note.StemIsUp() ? "u" : "d";
            }
        EXPECT_EQ (stems, c.stems);
        EXPECT_EQ (extras, c.extras);
    }
}

// Beaming again from a later beat leaves the beams before it alone when the
// beat group's earlier notes are beamed on their own: shorter values than
// the group's unit, or a tuplet starting where the beaming starts. Eighths
// of one group are beamed again from the group's start.
TEST_F (AutoBeamTest, BeamingFromALaterBeatKeepsIndependentEarlierBeams)
{
    struct TCase
    {
        const char* name;
        const char* tokens;
        bool kept;
        const char* beams;
    };
    const TCase cases[] = {
        { "sixteenths", "s s s s s s s s h", true, "0 120 240 360 | 480 600 720 840" },
        { "a tuplet at the start", "e e e3 e3 e3 h", true, "0 240 | 480 640 800" },
        { "eighths of one group", "e e e e q q", false, "0 240 480 720" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CBeamScore score (1);
        score.FillBar (0, c.tokens);
        score.AutoBeamBar (0);
        // The first beam carries a mark of the user's (a feathered end).
        score.FirstBeam (0)->SetOption (CBeam::RIGHT_FEATHERED, true);
        InitAutoBeam (score.Score(), score.TrkBar (0), true, 0, false);
        AutoBeam (0, TItemSV { 0, 0 }, 480, 0x7fff);
        EXPECT_EQ (score.Beams (0), c.beams);
        EXPECT_EQ (score.FirstBeam (0)->Has (CBeam::RIGHT_FEATHERED), c.kept);
    }
}

namespace
{
    int gTupletRefits = 0;

    // The note-link search of these tests: any tuplet item of the track-bar.
    CBarItem* FirstTupletInBar (CTrkBar& trkBar, const CRawNote&, TNoteLink link, int, CTrkBar*& foundIn)
    {
        foundIn = &trkBar;
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (link == TNoteLink::TUPLET && item->IsTuplet())
                return item;
        return nullptr;
    }
}

// Beaming a triplet of eighths asks for its tuplet to be laid out again
// (through the track-bar's pass over marked items); rebuilding a beam gives
// its tuplet notes their tuplet bit.
TEST_F (AutoBeamTest, TupletsOfBeamedNotesAreLaidOutAgain)
{
    CBeamScore score (1);
    std::vector<RawItems::TBytes> records { RawItems::Tuplet (0, 0, 480 * 1024 / 1920, 3, 2) };
    for (int k = 0; k < 3; ++k)
    {
        records.push_back (MakeItem (ParseToken ("e3"), 160 * k, 1920));
        reinterpret_cast<CRawHead&> (RawItems::Item (records.back())).SetRhythmFlag (CRawHead::HAS_TUPLET, true);
    }
    records.push_back (MakeItem (ParseToken ("q"), 480, 1920));
    records.push_back (MakeItem (ParseToken ("h"), 960, 1920));
    RawItems::Fill (*score.TrkBar (0).GetItems(), records);

    gNoteLinkFinder = &FirstTupletInBar;
    gTupletRefits = 0;
    // The pass's tuplet refit counts its calls (the fixture's reset removes it).
    gMarkedItemServices.refitTuplet = [] (CTrkBar&, int, int) { ++gTupletRefits; };
    score.AutoBeamBar (0);
    EXPECT_GE (gTupletRefits, 1);
    EXPECT_EQ (score.Beams (0), "0 160 320");

    // Without the tuplet bit the notes have no tuplet to mark; a rebuild
    // of their beam gives it back.
    gTupletRefits = 0;
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->IsNote())
            static_cast<CRawHead*> (item)->SetRhythmFlag (CRawHead::HAS_TUPLET, false);
    score.AutoBeamBar (0);
    EXPECT_EQ (gTupletRefits, 0);
    InitAutoBeam (score.Score(), score.TrkBar (0), true, 0, false);
    UpdateBeam (*score.FirstBeam (0), 0);
    int withBit = 0;
    for (CBarItem* item : score.TrkBar (0).GetItems()->GetLiveRecords())
        if (item->IsNote() && static_cast<CRawHead*> (item)->HasFlag (CRawHead::HAS_TUPLET))
            ++withBit;
    EXPECT_EQ (withBit, 3);
}

// Groups beamed as note entry beams them keep the ends' heights and the
// slope offsets the placement gives the primary level, whether the beam is
// built, placed again or rebuilt without placing.
TEST_F (AutoBeamTest, PrimaryLevelKeepsThePlacementsOffsets)
{
    struct TCase
    {
        const char* name;
        const char* tokens;
        int startPos, endPos, startOffset, endOffset;
    };
    const TCase cases[] = {
        { "rising pair C5 to E5, stems down", "e:1 e:3 q h", -6, -4, -56, -6 },
        { "falling pair, stems down", "e:4 e:2 q h", -3, -5, -31, -31 },
        { "rising step, stems up", "e:-4 e:-3 q h", 3, 4, 25, 60 },
        { "falling pair, stems up", "e:-4 e:-6 q h", 3, 1, 25, 25 },
        { "slope limited to four steps", "e:-6 e:-1 q h", 2, 6, -12, 50 },
        { "flat group of four", "e:-2 e:-2 e:-2 e:-2 h", 5, 5, 0, 0 },
    };
    auto expectPlaced = [] (const CBeam* beam, const TCase& c, const char* stage)
    {
        SCOPED_TRACE (std::string (c.name) + ", " + stage);
        ASSERT_NE (beam, nullptr);
        EXPECT_EQ (beam->m_startSPos, c.startPos);
        EXPECT_EQ (beam->m_endSPos, c.endPos);
        EXPECT_EQ (beam->m_firstLevel.m_startVOffset, c.startOffset);
        EXPECT_EQ (beam->m_firstLevel.m_endVOffset, c.endOffset);
    };
    for (const auto& c : cases)
    {
        CBeamScore score (1);
        CBeam* beam = score.BeamFirstBar (c.tokens);
        expectPlaced (beam, c, "built");
        if (beam == nullptr)
            continue;

        // Rebuilt without placing: the stored heights stay.
        InitAutoBeam (score.Score(), score.TrkBar (0), true, 0, false);
        beam = UpdateBeam (*beam, 0);
        expectPlaced (beam, c, "rebuilt");

        // Placed again from cleared heights: the same heights return.
        beam->m_startSPos = beam->m_endSPos = 0;
        beam->m_firstLevel.m_startVOffset = beam->m_firstLevel.m_endVOffset = 0;
        InitAutoBeam (score.Score(), score.TrkBar (0), true, 0, false);
        beam = UpdateBeam (*beam, 3);
        expectPlaced (beam, c, "placed again");
    }
}

// A triplet after an eighth shows its number on the secondary beam over it,
// unless a tuplet item over the notes shows it already.
TEST_F (AutoBeamTest, TupletNumberOnTheSecondaryBeam)
{
    for (const bool tupletItem : { false, true })
    {
        SCOPED_TRACE (tupletItem ? "with a tuplet item" : "without");
        CBeamScore score (1);
        score.FillBar (0, "e s3 s3 s3 q h");
        if (tupletItem)
        {
            auto tuplet = RawItems::Tuplet (240, 128, 256, 3, 2);
            score.TrkBar (0).InsertItem (RawItems::Item (tuplet), true);
            gNoteLinkFinder = &FirstTupletInBar;
        }
        score.AutoBeamBar (0);
        const CBeam* beam = score.FirstBeam (0);
        ASSERT_NE (beam, nullptr);
        ASSERT_EQ (beam->GetLevelCount(), 2);
        EXPECT_EQ (beam->GetLevels()[0].m_tuplet, 0);
        EXPECT_EQ (beam->GetLevels()[1].m_tuplet, tupletItem ? 0 : 3);
    }
}
