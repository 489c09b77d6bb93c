// The chord frame dialog's large frame pane on its own, 300 x 200 as the
// dialog holds it (wider where a frame claims more strings than fit): what
// a press in its grid and on its fingering rectangles does to the frame,
// where presses change nothing, and what it draws.

#include "items/CGuitarFrame.h"
#include "model/items/ItemTypes.h"
#include "render/ChordTables.h"
#include "support/CFontTestSetup.h"
#include "support/MouseEvents.h"
#include "support/TaskFixture.h"
#include "ui/itemdialogs/CFramePane.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int FRAME_PANE_WIDTH = 300;
    constexpr int FRAME_PANE_HEIGHT = 200;

    class CFramePaneTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            m_frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
            m_frame.InitNew();
            m_pane.setSize (FRAME_PANE_WIDTH, FRAME_PANE_HEIGHT);
            m_pane.SetFrame (&m_frame, nullptr);
            m_pane.LayOut();
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        void PressAt (juce::Point<int> at, bool shift = false)
        {
            juce::ModifierKeys mods (juce::ModifierKeys::leftButtonModifier
                                     | (shift ? juce::ModifierKeys::shiftModifier : 0));
            m_pane.mouseDown (MouseEvents::At (m_pane, at, mods));
        }

        // A press in the middle of a string's row (0 the row above the nut).
        void Press (int string, int row, bool shift = false)
        {
            m_pane.LayOut();
            PressAt (m_pane.GetCellRect (string, row).getCentre(), shift);
        }

        juce::Image Picture()
        {
            return m_pane.createComponentSnapshot (m_pane.getLocalBounds(), true, 1.0f);
        }

        // Strings are stored from the last one drawn.
        int Fret (int string) const { return m_frame.m_fretPos[m_frame.m_numStrings - 1 - string]; }
        int Barre (int string) const { return m_frame.m_barre[m_frame.m_numStrings - 1 - string]; }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CGuitarFrame m_frame {};
        CFramePane m_pane;
    };
}

// The row above the nut cycles a string open, muted, not played and open
// again; a fret row sets the dot; Shift-clicks on fret 2 of two strings
// start a barre at fret 2 from each, and a plain click clears its string's
// barre. A known tuning's frame is identified again as the library does.
TEST_F (CFramePaneTest, GridPressesEditTheFrame)
{
    m_frame.m_uniqueID = 0;
    std::vector<int> cycle;
    for (int k = 0; k < 3; ++k)
    {
        Press (0, 0);
        cycle.push_back (Fret (0));
    }
    EXPECT_EQ (cycle, (std::vector<int> { -1, -2, 0 }));
    EXPECT_EQ (m_frame.m_uniqueID, gChordSuffixes[0].intervals);

    struct TPress
    {
        int string;
        int row;
        bool shift;
        int fret;     // the string's fret after it
        int barre;    // the string's barre after it
    };
    const TPress presses[] = {
        { 2, 3, false, 3, 0 },
        { 1, 2, true, 2, 2 },
        { 4, 2, true, 2, 2 },
        { 5, 4, false, 4, 0 },
        { 5, 0, true, 0, 0 },     // the top row never starts a barre
        { 1, 3, false, 3, 0 },    // a plain click clears the barre
    };
    for (const TPress& p : presses)
    {
        SCOPED_TRACE (testing::Message() << "string " << p.string << " row " << p.row);
        Press (p.string, p.row, p.shift);
        EXPECT_EQ (Fret (p.string), p.fret);
        EXPECT_EQ (Barre (p.string), p.barre);
    }
    EXPECT_EQ (Barre (4), 2) << "the other string keeps its barre";
}

// Presses above the row above the nut, below the last fret row, beside the
// outer strings' columns and between the grid and the fingering
// rectangles change no byte of the frame.
TEST_F (CFramePaneTest, PressesOutsideTheGridChangeNothing)
{
    m_frame.m_fretPos[2] = 1;
    const CGuitarFrame kept = m_frame;
    const juce::Rectangle<int> first = m_pane.GetCellRect (0, 0);
    const juce::Rectangle<int> last = m_pane.GetCellRect (5, m_frame.m_numFrets);
    const juce::Point<int> outside[] = {
        { first.getCentreX(), first.getY() - 1 },                // above the top row
        { first.getCentreX(), last.getBottom() },                // just below the last fret row
        { first.getX() - 1, first.getCentreY() + 40 },           // left of the first string
        { last.getRight(), last.getCentreY() },                  // right of the last string
        { 1, 1 },
        { FRAME_PANE_WIDTH - 2, FRAME_PANE_HEIGHT - 2 },
    };
    for (const juce::Point<int> at : outside)
    {
        PressAt (at);
        EXPECT_EQ (std::memcmp (&m_frame, &kept, sizeof (CGuitarFrame)), 0) << at.toString();
    }
}

// A frame claiming 40 strings is drawn and hit over as many strings as
// its arrays hold: 16 fingering rectangles are drawn, a press right of the
// 16th string or on where a 17th rectangle would be changes nothing, and
// the 16th string is still edited in its own entry.
TEST_F (CFramePaneTest, AFrameClaimingFortyStrings)
{
    m_pane.setSize (600, FRAME_PANE_HEIGHT);
    m_frame.m_numStrings = 40;
    m_pane.LayOut();
    ASSERT_EQ (m_pane.StringCount(), CGuitarFrame::MAX_STRINGS);
    int menus = 0;
    gToolMenuLinks.showMenu = [&menus] (const juce::PopupMenu&) { ++menus; return 7; };
    const juce::Image picture = Picture();
    const juce::Colour background (CFramePane::BACKGROUND);
    const auto shaded = [&picture, background] (juce::Rectangle<int> box) {
        return picture.getPixelAt (box.getX() + 2, box.getY() + 2) != background;
    };
    EXPECT_TRUE (shaded (m_pane.m_fingerRects[15]));
    EXPECT_FALSE (shaded (m_pane.m_fingerRects[16])) << "a 17th fingering rectangle is drawn";

    const CGuitarFrame kept = m_frame;
    const juce::Rectangle<int> past = m_pane.GetCellRect (16, 2);
    PressAt (past.getCentre());
    PressAt (m_pane.m_fingerRects[16].getCentre());
    PressAt (m_pane.m_fingerRects[19].getCentre());
    EXPECT_EQ (menus, 0);
    EXPECT_EQ (std::memcmp (&m_frame, &kept, sizeof (CGuitarFrame)), 0);

    Press (15, 2);
    EXPECT_EQ (m_frame.m_fretPos[0], 2) << "the last string drawn is the first stored";
    PressAt (m_pane.m_fingerRects[15].getCentre());
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (m_frame.m_fingerPos[15], CGuitarFrame::THUMB);
}

// The fingering menu offers "None", "0"-"4" and "T" with the string's
// finger ticked; a choice n stores n - 1, a dismissed menu nothing.
TEST_F (CFramePaneTest, FingeringMenu)
{
    int answer = 0;
    int ticked = -1;
    juce::StringArray offered;
    gToolMenuLinks.showMenu = [&] (const juce::PopupMenu& menu) {
        ticked = -1;
        offered.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            offered.add (it.getItem().text);
            if (it.getItem().isTicked)
                ticked = it.getItem().itemID;
        }
        return answer;
    };
    struct TCase
    {
        int answer;
        int tickedBefore;
        int stored;
    };
    const TCase cases[] = { { 7, 1, 6 }, { 3, 7, 2 }, { 0, 3, 2 }, { 1, 3, 0 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.answer);
        answer = c.answer;
        PressAt (m_pane.m_fingerRects[2].getCentre());
        EXPECT_EQ (offered, juce::StringArray ({ "None", "0", "1", "2", "3", "4", "T" }));
        EXPECT_EQ (ticked, c.tickedBefore);
        EXPECT_EQ (m_frame.m_fingerPos[2], c.stored);
    }
    for (int s = 0; s < CGuitarFrame::MAX_STRINGS; ++s)
        EXPECT_EQ (m_frame.m_fretPos[s], 0) << "the menu leaves the grid alone";
}

// The drawing: a dot pressed onto fret 2 shows as dark pixels beside the
// string's line in that row, and a finger shows as dark text in its
// rectangle; the drawing leaves the frame's bytes as they were.
TEST_F (CFramePaneTest, DrawsDotsAndFingers)
{
    const juce::Rectangle<int> cell = m_pane.GetCellRect (3, 2);
    const auto darkBeside = [this, cell] {
        const juce::Image picture = Picture();
        return picture.getPixelAt (cell.getCentreX() + 5, cell.getCentreY()).getBrightness() < 0.4f;
    };
    EXPECT_FALSE (darkBeside());
    Press (3, 2);
    EXPECT_TRUE (darkBeside()) << "no dot drawn at fret 2";

    const auto inked = [this] (juce::Rectangle<int> box) {
        const juce::Image picture = Picture();
        int dark = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                dark += picture.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
        return dark;
    };
    const juce::Rectangle<int> box = m_pane.m_fingerRects[1];
    const int before = inked (box);
    m_frame.m_fingerPos[1] = 4;
    const CGuitarFrame kept = m_frame;
    EXPECT_GT (inked (box), before + 5) << "the finger \"3\" is not drawn";
    EXPECT_EQ (std::memcmp (&m_frame, &kept, sizeof (CGuitarFrame)), 0);
}
