// "Choose Score Fonts" under Xvfb, opened by the score fonts opener over the
// main score and worked from a timer inside its modal loop: the family and
// role buttons choose the slot the panel shows, the panel writes into the
// dialog's copy only, and Done files the three sets as one undo step.

#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CChangeFontsTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CChangeFontsDlg.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <tuple>

namespace
{
    using TFontSets = std::array<TFontSet, CScore::NUM_FONT_SETS>;

    class CChangeFontsDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            ASSERT_GE (gFontNames.size(), 2);
            gLayoutDialogLinks.runChangeFontsDlg = RunChangeFontsDialog;
            TaskFixture::Build (m_score, 1, 2, {});
            // Each family's measure-text font told apart by its size.
            for (int f = 0; f < CScore::NUM_FONT_SETS; ++f)
                m_score.m_fontSets[f].m_fonts[TFontSet::MEASURE] = { 0, static_cast<std::int16_t> (10 + f), 0, 0 };
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        TFontSets Sets() const
        {
            TFontSets sets {};
            for (int f = 0; f < CScore::NUM_FONT_SETS; ++f)
                sets[static_cast<std::size_t> (f)] = m_score.m_fontSets[f];
            return sets;
        }

        static bool SameSets (const TFontSets& a, const TFontSets& b)
        {
            return std::memcmp (a.data(), b.data(), sizeof (TFontSet) * a.size()) == 0;
        }

        // The opener run with the step on the open dialog.
        bool Run (int family, std::function<void (CChangeFontsDlg&)> step)
        {
            DialogWork::WhenOpen<CChangeFontsDlg> (step);
            return RunChangeFontsDlg (family);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };

    constexpr int MEASURE_ROLE = 12;
}

// With "Measure" chosen, switching the family shows that family's measure
// font; fonts set in two families are both stored by Done (the one no
// longer shown too), as one "Change Fonts" step.
TEST_F (CChangeFontsDlgTest, FamiliesKeepTheirOwnFontsAndDoneStoresAllThree)
{
    ASSERT_EQ (CChangeFontsDlg::ROLE_SLOTS[MEASURE_ROLE], TFontSet::MEASURE);
    const TFontSets before = Sets();
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        EXPECT_TRUE (Run (0, [] (CChangeFontsDlg& d) {
            EXPECT_EQ (d.getParentComponent()->getWidth(), CChangeFontsDlg::FRAME_WIDTH);
            EXPECT_EQ (d.getParentComponent()->getHeight(), CChangeFontsDlg::FRAME_HEIGHT);
            EXPECT_TRUE (d.m_families[0].getToggleState());
            EXPECT_TRUE (d.m_roles[0].getToggleState()) << "the first role is chosen at first";
            DialogWork::Click (d, d.m_roles[MEASURE_ROLE]);
            EXPECT_FALSE (d.m_roles[0].getToggleState());
            EXPECT_EQ (d.m_panel.m_size.getText(), "10");
            DialogWork::Type (d.m_panel.m_size, "18");
            DialogWork::Click (d, d.m_families[2]);
            EXPECT_EQ (d.GetRole(), MEASURE_ROLE);
            EXPECT_EQ (d.m_panel.m_size.getText(), "12") << "the other family's measure font";
            d.m_panel.m_style.setSelectedId (3, juce::sendNotificationSync);
            DialogWork::Click (d, d.m_families[1]);
            EXPECT_EQ (d.m_panel.m_size.getText(), "11");
            d.m_done.triggerClick();
        }));
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Change Fonts");
    const TFontSets after = Sets();
    EXPECT_EQ (after[0].m_fonts[TFontSet::MEASURE].m_size, 18) << "a family no longer shown keeps its change";
    EXPECT_EQ (after[2].m_fonts[TFontSet::MEASURE].m_size, 12);
    EXPECT_EQ (after[2].m_fonts[TFontSet::MEASURE].m_style, 2);
    EXPECT_EQ (std::memcmp (&after[1], &before[1], sizeof (TFontSet)), 0);
}

// Cancel after changes leaves every set as it was and files nothing;
// "Replace existing text" is kept for the next opening.
TEST_F (CChangeFontsDlgTest, CancelLeavesTheSets)
{
    gReplaceExistingText = false;
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const TFontSets sets = Sets();
    EXPECT_FALSE (Run (1, [] (CChangeFontsDlg& d) {
        EXPECT_TRUE (d.m_families[1].getToggleState());
        EXPECT_FALSE (d.m_replace.getToggleState());
        DialogWork::Type (d.m_panel.m_size, "40");
        DialogWork::Click (d, d.m_replace);
        d.m_cancel.triggerClick();
    }));
    EXPECT_TRUE (SameSets (Sets(), sets));
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_EQ (m_score.GetUndoIndex(), 0);
    EXPECT_TRUE (gReplaceExistingText);
}

// A role whose font is not installed shows, and is stored as, the default
// text font.
TEST_F (CChangeFontsDlgTest, AnUninstalledFontShowsAsTheDefaultTextFont)
{
    m_score.m_fontSets[0].m_fonts[TFontSet::BAR_NUM] = { 30000, 14, 0, 0 };
    TFontInfo shown {};
    EXPECT_TRUE (Run (0, [&shown] (CChangeFontsDlg& d) {
        shown = *d.m_panel.GetSlot();
        EXPECT_EQ (d.m_panel.m_fontBtn.getButtonText(), GetFontName (gTextFont.m_id));
        d.m_done.triggerClick();
    }));
    EXPECT_EQ (shown.m_id, gTextFont.m_id);
    EXPECT_EQ (m_score.m_fontSets[0].m_fonts[TFontSet::BAR_NUM].m_id, gTextFont.m_id);
}

// The sets chosen in the dialog saved and read back: every role of every
// family comes back with its face, size and style, the changed ones too.
TEST_F (CChangeFontsDlgTest, SavedAndReopenedScoreShowsTheNewFonts)
{
    m_score.m_fontSets[1].m_fonts[TFontSet::MEASURE].m_id = 1;
    EXPECT_TRUE (Run (0, [] (CChangeFontsDlg& d) {
        DialogWork::Click (d, d.m_roles[MEASURE_ROLE]);
        DialogWork::Type (d.m_panel.m_size, "18");
        DialogWork::Click (d, d.m_families[2]);
        d.m_panel.m_style.setSelectedId (3, juce::sendNotificationSync);
        d.m_done.triggerClick();
    }));
    ASSERT_EQ (m_score.m_fontSets[0].m_fonts[TFontSet::MEASURE].m_size, 18);

    const juce::File file = TestEnvironment::MakeTempFolder ("fontsdialog").getChildFile (juce::String ("fonts") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (m_score, file), ERROR_NONE);
    CScore reopened;
    ASSERT_EQ (LoadScoreFile (reopened, file), ERROR_NONE);
    for (int f = 0; f < CScore::NUM_FONT_SETS; ++f)
        for (int r = 0; r < TFontSet::NUM_FONTS; ++r)
        {
            const TFontInfo& want = m_score.m_fontSets[f].m_fonts[r];
            const TFontInfo& got = reopened.m_fontSets[f].m_fonts[r];
            EXPECT_EQ (std::make_tuple (GetFontName (got.m_id), got.m_size, got.m_style),
                       std::make_tuple (GetFontName (want.m_id), want.m_size, want.m_style))
                << "family " << f << ", role " << r;
        }
    EXPECT_EQ (reopened.m_fontSets[2].m_fonts[TFontSet::MEASURE].m_style, 2);
    EXPECT_EQ (GetFontName (reopened.m_fontSets[1].m_fonts[TFontSet::MEASURE].m_id), GetFontName (1));
}
