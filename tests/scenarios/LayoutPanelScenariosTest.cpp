// The score layout panel in the running program, String Quartet: the
// "Open Score Layout" button brings it in; a click on its "Engraver" tab
// and a distance typed into "Clef to note" moves the notes away from the
// clefs on the page as one "Edit Engraver Settings" step that Edit > Undo takes back in
// the score, the page and the panel, and "Staff lines" draws the staff
// lines thicker; on the "Score" tab's
// "Background" page a click on the "Silk" swatch puts the page on that
// paper and marks the score changed; the "Style" page's "Settings..."
// opens "Choose Score Fonts", whose Done is one "Change Fonts" step. A
// display check box there marks the score changed; the "Time Code" page
// sets the score view's time-code display and an hour typed into its start
// time stores it in the score; on the "Font Map" page a double click on a
// cell of the strip brings up "Choose Symbol" and the character chosen maps
// the cell in the score's map, which the page drawing uses at once.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TScoreContext.h"
#include "render/TFontMapEntry.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CCSymbolPane.h"
#include "ui/itemdialogs/CChangeFontsDlg.h"
#include "ui/itemdialogs/CPickSymbolDlg.h"
#include "ui/panels/CDrawBK.h"
#include "ui/panels/CEngraverPanel.h"
#include "ui/panels/CFontMapPane.h"
#include "ui/panels/CFontMapView.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CScorePanel.h"
#include "ui/panels/CTimeCodeView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    class LayoutPanelScenariosTest : public ProgramFixture
    {
    protected:
        // A tab of the panel's strip clicked with the pointer.
        static void ClickTab (int tab)
        {
            CLayoutPanel& panel = *gLayoutPanel;
            const int width = panel.getWidth() / CLayoutPanel::NUM_LAYOUT_TABS;
            EXPECT_TRUE (ClickNow (panel, { width * tab + width / 2, 10 })) << "tab " << tab;
            RunLoopUntil ([] { return PanelInPlace (gLayoutPanel); });
        }

        // A page of the score tab brought forward by a click of the pointer
        // on its tab.
        static void ShowScorePage (const juce::String& name)
        {
            CScorePanel& page = gLayoutPanel->m_scorePanel;
            const int index = page.m_tabs.getTabNames().indexOf (name);
            ASSERT_GE (index, 0) << name;
            auto* tab = page.m_tabs.getTabbedButtonBar().getTabButton (index);
            ASSERT_NE (tab, nullptr) << name;
            EXPECT_TRUE (ClickNow (*tab)) << name;
            EXPECT_TRUE (RunLoopUntil ([&page, index] { return page.m_tabs.getCurrentTabIndex() == index; })) << name;
        }
    };
}

TEST_F (LayoutPanelScenariosTest, ClefToNoteFromTheEngraverTabAndUndo)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (IsCommandEnabled (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gLayoutPanel); })) << "the layout panel";

    ClickTab (CLayoutPanel::ENGRAVER_TAB);
    CEngraverPanel& engraver = gLayoutPanel->m_engraverPanel;
    ASSERT_TRUE (engraver.isShowing());
    CNumeric& lines = engraver.m_fields[CEngraverPanel::F_CLEF_TO_NOTE];
    const int before = score.m_engraver.clefToNote;
    EXPECT_EQ (lines.GetValue(), before);

    const juce::Image drawnBefore = PagePicture();
    TypeInto (lines, "4");
    EXPECT_EQ (score.m_engraver.clefToNote, 400);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Engraver Settings");
    const juce::Image drawnAfter = PagePicture();
    TestEnvironment::WritePictureBesideProgram (drawnAfter, "scenario-layout-panel-clef-to-note.png");
    EXPECT_FALSE (SamePicture (drawnBefore, drawnAfter)) << "the notes move away from the clefs";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.m_engraver.clefToNote, before);
    EXPECT_EQ (lines.GetValue(), before);
    EXPECT_TRUE (SamePicture (drawnBefore, PagePicture())) << "the page drawn as before";
}

// "Staff lines" typed on the "Engraver" tab draws the staff lines of the
// page thicker; Undo draws them as before.
TEST_F (LayoutPanelScenariosTest, StaffLineThicknessFromTheEngraverTab)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gLayoutPanel); })) << "the layout panel";
    ClickTab (CLayoutPanel::ENGRAVER_TAB);
    CNumeric& field = gLayoutPanel->m_engraverPanel.m_fields[CEngraverPanel::F_STAFF_LINES];
    ASSERT_TRUE (field.isShowing());
    ASSERT_EQ (score.m_engraver.staffLineUnits, 12);

    // The dark pixels of the page: the staff lines are most of them.
    const auto darkPixels = [] (const juce::Image& picture)
    {
        int dark = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                dark += picture.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
        return dark;
    };
    const juce::Image drawnBefore = PagePicture();
    TypeInto (field, "0.36");
    EXPECT_EQ (score.m_engraver.staffLineUnits, 36);
    const juce::Image drawnAfter = PagePicture();
    TestEnvironment::WritePictureBesideProgram (drawnAfter, "scenario-layout-panel-staff-lines.png");
    EXPECT_GT (darkPixels (drawnAfter), darkPixels (drawnBefore) * 3 / 2) << "the staff lines drawn thicker";

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.m_engraver.staffLineUnits, 12);
    EXPECT_TRUE (SamePicture (drawnBefore, PagePicture())) << "the page drawn as before";
}

TEST_F (LayoutPanelScenariosTest, SilkPaperFromTheBackgroundPage)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gLayoutPanel); })) << "the layout panel";
    ClickTab (CLayoutPanel::SCORE_TAB);
    CScorePanel& page = gLayoutPanel->m_scorePanel;
    ShowScorePage ("Background");
    score.m_bModified = false;

    const juce::Image drawnBefore = PagePicture();
    CDrawBK& silk = page.m_swatches[15];
    ASSERT_TRUE (silk.isShowing());
    EXPECT_TRUE (ClickNow (silk, { 30, 30 }));
    RunLoopUntil ([&score] { return score.m_background == 15; });
    EXPECT_EQ (score.m_background, 15);
    EXPECT_TRUE (score.m_bModified);
    EXPECT_FALSE (SamePicture (drawnBefore, PagePicture())) << "the page on the new paper";
}

// "Settings..." clicked with the pointer on the Score tab's Style page opens
// the score fonts of the shown family; the measure-number size typed there
// and Done file one "Change Fonts" step, which Edit > Undo takes back.
TEST_F (LayoutPanelScenariosTest, StyleSettingsOpenTheScoreFonts)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gLayoutPanel); })) << "the layout panel";
    ClickTab (CLayoutPanel::SCORE_TAB);
    CScorePanel& page = gLayoutPanel->m_scorePanel;
    ShowScorePage ("Style");
    ASSERT_TRUE (page.m_fontSettings.isShowing());

    const int family = score.m_fontType;
    const std::int16_t sizeBefore = score.m_fontSets[family].m_fonts[TFontSet::MEASURE].m_size;
    const std::int16_t sizeWanted = sizeBefore == 18 ? 19 : 18;
    const auto roleAt = std::find (CChangeFontsDlg::ROLE_SLOTS.begin(), CChangeFontsDlg::ROLE_SLOTS.end(), TFontSet::MEASURE);
    ASSERT_NE (roleAt, CChangeFontsDlg::ROLE_SLOTS.end());
    const auto role = static_cast<std::size_t> (roleAt - CChangeFontsDlg::ROLE_SLOTS.begin());
    const TUndoState undoBefore = UndoState();

    bool done = false;
    bool familyShown = false;
    AnswerDialog<CChangeFontsDlg> ("Choose Score Fonts", [&] (CChangeFontsDlg& dialog) {
        familyShown = dialog.m_families[static_cast<std::size_t> (family)].getToggleState();
        ScenarioClicks::WhenShowing (dialog, [&dialog, &done, role, sizeWanted] {
            ScenarioClicks::ClickThroughPeer (dialog.m_roles[role], [&dialog, &done, sizeWanted] {
                EXPECT_TRUE (TypeNow (dialog.m_panel.m_size, juce::String (sizeWanted)));
                TestEnvironment::WritePictureBesideProgram (XScreen::Grab ({ 0, 0, 1280, 1024 }), "ScoreFontsFromStylePage.png");
                ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
            });
        });
    });
    ScenarioClicks::ClickWithPointer (page.m_fontSettings, [] {});
    ASSERT_TRUE (RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, WAIT_LIMIT_MS));
    RunPostedMessages();

    EXPECT_TRUE (familyShown) << "the dialog opens on the score's own family";
    EXPECT_EQ (score.m_fontSets[family].m_fonts[TFontSet::MEASURE].m_size, sizeWanted);
    EXPECT_EQ (score.GetUndoText(), "Undo Change Fonts");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_EQ (score.m_fontSets[family].m_fonts[TFontSet::MEASURE].m_size, sizeBefore);
}

TEST_F (LayoutPanelScenariosTest, StyleTimeCodeAndFontMapPages)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gLayoutPanel); })) << "the layout panel";
    ClickTab (CLayoutPanel::SCORE_TAB);
    CScorePanel& page = gLayoutPanel->m_scorePanel;
    ASSERT_EQ (page.m_tabs.getTabNames(), juce::StringArray ({ "Style", "Font Map", "Time Code", "Background" }));

    // Style: a display check box clicked with the pointer marks the score
    // changed.
    ShowScorePage ("Style");
    TestEnvironment::WritePictureBesideProgram (gLayoutPanel->createComponentSnapshot (gLayoutPanel->getLocalBounds(), true, 1.0f),
                                                "layout-panel-style.png");
    bool clicked = false;
    score.m_bModified = false;
    CCheckBox& firstCheck = page.m_displayChecks[0];
    const bool wasOn = firstCheck.getToggleState();
    ScenarioClicks::ClickWithPointer (firstCheck, [&clicked] { clicked = true; });
    ASSERT_TRUE (RunLoopUntil ([&clicked] { return clicked; }));
    RunPostedMessages();
    EXPECT_NE (firstCheck.getToggleState(), wasOn);
    EXPECT_TRUE (score.m_bModified);

    // Time Code: the page shown sets the display; the hours typed store the
    // start in milliseconds.
    ShowScorePage ("Time Code");
    EXPECT_NE (score.GetContext().m_flags[TScoreContext::FLAG_TIME_CODE], 0);
    score.m_bModified = false;
    TypeInto (page.m_timeCodePage.m_startFields[CTimeCodeView::HOURS], "1");
    EXPECT_EQ (score.m_settings.timeCode.start, 3600000);
    EXPECT_TRUE (score.m_bModified);
    ClickTab (CLayoutPanel::ENGRAVER_TAB);
    EXPECT_EQ (score.GetContext().m_flags[TScoreContext::FLAG_TIME_CODE], 0);
    ClickTab (CLayoutPanel::SCORE_TAB);

    // Font Map: position 33 mapped through the chooser on a double click.
    ShowScorePage ("Font Map");
    CFontMapPane& strip = page.m_fontMapPage.m_strip;
    ASSERT_TRUE (strip.isShowing());
    ASSERT_TRUE (score.GetFontMap().empty());
    int chosen = 0;
    AnswerDialog<CPickSymbolDlg> ("Choose Symbol", [&chosen] (CPickSymbolDlg& dialog) {
        CCSymbolPane& pane = dialog.m_pane;
        ASSERT_GT (pane.m_codes.size(), 2u);
        // The first cell the chooser shows whole (it opens scrolled to the
        // symbol's own place) that holds another character than the one
        // chosen now and is not a space: clicked with the pointer.
        const auto* view = pane.getParentComponent();
        ASSERT_NE (view, nullptr);
        const juce::Rectangle<int> shown = view->getScreenBounds().getIntersection (pane.getTopLevelComponent()->getScreenBounds());
        int index = -1;
        for (int k = 0; index < 0 && k < static_cast<int> (pane.m_codes.size()); ++k)
        {
            const int code = pane.m_codes[static_cast<std::size_t> (k)];
            if (code != ' ' && code != pane.m_symbol && shown.contains (pane.localAreaToGlobal (pane.GetCellRect (k))))
                index = k;
        }
        ASSERT_GE (index, 0) << "the chooser shows no cell whole";
        chosen = pane.m_codes[static_cast<std::size_t> (index)];
        EXPECT_TRUE (ClickNow (pane, pane.GetCellRect (index).getCentre()));
        EXPECT_EQ (pane.m_symbol, chosen) << "the click on the cell was lost";
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    bool doubled = false;
    ScenarioClicks::DoubleClickWithPointer (strip.localPointToGlobal (juce::Point<int> (75, 30)), [&doubled] { doubled = true; });
    ASSERT_TRUE (RunLoopUntil ([&] { return doubled && chosen != 0 && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    ASSERT_EQ (score.GetFontMap().size(), 1u);
    EXPECT_EQ (static_cast<std::uint16_t> (score.GetFontMap()[0].m_symbol), 0xE262);
    EXPECT_EQ (score.GetFontMap()[0].m_char, chosen);
    EXPECT_EQ (gFontMap.data(), score.GetFontMap().data()) << "the first map of the score is drawn at once";
    EXPECT_TRUE (score.m_bModified);
}
