// The quick symbols: a copy of the tool panel's symbol page that shows its
// open sections in the same order, stacked from the top, with detached
// quick-copy boxes that keep the page's current cells unlit.

#include "app/ProgramGlobals.h"
#include "support/SymbolPageTest.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CQuickSymbols.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    class CQuickSymbolsTest : public SymbolPageTest
    {
    };
}

// A page with dynamics open at the top, notes closed and ornaments open
// third: the copy has the same order, shows only the open sections one
// under the other and is as tall as they are; its boxes carry the page's
// state, detached, and light no cell. The page stays the tool panel's.
TEST_F (CQuickSymbolsTest, CopiesThePageShowingItsOpenSections)
{
    const auto layout = juce::parseXML (R"(<ToolPanel Version="1"><Palette type="8" open="1"/><Palette type="0" open="0"/><Palette type="3" open="1"/></ToolPanel>)");
    ReadPaletteLayout (*m_page, *layout);
    m_page->GetBox (8)->SelectCell (7);
    m_page->GetBox (8)->m_sub = 4;

    CQuickSymbols quick;
    EXPECT_EQ (gSymbolPanel, m_page.get());

    int y = CSymbolPanel::SECTION_TOP;
    for (size_t i = 0; i < quick.m_sections.size(); ++i)
    {
        const CTBContainer& section = quick.m_sections[i];
        EXPECT_EQ (section.m_kind, m_page->m_sections[i].m_kind) << i;
        EXPECT_EQ (section.isVisible(), i == 0 || i == 2) << i;
        bool self = true, children = false;
        section.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self) << "sections keep their place";
        EXPECT_TRUE (children) << "the boxes take clicks";
        if (! section.isVisible())
            continue;
        EXPECT_EQ (section.getPosition(), juce::Point<int> (CSymbolPanel::SECTION_LEFT, y)) << i;
        EXPECT_EQ (section.getWidth(), section.GetBox()->getWidth() + 2 * CTBContainer::INSET + 1) << i;
        y = section.getBottom() + CSymbolPanel::SECTION_GAP;
    }
    EXPECT_EQ (quick.getHeight(), y);
    EXPECT_EQ (quick.getWidth(), CQuickSymbols::POPOVER_WIDTH);

    const CToolBox* dynamics = quick.GetBox (8);
    EXPECT_EQ (dynamics->m_cell, 7);
    EXPECT_EQ (dynamics->m_sub, 4);
    for (int kind = 0; kind < 13; ++kind)
    {
        const CToolBox* box = quick.GetBox (kind);
        EXPECT_TRUE (box->m_bDetached) << kind;
        EXPECT_EQ (box->m_bQuickCopy, kind != CSymbolPanel::MIXER_KIND) << kind;
    }
    for (int kind : { 8, 3 })
        EXPECT_TRUE (std::all_of (quick.GetBox (kind)->m_selected.begin(), quick.GetBox (kind)->m_selected.end(),
                                  [] (auto lit) { return lit == 0; })) << kind;
    EXPECT_EQ (m_page->GetBox (8)->m_selected[7], 1) << "the page's own box keeps its highlight";
    for (const auto* button : { &quick.GetNoteBox()->m_articulationBtn, &quick.GetNoteBox()->m_settingsBtn,
                                &quick.GetNoteBox()->m_stepInputBtn })
        EXPECT_FALSE (button->isVisible()) << "the note box's copy shows no buttons";
    EXPECT_EQ (gPaletteNoteTools, m_page->GetNoteBox()) << "the copy's note box is not the panel's";
}

// Without the tool panel's page there is nothing to copy and nothing opens.
TEST_F (CQuickSymbolsTest, NothingWithoutThePage)
{
    m_page.reset();
    EXPECT_EQ (gSymbolPanel, nullptr);
    EXPECT_FALSE (ShowQuickSymbols ({ 100, 100 }));
}
