// One picture of the small dialog panes and buttons as they draw on screen, written
// beside the test program as "dialog-panes.png": the articulation preview
// for codes 20, 31 (twice), 82 in two jazz styles and 120 (a guitar box
// icon); an expression whose name is too long for its preview, squeezed and
// cut; the eight voice swatches; two colour buttons, over white and over
// black. The checks read the picture where a fault would show.

#include "notation/ToolOptions.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/Palette.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CColorButton.h"
#include "ui/dialogs/CPrefDlg.h"
#include "ui/itemdialogs/CExprTextPane.h"
#include "ui/itemdialogs/CMarkPane.h"

#include <gtest/gtest.h>

namespace
{
    // The columns of a picture's region that hold a pixel darker than the
    // pane's light grey.
    juce::Range<int> DarkColumns (const juce::Image& image, juce::Rectangle<int> area)
    {
        int first = -1, last = -1;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return { first, last + 1 };
    }

    // The number of pixels in a region that differ from a colour.
    int Differing (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y) != colour ? 1 : 0;
        return count;
    }
}

TEST (DialogPanesPictureTest, PanesAsTheyDrawOnScreen)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    gArtist = &gScreenArtist;

    juce::Component board;
    board.setSize (720, 330);
    board.setOpaque (false);

    // The articulation previews, 60 x 50 each, in a row.
    const std::pair<int, int> marks[] = { { 20, 6 }, { 31, 6 }, { 82, 0 }, { 82, 3 }, { 120, 6 } };
    std::vector<std::unique_ptr<CMarkPane>> markPanes;
    for (size_t i = 0; i < std::size (marks); ++i)
    {
        auto pane = std::make_unique<CMarkPane>();
        pane->setBounds (10 + 70 * static_cast<int> (i), 10, 60, 50);
        pane->SetCode (marks[i].first);
        board.addAndMakeVisible (*pane);
        markPanes.push_back (std::move (pane));
    }

    // An expression too long for its 160 x 30 preview, and a short one.
    TExpressionDef longEntry {}, shortEntry {};
    longEntry.Init();
    longEntry.SetName ("crescendo poco a poco sempre al fortissimo possibile");
    longEntry.m_font = { static_cast<std::int16_t> (GetFontId ("Times New Roman", false)), 14, 2, 0 };
    shortEntry = longEntry;
    shortEntry.SetName ("dolce");
    CExprTextPane longPane, shortPane;
    longPane.SetExpression (longEntry);
    shortPane.SetExpression (shortEntry);
    longPane.setBounds (380, 10, 160, 30);
    shortPane.setBounds (550, 10, 160, 30);
    board.addAndMakeVisible (longPane);
    board.addAndMakeVisible (shortPane);

    // The voice colours: two rows of four swatches.
    CPrefDlg::CColorPane voices;
    voices.setBounds (10, 80, 280, 180);
    board.addAndMakeVisible (voices);

    // Colour buttons over white and over black.
    juce::uint32 white = 0xffffffff, black = 0xff000000;
    CColorButton overWhite, overBlack;
    overWhite.m_pColor = &white;
    overBlack.m_pColor = &black;
    overWhite.setButtonText ("Over White");
    overBlack.setButtonText ("Over Black");
    overWhite.setBounds (380, 80, 110, 20);
    overBlack.setBounds (500, 80, 110, 20);
    board.addAndMakeVisible (overWhite);
    board.addAndMakeVisible (overBlack);

    juce::Image image (juce::Image::ARGB, board.getWidth(), board.getHeight(), true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff505a6b));
        // Code 82 draws the jazz box's current style at the time it paints.
        for (size_t i = 0; i < markPanes.size(); ++i)
        {
            gJazzWave = marks[i].second;
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (markPanes[i]->getPosition());
            g.reduceClipRegion (markPanes[i]->getLocalBounds());
            markPanes[i]->paintEntireComponent (g, true);
        }
        for (juce::Component* pane : { static_cast<juce::Component*> (&longPane), static_cast<juce::Component*> (&shortPane),
                                        static_cast<juce::Component*> (&voices), static_cast<juce::Component*> (&overWhite),
                                        static_cast<juce::Component*> (&overBlack) })
        {
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (pane->getPosition());
            g.reduceClipRegion (pane->getLocalBounds());
            pane->paintEntireComponent (g, true);
        }
    }
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "dialog-panes.png"));

    // Each mark shows white glyph pixels; code 31 has them in two bands.
    for (size_t i = 0; i < markPanes.size(); ++i)
    {
        const auto area = markPanes[i]->getBounds().reduced (3);
        int light = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                light += image.getPixelAt (x, y).getBrightness() > 0.85f ? 1 : 0;
        EXPECT_GT (light, 4) << "code " << marks[i].first;
    }
    // The two jazz styles differ.
    const auto style0 = image.getClippedImage (markPanes[2]->getBounds());
    const auto style3 = image.getClippedImage (markPanes[3]->getBounds());
    int differing = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x)
            differing += style0.getPixelAt (x, y) != style3.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 10);

    // The long name reaches from near the left edge to near the right one;
    // the short one stays in the middle.
    const auto longInk = DarkColumns (image, longPane.getBounds().reduced (3));
    const auto shortInk = DarkColumns (image, shortPane.getBounds().reduced (3));
    EXPECT_LT (longInk.getStart(), longPane.getX() + 12);
    EXPECT_GT (longInk.getEnd(), longPane.getRight() - 12);
    EXPECT_GT (shortInk.getStart(), shortPane.getX() + 40);
    EXPECT_LT (shortInk.getEnd(), shortPane.getRight() - 40);

    // The swatches hold their voices' colours.
    for (int i = 0; i < 8; ++i)
    {
        const int x = voices.getX() + 70 * (i % 4) + 30, y = voices.getY() + (i < 4 ? 0 : 100) + 30;
        EXPECT_EQ (image.getPixelAt (x, y), gPalette[gPrefs.m_voiceColors[i]]) << "voice " << i + 1;
    }

    // Dark text on the white button, light text on the black one.
    EXPECT_GT (Differing (image, overWhite.getBounds().reduced (2), juce::Colours::white), 15);
    EXPECT_GT (Differing (image, overBlack.getBounds().reduced (2), juce::Colours::black), 15);
    gArtist = nullptr;
}
