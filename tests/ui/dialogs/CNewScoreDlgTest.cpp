// The New Score dialog on real template, score and import folders: the
// template tree and its file test, the folder rows, the file lists, the
// recent page's date filter and delete buttons, the first-run choices, the
// live preview of the chosen template, Done and Cancel through the modal
// run, and a new score made through the File menu's New. The running
// dialog is written as "NewScoreDialog.png" beside the test program.

#include "commands/CurrentScore.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/OpenScores.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrack.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "support/DocumentFixture.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/KeySigName.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CNewScoreDlgTest : public DocumentFixture
    {
    protected:
        void SetUp() override
        {
            DocumentFixture::SetUp();
            m_root = TestEnvironment::MakeTempFolder ("newscore");
            CSystemFolders::PointAt (m_root);
            m_templates = GetSharedDataFolder ("Templates");
            ASSERT_TRUE (m_templates.createDirectory());
        }

        void TearDown() override
        {
            DocumentFixture::TearDown();
            CSystemFolders::Reset();
        }

        // A native score of two tracks and four measures.
        static juce::File WriteScore (const juce::File& file)
        {
            CScore score;
            ScoreFixture::Build (score, 2, 4, 4, 2);
            EXPECT_TRUE (file.getParentDirectory().createDirectory());
            EXPECT_EQ (WriteScoreFile (score, file), ERROR_NONE);
            return file;
        }

        // A file of raw bytes.
        static void WriteBytes (const juce::File& file, const char* bytes, size_t size)
        {
            EXPECT_TRUE (file.getParentDirectory().createDirectory());
            EXPECT_TRUE (file.replaceWithData (bytes, size));
        }

        // Basic with Piano and Choir, Orchestral with Full and Strings/Quartet.
        void WriteTemplateFolders()
        {
            WriteScore (m_templates.getChildFile ("Basic/Choir.stvx"));
            WriteScore (m_templates.getChildFile ("Basic/Piano.stvx"));
            WriteScore (m_templates.getChildFile ("Orchestral/Full.stvx"));
            WriteScore (m_templates.getChildFile ("Orchestral/Strings/Quartet.stvx"));
        }

        juce::File m_root;
        juce::File m_templates;
    };

    // The row texts of a list.
    juce::StringArray RowsOf (const CListBox& list)
    {
        return list.m_rows;
    }

    // The main window the dialogs see.
    juce::Component* sMainWindow = nullptr;

    // The default look-and-feel, counting its alert sounds, while it lives.
    class CCountingAlerts : public juce::LookAndFeel_V4
    {
    public:
        CCountingAlerts() : m_before (&juce::LookAndFeel::getDefaultLookAndFeel())
        {
            juce::LookAndFeel::setDefaultLookAndFeel (this);
        }

        ~CCountingAlerts() override { juce::LookAndFeel::setDefaultLookAndFeel (m_before); }

        void playAlertSound() override { ++m_alerts; }

        juce::LookAndFeel* m_before;
        int m_alerts = 0;
    };
}

// Which files count as templates and under what names: ".stvx" of any case
// unread, exactly ".stv" with a score tag, nothing short or foreign.
TEST_F (CNewScoreDlgTest, TemplateFileTest)
{
    struct TCase
    {
        const char* name;
        const char* bytes;
        size_t size;
        const char* listedAs;   // nullptr: not a template
    };
    const TCase cases[] = {
        { "Song.stv", "STSC....", 8, "Song.stv" },
        { "Older.stv", "LRSC....", 8, "Older.stv" },
        { "Song.STV", "STSC....", 8, nullptr },
        { "Old.lrw", "LRSC....", 8, nullptr },
        { "Short.stv", "ST", 2, nullptr },
        { "Wrong.stv", "XXXX....", 8, nullptr },
        { "Unread.stvx", "not xml", 7, "Unread" },
        { "Upper.STVX", "x", 1, "Upper" },
    };
    for (const auto& c : cases)
    {
        const juce::File file = m_templates.getChildFile (c.name);
        WriteBytes (file, c.bytes, c.size);
        juce::XmlElement parent ("folder");
        CNewScoreDlg::AddTemplateFile (file, parent);
        if (c.listedAs == nullptr)
            EXPECT_EQ (parent.getNumChildElements(), 0) << c.name;
        else
        {
            ASSERT_EQ (parent.getNumChildElements(), 1) << c.name;
            EXPECT_EQ (parent.getChildElement (0)->getStringAttribute ("name"), c.listedAs) << c.name;
            EXPECT_EQ (parent.getChildElement (0)->getStringAttribute ("path"), file.getFullPathName());
        }
    }
    juce::XmlElement parent ("folder");
    CNewScoreDlg::AddTemplateFile (m_templates.getChildFile ("Missing.stvx"), parent);
    EXPECT_EQ (parent.getNumChildElements(), 0) << "a file that cannot be opened";
}

// The tree starts at "Basic" with "Piano" selected; a folder with a
// sub-folder opens below itself and lists its own and its sub-folder's
// templates, and closes again.
TEST_F (CNewScoreDlgTest, FolderRowsAndTemplateList)
{
    WriteTemplateFolders();
    CNewScoreDlg dialog;
    dialog.BuildControls();

    ASSERT_EQ (RowsOf (dialog.m_folderPane).size(), 2);
    const int basic = RowsOf (dialog.m_folderPane).indexOf ("Basic");
    const int orchestral = RowsOf (dialog.m_folderPane).indexOf ("Orchestral");
    ASSERT_GE (basic, 0);
    ASSERT_GE (orchestral, 0);
    EXPECT_EQ (dialog.m_folderPane.getSelectedRow(), basic);
    EXPECT_EQ (dialog.m_templateList.m_names.size(), 2);
    EXPECT_EQ (gTemplateRow, dialog.m_templateList.m_names.indexOf ("Piano"));
    EXPECT_EQ (dialog.m_templateList.getSelectedRow(), gTemplateRow);
    EXPECT_EQ (dialog.m_folderRows[orchestral]->getIntAttribute ("isFolder"), 1);
    EXPECT_FALSE (dialog.m_folderRows[basic]->hasAttribute ("isFolder"));

    dialog.ClickFolderRow (orchestral);
    juce::StringArray rows = RowsOf (dialog.m_folderPane);
    ASSERT_EQ (rows.size(), 3);
    EXPECT_EQ (rows[orchestral + 1], "Strings");
    EXPECT_EQ (dialog.m_folderRows[orchestral + 1]->getIntAttribute ("level"), 1);
    juce::StringArray names = dialog.m_templateList.m_names;
    names.sort (false);
    EXPECT_EQ (names.joinIntoString (","), "Full,Quartet");
    EXPECT_EQ (RowsOf (dialog.m_templateList), dialog.m_templateList.m_names);
    EXPECT_EQ (dialog.m_folderPane.getSelectedRow(), orchestral);

    dialog.ClickFolderRow (orchestral);
    EXPECT_EQ (RowsOf (dialog.m_folderPane).size(), 2) << "closed again";
}

// No "Templates" folder: empty lists, row 0, and Done refused on the
// create page (the dialog stays open until Cancel).
TEST_F (CNewScoreDlgTest, NoTemplatesRefusesDone)
{
    ASSERT_TRUE (m_templates.deleteRecursively());
    CCountingAlerts alerts;
    CNewScoreDlg dialog;
    int pressed = 0;
    juce::Timer::callAfterDelay (60, [&dialog, &pressed] {
        dialog.buttonClicked (&dialog.m_done);
        pressed = dialog.m_frame.isVisible() ? 1 : 2;
        dialog.buttonClicked (&dialog.m_cancel);
    });
    dialog.BuildControls();
    EXPECT_EQ (RowsOf (dialog.m_folderPane).size(), 0);
    EXPECT_EQ (dialog.m_templateList.getNumRows(), 0);
    EXPECT_EQ (gTemplateRow, 0);
    EXPECT_EQ (dialog.RunWithTitle ("New Score"), 0);
    EXPECT_EQ (pressed, 1) << "Done without a template kept the dialog open";
    EXPECT_EQ (alerts.m_alerts, 1) << "and sounded the alert";
    EXPECT_TRUE (dialog.m_path.isEmpty());
}

// The first run's choices and the page buttons centred on 510 pixels
// without recent files, on 680 with them.
TEST_F (CNewScoreDlgTest, FirstRunAndPageButtons)
{
    {
        CNewScoreDlg dialog;
        dialog.BuildControls();
        EXPECT_EQ (dialog.getWidth(), 860);
        EXPECT_EQ (dialog.getHeight(), 476);
        EXPECT_EQ (gNewScoreInfo.initialised, 100);
        EXPECT_EQ (dialog.m_meterBtns.m_selected, 4);
        EXPECT_EQ (dialog.m_tempoField.GetValue(), 9600);
        EXPECT_EQ (dialog.m_tempoField.getText(), "96.00");
        EXPECT_EQ (dialog.m_tempoBtns.m_selected, 2);
        EXPECT_EQ (dialog.m_tempoBtns.m_firstValue + dialog.m_tempoBtns.m_selected, 3) << "the quarter note";
        EXPECT_EQ (dialog.m_tempoBtns.m_bToggle, 0) << "not dotted";
        EXPECT_EQ (gNewScoreInfo.keyPos, 0);
        EXPECT_EQ (gNewScoreInfo.noKey, 0);
        EXPECT_EQ (gNewScoreInfo.page, 0);
        EXPECT_EQ (dialog.m_tempoBtns.m_count, 6);
        EXPECT_TRUE (dialog.m_fontRadios[0].getToggleState());
        EXPECT_FALSE (dialog.m_fontRadios[1].getToggleState());
        EXPECT_EQ (dialog.m_keyBtn.getButtonText(), "C Major/A Minor");
        EXPECT_EQ (dialog.m_ksPane.m_keyIndex, 0);
        EXPECT_TRUE (dialog.m_createBtn.getToggleState());
        EXPECT_TRUE (dialog.m_createPane.isVisible());
        EXPECT_FALSE (dialog.m_openPane.isVisible());
        EXPECT_EQ (dialog.m_recentBtn.getParentComponent(), nullptr);
        EXPECT_EQ (dialog.m_createBtn.getX(), (860 - 510) / 2);
        EXPECT_EQ (dialog.m_openBtn.getX(), (860 - 510) / 2 + 170);
        EXPECT_EQ (dialog.m_importBtn.getX(), (860 - 510) / 2 + 340);
    }
    gRecentFiles.add (WriteScore (m_folder.getChildFile ("Recent.stvx")).getFullPathName());
    CNewScoreDlg dialog;
    dialog.BuildControls();
    EXPECT_EQ (dialog.m_createBtn.getX(), (860 - 680) / 2);
    EXPECT_EQ (dialog.m_recentBtn.getX(), (860 - 680) / 2 + 170);
    EXPECT_EQ (dialog.m_importBtn.getX(), (860 - 680) / 2 + 510);
}

// Beside a main window wider than 1400 the frame moves to 1000 left of
// the window's right edge, keeping its y and its size; beside a narrower
// one, or without one, it stays centred.
TEST_F (CNewScoreDlgTest, FrameMovesBesideAWideMainWindow)
{
    juce::Rectangle<int> centred;
    {
        CNewScoreDlg dialog;
        dialog.BuildControls();
        centred = dialog.m_frame.getBounds();
        dialog.buttonClicked (&dialog.m_cancel);
    }
    EXPECT_EQ (centred.getWidth(), CNewScoreDlg::FRAME_WIDTH);
    EXPECT_EQ (centred.getHeight(), CNewScoreDlg::FRAME_HEIGHT);

    struct TCase
    {
        int mainWidth;
        bool moved;
    };
    const TCase cases[] = { { 1000, false }, { 1400, false }, { 1401, true }, { 1920, true } };
    juce::Component main;
    gDialogMainWindow = [] { return sMainWindow; };
    sMainWindow = &main;
    for (const TCase& c : cases)
    {
        main.setSize (c.mainWidth, 900);
        CNewScoreDlg dialog;
        dialog.BuildControls();
        const juce::Rectangle<int> frame = dialog.m_frame.getBounds();
        EXPECT_EQ (frame.getX(), c.moved ? c.mainWidth - 1000 : centred.getX()) << c.mainWidth;
        EXPECT_EQ (frame.getY(), centred.getY()) << c.mainWidth;
        EXPECT_EQ (frame.getWidth(), CNewScoreDlg::FRAME_WIDTH) << c.mainWidth;
        EXPECT_EQ (frame.getHeight(), CNewScoreDlg::FRAME_HEIGHT) << c.mainWidth;
        dialog.buttonClicked (&dialog.m_cancel);
    }
    sMainWindow = nullptr;
    gDialogMainWindow = nullptr;
}

// Each page frames its own lists with the sunken bevel: dark at the top
// left, light at the bottom right, 2 pixels outside them (the create page
// round its folder tree and template list together).
TEST_F (CNewScoreDlgTest, EachPageFramesItsLists)
{
    WriteTemplateFolders();
    CNewScoreDlg dialog;
    dialog.BuildControls();
    struct TCase
    {
        int page;
        CNewScorePane* pane;
        juce::Component* first;
        juce::Component* last;
    };
    const TCase cases[] = {
        { 0, &dialog.m_createPane, &dialog.m_folderPane, &dialog.m_templateList },
        { 1, &dialog.m_recentPane, &dialog.m_recentList, &dialog.m_recentList },
        { 2, &dialog.m_openPane, &dialog.m_openList, &dialog.m_openList },
        { 3, &dialog.m_importPane, &dialog.m_importList, &dialog.m_importList },
    };
    for (const TCase& c : cases)
    {
        dialog.ShowPage (c.page);
        const juce::Image picture = c.pane->createComponentSnapshot (c.pane->getLocalBounds());
        const juce::Point<int> topLeft = c.first->getPosition() - juce::Point<int> (2, 2);
        const juce::Point<int> bottomRight = c.last->getBounds().getBottomRight() + juce::Point<int> (1, 1);
        const juce::Colour dark = picture.getPixelAt (topLeft.x, topLeft.y);
        const juce::Colour light = picture.getPixelAt (bottomRight.x, bottomRight.y);
        EXPECT_TRUE (dark.isOpaque() && dark.getBrightness() < 0.2f) << "page " << c.page << ": " << dark.toString();
        EXPECT_TRUE (light.isOpaque() && light.getBrightness() > 0.6f) << "page " << c.page << ": " << light.toString();
    }
    dialog.buttonClicked (&dialog.m_cancel);
}

// The open and import lists: which files each takes and how rows are named.
TEST_F (CNewScoreDlgTest, FileListsOfAFolder)
{
    const juce::File folder = m_folder.getChildFile ("Mixed");
    for (const char* name : { "A.stv", "B.stvx", "C.mid", "D.musicxml", "E.MXL", "F.xml", "G.txt", "H.lrwx" })
        WriteBytes (folder.getChildFile (name), "x", 1);
    ASSERT_TRUE (folder.getChildFile ("Sub.stvx").createDirectory());

    CTemplatePane scores, imports;
    scores.FillFromFolder (folder, CTemplatePane::SCORE_FILES);
    imports.FillFromFolder (folder, CTemplatePane::IMPORT_FILES);
    juce::StringArray scoreRows = RowsOf (scores), importRows = RowsOf (imports);
    scoreRows.sort (false);
    importRows.sort (false);
    EXPECT_EQ (scoreRows.joinIntoString (","), "A.stv,B");
    EXPECT_EQ (importRows.joinIntoString (","), "C.mid,D.musicxml,E.MXL,F.xml");
    EXPECT_EQ (scores.m_paths.size(), 2);
    EXPECT_TRUE (scores.m_names.contains ("A"));

    CTemplatePane none;
    none.FillFromFolder (folder, 2);
    EXPECT_EQ (none.getNumRows(), 0);
}

// The date filters, "This week" from its Sunday across the turn of a year.
TEST_F (CNewScoreDlgTest, RecentDateFilters)
{
    // 2 January 2030 is a Wednesday; its week began on Sunday 30 December 2029.
    const juce::Time now (2030, 0, 2, 15, 0, 0, 0, true);
    struct TCase
    {
        juce::Time modified;
        bool all, today, week, month;
    };
    const TCase cases[] = {
        { juce::Time (2030, 0, 2, 1, 0, 0, 0, true), true, true, true, true },
        { juce::Time (2030, 0, 1, 23, 0, 0, 0, true), true, false, true, true },
        { juce::Time (2029, 11, 30, 0, 0, 1, 0, true), true, false, true, false },
        { juce::Time (2029, 11, 29, 23, 59, 0, 0, true), true, false, false, false },
        { juce::Time (2029, 0, 2, 1, 0, 0, 0, true), true, false, false, false },
        { juce::Time(), true, false, false, false },
    };
    for (const auto& c : cases)
    {
        const juce::String when = c.modified.toString (true, true);
        EXPECT_EQ (CNewScoreDlg::PassesRecentFilter (0, c.modified, now), c.all) << when;
        EXPECT_EQ (CNewScoreDlg::PassesRecentFilter (1, c.modified, now), c.today) << when;
        EXPECT_EQ (CNewScoreDlg::PassesRecentFilter (2, c.modified, now), c.week) << when;
        EXPECT_EQ (CNewScoreDlg::PassesRecentFilter (3, c.modified, now), c.month) << when;
    }
}

// "Today" shows the files changed today with their delete buttons beside
// their rows, without gaps; a delete removes the file beside its button,
// and Cancel brings the list back.
TEST_F (CNewScoreDlgTest, RecentPageDeleteAndCancel)
{
    const juce::Time old (2020, 5, 1, 12, 0, 0, 0, true);
    juce::StringArray recent;
    for (int i = 0; i < 5; ++i)
    {
        const juce::File file = WriteScore (m_folder.getChildFile ("R" + juce::String (i) + ".stvx"));
        if (i % 2 == 1)
        {
            ASSERT_TRUE (file.setLastModificationTime (old));
        }
        recent.add (file.getFullPathName());
    }
    gRecentFiles = recent;
    gNewScoreInfo.initialised = 100;
    gNewScoreInfo.recentFilter = 1;

    CNewScoreDlg dialog;
    juce::Timer::callAfterDelay (60, [&dialog, &recent] {
        EXPECT_EQ (RowsOf (dialog.m_recentList).joinIntoString (","), "R0,R2,R4");
        const int rowHeight = dialog.m_recentList.getRowHeight();
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_TRUE (dialog.m_deleteBtns[static_cast<size_t> (j)].isVisible()) << j;
            EXPECT_EQ (dialog.m_deleteBtns[static_cast<size_t> (j)].getY(), dialog.m_recentList.getY() + 2 + j * rowHeight);
        }
        EXPECT_FALSE (dialog.m_deleteBtns[3].isVisible());

        dialog.buttonClicked (&dialog.m_deleteBtns[1]);
        EXPECT_FALSE (gRecentFiles.contains (recent[2])) << "the file beside the button goes";
        EXPECT_EQ (gRecentFiles.size(), 4);
        EXPECT_EQ (RowsOf (dialog.m_recentList).joinIntoString (","), "R0,R4");

        dialog.buttonClicked (&dialog.m_filterBtns[0]);
        EXPECT_EQ (dialog.m_recentList.getNumRows(), 4);
        EXPECT_EQ (gNewScoreInfo.recentFilter, 0);
        dialog.buttonClicked (&dialog.m_cancel);
    });
    dialog.BuildControls();
    dialog.ShowPage (1);
    EXPECT_EQ (dialog.RunWithTitle ("New Score"), 0);
    EXPECT_EQ (gRecentFiles, recent) << "Cancel restores the removed entry";
}

// "This week" on the recent page, on Wednesday 2 January 2030 at 15:00:
// the files changed since Sunday 30 December 2029 began, the ones of the
// old year included, each with its delete button; not Saturday's, not a
// missing file's. "All" shows every entry again.
TEST_F (CNewScoreDlgTest, RecentPageThisWeekFromSunday)
{
    const juce::Time now (2030, 0, 2, 15, 0, 0, 0, true);
    struct TEntry
    {
        const char* name;
        juce::Time modified;
    };
    const TEntry entries[] = {
        { "Wednesday", juce::Time (2030, 0, 2, 9, 0, 0, 0, true) },
        { "Saturday", juce::Time (2029, 11, 29, 23, 59, 0, 0, true) },
        { "NewYear", juce::Time (2030, 0, 1, 12, 0, 0, 0, true) },
        { "Sunday", juce::Time (2029, 11, 30, 0, 0, 1, 0, true) },
        { "LastMonth", juce::Time (2029, 10, 20, 12, 0, 0, 0, true) },
    };
    juce::StringArray recent;
    for (const TEntry& entry : entries)
    {
        const juce::File file = WriteScore (m_folder.getChildFile (juce::String (entry.name) + ".stvx"));
        ASSERT_TRUE (file.setLastModificationTime (entry.modified)) << entry.name;
        recent.add (file.getFullPathName());
    }
    recent.add (m_folder.getChildFile ("Gone.stvx").getFullPathName());
    gRecentFiles = recent;

    CNewScoreDlg dialog;
    dialog.BuildControls();
    dialog.ShowPage (1);
    gNewScoreInfo.recentFilter = 2;
    dialog.FillRecentList (now);
    EXPECT_EQ (RowsOf (dialog.m_recentList).joinIntoString (","), "Wednesday,NewYear,Sunday");
    for (size_t j = 0; j < dialog.m_deleteBtns.size(); ++j)
        EXPECT_EQ (dialog.m_deleteBtns[j].isVisible(), j < 3) << j;

    gNewScoreInfo.recentFilter = 0;
    dialog.FillRecentList (now);
    EXPECT_EQ (dialog.m_recentList.getNumRows(), 6);
    dialog.buttonClicked (&dialog.m_cancel);
}

// Every key chooser position on the preview: 0-7 are the key codes 0-7,
// 8 is "No Key" on C major's code 0, 9-15 are the codes 8-14.
TEST_F (CNewScoreDlgTest, KeyPositionsGiveKeyCodes)
{
    WriteTemplateFolders();
    CNewScoreDlg dialog;
    dialog.BuildControls();
    ASSERT_NE (gScore, nullptr);
    for (int position = 0; position < 16; ++position)
    {
        const int code = position < 8 ? position : position == 8 ? 0 : position - 1;
        dialog.SetKeyPosition (position);
        EXPECT_EQ (TNewScoreInfo::KeyCodeOfPosition (position), code) << position;
        EXPECT_EQ (gNewScoreInfo.keyPos, position);
        EXPECT_EQ (gNewScoreInfo.noKey, position == 8 ? 1 : 0) << position;
        EXPECT_EQ (dialog.m_ksPane.m_keyIndex, position);
        EXPECT_EQ (dialog.m_keyBtn.getButtonText() == "No Key", position == 8) << position;
        EXPECT_EQ (dialog.m_keyBtn.getButtonText(), GetKeySigName (position));
        for (int t = 0; t < gScore->GetNumTracks(); ++t)
            EXPECT_EQ (gScore->GetLine (0)->GetStaff (t)->m_key, code) << "position " << position << ", track " << t;
    }
    dialog.buttonClicked (&dialog.m_cancel);
}

// The chosen template is the preview: the key, meter, tempo and title
// typed reach it at once; "No Key" is position 8; Cancel closes it.
TEST_F (CNewScoreDlgTest, LivePreviewOfTheTemplate)
{
    WriteTemplateFolders();
    CNewScoreDlg dialog;
    dialog.BuildControls();
    ASSERT_NE (gScore, nullptr);
    EXPECT_TRUE (gPreviewMode);
    EXPECT_EQ (gScore->GetFilePath().getFileName(), "Piano.stvx");

    dialog.m_textBoxes[0].setText ("Sonata", juce::sendNotificationSync);
    EXPECT_TRUE (juce::String::fromUTF8 (gScore->m_titles[0].m_lines[0]).startsWith ("Sonata"));

    dialog.SetKeyPosition (8);
    EXPECT_EQ (gNewScoreInfo.noKey, 1);
    EXPECT_EQ (dialog.m_keyBtn.getButtonText(), "No Key");
    dialog.SetKeyPosition (9);
    EXPECT_EQ (gNewScoreInfo.noKey, 0);
    EXPECT_EQ (TNewScoreInfo::KeyCodeOfPosition (9), 8);
    EXPECT_EQ (TNewScoreInfo::KeyCodeOfPosition (15), 14);
    EXPECT_EQ (TNewScoreInfo::KeyCodeOfPosition (8), 0);
    EXPECT_EQ (TNewScoreInfo::KeyCodeOfPosition (7), 7);

    dialog.SelectTemplate (1 - gTemplateRow);
    ASSERT_NE (gScore, nullptr);
    EXPECT_EQ (gScore->GetFilePath().getFileName(), "Choir.stvx");
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0) << "a preview is never listed";

    dialog.buttonClicked (&dialog.m_cancel);
    EXPECT_EQ (gScore, nullptr);
    EXPECT_FALSE (gPreviewMode);
}

// The key button runs the key chooser at its centre on the current key;
// the chosen key reaches the record, the key picture, the button and the
// preview's opening key signatures; a chooser closed without a choice
// changes nothing; the key picture draws in the music font chosen.
TEST_F (CNewScoreDlgTest, KeyButtonRunsTheChooser)
{
    WriteTemplateFolders();
    CNewScoreDlg dialog;
    dialog.BuildControls();
    dialog.SetKeyPosition (3);
    int shownIndex = -1;
    juce::Rectangle<int> target;
    juce::Timer::callAfterDelay (50, [&] {
        auto* chooser = dynamic_cast<CChooseKeyDlg*> (gCurDlgFrame->m_pOwner);
        ASSERT_NE (chooser, nullptr);
        shownIndex = chooser->m_selected;
        target = gCurDlgFrame->m_target;
        chooser->m_selected = 11;
        chooser->buttonClicked (&chooser->m_done);
    });
    dialog.buttonClicked (&dialog.m_keyBtn);
    EXPECT_EQ (shownIndex, 3);
    EXPECT_EQ (target.getPosition(), dialog.m_keyBtn.getScreenBounds().getCentre());
    EXPECT_EQ (gNewScoreInfo.keyPos, 11);
    EXPECT_EQ (gNewScoreInfo.noKey, 0);
    EXPECT_EQ (dialog.m_ksPane.m_keyIndex, 11);
    EXPECT_EQ (dialog.m_keyBtn.getButtonText(), GetKeySigName (11));
    ASSERT_NE (gScore, nullptr);
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
        EXPECT_EQ (gScore->GetLine (0)->GetStaff (t)->m_key, 10) << "A major, track " << t;

    juce::Timer::callAfterDelay (50, [] { gCurDlgFrame->m_pOwner->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
    dialog.buttonClicked (&dialog.m_keyBtn);
    EXPECT_EQ (gNewScoreInfo.keyPos, 11);
    EXPECT_EQ (dialog.m_ksPane.m_keyIndex, 11);

    // A music font chosen reaches the key picture as it reaches the tempo row.
    dialog.m_ksPane.m_fontId = 99;
    dialog.buttonClicked (&dialog.m_fontRadios[1]);
    EXPECT_TRUE (dialog.m_fontRadios[1].getToggleState());
    EXPECT_EQ (dialog.m_ksPane.m_fontId, dialog.m_tempoBtns.m_fontId);
    dialog.buttonClicked (&dialog.m_cancel);
}

// Done keeps the choices for the next run, cuts the title to 63 bytes on
// a whole character and hands the template over; the next run shows them.
TEST_F (CNewScoreDlgTest, DoneKeepsTheChoices)
{
    WriteTemplateFolders();
    const juce::String longTitle = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 40);
    TNewScoreSettings settings;
    juce::Timer::callAfterDelay (80, [] {
        auto* dialog = dynamic_cast<CNewScoreDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        dialog->m_textBoxes[0].setText (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 40),
                                        juce::dontSendNotification);
        dialog->m_textBoxes[1].setText ("Anon", juce::dontSendNotification);
        dialog->m_meterBtns.m_selected = 3;
        dialog->m_tempoField.SetValue (12000);
        dialog->m_pickupBox.setToggleState (true, juce::dontSendNotification);
        dialog->m_showTempoBox.setToggleState (true, juce::dontSendNotification);
        auto image = dialog->m_frame.createComponentSnapshot (dialog->m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (image, "NewScoreDialog.png");
        dialog->buttonClicked (&dialog->m_done);
    });
    EXPECT_EQ (RunNewScoreDlg (settings), 1);
    EXPECT_EQ (gNewScoreInfo.page, 0);
    EXPECT_EQ (settings.file.getFileName(), "Piano.stvx");
    EXPECT_EQ (std::strlen (gNewScoreInfo.title), 62u) << "31 whole two-byte characters";
    EXPECT_TRUE (longTitle.startsWith (juce::String::fromUTF8 (gNewScoreInfo.title)));
    const NewScoreChoices choices = gNewScoreInfo.ToChoices();
    EXPECT_EQ (choices.composer, "Anon");
    EXPECT_EQ (choices.meterKind, 3);
    EXPECT_EQ (choices.tempoBpm, 120);
    EXPECT_EQ (choices.tempoBeatUnit, 3);
    EXPECT_TRUE (choices.pickup);
    EXPECT_FALSE (choices.hideTempo);
    EXPECT_EQ (gScore, nullptr) << "the preview is closed";

    CNewScoreDlg again;
    again.BuildControls();
    EXPECT_EQ (again.m_meterBtns.m_selected, 3);
    EXPECT_EQ (again.m_tempoField.GetValue(), 12000);
    EXPECT_TRUE (again.m_pickupBox.getToggleState());
    again.buttonClicked (&again.m_cancel);
}

// File > New through the installed dialog: the template opened under a new
// untitled name with the title and meter chosen.
TEST_F (CNewScoreDlgTest, NewScoreFromTheDialog)
{
    WriteTemplateFolders();
    gDocumentLinks.runNewScoreDialog = RunNewScoreDlg;
    juce::Timer::callAfterDelay (80, [] {
        auto* dialog = dynamic_cast<CNewScoreDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        dialog->m_textBoxes[0].setText ("Etude", juce::dontSendNotification);
        dialog->m_meterBtns.m_selected = 2;
        dialog->buttonClicked (&dialog->m_done);
    });
    ASSERT_TRUE (RunNewScoreDialog());
    ASSERT_NE (gScore, nullptr);
    EXPECT_FALSE (gPreviewMode);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_EQ (gScore->GetFilePath(), juce::File());
    EXPECT_TRUE (gScore->GetDocumentName (-1).startsWith ("Untitled"));
    EXPECT_TRUE (juce::String::fromUTF8 (gScore->m_titles[0].m_lines[0]).startsWith ("Etude"));
    EXPECT_EQ (gScore->GetNumTracks(), 2);
}

// The templates the program ships, where the build puts them beside the
// program: three folders, "Basic" open with "Piano" chosen, and Done on a
// first run gives an untitled piano score of two staves.
TEST_F (CNewScoreDlgTest, ShippedTemplatesOnAFirstRun)
{
    CSystemFolders::Reset();
    SetProgramNames ("Kestrelbay", "Staverly 5");
    {
        CNewScoreDlg dialog;
        dialog.BuildControls();
        juce::StringArray folders = RowsOf (dialog.m_folderPane);
        folders.sort (false);
        EXPECT_EQ (folders.joinIntoString (","), "Basic,Chamber,Orchestral");
        EXPECT_EQ (RowsOf (dialog.m_folderPane)[dialog.m_folderPane.getSelectedRow()], "Basic");
        EXPECT_EQ (dialog.m_templateList.m_names[gTemplateRow], "Piano");
        EXPECT_GE (dialog.m_templateList.m_names.size(), 2);
        dialog.buttonClicked (&dialog.m_cancel);
    }

    gDocumentLinks.runNewScoreDialog = RunNewScoreDlg;
    juce::Timer::callAfterDelay (80, [] {
        auto* dialog = dynamic_cast<CNewScoreDlg*> (gOpenDialogs.getLast());
        ASSERT_NE (dialog, nullptr);
        dialog->buttonClicked (&dialog->m_done);
    });
    ASSERT_TRUE (RunNewScoreDialog());
    ASSERT_NE (gScore, nullptr);
    EXPECT_TRUE (gScore->GetDocumentName (-1).startsWith ("Untitled"));
    ASSERT_EQ (gScore->GetNumTracks(), 1);
    EXPECT_STREQ (gScore->GetTrack (0)->m_name, "Piano");
    EXPECT_EQ (gScore->GetTrack (0)->GetNumStaves(), 2);
}
