// The File menu through the assembled program: the names of scores made
// from templates, what the menu says when no more scores can be opened,
// the file chooser of Open and Import, the key and tempo chosen in the New
// Score dialog, the side panels' reload after New, and the page saved as a
// picture to the file chosen in the chooser.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/MainMenus.h"
#include "app/TCommandContext.h"
#include "commands/DocumentLinks.h"
#include "commands/OpenScores.h"
#include "commands/SavePageImage.h"
#include "commands/ScoreAccessors.h"
#include "items/CTempo.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/ProgramFixture.h"
#include "support/RawItems.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/KeySigName.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/panels/CLayoutPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

        // The first component of type T inside the parent (itself
        // included) that the test accepts.
        template <typename T>
        static T* Find (juce::Component& parent, const std::function<bool (T&)>& accept = {})
        {
            if (auto* found = dynamic_cast<T*> (&parent); found != nullptr && (! accept || accept (*found)))
                return found;
            for (auto* child : parent.getChildren())
                if (auto* found = Find<T> (*child, accept))
                    return found;
            return nullptr;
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

// File > Open shows a chooser titled "Load Score" whose name box takes a
// typed or pasted path: the path and Return, then Return again, open the
// score; the path box above the list can be typed into as well. Import's
// chooser is titled after what it imports.
TEST_F (FileMenuScenariosTest, OpenChooserTakesATypedPath)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::File target = m_root.getChildFile ("Typed Path").getChildFile ("Etude.stvx");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    AnswerFileChooser (target);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (target.existsAsFile());
    ASSERT_TRUE (IsCommandEnabled (CMD_CLOSE));
    ASSERT_TRUE (Perform (CMD_CLOSE));
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 0);

    juce::String header, box;
    bool pathBoxEditable = false, nameBoxShown = false;

    AnswerModal ("Load Score chooser", [&] (juce::Component& modal) {
        auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (&modal);
        auto* browser = dialog != nullptr ? Find<juce::FileBrowserComponent> (*dialog) : nullptr;
        if (browser == nullptr)
        {
            FailAndDismiss (modal, "the Load Score file chooser");
            return;
        }
        header = dialog->getName();
        auto* pathBox = Find<juce::ComboBox> (*browser);
        pathBoxEditable = pathBox != nullptr && pathBox->isTextEditable();
        auto* nameBox = Find<juce::TextEditor> (*browser, [pathBox] (juce::TextEditor& editor) {
            return pathBox == nullptr || ! pathBox->isParentOf (&editor);
        });
        nameBoxShown = nameBox != nullptr && nameBox->isShowing() && ! nameBox->isReadOnly();
        if (! nameBoxShown)
        {
            FailAndDismiss (modal, "a chooser with a file name box to type in");
            return;
        }
        // The box clicked and the path typed over what it holds.
        EXPECT_TRUE (ClickNow (*nameBox));
        EXPECT_TRUE (ScenarioKeys::TypeOver (*dialog, target.getFullPathName()));
        EXPECT_EQ (nameBox->getText(), target.getFullPathName());
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-open-chooser.png");
        dialog->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
        dialog->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey));
    });

    ASSERT_TRUE (Perform (CMD_OPEN));
    ASSERT_TRUE (RunLoopUntil ([] { return NoModal() && gOpenScores.GetOpenScoreCount() == 1; }));
    EXPECT_EQ (header, "Load Score");
    EXPECT_TRUE (nameBoxShown);
    EXPECT_TRUE (pathBoxEditable);
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (Score()->GetFilePath(), target);

    juce::String importTitle;
    auto importClosed = std::make_shared<bool> (false);
    AnswerModal ("Import chooser", [&importTitle, importClosed] (juce::Component& modal) {
        importTitle = modal.getName();
        CloseAsAPerson (modal, [importClosed] (bool closed) { *importClosed = closed; });
    });
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([importClosed] { return *importClosed; })) << "the Import chooser's Cancel left it open";
    EXPECT_EQ (importTitle, "Import MIDI or MusicXML File");
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1) << "a cancelled import opens nothing";
}

// File > New with a key and a tempo chosen in the New Score dialog: its key
// button opens the key chooser, a click on the picture of A major takes
// it, 132 is typed as the tempo and the eighth note clicked in the
// note-value row. The score made from the Piano template opens every track
// and staff in A major (key code 10) with the tempo mark 132 to the eighth,
// and the next run of the dialog shows those choices again.
TEST_F (FileMenuScenariosTest, NewScoreWithAChosenKeyAndTempo)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano", [] (CNewScoreDlg& dialog) {
        // The chooser runs inside this answer, so it is answered from here.
        ChooseKeyInNewScoreDialog (dialog, 11);
        EXPECT_EQ (dialog.m_keyBtn.getButtonText(), GetKeySigName (11));

        TypeInto (dialog.m_tempoField, "132.00");
        ClickNowAt (dialog.m_tempoBtns, dialog.m_tempoBtns.GetButtonRect (3).getCentre());
        EXPECT_EQ (dialog.m_tempoBtns.m_selected, 3);
    }));

    CScore& score = *Score();
    ASSERT_GT (score.GetNumTracks(), 0);
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        EXPECT_EQ (score.GetTrack (t)->m_key, 10) << "track " << t;
        EXPECT_EQ (score.GetLine (0)->GetStaff (t)->m_key, 10) << "track " << t;
    }

    int tempos = 0;
    for (const CBarItem* item : RawItems::Records (*score.GetBar (0)->GetItems()))
    {
        if (item->m_type != TEMPO_OBJ || (item->m_flags & BAR_ITEM_DELETED) != 0)
            continue;
        const auto* tempo = static_cast<const CTempo*> (item);
        EXPECT_EQ (tempo->GetValue(), 13200);
        EXPECT_EQ (tempo->GetNoteHead(), 4) << "the eighth note";
        ++tempos;
    }
    EXPECT_EQ (tempos, 1) << "the first measure opens with the chosen tempo";

    bool shownAgain = false;
    AnswerDialog<CNewScoreDlg> ("New Score", [&shownAgain] (CNewScoreDlg& dialog) {
        shownAgain = dialog.m_ksPane.m_keyIndex == 11 && dialog.m_tempoField.GetValue() == 13200
                     && dialog.m_tempoBtns.m_selected == 3;
        ScenarioClicks::ClickWithPointer (dialog.m_cancel, [] {});
    });
    EXPECT_TRUE (Perform (CMD_NEW));
    EXPECT_TRUE (RunLoopUntil (NoModal));
    EXPECT_TRUE (shownAgain);
}

// The side panels reload once when File > New has built the new score, not
// at each step of the building (each template preview, each choice applied
// to it, the template opened and filled): the layout panel is open, the
// Raziro font is chosen in the dialog, and the reloads the panels are asked
// for are listed by the score they find. One reload, of the finished
// "Untitled-2" in the chosen font; the panel's font radio shows that font.
// Cancel on the next run reloads once for the score shown again.
TEST_F (FileMenuScenariosTest, SidePanelsReloadOnceAfterTheNewScoreIsBuilt)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (Perform (CMD_LAYOUT_PANEL));
    ASSERT_TRUE (RunLoopUntil ([] { return gLayoutPanel != nullptr && gLayoutPanel->isShowing() && gSlidingPanel == nullptr; }));

    // Each reload the program asks of the panels, by the score it finds,
    // passed on to the panels' own reload.
    static juce::StringArray reloads;
    static void (*panelsReload) () = nullptr;
    reloads.clear();
    panelsReload = gScoreAccessLinks.refreshScorePanels;
    ASSERT_NE (panelsReload, nullptr);
    gScoreAccessLinks.refreshScorePanels = [] {
        reloads.add (gScore == nullptr ? juce::String ("no score")
                                       : gScore->GetDocumentName (-1) + " font " + juce::String (gScore->m_fontType));
        panelsReload();
    };

    constexpr int RAZIRO = 1;
    ASSERT_TRUE (NewScoreFromTemplate ("Piano", [] (CNewScoreDlg& dialog) {
        EXPECT_TRUE (TickNow (dialog.m_fontRadios[RAZIRO]));
    }));
    ASSERT_TRUE (RunLoopUntil ([] { return gLayoutPanel != nullptr && gLayoutPanel->isShowing(); }));
    EXPECT_EQ (reloads.joinIntoString (" | "), "Untitled-2 font 1");
    EXPECT_TRUE (gLayoutPanel->m_scorePanel.m_fontRadios[RAZIRO].getToggleState())
        << "the panel shows the new score's font";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-new-score-panels.png");

    reloads.clear();
    AnswerDialog<CNewScoreDlg> ("New Score", [] (CNewScoreDlg& dialog) {
        juce::Component::SafePointer<CNewScoreDlg> safe (&dialog);
        ScenarioClicks::ClickListRow (dialog.m_templateList, 0, [safe] {
            if (safe != nullptr)
                ScenarioClicks::ClickWithPointer (safe->m_cancel, [] {});
        });
    });
    ASSERT_TRUE (Perform (CMD_NEW));
    ASSERT_TRUE (RunLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_EQ (reloads.joinIntoString (" | "), "Untitled-2 font 1") << "the score shown again, once";
    gScoreAccessLinks.refreshScorePanels = panelsReload;
}

// File > Save as Image... picked in the menu asks in the program's chooser
// box for the picture's file ("Save Current Page As", PNG and JPEG, a save
// that warns before overwriting); the name typed there decides the format,
// and the page is written at the size it is drawn, with its music on it.
TEST_F (FileMenuScenariosTest, SaveAsImageWritesThePageToTheFileChosenInTheChooser)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::Image page = RenderPageImage (*Score(), Score()->GetContext().m_page);
    ASSERT_TRUE (page.isValid());

    // Each choice the command asks for, passed on to the program's chooser.
    static std::vector<TFileChoice> asked;
    static std::function<juce::File (const TFileChoice&)> chooser;
    asked.clear();
    chooser = gDocumentLinks.chooseFile;
    ASSERT_TRUE (chooser);
    gDocumentLinks.chooseFile = [] (const TFileChoice& choice) {
        asked.push_back (choice);
        return chooser (choice);
    };

    const struct
    {
        const char* name;
        std::vector<juce::uint8> start;
    } cases[] = {
        { "Page One.png", { 0x89, 'P', 'N', 'G' } },
        { "Page One.jpg", { 0xFF, 0xD8, 0xFF } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        asked.clear();
        const juce::File file = m_root.getChildFile ("Pictures").getChildFile (c.name);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        AnswerFileChooser (file);
        ASSERT_TRUE (PickMenuItem ("Alt+f", MENU_FILE, "Save as Image..."));
        ASSERT_TRUE (RunLoopUntil ([file] { return NoModal() && file.existsAsFile(); }))
            << "nothing written to " << file.getFullPathName();

        ASSERT_EQ (asked.size(), 1u);
        EXPECT_EQ (asked[0].title, "Save Current Page As");
        EXPECT_EQ (asked[0].pattern, "*.jpg;*.png");
        EXPECT_TRUE (asked[0].save);
        EXPECT_FALSE (asked[0].folder);

        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        ASSERT_GE (bytes.getSize(), c.start.size());
        EXPECT_TRUE (std::equal (c.start.begin(), c.start.end(), static_cast<const juce::uint8*> (bytes.getData())))
            << "the file does not begin as its name's format does";
        const juce::Image written = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (written.isValid());
        EXPECT_EQ (written.getBounds(), page.getBounds());
        int dark = 0;
        for (int y = 0; y < written.getHeight(); ++y)
            for (int x = 0; x < written.getWidth(); ++x)
                dark += written.getPixelAt (x, y).getBrightness() < 0.4f ? 1 : 0;
        EXPECT_GT (dark, 100) << "the written page shows no music";
    }

    // A name of another format writes nothing and says so.
    const juce::File gif = m_root.getChildFile ("Pictures").getChildFile ("Page One.gif");
    juce::String told;
    AnswerFileChooser (gif);
    AnswerWithButton ("the alert of the page not saved", "OK", [&told] (juce::Component& alert) {
        told = alert.getName() + ": " + alert.getDescription();
        RunLoopUntil ([&alert] { return alert.isShowing(); });
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-page-picture-not-saved.png");
    });
    ASSERT_TRUE (PickMenuItem ("Alt+f", MENU_FILE, "Save as Image..."));
    ASSERT_TRUE (RunLoopUntil ([&told] { return NoModal() && told.isNotEmpty(); })) << "no alert told the failure";
    EXPECT_TRUE (told.contains ("could not be saved") && told.contains (gif.getFullPathName())) << told;
    EXPECT_FALSE (gif.exists());
    gDocumentLinks.chooseFile = chooser;
    chooser = nullptr;
}
