// Free graphics on a system of four measures drawn with the real fonts
// into pictures beside the test program for a person to look at:
// graphics-boxes.png (rectangles, a rounded rectangle and an oval, opaque
// over notes and not, a selected one with its handles, wedges both ways),
// graphics-lines.png (lines and curves with arrows),
// graphics-lines-set1.png (the same with the arrow glyphs of music-font
// set 1) and graphics-pictures.png (placed pictures on the staff and on
// the page).

#include "items/CGrCurve.h"
#include "items/CGrRndRect.h"
#include "items/CGraphic.h"
#include "items/CGraphicImage.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

namespace
{
    // One graphic of a picture: measure, type, kind, slots, offsets, flags.
    struct TShape
    {
        int bar;
        TItemType type;
        int kind;
        int slot, endSlot;
        int startV, endV;
        std::uint8_t flags;
        int penWidth = 16;
        int penStyle = 0;
        bool selected = false;
    };

    // Builds the score with a whole note in each measure, adds the shapes
    // and paints them into the named picture, in music-font set 1 when asked.
    void PaintShapes (const char* name, const std::vector<TShape>& shapes, bool fontSet1 = false)
    {
        const auto fill = [&] (CScore& score) {
            gRaziroFontSetActive = fontSet1;
            for (int bar = 0; bar < 4; ++bar)
                ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { 0, WHOLE_NOTE_INDEX, 0 }));
            for (const TShape& s : shapes)
            {
                RawItems::TBytes bytes = RawItems::Record (s.type, CGraphic::LengthFor (s.type, s.kind), 0, s.slot);
                auto& g = reinterpret_cast<CGraphic&> (RawItems::Item (bytes));
                g.m_kind = static_cast<std::uint8_t> (s.kind);
                g.m_endSlot = static_cast<std::int16_t> (s.endSlot);
                g.m_startVOffset = static_cast<std::int16_t> (s.startV);
                g.m_endVOffset = static_cast<std::int16_t> (s.endV);
                g.m_graphicFlags = s.flags;
                g.m_penWidth = static_cast<std::int16_t> (s.penWidth);
                g.m_penStyle = static_cast<std::int16_t> (s.penStyle);
                if (s.type == GR_RNDRECT_OBJ)
                    reinterpret_cast<CGrRndRect&> (g).m_radius = 12;
                if (s.type == GR_CURVE_OBJ)
                {
                    reinterpret_cast<CGrCurve&> (g).SetControlPoint (0, 256, -500);
                    reinterpret_cast<CGrCurve&> (g).SetControlPoint (1, 768, -500);
                }
                if (s.selected)
                    g.m_flags |= BAR_ITEM_SELECTED;
                CTrkBar& trkBar = *score.GetTrkBar (0, s.bar);
                trkBar.LinkChain();
                ASSERT_NE (trkBar.InsertItem (g, false), nullptr);
            }
        };
        ItemPicture::PaintItems (name, 4, fill, [] (CBarItem& item) {
            if (item.IsGraphic())
                item.Draw();
        });
    }

    constexpr std::uint8_t S = CGraphic::STRETCHABLE;
    constexpr std::uint8_t O = CGraphic::OPAQUE;
}

// Measure 1: an outlined rectangle above the staff and an opaque one over
// the note; measure 2: an opaque rounded rectangle and a dotted oval;
// measure 3: a selected rectangle with its four handles; measure 4: a wedge
// pointing right and a flipped, filled one pointing left.
TEST (GraphicPictureTest, BoxShapes)
{
    PaintShapes ("graphics-boxes.png", {
        { 0, GR_RECT_OBJ, 0, 50, 450, -900, -500, S },
        { 0, GR_RECT_OBJ, 0, 0, 300, -100, 100, S | O },
        { 1, GR_RNDRECT_OBJ, 1, 0, 400, -150, 150, S | O, 24 },
        { 1, GR_OVAL_OBJ, 2, 500, 950, -900, -400, S, 16, 2 },
        { 2, GR_RECT_OBJ, 0, 100, 800, -800, 400, S, 16, 0, true },
        { 3, GR_WEDGE_OBJ, 5, 50, 450, -800, -400, S },
        { 3, GR_WEDGE_OBJ, 5, 550, 950, -800, -400, S | O | CGraphic::FLIPPED },
    });
}

// A rising line with an end arrow, a falling one with both, a level dashed
// one with a start arrow, a curve with both arrows and a selected curve
// with its four handles.
TEST (GraphicPictureTest, LinesAndCurves)
{
    const std::vector<TShape> shapes = {
        { 0, GR_LINE_OBJ, 3, 50, 900, 400, -700, S | CGraphic::END_ARROW },
        { 1, GR_LINE_OBJ, 3, 50, 900, -700, 400, S | CGraphic::START_ARROW | CGraphic::END_ARROW, 32 },
        { 2, GR_LINE_OBJ, 3, 50, 900, -800, -800, S | CGraphic::START_ARROW, 16, 1 },
        { 2, GR_CURVE_OBJ, 4, 50, 900, 500, 500, S | CGraphic::START_ARROW | CGraphic::END_ARROW, 24 },
        { 3, GR_CURVE_OBJ, 4, 50, 900, -200, 300, S, 16, 0, true },
    };
    PaintShapes ("graphics-lines.png", shapes);
    PaintShapes ("graphics-lines-set1.png", shapes, true);
}

namespace
{
    // A picture of stripes and a disc, as a person can tell apart.
    juce::Image StripedPicture()
    {
        juce::Image image (juce::Image::RGB, 120, 80, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::lightyellow);
        for (int i = 0; i < 6; ++i)
        {
            g.setColour (i % 2 == 0 ? juce::Colours::steelblue : juce::Colours::orange);
            g.fillRect (i * 20, 0, 10, 80);
        }
        g.setColour (juce::Colours::darkgreen);
        g.fillEllipse (35.0f, 15.0f, 50.0f, 50.0f);
        return image;
    }

    // A picture item of the picture's id.
    RawItems::TBytes PictureItem (int id, int slot, int width, int height, int vOffset, int page)
    {
        RawItems::TBytes bytes (CGraphicImage::RECORD_LENGTH, 0);
        auto& p = reinterpret_cast<CGraphicImage&> (bytes[0]);
        p.SetType (GRAPHICIMAGE_OBJ);
        p.SetLength (CGraphicImage::RECORD_LENGTH);
        p.InitFromPlacement (0, 0, slot, 0);
        p.m_slot = static_cast<std::int16_t> (slot);
        p.m_uniqueId = static_cast<std::int16_t> (id);
        p.m_width = static_cast<std::int16_t> (width);
        p.m_height = static_cast<std::int16_t> (height);
        p.m_vOffset = static_cast<std::int16_t> (vOffset);
        p.m_pageNumber = static_cast<std::int16_t> (page);
        return bytes;
    }
}

// Measure 1: an opaque picture with a border over the note; measure 2: a
// picture without a border, selected (its thin frame and handle); measure
// 3: a picture without a border, not selected; above the system at the
// page's left margin a page picture with a border.
TEST (GraphicPictureTest, PlacedPictures)
{
    RawItems::TBytes onPage;
    bool pageDrawn = false;
    const auto fill = [&] (CScore& score) {
        for (int bar = 0; bar < 4; ++bar)
            ASSERT_TRUE (NoteToolEntry::Enter (score, 0, bar, { 0, WHOLE_NOTE_INDEX, 0 }));
        const int id = score.AddImage (StripedPicture());
        struct TPlaced
        {
            int bar, slot, width, height, vOffset, border;
            bool opaque, selected;
        };
        const TPlaced placed[] = { { 0, 0, 60, 40, -300, 24, true, false },
                                   { 1, 100, 45, 30, -600, 0, false, true },
                                   { 2, 100, 45, 30, -600, 0, false, false } };
        for (const TPlaced& p : placed)
        {
            auto bytes = PictureItem (id, p.slot, p.width, p.height, p.vOffset, CGraphicImage::NO_PAGE);
            auto& item = reinterpret_cast<CGraphicImage&> (bytes[0]);
            item.m_borderWidth = static_cast<std::int16_t> (p.border);
            item.m_opaque = p.opaque ? 1 : 0;
            if (p.selected)
                item.m_flags |= BAR_ITEM_SELECTED;
            CTrkBar& trkBar = *score.GetTrkBar (0, p.bar);
            trkBar.LinkChain();
            ASSERT_NE (trkBar.InsertItem (item, false), nullptr);
        }
        onPage = PictureItem (id, 0, 90, 60, 0, 0);
        reinterpret_cast<CGraphicImage&> (onPage[0]).m_borderWidth = 16;
    };
    // The page picture is drawn once, with the first system's page current.
    ItemPicture::PaintItems ("graphics-pictures.png", 4, fill, [&] (CBarItem& item) {
        if (! pageDrawn)
        {
            pageDrawn = true;
            RawItems::Item (onPage).Draw();
        }
        if (item.IsGraphicImage())
            item.Draw();
    });
}
