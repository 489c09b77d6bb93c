// The small question boxes and the enclosure menu entries drawn into one
// picture, written beside the test program as "QuestionPictures.png" for a
// look by eye: a pointing question box placed below the point it aims at
// (its pointer on the top edge), the
// caution box of note entry, and an enclosure entry plain and under the
// mouse, on the menu's colour.

#include "app/ProgramGlobals.h"
#include "commands/CEncPane.h"
#include "prefs/TPrefs.h"
#include "support/ComponentPicture.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CYesNoWithArrow.h"
#include "ui/dialogs/CTooManyBeats.h"

#include <gtest/gtest.h>

namespace
{
    class QuestionPicturesTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };


    // The pixels of the area that are nearly white.
    int WhitePixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                count += pixel.getRed() > 230 && pixel.getGreen() > 230 && pixel.getBlue() > 230 ? 1 : 0;
            }
        return count;
    }
}

// Each box and entry inks its own place: the question's and the caution's white
// text lies in their text bands, and only the hovered entry carries the
// highlight colour.
TEST_F (QuestionPicturesTest, QuestionBoxesAndEnclosureEntries)
{
    const juce::Colour background (gPrefs.m_theme.menuBackC);
    juce::Image image (juce::Image::ARGB, 900, 300, true);
    juce::Graphics g (image);
    g.fillAll (background);

    CYesNoWithArrow question ("Are you sure you want to delete the track named Violin?", "Cancel", "Yes");
    question.m_frame.setName ("Delete Track");
    question.m_frame.SetTarget ({ 200, 700, 10, 10 }, { 0, 0, 1280, 1024 });
    PaintAt (g, question.m_frame, 10, 10);

    CTooManyBeats caution;
    caution.m_frame.setName ("Caution");
    const int cautionX = 10 + question.m_frame.getWidth() + 20;
    PaintAt (g, caution.m_frame, cautionX, 10);

    CEncPane plain, hovered;
    for (auto* pane : { &plain, &hovered })
    {
        pane->m_type = 1;
        pane->setSize (60, 40);
    }
    hovered.m_bHover = true;
    const juce::Rectangle<int> plainArea (10, 240, 60, 40), hoveredArea (80, 240, 60, 40);
    PaintAt (g, plain, plainArea.getX(), plainArea.getY());
    PaintAt (g, hovered, hoveredArea.getX(), hoveredArea.getY());

    // The question band of the dialog (frame margin 10, 34) and the
    // caution's three lines.
    EXPECT_GT (WhitePixels (image, { 10 + 10 + 20, 10 + 34 + 30, question.getWidth() - 40, 40 }), 50);
    EXPECT_GT (WhitePixels (image, { cautionX + 10 + 20, 10 + 34 + 20, caution.getWidth() - 40, 80 }), 100);
    EXPECT_GT (WhitePixels (image, plainArea), 40);
    EXPECT_GT (WhitePixels (image, hoveredArea), 40);

    const juce::Colour highlight (gPrefs.m_theme.accentC);
    const auto bottomLeft = [&image] (juce::Rectangle<int> area) { return image.getPixelAt (area.getX() + 1, area.getBottom() - 1); };
    EXPECT_EQ (bottomLeft (plainArea), background);
    EXPECT_NEAR (bottomLeft (hoveredArea).getBlue(), highlight.getBlue(), 3);

    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "QuestionPictures.png"));
}
