// Items on notes in the running program: in a score brought in through
// File > Import, the notes selected with Edit > Select All and the group
// box's 8va cell Ctrl-clicked put one ottava line over them in one undo
// step, which Edit > Undo takes back; "Ottava..." in the Notes menu is
// enabled, its dialog being there. A double-click on the score's
// forte opens "Edit Dynamic"; Cancel there changes nothing and files
// nothing, and the forte's context menu offers its properties.

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "commands/ItemContextMenu.h"
#include "items/CDynamic.h"
#include "items/COttava.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/QuarterPieces.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/itemdialogs/CDynamicDlg.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int OTTAVA_DIALOG_COMMAND = 0x2575;
    constexpr int OPEN_SYMBOL_TOOLS = 0x3200;
    // The group box's 8va cell.
    constexpr int OTTAVA_ALTA_CELL = 8;

    class OttavaDynamicScenariosTest : public ProgramFixture
    {
    protected:
        // One part of two 4/4 measures of quarters, a forte under the first.
        static juce::String Document()
        {
            return QuarterPieces::Document (
                "Flute", { { "<direction placement=\"below\"><direction-type><dynamics><f/></dynamics></direction-type></direction>",
                             { "C", "E", "G", "E" } },
                           { {}, { "D", "F", "A", "C" } } });
        }

        // The live items of a type in a measure of the first track.
        static std::vector<CBarItem*> ItemsOf (int measure, TItemType type)
        {
            std::vector<CBarItem*> items;
            for (CBarItem* item : Score()->GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    items.push_back (item);
            return items;
        }

        // The symbol page's section holding a kind.
        static CTBContainer* SectionOf (int kind)
        {
            for (auto& section : gSymbolPanel->m_sections)
                if (section.m_kind == kind)
                    return &section;
            return nullptr;
        }

        // A click of the pointer at a point of the component, the Ctrl key
        // of the server's keyboard held through it when asked.
        static void Click (juce::Component& component, juce::Point<int> at, bool withCtrl = false)
        {
            EXPECT_TRUE (ClickNow (component, at, withCtrl ? juce::StringArray { "Control_L" } : juce::StringArray {}));
        }
    };
}

TEST_F (OttavaDynamicScenariosTest, EightVaOverSelectedNotesAndADynamicDialogCancelled)
{
    const auto source = m_root.getChildFile ("Octave.xml");
    ASSERT_TRUE (source.replaceWithText (Document()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    // Drawing the page settles what the first drawing learns (the meter's middle, the bar-number staff).
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_EQ (ItemsOf (0, DYNAMIC_OBJ).size(), 1u);
    ASSERT_TRUE (ItemsOf (0, OTTAVA_OBJ).empty());
    // The symbol tools, as Ctrl+Shift+S opens them.
    ASSERT_TRUE (Perform (OPEN_SYMBOL_TOOLS));
    ASSERT_TRUE (RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }));

    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    EXPECT_TRUE (IsCommandEnabled (OTTAVA_DIALOG_COMMAND)) << "Ottava... is answered by its dialog";
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    CTBContainer* groups = SectionOf (CToolBox::GROUPS_KIND);
    ASSERT_NE (groups, nullptr);
    if (! groups->m_bOpen)
        Click (*groups, { 30, 10 });
    ASSERT_TRUE (groups->m_bOpen);
    CToolBox& box = *groups->GetBox();
    ASSERT_TRUE (box.isShowing());
    Click (box, box.GetCellRect (OTTAVA_ALTA_CELL).getCentre(), true);
    RunPostedMessages();

    const auto ottavas = ItemsOf (0, OTTAVA_OBJ);
    ASSERT_EQ (ottavas.size(), 1u);
    const auto& ottava = *static_cast<COttava*> (ottavas.front());
    EXPECT_EQ (ottava.GetOttavaType(), COttava::OTTAVA_ALTA);
    EXPECT_EQ (ottava.m_endBar, 1) << "over both measures";
    EXPECT_EQ (ottava.m_pitchOffset, 12);
    EXPECT_EQ (ottava.GetStaff(), 0) << "on the flute's one staff";
    EXPECT_LT (ottava.m_vOffset, 0) << "above the staff";
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Ottava");
    // The page shows the line: its box lies on the first page.
    gArtist = &gScreenArtist;
    juce::Rectangle<int> bounds;
    Score()->GetTrkBar (0, 0)->LinkChain();   // the line is measured in its own measure
    ottava.GetBounds (bounds);
    EXPECT_FALSE (bounds.isEmpty());
    EXPECT_TRUE (PagePane (0)->getLocalBounds().intersects (bounds)) << bounds.toString();
    RunPostedMessages();
    const juce::Image shot = Screenshot();
    TestEnvironment::WritePictureBesideProgram (shot, "scenario-ottava-8va.png");
    // The sign and the dashed line are drawn in the ottava's box above the
    // staff, taken a font size higher as the hit test takes it: the box
    // runs down from the sign's baseline, the sign and the line stand over
    // it (the box alone held ink only while it reached the top line).
    const int unit = static_cast<int> (Score()->GetLine (0)->GetStaff (0)->GetFontSize (0));
    const juce::Rectangle<int> onScreen = PagePane (0)->localAreaToGlobal (bounds.withTop (bounds.getY() - unit).expanded (2));
    int inked = 0;
    for (int y = onScreen.getY(); y < onScreen.getBottom(); ++y)
        for (int x = onScreen.getX(); x < onScreen.getRight(); ++x)
            inked += shot.getBounds().contains (x, y) && shot.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
    EXPECT_GT (inked, 20) << "the 8va is not drawn in " << onScreen.toString();

    ASSERT_TRUE (Perform (CMD_UNDO));
    EXPECT_TRUE (ItemsOf (0, OTTAVA_OBJ).empty());
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);

    // The forte: a double-click opens its dialog, which is cancelled.
    Perform (CMD_SELECT_ALL);
    auto& forte = *static_cast<CDynamic*> (ItemsOf (0, DYNAMIC_OBJ).front());
    juce::Rectangle<int> forteBox;
    Score()->GetTrkBar (0, 0)->LinkChain();
    forte.GetBounds (forteBox);
    ASSERT_FALSE (forteBox.isEmpty());
    const juce::String beforeClick = SavedText();
    const TUndoState undoBeforeClick = UndoState();
    bool opened = false;
    AnswerDialog<CDynamicDlg> ("Edit Dynamic", [&opened] (CDynamicDlg& dialog) {
        opened = true;
        auto& opaque = dialog.m_boxes[CDynamicDlg::OPAQUE];
        EXPECT_TRUE (TickNow (opaque, ! opaque.getToggleState()));
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
    });
    ClickPage (0, forteBox.getCentre(), {}, 2);
    RunLoopUntil ([&opened] { return opened && NoModal(); });
    EXPECT_TRUE (opened);
    EXPECT_EQ (Score()->GetContext().m_pItem, &forte) << "the double-click hit the forte";
    EXPECT_EQ (UndoState(), undoBeforeClick);
    EXPECT_EQ (ItemsOf (0, DYNAMIC_OBJ).size(), 1u);
    EXPECT_EQ (static_cast<CDynamic*> (ItemsOf (0, DYNAMIC_OBJ).front())->m_index, forte.m_index);
    EXPECT_EQ (SavedText(), beforeClick);

    TScoreContext context = Score()->GetContext();
    context.m_pItem = &forte;
    for (const auto& entry : BuildItemContextMenu (context))
    {
        if (entry.id == CONTEXT_PROPERTIES)
        {
            EXPECT_TRUE (entry.enabled) << "the dynamic's properties are its dialog";
        }
    }
}
