// Part scores with a small extraction installed (a part score of the part's
// tracks, linked by their unique ids): which part is shown and which part
// score lives, the parts list following its tracks, part alterations and
// line breaks kept in the main score, and "Delete Parts" undone.

#include "app/ProgramGlobals.h"
#include "items/ItemLinks.h"
#include "model/items/CItemAltered.h"
#include "model/items/CItemArray.h"
#include "model/items/CLineBreak.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CXmlAttr.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/PartLinks.h"
#include "support/ScoreFixture.h"
#include "files/ScoreFileLinks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // Three tracks (ids 10, 11, 12) of six measures; parts: {10}, {11, 12}.
    class PartScoresTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::BuildLaidOut (m_main, 3, 6, 3, 2);
            for (int t = 0; t < 3; ++t)
            {
                m_main.GetTrack (t)->m_uniqueId = 10 + t;
                std::snprintf (m_main.GetTrack (t)->m_name, CTrack::NAME_SIZE, "Track %d", t + 1);
            }
            m_main.m_pParts = std::make_unique<TPartList> (2);
            m_main.m_pParts->at (0).tracks[0].trackId = 10;
            m_main.m_pParts->at (1).numTracks = 2;
            m_main.m_pParts->at (1).tracks[0].trackId = 11;
            m_main.m_pParts->at (1).tracks[1].trackId = 12;
            gScore = gMainScore = &m_main;
            gPartLinks.extractPart = [this] (CScore& main, int index) { return Extract (main, index); };
        }
        void TearDown() override
        {
            m_main.ClosePartViews();
            ResetProgramGlobals();
        }

        // The part's tracks over as many measures as the main score has.
        std::unique_ptr<CScore> Extract (CScore& main, int index)
        {
            ++m_extractions;
            EXPECT_TRUE (gExtractingPart);
            if (m_failExtraction)
                return nullptr;
            const TPart& part = main.m_pParts->at (static_cast<std::size_t> (index));
            auto score = std::make_unique<CScore>();
            ScoreFixture::BuildLaidOut (*score, part.numTracks, main.GetNumBars(), 3, 2);
            for (int t = 0; t < part.numTracks; ++t)
                score->GetTrack (t)->m_uniqueId = part.tracks[t].trackId;
            return score;
        }

        // The live items of a type in a list.
        static std::vector<CBarItem*> ItemsOfType (CItemArray* items, TItemType type)
        {
            std::vector<CBarItem*> found;
            if (items != nullptr)
                for (CBarItem* item : items->GetLiveRecords())
                    if (item->m_type == type)
                        found.push_back (item);
            return found;
        }

        CScore m_main;
        int m_extractions = 0;
        bool m_failExtraction = false;
    };
}

// Which score is shown after ShowPart, and what happens to the part score.
TEST_F (PartScoresTest, ShowPartChoosesTheRecord)
{
    // An index past the list shows the last part.
    m_main.ShowPart (3, false);
    EXPECT_EQ (m_main.m_curPart, 1);
    CScore* first = m_main.GetPart (1)->partScore;
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (gScore, first);
    EXPECT_EQ (gMainScore, &m_main);
    EXPECT_EQ (first->m_pParent, &m_main);
    EXPECT_EQ (first->FindPart(), m_main.GetPart (1));
    EXPECT_EQ (first->GetNumTracks(), 2);

    // Shown again: the record holds the new part score (the old one is
    // destroyed, which the sanitizer would catch if used).
    m_main.ShowPart (1, false);
    CScore* second = m_main.GetPart (1)->partScore;
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (gScore, second);
    EXPECT_EQ (m_extractions, 2);

    // -2 from the part score: back to the main score, the part score kept.
    second->ShowPart (-2, false);
    EXPECT_EQ (gScore, &m_main);
    EXPECT_EQ (m_main.m_curPart, -1);
    EXPECT_EQ (m_main.GetPart (1)->partScore, second);

    // -1: the full score, every part score closed.
    m_main.ShowPart (-1, false);
    EXPECT_EQ (m_main.GetPart (1)->partScore, nullptr);
    EXPECT_EQ (gScore, &m_main);
}

// With moveCursor the main score's position goes to the part's first track;
// the part score keeps the measure the main score was at.
TEST_F (PartScoresTest, ShowPartMovesTheCursor)
{
    m_main.SetCurPosition (0, -1, 4, -1);
    m_main.ShowPart (1, true);
    EXPECT_EQ (m_main.m_context.m_track, 1);
    ASSERT_NE (gScore, &m_main);
    EXPECT_EQ (gScore->m_context.m_measure, 4);
}

// Nothing to choose from, or an extraction that fails: the full score.
TEST_F (PartScoresTest, ShowPartFallsBackToTheFullScore)
{
    // -2 on a main score whose current track is in no part.
    m_main.m_pParts->at (0).tracks[0].trackId = 99;
    m_main.SetCurPosition (0, -1, 0, -1);
    m_main.ShowPart (-2, false);
    EXPECT_EQ (gScore, &m_main);
    EXPECT_EQ (m_main.m_curPart, -1);
    EXPECT_EQ (m_extractions, 0);

    m_failExtraction = true;
    m_main.ShowPart (0, false);
    EXPECT_EQ (gScore, &m_main);
    EXPECT_EQ (m_main.m_curPart, -1);
    EXPECT_EQ (m_main.GetPart (0)->partScore, nullptr);

    // A score without a parts list.
    m_failExtraction = false;
    m_main.m_pParts.reset();
    m_main.ShowPart (0, false);
    EXPECT_EQ (gScore, &m_main);
    EXPECT_EQ (m_main.m_curPart, -1);
    EXPECT_EQ (m_extractions, 1);
}

// Look-ups map tracks by unique id between the two scores and answer
// -1 or null for a wrong index, id or kind of score.
TEST_F (PartScoresTest, LookUps)
{
    EXPECT_EQ (m_main.PartForTrack (2), 1);
    EXPECT_EQ (m_main.FirstTrackIndex (*m_main.GetPart (1)), 1);
    EXPECT_EQ (m_main.FindTrackById (12), 2);
    EXPECT_EQ (m_main.FindTrackById (99), -1);
    EXPECT_EQ (m_main.GetPart (-1), nullptr);
    EXPECT_EQ (m_main.GetPart (2), nullptr);
    EXPECT_EQ (CScore::CountPartTracks(), 3);
    TPart copy;
    CScore::CopyPart (1, copy);
    EXPECT_EQ (copy.tracks[1].trackId, 12);

    m_main.ShowPart (1, false);
    CScore& part = *gScore;
    EXPECT_EQ (CScore::GetPartTrack (part, 1), 2);
    EXPECT_EQ (CScore::GetPartTrack (m_main, 1), 1);
    EXPECT_EQ (part.PartForTrack (0), -1);
    EXPECT_EQ (part.FirstTrackIndex (*m_main.GetPart (1)), -1);
    EXPECT_EQ (part.CountParts(), 0);
    EXPECT_EQ (part.GetPart (0), m_main.GetPart (0));
    part.SetCurPosition (1, -1, 0, -1);
    EXPECT_EQ (GetMainTrack (-1), m_main.GetTrack (2));
}

// The list follows its tracks: removing a part's only entry removes the
// part; two consecutive missing tracks of one part both go.
TEST_F (PartScoresTest, ListFollowsTheTracks)
{
    RemoveTrackFromParts (10);
    ASSERT_EQ (m_main.CountParts(), 1);
    EXPECT_EQ (m_main.GetPart (0)->tracks[0].trackId, 11);

    TPart four;
    four.numTracks = 4;
    const int ids[4] = { 12, 50, 51, 11 };
    for (int i = 0; i < 4; ++i)
        four.tracks[i].trackId = ids[i];
    m_main.InsertPart (four, 0);
    m_main.PurgeMissingTracks();
    ASSERT_EQ (m_main.CountParts(), 2);
    const TPart& kept = *m_main.GetPart (0);
    EXPECT_EQ (kept.numTracks, 2);
    EXPECT_EQ (kept.tracks[0].trackId, 12);
    EXPECT_EQ (kept.tracks[1].trackId, 11);
    EXPECT_EQ (kept.tracks[2].trackId, TPartTrack::NO_TRACK);

    // Sorting by the first entry's track number.
    m_main.SortParts();
    EXPECT_EQ (m_main.GetPart (0)->tracks[0].trackId, 11);
}

// RebuildParts makes one part per track named after it; one track keeps no
// list. A file without "ActiveParts" is given the rebuilt list.
TEST_F (PartScoresTest, RebuildParts)
{
    m_main.RebuildParts();
    ASSERT_EQ (m_main.CountParts(), 3);
    EXPECT_EQ (m_main.GetPart (2)->GetName(), "Track 3");
    EXPECT_EQ (m_main.GetPart (2)->tracks[0].trackId, 12);
    EXPECT_EQ (m_main.GetPart (2)->showKeySigs, 1);
    EXPECT_EQ (m_main.GetPart (2)->scale, 100);

    m_main.m_pParts.reset();
    juce::XmlElement root ("Score");
    gScoreFileLinks.readParts (m_main, root);
    EXPECT_EQ (m_main.CountParts(), 3);

    CScore single;
    ScoreFixture::Build (single, 1, 2, 2, 1);
    single.m_pParts = std::make_unique<TPartList> (1);
    single.RebuildParts();
    EXPECT_EQ (single.m_pParts, nullptr);
}

// SetBarMarker finds or makes one alteration per key, kind and index; it
// answers null on a part score, without create, and for keys naming no track.
TEST_F (PartScoresTest, SetBarMarker)
{
    const std::uint64_t key = CScoreParts::MakeKey (1, 2, 3, 5);
    EXPECT_EQ (m_main.SetBarMarker (37, 1, key, false), nullptr);
    EXPECT_TRUE (ItemsOfType (m_main.GetTrkBar (1, 2)->GetItems(), TItemType::ITEMALTERED_OBJ).empty());

    CItemAltered* made = m_main.SetBarMarker (37, 1, key, true);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->GetKind(), 37);
    EXPECT_EQ (made->GetVoice(), 3);
    EXPECT_EQ (made->GetAlterId(), 5);
    EXPECT_EQ (m_main.SetBarMarker (37, 1, key, true), made);
    EXPECT_NE (m_main.SetBarMarker (37, 0, key, true), made);
    EXPECT_EQ (ItemsOfType (m_main.GetTrkBar (1, 2)->GetItems(), TItemType::ITEMALTERED_OBJ).size(), 2u);

    // Kind 1 lives in the measure's own list.
    ASSERT_NE (m_main.SetBarMarker (1, 0, key, true), nullptr);
    EXPECT_EQ (ItemsOfType (m_main.GetBar (2)->GetItems(), TItemType::ITEMALTERED_OBJ).size(), 1u);

    EXPECT_EQ (m_main.SetBarMarker (37, 1, CScoreParts::MakeKey (0x8000, 2, 0, 0), true), nullptr);
    EXPECT_EQ (m_main.SetBarMarker (37, 1, CScoreParts::MakeKey (3, 2, 0, 0), true), nullptr);
    EXPECT_EQ (m_main.SetBarMarker (37, 1, CScoreParts::MakeKey (0, 40, 0, 0), true), nullptr);

    m_main.ShowPart (0, false);
    EXPECT_EQ (gScore->SetBarMarker (37, 1, key, true), nullptr);
}

// A move in a part score reaches the main score's alteration through the
// items' one entry; texts, headers and instrument names go to the record.
TEST_F (PartScoresTest, PartScoreChangesAreKeptInTheMainScore)
{
    m_main.ShowPart (1, false);
    CScore& part = *gScore;
    const std::uint64_t key = CScoreParts::MakeKey (2, 1, 0, 0);
    gItemLinks.storeAlteration (part, 29, 1, key, { 24, -20 });
    const CItemAltered* altered = m_main.SetBarMarker (29, 1, key, false);
    ASSERT_NE (altered, nullptr);
    EXPECT_EQ (altered->m_numOffsets, 2);
    EXPECT_EQ (altered->GetValue (1), -20);

    m_main.m_titles[1].m_xOffset = 100;
    m_main.m_titles[1].m_yOffset = 50;
    const std::int16_t position[2] = { 130, 40 };
    part.SetPartItemOffset (225, 1, 2, position, 0);
    EXPECT_EQ (m_main.GetPart (1)->titleItems[1].x, 30);
    EXPECT_EQ (m_main.GetPart (1)->titleItems[1].y, -10);
    // Indexes outside the texts change nothing.
    part.SetPartItemOffset (225, 4, 2, position, 0);
    part.SetPartItemOffset (226, -1, 2, position, 0);
    part.SetPartItemOffset (227, 2, 2, position, 0);
    EXPECT_EQ (m_main.GetPart (1)->instrumentItems[0].x, 0);

    const std::int16_t barValues[4] = { 1, 2, 3, 4 };
    part.SetPartItemOffset (10, 0, 4, barValues, CScoreParts::MakeKey (1, 3, 0, 0));
    const CItemAltered* barNumber = m_main.SetBarMarker (10, 0, CScoreParts::MakeKey (1, 3, 0, 0), false);
    ASSERT_NE (barNumber, nullptr);
    EXPECT_EQ (barNumber->GetValue (3), 4);

    // A main score keeps no alterations of its own.
    m_main.ShowPart (-1, false);
    gItemLinks.storeAlteration (m_main, 29, 0, CScoreParts::MakeKey (0, 0, 0, 0), { 1 });
    EXPECT_EQ (m_main.SetBarMarker (29, 0, CScoreParts::MakeKey (0, 0, 0, 0), false), nullptr);
}

// A break set in a part score: the main score's measure loses its own, and
// a hidden line-break item at clock 0 of the part track's track-bar keeps
// it; setting no break removes it again.
TEST_F (PartScoresTest, SetBarBreakInAPartScore)
{
    m_main.GetBar (2)->m_lineBreak = 2;
    m_main.GetBar (2)->m_makeSystem = 1;
    m_main.ShowPart (1, false);
    CScore& part = *gScore;
    CLineBreak* made = part.SetBarBreak (3, 1, 2, 4);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (part.GetBar (2)->m_lineBreak, 3);
    EXPECT_EQ (part.GetBar (2)->m_makeSystem, 4);
    EXPECT_EQ (m_main.GetBar (2)->m_lineBreak, 0);
    EXPECT_EQ (m_main.GetBar (2)->m_makeSystem, 0);
    const auto breaks = ItemsOfType (m_main.GetTrkBar (2, 2)->GetItems(), TItemType::LINEBREAK_OBJ);
    ASSERT_EQ (breaks.size(), 1u);
    const auto& lineBreak = static_cast<const CLineBreak&> (*breaks[0]);
    EXPECT_EQ (lineBreak.m_breakType, 3);
    EXPECT_EQ (lineBreak.m_numBars, 4);
    EXPECT_EQ (lineBreak.m_clock, 0);
    EXPECT_NE (lineBreak.m_flags & BAR_ITEM_HIDDEN, 0);
    EXPECT_TRUE (ItemsOfType (m_main.GetTrkBar (1, 2)->GetItems(), TItemType::LINEBREAK_OBJ).empty());

    EXPECT_EQ (part.SetBarBreak (0, 1, 2, 0), nullptr);
    EXPECT_TRUE (ItemsOfType (m_main.GetTrkBar (2, 2)->GetItems(), TItemType::LINEBREAK_OBJ).empty());
    // A track index the part does not have stores nothing.
    EXPECT_EQ (part.SetBarBreak (2, 5, 2, 0), nullptr);
}

// "Delete Parts" is filed at once; undo brings the record back without a
// part score, redo removes it again.
TEST_F (PartScoresTest, DeletePartIsUndoable)
{
    m_main.ShowPart (0, false);
    m_main.DeletePart (0);
    EXPECT_EQ (gScore, &m_main);
    ASSERT_EQ (m_main.CountParts(), 1);
    EXPECT_EQ (m_main.GetPart (0)->tracks[0].trackId, 11);
    ASSERT_EQ (m_main.GetNumUndoTasks(), 1);
    EXPECT_EQ (m_main.GetLastTask()->GetName(), "Delete Parts");

    ASSERT_TRUE (m_main.Undo());
    ASSERT_EQ (m_main.CountParts(), 2);
    EXPECT_EQ (m_main.GetPart (0)->tracks[0].trackId, 10);
    EXPECT_EQ (m_main.GetPart (0)->partScore, nullptr);

    ASSERT_TRUE (m_main.Redo());
    EXPECT_EQ (m_main.CountParts(), 1);

    // Out of range: nothing filed.
    m_main.DeletePart (5);
    EXPECT_EQ (m_main.GetNumUndoTasks(), 1);
}

// A measure's widths dragged in a part score are kept as the main score's
// alteration of kind 8 for the main score's track of the current track.
TEST_F (PartScoresTest, DroppedWidthsAreKeptInTheMainScore)
{
    m_main.ShowPart (1, false);
    CScore& part = *gScore;
    part.SetCurPosition (1, -1, 2, -1);
    part.GetTrkBar (1, 2)->LinkChain();
    CBar& bar = *part.GetBar (2);
    bar.m_bcWidth = 321;
    bar.m_userWidth = 345;
    bar.Drop (true);
    const CItemAltered* widths = m_main.SetBarMarker (8, 0, CScoreParts::MakeKey (2, 2, 0, 0), false);
    ASSERT_NE (widths, nullptr);
    EXPECT_EQ (widths->m_numOffsets, 2);
    EXPECT_EQ (widths->GetValue (0), 321);
    EXPECT_EQ (widths->GetValue (1), 345);
}
