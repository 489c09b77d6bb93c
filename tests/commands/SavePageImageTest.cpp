// "Save Current Page As" without its file dialog: the page drawn into a
// picture and written as PNG or JPEG by the name's extension, ".png" added
// to a bare name, other formats refused with the old file kept.

#include "commands/SavePageImage.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/CFontTestSetup.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // Whether the picture has dark pixels.
    bool HasDarkPixels (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                    return true;
        return false;
    }
}

TEST (SavePageImageTest, WritesByExtension)
{
    CFontTestSetup fonts;
    CScore score;
    ScoreFixture::BuildLaidOut (score, 1, 4, 2, 2);
    const juce::Image image = RenderPageImage (score, 0);
    EXPECT_EQ (image.getWidth(), score.GetPageWidth());
    EXPECT_EQ (image.getHeight(), score.GetPageHeight());
    EXPECT_TRUE (HasDarkPixels (image));
    EXPECT_FALSE (gExportingImage);

    const juce::File folder = TestEnvironment::MakeTempFolder ("page-image");
    juce::File bare = folder.getChildFile ("page");
    ASSERT_TRUE (WritePageImage (image, bare));
    EXPECT_EQ (bare.getFileName(), "page.png");
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (bare).isValid());

    juce::File jpeg = folder.getChildFile ("page.jpg");
    ASSERT_TRUE (WritePageImage (image, jpeg));
    juce::FileInputStream in (jpeg);
    EXPECT_NE (juce::ImageFileFormat::findImageFormatForStream (in), nullptr);
    EXPECT_TRUE (dynamic_cast<juce::JPEGImageFormat*> (juce::ImageFileFormat::findImageFormatForStream (in)) != nullptr);

    juce::File gif = folder.getChildFile ("old.gif");
    ASSERT_TRUE (gif.replaceWithText ("kept"));
    EXPECT_FALSE (WritePageImage (image, gif));
    EXPECT_EQ (gif.loadFileAsString(), "kept");
}
