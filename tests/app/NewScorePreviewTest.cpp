// The New Score dialog over a real main view showing a score: the preview
// of the chosen template in the preview pane over the score area while the
// dialog runs, and what Cancel and Done leave behind (the shown score, its
// zoom, the side panels, the score area).

#include "app/CMainView.h"
#include "app/CPreviewPane.h"
#include "app/ProgramGlobals.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "support/MainViewFixture.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CDialog.h"
#include "ui/dialogs/CNewScoreDlg.h"

#include <gtest/gtest.h>

namespace
{
    class NewScorePreviewTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            m_root = TestEnvironment::MakeTempFolder ("preview");
            CSystemFolders::PointAt (m_root);
            const juce::File shipped = TestEnvironment::SourceFolder().getChildFile ("data/Templates/Basic/Piano.stvx");
            const juce::File templ = GetSharedDataFolder ("Templates").getChildFile ("Basic/Piano.stvx");
            ASSERT_TRUE (templ.getParentDirectory().createDirectory());
            ASSERT_TRUE (shipped.copyFileTo (templ));
            gDocumentLinks.runNewScoreDialog = RunNewScoreDlg;
        }

        void TearDown() override
        {
            MainViewFixture::TearDown();
            CSystemFolders::Reset();
        }

        juce::File m_root;
    };

    // What the test saw while the dialog ran.
    struct TWhileRunning
    {
        bool previewMode = false;
        CScore* previewScore = nullptr;
        bool paneShown = false;
        bool middleShown = true;
        juce::Rectangle<int> paneBounds;
    };

    // Looks at the views while the dialog runs, then presses a button.
    void AnswerDialog (TWhileRunning& seen, bool done)
    {
        juce::Timer::callAfterDelay (80, [&seen, done] {
            auto* dialog = dynamic_cast<CNewScoreDlg*> (gOpenDialogs.getLast());
            ASSERT_NE (dialog, nullptr);
            seen.previewMode = gPreviewMode;
            seen.previewScore = gPreviewScore;
            seen.paneShown = gPreviewPane != nullptr && gPreviewPane->isVisible()
                             && gPreviewPane->getParentComponent() == gMainView;
            seen.middleShown = gMainView->GetMiddleContainer().isVisible();
            if (gPreviewPane != nullptr)
                seen.paneBounds = gPreviewPane->getBounds();
            dialog->buttonClicked (done ? &dialog->m_done : &dialog->m_cancel);
        });
    }
}

// Cancel: the preview was drawn by the preview pane over the score area,
// and the score shown before comes back at its own zoom with the score
// area in place.
TEST_F (NewScorePreviewTest, CancelBringsBackTheScoreAndItsZoom)
{
    CScore* before = gScore;
    ASSERT_NE (before, nullptr);
    SetZoom (120);
    ASSERT_EQ (before->GetZoom(), 120);

    TWhileRunning seen;
    AnswerDialog (seen, false);
    EXPECT_FALSE (RunNewScoreDialog());

    EXPECT_TRUE (seen.previewMode);
    ASSERT_NE (seen.previewScore, nullptr);
    EXPECT_TRUE (seen.paneShown);
    EXPECT_FALSE (seen.middleShown);
    EXPECT_EQ (seen.paneBounds.getX(), 19);
    EXPECT_EQ (seen.paneBounds.getWidth(), m_view->getWidth() - 38);

    EXPECT_EQ (gScore, before);
    EXPECT_EQ (before->GetZoom(), 120);
    EXPECT_EQ (m_view->GetShownScore(), before);
    EXPECT_TRUE (m_view->GetMiddleContainer().isVisible());
    EXPECT_FALSE (gPreviewPane->isVisible());
}

// Done: the template becomes the shown score and the score area is back.
TEST_F (NewScorePreviewTest, DoneShowsTheNewScore)
{
    TWhileRunning seen;
    AnswerDialog (seen, true);
    EXPECT_TRUE (RunNewScoreDialog());
    ASSERT_NE (gScore, nullptr);
    EXPECT_STREQ (gScore->GetTrack (0)->m_name, "Piano");
    EXPECT_EQ (m_view->GetShownScore(), gScore);
    EXPECT_TRUE (m_view->GetMiddleContainer().isVisible());
    EXPECT_FALSE (gPreviewPane->isVisible());
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 2);
}
