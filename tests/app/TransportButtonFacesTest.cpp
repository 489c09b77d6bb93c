// The transport bar's own buttons: the menu buttons' texts, the corner that
// opens a tool menu at once, the quantize and transposed faces, the score
// and part switch, and the buttons published for the main view.

#include "app/CMainView.h"
#include "app/CTransport.h"
#include "app/CTransportMenus.h"
#include "app/CommandIds.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"

#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/MainViewFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class TransportButtonFacesTest : public MainViewFixture
    {
    protected:
        CTransport& Bar() { return m_view->GetTransport(); }

        // The text a menu button shows once painted.
        static juce::String PaintedText (CMenuButton& button)
        {
            juce::Image image (juce::Image::ARGB, 80, 20, true);
            juce::Graphics g (image);
            button.setSize (80, 20);
            button.paint (g);
            return button.getButtonText();
        }
    };

    // The view button names the zoom or the fit, the voice button the
    // edited voice; without a score "100%" and "All".
    TEST_F (TransportButtonFacesTest, MenuButtonsNameZoomAndVoice)
    {
        struct TCase
        {
            int zoom, fit;
            bool allVoices;
            int voice;
            const char* viewText;
            const char* voiceText;
        };
        const TCase cases[] = {
            { 150, 0, true, 0, "150%", "All" },
            { 100, 1, false, 0, "Fit Width", "Voice 1" },
            { 100, 2, false, 2, "Fit Height", "Voice 3" },
            { 100, 3, false, 7, "Fit View", "Voice 8" },
        };
        for (const TCase& c : cases)
        {
            gScore->SetZoomValue (c.zoom);
            gScore->m_settings.viewFitType = static_cast<std::int16_t> (c.fit);
            gScore->GetContext().m_flags[TScoreContext::FLAG_ALL_VOICES] = c.allVoices ? 1 : 0;
            gScore->SetVoice (c.voice);
            EXPECT_EQ (PaintedText (Bar().m_viewMenu), c.viewText);
            EXPECT_EQ (PaintedText (Bar().m_voiceMenu), c.voiceText);
        }
        CScore* score = gScore;
        gScore = nullptr;
        EXPECT_EQ (PaintedText (Bar().m_viewMenu), "100%");
        EXPECT_EQ (PaintedText (Bar().m_voiceMenu), "All");
        gScore = score;
    }

    // Only the lower right 8 x 8 pixels of a tool button open its menu at once.
    TEST (TransportMenuSpotTest, LowerRightEightPixels)
    {
        juce::Component button;
        button.setSize (40, 30);
        struct TCase
        {
            int x, y;
            bool spot;
        };
        const TCase cases[] = { { 32, 22, true }, { 39, 29, true }, { 31, 29, false }, { 39, 21, false }, { 2, 2, false } };
        for (const TCase& c : cases)
            EXPECT_EQ (CSelectBtn::IsMenuSpot (button, { c.x, c.y }), c.spot) << c.x << "," << c.y;
    }

    // A press in the lower right 8 x 8 pixels of the select or insert
    // button opens its menu at once; one elsewhere opens none.
    TEST_F (TransportButtonFacesTest, CornerPressOpensTheToolMenus)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        struct TCase
        {
            bool insert;
            int x, y;
            bool opens;
        };
        const TCase cases[] = { { false, 36, 26, true }, { true, 36, 26, true }, { false, 10, 10, false },
                                { true, 20, 26, false } };
        for (const TCase& c : cases)
        {
            CButton& button = c.insert ? static_cast<CButton&> (Bar().m_insertBtn) : Bar().m_selectBtn;
            button.setSize (40, 30);
            const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(),
                                          { static_cast<float> (c.x), static_cast<float> (c.y) },
                                          juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button,
                                          &button, juce::Time::getCurrentTime(),
                                          { static_cast<float> (c.x), static_cast<float> (c.y) },
                                          juce::Time::getCurrentTime(), 1, false);
            button.mouseDown (press);
            EXPECT_EQ (juce::PopupMenu::dismissAllActiveMenus(), c.opens) << c.insert << " " << c.x << "," << c.y;
            static_cast<juce::Component&> (button).mouseUp (press);
            ASSERT_TRUE (LoopUntil::MessagesDelivered());   // the dismissed menu goes
        }
    }

    // The quantize face follows "QuantizeIndex"; the transposed face is
    // drawn; with the real fonts.
    TEST (TransportFacePictureTest, QuantizeFaceFollowsTheValue)
    {
        CFontTestSetup fonts;
        ASSERT_TRUE (fonts.HasMusicFont());
        auto view = std::make_unique<CMainView>();
        view->setSize (1600, 1000);
        OpenDefaultScore (gOpenScores);
        CTransport& bar = view->GetTransport();

        auto face = [] (juce::Component& b)
        {
            b.setSize (40, 30);
            return b.createComponentSnapshot (b.getLocalBounds());
        };
        auto same = [] (const juce::Image& a, const juce::Image& b)
        {
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        };
        gPrefs.m_quantizeIndex = 3;
        const juce::Image quarter = face (bar.m_quantizeBtn);
        gPrefs.m_quantizeIndex = 7;
        const juce::Image short64th = face (bar.m_quantizeBtn);
        EXPECT_FALSE (same (quarter, short64th));

        EXPECT_FALSE (same (face (bar.m_transposedBtn), face (bar.m_eraserBtn)));
        EXPECT_EQ (bar.m_transposedBtn.m_onColour, juce::Colours::skyblue.brighter (0.5f).getARGB());

        // A picture of the whole bar beside the test program, to look at.
        bar.setBounds (0, 0, 1600, 50);
        const juce::Image picture = bar.createComponentSnapshot (bar.getLocalBounds());
        const juce::File file = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                    .getSiblingFile ("transport_bar.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        ResetOpenScores();
    }

    // A row of the parts list belongs to the part whose entries hold it.
    TEST_F (TransportButtonFacesTest, PartsListRowsAndTheScorePartSwitch)
    {
        while (gMainScore->GetNumTracks() < 3)
            ASSERT_GE (gMainScore->InsertTrack (-1, true, 0), 0);
        gMainScore->RebuildParts();
        ASSERT_EQ (gMainScore->CountParts(), 3);
        gMainScore->GetPart (0)->numTracks = 2;

        const int expected[] = { -1, 0, 0, 1, 2, -1 };
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ (CTransportMenus::PartOfRow (row), expected[row]) << row;

        std::vector<int> rows;
        gTransportLinks.selectPartsRow = [&rows] (int row) { rows.push_back (row); };
        gScore->GetContext().m_track = 2;
        Bar().m_scorePartsBtn.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        ASSERT_EQ (rows.size(), 1u);
        // The row of the part's first line, past the two lines of part 0.
        ASSERT_EQ (gMainScore->PartForTrack (2), 2);
        EXPECT_EQ (rows[0], 4);
        EXPECT_EQ (CTransportMenus::PartOfRow (rows[0]), 2);
        EXPECT_FALSE (Bar().m_scorePartsBtn.getToggleState());
    }

    // The fourteen buttons are published while the bar lives, so the main
    // view's tooltips reach them; none is left when it goes.
    TEST_F (TransportButtonFacesTest, PanelButtonsArePublished)
    {
        const TTransportButtons& b = gTransportButtons;
        CTransport& bar = Bar();
        const juce::Button* expected[] = { &bar.m_selectBtn,  &bar.m_insertBtn,    &bar.m_eraserBtn,  &bar.m_transposedBtn,
                                           &bar.m_toolsBtn,   &bar.m_libraryBtn,   &bar.m_inspectorBtn, &bar.m_browserBtn,
                                           &bar.m_layoutBtn,  &bar.m_scoreViewBtn, &bar.m_dataViewBtn, &bar.m_mixerBtn,
                                           &bar.m_pageLinearBtn, &bar.m_scorePartsBtn };
        const juce::Button* published[] = { b.select,    b.insert,    b.eraser,   b.transposed, b.toolsPanel,
                                            b.library,   b.inspector, b.browser,  b.layout,     b.scoreView,
                                            b.dataView,  b.mixer,     b.pageLinear, b.scoreParts };
        for (std::size_t i = 0; i < std::size (expected); ++i)
            EXPECT_EQ (published[i], expected[i]) << i;

        m_view->UpdatePanelButtons();
        EXPECT_TRUE (bar.m_inspectorBtn.getTooltip().startsWith ("Open Inspector"));
        EXPECT_TRUE (bar.m_pageLinearBtn.getTooltip().startsWith ("Switch to Linear View"));
        EXPECT_EQ (CTransport::GetPanelButton (CMD_PARTS_VIEW), &bar.m_scorePartsBtn);

        m_view = nullptr;
        EXPECT_EQ (gTransportButtons.select, nullptr);
        EXPECT_EQ (gTransportButtons.inspector, nullptr);
    }
}
