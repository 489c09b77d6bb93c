// A run that ends without its quit (a crash, a kill, a power cut) through
// the assembled program: a saved score is edited by step input and saved
// automatically, and the application is torn down without its quit
// sequence. The next start, plain or with the score's file on the command
// line, asks about the newer automatic copy in the question box; Yes opens
// it as a changed document under the score's own file, which stays as it
// was on disk. The recent files are on disk as soon as a score is opened,
// so that File > Recent Scores still lists it after such an end.

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "app/MainMenus.h"
#include "app/TCommandContext.h"
#include "commands/EditKeys.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "platform/DataFolders.h"
#include "platform/CSafeXmlReader.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CYesNoCancel.h"

#include <gtest/gtest.h>

namespace
{
    class RecoveryScenariosTest : public ProgramFixture
    {
    protected:
        // The pitches of voice 0 of the first track in the first measure.
        static juce::String Pitches (CScore& score)
        {
            juce::StringArray pitches;
            for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->GetVoice() == 0)
                    pitches.add (juce::String (static_cast<const CRawNote&> (*item).GetPart (0)->m_pitch));
            return pitches.joinIntoString (" ");
        }

        // A Piano score saved as "Etude.stvx", then C, E and G entered by
        // step input and the score saved automatically: the run as it
        // stood when it ended. The file's bytes before the edit are kept.
        void WriteEtudeAndAutoSaveAnEdit()
        {
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            m_file = m_root.getChildFile ("Etude.stvx");
            AnswerFileChooser (m_file);
            ASSERT_TRUE (Perform (CMD_SAVE_AS));
            ASSERT_TRUE (m_file.existsAsFile());
            m_file.loadFileAsData (m_savedBytes);

            // Step input from the menu command, whether or not the tool
            // panel has slid in yet.
            ASSERT_TRUE (Perform (CMD_STEP_INPUT));
            ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }, WAIT_LIMIT_MS));
            ASSERT_TRUE (PressKey ("8"));
            for (const char* key : { "c", "Return", "e", "Return", "g", "Return" })
                ASSERT_TRUE (PressKey (juce::String (key))) << key;
            ASSERT_EQ (Pitches (*Score()), "60 64 67");
            ASSERT_TRUE (Perform (CMD_STEP_INPUT));
            ASSERT_TRUE (RunLoopUntil ([] { return ! gStepInputOn; }, WAIT_LIMIT_MS));

            // The interval has passed: the main view's look saves the copy.
            // Each look says so again, since anything that renews the time
            // stamp meanwhile (a stop of the transport, a tick that found
            // the program busy) would start a whole interval over; and it
            // wakes the look, which sleeps while nothing happens (the
            // automatic save's own timer would wait the interval it found).
            m_copy = juce::File (gPrefs.m_autoSaveFolder).getChildFile ("Etude.stvx");
            ASSERT_FALSE (m_copy.exists());
            ASSERT_TRUE (gPrefs.m_autoSave);
            ASSERT_TRUE (Score()->m_bAutoSaveDirty);
            ASSERT_TRUE (RunLoopUntil ([this] {
                if (gMainScore != nullptr)
                    gMainScore->m_lastAutoSave = 0;
                if (gMainView != nullptr)
                    gMainView->Wake();
                return m_copy.existsAsFile();
            }, WAIT_LIMIT_MS)) << m_copy.getFullPathName() << " dirty " << Score()->m_bAutoSaveDirty << " playing " << gPlaying.load();
            ASSERT_TRUE (Score()->m_bModified);
        }

        // The next start's question about the copy is answered Yes; its
        // picture is kept under the name given.
        void AnswerTheRecoveryQuestion (const juce::String& pictureName)
        {
            AnswerDialog<CYesNoCancel> ("the recovery question", [pictureName] (CYesNoCancel& box) {
                const auto text = box.m_lines.joinIntoString ("\n");
                EXPECT_TRUE (text.contains ("Etude")) << text;
                EXPECT_TRUE (box.m_yes.isShowing());
                juce::Component::SafePointer<CYesNoCancel> safe (&box);
                ScenarioClicks::WhenShowing (box.m_yes, [safe, pictureName] {
                    if (safe == nullptr)
                        return;
                    PaintPendingNow();
                    TestEnvironment::WritePictureBesideProgram (Screenshot(), pictureName);
                    ScenarioClicks::ClickWithPointer (safe->m_yes, [] {});
                });
            });
        }

        // The recovered edit is the one score open, under the file's own
        // path and changed; the file holds what it held before the edit,
        // and the copy is still there.
        void ExpectTheEditRecovered()
        {
            ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 1 && Score() != nullptr && Score()->m_bModified; }, WAIT_LIMIT_MS));
            EXPECT_EQ (Pitches (*Score()), "60 64 67");
            EXPECT_EQ (Score()->GetFilePath(), m_file);
            EXPECT_EQ (Score()->GetDocumentName (-1), "Etude");
            juce::MemoryBlock now;
            m_file.loadFileAsData (now);
            EXPECT_TRUE (now == m_savedBytes) << "the score's own file is not written by the recovery";
            EXPECT_TRUE (m_copy.existsAsFile());
        }

        // The text a menu of the menu bar shows for a command, searched
        // through its sub-menus; empty when the menu has no such item.
        static juce::String MenuText (int menuIndex, int commandId)
        {
            const juce::PopupMenu menu = BuildMainMenu (menuIndex, gMainWindow->GetCommandManager(),
                                                        ReadCommandContext(), nullptr);
            return FindText (menu, commandId);
        }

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

        juce::File m_file;
        juce::File m_copy;
        juce::MemoryBlock m_savedBytes;
    };
}

// A plain start after the abnormal end offers the copy; Yes opens it.
TEST_F (RecoveryScenariosTest, PlainStartOffersTheNewerAutomaticCopy)
{
    WriteEtudeAndAutoSaveAnEdit();
    AnswerTheRecoveryQuestion ("scenario-recovery-question.png");
    RestartAfterAbnormalEnd();
    ExpectTheEditRecovered();

    // A clean quit afterwards leaves nothing to offer at the next start.
    AnswerDialog<CYesNoCancel> ("Save your changes to Etude", [] (CYesNoCancel& box) {
        EXPECT_TRUE (box.m_lines.joinIntoString (" ").contains ("Save your changes to Etude")) << box.m_lines.joinIntoString (" / ");
        ScenarioClicks::ClickWithPointer (box.m_no, [] {});
    });
    m_timedStart = true;
    RestartKeepingTheUserFolder();
    ASSERT_TRUE (StartUpOver());
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
}

// With the file on the command line, the file opens and the question then
// offers its newer copy, which takes the file's place.
TEST_F (RecoveryScenariosTest, StartWithTheFileOffersTheNewerAutomaticCopy)
{
    WriteEtudeAndAutoSaveAnEdit();
    AnswerTheRecoveryQuestion ("scenario-recovery-question-command-line.png");
    RestartAfterAbnormalEnd (m_file.getFullPathName().quoted());
    ExpectTheEditRecovered();
}

// Declined, the copy stays in its folder and the file opens as it was.
TEST_F (RecoveryScenariosTest, DeclinedCopyIsKept)
{
    WriteEtudeAndAutoSaveAnEdit();
    bool declined = false;
    AnswerDialog<CYesNoCancel> ("the recovery question", [&declined] (CYesNoCancel& box) {
        ScenarioClicks::ClickWithPointer (box.m_no, [&declined] { declined = true; });
    });
    RestartAfterAbnormalEnd (m_file.getFullPathName().quoted());
    ASSERT_TRUE (RunLoopUntil ([&declined] { return declined && NoModal(); }, WAIT_LIMIT_MS)) << "the question was not declined";
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 1 && Score() != nullptr; }, WAIT_LIMIT_MS));
    RunPostedMessages();
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (Pitches (*Score()), "");
    EXPECT_FALSE (Score()->m_bModified);
    EXPECT_TRUE (m_copy.existsAsFile());
}

// The recent files are written when a score is opened, before any quit,
// and File > Recent Scores lists the score after an abnormal end.
TEST_F (RecoveryScenariosTest, RecentFilesSurviveAnAbnormalEnd)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const juce::File file = m_root.getChildFile ("Sonata.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));

    const juce::File settings = GetUserDataFile ("Preferences.settings");
    const auto listed = [&settings, &file] {
        const auto root = CSafeXmlReader::ParseFile (settings);
        if (root == nullptr)
            return false;
        for (auto* value : root->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "RecentList" && value->getFirstChildElement() != nullptr)
                return value->getFirstChildElement()->getStringAttribute ("RecentFile_1") == file.getFullPathName();
        return false;
    };
    EXPECT_TRUE (RunLoopUntil (listed, WAIT_LIMIT_MS)) << "the settings file lists the opened score before any quit";

    // A preference changed while the program runs is on disk too.
    gPrefs.m_saveMinutes = 7;
    EXPECT_TRUE (RunLoopUntil ([&settings] { return settings.loadFileAsString().contains ("SaveMinutes=\"7\""); }, WAIT_LIMIT_MS));

    m_timedStart = true;
    RestartAfterAbnormalEnd();
    ASSERT_TRUE (StartUpOver());
    EXPECT_EQ (MenuText (0, CMD_RECENT_FIRST), "1 Sonata.stvx");
    EXPECT_EQ (gPrefs.m_saveMinutes, 7);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0) << "nothing was auto-saved, so nothing is offered";
}
