// The File operations on real files in a temporary folder: Save As and
// Save, a save that fails, Revert, New through the dialog's modes, Import,
// Export's start folder, the print hand-over and the font descriptors.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentFiles.h"
#include "commands/DocumentLinks.h"
#include "commands/TNewScoreInfo.h"
#include "commands/FileMenuDispatch.h"
#include "commands/OpenScores.h"
#include "commands/ScoreAccessors.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/TPrinterSettings.h"
#include "prefs/PreferencesStore.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "render/TFontInfo.h"
#include "support/ScoreFixture.h"
#include "support/DocumentFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class DocumentFilesTest : public DocumentFixture
    {
    };
}

// Save As "foo" writes "foo.stvx" and names the window after it; Save of
// an opened ".stvx" writes in place without asking; Save As of a name with
// another extension still writes ".stvx".
TEST_F (DocumentFilesTest, SaveAsAndSave)
{
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    m_chosen = m_folder.getChildFile ("foo");
    DoFileCommand (FILE_SAVE_AS);
    const juce::File foo = m_folder.getChildFile ("foo.stvx");
    ASSERT_TRUE (foo.existsAsFile());
    EXPECT_EQ (gScore->GetFilePath(), foo);
    EXPECT_EQ (m_title, "Staverly 5 - [foo]");
    EXPECT_EQ (gRecentFiles, juce::StringArray (foo.getFullPathName()));
    EXPECT_TRUE (m_choices[0].startsWith ("Save Score As | *.stvx | "));

    const juce::File opened = WriteFixture ("opened");
    ASSERT_TRUE (OpenScoreFile (gOpenScores, opened, false));
    gScore->AppendBar();
    gScore->m_bModified = true;
    const int bars = gScore->GetNumBars();
    m_choices.clear();
    EXPECT_TRUE (SaveScoreAs (false));
    EXPECT_TRUE (m_choices.isEmpty());
    EXPECT_FALSE (gScore->m_bModified);
    CScore reread;
    ASSERT_EQ (LoadScoreFile (reread, opened), ERROR_NONE);
    EXPECT_EQ (reread.GetNumBars(), bars);

    m_chosen = m_folder.getChildFile ("other.txt");
    EXPECT_TRUE (SaveScoreAs (true));
    EXPECT_TRUE (m_folder.getChildFile ("other.stvx").existsAsFile());
    EXPECT_FALSE (m_chosen.exists());

    m_chosen = juce::File();
    EXPECT_FALSE (SaveScoreAs (true)) << "a cancelled chooser saves nothing";
}

// A save to a target that cannot be written (inside a file, or a folder
// standing at the score's own path) reports failure and keeps the score's
// file, the recent files and its changed flag; a close answered Yes then
// leaves the score open.
TEST_F (DocumentFilesTest, FailedSaveKeepsEverything)
{
    const juce::File opened = WriteFixture ("kept");
    ASSERT_TRUE (OpenScoreFile (gOpenScores, opened, true));
    const juce::StringArray recent = gRecentFiles;
    gScore->m_bModified = true;

    const juce::File blocker = m_folder.getChildFile ("blocked");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    m_chosen = blocker.getChildFile ("target.stvx");
    EXPECT_FALSE (SaveScoreAs (true));
    EXPECT_EQ (gScore->GetFilePath(), opened);
    EXPECT_EQ (gRecentFiles, recent);
    EXPECT_TRUE (gScore->m_bModified);
    EXPECT_EQ (m_title, "Staverly 5 - [kept]");

    ASSERT_TRUE (opened.deleteFile());
    ASSERT_TRUE (opened.createDirectory());
    CAlert::Reset();
    CAlert::StartRecording();
    CAlert::SetRecordedAnswer (1);
    EXPECT_FALSE (CloseScore (false));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);
    EXPECT_TRUE (gScore->m_bModified);
    EXPECT_EQ (gRecentFiles, recent);
    ASSERT_EQ (CAlert::GetRecorded().size(), 2);
    EXPECT_EQ (CAlert::GetRecorded()[1], "The score could not be saved to " + opened.getFullPathName());
}

// Revert asks with the file's name; Yes reads the file again into the last
// place of the list; a score without a file or twin reverts nothing.
TEST_F (DocumentFilesTest, Revert)
{
    const juce::File first = WriteFixture ("first"), second = WriteFixture ("second");
    ASSERT_TRUE (OpenScoreFile (gOpenScores, first, false));
    ASSERT_TRUE (OpenScoreFile (gOpenScores, second, false));
    gOpenScores.ShowScore (0);
    const int bars = gScore->GetNumBars();
    gScore->AppendBar();
    gScore->m_bModified = true;

    CAlert::SetRecordedAnswer (0);
    RevertScore();
    EXPECT_EQ (CAlert::GetRecorded(),
               juce::StringArray ("Revert to previous version: Do you want to abandon your changes to first?"));
    EXPECT_EQ (gScore->GetNumBars(), bars + 1);

    CAlert::SetRecordedAnswer (1);
    RevertScore();
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 2);
    EXPECT_EQ (gOpenScores.m_scores[0]->GetFilePath(), second);
    EXPECT_EQ (gOpenScores.m_scores[1]->GetFilePath(), first);
    EXPECT_EQ (gScore, gOpenScores.m_scores[1]);
    EXPECT_EQ (gScore->GetNumBars(), bars);
    EXPECT_FALSE (gScore->m_bModified);

    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    CAlert::Reset();
    CAlert::StartRecording();
    RevertScore();
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}

// New through the dialog: templates give "Untitled-1", "Untitled-2" without
// a file; a cancelled dialog makes nothing; a failing recent file leaves
// the recent files and the dialog comes back; the mode is kept.
TEST_F (DocumentFilesTest, NewScoreDialogModes)
{
    const juce::File templ = WriteFixture ("template");
    const juce::File recent = m_folder.getChildFile ("vanished.stvx");
    gRecentFiles.add (recent.getFullPathName());

    struct TAnswer
    {
        int page;
        juce::File file;
    };
    std::vector<TAnswer> answers;
    juce::Array<int> modesShown;
    gDocumentLinks.runNewScoreDialog = [&] (TNewScoreSettings& settings) {
        modesShown.add (gNewScoreInfo.page);
        if (answers.empty())
            return 0;
        gNewScoreInfo.page = answers.front().page;
        settings.file = answers.front().file;
        answers.erase (answers.begin());
        return 1;
    };

    answers = { { 0, templ }, { 0, templ } };
    NewScore();
    NewScore();
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 2);
    EXPECT_EQ (gOpenScores.m_scores[0]->GetDocumentName (-1), "Untitled-1");
    EXPECT_EQ (gScore->GetDocumentName (-1), "Untitled-2");
    EXPECT_EQ (gScore->GetFilePath(), juce::File());
    EXPECT_EQ (m_title, "Staverly 5 - [Untitled-2]");

    EXPECT_FALSE (RunNewScoreDialog());
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 2);

    // In the Chinese translations the new score's track names and lyrics
    // take the interface typeface at the default text font's size and style.
    gFontNames = { "Arial", "SimSun" };
    gLanguageIndex = 5;
    gInterfaceFontName = "SimSun";
    gTextFont = TFontInfo { 0, 10, 1, 0 };
    answers = { { 0, templ } };
    EXPECT_TRUE (RunNewScoreDialog());
    TFontSet sets[CScore::NUM_FONT_SETS];
    gScore->GetFontSet (sets);
    for (const int slot : { TFontSet::TRACK_NUM, TFontSet::LYRIC })
    {
        const TFontInfo& font = sets[gScore->m_fontType].m_fonts[slot];
        EXPECT_EQ (font.m_id, 1);
        EXPECT_EQ (font.m_size, 10);
        EXPECT_EQ (font.m_style, 1);
    }
    ReleaseScore (gScore);

    answers = { { 1, recent }, { 2, templ } };
    modesShown.clear();
    EXPECT_TRUE (RunNewScoreDialog());
    EXPECT_EQ (modesShown, juce::Array<int> ({ 0, 1 }));
    EXPECT_TRUE (gRecentFiles.isEmpty() || ! gRecentFiles.contains (recent.getFullPathName()));
    EXPECT_EQ (gLastNewScoreMode, 2);
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 3);
}

// The New Score loop is one building for the side panels: the flag holds
// through every run of the dialog and every open, a retry after a failed
// open included, and the panels reload once, after the loop, for the
// finished score. A cancel with no score to show reloads nothing.
TEST_F (DocumentFilesTest, NewScoreLoopReloadsThePanelsOnceWhenDone)
{
    const juce::File templ = WriteFixture ("template");
    const juce::File vanished = m_folder.getChildFile ("vanished.stvx");
    static juce::StringArray reloads;
    reloads.clear();
    gScoreAccessLinks.refreshScorePanels = [] {
        reloads.add (gScore == nullptr ? juce::String ("no score") : gScore->GetDocumentName (-1));
    };

    std::vector<std::pair<int, juce::File>> answers;
    juce::Array<bool> buildingInDialog;
    gDocumentLinks.runNewScoreDialog = [&] (TNewScoreSettings& settings) {
        buildingInDialog.add (IsBuildingNewScore());
        if (answers.empty())
            return 0;
        gNewScoreInfo.page = answers.front().first;
        settings.file = answers.front().second;
        answers.erase (answers.begin());
        return 1;
    };

    EXPECT_FALSE (IsBuildingNewScore());
    EXPECT_FALSE (RunNewScoreDialog()) << "cancelled";
    EXPECT_TRUE (reloads.isEmpty()) << "no score to reload for";

    answers = { { 2, vanished }, { 0, templ } };
    buildingInDialog.clear();
    ASSERT_TRUE (RunNewScoreDialog());
    EXPECT_EQ (buildingInDialog, juce::Array<bool> ({ true, true })) << "the retry after the failed open too";
    EXPECT_FALSE (IsBuildingNewScore());
    EXPECT_EQ (reloads.joinIntoString (" | "), gScore->GetDocumentName (-1));
    EXPECT_TRUE (gScore->GetDocumentName (-1).startsWith ("Untitled")) << "reloaded for the finished score";
}

// Import opens the chosen file as a new document; Export starts its second
// chooser in the folder of the first export and hands the file with its
// extension to the exporter.
TEST_F (DocumentFilesTest, ImportAndExport)
{
    gPrefs.m_importInputFolder = m_folder.getFullPathName();
    m_chosen = WriteFixture ("imported");
    EXPECT_TRUE (ImportFile ({}));
    EXPECT_TRUE (m_choices[0].startsWith ("Import MIDI or MusicXML File | *.mid; *.xml; *.mxl; *.musicxml | "));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 1);

    juce::StringArray exported;
    gDocumentLinks.exportMidi = [&exported] (CScore&, const juce::File& file) {
        exported.add (file.getFullPathName());
        return true;
    };
    const juce::File sub = m_folder.getChildFile ("exports");
    ASSERT_TRUE (sub.createDirectory());
    m_choices.clear();
    m_chosen = sub.getChildFile ("song.txt");
    ExportScore (true);
    ExportScore (true);
    ASSERT_EQ (exported.size(), 2);
    EXPECT_EQ (exported[0], sub.getChildFile ("song.mid").getFullPathName());
    EXPECT_EQ (m_choices[1], "Export as MIDI file | *.mid | " + sub.getChildFile ("imported").getFullPathName());

    m_chosen = juce::File();
    ExportScore (true);
    EXPECT_EQ (exported.size(), 2);
}

// The print job gets the title cut to 255 bytes of whole characters and
// the page count; the settings come back only after a job that printed.
TEST_F (DocumentFilesTest, PrintHandOver)
{
    ASSERT_TRUE (OpenDefaultScore (gOpenScores));
    juce::String name;
    for (int i = 0; i < 127; ++i)
        name += "a";
    name += juce::String::charToString (0x00e9) + "bc";   // the two-byte letter would end at byte 129
    for (int i = 0; i < 200; ++i)
        name += juce::String::charToString (0x00e9);
    gScore->SetDocumentName (name);

    juce::String title;
    int pages = 0;
    bool printed = false;
    gDocumentLinks.printScore = [&] (TPrinterSettings& settings, const juce::String& t, int p) {
        title = t;
        pages = p;
        settings.scale = 50;
        return printed;
    };

    PrintCurrentScore();
    EXPECT_LE (static_cast<int> (title.getNumBytesAsUTF8()), 255);
    EXPECT_GE (static_cast<int> (title.getNumBytesAsUTF8()), 254);
    EXPECT_TRUE (name.startsWith (title));
    EXPECT_EQ (pages, gScore->GetNumPages());
    EXPECT_EQ (gScore->m_printer.scale, 100);

    printed = true;
    PrintCurrentScore();
    EXPECT_EQ (gScore->m_printer.scale, 50);

    EXPECT_EQ (CutToWholeUtf8 ("ab" + juce::String::charToString (0x20ac), 4), "ab");
    EXPECT_EQ (CutToWholeUtf8 ("short", 255), "short");
}

// Font descriptors: the size from points and the style bits from the name.
TEST_F (DocumentFilesTest, FontDescriptors)
{
    struct TCase
    {
        float points;
        const char* style;
        bool underlined;
        int size;
        int bits;
    };
    const TCase cases[] = {
        { 13.0f, "Regular", false, 10, 0 },     // 10.0 + 0.49
        { 13.6f, "Bold", false, 10, 1 },        // 10.46 + 0.49 = 10.95
        { 13.7f, "Bold Italic", true, 11, 7 },  // 10.54 + 0.49 = 11.03
        { 20.0f, "Oblique", false, 15, 2 },     // 15.38 + 0.49
    };
    for (const TCase& c : cases)
    {
        const TFontInfo info = MakeFontDescriptor (GetFontName (0), c.points, c.style, c.underlined);
        EXPECT_EQ (info.m_size, c.size) << c.points;
        EXPECT_EQ (info.m_style, c.bits) << c.style;
    }
}
