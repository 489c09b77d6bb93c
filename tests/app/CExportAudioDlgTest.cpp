// The Export Audio dialog in the assembled program on the silent device:
// its frame and opening state, which tracks it offers, the file names it
// makes, the format lists, and offline exports that write real files, with
// every track's mute and solo state put back afterwards and on failure.

#include "app/CAlert.h"
#include "app/CExportAudioDlg.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/CAudioPlayHead.h"
#include "audio/COutputProcessor.h"
#include "audio/TapeDeckSeams.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "support/EngineExportFixture.h"
#include "support/ExportScenarioFixture.h"
#include "support/LoopUntil.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // The first channel of a sound file and its rate (0 when unreadable).
    std::vector<float> ReadSound (const juce::File& file, double& rate)
    {
        auto sound = EngineExportFixture::ReadWav (file);
        rate = sound.sampleRate;
        return std::move (sound.samples);
    }

    // The highest magnitude between two times (seconds).
    float Peak (const std::vector<float>& samples, double rate, double from, double to)
    {
        float peak = 0.0f;
        for (auto i = (size_t) std::max (0.0, from * rate); i < samples.size() && i < (size_t) (to * rate); ++i)
            peak = std::max (peak, std::abs (samples[i]));
        return peak;
    }

    // Mute, solo and voice bytes of every track of the score.
    std::vector<std::vector<int>> PlayStates (CScore& score)
    {
        std::vector<std::vector<int>> states;
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            const CTrack& track = *score.GetTrack (t);
            std::vector<int> state { track.m_flags & CTrack::MUTE, track.m_flags & CTrack::SOLO };
            for (const auto& voice : track.m_voices)
                state.push_back (voice.voiceSoloMute);
            states.push_back (state);
        }
        return states;
    }

    class CExportAudioDlgTest : public ExportScenarioFixture
    {
    protected:
        // A score of the parts imported through File > Import, with the
        // tracks named as given; true when it is the current score.
        bool ImportScore (int parts, int measures, const juce::StringArray& names = {})
        {
            const auto source = m_root.getChildFile ("Parts " + juce::String (parts) + ".xml");
            if (! source.replaceWithText (PianoPartsScore (parts, measures)) || ! ImportFile (source))
                return false;
            if (Score()->GetNumTracks() != parts)
                return false;
            for (int t = 0; t < names.size() && t < parts; ++t)
                CTrackNames::SetName (*Score()->GetTrack (t), names[t]);
            return true;
        }

        // The dialog built on the current score, not run: tests set its
        // controls and the message loop drives its timer.
        std::unique_ptr<CExportAudioDlg> MakeDialog (const juce::File& folder, const juce::String& fileName)
        {
            gAudioExportFolder = folder.getFullPathName();
            gExportFileName = fileName;
            auto dialog = std::make_unique<CExportAudioDlg>();
            dialog->BuildControls();
            return dialog;
        }

        // "Start Recording" pressed, then the loop run until the export is
        // over; watch is called at each look meanwhile.
        static bool ExportAndWait (CExportAudioDlg& dialog, const std::function<void()>& watch = {})
        {
            dialog.buttonClicked (&dialog.m_startBtn);
            return RunLoopUntil ([&] {
                if (watch)
                    watch();
                return ! dialog.IsRunning() && ! gAudioExporting.load() && gPlayState == 0;
            }, 60000);
        }

        juce::File Folder (const juce::String& name) const { return m_root.getChildFile (name); }
    };
}

// Run from the Audio menu's command: 910 x 470 with "Close" and no
// "Cancel"; a one-track score opens in mode 0 although mode 2 was chosen;
// with no file name "Start Recording" is disabled; "MP3 File" is offered
// when the encoder program is found, with its one rate and four depths.
TEST_F (CExportAudioDlgTest, OpensFromItsCommandWithItsOpeningState)
{
    ASSERT_TRUE (ImportScore (1, 2));
    gExportMode = 2;
    gPrefs.m_renderType = 2;
    const bool haveEncoder = juce::File (GetMp3EncoderPath()).existsAsFile();
    bool seen = false;
    AnswerDialog<CExportAudioDlg> ("export audio", [&] (CExportAudioDlg& dialog) {
        seen = true;
        EXPECT_EQ (dialog.m_frame.getWidth(), 910);
        EXPECT_EQ (dialog.m_frame.getHeight(), 470);
        EXPECT_EQ (dialog.m_done.getButtonText(), "Close");
        EXPECT_TRUE (dialog.m_done.isVisible());
        EXPECT_FALSE (dialog.m_cancel.isVisible());
        EXPECT_EQ (gExportMode, 0);
        EXPECT_TRUE (dialog.m_modeBtns[0].getToggleState());
        EXPECT_FALSE (dialog.m_modeBtns[2].getToggleState());
        EXPECT_EQ (dialog.m_startBtn.getButtonText(), "Start Recording");
        EXPECT_FALSE (dialog.m_startBtn.isEnabled());
        EXPECT_FALSE (dialog.m_pProgressBar->isVisible());
        // The remembered render mode is the preference's; a choice is kept
        // there and in what the engine reads.
        EXPECT_TRUE (dialog.m_renderBtns[2].getToggleState());
        EXPECT_EQ (gRenderType.load(), 2);
        dialog.buttonClicked (&dialog.m_renderBtns[1]);
        EXPECT_EQ (gRenderType.load(), 1);
        EXPECT_EQ (gPrefs.m_renderType, 1);
        EXPECT_FALSE (dialog.m_renderBtns[2].getToggleState());
        dialog.buttonClicked (&dialog.m_renderBtns[0]);

        EXPECT_EQ (dialog.m_formatList.indexOfItemId (3) >= 0, haveEncoder);
        if (haveEncoder)
        {
            dialog.m_formatList.setSelectedId (3, juce::sendNotificationSync);
            EXPECT_EQ (dialog.m_sampleRates, std::vector<int> { 44100 });
            EXPECT_EQ (dialog.m_bitDepths, (std::vector<int> { 16, 24, 32, 64 }));
            EXPECT_EQ (dialog.m_rateList.getNumItems(), 1);
            EXPECT_EQ (dialog.m_depthList.getItemText (3), "64");
        }
        dialog.m_fileNameBox.setText ("Song", juce::sendNotificationSync);
        EXPECT_TRUE (dialog.m_startBtn.isEnabled());
        dialog.m_fileNameBox.setText ({}, juce::sendNotificationSync);
        EXPECT_FALSE (dialog.m_startBtn.isEnabled());
        dialog.m_done.triggerClick();
    });
    ASSERT_TRUE (IsCommandEnabled (CMD_EXPORT_AUDIO));
    EXPECT_TRUE (Perform (CMD_EXPORT_AUDIO));
    EXPECT_TRUE (RunLoopUntil ([&] { return seen && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

// A tablature-only track (type 4) and a track on an outside MIDI port are
// dimmed, unticked and cannot be ticked; the others start ticked and a
// click toggles them. The arrays follow the score's track count.
TEST_F (CExportAudioDlgTest, TracksThatCannotBeExportedStayUnticked)
{
    ASSERT_TRUE (ImportScore (4, 1));
    Score()->GetTrack (1)->m_trackType = 4;
    Score()->GetTrack (2)->m_voices[0].deviceId = 5;
    auto dialog = MakeDialog (Folder ("out"), "Song");
    ASSERT_EQ (dialog->m_ticked.size(), 4u);

    struct TCase { int track; bool disabled; bool tickedAfterClick; };
    for (const TCase& c : { TCase { 0, false, false }, TCase { 1, true, false }, TCase { 2, true, false },
                            TCase { 3, false, false } })
    {
        EXPECT_EQ (dialog->IsDisabled (c.track), c.disabled) << "track " << c.track;
        EXPECT_EQ (dialog->IsTicked (c.track), ! c.disabled) << "track " << c.track;
        dialog->TableCellClicked (c.track, 1, 8, 8, {});
        EXPECT_EQ (dialog->IsTicked (c.track), c.tickedAfterClick) << "track " << c.track;
    }
    // A row past the tracks is nothing.
    dialog->TableCellClicked (4, 1, 8, 8, {});
    EXPECT_FALSE (dialog->IsTicked (4));
}

// The next free name in the folder: "(1)" when the name is taken, legal
// names for any track name ("Violin I/II" makes no sub-folder), the
// format's extension, and with "Replace Existing Files" the taken file
// deleted so that its own name is used.
TEST_F (CExportAudioDlgTest, MakesTheNextFreeLegalFileName)
{
    ASSERT_TRUE (ImportScore (1, 1));
    const auto folder = Folder ("names");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("Song_Flute.wav").replaceWithText ("x"));
    ASSERT_TRUE (folder.getChildFile ("Song.aiff").replaceWithText ("x"));
    ASSERT_TRUE (folder.getChildFile ("Song(1).aiff").replaceWithText ("x"));
    auto dialog = MakeDialog (folder, "Song");

    struct TCase { int format; const char* track; bool replace; const char* expected; };
    for (const TCase& c : { TCase { 1, "Flute", false, "Song_Flute(1).wav" }, TCase { 1, "Oboe", false, "Song_Oboe.wav" },
                            TCase { 1, "Violin I/II", false, "Song_Violin I-II.wav" },
                            TCase { 0, "", false, "Song(2).aiff" }, TCase { 2, "Flute", false, "Song_Flute.mp3" },
                            TCase { 1, "Flute", true, "Song_Flute.wav" } })
    {
        gExportFormat = c.format;
        dialog->m_replaceBox.setToggleState (c.replace, juce::dontSendNotification);
        const juce::File made (dialog->MakeFileName (c.track));
        EXPECT_EQ (made.getParentDirectory(), folder) << c.expected;
        EXPECT_EQ (made.getFileName(), juce::String (c.expected));
    }
    EXPECT_EQ (folder.getChildFile ("Song_Flute.wav").loadFileAsString(), "x")
        << "to be replaced: kept until a finished file takes its place";
}

// A format change keeps a remembered rate and depth the new format offers
// and otherwise selects its first value, never 0.
TEST_F (CExportAudioDlgTest, ARememberedValueTheFormatLacksBecomesItsFirst)
{
    ASSERT_TRUE (ImportScore (1, 1));
    auto dialog = MakeDialog (Folder ("out"), "Song");
    struct TCase { int format; int rate; int bits; int expectedRate; int expectedBits; };
    juce::WavAudioFormat wav;
    const int firstWavRate = wav.getPossibleSampleRates()[0], firstWavBits = wav.getPossibleBitDepths()[0];
    for (const TCase& c : { TCase { 1, 48000, 24, 48000, 24 }, TCase { 1, 12345, 64, firstWavRate, firstWavBits },
                            TCase { 2, 48000, 64, 44100, 64 }, TCase { 2, 44100, 8, 44100, 16 } })
    {
        if (c.format == 2 && dialog->m_formatList.indexOfItemId (3) < 0)
            continue;
        gExportSampleRate = c.rate;
        gExportBits = c.bits;
        dialog->m_formatList.setSelectedId (c.format + 1, juce::dontSendNotification);
        dialog->comboBoxChanged (&dialog->m_formatList);
        EXPECT_EQ (gExportFormat, c.format);
        EXPECT_EQ (gExportSampleRate, c.expectedRate) << "format " << c.format << " rate " << c.rate;
        EXPECT_EQ (gExportBits, c.expectedBits) << "format " << c.format << " bits " << c.bits;
        EXPECT_EQ (dialog->m_rateList.getSelectedId(), c.expectedRate);
        EXPECT_EQ (dialog->m_depthList.getSelectedId(), c.expectedBits);
    }
}

// A whole-score offline export of a two-measure piano score, with the loop
// switch on over the first measure only: the status reads "Writing Entire
// Score" while it runs, and the WAV file opens in the framework's reader,
// is not silent and lasts the whole score (4 s), the loop ignored, with at
// most the quiet stretch the engine renders after the last sound.
TEST_F (CExportAudioDlgTest, AWholeScoreExportWritesTheWholeScoreWhateverTheLoop)
{
    ASSERT_TRUE (ImportScore (1, 2));
    Score()->m_loop.m_startBar = 0;
    Score()->m_loop.m_startClock = 0;
    Score()->m_loop.m_endBar = 0;
    Score()->m_loop.m_endClock = 1920;
    gLoopOn = true;
    const auto folder = Folder ("whole");
    auto dialog = MakeDialog (folder, "Piano");
    ASSERT_EQ (gExportMode, 0);
    gExportFormat = COutputProcessor::formatWav;

    juce::StringArray statuses;
    ASSERT_TRUE (ExportAndWait (*dialog, [&] {
        if (dialog->IsRunning())
            statuses.addIfNotAlreadyThere (dialog->m_statusLabel.getText());
    }));
    EXPECT_EQ (statuses, juce::StringArray { "Writing Entire Score" });
    EXPECT_TRUE (gLoopOn) << "the loop switch is the user's";
    EXPECT_EQ (dialog->m_startBtn.getButtonText(), "Start Recording");

    double rate = 0.0;
    const auto sound = ReadSound (folder.getChildFile ("Piano.wav"), rate);
    ASSERT_GT (rate, 0.0);
    const double seconds = (double) sound.size() / rate;
    const double block = 1024.0 / rate;
    EXPECT_GE (seconds, 4.0 - block);
    EXPECT_LE (seconds, 4.0 + 0.1 + 2 * block) << "the score and the engine's quiet stretch after it";
    EXPECT_GT (Peak (sound, rate, 0.0, 0.5), 0.01f) << "the note sounds";
}

// "Current Position" plays from where the cursor was when the dialog
// opened: with the cursor in the second of three measures the file lasts
// the last two (4 s) and begins with the second part's note there.
TEST_F (CExportAudioDlgTest, CurrentPositionPlaysFromTheOpeningCursor)
{
    ASSERT_TRUE (ImportScore (2, 3));
    Score()->SetCurClock (1, 0);
    const auto folder = Folder ("current");
    auto dialog = MakeDialog (folder, "From Here");
    gExportMode = 0;
    Score()->SetCurClock (2, 0);
    dialog->buttonClicked (&dialog->m_currentBtn);
    EXPECT_FALSE (dialog->m_beginningBtn.getToggleState());
    ASSERT_TRUE (ExportAndWait (*dialog));
    EXPECT_EQ (Score()->GetContext().m_measure, 1) << "the opening position is put back";

    double rate = 0.0;
    const auto sound = ReadSound (folder.getChildFile ("From Here.wav"), rate);
    ASSERT_GT (rate, 0.0);
    const double seconds = (double) sound.size() / rate;
    EXPECT_GE (seconds, 4.0 - 0.05);
    EXPECT_LE (seconds, 4.0 + 0.2);
    EXPECT_GT (Peak (sound, rate, 0.0, 0.5), 0.01f) << "the second measure's note starts the file";
}

// Real Time (Silent) on the silent device with its clock running, as far
// as a machine without a sound card allows: the device plays the score in
// real time into the file while the dialog polls the position, and the
// export ends by itself at the score's end; the file holds the measure
// (2 s) and after it only what a real-time stop adds: the dialog's poll,
// the stop's wait and a device block of silence, however late a loaded
// machine runs them (their length is the machine's, not the export's).
TEST_F (CExportAudioDlgTest, ARealTimeExportEndsAtTheScoresEnd)
{
    ASSERT_TRUE (ImportScore (1, 1));
    ASSERT_TRUE (StartAudioClock());
    const auto folder = Folder ("realtime");
    auto dialog = MakeDialog (folder, "Live");
    dialog->buttonClicked (&dialog->m_renderBtns[1]);
    ASSERT_EQ (gRenderType.load(), 1);
    ASSERT_TRUE (ExportAndWait (*dialog));

    double rate = 0.0;
    const auto sound = ReadSound (folder.getChildFile ("Live.wav"), rate);
    ASSERT_GT (rate, 0.0);
    const double seconds = (double) sound.size() / rate;
    EXPECT_GE (seconds, 2.0 - 0.05);
    EXPECT_GT (Peak (sound, rate, 0.0, 0.5), 0.01f) << "the note sounds";
    EXPECT_LT (Peak (sound, rate, 2.0 + 0.5, seconds), 0.001f) << "nothing sounds after the score's end and the note's release";
}

// Mode 2 with three ticked tracks: three files in track order, each
// sounding only in its own track's measure (the others muted for its run),
// the status naming the track written; afterwards every track has its
// mute and solo state from when the dialog opened.
TEST_F (CExportAudioDlgTest, IndividualFilesAreWrittenTrackByTrack)
{
    ASSERT_TRUE (ImportScore (3, 3, { "Flute", "Oboe", "Horn" }));
    CScore& score = *Score();
    score.GetTrack (2)->m_flags |= CTrack::SOLO;
    score.GetTrack (0)->m_voices[3].voiceSoloMute = 1;
    const auto before = PlayStates (score);
    const auto folder = Folder ("tracks");
    auto dialog = MakeDialog (folder, "Song");
    dialog->m_modeBtns[2].triggerClick();
    RunLoopUntil ([] { return gExportMode == 2; });
    ASSERT_EQ (gExportMode, 2);

    juce::StringArray statuses;
    std::vector<std::vector<int>> mutedDuringRuns;
    ASSERT_TRUE (ExportAndWait (*dialog, [&] {
        if (! dialog->IsRunning() || statuses.contains (dialog->m_statusLabel.getText()))
            return;
        statuses.add (dialog->m_statusLabel.getText());
        std::vector<int> muted;
        for (int t = 0; t < 3; ++t)
            muted.push_back (score.GetTrack (t)->IsMute (-1) ? 1 : 0);
        mutedDuringRuns.push_back (muted);
    }));
    EXPECT_EQ (statuses, (juce::StringArray { "Writing Track: Flute", "Writing Track: Oboe", "Writing Track: Horn" }));
    EXPECT_EQ (mutedDuringRuns, (std::vector<std::vector<int>> { { 0, 1, 1 }, { 1, 0, 1 }, { 1, 1, 0 } }));
    EXPECT_EQ (PlayStates (score), before);

    const char* names[3] = { "Song_Flute.wav", "Song_Oboe.wav", "Song_Horn.wav" };
    for (int t = 0; t < 3; ++t)
    {
        double rate = 0.0;
        const auto sound = ReadSound (folder.getChildFile (names[t]), rate);
        ASSERT_GT (rate, 0.0) << names[t];
        for (int m = 0; m < 3; ++m)
        {
            const float peak = Peak (sound, rate, 2.0 * m, 2.0 * m + 0.5);
            if (m == t)
                EXPECT_GT (peak, 0.01f) << names[t] << " measure " << m;
            else
                EXPECT_LT (peak, 0.001f) << names[t] << " measure " << m;
        }
    }
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 3);
}

// What cannot start shows an alert, starts nothing and leaves every
// track's mute and solo as it was: a folder under a plain file (mode 1,
// which mutes the unticked tracks first), and a bit depth the WAV writer
// cannot take.
TEST_F (CExportAudioDlgTest, AnExportThatCannotStartAlertsAndPutsTheTracksBack)
{
    ASSERT_TRUE (ImportScore (2, 1));
    CScore& score = *Score();
    score.GetTrack (0)->m_flags |= CTrack::SOLO;
    const auto before = PlayStates (score);
    const auto plain = m_root.getChildFile ("plain.txt");
    ASSERT_TRUE (plain.replaceWithText ("x"));

    struct TCase { const char* what; juce::File folder; int mode; int bits; };
    for (const TCase& c : { TCase { "folder under a file", plain.getChildFile ("audio"), 1, 16 },
                            TCase { "bit depth", Folder ("depth"), 0, 12 } })
    {
        CAlert::StartRecording();
        auto dialog = MakeDialog (c.folder, "Song");
        gExportMode = c.mode;
        dialog->TableCellClicked (1, 1, 8, 8, {});
        gExportBits = c.bits;
        dialog->buttonClicked (&dialog->m_startBtn);
        EXPECT_EQ (CAlert::GetRecorded().size(), 1) << c.what;
        EXPECT_FALSE (dialog->IsRunning()) << c.what;
        EXPECT_FALSE (gAudioExporting.load()) << c.what;
        EXPECT_EQ (gPlayState.load(), 0) << c.what;
        EXPECT_EQ (PlayStates (score), before) << c.what;
        EXPECT_EQ (dialog->m_startBtn.getButtonText(), "Start Recording") << c.what;
        CAlert::Reset();
    }
    EXPECT_FALSE (plain.getChildFile ("audio").exists());
    EXPECT_TRUE (Folder ("depth").findChildFiles (juce::File::findFiles, false).isEmpty());
}

// Escape during an export stops it first, as "Stop Recording" does: the
// writer and playback end and the tracks get their states back; in mode 2
// a stop ends the whole export (the later tracks are not written). The file
// ends where the stop came and is named as written, with no alert.
TEST_F (CExportAudioDlgTest, EscapeOrStopDuringAnExportStopsIt)
{
    ASSERT_TRUE (ImportScore (2, 3, { "Flute", "Oboe" }));
    CScore& score = *Score();
    const auto before = PlayStates (score);

    struct TCase { const char* what; int mode; bool escape; const char* folder; };
    for (const TCase& c : { TCase { "Escape in mode 1", 1, true, "escape" }, TCase { "Stop in mode 2", 2, false, "stop" } })
    {
        auto dialog = MakeDialog (Folder (c.folder), "Song");
        gExportMode = c.mode;
        if (c.mode == 1)
            dialog->TableCellClicked (1, 1, 8, 8, {});
        dialog->buttonClicked (&dialog->m_startBtn);
        ASSERT_TRUE (dialog->IsRunning()) << c.what;
        EXPECT_TRUE (score.GetTrack (1)->IsMute (-1)) << c.what << ": the track not written is muted";
        EXPECT_EQ (dialog->m_startBtn.getButtonText(), "Stop Recording") << c.what;
        EXPECT_FALSE (dialog->m_done.isEnabled()) << c.what;

        CAlert::StartRecording();
        if (c.escape)
            dialog->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            dialog->buttonClicked (&dialog->m_startBtn);
        RunLoopUntil ([&dialog] { return ! dialog->IsRunning() && ! gAudioExporting.load() && gPlayState.load() == 0; });
        RunLoopUntil ([&dialog] { return dialog->m_statusLabel.getText().startsWith ("Written"); });
        EXPECT_FALSE (dialog->IsRunning()) << c.what;
        EXPECT_FALSE (gAudioExporting.load()) << c.what;
        EXPECT_EQ (gPlayState.load(), 0) << c.what;
        EXPECT_EQ (PlayStates (score), before) << c.what;
        EXPECT_EQ (Folder (c.folder).findChildFiles (juce::File::findFiles, false).size(), 1) << c.what;
        EXPECT_TRUE (CAlert::GetRecorded().isEmpty()) << c.what << ": " << CAlert::GetRecorded().joinIntoString ("; ");
        EXPECT_TRUE (dialog->m_statusLabel.isVisible() && dialog->m_statusLabel.getText().startsWith ("Written")) << c.what;
        CAlert::Reset();
    }
}

// The dialog on a three-track score, WAV, individual files, as a picture
// (export-audio-dialog.png beside the test program).
TEST_F (CExportAudioDlgTest, Picture)
{
    ASSERT_TRUE (ImportScore (3, 1, { "Flute", "Oboe", "Violin I/II" }));
    Score()->GetTrack (1)->m_trackType = 4;
    gExportMode = 2;
    gExportFormat = COutputProcessor::formatWav;
    auto dialog = MakeDialog (Folder ("picture"), "Song");
    dialog->TableCellClicked (2, 1, 8, 8, {});
    dialog->m_frame.setName ("Export Audio");
    dialog->m_frame.setVisible (true);
    dialog->m_frame.addToDesktop (0);
    ASSERT_TRUE (LoopUntil::MessagesDelivered()) << "what the table and the frame posted";
    const auto picture = dialog->m_frame.createComponentSnapshot (dialog->m_frame.getLocalBounds());
    EXPECT_EQ (picture.getWidth(), 910);
    TestEnvironment::WritePictureBesideProgram (picture, "export-audio-dialog.png");
    dialog->m_frame.removeFromDesktop();
}
