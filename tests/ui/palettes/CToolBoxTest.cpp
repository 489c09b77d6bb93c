// The tool box base: its size with and without large tools, the cell a
// press finds, a click that selects the tool against one that applies the
// cell to the selection (leaving the tool as it was), the tool record the
// insert tasks read (GetCurrentTool), the tab a kind activates, the
// tooltips and the highlight of the current box.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "music/PitchTables.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "support/MouseEvents.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "support/ToolBoxShelf.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
    // The fields of the tool record a click may change.
    auto ToolFields (const TToolState& s)
    {
        return std::make_tuple (s.m_tool, s.m_tab, s.m_kind, s.m_code, s.m_sub, s.m_noteCell, s.m_dots,
                                s.m_tupletNum, s.m_tupletIn, s.m_bCautionary, s.m_bGrace, s.m_accidental,
                                s.m_headStyle, s.m_cursorState, s.m_pedalStyle);
    }

    // A box that draws every icon straight from the strip at each paint.
    class CStripDrawnBox : public CToolBox
    {
    public:
        void DrawIcon (juce::Graphics& g, int x, int y, int cell) override
        {
            const int code = m_codes[static_cast<size_t> (cell)];
            const int side = m_cellSize == LARGE_CELL_SIZE ? ICON_SIZE : 18;
            g.drawImage (m_icons, x + 4, y + 4, side, side, code * ICON_SIZE, 0, ICON_SIZE, ICON_SIZE, true);
        }
    };

    class CToolBoxTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_shelf.Install();
            m_articulations.InitBox ({ 8, 8 }, CToolBox::ARTICULATIONS_KIND, 36, 9, 0);
            m_ornaments.InitBox ({ 8, 8 }, CToolBox::ORNAMENTS_KIND, 16, 9, 0);
            m_guitar.InitBox ({ 8, 8 }, CToolBox::GUITAR_KIND, 27, 9, 0);
            for (auto* box : { &m_articulations, &m_ornaments, &m_guitar })
                m_shelf.Add (*box);
        }

        void TearDown() override { ResetProgramGlobals(); }

        // A score with two quarter notes of the first measure selected.
        void SelectTwoNotes()
        {
            CToolBoxShelf::SelectTwoQuarterNotes (m_score);
            ASSERT_EQ (m_score.GetSelection()->m_numSelected, 2);
        }

        // A press in the middle of a cell.
        static void Press (CToolBox& box, int cell, juce::ModifierKeys mods = {})
        {
            box.mouseDown (MouseEvents::At (box, box.GetCellRect (cell).getCentre(), mods));
        }

        CScore m_score;
        CToolBox m_articulations, m_ornaments, m_guitar;
        CToolBoxShelf m_shelf;
    };
}

// Nine columns of 28 pixels, or 30 with "LargeTools"; rows rounded up.
TEST_F (CToolBoxTest, SizeFollowsLargeTools)
{
    struct TCase { bool large; int cells; int width; int height; };
    const TCase cases[] = { { false, 36, 252, 112 }, { true, 36, 270, 120 }, { false, 16, 252, 56 },
                            { true, 37, 270, 150 }, { false, 1, 252, 28 } };

    for (const auto& c : cases)
    {
        gPrefs.m_largeTools = c.large;
        CToolBox box;
        box.InitBox ({ 8, 8 }, CToolBox::ARTICULATIONS_KIND, c.cells, 9, 0);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (8, 8, c.width, c.height)) << c.cells << " " << c.large;
        gPrefs.m_largeTools = ! c.large;
        EXPECT_EQ (box.Layout().getWidth(), c.large ? 252 : 270);
    }
}

// InitBox: title and icons of the table, codes 0..n-1, only the current
// cell lit; a kind the table lacks gets no title and no icons, and the cell
// count is kept to 64.
TEST_F (CToolBoxTest, InitBoxFromTheKindsTable)
{
    EXPECT_EQ (m_guitar.getName(), "Guitar");
    EXPECT_TRUE (m_guitar.m_icons.isValid());
    EXPECT_EQ (m_guitar.m_codes[26], 26);
    EXPECT_EQ (m_guitar.m_selected[0], 1);
    EXPECT_EQ (m_guitar.m_selected[1], 0);

    CToolBox unknown;
    unknown.InitBox ({ 0, 0 }, 13, 99, 9, 2);
    EXPECT_TRUE (unknown.getName().isEmpty());
    EXPECT_FALSE (unknown.m_icons.isValid());
    EXPECT_EQ (unknown.m_count, CToolBox::MAX_CELLS);
    EXPECT_EQ (unknown.m_rows, 8);
}

// HitCell takes the left and top edges in and the right and bottom out;
// points past the last cell or outside the box, and empty cells, hit nothing.
TEST_F (CToolBoxTest, HitCellEdgesAndEmptyCells)
{
    const std::pair<juce::Point<int>, int> cases[] = {
        { { 0, 0 }, 0 }, { { 27, 27 }, 0 }, { { 28, 0 }, 1 }, { { 0, 28 }, 9 }, { { 251, 111 }, 35 },
        { { 252, 0 }, -1 }, { { -1, 5 }, -1 }, { { 5, 112 }, -1 },
    };
    for (const auto& [point, cell] : cases)
        EXPECT_EQ (m_articulations.HitCell (point), cell) << point.toString();

    // The ornament box's second row ends after seven cells.
    EXPECT_EQ (m_ornaments.HitCell ({ 7 * 28 + 3, 28 + 3 }), -1);
    m_articulations.m_codes[4] = CToolBox::EMPTY_CELL;
    EXPECT_EQ (m_articulations.HitCell ({ 4 * 28 + 3, 3 }), -1);
}

// A plain click (or Alt, or Shift alone) makes the cell the insert tool on
// the Symbols tab; a press on no cell changes nothing; SelectCell outside
// the box changes no cell but still makes its box current.
TEST_F (CToolBoxTest, PlainClickSelectsTheTool)
{
    for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::altModifier),
                             juce::ModifierKeys (juce::ModifierKeys::shiftModifier) })
    {
        gToolState = TToolState {};
        Press (m_articulations, 3, mods);
        EXPECT_EQ (gToolState.m_tool, 1);
        EXPECT_EQ (gToolState.m_tab, 0);
        EXPECT_EQ (gToolState.m_kind, CToolBox::ARTICULATIONS_KIND);
        EXPECT_EQ (gToolState.m_code, 3);
        EXPECT_EQ (m_articulations.m_cell, 3);
        EXPECT_EQ (m_shelf.m_current, &m_articulations);
        EXPECT_EQ (gShiftDown, mods.isShiftDown());
        EXPECT_EQ (gAltDown, mods.isAltDown());
    }

    const auto before = ToolFields (gToolState);
    m_ornaments.mouseDown (MouseEvents::At (m_ornaments, { 8 * 28 + 3, 28 + 3 }));
    EXPECT_EQ (ToolFields (gToolState), before);
    EXPECT_EQ (m_shelf.m_current, &m_articulations);

    for (const int outside : { -1, 16, 64 })
    {
        m_ornaments.SelectCell (outside);
        EXPECT_EQ (m_ornaments.m_cell, 0);
        EXPECT_EQ (m_ornaments.m_selected[0], 1);
        EXPECT_EQ (m_shelf.m_current, &m_ornaments);
    }
}

// Ctrl, or Alt with Shift, on an articulation cell with two notes selected
// sends 0x5300 + code and leaves the tool record exactly as before (the
// selection tool included) and the box's own current cell unchanged.
TEST_F (CToolBoxTest, ModifiedClickAppliesAndKeepsTheTool)
{
    SelectTwoNotes();
    gToolState.m_tool = 0;
    gToolState.m_kind = CToolBox::GUITAR_KIND;
    gToolState.m_code = 7;
    gToolState.m_sub = 7;
    gToolState.m_dots = 1;
    gToolState.m_cursorState = 5;

    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys altShift (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier);

    for (const auto mods : { ctrl, altShift })
    {
        gRecordedTasks.clear();
        const auto before = ToolFields (gToolState);
        Press (m_articulations, 3, mods);
        ASSERT_EQ (gRecordedTasks.size(), 1u);
        EXPECT_EQ (gRecordedTasks[0].cmd, 0x5303);
        EXPECT_EQ (ToolFields (gToolState), before);
        EXPECT_EQ (m_articulations.m_cell, 0);
        EXPECT_EQ (m_articulations.m_selected[3], 0);
        EXPECT_FALSE (gCtrlDown);
    }

    // Without a selection the same click selects.
    m_score.DeselectItems();
    gRecordedTasks.clear();
    Press (m_articulations, 3, ctrl);
    EXPECT_TRUE (gRecordedTasks.empty());
    EXPECT_EQ (gToolState.m_tool, 1);
    EXPECT_EQ (gToolState.m_code, 3);
}

// The commands the base sends by kind when a cell is applied (0: none).
TEST_F (CToolBoxTest, ApplyCommandsByKind)
{
    SelectTwoNotes();
    struct TCase { int kind; int cells; int cell; int command; };
    const TCase cases[] = {
        { CToolBox::ORNAMENTS_KIND, 16, 13, 0x520D }, { CToolBox::HEADS_KIND, 45, 4, 0x352F },
        { CToolBox::GUITAR_KIND, 27, 3, 0x352D }, { CToolBox::BARLINES_KIND, 14, 7, 0x3409 },
        { CToolBox::BARLINES_KIND, 14, 0, 0 }, { CToolBox::GROUPS_KIND, 17, 7, 0 }, { CToolBox::CLEFS_KIND, 9, 1, 0 },
    };

    for (const auto& c : cases)
    {
        CToolBox box;
        box.InitBox ({ 0, 0 }, c.kind, c.cells, 9, 0);
        gRecordedTasks.clear();
        box.ApplyCell (c.cell);
        if (c.command == 0)
            EXPECT_TRUE (gRecordedTasks.empty()) << c.kind << " " << c.cell;
        else
        {
            ASSERT_EQ (gRecordedTasks.size(), 1u) << c.kind << " " << c.cell;
            EXPECT_EQ (gRecordedTasks[0].cmd, c.command) << c.kind << " " << c.cell;
        }
    }
}

// The insert tool on the Symbols tab translates articulations, ornaments,
// jazz, guitar and the graphics' symbol text; any other tool or tab reads
// the raw code and variant.
TEST_F (CToolBoxTest, CurrentToolAsTheTasksReadIt)
{
    struct TCase { int tool; int tab; int kind; int code; int sub; int outCode; int outSub; };
    const TCase cases[] = {
        { 1, 0, CToolBox::GUITAR_KIND, 25, 25, 233, 1 },   // "Barre at Fret Number"
        { 1, 0, CToolBox::GUITAR_KIND, 26, 1, 26, 1 },     // "Continue Until": the published variant
        { 1, 0, CToolBox::GUITAR_KIND, 8, 8, 231, 0 },
        { 1, 0, CToolBox::GUITAR_KIND, 23, 32, 232, 7 },
        { 0, 0, CToolBox::GUITAR_KIND, 25, 25, 25, 25 },   // selection tool: raw
        { 1, 0, CToolBox::ORNAMENTS_KIND, 13, 13, 14, 0 },
        { 1, 0, CToolBox::ARTICULATIONS_KIND, 15, 15, 52, 0 },
        { 1, 1, CToolBox::ARTICULATIONS_KIND, 15, 15, 15, 15 },
        { 1, 0, CToolBox::JAZZ_KIND, 12, 3, 82, 3 },
        { 1, 0, CToolBox::GRAPHICS_KIND, 6, 6, 250, 0 },
        { 1, 0, CToolBox::GRAPHICS_KIND, 5, 5, 5, 5 },
        { 1, 0, CToolBox::CLEFS_KIND, 2, 2, 2, 2 },
    };

    for (const auto& c : cases)
    {
        gToolState.m_tool = c.tool;
        gToolState.m_tab = c.tab;
        gToolState.m_kind = c.kind;
        gToolState.m_code = c.code;
        gToolState.m_sub = c.sub;
        int code = -5, sub = -5;
        GetCurrentTool (code, sub);
        EXPECT_EQ (std::make_pair (code, sub), std::make_pair (c.outCode, c.outSub)) << c.kind << " " << c.code;
    }

    // Through the box: the guitar's cell 25 clicked.
    Press (m_guitar, 25);
    int code = 0, sub = 0;
    GetCurrentTool (code, sub);
    EXPECT_EQ (std::make_pair (code, sub), std::make_pair (233, 1));

    // Commands outside the three symbol tables leave the values alone.
    for (const int id : { 0x5000, 0x5100, 0x5210, 0x5324, 0x540D, 0x5500 })
    {
        code = 9;
        sub = 9;
        MapPaletteCommandToSymbol (id, code, sub);
        EXPECT_EQ (std::make_pair (code, sub), std::make_pair (9, 9)) << std::hex << id;
    }
    MapPaletteCommandToSymbol (0x5323, code, sub);
    EXPECT_EQ (std::make_pair (code, sub), std::make_pair (48, 0));
}

// A kind picks its tab (15-17 Text, Chords, Lyrics; others Symbols) and the
// insert tool; the context's dynamics flag follows the dynamics box.
TEST_F (CToolBoxTest, ActivatePaletteKindPicksTabAndDynamicsFlag)
{
    TaskFixture::Build (m_score, 1, 1, {});
    auto& flag = m_score.GetContext().m_flags[TScoreContext::FLAG_DYNAMICS];
    const std::tuple<int, int, int> cases[] = { { 16, 2, 0 }, { 8, 0, 1 }, { 15, 1, 0 }, { 17, 3, 0 }, { 2, 0, 0 } };

    for (const auto& [kind, tab, dynamics] : cases)
    {
        gToolState.m_tool = 0;
        ActivatePaletteKind (kind);
        EXPECT_EQ (gToolState.m_tool, 1);
        EXPECT_EQ (gToolState.m_kind, kind);
        EXPECT_EQ (gToolState.m_tab, tab);
        EXPECT_EQ (flag, dynamics) << kind;
    }
}

// The tooltip names the cell from the kind's table, with the palette
// command's key for the articulation and ornament boxes, not the guitar's;
// outside every cell it is cleared.
TEST_F (CToolBoxTest, TooltipsNameTheCell)
{
    gToolPanelShellLinks.commandKeyText = [] (int id) { return id == 0x5303 || id == 0x520D ? juce::String (" (K)") : juce::String(); };
    const auto tipAt = [] (CToolBox& box, juce::Point<int> at) {
        box.mouseMove (MouseEvents::At (box, at));
        return box.getTooltip();
    };

    EXPECT_EQ (tipAt (m_articulations, m_articulations.GetCellRect (3).getCentre()), "Marcato (K)");
    EXPECT_EQ (tipAt (m_articulations, m_articulations.GetCellRect (4).getCentre()), "Marcato Dot");
    EXPECT_EQ (tipAt (m_ornaments, m_ornaments.GetCellRect (13).getCentre()), "Sharp Accidental for Trill (K)");
    EXPECT_EQ (tipAt (m_guitar, m_guitar.GetCellRect (25).getCentre()), "Barre at Fret Number");
    EXPECT_EQ (tipAt (m_guitar, { 300, 300 }), "");
}

// The current cell is lit in the theme's highlight colour only while its
// box is the current one; a click in a quick copy goes to the panel's own
// box of the kind and leaves the mouse tool alone.
TEST_F (CToolBoxTest, HighlightAndQuickCopy)
{
    const auto topOfCell = [] (CToolBox& box) {
        juce::Image image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics g (image);
        box.paint (g);
        return image.getPixelAt (14, 2);
    };

    // The gradient starts at the highlight colour at the cell's top.
    const auto near = [] (juce::Colour a, juce::Colour b) {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
                   + std::abs (a.getBlue() - b.getBlue())
               < 24;
    };
    m_articulations.SelectCell (0);
    EXPECT_TRUE (near (topOfCell (m_articulations), juce::Colour (gPrefs.m_theme.accentC)));
    EXPECT_EQ (topOfCell (m_guitar), juce::Colour (gPrefs.m_theme.toolBoxBackC));

    CToolBox copy;
    copy.InitBox ({ 0, 0 }, CToolBox::GUITAR_KIND, 27, 9, 0);
    CToolBox::CopyState (m_guitar, copy);
    copy.m_bDetached = true;
    EXPECT_TRUE (copy.m_bQuickCopy);

    gToolState.m_tool = 0;
    Press (copy, 5);
    EXPECT_EQ (m_guitar.m_cell, 5);
    EXPECT_EQ (copy.m_cell, 0);
    EXPECT_EQ (m_shelf.m_current, &m_guitar);
    EXPECT_EQ (gToolState.m_tool, 0);
}

// The icons come from masks scaled once per size and kept: with small and
// large tools, at twice the device scale, and painted again after the lit
// cell moved (its icon changes colour), the box looks as one that draws
// every icon from the strip at each paint.
TEST_F (CToolBoxTest, KeptIconMasksPaintAsTheStripDoes)
{
    struct TCase { bool large; float scale; };
    const TCase cases[] = { { false, 1.0f }, { true, 1.0f }, { false, 2.0f } };

    for (const auto& c : cases)
    {
        gPrefs.m_largeTools = c.large;
        CToolBox kept;
        CStripDrawnBox strip;
        for (CToolBox* box : { &kept, static_cast<CToolBox*> (&strip) })
        {
            box->InitBox ({ 0, 0 }, CToolBox::ORNAMENTS_KIND, 16, 9, 0);
            box->m_bDetached = true;
        }

        const auto picture = [&c] (CToolBox& box) {
            juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (box.getWidth()) * c.scale),
                               juce::roundToInt (static_cast<float> (box.getHeight()) * c.scale), true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (c.scale));
            box.paint (g);
            return image;
        };

        for (const int lit : { 0, 5, 0 })
        {
            kept.SelectCell (lit);
            strip.SelectCell (lit);
            const auto a = picture (kept);
            const auto b = picture (strip);
            int unequal = 0, inked = 0;
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                {
                    unequal += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
                    const auto ink = juce::Colour (gPrefs.m_theme.toolBoxTextC);
                    const auto pixel = a.getPixelAt (x, y);
                    inked += pixel.getAlpha() > 200 && std::abs (pixel.getRed() - ink.getRed()) < 8
                                     && std::abs (pixel.getGreen() - ink.getGreen()) < 8
                                     && std::abs (pixel.getBlue() - ink.getBlue()) < 8
                                 ? 1 : 0;
                }
            EXPECT_EQ (unequal, 0) << "large " << c.large << ", scale " << c.scale << ", lit " << lit;
            EXPECT_GT (inked, 100) << "the icons are drawn";
        }
    }
}
