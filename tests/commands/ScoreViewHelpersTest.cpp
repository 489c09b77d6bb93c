// The small view helpers: the zoom scale, repaint rectangles queued on the
// selection, the context flags, the call-out anchors of a measure, the
// track sound sync and the program-wide chord settings.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "commands/ScoreViewHelpers.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/ScoreFixture.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    class ScoreViewHelpersTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            TaskFixture::Build (score, 1, 2, {});
        }
        void TearDown() override { ResetProgramGlobals(); }

        CScore score;
    };
}

// (zoom + 25) / 100 on the screen, 4 while printing.
TEST_F (ScoreViewHelpersTest, ScaleToZoom)
{
    score.SetZoomValue (100);
    EXPECT_EQ (ScaleToZoom (80), 100);
    score.SetZoomValue (55);
    EXPECT_EQ (ScaleToZoom (80), 64);
    gPrinting = true;
    EXPECT_EQ (ScaleToZoom (80), 320);
    gPrinting = false;
}

// A page rectangle reaches the selection's repaint list; a context flag is
// stored and the main view repainted.
TEST_F (ScoreViewHelpersTest, RepaintRectangleAndContextFlag)
{
    static int repaints = 0;
    repaints = 0;
    gCurrentScoreViews.repaintScoreView = [] { ++repaints; };

    AddPageRepaintRect (0, { 5, 6, 7, 8 });
    SetContextFlag (TScoreContext::FLAG_SHOW_HANDLES, 1);
    SetContextFlag (TScoreContext::NUM_FLAGS, 1);

    const CSelect& selection = CSelect::Of (score);
    ASSERT_EQ (selection.GetNumUpdateRects(), 1);
    EXPECT_EQ (selection.GetUpdateRect (0).x, 5);
    EXPECT_EQ (score.GetContext().m_flags[TScoreContext::FLAG_SHOW_HANDLES], 1);
    EXPECT_EQ (repaints, 1);
}

// The anchors lie in the measure: past both start widths no further left
// than past the second, and the right-edge anchor left of the next measure.
TEST_F (ScoreViewHelpersTest, MeasureAnchorsLieInTheMeasure)
{
    score.SetCurPosition (0, 0, 0, -1);
    score.GetBar (0)->m_keySigWidth = 40;
    score.GetBar (0)->m_notesOffset = 30;
    const auto both = GetMeasureAnchor (1);
    const auto second = GetMeasureAnchor (2);
    const auto right = GetMeasureAnchor (0);
    score.SetCurPosition (0, 0, 1, -1);
    const auto next = GetMeasureAnchor (2);

    EXPECT_EQ (both.x - second.x, score.ToView (40));
    EXPECT_GT (right.x, both.x);
    EXPECT_LT (right.x, next.x);
    EXPECT_EQ (both.y, right.y);
}

// A track's sound reaches the tracks sharing its channel in the main score,
// and, while a part is shown, in the part from the part's own track.
TEST_F (ScoreViewHelpersTest, SyncTrackSoundInMainScoreAndShownPart)
{
    CScore mainScore;
    CScore part;
    ScoreFixture::Build (mainScore, 2, 1, 1, 1);
    ScoreFixture::Build (part, 2, 1, 1, 1);
    part.m_pParent = &mainScore;
    gMainScore = &mainScore;
    gScore = &mainScore;
    for (CScore* s : { &mainScore, &part })
        for (int t = 0; t < 2; ++t)
        {
            TTrackVoice& v = s->GetTrack (t)->m_voices[0];
            v.deviceId = 2;
            v.channel = 4;
            v.patchId = t == 0 ? (s == &mainScore ? 11 : 22) : 0;
        }

    SyncTrackSound (0, 0);   // the full score is shown
    EXPECT_EQ (mainScore.GetTrack (1)->m_voices[0].patchId, 11);
    EXPECT_EQ (part.GetTrack (1)->m_voices[0].patchId, 0);

    mainScore.GetTrack (0)->m_voices[0].patchId = 33;
    gScore = &part;
    SyncTrackSound (0, -1);
    EXPECT_EQ (mainScore.GetTrack (1)->m_voices[0].patchId, 33);
    EXPECT_EQ (part.GetTrack (1)->m_voices[0].patchId, 22);
    part.m_pParent = nullptr;
    gScore = &score;
    gMainScore = &score;
}

// The score's groove-symbols and Nashville settings become the program-wide
// copies, which stay as they were while no score is open.
TEST_F (ScoreViewHelpersTest, ChordSettingsCopiedProgramWide)
{
    score.m_settings.grooveSymbols = true;
    score.m_settings.nashville = true;
    EXPECT_TRUE (CopyGrooveSymbolsSetting());
    CopyNashvilleSetting();
    EXPECT_TRUE (gChordMirrors.grooveSymbols);
    EXPECT_TRUE (gChordMirrors.nashville);

    gScore = nullptr;
    EXPECT_TRUE (CopyGrooveSymbolsSetting());
    CopyNashvilleSetting();
    EXPECT_TRUE (gChordMirrors.nashville);

    gScore = &score;
    score.m_settings.grooveSymbols = false;
    score.m_settings.nashville = false;
    EXPECT_FALSE (CopyGrooveSymbolsSetting());
    CopyNashvilleSetting();
    EXPECT_FALSE (gChordMirrors.grooveSymbols);
    EXPECT_FALSE (gChordMirrors.nashville);
}
