// The sections of the symbol page under the mouse: clicks and double clicks
// that open and close them, a press that makes their box current, and drags
// that move them to another place, each change stored in the open score
// while scores keep the palette layout.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "model/score/CScoreNavigation.h"
#include "prefs/TPrefs.h"
#include "support/MouseEvents.h"
#include "ui/palettes/CSymbolPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class CTBContainerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_page = std::make_unique<CSymbolPanel>();
            m_page->setSize (280, 900);
            gScore = &m_score;
            gPrefs.m_palettesWithScore = true;
            gToolPanelLinks.exists = [] { return gSymbolPanel != nullptr; };
            gToolPanelLinks.writeLayout = [] (juce::XmlElement& element) { WritePaletteLayout (*gSymbolPanel, element); };
        }

        void TearDown() override
        {
            gScore = nullptr;
            m_page.reset();
            ResetProgramGlobals();
        }

        CTBContainer& Section (int index) { return m_page->m_sections[static_cast<size_t> (index)]; }

        // An event of the left button on a section at a page point, pressed
        // at another page point; made when it happens, as the section may
        // have moved.
        static juce::MouseEvent At (CTBContainer& section, juce::Point<int> at, juce::Point<int> down, int clicks = 1)
        {
            const auto origin = section.getPosition();
            return MouseEvents::At (section, at - origin, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                    clicks, down - origin);
        }

        // A press and release in place, or a double click (two of each, then
        // the double click, as the framework sends them).
        void Click (CTBContainer& section, juce::Point<int> at, bool twice)
        {
            section.mouseDown (At (section, at, at));
            section.mouseUp (At (section, at, at));
            if (! twice)
                return;
            section.mouseDown (At (section, at, at, 2));
            section.mouseUp (At (section, at, at, 2));
            section.mouseDoubleClick (At (section, at, at, 2));
        }

        // A press, a drag to a point and the release there.
        void Drag (CTBContainer& section, juce::Point<int> from, juce::Point<int> to)
        {
            section.mouseDown (At (section, from, from));
            section.mouseDrag (At (section, to, from));
            section.mouseUp (At (section, to, from));
        }

        // The middle of a section's title bar, and its open/close mark.
        static juce::Point<int> Title (const CTBContainer& section) { return section.getPosition() + juce::Point<int> (40, 11); }
        static juce::Point<int> Mark (const CTBContainer& section)
        {
            return section.getPosition() + juce::Point<int> (section.getWidth() - 8, 11);
        }

        std::vector<int> Kinds() const
        {
            std::vector<int> kinds;
            for (const auto& section : m_page->m_sections)
                kinds.push_back (section.m_kind);
            return kinds;
        }

        CScore m_score;
        std::unique_ptr<CSymbolPanel> m_page;
    };
}

// Clicks on the title bar: the mark toggles, elsewhere a closed section
// opens and an open one stays; a double click outside the mark closes an
// open section, on the mark it toggles twice. A change is stored in the
// score, a click that changes nothing stores nothing.
TEST_F (CTBContainerTest, ClicksOpenAndClose)
{
    struct TCase
    {
        const char* name;
        int section;       // 0-3 start open, 4-12 closed
        bool onMark;
        bool twice;
        bool open;         // afterwards
        bool stored;
    };

    const TCase cases[] = {
        { "click on an open title", 2, false, false, true, false },
        { "click on an open section's mark", 2, true, false, false, true },
        { "click on a closed section's mark", 6, true, false, true, true },
        { "click on a closed title", 6, false, false, true, true },
        { "double click on an open title", 3, false, true, false, true },
        { "double click on an open section's mark", 3, true, true, true, true },
        { "double click on a closed title", 7, false, true, false, true },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        m_page->ResetOrder();
        m_page->Layout();
        m_score.m_pToolPanel = nullptr;
        CTBContainer& section = Section (test.section);

        Click (section, test.onMark ? Mark (section) : Title (section), test.twice);

        EXPECT_EQ (section.m_bOpen, test.open);
        EXPECT_EQ (section.GetBox()->isVisible(), test.open);
        EXPECT_EQ (section.getHeight() > CTBContainer::TITLE_HEIGHT + 1, test.open);
        EXPECT_EQ (Section (test.section + 1).getY(), section.getBottom() + CSymbolPanel::SECTION_GAP) << "laid out again";
        ASSERT_EQ (m_score.m_pToolPanel != nullptr, test.stored);
        if (test.stored)
        {
            EXPECT_EQ (m_score.m_pToolPanel->getChildElement (test.section)->getIntAttribute ("open"), test.open ? 1 : 0);
        }
    }
}

// With "PalettesWithScore" off a toggled section is not stored in the score.
TEST_F (CTBContainerTest, NothingStoredWithoutThePreference)
{
    gPrefs.m_palettesWithScore = false;
    Click (Section (1), Mark (Section (1)), false);
    EXPECT_FALSE (Section (1).m_bOpen);
    EXPECT_EQ (m_score.m_pToolPanel, nullptr);
}

// A press on the title makes the section's box current; a press on the mark
// and a press on the mixer's title do not.
TEST_F (CTBContainerTest, PressMakesTheBoxCurrent)
{
    m_page->MakeBoxCurrent (0);
    CTBContainer& articulations = Section (3);

    articulations.mouseDown (At (articulations, Mark (articulations), Mark (articulations)));
    EXPECT_EQ (m_page->m_curKind, 0);

    articulations.mouseDown (At (articulations, Title (articulations), Title (articulations)));
    EXPECT_EQ (m_page->m_curKind, 2);
    EXPECT_TRUE (articulations.m_bFlatOutline);
    EXPECT_EQ (m_page->MarkedSection(), &articulations);

    Section (0).mouseDown (At (Section (0), Title (Section (0)), Title (Section (0))));
    EXPECT_EQ (m_page->m_curKind, 2);
    EXPECT_FALSE (Section (0).m_bFlatOutline);
}

// A section dragged by 2 pixels goes back to its place: the order stays and
// nothing is stored.
TEST_F (CTBContainerTest, ShortDragMovesNothing)
{
    const auto kinds = Kinds();
    CTBContainer& section = Section (2);
    const auto place = section.getBounds();

    Drag (section, Title (section), Title (section) + juce::Point<int> (0, 2));

    EXPECT_EQ (Kinds(), kinds);
    EXPECT_EQ (section.getBounds(), place);
    EXPECT_FALSE (section.m_bDragging);
    EXPECT_EQ (m_score.m_pToolPanel, nullptr);
}

// A drag past the pixel of slack rides above the other sections and stays
// on the page; let go below the ornaments, the notes take their place after
// them, and the new order is stored in the score.
TEST_F (CTBContainerTest, DragMovesTheSection)
{
    CTBContainer& notes = Section (1);
    const auto from = Title (notes);
    // The section's top let go on the ornaments' last row.
    const juce::Point<int> drop (from.x, from.y + Section (4).getBottom() - 1 - notes.getY());

    notes.mouseDown (At (notes, from, from));
    notes.mouseDrag (At (notes, from + juce::Point<int> (0, 1), from));
    EXPECT_FALSE (notes.m_bDragging) << "one pixel is not a drag";

    notes.mouseDrag (At (notes, from + juce::Point<int> (0, -400), from));
    EXPECT_TRUE (notes.m_bDragging);
    EXPECT_EQ (notes.getY(), 0) << "kept on the page";
    EXPECT_EQ (m_page->getChildren().getLast(), &notes) << "brought to the front";

    notes.mouseDrag (At (notes, drop, from));
    notes.mouseUp (At (notes, drop, from));

    EXPECT_EQ (Kinds(), (std::vector<int> { 12, 1, 2, 3, 0, 8, 11, 10, 9, 4, 5, 7, 6 }));
    ASSERT_NE (m_score.m_pToolPanel, nullptr);
    juce::XmlElement expected ("ToolPanel");
    WritePaletteLayout (*m_page, expected);
    EXPECT_TRUE (m_score.m_pToolPanel->isEquivalentTo (&expected, false));
}
