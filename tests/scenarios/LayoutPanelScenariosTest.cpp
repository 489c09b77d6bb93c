// The score layout panel in the running program, String Quartet: the
// "Open Score Layout" button brings it in; a click on its "Engraver" tab
// and a distance typed into "Clef to note" moves the notes away from the
// clefs on the page as one "Edit Engraver Settings" step that Edit > Undo takes back in
// the score, the page and the panel; on the "Score" tab's
// "Background" page a click on the "Silk" swatch puts the page on that
// paper and marks the score changed.

#include "app/CommandIds.h"
#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "model/score/CScore.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/panels/CDrawBK.h"
#include "ui/panels/CEngraverPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CScorePanel.h"

#include <gtest/gtest.h>

namespace
{
    class LayoutPanelScenariosTest : public ProgramFixture
    {
    protected:
        static juce::Image PagePicture()
        {
            CPagePane& pane = *PaintedPagePane (0);
            pane.repaint();
            RunLoop (50);
            return pane.createComponentSnapshot (pane.getLocalBounds(), true, 1.0f);
        }

        static bool SamePicture (const juce::Image& a, const juce::Image& b)
        {
            if (a.getBounds() != b.getBounds())
                return false;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        }

        // Typed into a field as a person does: its editor opened, the keys,
        // Return.
        void TypeInto (juce::Label& field, const juce::String& text)
        {
            field.showEditor();
            RunLoop (50);
            ASSERT_NE (field.getCurrentTextEditor(), nullptr);
            field.getCurrentTextEditor()->selectAll();
            for (auto c : text)
                PressKey (juce::KeyPress (c, 0, c));
            PressKey (juce::KeyPress (juce::KeyPress::returnKey));
            RunLoop (50);
        }

        // A press on a tab of the panel's strip, as a click.
        static void ClickTab (int tab)
        {
            CLayoutPanel& panel = *gLayoutPanel;
            const int width = panel.getWidth() / CLayoutPanel::NUM_LAYOUT_TABS;
            panel.mouseDown (MouseEvents::At (panel, { width * tab + width / 2, 10 }, juce::ModifierKeys::leftButtonModifier));
            RunLoop (800);
        }
    };
}

TEST_F (LayoutPanelScenariosTest, ClefToNoteFromTheEngraverTabAndUndo)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (IsCommandEnabled (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    RunLoop (600);
    ASSERT_NE (gLayoutPanel, nullptr);
    ASSERT_TRUE (gLayoutPanel->isShowing());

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
    RunLoop (100);
    EXPECT_EQ (score.m_engraver.clefToNote, before);
    EXPECT_EQ (lines.GetValue(), before);
    EXPECT_TRUE (SamePicture (drawnBefore, PagePicture())) << "the page drawn as before";
}

TEST_F (LayoutPanelScenariosTest, SilkPaperFromTheBackgroundPage)
{
    ASSERT_TRUE (NewScoreFromTemplate ("String Quartet"));
    CScore& score = *Score();
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    RunLoop (600);
    ClickTab (CLayoutPanel::SCORE_TAB);
    CScorePanel& page = gLayoutPanel->m_scorePanel;
    page.m_tabs.setCurrentTabIndex (page.m_tabs.getTabNames().indexOf ("Background"));
    RunLoop (100);
    score.m_bModified = false;

    const juce::Image drawnBefore = PagePicture();
    CDrawBK& silk = page.m_swatches[15];
    ASSERT_TRUE (silk.isShowing());
    silk.mouseDown (MouseEvents::At (silk, { 30, 30 }, juce::ModifierKeys::leftButtonModifier));
    RunLoop (100);
    EXPECT_EQ (score.m_background, 15);
    EXPECT_TRUE (score.m_bModified);
    EXPECT_FALSE (SamePicture (drawnBefore, PagePicture())) << "the page on the new paper";
}
