// The selection walker on a laid-out score: which items it hands to DoItem,
// its staff passes, repairs and stems, filing on part scores and a snapshot
// that runs out of memory.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "model/items/CTrack.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CCruise.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int Q = QUARTER_NOTE_INDEX;

    // What the walk handed over: track, measure, staff pass, voice, clock.
    struct TVisit
    {
        int track, bar, staff, voice, clock;
        friend bool operator== (const TVisit&, const TVisit&) = default;
        friend void PrintTo (const TVisit& v, std::ostream* os)
        {
            *os << "{" << v.track << ", " << v.bar << ", " << v.staff << ", " << v.voice << ", " << v.clock << "}";
        }
    };

    // A walker that records its calls and may delete what it is handed.
    class CRecordingCruise : public CCruise
    {
    public:
        void DoItem() override
        {
            auto* item = static_cast<CBarItem*> (m_pCurItem);
            visits.push_back ({ m_curTrack, m_bar, m_staff, m_voice, item->m_clock });
            if (deleteItems)
                item->m_flags |= BAR_ITEM_DELETED;
        }
        void EndPass() override { ++passes; }
        void RepairTrkBar() override
        {
            ++repairs;
            CCruise::RepairTrkBar();
        }

        std::vector<TVisit> visits;
        int passes = 0;
        int repairs = 0;
        bool deleteItems = false;
    };

    class CruiseTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A walker that keeps a copy of its records when it finishes.
    class CKeptCruise : public CRecordingCruise
    {
    public:
        explicit CKeptCruise (CRecordingCruise& keep) : m_keep (keep) {}
        void FinishTask() override
        {
            CRecordingCruise::FinishTask();
            m_keep.visits = visits;
            m_keep.passes = passes;
            m_keep.repairs = repairs;
        }

    private:
        CRecordingCruise& m_keep;
    };

    // Runs a walker on the score's selection through DoTask; the records
    // land in keep.
    void Walk (CScore& score, CRecordingCruise& keep, bool deleteItems = false, bool autoDeselect = true)
    {
        auto* task = new CKeptCruise (keep);
        task->deleteItems = deleteItems;
        task->CommandTask (&score, "Walk", 0, -1);
        task->SetAutoDeselect (autoDeselect);
        score.DoTask (task);
    }
}

// A range whose first track is unset (0x7fff) walks from track 0.
TEST_F (CruiseTest, UnsetFirstTrackWalksFromTrackZero)
{
    CScore score;
    TaskFixture::Build (score, 2, 2, { { 0, 0, 0, Q, 72 }, { 1, 1, 480, Q, 67 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 1, 1, 480);
    CSelect::Of (score).m_firstTrack = 0x7fff;
    CRecordingCruise keep;
    Walk (score, keep);
    EXPECT_EQ (keep.visits, (std::vector<TVisit> { { 0, 0, 0, 0, 0 }, { 1, 1, 0, 0, 480 } }));
    EXPECT_EQ (score.GetNumUndoTasks(), 1);
}

// The all-voices flag: off, only the current voice; on with current voice
// 2, voices 2 and up but never 0 and 1.
TEST_F (CruiseTest, VoicesWalked)
{
    struct { bool allVoices; int current; std::vector<int> voices; } cases[] = {
        { false, 0, { 0 } },
        { false, 1, { 1 } },
        { true, 0, { 0, 1, 2 } },
        { true, 2, { 2 } },
    };
    for (const auto& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, Q, 72, false, false, false, 0 },
                                          { 0, 0, 0, Q, 64, false, false, false, 1 },
                                          { 0, 0, 480, Q, 67, false, false, false, 2 } });
        for (int voice = 0; voice < 3; ++voice)
            TaskFixture::Select (score, 0, 0, voice == 2 ? 480 : 0, voice);
        score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = c.allVoices ? 1 : 0;
        score.m_context.m_voice = c.current;
        CRecordingCruise keep;
        Walk (score, keep);
        std::vector<int> voices;
        for (const TVisit& v : keep.visits)
            voices.push_back (v.voice);
        EXPECT_EQ (voices, c.voices) << "all voices " << c.allVoices << ", current " << c.current;
    }
}

// A track-bar with an ossia is walked in 8 staff passes, one without in as
// many as its track has staves.
TEST_F (CruiseTest, OssiaTrackBarTakesEightPasses)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, Q, 72 }, { 0, 1, 0, Q, 72 } });
    score.GetTrkBar (0, 1)->m_ossiaAbove = 1;
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 1, 0);
    score.m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] = 0;
    CRecordingCruise keep;
    Walk (score, keep);
    EXPECT_EQ (keep.passes, 1 + 8);
    EXPECT_EQ (keep.visits.size(), 2u);
}

// Items deleted by DoItem are repaired once per track-bar, and the walk is
// undone exactly (the selection kept, so that it comes back too).
TEST_F (CruiseTest, DeletionRepairsOncePerTrackBar)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, Q, 72 }, { 0, 0, 480, Q, 74 }, { 0, 0, 960, Q, 76 },
                                      { 0, 1, 0, Q, 72 } });
    for (const int clock : { 0, 480, 960 })
        TaskFixture::Select (score, 0, 0, clock);
    TaskFixture::Select (score, 0, 1, 0);
    CRecordingCruise keep;
    TaskFixture::ExpectUndoRedoExact (score, [&] { Walk (score, keep, true, false); });
    EXPECT_EQ (keep.visits.size(), 4u);
    EXPECT_EQ (keep.repairs, 2);
    EXPECT_EQ (TaskFixture::HeadAt (score, 0, 0, 480), nullptr);
}

// Emptying a voice sets the stems of the touched staff again: the note
// left alone in voice 0 takes the stem of a single voice.
TEST_F (CruiseTest, EmptiedVoiceSetsStemsAgain)
{
    CScore score;
    gPrefs.m_rests = false;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, Q, 79, false, false, false, 0 },
                                      { 0, 0, 0, Q, 60, false, false, false, 1 } });
    auto stemUp = [&score] {
        const auto* note = static_cast<const CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0, 0));
        return note != nullptr && note->StemIsUp();
    };
    ASSERT_TRUE (stemUp());
    EXPECT_EQ (score.GetTrack (0)->GetStemDir (0), 0);
    TaskFixture::Select (score, 0, 0, 0, 1);
    CRecordingCruise keep;
    Walk (score, keep, true);
    ASSERT_EQ (keep.visits.size(), 1u);
    EXPECT_FALSE (stemUp());
}

// On a part score the walk files its shadow task in the main score's list
// and never its own; without a shadow task nothing is filed.
TEST_F (CruiseTest, PartScoreFilesTheShadowTask)
{
    for (const bool withShadow : { true, false })
    {
        CScore main;
        CScore part;
        TaskFixture::Build (main, 1, 1, { { 0, 0, 0, Q, 72 } });
        TaskFixture::Build (part, 1, 1, { { 0, 0, 0, Q, 72 } });
        part.m_pParent = &main;
        TaskFixture::Select (part, 0, 0, 0);
        auto* task = new CRecordingCruise;
        task->CommandTask (&part, "Walk", 0, -1);
        if (withShadow)
        {
            task->m_pShadowScore = &main;
            task->m_pShadowTask = std::make_unique<CScoreTask>();
            task->m_pShadowTask->BeginTask (&main, "Walk");
        }
        part.DoTask (task);
        EXPECT_EQ (part.GetNumUndoTasks(), 0);
        EXPECT_EQ (main.GetNumUndoTasks(), withShadow ? 1 : 0);
        gScore = gMainScore = nullptr;
    }
}

// With allocations refused part way through the snapshot the edit is made,
// nothing is filed and the user is told "Memory Error!".
TEST_F (CruiseTest, SnapshotOutOfMemory)
{
    CScore score;
    TaskFixture::Build (score, 2, 2, { { 0, 0, 0, Q, 72 }, { 0, 1, 0, Q, 72 }, { 1, 1, 0, Q, 67 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 1, 1, 0);
    CRecordingCruise keep;
    CRawMemory::FailAfter (2);
    Walk (score, keep, true);
    CRawMemory::Reset();
    EXPECT_EQ (keep.visits.size(), 2u);
    EXPECT_EQ (TaskFixture::HeadAt (score, 1, 1, 0), nullptr);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Memory Error!"));
}
