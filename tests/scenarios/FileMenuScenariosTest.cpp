// The File menu through the assembled program: the names of scores made
// from templates, what the menu says when no more scores can be opened,
// and the file chooser of Open and Import.

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/MainMenus.h"
#include "app/TCommandContext.h"
#include "commands/OpenScores.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

namespace
{
    class FileMenuScenariosTest : public ProgramFixture
    {
    protected:
        // The text a menu of the menu bar shows for a command, searched
        // through its sub-menus; empty when the menu has no such item.
        static juce::String MenuText (int menuIndex, int commandId)
        {
            const juce::PopupMenu menu = BuildMainMenu (menuIndex, gMainWindow->GetCommandManager(),
                                                        ReadCommandContext(), nullptr);
            return FindText (menu, commandId);
        }

    private:
        static juce::String FindText (const juce::PopupMenu& menu, int commandId)
        {
            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                if (item.commandManager != nullptr && item.itemID == commandId)
                    return item.text;
                if (item.subMenu != nullptr)
                    if (const auto text = FindText (*item.subMenu, commandId); text.isNotEmpty())
                        return text;
            }
            return {};
        }
    };
}

// Two scores made from templates through File > New are named by the
// score's own naming, counted through the run: the window title and the
// Windows menu's items say Untitled-1 and Untitled-2, never the template's
// name.
TEST_F (FileMenuScenariosTest, ScoresFromTemplatesAreNamedUntitledAndCounted)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    EXPECT_EQ (Score()->GetDocumentName (-1), "Untitled-1");
    EXPECT_TRUE (gMainWindow->getName().endsWith ("- [Untitled-1]")) << gMainWindow->getName();

    ASSERT_TRUE (NewScoreFromTemplate ("Guitar"));
    EXPECT_EQ (Score()->GetDocumentName (-1), "Untitled-2");
    EXPECT_TRUE (gMainWindow->getName().endsWith ("- [Untitled-2]")) << gMainWindow->getName();

    EXPECT_EQ (MenuText (MENU_WINDOWS, CMD_SCORE_FIRST), "Untitled-1");
    EXPECT_EQ (MenuText (MENU_WINDOWS, CMD_SCORE_FIRST + 1), "Untitled-2");
}

// With four scores open, New, Open... and Import... are disabled and their
// menu items say why; with three open they are plain and enabled.
TEST_F (FileMenuScenariosTest, FourOpenScoresSayWhyNewOpenAndImportAreDisabled)
{
    const juce::String reason = "at most four scores are open at a time";

    for (const char* name : { "Piano", "Guitar", "Piano" })
        ASSERT_TRUE (NewScoreFromTemplate (name));

    for (const int id : { CMD_NEW, CMD_OPEN, CMD_IMPORT })
    {
        EXPECT_TRUE (IsCommandEnabled (id)) << id;
        EXPECT_FALSE (MenuText (MENU_FILE, id).contains (reason)) << MenuText (MENU_FILE, id);
    }

    ASSERT_TRUE (NewScoreFromTemplate ("Guitar"));
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 4);

    for (const int id : { CMD_NEW, CMD_OPEN, CMD_IMPORT })
    {
        const juce::String text = MenuText (MENU_FILE, id);
        EXPECT_FALSE (IsCommandEnabled (id)) << text;
        EXPECT_TRUE (text.contains (reason)) << "the disabled item reads \"" << text << "\"";
    }

    EXPECT_FALSE (Perform (CMD_NEW));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 4);
}
