// The symbol page's palette layout in the assembled program: kept with a
// score across saving and opening while "Save palette positions with score"
// is on and not at all while it is off, stored by "Save Tool Palettes State"
// and written at quit into "Preferences.settings"; and the quick symbols
// opening at the mouse with "P".

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "platform/DataFolders.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "support/MouseEvents.h"
#include "support/ProgramFixture.h"
#include "ui/palettes/CQuickSymbols.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class PaletteLayoutScenariosTest : public ProgramFixture
    {
    protected:
        // The symbol page of the tool panel that New Score opened.
        static CSymbolPanel* ShownSymbolPage()
        {
            if (! RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing(); }))
                return nullptr;
            return &gToolPanelPane->m_symbolPage;
        }

        // A press and release of the left button on a section at a point of
        // its own.
        static void ClickSection (CTBContainer& section, juce::Point<int> at)
        {
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            section.mouseDown (MouseEvents::At (section, at, left));
            section.mouseUp (MouseEvents::At (section, at, left));
        }

        // A section's title dragged with the left button to the top of the
        // page (each event made when it happens, as the section moves).
        static void DragSectionToTop (CTBContainer& section)
        {
            const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
            const juce::Point<int> from = section.getPosition() + juce::Point<int> (40, 11);
            const juce::Point<int> to (from.x, 11);
            section.mouseDown (MouseEvents::At (section, from - section.getPosition(), left));
            section.mouseDrag (MouseEvents::At (section, to - section.getPosition(), left, 1, from - section.getPosition()));
            section.mouseUp (MouseEvents::At (section, to - section.getPosition(), left, 1, from - section.getPosition()));
        }

        // The kinds from the top.
        static std::vector<int> Kinds (const CSymbolPanel& page)
        {
            std::vector<int> kinds;
            for (const auto& section : page.m_sections)
                kinds.push_back (section.m_kind);
            return kinds;
        }

        // The "ToolPanel" element under a saved score's "Settings", or none
        // (the file is compressed XML).
        static std::unique_ptr<juce::XmlElement> StoredLayout (const juce::File& file)
        {
            juce::FileInputStream in (file);
            juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
            const auto root = juce::parseXML (zip.readEntireStreamAsString());
            if (root == nullptr)
                return nullptr;
            for (const auto* settings : root->getChildWithTagNameIterator ("Settings"))
                if (const auto* layout = settings->getChildByName ("ToolPanel"))
                    return std::make_unique<juce::XmlElement> (*layout);
            return nullptr;
        }
    };
}

// The notes closed with their mark and the dynamics dragged to the top,
// the score saved, closed, the page put back to its default order and the
// score opened again: with the preference on the file holds the layout and
// opening it brings it back; with it off the file holds none and the page
// keeps its order.
TEST_F (PaletteLayoutScenariosTest, ScoreKeepsTheLayoutWithThePreference)
{
    const std::vector<int> defaultOrder { 12, 0, 1, 2, 3, 8, 11, 10, 9, 4, 5, 7, 6 };
    const std::vector<int> arranged { 8, 12, 0, 1, 2, 3, 11, 10, 9, 4, 5, 7, 6 };

    for (const bool keep : { true, false })
    {
        SCOPED_TRACE (keep ? "kept with the score" : "not kept");
        gPrefs.m_palettesWithScore = keep;
        ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
        CSymbolPanel* page = ShownSymbolPage();
        ASSERT_NE (page, nullptr);
        page->ResetOrder();
        page->Layout();

        CTBContainer& notes = page->m_sections[1];
        ClickSection (notes, { notes.getWidth() - 8, 11 });
        ASSERT_FALSE (notes.m_bOpen);
        DragSectionToTop (page->m_sections[5]);
        ASSERT_EQ (Kinds (*page), arranged);

        const auto file = m_root.getChildFile (keep ? "Kept.stvx" : "Plain.stvx");
        AnswerFileChooser (file);
        ASSERT_TRUE (Perform (CMD_SAVE_AS));
        ASSERT_TRUE (file.existsAsFile());
        ASSERT_TRUE (Perform (CMD_CLOSE));
        ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 0);

        const auto stored = StoredLayout (file);
        ASSERT_EQ (stored != nullptr, keep);
        if (keep)
        {
            EXPECT_EQ (stored->getChildElement (0)->getIntAttribute ("type"), 8);
            EXPECT_EQ (stored->getChildElement (2)->getIntAttribute ("open"), 0) << "the notes closed";
        }

        page->ResetOrder();
        page->Layout();
        ASSERT_TRUE (OpenScore (file));
        RunPostedMessages();
        EXPECT_EQ (Kinds (*page), keep ? arranged : defaultOrder);
        EXPECT_EQ (page->m_sections[2].m_bOpen, ! keep) << "the notes closed, or the default's third section open";
        ASSERT_TRUE (Perform (CMD_CLOSE));
    }
}

// "Save Tool Palettes State", enabled while the page's layout is not the one
// the preferences keep, keeps it there, and quitting writes it into
// "Preferences.settings".
TEST_F (PaletteLayoutScenariosTest, QuitWritesTheStoredLayout)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CSymbolPanel* page = ShownSymbolPage();
    ASSERT_NE (page, nullptr);
    EXPECT_FALSE (IsCommandEnabled (CMD_SAVE_TOOL_PALETTES)) << "the preferences keep this layout already";
    DragSectionToTop (page->m_sections[9]);
    ASSERT_EQ (page->m_sections[0].m_kind, 4);
    EXPECT_TRUE (IsCommandEnabled (CMD_SAVE_TOOL_PALETTES));

    ASSERT_TRUE (Perform (CMD_SAVE_TOOL_PALETTES));
    ASSERT_NE (gToolPanelLayout, nullptr);
    EXPECT_EQ (gToolPanelLayout->getChildElement (0)->getIntAttribute ("type"), 4);
    EXPECT_FALSE (IsCommandEnabled (CMD_SAVE_TOOL_PALETTES));

    m_pApp->systemRequestedQuit();
    ASSERT_EQ (m_pApp->m_quits, 1);

    const auto settings = GetUserDataFile ("Preferences.settings");
    ASSERT_TRUE (settings.existsAsFile());
    const auto text = settings.loadFileAsString();
    EXPECT_TRUE (text.contains ("ToolPanel")) << text.substring (0, 400);
    EXPECT_TRUE (text.contains ("type=&quot;4&quot;") || text.contains ("type=\"4\"")) << "the stored order";
}

// "P" on the main view opens the quick symbols in a call-out at the mouse:
// the tool panel's open sections in its order. A click on an articulation
// there chooses it in the tool panel's own box, without switching the
// mouse tool, and the release closes the call-out.
TEST_F (PaletteLayoutScenariosTest, QuickSymbolsAtTheMouse)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CSymbolPanel* page = ShownSymbolPage();
    ASSERT_NE (page, nullptr);
    const int tool = gToolState.m_tool;

    ASSERT_TRUE (PressKey ("p"));

    CQuickSymbols* quick = nullptr;
    ASSERT_TRUE (RunLoopUntil ([&quick] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* callOut = dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)))
                for (auto* child : callOut->getChildren())
                    if ((quick = dynamic_cast<CQuickSymbols*> (child)) != nullptr)
                        return true;
        return false;
    }));

    for (size_t i = 0; i < page->m_sections.size(); ++i)
    {
        EXPECT_EQ (quick->m_sections[i].m_kind, page->m_sections[i].m_kind) << i;
        EXPECT_EQ (quick->m_sections[i].isVisible(), page->m_sections[i].m_bOpen) << i;
    }
    EXPECT_EQ (quick->getWidth(), CQuickSymbols::POPOVER_WIDTH);

    CToolBox& articulations = *quick->GetBox (CToolBox::ARTICULATIONS_KIND);
    ASSERT_TRUE (articulations.isShowing());
    const auto cell = articulations.GetCellRect (5).getCentre();
    const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    articulations.mouseDown (MouseEvents::At (articulations, cell, pressed));
    articulations.mouseUp (MouseEvents::At (articulations, cell, pressed));

    EXPECT_EQ (page->GetBox (CToolBox::ARTICULATIONS_KIND)->m_cell, 5);
    EXPECT_EQ (page->m_curKind, CToolBox::ARTICULATIONS_KIND);
    EXPECT_EQ (gToolState.m_kind, CToolBox::ARTICULATIONS_KIND);
    EXPECT_EQ (gToolState.m_code, 5);
    EXPECT_EQ (gToolState.m_tool, tool) << "the quick symbols leave the mouse tool";
    EXPECT_TRUE (RunLoopUntil ([] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (dynamic_cast<juce::CallOutBox*> (juce::Desktop::getInstance().getComponent (i)) != nullptr)
                return false;
        return true;
    })) << "the release closes the call-out";
}
