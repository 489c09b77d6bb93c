// "Extract parts" over a two-track main score titled Sonata whose parts are
// Flute and Oboe: the names the pattern makes and the example line, legal
// and distinct file names, the tick column's clicks, and the run through
// "Done" writing real files into a temporary folder that open again; a
// pattern without a part code, equal part names and a folder that cannot
// be made. "ExtractPartsDialog.png" beside the test program shows the
// dialog with both parts ticked.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentLinks.h"
#include "files/ScoreFileOpen.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/PartLinks.h"
#include "model/score/TTextBlock.h"
#include "support/CFontTestSetup.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CExtractDlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class CExtractDlgTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            m_fonts = std::make_unique<CFontTestSetup>();
            CAlert::StartRecording();
            ScoreFixture::BuildLaidOut (m_main, 2, 2, 2, 1);
            SetScoreInfoText (m_main.m_titles[0], 0, "Sonata");
            SetParts ({ "Flute", "Oboe" });
            gScore = gMainScore = &m_main;
            m_folder = TestEnvironment::MakeTempFolder ("extract");
        }
        void TearDown() override
        {
            m_main.ClosePartViews();
            gScore = gMainScore = nullptr;
            m_fonts.reset();
            ResetProgramGlobals();
        }

        // One part per name, part k showing track k (ids 10, 11, ...);
        // names past the tracks show the last track.
        void SetParts (const std::vector<juce::String>& names)
        {
            m_main.ClosePartViews();
            for (int t = 0; t < m_main.GetNumTracks(); ++t)
                m_main.GetTrack (t)->m_uniqueId = 10 + t;
            m_main.m_pParts = names.empty() ? nullptr : std::make_unique<TPartList> (names.size());
            for (std::size_t k = 0; k < names.size(); ++k)
            {
                TPart& part = m_main.m_pParts->at (k);
                part.SetName (names[k]);
                part.numTracks = 1;
                part.tracks[0].trackId = 10 + std::min (static_cast<int> (k), m_main.GetNumTracks() - 1);
            }
        }

        // The dialog run as File > Extract Parts runs it; the step works on
        // it once it shows and must end it (one left open fails the test).
        static void Run (std::function<void (CExtractDlg&)> step)
        {
            bool ran = false;
            juce::Timer::callAfterDelay (60, [&ran, step] {
                auto* dialog = gOpenDialogs.isEmpty() ? nullptr : dynamic_cast<CExtractDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (dialog, nullptr);
                ran = true;
                step (*dialog);
                if (dialog->m_frame.isCurrentlyModal())
                {
                    ADD_FAILURE() << "the dialog stayed open";
                    dialog->EndDialog (0);
                }
            });
            RunExtractDlg();
            EXPECT_TRUE (ran);
        }

        // The names of the files in the folder, sorted.
        juce::StringArray Written() const
        {
            juce::StringArray names;
            for (const auto& file : m_folder.findChildFiles (juce::File::findFiles, false))
                names.add (file.getFileName());
            names.sort (false);
            return names;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_main;
        juce::File m_folder;
    };
}

// The codes of the pattern for the second part (Oboe), and what is
// returned and shown; a pattern without "%p" or "%i" names nothing.
TEST_F (CExtractDlgTest, PatternCodesMakeThePartName)
{
    m_main.SetDocumentName ("Opus");
    CExtractDlg dialog;
    dialog.BuildControls();
    struct TCase
    {
        const char* pattern;
        const char* name;      // returned
        const char* shown;     // in the example label
    };
    const TCase cases[] = {
        { "%t-P%i-%p", "Sonata-P2-Oboe", "Sonata-P2-Oboe" },
        { "%%i", "2", "2" },
        { "%x%i", "x2", "x2" },
        { "P%i%", "P2%", "P2%" },
        { "%f %p", "Opus Oboe", "Opus Oboe" },
        { "%P%I", "", "PI" },
        { "Part", "", "Part" },
        { "%t", "", "Sonata" },
    };
    for (const TCase& c : cases)
    {
        dialog.m_patternBox.setText (c.pattern, juce::dontSendNotification);
        EXPECT_EQ (dialog.MakePartName (1, false), c.name) << c.pattern;
        EXPECT_EQ (dialog.m_exampleLabel.getText(), c.shown) << c.pattern;
    }

    SetScoreInfoText (m_main.m_titles[0], 0, {});
    dialog.m_patternBox.setText ("%t %i", juce::dontSendNotification);
    EXPECT_EQ (dialog.MakePartName (0, false), "Title 1");
}

// The example reads "Eg. " and the first part's name from the start, and
// follows an edit of the pattern.
TEST_F (CExtractDlgTest, ExampleFollowsThePattern)
{
    CExtractDlg dialog;
    dialog.BuildControls();
    EXPECT_EQ (dialog.m_patternBox.getText(), "%t-P%i-%p");
    EXPECT_EQ (dialog.m_exampleLabel.getText(), "Eg. Sonata-P1-Flute");

    dialog.m_patternBox.setText ("%p", juce::sendNotificationSync);
    EXPECT_EQ (dialog.m_exampleLabel.getText(), "Eg. Flute");

    // The score's own pattern comes back in a new dialog.
    m_main.m_extractNames = "%i %p";
    CExtractDlg again;
    again.BuildControls();
    EXPECT_EQ (again.m_exampleLabel.getText(), "Eg. 1 Flute");
}

// Names every file system takes, and equal names told apart.
TEST_F (CExtractDlgTest, FileNamesAreLegalAndDistinct)
{
    const std::pair<juce::String, juce::String> legal[] = {
        { "Violin I/II", "Violin I-II" },
        { "a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i" },
        { "Line\nbreak", "Line-break" },
        { " ..Op. 2.. ", "Op. 2" },
        { "...", "Part" },
        { {}, "Part" },
    };
    for (const auto& [name, expected] : legal)
        EXPECT_EQ (CExtractDlg::MakeLegalName (name), expected) << name;
    // Cut on whole characters.
    const juce::String longName = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 150);
    const juce::String cut = CExtractDlg::MakeLegalName (longName);
    EXPECT_EQ (cut.length(), 100);
    EXPECT_TRUE (longName.startsWith (cut));

    juce::StringArray used;
    const juce::String names[] = { "Horn", "Horn", "horn", "Tuba", "Horn(1)" };
    const juce::String unique[] = { "Horn", "Horn(1)", "horn(2)", "Tuba", "Horn(1)(1)" };
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (CExtractDlg::MakeUniqueName (names[k], used), unique[k]) << k;
}

// The tick column toggles a box only for x from 10 to the box's width + 10;
// the name column never does. Check all and Check none set every box.
TEST_F (CExtractDlgTest, TickColumnClicksAndCheckButtons)
{
    SetParts ({ "Flute", "Oboe", "Horn" });
    CExtractDlg dialog;
    dialog.BuildControls();
    ASSERT_EQ (dialog.m_partBoxes.size(), 3u);
    EXPECT_TRUE (dialog.IsTicked (0) && dialog.IsTicked (1) && dialog.IsTicked (2));
    EXPECT_FALSE (dialog.IsTicked (3));

    const int boxRight = dialog.m_partBoxes[0]->getWidth() + CExtractDlg::BOX_INSET;
    struct TClick
    {
        int column;
        int x;
        bool toggles;
    };
    const TClick clicks[] = { { 1, 0, false },       { 1, 9, false },  { 1, 10, true }, { 1, boxRight, true },
                              { 1, boxRight + 1, false }, { 2, 12, false } };
    for (const TClick& c : clicks)
    {
        dialog.TableCellClicked (1, c.column, c.x, 5, {});
        EXPECT_EQ (dialog.IsTicked (1), ! c.toggles) << "column " << c.column << " x " << c.x;
        dialog.SetTicked (1, true);
    }
    dialog.TableCellClicked (7, 1, 12, 5, {});   // past the parts: nothing

    dialog.buttonClicked (&dialog.m_checkNone);
    EXPECT_FALSE (dialog.IsTicked (0) || dialog.IsTicked (1) || dialog.IsTicked (2));
    dialog.buttonClicked (&dialog.m_checkAll);
    EXPECT_TRUE (dialog.IsTicked (0) && dialog.IsTicked (1) && dialog.IsTicked (2));

    SetParts ({});
    CExtractDlg empty;
    empty.BuildControls();
    EXPECT_TRUE (empty.m_partBoxes.empty());
    EXPECT_EQ (empty.m_table.m_numRows, 0);
}

// "Done" writes one native file per ticked part into the chosen folder,
// which opens again with code 0 and holds the part's staff; the folder and
// pattern stay with the score, and the full score is shown afterwards.
TEST_F (CExtractDlgTest, DoneWritesEachTickedPart)
{
    const juce::File target = m_folder.getChildFile ("Parts");
    juce::File offered;
    gDocumentLinks.chooseFile = [&offered, target] (const TFileChoice& choice) {
        EXPECT_TRUE (choice.folder);
        EXPECT_EQ (choice.title, "Choose Folder");
        offered = choice.start;
        return target;
    };
    m_main.m_extractPath = m_folder.getFullPathName();

    Run ([] (CExtractDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getWidth(), CExtractDlg::FRAME_SIZE);
        EXPECT_EQ (dialog.m_frame.getName(), "Extract parts");
        dialog.buttonClicked (&dialog.m_folderButton);
        TestEnvironment::WritePictureBesideProgram (
            dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f),
            "ExtractPartsDialog.png");
        dialog.buttonClicked (&dialog.m_done);
    });

    EXPECT_EQ (offered, m_folder);
    EXPECT_EQ (m_main.m_extractPath, target.getFullPathName());
    EXPECT_EQ (m_main.m_extractNames, "%t-P%i-%p");
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty()) << CAlert::GetRecorded().joinIntoString ("\n");
    juce::StringArray written;
    for (const auto& file : target.findChildFiles (juce::File::findFiles, false))
        written.add (file.getFileName());
    written.sort (false);
    EXPECT_EQ (written, juce::StringArray ({ "Sonata-P1-Flute.stvx", "Sonata-P2-Oboe.stvx" }));

    CScore oboe;
    ASSERT_EQ (LoadScoreFile (oboe, target.getChildFile ("Sonata-P2-Oboe.stvx")), ERROR_NONE);
    ASSERT_EQ (oboe.GetNumTracks(), 1);
    EXPECT_EQ (juce::String (oboe.GetTrack (0)->m_name), "Oboe");
    EXPECT_EQ (oboe.GetNumBars(), m_main.GetNumBars());

    EXPECT_EQ (gScore, &m_main);
    EXPECT_EQ (m_main.m_curPart, -1);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ (m_main.GetPart (p)->partScore, nullptr) << p;
}

// Only ticked parts are written, the title's dot stays in the name, and a
// part shown before is shown again (built anew) while the full score was on
// screen whenever a part score was made or destroyed.
TEST_F (CExtractDlgTest, ShownPartComesBackAfterExtraction)
{
    SetScoreInfoText (m_main.m_titles[0], 0, "Op. 2");
    m_main.m_extractPath = m_folder.getFullPathName();
    m_main.ShowPart (1, false);
    CScore* before = m_main.GetPart (1)->partScore;
    ASSERT_NE (before, nullptr);
    ASSERT_EQ (gScore, before);

    std::vector<CScore*> shown;
    gPartLinks.setCurrentScore = [&shown] (CScore& score) { shown.push_back (&score); };
    Run ([] (CExtractDlg& dialog) {
        dialog.SetTicked (0, false);
        dialog.buttonClicked (&dialog.m_done);
    });
    gPartLinks.setCurrentScore = nullptr;

    EXPECT_EQ (Written(), juce::StringArray ({ "Op. 2-P2-Oboe.stvx" }));
    EXPECT_EQ (m_main.m_curPart, 1);
    CScore* after = m_main.GetPart (1)->partScore;
    ASSERT_NE (after, nullptr);
    EXPECT_EQ (gScore, after);
    ASSERT_GE (shown.size(), 2u);
    for (std::size_t k = 0; k + 1 < shown.size(); ++k)
        EXPECT_EQ (shown[k], &m_main) << k;
    EXPECT_EQ (shown.back(), after);
}

// A score without parts: an empty table, and "Done" writes nothing and
// closes.
TEST_F (CExtractDlgTest, ScoreWithoutPartsWritesNothing)
{
    SetParts ({});
    m_main.m_extractPath = m_folder.getFullPathName();
    Run ([] (CExtractDlg& dialog) {
        EXPECT_EQ (dialog.m_table.m_numRows, 0);
        dialog.buttonClicked (&dialog.m_done);
    });
    EXPECT_TRUE (Written().isEmpty());
    EXPECT_TRUE (gOpenDialogs.isEmpty());
}

// A pattern without "%p" and "%i" is refused with a message and the dialog
// stays open; two parts named alike get distinct files; a folder under a
// plain file cannot be made: the failed file is named, nothing is written,
// the dialog stays open and the score and its parts are as they were.
TEST_F (CExtractDlgTest, BadInputIsRefusedOrReported)
{
    m_main.m_extractPath = m_folder.getFullPathName();
    Run ([] (CExtractDlg& dialog) {
        dialog.m_patternBox.setText ("Part", juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_done);
        EXPECT_TRUE (dialog.m_frame.isVisible()) << "still open";
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_TRUE (Written().isEmpty());
    EXPECT_EQ (m_main.m_extractNames, "") << "a refused pattern is not kept";
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].contains ("%p")) << CAlert::GetRecorded()[0];
    CAlert::Reset();
    CAlert::StartRecording();

    SetParts ({ "Horn", "Horn" });
    Run ([] (CExtractDlg& dialog) { dialog.buttonClicked (&dialog.m_done); });
    EXPECT_EQ (Written(), juce::StringArray ({ "Sonata-P1-Horn.stvx", "Sonata-P2-Horn.stvx" }));
    for (const juce::String& name : Written())
        m_folder.getChildFile (name).deleteFile();
    Run ([] (CExtractDlg& dialog) {
        dialog.m_patternBox.setText ("%p", juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.m_done);
    });
    EXPECT_EQ (Written(), juce::StringArray ({ "Horn(1).stvx", "Horn.stvx" }));
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty()) << CAlert::GetRecorded().joinIntoString ("\n");

    const juce::File plain = m_folder.getChildFile ("plain");
    ASSERT_TRUE (plain.replaceWithText ("not a folder"));
    const juce::File blocked = plain.getChildFile ("Parts");
    m_main.m_extractPath = blocked.getFullPathName();
    m_main.m_bModified = false;
    m_main.ShowPart (0, false);
    const int tracks = m_main.GetNumTracks();
    Run ([] (CExtractDlg& dialog) {
        dialog.buttonClicked (&dialog.m_done);
        EXPECT_TRUE (dialog.m_frame.isVisible()) << "still open";
        dialog.buttonClicked (&dialog.m_cancel);
    });
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].contains (blocked.getChildFile ("Horn.stvx").getFullPathName()))
        << CAlert::GetRecorded()[0];
    EXPECT_FALSE (blocked.exists());
    EXPECT_FALSE (m_main.m_bModified);
    EXPECT_EQ (m_main.GetNumTracks(), tracks);
    ASSERT_EQ (m_main.CountParts(), 2);
    EXPECT_EQ (m_main.GetPart (0)->GetName(), "Horn");
    EXPECT_EQ (m_main.GetPart (1)->GetName(), "Horn");
    EXPECT_EQ (m_main.m_curPart, 0);
    ASSERT_NE (m_main.GetPart (0)->partScore, nullptr);
    EXPECT_EQ (gScore, m_main.GetPart (0)->partScore);
    EXPECT_EQ (m_main.GetPart (1)->partScore, nullptr);
}
