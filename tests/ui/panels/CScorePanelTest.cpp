// The "Style" page of the layout panel's score page in the main view: the
// music-font radio buttons (one "Change Fonts" step on a main score, the
// part's entry on a part), the layout without a missing font, and the
// display check boxes with the score's changed marks.

#include "app/CMainView.h"
#include "app/StartupFonts.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CScoreParts.h"
#include "model/score/TPart.h"
#include "platform/CInstalledFonts.h"
#include "render/TFontInfo.h"
#include "support/MainViewFixture.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CPartTask.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CScorePanel.h"

#include <gtest/gtest.h>

namespace
{
    class CScorePanelTest : public MainViewFixture
    {
    protected:
        void SetUp() override
        {
            MainViewFixture::SetUp();
            m_view->setVisible (true);
            ASSERT_TRUE (SlidePanel (CMainView::LAYOUT_PANEL, true));
            ASSERT_NE (gLayoutPanel, nullptr);
            // The fonts as start-up finds them, then a page made after.
            ASSERT_TRUE (CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders()));
            SetUpFirstFonts();
            SetUpOtherFonts();
            s_page = std::make_unique<CScorePanel>();
            s_page->setBounds (0, 0, 300, 560);
            Page().UpdateFromScore();
        }

        void TearDown() override
        {
            s_page = nullptr;
            MainViewFixture::TearDown();
            CInstalledFonts::Reset();
        }

        static inline std::unique_ptr<CScorePanel> s_page;
        static CScorePanel& Page() { return *s_page; }

        // A click on a radio button or check box of the page, as the
        // button reports it.
        static void Click (juce::Button& button)
        {
            if (button.getClickingTogglesState())
                button.setToggleState (! button.getToggleState(), juce::dontSendNotification);
            Page().buttonClicked (&button);
        }

        // The score's first track made its one part, which is shown.
        static CScore& ShowOnePart()
        {
            CScore& main = *gScore;
            main.m_pParts = std::make_unique<TPartList> (1);
            main.m_pParts->at (0).tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
            main.ShowPart (0, false);
            return main;
        }
    };
}

// "Bravura" on a main score is one exact "Change Fonts" step, the radio
// buttons following the score after Undo and Redo.
TEST_F (CScorePanelTest, MusicFontOnAMainScoreIsOneChangeFontsStep)
{
    ASSERT_TRUE (Page().HasMusicFontRadio (2));
    ASSERT_EQ (gScore->m_fontType, 0);
    CScore& main = *gScore;
    const int tasks = main.GetNumUndoTasks();

    TaskFixture::ExpectUndoRedoExact (main, [] { Click (Page().m_fontRadios[2]); });
    EXPECT_EQ (main.GetNumUndoTasks(), tasks + 1);
    EXPECT_EQ (main.GetUndoText(), "Undo Change Fonts");
    EXPECT_EQ (main.m_fontType, 2);
    EXPECT_TRUE (Page().m_fontRadios[2].getToggleState());
    EXPECT_FALSE (Page().m_fontRadios[0].getToggleState());

    main.Undo();
    Page().UpdateFromScore();
    EXPECT_EQ (main.m_fontType, 0);
    EXPECT_TRUE (Page().m_fontRadios[0].getToggleState());
    EXPECT_FALSE (Page().m_fontRadios[2].getToggleState());
}

// On a part the set goes into the part's entry and the shown part, and no
// step is filed.
TEST_F (CScorePanelTest, MusicFontOnAPartChangesThePartsEntry)
{
    CScore& main = ShowOnePart();
    ASSERT_TRUE (gScore->IsPartScore());
    const int tasks = main.GetNumUndoTasks();

    Click (Page().m_fontRadios[2]);
    EXPECT_EQ (main.GetNumUndoTasks(), tasks);
    EXPECT_EQ (main.GetPart (0)->fontType, 2);
    EXPECT_EQ (gScore->m_fontType, 2);
    EXPECT_EQ (main.m_fontType, 0) << "the main score keeps its own";
}

// A part's font files no step, and an Undo or Redo of an older step that
// exchanges the parts list keeps it: a layout change of that part, and the
// deletion of another part (the lists then differ in length).
TEST_F (CScorePanelTest, MusicFontOnAPartSurvivesUndoOfOlderPartSteps)
{
    ASSERT_TRUE (Page().HasMusicFontRadio (2));
    struct TCase { const char* olderStep; int partAfter; int partBefore; };
    for (const TCase c : { TCase { "Change Layout", 0, 0 }, TCase { "Delete Parts", 0, 1 } })
    {
        SCOPED_TRACE (c.olderStep);
        CScore& main = *gMainScore;
        main.ShowPart (-1, false);
        main.ClearUndoList();
        main.m_pParts = std::make_unique<TPartList> (2);
        const char* names[] = { "Flute", "Oboe" };
        for (std::size_t p = 0; p < 2; ++p)
        {
            main.m_pParts->at (p).SetName (names[p]);
            main.m_pParts->at (p).tracks[0].trackId = main.GetTrack (0)->m_uniqueId;
            main.m_pParts->at (p).maxBarsPerSystem = 4;
        }
        if (juce::String (c.olderStep) == "Change Layout")
        {
            FilePartTask (c.olderStep);
            main.GetPart (0)->maxBarsPerSystem = 7;
        }
        else
            main.DeletePart (0);
        ASSERT_EQ (main.GetUndoText(), juce::String ("Undo ") + c.olderStep);

        main.ShowPart (c.partAfter, false);
        ASSERT_TRUE (gScore->IsPartScore());
        const int tasks = main.GetNumUndoTasks();
        Click (Page().m_fontRadios[2]);
        EXPECT_EQ (main.GetNumUndoTasks(), tasks) << "no step of its own";

        main.Undo();
        EXPECT_EQ (main.GetPart (c.partBefore)->fontType, 2) << "after Undo";
        EXPECT_EQ (main.GetPart (c.partBefore)->maxBarsPerSystem, 4);
        if (c.partBefore == 1)
        {
            EXPECT_EQ (main.GetPart (0)->fontType, 0) << "the other part keeps its own";
        }
        main.Redo();
        EXPECT_EQ (main.GetPart (c.partAfter)->fontType, 2) << "after Redo";
        main.Undo();
        EXPECT_EQ (main.GetPart (c.partBefore)->fontType, 2) << "after a second Undo";
    }
}

// The settings button opens the score fonts dialog on the main score's
// set, also while a part is shown; a cancelled dialog files nothing.
TEST_F (CScorePanelTest, SettingsButtonOpensTheScoreFontsOfTheMainScore)
{
    CScore& main = ShowOnePart();
    main.m_fontType = 1;
    int family = -1;
    gLayoutDialogLinks.runChangeFontsDlg = [&family] (TFontSet*, int f) { family = f; return false; };
    const int tasks = main.GetNumUndoTasks();
    Click (Page().m_fontSettings);
    EXPECT_EQ (family, 1);
    EXPECT_EQ (main.GetNumUndoTasks(), tasks);
}

// Without the second music font the page has two radio buttons, the second
// one moved up, and the settings button beside the first.
TEST_F (CScorePanelTest, MissingFontLeavesItsRadioButtonOut)
{
    const TFontInfo* kept = gScoreFontLinks.raziroMusicFont;
    TFontInfo missing;
    missing.m_id = -1;
    gScoreFontLinks.raziroMusicFont = &missing;
    {
        CScorePanel page;
        EXPECT_FALSE (page.HasMusicFontRadio (1));
        EXPECT_EQ (page.m_fontRadios[1].getParentComponent(), nullptr);
        EXPECT_EQ (page.m_fontRadios[0].getBounds(), juce::Rectangle<int> (16, 30, 130, 16));
        EXPECT_EQ (page.m_fontRadios[2].getBounds(), juce::Rectangle<int> (16, 50, 130, 16));
        EXPECT_EQ (page.m_fontSettings.getY(), 20);
    }
    gScoreFontLinks.raziroMusicFont = kept;
    ASSERT_TRUE (Page().HasMusicFontRadio (1));
    EXPECT_EQ (Page().m_fontSettings.getY(), 40);
    EXPECT_EQ (Page().m_fontRadios[2].getY(), 70);
}

// Every check box shows and sets its score field and marks the score
// changed; the name column and the group names lay the systems out again.
TEST_F (CScorePanelTest, DisplayCheckBoxesSetTheirFieldsAndMarkTheScore)
{
    struct TCase { int check; bool CScore::TSettings::*field; };
    const TCase cases[] = {
        { 0, &CScore::TSettings::doubleBarAtEnd },
        { 1, &CScore::TSettings::separations },
        { 2, &CScore::TSettings::separationsRight },
        { 3, &CScore::TSettings::showAsBooklet },
        { 4, &CScore::TSettings::showVoiceColors },
        { 5, &CScore::TSettings::centerSingleNotes },
        { 6, &CScore::TSettings::filledRests },
        { 7, &CScore::TSettings::rightJustifyTrackNames },
        { 8, &CScore::TSettings::showGroupNames },
        { 9, &CScore::TSettings::loweredAccidentals },
        { 10, &CScore::TSettings::wingedRepeats },
        { 11, &CScore::TSettings::printCueNotes },
    };
    CScore& score = *gScore;
    const int tasks = score.GetNumUndoTasks();
    for (const TCase& c : cases)
    {
        CCheckBox& box = Page().m_displayChecks[static_cast<std::size_t> (c.check)];
        const bool before = score.m_settings.*c.field;
        EXPECT_EQ (box.getToggleState(), before) << box.getButtonText();
        score.m_bModified = false;
        score.m_bAutoSaveDirty = false;
        Click (box);
        EXPECT_EQ (score.m_settings.*c.field, ! before) << box.getButtonText();
        EXPECT_TRUE (score.m_bModified) << box.getButtonText();
        EXPECT_TRUE (score.m_bAutoSaveDirty) << box.getButtonText();
    }
    EXPECT_EQ (score.GetNumUndoTasks(), tasks) << "display switches are not undone";
    EXPECT_EQ (Page().m_displayChecks[8].getY(), 295);
}

// "Right justify track names" moves the names to the column's right edge.
TEST_F (CScorePanelTest, RightJustifiedNamesLayTheSystemsOutAgain)
{
    CScore& score = *gScore;
    ASSERT_FALSE (score.m_settings.rightJustifyTrackNames);
    score.m_settings.rightJustifyTrackNames = true;
    score.RespaceLines();
    const auto justified = TaskFixture::Capture (score);
    score.m_settings.rightJustifyTrackNames = false;
    score.RespaceLines();
    Page().UpdateFromScore();

    Click (Page().m_displayChecks[7]);
    EXPECT_EQ (TaskFixture::Describe (justified, TaskFixture::Capture (score)), "");
}

// "Print cue notes on master score" shows off on a part score whatever the
// part's field holds.
TEST_F (CScorePanelTest, PrintCueNotesShowsOffOnAPart)
{
    ASSERT_TRUE (gScore->m_settings.printCueNotes);
    EXPECT_TRUE (Page().m_displayChecks[CScorePanel::PRINT_CUE_CHECK].getToggleState());
    ShowOnePart();
    ASSERT_TRUE (gScore->IsPartScore());
    gScore->m_settings.printCueNotes = true;
    Page().UpdateFromScore();
    EXPECT_FALSE (Page().m_displayChecks[CScorePanel::PRINT_CUE_CHECK].getToggleState());
}
