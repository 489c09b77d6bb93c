/*
 * Checks how a picture item is initialised, drawn, hit, resized and saved to XML. Records are
 * built as raw bytes; most tests put one into a bar through the fixture and call its methods
 * directly, while the others work on the record in place. The item holds only an id, and the image
 * comes from the score's image list, so the fixtures add an image with id 4 before any drawing or
 * hit test. Drawing is judged by the calls the recording artist collected, hits and drags by the
 * shared gHitPart, which HitTestPart sets and MoveTo reads.
 */
#include "items/SpannerFixture.h"

#include "items/CGraphicImage.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CPage.h"
#include "notation/DragState.h"

namespace
{
    // A picture of an id in measure 0, 100 x 60 at slot 200.
    RawItems::TBytes NewPicture (int id, int page = CGraphicImage::NO_PAGE)
    {
        RawItems::TBytes bytes (CGraphicImage::RECORD_LENGTH, 0);
        auto& picture = reinterpret_cast<CGraphicImage&> (bytes[0]);
        picture.SetType (GRAPHICIMAGE_OBJ);
        picture.SetLength (CGraphicImage::RECORD_LENGTH);
        // This clears the position, size and id and sets the page to NO_PAGE, so the fields below
        // have to be filled in after it; set earlier, they would be lost.
        picture.InitFromPlacement (0, 0, 200, 0);
        picture.m_slot = 200;
        picture.m_uniqueId = static_cast<std::int16_t> (id);
        picture.m_width = 100;
        picture.m_height = 60;
        picture.m_pageNumber = static_cast<std::int16_t> (page);
        return bytes;
    }

    class GraphicImageTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            // The image is 8 x 6 while the item is 100 x 60, so a drawing test can tell the source
            // size from the size of the box.
            m_score.m_images.push_back ({ juce::Image (juce::Image::RGB, 8, 6, true), 4 });
        }

        void TearDown() override
        {
            // Shift is a global that the resizing test turns on; resetting it here keeps it from
            // reaching later tests.
            gShiftDown = false;
            SpannerFixture::Test::TearDown();
        }

        CGraphicImage& Put (const RawItems::TBytes& bytes)
        {
            auto items = Fill (TrkBar (0, 0), { bytes });
            LinkBar (0);
            return static_cast<CGraphicImage&> (*items[0]);
        }
    };
}

// A new picture starts cleared, on no page; it answers its id as its value.
TEST (GraphicImageRecord, NewPicture)
{
    auto bytes = NewPicture (7);
    auto& picture = reinterpret_cast<CGraphicImage&> (bytes[0]);
    // The arguments are deliberately not zero: clock, slot and staff must still come out as 0, and
    // the id 7 and width 100 from NewPicture must be gone.
    picture.InitFromPlacement (3, 480, 300, 1);
    EXPECT_EQ (picture.m_clock, 0);
    EXPECT_EQ (picture.m_slot, 0);
    EXPECT_EQ (picture.GetStaff(), 0);
    EXPECT_EQ (picture.m_width, 0);
    EXPECT_EQ (picture.m_uniqueId, 0);
    EXPECT_EQ (picture.m_pageNumber, CGraphicImage::NO_PAGE);
    EXPECT_EQ (picture.m_type, GRAPHICIMAGE_OBJ);
    EXPECT_EQ (picture.m_length, CGraphicImage::RECORD_LENGTH);
    picture.SetValue (5);
    EXPECT_EQ (picture.GetValue(), 5);
    EXPECT_FALSE (picture.IsPageAnchored());
    picture.SetPageNumber (2);
    EXPECT_TRUE (picture.IsPageAnchored());
    EXPECT_TRUE (picture.IsOnPage (2));
    EXPECT_FALSE (picture.IsOnPage (1));
}

// A picture whose id the store lacks draws nothing, has an empty box and
// is never hit.
TEST_F (GraphicImageTest, MissingPictureIsNothing)
{
    // The fixture adds only an image with id 4, so the lookup of 9 finds nothing.
    CGraphicImage& picture = Put (NewPicture (9));
    m_artist.Clear();
    picture.DrawBody (false);
    EXPECT_TRUE (m_artist.TopLevel().empty()) << m_artist.Dump();
    juce::Rectangle<int> box;
    picture.GetBounds (box);
    EXPECT_TRUE (box.isEmpty());
    EXPECT_FALSE (picture.HitTestPart (box.getCentre()));
    EXPECT_FALSE (picture.HitTestPart ({ 0, 0 }));
}

// The picture in its box over an opaque fill; a border in palette colour 0
// grown by its thickness; without a border the thin frame and one handle
// only while selected.
TEST_F (GraphicImageTest, Drawing)
{
    auto bytes = NewPicture (4);
    reinterpret_cast<CGraphicImage&> (bytes[0]).m_opaque = 1;
    CGraphicImage& picture = Put (bytes);
    const juce::Rectangle<int> box = picture.GetBox();
    ASSERT_FALSE (box.isEmpty());
    m_artist.Clear();
    picture.DrawBody (false);
    ASSERT_EQ (TopNamed ("FillPatternRect").size(), 1u);
    const auto images = TopNamed ("DrawImage");
    ASSERT_EQ (images.size(), 1u);
    // The first four values are the target box, the next four the source area, which is the whole
    // 8 x 6 image.
    EXPECT_EQ (images[0].m_args, (std::vector<double> { double (box.getX()), double (box.getY()), double (box.getWidth()),
                                                        double (box.getHeight()), 0, 0, 8, 6, 0 }));
    EXPECT_TRUE (TopNamed ("DrawRect").empty());
    EXPECT_TRUE (TopNamed ("DrawHandle").empty());

    // With m_borderWidth still 0, the one rectangle expected here is the selection frame, of
    // thickness 1.
    picture.SetSelected (true);
    m_artist.Clear();
    picture.DrawBody (false);
    ASSERT_EQ (TopNamed ("DrawRect").size(), 1u);
    EXPECT_EQ (TopNamed ("DrawRect")[0].m_args[4], 1.0);
    EXPECT_EQ (TopNamed ("DrawHandle").size(), 1u);

    // The picture stays selected, so a single rectangle and no handle show that a border replaces
    // the selection frame and its handle.
    picture.m_borderWidth = 48;
    m_artist.Clear();
    picture.DrawBody (false);
    const auto frames = TopNamed ("DrawRect");
    ASSERT_EQ (frames.size(), 1u);
    const float t = gCurStaff->PageToViewScaled (48, 0);
    EXPECT_FLOAT_EQ (static_cast<float> (frames[0].m_args[4]), t);
    // The frame's left edge lies outside the box by the thickness cut to whole pixels, so the
    // border does not cover the picture.
    EXPECT_EQ (frames[0].m_args[0], box.getX() - static_cast<int> (t));
    EXPECT_TRUE (TopNamed ("DrawHandle").empty());
}

// Resizing: the top-left corner with Shift changes width and height by the
// same amount and stops at 10; an edge dragged past the opposite edge
// leaves 10; the inside moves the picture.
TEST_F (GraphicImageTest, Resizing)
{
    CGraphicImage& picture = Put (NewPicture (4));
    gShiftDown = true;
    gHitPart = CGraphicImage::TOP_LEFT;
    TDragInfo step;
    // With Shift the horizontal 20 counts for both sides and the vertical 3 is ignored: 100 - 20 =
    // 80 and 60 - 20 = 40. The offsets take the unit deltas 5 and 7, since the top-left corner
    // itself moves.
    step.pixelDelta[0] = 20;
    step.pixelDelta[1] = 3;
    step.unitDelta[0] = 5;
    step.unitDelta[1] = 7;
    picture.MoveTo (step);
    EXPECT_EQ (picture.m_width, 80);
    EXPECT_EQ (picture.m_height, 40);
    EXPECT_EQ (picture.m_hOffset, 5);
    EXPECT_EQ (picture.m_vOffset, 7);
    // 80 - 200 and 40 - 200 are both below zero, so each side stops at 10.
    step.pixelDelta[0] = 200;
    picture.MoveTo (step);
    EXPECT_EQ (picture.m_width, 10);
    EXPECT_EQ (picture.m_height, 10);
    // The cases below need Shift off: the bottom-right corner is to grow by 30 and 10, different
    // amounts.
    gShiftDown = false;

    struct TCase
    {
        int part;
        int dx, dy;
        int width, height;
    };
    // A left or top edge subtracts its delta, a right or bottom edge adds it: 100 - 300 stops at
    // 10, and 100 + 30 gives 130. An edge leaves the other dimension alone.
    const TCase cases[] = {
        { CGraphicImage::LEFT_EDGE, 300, 0, 10, 60 },   { CGraphicImage::RIGHT_EDGE, -300, 0, 10, 60 },
        { CGraphicImage::TOP_EDGE, 0, 300, 100, 10 },   { CGraphicImage::BOTTOM_EDGE, 0, -300, 100, 10 },
        { CGraphicImage::BOTTOM_RIGHT, 30, 10, 130, 70 }, { WHOLE_ITEM_PART, 30, 10, 100, 60 },
    };
    for (const auto& c : cases)
    {
        // MoveTo changes the size in place, so each case starts from a new 100 x 60 picture.
        CGraphicImage& p = Put (NewPicture (4));
        gHitPart = c.part;
        TDragInfo s;
        s.pixelDelta[0] = c.dx;
        s.pixelDelta[1] = c.dy;
        s.unitDelta[0] = 16;
        p.MoveTo (s);
        EXPECT_EQ (p.m_width, c.width) << c.part;
        EXPECT_EQ (p.m_height, c.height) << c.part;
    }
}

// The handles around the box: the corners, the four edge strips, the
// inside.
TEST_F (GraphicImageTest, Handles)
{
    auto bytes = NewPicture (4);
    // The picture is enlarged so that the handles and edge strips leave room for an inside; the
    // two size assertions below guard this at the current zoom.
    reinterpret_cast<CGraphicImage&> (bytes[0]).m_width = 600;
    reinterpret_cast<CGraphicImage&> (bytes[0]).m_height = 400;
    CGraphicImage& picture = Put (bytes);
    const juce::Rectangle<int> b = picture.GetBox();
    const int f = static_cast<int> (CScoreItem::ScaleForView (3.0f, gChainView.zoom, false));
    ASSERT_GT (b.getWidth(), 6 * f + 6);
    ASSERT_GT (b.getHeight(), 6 * f + 6);
    // The handle lines lie inside the box at the sides but outside it above and below. With f = 4,
    // left is 2 right of the box's left edge, right is 2 short of its right edge, top is 2 above
    // it and bottom 2 below it.
    const int left = b.getX() + f / 2;
    const int top = b.getY() - f + 2;
    const int right = left + b.getWidth() - 2 * (f / 2);
    const int bottom = top + b.getHeight() + 2 * (f - 2);
    const std::pair<juce::Point<int>, int> cases[] = {
        { { left, top }, CGraphicImage::TOP_LEFT },
        { { right, bottom }, CGraphicImage::BOTTOM_RIGHT },
        { { left + 1, b.getCentreY() }, CGraphicImage::LEFT_EDGE },
        { { b.getCentreX(), top + 1 }, CGraphicImage::TOP_EDGE },
        { { right - 1, b.getCentreY() }, CGraphicImage::RIGHT_EDGE },
        { { b.getCentreX(), bottom - 1 }, CGraphicImage::BOTTOM_EDGE },
        { b.getCentre(), WHOLE_ITEM_PART },
    };
    for (const auto& [point, part] : cases)
    {
        ASSERT_TRUE (picture.HitTestPart (point)) << part;
        EXPECT_EQ (gHitPart, part);
    }
    EXPECT_FALSE (picture.HitTestPart ({ right + 40, bottom + 40 }));
}

namespace
{
    // Three pages of one system each.
    class GraphicImagePageTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            // One bar is not enough here, as the test needs a page with index 2; it asserts the
            // page count first.
            Build (1, 12, 4, 1);
            m_score.m_images.push_back ({ juce::Image (juce::Image::RGB, 8, 6, true), 4 });
            gChainScore = &m_score;
        }
    };
}

// A picture on page 3 is hit while page 3 is shown, not while page 2 is.
TEST_F (GraphicImagePageTest, OnItsPageOnly)
{
    ASSERT_GE (m_score.GetNumPages(), 3);
    // Page numbers count from 0, so 2 is the third page.
    auto bytes = NewPicture (4, 2);
    auto& picture = reinterpret_cast<CGraphicImage&> (bytes[0]);
    gCurPage = m_score.GetPage (2);
    const juce::Rectangle<int> box = picture.GetBox();
    ASSERT_FALSE (box.isEmpty());
    EXPECT_TRUE (picture.HitTestPart (box.getCentre()));
    // The point is still the centre of the box taken on the picture's own page, so only the change
    // of current page can make the hit fail.
    gCurPage = m_score.GetPage (1);
    EXPECT_FALSE (picture.HitTestPart (box.getCentre()));
}

// "GraphicImage" writes, reads and writes again the same; "opaque" only
// when set.
TEST_F (GraphicImageTest, XmlRoundTrip)
{
    auto bytes = NewPicture (4, 1);
    auto& picture = reinterpret_cast<CGraphicImage&> (bytes[0]);
    picture.m_hOffset = -30;
    picture.m_vOffset = 70;
    picture.m_borderWidth = 12;
    // m_opaque is still 0 here, so this first element shows the attribute being left out; it is
    // set only afterwards for the round trip.
    juce::XmlElement plain ("GraphicImage");
    picture.WriteXml (plain);
    EXPECT_FALSE (plain.hasAttribute ("opaque"));
    picture.m_opaque = 1;
    auto read = SpannerFixture::RereadXml (picture, 64, "GraphicImage");
    const auto& back = reinterpret_cast<const CGraphicImage&> (read[0]);
    EXPECT_EQ (back.m_length, CGraphicImage::RECORD_LENGTH);
    EXPECT_EQ (back.m_opaque, 1);
    EXPECT_EQ (back.m_pageNumber, 1);
    EXPECT_EQ (back.m_uniqueId, 4);
    EXPECT_EQ (back.m_borderWidth, 12);
}
