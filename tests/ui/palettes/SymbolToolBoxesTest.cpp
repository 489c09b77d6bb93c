// The symbol boxes that differ from the plain tool box: the group box's
// pedal-style corner, the head box's numbers, the graphics box's option
// cells that open a menu instead of becoming the tool, the guitar box's
// variants and vibrato wave, the drum box's grace count and the jazz box's
// glyphs and wave. Menus are answered through gToolMenuLinks.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "notation/ToolOptions.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/MouseEvents.h"
#include "support/RecordingTaskMaker.h"
#include "support/TaskFixture.h"
#include "support/ToolBoxShelf.h"
#include "ui/palettes/CDrumTools.h"
#include "ui/palettes/CGrafTools.h"
#include "ui/palettes/CGroupTools.h"
#include "ui/palettes/CGuitarTools.h"
#include "ui/palettes/CHeadTools.h"
#include "ui/palettes/CJazzTools.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

namespace
{
    class SymbolToolBoxesTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_shelf.Install();
            m_groups.InitBox ({ 0, 0 }, CToolBox::GROUPS_KIND, 17, 9, 0);
            m_heads.InitBox ({ 0, 0 }, CToolBox::HEADS_KIND, 45, 9, 0);
            m_graphics.InitBox ({ 0, 0 }, CToolBox::GRAPHICS_KIND, 13, 9, 0);
            m_guitar.InitBox ({ 0, 0 }, CToolBox::GUITAR_KIND, 27, 9, 0);
            m_drums.InitBox ({ 0, 0 }, CToolBox::DRUMS_KIND, 8, 9, 0);
            m_jazz.InitBox ({ 0, 0 }, CToolBox::JAZZ_KIND, 13, 9, 0);
            for (CToolBox* box : std::initializer_list<CToolBox*> { &m_groups, &m_heads, &m_graphics, &m_guitar, &m_drums, &m_jazz })
                m_shelf.Add (*box);
            gToolMenuLinks.showMenu = [this] (const juce::PopupMenu& menu) {
                m_menuTexts.clear();
                for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
                    m_menuTexts.add (it.getItem().text);
                ++m_menus;
                return m_answer;
            };
        }

        void TearDown() override
        {
            gArtist = &gScreenArtist;
            ResetProgramGlobals();
        }

        // A press at a point of a box (box coordinates).
        static void PressAt (CToolBox& box, juce::Point<int> at, juce::ModifierKeys mods = {})
        {
            box.mouseDown (MouseEvents::At (box, at, mods));
        }
        // A press in the middle of a cell.
        static void Press (CToolBox& box, int cell, juce::ModifierKeys mods = {})
        {
            PressAt (box, box.GetCellRect (cell).getCentre(), mods);
        }

        CToolBoxShelf m_shelf;
        CGroupTools m_groups;
        CHeadTools m_heads;
        CGrafTools m_graphics;
        CGuitarTools m_guitar;
        CDrumTools m_drums;
        CJazzTools m_jazz;
        CScore m_score;
        int m_answer = 0;
        int m_menus = 0;
        juce::StringArray m_menuTexts;
    };
}

// Only a press in the pedal cell's bottom-right corner opens the style
// menu; Escape keeps the old style, a choice sets it; the cell becomes the
// tool either way.
TEST_F (SymbolToolBoxesTest, PedalCellCornerOpensTheStyleMenu)
{
    const auto cell = m_groups.GetCellRect (CGroupTools::PEDAL_CELL);
    struct TCase
    {
        const char* what;
        juce::Point<int> at;
        int answer;
        int menus;
        int style;
    };
    const TCase cases[] = {
        { "middle", cell.getCentre(), 2, 0, 1 },
        { "corner's left edge", { cell.getRight() - 8, cell.getBottom() - 1 }, 2, 0, 1 },
        { "corner's top edge", { cell.getRight() - 1, cell.getBottom() - 8 }, 2, 0, 1 },
        { "corner, Escape", { cell.getRight() - 3, cell.getBottom() - 3 }, 0, 1, 1 },
        { "corner, Una Corda", { cell.getRight() - 7, cell.getBottom() - 7 }, 3, 1, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        gToolState.m_pedalStyle = 1;
        gToolState.m_code = 0;
        m_menus = 0;
        m_answer = c.answer;
        PressAt (m_groups, c.at);
        EXPECT_EQ (m_menus, c.menus);
        EXPECT_EQ (gToolState.m_pedalStyle, c.style);
        EXPECT_EQ (m_groups.m_cell, CGroupTools::PEDAL_CELL);
        EXPECT_EQ (gToolState.m_code, CGroupTools::PEDAL_CELL);
    }
    EXPECT_EQ (m_menuTexts, juce::StringArray ({ "Pedal", "Sostenuto", "Una Corda" }));
}

// Selecting the pedal cell other than by a press (a palette command) opens
// no menu, even right after a press in the corner.
TEST_F (SymbolToolBoxesTest, PedalCellSelectedWithoutAPressOpensNoMenu)
{
    const auto cell = m_groups.GetCellRect (CGroupTools::PEDAL_CELL);
    m_answer = 0;
    PressAt (m_groups, cell.getBottomRight() - juce::Point<int> (2, 2));
    ASSERT_EQ (m_menus, 1);
    m_groups.SelectCell (CGroupTools::PEDAL_CELL);
    EXPECT_EQ (m_menus, 1);
}

// A press in the corner of a quick copy's pedal cell opens the menu too,
// and the panel's own box takes the cell.
TEST_F (SymbolToolBoxesTest, PedalCornerOfAQuickCopyOpensTheStyleMenu)
{
    CGroupTools copy;
    copy.InitBox ({ 0, 0 }, CToolBox::GROUPS_KIND, 17, 9, 0);
    CToolBox::CopyState (m_groups, copy);
    m_answer = 2;
    PressAt (copy, copy.GetCellRect (CGroupTools::PEDAL_CELL).getBottomRight() - juce::Point<int> (3, 3));
    EXPECT_EQ (m_menus, 1);
    EXPECT_EQ (gToolState.m_pedalStyle, 1);
    EXPECT_EQ (m_groups.m_cell, CGroupTools::PEDAL_CELL);
}

// The menu mark: the pedal cell has a filled arrow near its bottom-right
// corner, in the icon colour; another cell has none there.
TEST_F (SymbolToolBoxesTest, PedalCellShowsItsMenuArrow)
{
    juce::Image image (juce::Image::ARGB, m_groups.getWidth(), m_groups.getHeight(), true);
    {
        juce::Graphics g (image);
        m_groups.paint (g);
    }
    const auto arrowAt = [this] (int cell) {
        const auto r = m_groups.GetCellRect (cell);
        return juce::Point<int> (r.getX() + 1 + m_groups.m_cellSize - 5, r.getY() + 1 + m_groups.m_cellSize - 9);
    };
    const juce::Colour icon (gPrefs.m_theme.toolBoxTextC);
    EXPECT_EQ (image.getPixelAt (arrowAt (CGroupTools::PEDAL_CELL).x, arrowAt (CGroupTools::PEDAL_CELL).y), icon);
    EXPECT_NE (image.getPixelAt (arrowAt (11).x, arrowAt (11).y), icon);
}

// Head codes 0-17 are shapes; 18 shows "0", 44 shows "26".
TEST_F (SymbolToolBoxesTest, HeadCellsFrom18ShowNumbers)
{
    const std::pair<int, const char*> cases[] = { { 0, "" }, { 17, "" }, { 18, "0" }, { 30, "12" }, { 44, "26" } };
    for (const auto& [code, text] : cases)
        EXPECT_EQ (CHeadTools::NumberText (code), juce::String (text)) << code;
}

// A number cell paints its digits in the cell; a head cell without an icon
// strip paints nothing.
TEST_F (SymbolToolBoxesTest, HeadNumberCellsPaintText)
{
    m_heads.m_icons = {};
    const auto inked = [this] (int cell) {
        juce::Image image (juce::Image::ARGB, m_heads.getWidth(), m_heads.getHeight(), true);
        {
            juce::Graphics g (image);
            m_heads.DrawIcon (g, m_heads.GetCellRect (cell).getX() + 1, m_heads.GetCellRect (cell).getY() + 1, cell);
        }
        int count = 0;
        const auto r = m_heads.GetCellRect (cell);
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return count;
    };
    EXPECT_EQ (inked (3), 0);
    EXPECT_GT (inked (18), 0);
    EXPECT_GT (inked (44), inked (18));
}

// Cells 7-10 of the graphics box open their option's menu and leave the
// tool, the transport's tool and the box's cell alone; the other cells
// become the tool.
TEST_F (SymbolToolBoxesTest, GraphicsOptionCellsOpenAMenuInsteadOfBecomingTheTool)
{
    struct TCase
    {
        int cell;
        juce::String firstItem;
    };
    const TCase cases[] = { { 7, "Solid" }, { 8, "None" }, { 9, "Transparent" }, { 10, "Plain line" } };
    gToolState.m_kind = CToolBox::DRUMS_KIND;
    gToolState.m_code = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell);
        const TToolState before = gToolState;
        m_menus = 0;
        m_answer = 2;
        Press (m_graphics, c.cell);
        EXPECT_EQ (m_menus, 1);
        EXPECT_EQ (m_menuTexts[0], c.firstItem);
        EXPECT_EQ (std::tie (gToolState.m_tool, gToolState.m_kind, gToolState.m_code, gToolState.m_sub),
                   std::tie (before.m_tool, before.m_kind, before.m_code, before.m_sub));
        EXPECT_EQ (m_graphics.m_cell, 0);
    }
    EXPECT_EQ ((std::array<int, 4> { gLineStyle, gLineThickness, gLineOpaque, gLineArrows }),
               (std::array<int, 4> { 1, 4, 1, 1 }));

    m_menus = 0;
    Press (m_graphics, 3);
    EXPECT_EQ (m_menus, 0);
    EXPECT_EQ (std::tie (gToolState.m_tool, gToolState.m_kind, gToolState.m_code), std::make_tuple (1, 9, 3));
    EXPECT_EQ (m_graphics.m_cell, 3);
}

// A line option chosen from the box with Ctrl and a selection reaches the
// selection as the option's command.
TEST_F (SymbolToolBoxesTest, LineOptionFromTheBoxAppliesToTheSelection)
{
    TaskFixture::Build (m_score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    TaskFixture::Select (m_score, 0, 0, 0);
    InstallRecordingMakers();
    gRecordedTasks.clear();
    m_answer = 3;
    Press (m_graphics, 7, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (gLineStyle, 2);
    EXPECT_EQ (gRecordedTasks, std::vector<TRecordedTask> { Recorded ("CPenTask", "Pen Task", 0x3519, -1, "keep") });
}

// Each guitar cell publishes its variant: fingers as they are, strings and
// bends from 0, "Slide" 32, "Vibrato" 7 whatever the wave, the barres 0 and 1.
TEST_F (SymbolToolBoxesTest, GuitarCellsPublishTheirVariant)
{
    const std::pair<int, int> cases[] = {
        { 0, 0 }, { 7, 7 }, { 8, 0 }, { 15, 7 }, { 16, 0 }, { 22, 6 }, { 23, 32 }, { 24, 7 }, { 25, 0 }, { 26, 1 },
    };
    for (const auto& [cell, variant] : cases)
    {
        SCOPED_TRACE (cell);
        Press (m_guitar, cell);
        EXPECT_EQ (m_guitar.PublishTool(), variant);
        EXPECT_EQ (std::tie (gToolState.m_kind, gToolState.m_code, gToolState.m_sub),
                   std::make_tuple (CToolBox::GUITAR_KIND, cell, variant));
    }
}

// "Vibrato" asks for the wave first: a choice sets gVibratoWave, Escape
// keeps it, and the variant is 7 both times; no other cell asks.
TEST_F (SymbolToolBoxesTest, VibratoCellChoosesTheWave)
{
    struct TCase
    {
        int cell;
        int answer;
        int menus;
        int wave;
    };
    const TCase cases[] = { { 24, 4, 1, 3 }, { 24, 0, 1, 3 }, { 23, 6, 0, 3 }, { 24, 7, 1, 6 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell * 10 + c.answer);
        m_menus = 0;
        m_answer = c.answer;
        m_guitar.SelectCell (c.cell);
        EXPECT_EQ (m_menus, c.menus);
        EXPECT_EQ (gVibratoWave, c.wave);
        EXPECT_EQ (m_guitar.m_sub, c.cell == 24 ? 7 : 32);
    }
    EXPECT_EQ (gJazzWave, 6);
}

// A guitar cell outside the box keeps the variant and the cell.
TEST_F (SymbolToolBoxesTest, GuitarCellOutsideTheBoxChangesNothing)
{
    m_guitar.SelectCell (23);
    for (int cell : { -1, 27, 63 })
    {
        m_guitar.SelectCell (cell);
        EXPECT_EQ (m_guitar.m_sub, 32);
        EXPECT_EQ (m_guitar.m_cell, 23);
    }
    EXPECT_EQ (m_menus, 0);
}

// The drum box's grace cell asks for the count after it became the tool;
// choice n stores n, Escape keeps the count; other cells do not ask.
TEST_F (SymbolToolBoxesTest, DrumGraceCellChoosesTheCount)
{
    struct TCase
    {
        int cell;
        int answer;
        int menus;
        int count;
    };
    const TCase cases[] = { { 0, 3, 1, 3 }, { 0, 0, 1, 3 }, { 1, 5, 0, 3 }, { 0, 8, 1, 8 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell * 10 + c.answer);
        m_menus = 0;
        m_answer = c.answer;
        Press (m_drums, c.cell);
        EXPECT_EQ (m_menus, c.menus);
        EXPECT_EQ (gGraceCount, c.count);
        EXPECT_EQ (std::tie (gToolState.m_kind, gToolState.m_code), std::make_tuple (CToolBox::DRUMS_KIND, c.cell));
    }
}

// The jazz box asks for the wave on "Wave" only; the jazz tool's wave
// starts at 6 and Escape keeps it.
TEST_F (SymbolToolBoxesTest, JazzWaveCellChoosesTheWave)
{
    struct TCase
    {
        int cell;
        int answer;
        int menus;
        int wave;
    };
    const TCase cases[] = { { 12, 0, 1, 6 }, { 12, 2, 1, 1 }, { 11, 5, 0, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cell * 10 + c.answer);
        m_menus = 0;
        m_answer = c.answer;
        Press (m_jazz, c.cell);
        EXPECT_EQ (m_menus, c.menus);
        EXPECT_EQ (gJazzWave, c.wave);
        EXPECT_EQ (std::tie (gToolState.m_kind, gToolState.m_code), std::make_tuple (CToolBox::JAZZ_KIND, c.cell));
    }
    EXPECT_EQ (gVibratoWave, 0);
}

// The jazz icons are the symbols 70-82 drawn through the artist: one glyph
// a cell, from the symbols' metric rows, horizontally inside its cell.
TEST_F (SymbolToolBoxesTest, JazzCellsDrawTheirSymbolsThroughTheArtist)
{
    CRecordingArtist artist;
    gArtist = &artist;
    juce::Image image (juce::Image::ARGB, m_jazz.getWidth(), m_jazz.getHeight(), true);
    {
        juce::Graphics g (image);
        m_jazz.paint (g);
    }
    const auto glyphs = artist.Named ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 13u) << artist.Dump();
    const std::uint16_t expected[] = { 0xE5E0, 0xE5D0, 0xE5D1, 0xE5EC, 0xE5D4, 0xE5D7, 0xE5DA,
                                       0xE5DD, 0xE5E1, 0xE5E2, 0xE5E3, 0xE5E4, 0xEAB4 };
    for (int cell = 0; cell < 13; ++cell)
    {
        SCOPED_TRACE (cell);
        const auto& call = glyphs[static_cast<size_t> (cell)];
        const auto rect = m_jazz.GetCellRect (cell);
        EXPECT_EQ (call.m_args[2], expected[cell]);
        EXPECT_GE (call.m_args[0], rect.getX());
        EXPECT_LT (call.m_args[0], rect.getRight());
    }
    EXPECT_EQ (CJazzTools::GlyphOfCode (13), 0);
    EXPECT_EQ (CJazzTools::GlyphOfCode (-1), 0);
}
