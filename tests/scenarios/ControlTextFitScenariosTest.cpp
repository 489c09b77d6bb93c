// Controls that must show whole in the running main window, at its
// smallest size (1280 x 720) and filling a 1280 x 1024 screen: the layout
// panel's "Line Thickness" rows on the Engraver tab, the paper swatches'
// names on the Score tab's Background page, the graphic editor's data-type
// button under the track view, and the chord page's keyboard. Each control
// lies inside every component that holds it (nothing of it cut off by a
// parent's edge), and its text, measured in the font it is drawn with, fits
// its width unsqueezed. A picture of each view at each size is kept.

#include "app/CGraphicViewContainer.h"
#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "ui/controls/CPane.h"
#include "app/CommandIds.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/controls/ControlFonts.h"
#include "ui/graphic/CGraphicInfo.h"
#include "ui/panels/CDrawBK.h"
#include "ui/panels/CEngraverPanel.h"
#include "ui/panels/CLayoutPanel.h"
#include "ui/panels/CScorePanel.h"
#include "ui/panels/FillPaperBackground.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    // The window sizes every control is checked at.
    const juce::Rectangle<int> WINDOW_SIZES[] = { { 0, 0, 1280, 720 }, { 0, 0, 1280, 1024 } };

    // A control, the text it draws (empty for none), the font it draws the
    // text with and the part of its width the text may take.
    struct TControlText
    {
        juce::String what;
        juce::Component* control;
        juce::String text;
        juce::Font font;
        juce::Rectangle<int> textArea;   // in the control's pixels
    };

    class ControlTextFitScenariosTest : public ProgramFixture
    {
    protected:
        // The main window put at a size and laid out, its panels at rest.
        static void SizeWindow (juce::Rectangle<int> bounds)
        {
            gMainWindow->setBounds (bounds);
            ASSERT_TRUE (RunLoopUntil ([bounds] {
                return gMainWindow->getScreenBounds() == bounds && gSlidingPanel == nullptr
                       && ! juce::Desktop::getInstance().getAnimator().isAnimating();
            }));
        }

        // The control lies inside each component that holds it, up to the
        // main window, and shows.
        static testing::AssertionResult WholeOnScreen (juce::Component& control)
        {
            if (! control.isShowing())
                return testing::AssertionFailure() << "not showing";
            juce::Rectangle<int> area = control.getBounds();
            for (juce::Component* parent = control.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            {
                if (! parent->getLocalBounds().contains (area))
                    return testing::AssertionFailure() << area.toString() << " is cut by " << parent->getName() << " ("
                                                       << parent->getLocalBounds().toString() << ")";
                area += parent->getPosition();
                if (parent == gMainWindow)
                    break;
            }
            return testing::AssertionSuccess();
        }

        // The text's width and the font's height within the text area.
        static testing::AssertionResult TextFits (const TControlText& row)
        {
            if (row.text.isEmpty())
                return testing::AssertionSuccess();
            const float width = row.font.getStringWidthFloat (row.text);
            if (width > static_cast<float> (row.textArea.getWidth()) || row.font.getHeight() > static_cast<float> (row.textArea.getHeight()))
                return testing::AssertionFailure() << "\"" << row.text << "\" is " << width << " x " << row.font.getHeight()
                                                   << " in " << row.textArea.getWidth() << " x " << row.textArea.getHeight();
            return testing::AssertionSuccess();
        }

        // Every row at every window size; the view is opened by the
        // caller, a picture of the window kept under the name and size.
        void CheckAtEverySize (const std::function<std::vector<TControlText>()>& controls, const juce::String& picture)
        {
            for (const auto& size : WINDOW_SIZES)
            {
                ASSERT_NO_FATAL_FAILURE (SizeWindow (size));
                TestEnvironment::WritePictureBesideProgram (Screenshot(), picture + "-" + juce::String (size.getWidth()) + "x"
                                                                              + juce::String (size.getHeight()) + ".png");
                for (const TControlText& row : controls())
                {
                    SCOPED_TRACE (row.what.toStdString() + " at " + size.toString().toStdString());
                    EXPECT_TRUE (WholeOnScreen (*row.control));
                    EXPECT_TRUE (TextFits (row));
                }
            }
        }

        // A tab of the layout panel, clicked with the server's pointer.
        static void ClickLayoutTab (int tab)
        {
            CLayoutPanel& panel = *gLayoutPanel;
            const int width = panel.getWidth() / CLayoutPanel::NUM_LAYOUT_TABS;
            ASSERT_TRUE (ClickNowAt (panel, { width * tab + width / 2, CLayoutPanel::TAB_STRIP_HEIGHT / 2 }));
            // The page slides in, growing to the panel's width.
            ASSERT_TRUE (RunLoopUntil ([&panel, tab] {
                juce::Component& page = *panel.GetSubPanel (tab);
                return page.isShowing() && page.getX() == 0 && page.getWidth() == panel.getWidth();
            }));
        }

        // The layout panel brought in from its command.
        void OpenLayoutPanel()
        {
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
            ASSERT_TRUE (RunLoopUntil ([] { return gLayoutPanel != nullptr && gLayoutPanel->isShowing() && gSlidingPanel == nullptr; }));
        }
    };
}

// The engraver's "Line Thickness" group, each of its labels and fields.
TEST_F (ControlTextFitScenariosTest, LineThicknessRowsOfTheEngraverTab)
{
    ASSERT_NO_FATAL_FAILURE (OpenLayoutPanel());
    ASSERT_NO_FATAL_FAILURE (ClickLayoutTab (CLayoutPanel::ENGRAVER_TAB));
    CEngraverPanel& engraver = gLayoutPanel->m_engraverPanel;
    ASSERT_TRUE (engraver.m_fields[CEngraverPanel::F_BAR_LINES].isShowing());
    CheckAtEverySize (
        [&engraver] {
            std::vector<TControlText> rows;
            CGroupBox& group = engraver.m_groups[2];
            rows.push_back ({ "the Line Thickness group", &group, {}, {}, {} });
            for (int f = CEngraverPanel::F_BAR_LINES; f <= CEngraverPanel::F_LEGER_LINES; ++f)
            {
                CLabel& label = engraver.m_labels[static_cast<std::size_t> (f)];
                rows.push_back ({ "label " + label.getText(), &label, label.getText(), label.getFont(),
                                  label.getBorderSize().subtractedFrom (label.getLocalBounds()) });
                CNumeric& field = engraver.m_fields[static_cast<std::size_t> (f)];
                rows.push_back ({ "field of " + label.getText(), &field, field.getText(), field.getFont(),
                                  field.getBorderSize().subtractedFrom (field.getLocalBounds()) });
            }
            return rows;
        },
        "layout-panel-line-thickness");
}

// Each swatch of the Background page with its paper's name, in the
// swatch's name strip; the name shows on the page's ground (its brightest
// or darkest pixel stands well apart from the strip's corner).
TEST_F (ControlTextFitScenariosTest, PaperSwatchNamesOfTheBackgroundPage)
{
    ASSERT_NO_FATAL_FAILURE (OpenLayoutPanel());
    ASSERT_NO_FATAL_FAILURE (ClickLayoutTab (CLayoutPanel::SCORE_TAB));
    CScorePanel& page = gLayoutPanel->m_scorePanel;
    page.m_tabs.setCurrentTabIndex (page.m_tabs.getTabNames().indexOf ("Background"));
    ASSERT_TRUE (RunLoopUntil ([&page] { return page.m_swatches[0].isShowing(); }));
    CheckAtEverySize (
        [&page] {
            std::vector<TControlText> rows;
            for (CDrawBK& swatch : page.m_swatches)
                rows.push_back ({ "swatch " + juce::String (swatch.m_index), &swatch, TRANS (GetPaperTexture (swatch.m_index).name),
                                  CDrawBK::NameFont(), swatch.NameArea() });
            return rows;
        },
        "layout-panel-swatches");

    for (CDrawBK& swatch : page.m_swatches)
    {
        juce::Component& holder = *swatch.getParentComponent();
        const juce::Image strip = holder.createComponentSnapshot (swatch.NameArea() + swatch.getPosition(), true, 1.0f);
        const float ground = strip.getPixelAt (0, 0).getBrightness();
        float apart = 0.0f;
        for (int y = 0; y < strip.getHeight(); ++y)
            for (int x = 0; x < strip.getWidth(); ++x)
                apart = std::max (apart, std::abs (strip.getPixelAt (x, y).getBrightness() - ground));
        EXPECT_GT (apart, 0.3f) << "the name of swatch " << swatch.m_index << " hardly shows on its ground";
    }
}

// The data-type button of the graphic editor under the track view, with
// each data type's name it can show, and the controller list under it.
TEST_F (ControlTextFitScenariosTest, DataTypeButtonOfTheGraphicEditor)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (Perform (CMD_DATA_VIEW));
    CGraphicViewContainer& graphic = gMainView->GetGraphicContainer();
    ASSERT_TRUE (RunLoopUntil ([&graphic] { return graphic.m_info.m_dataTypeBtn.isShowing(); }));
    CGraphicInfo& info = graphic.m_info;
    CheckAtEverySize (
        [&info] {
            std::vector<TControlText> rows;
            CMenuButton& button = info.m_dataTypeBtn;
            // The menu face's text starts 4 pixels in and stops short of its arrow.
            const auto area = button.getLocalBounds().withTrimmedLeft (4).withTrimmedRight (20);
            for (int type = 0; type < CGraphicInfo::NUM_DATA_TYPES; ++type)
                rows.push_back ({ "data type " + juce::String (type), &button, TRANS (CGraphicInfo::DataTypeName (type)),
                                  InterfaceFont (14.0f, button.m_fontStyle), area });
            info.SetDataType (CGraphicInfo::DATA_CONTROLLER);
            rows.push_back ({ "controller list", &info.m_controllerList, {}, {}, {} });
            return rows;
        },
        "graphic-editor-data-type");
}

// The keyboard under the chord page's frame grid.
TEST_F (ControlTextFitScenariosTest, KeyboardOfTheChordPage)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CToolPanel& tools = *gToolPanelPane;
    const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
    const juce::Point<int> tab (CToolPanel::CHORDS_TAB * tabWidth + tabWidth / 2, CToolPanel::TAB_STRIP_HEIGHT / 2);
    ASSERT_TRUE (ClickNowAt (tools, tab));
    ASSERT_TRUE (RunLoopUntil ([&tools] { return tools.m_chordPage.isShowing() && gSlidingPanel == nullptr; }));
    CChordPanel& chords = tools.m_chordPage;
    CheckAtEverySize ([&chords] { return std::vector<TControlText> { { "the keyboard", &chords.m_keyboard, {}, {}, {} },
                                                                     { "the frame grid", &chords.GetFrameGrid(), {}, {}, {} } }; },
                      "chord-page-keyboard");
}
