// The undo-step helpers and the current-score accessors.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/ScoreAccessors.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
    constexpr int Q = QUARTER_NOTE_INDEX;

    class ScoreAccessorsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        void TearDown() override { ResetProgramGlobals(); }

        // Two tracks of three measures with a few quarters.
        void BuildScore()
        {
            TaskFixture::Build (m_score, 2, 3, { { 0, 0, 0, Q, 72 }, { 0, 1, 480, Q, 74 }, { 1, 2, 0, Q, 67 } });
        }

        CScore m_score;
    };
}

// Without a score nothing is made or filed, and the queries answer their
// defaults.
TEST_F (ScoreAccessorsTest, WithoutAScore)
{
    EXPECT_EQ (CreateNamedUndoTask ("Lock Measure(s)"), nullptr);
    EXPECT_EQ (CreateUndoTask ("Insert Note", 0, 0, 0, 0), nullptr);
    EXPECT_EQ (GetChordScale (0), 90);
    EXPECT_EQ (GetChordBaseline (0), 0);
    EXPECT_EQ (GetTrackCount(), 0);
    EXPECT_EQ (GetCurrentStaff(), 0);
    EXPECT_EQ (GetCurrentClock(), 0);
    SetChordFlag (EChordFlag::SHOW_FRAMES, true);
    EXPECT_TRUE (gChordMirrors.showFrames);
    EXPECT_TRUE (GetChordFlag (EChordFlag::SHOW_FRAMES));
}

// While a part is shown neither helper makes a step, on the part's list or
// the main score's: the callers then leave the part's copy of the music as
// its main score makes it. The chord settings' setters change neither
// score there, nor mark either changed.
TEST_F (ScoreAccessorsTest, NothingOnAShownPart)
{
    BuildScore();
    CScore part;
    TaskFixture::Build (part, 1, 3, { { 0, 0, 0, Q, 72 } });
    const TaskFixture::TShownPart shown (m_score, part);
    EXPECT_EQ (CreateNamedUndoTask ("Lock Measure(s)"), nullptr);
    EXPECT_EQ (CreateUndoTask ("Insert Note", 0, 0, 0, 0), nullptr);
    EXPECT_EQ (CreateUndoTask ("Hide Staff", 0, -1, 0, -1), nullptr);
    EXPECT_EQ (part.GetNumUndoTasks(), 0);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());

    m_score.m_bModified = false;
    part.m_bModified = false;
    const CScore::TSettings mainSettings = m_score.m_settings;
    const CScore::TSettings partSettings = part.m_settings;
    const TFontInfo mainChordFont = m_score.GetActiveFont (3);
    TFontInfo bigger = GetChordFont();
    bigger.m_size = static_cast<std::int16_t> (bigger.m_size + 7);
    SetChordFlag (EChordFlag::SHOW_LEGEND, ! part.m_settings.showLegend);
    SetChordBelowStyle (2);
    SetChordScale (1, 120);
    SetChordParentheses (0, ! part.m_settings.parenAlterations);
    SetChordFont (bigger);
    SetChordFretFont (bigger);
    for (const auto& [score, before] : { std::pair { &m_score, mainSettings }, std::pair { &part, partSettings } })
    {
        const CScore::TSettings& now = score->m_settings;
        EXPECT_EQ (now.showLegend, before.showLegend);
        EXPECT_EQ (now.belowStyle, before.belowStyle);
        EXPECT_EQ (now.chordScale[1], before.chordScale[1]);
        EXPECT_EQ (now.parenAlterations, before.parenAlterations);
    }
    EXPECT_EQ (m_score.GetActiveFont (3).m_size, mainChordFont.m_size);
    EXPECT_NE (GetChordFont().m_size, bigger.m_size);
    EXPECT_FALSE (m_score.m_bModified) << "the main score marked changed";
    EXPECT_FALSE (part.m_bModified);
}

// A named step saves nothing and is filed at once under its name.
TEST_F (ScoreAccessorsTest, NamedUndoTaskIsFiledAtOnce)
{
    BuildScore();
    CScoreTask* task = CreateNamedUndoTask ("Duplicate Expression");
    ASSERT_NE (task, nullptr);
    EXPECT_EQ (m_score.GetLastTask(), task);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Duplicate Expression");
    EXPECT_EQ (task->GetSavedTracks(), nullptr);
}

// With first bar -1 everything is saved: a changed measure record and a
// changed track-bar come back byte for byte on Undo and go again on Redo.
TEST_F (ScoreAccessorsTest, UndoTaskOfTheWholeScore)
{
    BuildScore();
    TaskFixture::ExpectUndoRedoExact (m_score, [this] {
        ASSERT_NE (CreateUndoTask ("Append Score", 0, -1, 0, 0), nullptr);
        m_score.GetBar (1)->SetRightType (3);
        CBarItem* note = TaskFixture::HeadAt (m_score, 0, 1, 480);
        ASSERT_NE (note, nullptr);
        note->m_flags |= BAR_ITEM_DELETED;
        m_score.GetTrkBar (0, 1)->PurgeDeletedItems();
        m_score.RecalcBars();   // as every edit of the barlines ends
    });
}

// A box reaching past the score saves what exists; a save that runs out of
// memory files nothing and says so.
TEST_F (ScoreAccessorsTest, UndoTaskOfABox)
{
    BuildScore();
    CScoreTask* task = CreateUndoTask ("Edit Enclosure", 1, 2, 99, 99);
    ASSERT_NE (task, nullptr);
    ASSERT_NE (task->GetSavedTracks(), nullptr);
    EXPECT_NE ((*task->GetSavedTracks())[1].m_trkBars[2].GetItems(), nullptr);
    EXPECT_EQ ((*task->GetSavedTracks())[0].m_trkBars[2].GetItems(), nullptr);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 1);

    CRawMemory::FailAfter (0);
    EXPECT_EQ (CreateUndoTask ("Edit Enclosure", 0, 0, 0, 0), nullptr);
    CRawMemory::Reset();
    EXPECT_EQ (m_score.GetNumUndoTasks(), 1);
    EXPECT_EQ (CAlert::GetRecorded(), juce::StringArray ("Memory Error!"));
}

// Chord settings: getters copy into the mirrors, setters store in the score
// and mark it modified; the fonts are those of the active set.
TEST_F (ScoreAccessorsTest, ChordSettings)
{
    BuildScore();
    m_score.m_bModified = false;
    m_score.m_settings.bassBelow = true;
    EXPECT_TRUE (GetChordFlag (EChordFlag::BASS_BELOW));
    EXPECT_TRUE (gChordMirrors.bassBelow);
    SetChordFlag (EChordFlag::GROOVE_SYMBOLS, true);
    EXPECT_TRUE (m_score.m_settings.grooveSymbols);
    EXPECT_TRUE (m_score.m_bModified);

    SetChordScale (2, 75);
    EXPECT_EQ (GetChordScale (2), 75);
    EXPECT_EQ (GetChordScale (6), 90);
    SetChordParentheses (1, 1);
    EXPECT_TRUE (m_score.m_settings.parenModifiers);
    EXPECT_EQ (GetChordParentheses (1), 1);

    m_score.m_fontType = 1;
    TFontInfo font = GetChordFont();
    font.m_size = 23;
    SetChordFont (font);
    EXPECT_EQ (m_score.m_fontSets[1].m_fonts[3].m_size, 23);
    EXPECT_NE (m_score.m_fontSets[0].m_fonts[3].m_size, 23);
}

// The position queries, the tool box and the screen rectangle of an item
// whose bounds are empty (8 x 8 around its place).
TEST_F (ScoreAccessorsTest, QueriesToolBoxAndScreenRect)
{
    BuildScore();
    m_score.m_context.m_clock = 1000.75;
    m_score.m_context.m_staff = 0;
    EXPECT_EQ (GetCurrentClock(), 1000);
    EXPECT_EQ (GetCurrentStaff(), 0);
    EXPECT_EQ (GetTrackCount(), 2);
    CSelect::Of (m_score).m_numNotes = 3;
    CSelect::Of (m_score).m_numTabNotes = 2;
    EXPECT_EQ (GetSelectedNoteCount (false), 3);
    EXPECT_EQ (GetSelectedNoteCount (true), 5);

    static int shownPanel;
    shownPanel = -1;
    gScoreAccessLinks.showPanel = [] (int p) { shownPanel = p; };
    SelectToolBox (7);
    EXPECT_EQ (shownPanel, 2);
    EXPECT_EQ (gToolState.m_tool, 1);
    EXPECT_EQ (gToolState.m_kind, 7);

    RawItems::TBytes record = RawItems::Record (EOB_OBJ, 20, 0, 0);   // no bounds of its own
    juce::Rectangle<int> rect;
    GetItemScreenRect (rect, RawItems::Item (record));
    EXPECT_EQ (rect, juce::Rectangle<int> (-4, -4, 8, 8));
}

// A new music font: the score takes the set, the chord panel, the score
// view and (unless the new-score dialog is building) the panels follow;
// without a score nothing is called.
TEST_F (ScoreAccessorsTest, SetScoreMusicFont)
{
    static std::vector<juce::String> calls;
    static bool building = false;
    calls.clear();
    gScoreAccessLinks.refreshChordPanel = [] { calls.push_back ("chord"); };
    gScoreAccessLinks.refreshScorePanels = [] { calls.push_back ("panels"); };
    gScoreAccessLinks.buildingNewScore = [] { return building; };
    gTaskLinks.repaintScoreView = [] { calls.push_back ("view"); };

    SetScoreMusicFont (1);
    EXPECT_TRUE (calls.empty());

    BuildScore();
    gScore = &m_score;
    SetScoreMusicFont (1);
    EXPECT_EQ (m_score.m_fontType, 1);
    EXPECT_EQ (calls, (std::vector<juce::String> { "chord", "view", "panels" }));

    calls.clear();
    building = true;
    SetScoreMusicFont (0);
    EXPECT_EQ (m_score.m_fontType, 0);
    EXPECT_EQ (calls, (std::vector<juce::String> { "chord", "view" }));
    building = false;
    gScore = nullptr;
}
