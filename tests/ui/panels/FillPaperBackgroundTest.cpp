// The paper backgrounds: the table's pictures are all built in, the fill
// of each kind of index, and the one kept picture that is decoded only when
// another textured background is asked for.

#include "render/BundledResources.h"
#include "ui/panels/FillPaperBackground.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
    class FillPaperBackgroundTest : public testing::Test
    {
    protected:
        void SetUp() override { ReleasePaperCache(); }
        void TearDown() override { ReleasePaperCache(); }

        // A page filled with a background; answers its pixel at (x, y).
        static juce::Colour Fill (int index, int x = 3, int y = 3)
        {
            juce::Image page (juce::Image::ARGB, 40, 40, true);
            {
                juce::Graphics g (page);
                FillPaperBackground (g, index);
                g.fillRect (page.getBounds());
            }
            return page.getPixelAt (x, y);
        }

        // The kept picture's pixel store, and the index it belongs to.
        static const void* Kept (int& index) { return GetCachedPaper (index).getPixelData(); }
    };
}

// Every textured row names a built-in picture that decodes; the plain
// rows name none; outside the table the "White" row.
TEST_F (FillPaperBackgroundTest, EveryTextureIsBuiltIn)
{
    EXPECT_STREQ (GetPaperTexture (5).picture, "Paper_White_Grainy_png");
    EXPECT_STREQ (GetPaperTexture (15).name, "Silk");
    EXPECT_STREQ (GetPaperTexture (16).picture, "Paper_Old_Small_png");
    EXPECT_EQ (GetPaperTexture (0).picture, nullptr);
    EXPECT_EQ (GetPaperTexture (1).picture, nullptr);
    EXPECT_STREQ (GetPaperTexture (17).name, "White");
    EXPECT_STREQ (GetPaperTexture (-1).name, "White");
    for (int i = 2; i < NUM_PAPER_TEXTURES; ++i)
        EXPECT_TRUE (LoadResourceImage (GetPaperTexture (i).picture).isValid()) << GetPaperTexture (i).picture;
}

// Plain colours for 0, 1 and unknown indexes; a texture tiles its picture
// from the origin.
TEST_F (FillPaperBackgroundTest, FillOfEachKindOfIndex)
{
    struct TCase { int index; juce::uint32 argb; };
    for (const TCase c : { TCase { 0, 0xffffffff }, TCase { 1, 0xffeeeeee }, TCase { 17, 0xffffffff }, TCase { -3, 0xffffffff } })
        EXPECT_EQ (Fill (c.index).getARGB(), c.argb) << c.index;

    const juce::Image grainy = LoadResourceImage ("Paper_White_Grainy_png");
    ASSERT_TRUE (grainy.isValid());
    EXPECT_EQ (Fill (5, 3, 7).getARGB(), grainy.getPixelAt (3, 7).getARGB());
    EXPECT_EQ (GetLastPaperIndex(), 5);
}

// Twenty pages decode once; 6 and back to 5 decode twice more; a plain
// colour in between leaves the kept picture alone.
TEST_F (FillPaperBackgroundTest, PictureDecodedOnlyWhenTheTextureChanges)
{
    int index = 0;
    EXPECT_EQ (Kept (index), nullptr);
    EXPECT_EQ (index, -1);

    Fill (5);
    const void* first = Kept (index);
    ASSERT_NE (first, nullptr);
    for (int page = 1; page < 20; ++page)
        Fill (5);
    EXPECT_EQ (Kept (index), first) << "twenty pages, one decoding";

    Fill (6);
    const void* sixth = Kept (index);
    EXPECT_EQ (index, 6);
    EXPECT_NE (sixth, first);
    Fill (5);
    const void* again = Kept (index);
    EXPECT_EQ (index, 5);
    EXPECT_NE (again, sixth);

    Fill (1);
    Fill (0);
    Fill (5);
    EXPECT_EQ (Kept (index), again) << "a plain colour between keeps the picture";
}
