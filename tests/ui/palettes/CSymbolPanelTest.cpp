// The symbol page: its palette layout written and read ("ToolPanel" with
// "Version" and "Palette" children), sections moved to another place, the
// current box kept across a new layout, and the stack's scrolling.

#include "app/ProgramGlobals.h"
#include "support/SymbolPageTest.h"
#include "notation/TToolState.h"
#include "render/UiNameTables.h"
#include "support/MouseEvents.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // The kinds table's order, the page's default from the top.
    const std::vector<int> TABLE_ORDER { 12, 0, 1, 2, 3, 8, 11, 10, 9, 4, 5, 7, 6 };

    class CSymbolPanelTest : public SymbolPageTest
    {
    protected:
        // The kinds from the top.
        std::vector<int> Kinds() const
        {
            std::vector<int> kinds;
            for (const auto& section : m_page->m_sections)
                kinds.push_back (section.m_kind);
            return kinds;
        }

        // The open states from the top, 0 or 1.
        std::vector<int> OpenStates() const
        {
            std::vector<int> open;
            for (const auto& section : m_page->m_sections)
                open.push_back (section.m_bOpen ? 1 : 0);
            return open;
        }

        // Reads a layout given as XML text.
        void Read (const char* xml)
        {
            const auto element = juce::parseXML (juce::String (xml));
            ASSERT_NE (element, nullptr) << xml;
            ReadPaletteLayout (*m_page, *element);
        }

        // Each section holds its kind's box, titled, and the stack runs
        // down from the scroll offset without overlaps.
        void ExpectSectionsHoldTheirBoxes() const
        {
            int y = gSymbolScroll + CSymbolPanel::SECTION_TOP;
            for (const auto& section : m_page->m_sections)
            {
                const CToolBox* box = m_page->GetBox (section.m_kind);
                ASSERT_NE (box, nullptr);
                EXPECT_EQ (box->getParentComponent(), &section) << section.m_kind;
                EXPECT_EQ (box->isVisible(), section.m_bOpen) << section.m_kind;
                EXPECT_EQ (section.GetTitle(), FindToolBoxInfo (section.m_kind).name);
                EXPECT_EQ (section.getY(), y) << section.m_kind;
                y = section.getBottom() + CSymbolPanel::SECTION_GAP;
            }
        }

    };
}

// The default layout: "Version" 1 and thirteen "Palette" children in the
// kinds table's order, the first four open. Children the element had before
// are gone.
TEST_F (CSymbolPanelTest, DefaultLayoutWritten)
{
    juce::XmlElement element ("ToolPanel");
    element.createNewChildElement ("Palette")->setAttribute ("type", 5);
    element.createNewChildElement ("Other");
    WritePaletteLayout (*m_page, element);

    EXPECT_EQ (element.getStringAttribute ("Version"), "1");
    ASSERT_EQ (element.getNumChildElements(), 13);

    const std::vector<int> open { 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (int i = 0; i < 13; ++i)
    {
        const auto* palette = element.getChildElement (i);
        EXPECT_EQ (palette->getTagName(), "Palette");
        EXPECT_EQ (palette->getStringAttribute ("type"), juce::String (TABLE_ORDER[static_cast<size_t> (i)])) << i;
        EXPECT_EQ (palette->getStringAttribute ("open"), juce::String (open[static_cast<size_t> (i)])) << i;
    }
    ExpectSectionsHoldTheirBoxes();
}

// Layouts read over a page that may hold another layout first: named kinds
// go to the top in their order, the rest follow closed in table order;
// unknown, missing and repeated types are skipped; a missing "open" keeps
// the open state of the place it lands on; another "Version" starts from
// the default order, and no "Palette" child changes no order.
TEST_F (CSymbolPanelTest, LayoutsRead)
{
    struct TCase
    {
        const char* name;
        const char* before;   // read first, when given
        const char* xml;
        std::vector<int> kinds;
        std::vector<int> open;
    };

    const char* dynamicsFirst = R"(<ToolPanel Version="1"><Palette type="8" open="1"/></ToolPanel>)";
    const char* drumsLastOpen = R"(<ToolPanel Version="1"><Palette type="12" open="0"/><Palette type="0" open="0"/>
        <Palette type="1" open="0"/><Palette type="2" open="0"/><Palette type="3" open="0"/><Palette type="8" open="0"/>
        <Palette type="11" open="0"/><Palette type="10" open="0"/><Palette type="9" open="0"/><Palette type="4" open="0"/>
        <Palette type="5" open="0"/><Palette type="7" open="0"/><Palette type="6" open="1"/></ToolPanel>)";

    const TCase cases[] = {
        { "only dynamics", nullptr, dynamicsFirst,
          { 8, 12, 0, 1, 2, 3, 11, 10, 9, 4, 5, 7, 6 }, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "ornaments twice and an unknown type", nullptr,
          R"(<ToolPanel Version="1"><Palette type="3" open="1"/><Palette type="3" open="0"/><Palette type="99" open="1"/></ToolPanel>)",
          { 3, 12, 0, 1, 2, 8, 11, 10, 9, 4, 5, 7, 6 }, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "missing and bad types, tag in another case, open missing", nullptr,
          R"(<ToolPanel Version="1"><Palette open="1"/><Palette type="x"/><Palette type="-1"/><Palette type="4" open="0"/><palette type="9"/><Note type="2"/></ToolPanel>)",
          { 4, 9, 12, 0, 1, 2, 3, 8, 11, 10, 5, 7, 6 }, { 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "another version starts from the default order", dynamicsFirst,
          R"(<ToolPanel Version="2"/>)", TABLE_ORDER, { 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "another version, open missing: the default's open state", drumsLastOpen,
          R"(<ToolPanel Version="7"><Palette type="6"/></ToolPanel>)",
          { 6, 12, 0, 1, 2, 3, 8, 11, 10, 9, 4, 5, 7 }, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "no palettes keep the order", dynamicsFirst, R"(<ToolPanel Version="1"/>)",
          { 8, 12, 0, 1, 2, 3, 11, 10, 9, 4, 5, 7, 6 }, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "no version is read as it stands", nullptr, R"(<ToolPanel><Palette type="7" open="1"/></ToolPanel>)",
          { 7, 12, 0, 1, 2, 3, 8, 11, 10, 9, 4, 5, 6 }, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        m_page->ResetOrder();
        if (test.before != nullptr)
            Read (test.before);
        Read (test.xml);
        EXPECT_EQ (Kinds(), test.kinds);
        EXPECT_EQ (OpenStates(), test.open);
        ExpectSectionsHoldTheirBoxes();
    }
}

// What is written reads back to the same layout, and writes again the same.
TEST_F (CSymbolPanelTest, LayoutRoundTrip)
{
    Read (R"(<ToolPanel Version="1"><Palette type="5" open="1"/><Palette type="12" open="1"/><Palette type="0" open="0"/></ToolPanel>)");
    juce::XmlElement first ("ToolPanel");
    WritePaletteLayout (*m_page, first);

    m_page->ResetOrder();
    ReadPaletteLayout (*m_page, first);
    juce::XmlElement second ("ToolPanel");
    WritePaletteLayout (*m_page, second);

    EXPECT_TRUE (first.isEquivalentTo (&second, false)) << first.toString() << second.toString();
    EXPECT_EQ (Kinds(), (std::vector<int> { 5, 12, 0, 1, 2, 3, 8, 11, 10, 9, 4, 7, 6 }));
}

// A new layout keeps the current box current: its section wears the mark
// wherever it lands.
TEST_F (CSymbolPanelTest, CurrentBoxSurvivesANewLayout)
{
    ASSERT_NE (m_page->MakeBoxCurrent (3), nullptr);
    EXPECT_EQ (m_page->MarkedSection(), &m_page->m_sections[4]);

    Read (R"(<ToolPanel Version="1"><Palette type="6" open="1"/><Palette type="3" open="1"/></ToolPanel>)");
    EXPECT_EQ (m_page->m_curKind, 3);
    EXPECT_EQ (m_page->MarkedSection(), &m_page->m_sections[1]);
    for (size_t i = 0; i < m_page->m_sections.size(); ++i)
        EXPECT_EQ (m_page->m_sections[i].m_bFlatOutline, i == 1) << i;
}

// Boxes by kind, and which kinds can become current: never the mixer, never
// a kind outside 0-12.
TEST_F (CSymbolPanelTest, BoxesByKind)
{
    for (int kind = 0; kind < 13; ++kind)
    {
        ASSERT_NE (m_page->GetBox (kind), nullptr) << kind;
        EXPECT_EQ (m_page->GetBox (kind)->m_kind, kind);
    }
    EXPECT_EQ (m_page->GetBox (-1), nullptr);
    EXPECT_EQ (m_page->GetBox (13), nullptr);
    EXPECT_EQ (gSymbolPanel, m_page.get());
    EXPECT_EQ (gPaletteNoteTools, m_page->GetBox (0));

    m_page->MakeBoxCurrent (2);
    EXPECT_EQ (m_page->MakeBoxCurrent (12), nullptr);
    EXPECT_EQ (m_page->MakeBoxCurrent (15), nullptr);
    EXPECT_EQ (m_page->m_curKind, 2) << "the mixer and unknown kinds leave the current box";
    EXPECT_EQ (m_page->m_pCurBox, m_page->GetBox (2));
    EXPECT_EQ (m_page->FindBox (12), nullptr);
}

// A section dropped at a y goes in front of the first section whose bottom
// lies below it, or last; the sections between close up, and the moved
// section's box becomes current.
TEST_F (CSymbolPanelTest, SectionsMoved)
{
    struct TCase
    {
        const char* name;
        int from;
        int dropBelowSection;   // the drop y lies on this section's last pixel row; -1: above all
        std::vector<int> kinds;
    };

    const TCase cases[] = {
        { "dynamics to the top", 5, -1, { 8, 12, 0, 1, 2, 3, 11, 10, 9, 4, 5, 7, 6 } },
        { "the mixer below the groups", 0, 2, { 0, 1, 12, 2, 3, 8, 11, 10, 9, 4, 5, 7, 6 } },
        { "notes to the bottom", 1, 12, { 12, 1, 2, 3, 8, 11, 10, 9, 4, 5, 7, 6, 0 } },
        { "drums onto their own place", 12, 12, TABLE_ORDER },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        m_page->ResetOrder();
        m_page->Layout();
        const int movedKind = m_page->m_sections[static_cast<size_t> (test.from)].m_kind;
        const int dropY = test.dropBelowSection < 0 ? 0
                              : m_page->m_sections[static_cast<size_t> (test.dropBelowSection)].getBottom() - 1;
        const bool wasOpen = m_page->m_sections[static_cast<size_t> (test.from)].m_bOpen;

        m_page->MoveSection (m_page->m_sections[static_cast<size_t> (test.from)], dropY);

        EXPECT_EQ (Kinds(), test.kinds);
        const CTBContainer* moved = nullptr;
        for (const auto& section : m_page->m_sections)
            if (section.m_kind == movedKind)
                moved = &section;
        ASSERT_NE (moved, nullptr);
        EXPECT_EQ (moved->m_bOpen, wasOpen) << "the open state moves with the section";
        if (movedKind != CSymbolPanel::MIXER_KIND)
        {
            EXPECT_EQ (m_page->MarkedSection(), moved);
            EXPECT_EQ (m_page->m_curKind, movedKind);
        }
        ExpectSectionsHoldTheirBoxes();
    }
}

// The stack scrolls within -500..0: the wheel by 20 pixels (up toward 0),
// a drag of the page by the pointer's distance from the press.
TEST_F (CSymbolPanelTest, Scrolling)
{
    struct TCase
    {
        const char* name;
        int start;
        float wheelY;   // 0: a drag instead
        int dragY;
        int expected;
    };

    const TCase cases[] = {
        { "wheel up from -10 stops at 0", -10, 1.0f, 0, 0 },
        { "wheel up", -100, 0.5f, 0, -80 },
        { "wheel down", -100, -0.5f, 0, -120 },
        { "wheel down from -490 stops at -500", -490, -1.0f, 0, -500 },
        { "drag down past the top", -40, 0.0f, 70, 0 },
        { "drag up", -40, 0.0f, -70, -110 },
        { "drag up past the end", -40, 0.0f, -900, -500 },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        m_page->ScrollTo (test.start);
        const juce::Point<int> press (200, 300);

        if (test.wheelY != 0.0f)
        {
            juce::MouseWheelDetails wheel {};
            wheel.deltaY = test.wheelY;
            m_page->mouseWheelMove (MouseEvents::At (*m_page, press), wheel);
        }
        else
        {
            m_page->mouseDown (MouseEvents::At (*m_page, press));
            m_page->mouseDrag (MouseEvents::At (*m_page, press + juce::Point<int> (0, test.dragY), {}, 1, press));
        }

        EXPECT_EQ (gSymbolScroll, test.expected);
        EXPECT_EQ (m_page->m_sections[0].getY(), test.expected + CSymbolPanel::SECTION_TOP);
    }
}

// A vertical swipe scrolls as the wheel; a swipe to the left is the tool
// panel's closing swipe, not a scroll.
TEST_F (CSymbolPanelTest, SwipesScrollOrClose)
{
    int closes = 0;
    gToolPanelShellLinks.clickPanelButton = [&closes] { ++closes; };
    m_page->ScrollTo (-100);

    m_page->GesturePan (MouseEvents::At (*m_page, { 10, 10 }), 0.0f, 90.0f);
    EXPECT_EQ (gSymbolScroll, -80);
    m_page->GesturePan (MouseEvents::At (*m_page, { 10, 10 }), 10.0f, -300.0f);
    EXPECT_EQ (gSymbolScroll, -100);
    EXPECT_EQ (closes, 0);

    m_page->GesturePan (MouseEvents::At (*m_page, { 10, 10 }), -300.0f, -10.0f);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (gSymbolScroll, -100);
}
