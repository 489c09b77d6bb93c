// Free graphics on a system of four measures drawn with the real fonts
// into pictures beside the test program for a person to look at:
// graphics-boxes.png (rectangles, a rounded rectangle and an oval, opaque
// over notes and not, a selected one with its handles, wedges both ways),
// graphics-lines.png (lines and curves with arrows) and
// graphics-lines-set1.png (the same with the arrow glyphs of music-font
// set 1).

#include "items/CGrCurve.h"
#include "items/CGrRndRect.h"
#include "items/CGraphic.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/NoteToolEntry.h"
#include "support/RawItems.h"
#include "app/ProgramGlobals.h"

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
        ResetProgramGlobals();
        CFontTestSetup fonts;
        ASSERT_TRUE (fonts.HasMusicFont());
        CScore score;
        ItemPicture::BuildScore (score, 4);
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
        EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, name, [] (CBarItem& item) {
            if (item.IsGraphic())
                item.Draw();
        }));
        gScore = nullptr;
        ResetProgramGlobals();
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
