// A short score brought in through File > Import and exported to audio as
// the export dialog drives an export: the engine's export started on the
// file, the transport's Play from Start, the position watched until the
// end has played, then the transport's Stop (when the program has not
// stopped there itself). The written file is read back. Then the same
// through the export dialog, run from its menu command.

#include "app/CExportAudioDlg.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "platform/DataFolders.h"
#include "render/CArtist.h"
#include "support/ExportScenarioFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class ExportAudioScenariosTest : public ExportScenarioFixture
    {
    protected:
        // Two measures for strings: a quarter C4, then a C major chord held
        // through the whole last measure, so that the chord still sounds
        // when the score ends (at 4 s); brought in through File > Import.
        bool ImportTwoMeasures()
        {
            const auto source = m_root.getChildFile ("Two Measures.xml");
            const auto whole = [] (const char* step, int octave, bool inChord) {
                return juce::String ("<note>") + (inChord ? "<chord/>" : "") + "<pitch><step>" + step + "</step><octave>"
                       + juce::String (octave) + "</octave></pitch><duration>4</duration><type>whole</type></note>";
            };
            return source.replaceWithText (OnePartScore (
                       "Strings", 49,
                       { "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>"
                         "<note><rest/><duration>1</duration><type>quarter</type></note>"
                         "<note><rest/><duration>2</duration><type>half</type></note>",
                         whole ("C", 4, false) + whole ("E", 4, true) + whole ("G", 4, true) + whole ("C", 5, true) }))
                && ImportFile (source);
        }

        // The highest magnitude of a stretch (in seconds) in dBFS, -200 for silence.
        static double PeakDecibels (const std::vector<float>& samples, double rate, double from, double seconds)
        {
            const auto first = (size_t) std::max (0.0, from * rate);
            const auto last = std::min (samples.size(), first + (size_t) (seconds * rate));
            float peak = 0.0f;
            for (size_t i = first; i < last; ++i)
                peak = std::max (peak, std::abs (samples[i]));
            return peak > 0.0f ? 20.0 * std::log10 ((double) peak) : -200.0;
        }
    };
}

// The imported two measures exported offline to a WAV file: the file holds
// the quarter and the chord, goes on past the score's end with the chord's
// release, and ends quiet (its last 10 ms below -60 dBFS) within the tail's
// 5 s; afterwards the transport is stopped (the window is written as
// scenario-export-audio.png).
TEST_F (ExportAudioScenariosTest, AnImportedScoreExportsWithTheLastChordsRelease)
{
    ASSERT_TRUE (ImportTwoMeasures());
    ASSERT_EQ (Score()->GetNumBars(), 2);
    ASSERT_NE (gAudioEngine, nullptr);

    const TStereoFile sound = Export (m_root.getChildFile ("Two Measures.wav"));
    EXPECT_FALSE (gAudioEngine->isThreadRunning());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-export-audio.png");

    const double rate = sound.sampleRate;
    ASSERT_GT (rate, 0.0);
    const double seconds = sound.Seconds();
    EXPECT_GT (seconds, 4.1) << "the score lasts 4 s and the chord's release follows";
    EXPECT_LT (seconds, 4.0 + 1.0 + 5.2) << "at most a lead-in and the tail's 5 s more";
    EXPECT_GT (PeakDecibels (sound.left, rate, seconds - 2.5, 1.0), -30.0) << "the chord sounds near the end";
    EXPECT_LT (PeakDecibels (sound.left, rate, seconds - 0.010, 0.010), -60.0) << "the file ends on the decayed release";
}

namespace
{
    class ExportAudioLevelScenariosTest : public ExportAudioScenariosTest
    {
    protected:
        // The score imported and exported as the export dialog does it; the
        // file's level in dB (-200 when it cannot be read).
        double ImportAndExportLevel (int parts)
        {
            const auto source = m_root.getChildFile ("One Note " + juce::String (parts) + ".xml");
            EXPECT_TRUE (source.replaceWithText (PianoPartsScore (parts, 1)));
            if (! ImportFile (source) || Score()->GetNumTracks() != parts)
                return -200.0;

            const TStereoFile sound = Export (m_root.getChildFile ("One Note " + juce::String (parts) + ".wav"));
            const double rate = sound.sampleRate;
            if (rate <= 0.0)
                return -200.0;
            // The whole file's energy, as the level of a half second: the
            // same whatever lead-in the file starts with.
            double sum = 0.0;
            for (const float sample : sound.left)
                sum += (double) sample * sample;
            return sum > 0.0 ? 10.0 * std::log10 (sum / (rate / 2)) : -200.0;
        }
    };
}

// A score of two parts on the one GM Player (each part's track with its own
// bus, as the import wires them) exports its note at the level of the same
// note in a one-part score: the player is heard once, not once more for
// each track on it.
TEST_F (ExportAudioLevelScenariosTest, TwoPartsOnOnePlayerExportAtTheOnePartLevel)
{
    const double one = ImportAndExportLevel (1);
    ASSERT_GT (one, -40.0) << "the one-part note sounds";
    const double two = ImportAndExportLevel (2);
    EXPECT_NEAR (two, one, 0.5) << "one part " << one << " dB, two parts " << two << " dB";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-export-two-parts.png");
}

// The Audio menu's Export Audio on the imported two measures, as a person
// uses the dialog: a file name typed, WAV chosen, the whole score, "Start
// Recording", then "Close" once the status line has gone. The WAV file is
// in the remembered export folder (a temporary one) and lasts the score;
// the score's cursor and its track's mute and solo are as before, and the
// transport is still (the window is written as scenario-export-dialog.png).
// A selection of whole measures narrows what Play plays, but not an export
// of the entire score from its beginning: with the last measure selected,
// the file still begins with the first measure's quarter and lasts the
// whole score, and the selection is still there afterwards.
class ExportAudioDialogScenariosTest : public ExportAudioScenariosTest,
                                       public ::testing::WithParamInterface<bool>
{
};

TEST_P (ExportAudioDialogScenariosTest, TheExportDialogWritesTheWholeScore)
{
    const bool lastMeasureSelected = GetParam();
    ASSERT_TRUE (ImportTwoMeasures());
    const auto folder = m_root.getChildFile ("Exports");
    gAudioExportFolder = folder.getFullPathName();
    if (lastMeasureSelected)
    {
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
        ClickPage (0, PagePoint (1, 1800, 8));
        ClickPage (0, PagePoint (1, 1800, 8), juce::ModifierKeys::ctrlModifier, 2);
        int firstBar = -1, lastBar = -1;
        ASSERT_TRUE (Selection().GetMarkedBarRange (firstBar, lastBar)) << "no measure is selected";
        ASSERT_EQ (firstBar, 1);
        ASSERT_EQ (lastBar, 1);
    }
    const int cursorMeasure = Score()->GetContext().m_measure;
    const int trackFlags = Score()->GetTrack (0)->m_flags;

    bool exported = false;
    juce::String finishedStatus;
    AnswerDialog<CExportAudioDlg> ("export audio", [&] (CExportAudioDlg& dialog) {
        EXPECT_TRUE (TypeNow (dialog.m_fileNameBox, "Two Measures"));
        EXPECT_TRUE (ChooseNow (dialog.m_formatList, dialog.m_formatList.getItemText (dialog.m_formatList.indexOfItemId (2))));
        EXPECT_TRUE (TickNow (dialog.m_modeBtns[0]));
        EXPECT_TRUE (ClickNow (dialog.m_startBtn));
        // The run may be over before the loop first looks (an offline
        // export of two measures renders in a moment), so the wait is for
        // its end: not running, and the status line's word of a file.
        exported = RunLoopUntil ([&] {
            return ! dialog.IsRunning() && dialog.m_statusLabel.isVisible() && dialog.m_statusLabel.getText().startsWith ("Written");
        }, 60000);
        // The export's word at its end: the status line names the file.
        finishedStatus = dialog.m_statusLabel.isVisible() ? dialog.m_statusLabel.getText() : juce::String();
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-export-finished.png");
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    ASSERT_TRUE (IsCommandEnabled (CMD_EXPORT_AUDIO));
    ASSERT_TRUE (Perform (CMD_EXPORT_AUDIO));
    ASSERT_TRUE (RunLoopUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    EXPECT_TRUE (exported);
    EXPECT_EQ (finishedStatus, "Written: Two Measures.wav");
    EXPECT_TRUE (m_unanswered.isEmpty()) << "no alert: " << m_unanswered.joinIntoString (", ");
    EXPECT_EQ (gPlayState.load(), 0);
    EXPECT_FALSE (gAudioExporting.load());
    EXPECT_EQ (Score()->GetContext().m_measure, cursorMeasure);
    EXPECT_EQ (Score()->GetTrack (0)->m_flags, trackFlags);
    if (lastMeasureSelected)
    {
        int firstBar = -1, lastBar = -1;
        EXPECT_TRUE (Selection().GetMarkedBarRange (firstBar, lastBar) && firstBar == 1 && lastBar == 1)
            << "the selection is kept";
    }
    else
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-export-dialog.png");

    const TStereoFile sound = ReadBack (folder.getChildFile ("Two Measures.wav"));
    ASSERT_GT (sound.sampleRate, 0);
    const double seconds = sound.Seconds();
    EXPECT_GT (seconds, 4.0) << "the score lasts 4 s";
    EXPECT_LT (seconds, 4.0 + 5.2) << "at most the tail's 5 s more";
    EXPECT_GT (PeakDecibels (sound.left, sound.sampleRate, 0.0, 0.5), -30.0) << "the first note sounds";
}

INSTANTIATE_TEST_SUITE_P (Selections, ExportAudioDialogScenariosTest, ::testing::Values (false, true),
                          [] (const auto& info) { return info.param ? std::string ("LastMeasureSelected") : std::string ("NothingSelected"); });

namespace
{
    // What an export that cannot finish its file looks like from the dialog.
    struct TFailedExport
    {
        const char* what;
        // Prepares the export folder (and what stands there) under the root;
        // answers the folder to export to.
        std::function<juce::File (const juce::File& root)> prepare;
        int format;        // index in the format list
        int bits;          // the "Bit Rate" chosen, 0 the format's own
        const char* reason;
    };

    class ExportAudioFailureScenariosTest : public ExportAudioScenariosTest,
                                            public ::testing::WithParamInterface<TFailedExport>
    {
    };

    const TFailedExport FAILED_EXPORTS[] = {
        { "a file where the folder should be",
          [] (const juce::File& root) {
              EXPECT_TRUE (root.getChildFile ("Blocked").replaceWithText ("not a folder"));
              return root.getChildFile ("Blocked").getChildFile ("Exports");
          },
          1, 0, "A file stands where a folder should be" },
        // Tests may run as the superuser, whom no permission stops: the
        // system's process folder takes no folders or files from anyone.
        { "a folder that cannot be made",
          [] (const juce::File&) { return juce::File ("/proc/staverly-exports"); },
          1, 0, "The folder cannot be created" },
        { "a folder that takes no files",
          [] (const juce::File&) { return juce::File ("/proc"); },
          1, 0, "The folder cannot be written to" },
        { "an MP3 file at 64 bits",
          [] (const juce::File& root) { return root.getChildFile ("Exports"); },
          2, 64, "cannot be written at 64 bits" },
    };
}

// Each way an export can fail, through the dialog as a person uses it (the
// replace box ticked over an older file of the same name): an alert names
// the file and the reason, the older file is left as it was with nothing
// half-written beside it, the status line claims nothing, and the tracks
// and transport are as before.
TEST_P (ExportAudioFailureScenariosTest, TheAlertNamesTheFileAndTheReasonAndTheOldFileStays)
{
    const auto& failure = GetParam();
    if (failure.format == 2 && GetMp3EncoderPath().isEmpty())
        GTEST_SKIP() << "no MP3 encoder on this machine";
    ASSERT_TRUE (ImportTwoMeasures());
    const auto folder = failure.prepare (m_root);
    gAudioExportFolder = folder.getFullPathName();
    const auto extension = failure.format == 2 ? juce::String (".mp3") : juce::String (".wav");
    const auto older = folder.getChildFile ("Two Measures" + extension);
    if (folder.isAChildOf (m_root) && folder.getParentDirectory().isDirectory())
    {
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (older.replaceWithText ("the older export"));
    }
    const int trackFlags = Score()->GetTrack (0)->m_flags;

    juce::String status;
    juce::String alert;
    AnswerDialog<CExportAudioDlg> ("export audio", [&] (CExportAudioDlg& dialog) {
        EXPECT_TRUE (TypeNow (dialog.m_fileNameBox, "Two Measures"));
        EXPECT_TRUE (ChooseNow (dialog.m_formatList, dialog.m_formatList.getItemText (dialog.m_formatList.indexOfItemId (failure.format + 1))));
        if (failure.bits > 0)
        {
            EXPECT_TRUE (ChooseNow (dialog.m_depthList, dialog.m_depthList.getItemText (dialog.m_depthList.indexOfItemId (failure.bits))));
        }
        EXPECT_TRUE (TickNow (dialog.m_replaceBox));
        EXPECT_TRUE (ClickNow (dialog.m_startBtn));
        // The failure's alert stands over the dialog when the export ends;
        // it is answered once this answer is done. Done is clicked after
        // the alert was read and has gone.
        juce::Component::SafePointer<CExportAudioDlg> safe (&dialog);
        ScenarioClicks::WhenTrue (
            [safe, &alert] {
                return safe == nullptr
                       || (! safe->IsRunning() && alert.isNotEmpty()
                           && dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()) == nullptr);
            },
            [safe, &status] {
                if (safe == nullptr)
                    return;
                status = safe->m_statusLabel.isVisible() ? safe->m_statusLabel.getText() : juce::String();
                ScenarioClicks::ClickWithPointer (safe->m_done, [] {});
            });
    });
    AnswerWithButton ("the failure's alert", "OK", [&] (juce::Component& modal) {
        alert = modal.getName() + ": " + modal.getDescription();
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-export-failure.png");
    });
    ASSERT_TRUE (Perform (CMD_EXPORT_AUDIO));
    EXPECT_TRUE (RunLoopUntil ([&] { return alert.isNotEmpty(); }, WAIT_LIMIT_MS)) << failure.what << ": no alert";
    // The alert's OK is clicked with the pointer after it was read: the
    // checks below follow once it has gone.
    EXPECT_TRUE (RunLoopUntil ([] { return NoModal(); }, WAIT_LIMIT_MS)) << failure.what << ": the alert stayed after its OK";
    EXPECT_TRUE (alert.startsWith ("Could not write the audio file")) << alert;
    EXPECT_TRUE (alert.contains ("Two Measures" + extension)) << failure.what << ": " << alert;
    EXPECT_TRUE (alert.contains (failure.reason)) << failure.what << ": " << alert;
    EXPECT_FALSE (status.startsWith ("Written")) << status;
    if (older.existsAsFile())
    {
        EXPECT_EQ (older.loadFileAsString(), "the older export");
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "nothing half-written beside it";
    }
    EXPECT_EQ (gPlayState.load(), 0);
    EXPECT_FALSE (gAudioExporting.load());
    EXPECT_EQ (Score()->GetTrack (0)->m_flags, trackFlags);
}

INSTANTIATE_TEST_SUITE_P (Failures, ExportAudioFailureScenariosTest, ::testing::ValuesIn (FAILED_EXPORTS),
                          [] (const auto& info) {
                              return juce::String (info.param.what).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                  .replaceCharacter (' ', '_').toStdString();
                          });
