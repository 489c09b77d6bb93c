#include "app/CExportAudioDlg.h"

#include "app/CAlert.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "audio/CAudioEngine.h"
#include "audio/COutputProcessor.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CTapeDeck.h"
#include "commands/PlayFollower.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "platform/ScopedCMessages.h"
#include "render/CArtist.h"
#include "ui/controls/ControlColours.h"
#include "ui/dialogs/CPrefDlg.h"

#include <cerrno>
#include <algorithm>

int gExportMode = 0;
int gExportChannels = 1;
bool gReplaceExisting = false;
juce::String gExportFolder;
juce::String gExportFileName;

namespace
{
    constexpr int NUM_MODES = 3;
    constexpr int NUM_RENDER_TYPES = 3;
    constexpr int TICK_COLUMN = 1;
    constexpr int NAME_COLUMN = 2;
    // Waited after the poll timer stops, before playback is stopped.
    constexpr juce::uint32 STOP_WAIT_MS = 250;
    // The track type the player never plays.
    constexpr int UNPLAYED_TRACK_TYPE = 4;
    // Ports from here on are graph nodes (2000-2999 node id - 2000, 3000 and
    // up node id - 3000 in the low 16 bits); 2-253 the system's MIDI outputs.
    constexpr int FIRST_NODE_PORT = 2000;
    constexpr int SECOND_NODE_PORT = 3000;
    constexpr juce::uint32 ROW_LINE_COLOUR = 0xFFEEEEEE;

    const char* const MODE_NAMES[NUM_MODES] = { "Current score to one file", "Selected tracks to one file",
                                                "Selected tracks to individual files" };
    const char* const RENDER_NAMES[NUM_RENDER_TYPES] = { "Offline", "Real Time (Silent)", "Real Time (Monitor)" };
    const char* const EXTENSIONS[3] = { ".aiff", ".wav", ".mp3" };

    // The characters no file name may hold each become "-", so that "Violin
    // I/II" stays one readable name; then the framework's rules (length,
    // trailing dots and blanks).
    juce::String LegalName (const juce::String& name)
    {
        juce::String text;
        for (const auto c : name)
            text += juce::String ("\"#@,;:<>*^|?\\/").containsChar (c) || c < 32 ? juce::juce_wchar ('-') : c;
        return juce::File::createLegalFileName (text);
    }

    // The graph node a port plays into, or -1 for a port that is none.
    int NodeOfPort (int port)
    {
        if (port >= SECOND_NODE_PORT)
            return (port - SECOND_NODE_PORT) & 0xFFFF;
        if (port >= FIRST_NODE_PORT)
            return port - FIRST_NODE_PORT;
        return -1;
    }
}

// Start values.
void ResetExportAudioSettings()
{
    gExportMode = 0;
    gExportChannels = 1;
    gReplaceExisting = false;
    gExportFolder.clear();
    gExportFileName.clear();
}

// A dialog without controls until BuildControls.
CExportAudioDlg::CExportAudioDlg() : CDialog ({})
{
}

// An export left running (the dialog ended some other way) is stopped so
// that no writer or playback outlives the dialog.
CExportAudioDlg::~CExportAudioDlg()
{
    if (IsRunning())
        StopExport();
    m_table.m_pOwner = nullptr;
}

// The frame, the score and folder, the controls, the tracks' states.
void CExportAudioDlg::BuildControls()
{
    m_frame.centreWithSize (FRAME_WIDTH, FRAME_HEIGHT);
    CDialog::BuildControls();
    m_done.setButtonText (TRANS ("Close"));
    HideCancel();

    m_curTrack = 0;
    m_pScore = gMainScore != nullptr ? gMainScore->GetMainScore() : nullptr;
    const int numTracks = m_pScore != nullptr ? m_pScore->GetNumTracks() : 0;
    if (numTracks == 1)
        gExportMode = 0;

    gExportFolder = gAudioExportFolder;
    if (gExportFolder.isEmpty())
        gExportFolder = gPrefs.m_musicFolder;
    if (gExportFolder.isEmpty())
        gExportFolder = GetScoresFolder ("Audio").getFullPathName();
    // The preference is the remembered choice; the engine reads the atomic.
    gRenderType = std::clamp (gPrefs.m_renderType, 0, NUM_RENDER_TYPES - 1);

    const int H = getHeight();
    AddGroupBox (m_tracksGroup, { 8, 10, 300, H - 20 }, 1, TRANS ("Tracks to Export"));
    AddLabel (m_exportLabel, { 16, 30, 200, 19 }, true, TRANS ("Export"), juce::Justification::centredLeft);
    for (int i = 0; i < NUM_MODES; ++i)
    {
        AddButton (m_modeBtns[i], this, { 24, 50 + 20 * i, 180, 16 }, 0, TRANS (MODE_NAMES[i]), &m_font);
        m_modeBtns[i].setClickingTogglesState (false);
        m_modeBtns[i].setToggleState (i == gExportMode, juce::dontSendNotification);
    }

    m_table.m_pOwner = this;
    m_table.m_list.setHeaderHeight (0);
    m_table.GetHeader().addColumn ({}, TICK_COLUMN, 20, 50, 500, juce::TableHeaderComponent::visible);
    m_table.GetHeader().addColumn ({}, NAME_COLUMN, 190, 50, 500, juce::TableHeaderComponent::visible);
    m_table.m_numRows = numTracks;
    AddChild (&m_table, { 26, 118, 264, 290 });

    AddGroupBox (m_fileGroup, { 320, 10, 480, H - 20 }, 1, TRANS ("File Information"));
    AddLabel (m_fileNameLabel, { 330, 30, 100, 19 }, true, TRANS ("File Name"), juce::Justification::centredLeft);
    AddEditBox (m_fileNameBox, this, { 330, 50, 450, 19 }, true);
    m_fileNameBox.setEditable (true);
    m_fileNameBox.setText (gExportFileName, juce::dontSendNotification);
    AddLabel (m_pathLabel, { 330, 80, 100, 19 }, true, TRANS ("Path"), juce::Justification::centredLeft);
    AddButton (m_pathBtn, this, { 330, 100, 450, 19 }, 1, gExportFolder);
    m_pathBtn.m_justify = 1;

    AddLabel (m_channelLabel, { 330, 130, 100, 19 }, true, TRANS ("Channel Format"), juce::Justification::centredLeft);
    AddComboBox (m_channelList, this, { 330, 150, 150, 20 }, true);
    m_channelList.addItem (TRANS ("Mono"), 1);
    m_channelList.addItem (TRANS ("Stereo"), 2);
    m_channelList.setSelectedItemIndex (std::clamp (gExportChannels, 0, 1), juce::dontSendNotification);

    AddLabel (m_formatLabel, { 330, 174, 100, 19 }, true, TRANS ("File Format"), juce::Justification::centredLeft);
    AddComboBox (m_formatList, this, { 330, 194, 150, 20 }, true);
    m_formatList.addItem (TRANS ("AIFF File"), 1);
    m_formatList.addItem (TRANS ("WAV File"), 2);
    const bool haveEncoder = juce::File::isAbsolutePath (GetMp3EncoderPath())
                             && juce::File (GetMp3EncoderPath()).existsAsFile();
    if (haveEncoder)
        m_formatList.addItem (TRANS ("MP3 File"), 3);
    // A remembered MP3 without an encoder falls back to WAV.
    if (gExportFormat < 0 || gExportFormat >= m_formatList.getNumItems())
        gExportFormat = COutputProcessor::formatWav;
    m_formatList.setSelectedId (gExportFormat + 1, juce::dontSendNotification);

    AddLabel (m_rateLabel, { 530, 130, 100, 19 }, true, TRANS ("Sample Rate"), juce::Justification::centredLeft);
    AddComboBox (m_rateList, this, { 530, 150, 150, 20 }, true);
    AddLabel (m_depthLabel, { 530, 174, 100, 19 }, true, TRANS ("Bit Rate"), juce::Justification::centredLeft);
    AddComboBox (m_depthList, this, { 530, 194, 150, 20 }, true);

    AddButton (m_replaceBox, this, { 330, 244, 180, 16 }, 0, TRANS ("Replace Existing Files"));
    m_replaceBox.setToggleState (gReplaceExisting, juce::dontSendNotification);
    AddLabel (m_playFromLabel, { 330, 264, 150, 19 }, true, TRANS ("Play From") + ":", juce::Justification::centredLeft);
    AddButton (m_beginningBtn, this, { 338, 284, 150, 16 }, 0, TRANS ("Beginning"));
    AddButton (m_currentBtn, this, { 338, 304, 150, 16 }, 0, TRANS ("Current Position"));
    for (CRadioBtn* radio : { &m_beginningBtn, &m_currentBtn })
        radio->setClickingTogglesState (false);
    m_beginningBtn.setToggleState (true, juce::dontSendNotification);

    AddLabel (m_renderLabel, { 530, 244, 100, 19 }, true, TRANS ("Render") + ":", juce::Justification::centredLeft,
              &m_font);
    for (int i = 0; i < NUM_RENDER_TYPES; ++i)
    {
        AddButton (m_renderBtns[i], this, { 542, 264 + 20 * i, 150, 16 }, 0, TRANS (RENDER_NAMES[i]));
        m_renderBtns[i].setClickingTogglesState (false);
        m_renderBtns[i].setToggleState (i == gRenderType.load(), juce::dontSendNotification);
    }

    AddButton (m_startBtn, this, { 330, 344, 140, 42 }, 1, TRANS ("Start Recording"));
    AddLabel (m_statusLabel, { 490, 344, 270, 19 }, true, {}, juce::Justification::centredLeft);
    m_pProgressBar = std::make_unique<juce::ProgressBar> (m_progress);
    m_pProgressBar->setPercentageDisplay (false);
    m_pProgressBar->setTextToDisplay (TRANS ("Writing audio to file"));
    m_pProgressBar->setColour (juce::ProgressBar::foregroundColourId, juce::Colour (gPrefs.m_theme.knobC));
    addChildComponent (m_pProgressBar.get());
    m_pProgressBar->setBounds (490, 364, 270, 16);

    m_ticked.assign ((size_t) numTracks, true);
    m_disabled.assign ((size_t) numTracks, false);
    m_savedStates.assign ((size_t) numTracks, {});
    for (int t = 0; t < numTracks; ++t)
    {
        const CTrack& track = *m_pScore->GetTrack (t);
        TPlayState& state = m_savedStates[(size_t) t];
        state.mute = (track.m_flags & CTrack::MUTE) != 0;
        state.solo = (track.m_flags & CTrack::SOLO) != 0;
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
            state.voices[v] = track.m_voices[v].voiceSoloMute;
        m_disabled[(size_t) t] = ! CanExport (track);
        m_ticked[(size_t) t] = ! m_disabled[(size_t) t];
    }
    m_table.m_list.updateContent();

    if (m_pScore != nullptr)
        m_savedContext = m_pScore->GetContext();
    UpdateControls();
    UpdateFormatLists();
}

// Type 4 never plays; a voice on a port 2 or above plays into the graph
// only when that port is a node the engine has.
bool CExportAudioDlg::CanExport (const CTrack& track)
{
    if (track.m_trackType == UNPLAYED_TRACK_TYPE)
        return false;
    const int device = track.m_voices[0].deviceId;
    if (device < 2)
        return true;
    const int node = NodeOfPort (device);
    return node >= 0 && gAudioEngine != nullptr && gAudioEngine->NodeHasProcessor (node);
}

// The framework's AIFF or WAV lists, or the encoder's fixed ones for MP3.
void CExportAudioDlg::UpdateFormatLists()
{
    const auto fill = [] (std::vector<int>& out, const juce::Array<int>& values) { out.assign (values.begin(), values.end()); };
    switch (gExportFormat)
    {
        case COutputProcessor::formatAiff:
        {
            juce::AiffAudioFormat aiff;
            fill (m_sampleRates, aiff.getPossibleSampleRates());
            fill (m_bitDepths, aiff.getPossibleBitDepths());
            break;
        }
        case COutputProcessor::formatWav:
        {
            juce::WavAudioFormat wav;
            fill (m_sampleRates, wav.getPossibleSampleRates());
            fill (m_bitDepths, wav.getPossibleBitDepths());
            break;
        }
        case COutputProcessor::formatMp3:
            m_sampleRates = { 44100 };
            m_bitDepths = { 16, 24, 32, 64 };
            break;
        default: break;
    }

    // A value the format lacks would be read back as 0 from an empty
    // selection; the format's first value is taken instead.
    const auto refill = [] (CComboBox& list, const std::vector<int>& values, int& chosen)
    {
        list.clear (juce::dontSendNotification);
        for (const int value : values)
            list.addItem (juce::String (value), value);
        if (! values.empty() && std::find (values.begin(), values.end(), chosen) == values.end())
            chosen = values.front();
        list.setSelectedId (chosen, juce::dontSendNotification);
    };
    refill (m_rateList, m_sampleRates, gExportSampleRate);
    refill (m_depthList, m_bitDepths, gExportBits);
}

// Tries "(1)", "(2)", ... until nothing is in the way.
juce::String CExportAudioDlg::MakeFileName (const juce::String& trackName)
{
    juce::String folder = gExportFolder;
    if (! folder.endsWith (juce::File::getSeparatorString()))
        folder += juce::File::getSeparatorString();
    const int format = std::clamp (gExportFormat, 0, 2);

    for (int n = 0;; ++n)
    {
        juce::String path = folder + LegalName (gExportFileName);
        if (trackName.isNotEmpty())
            path += "_" + LegalName (trackName);
        if (n > 0)
            path += "(" + juce::String (n) + ")";
        path += EXTENSIONS[format];
        if (! juce::File::isAbsolutePath (path))
            return path;

        const juce::File file (path);
        // A folder goes only when it is empty. A file is not deleted here:
        // the finished export replaces it, so a failed or stopped one leaves
        // it as it was.
        if (m_replaceBox.getToggleState() && file.isDirectory())
            file.deleteFile();
        if (! file.exists() || (m_replaceBox.getToggleState() && file.existsAsFile()))
            return path;
    }
}

// Mode 1 mutes what is not ticked; the folder, the file and playback.
bool CExportAudioDlg::StartExport()
{
    if (gExportMode == 1)
        MuteUnticked();
    if (! MakeFolder ({}))
    {
        RestoreTracks();
        return false;
    }
    return BeginFile (juce::File (MakeFileName ({})));
}

// The first ticked track from the current one, every other track muted.
bool CExportAudioDlg::StartNextTrack()
{
    const int numTracks = (int) m_ticked.size();
    int track = m_curTrack;
    while (track < numTracks && ! (m_ticked[(size_t) track] && ! m_disabled[(size_t) track]))
        ++track;
    if (track >= numTracks)
    {
        StopExport();
        return true;
    }
    if (! MakeFolder (CTrackNames::GetName (*m_pScore->GetTrack (track), false)))
    {
        RestoreTracks();
        return false;
    }

    MuteAllBut (track);
    m_curTrack = track;
    return BeginFile (juce::File (MakeFileName (CTrackNames::GetName (*m_pScore->GetTrack (track), false))));
}

// See the header.
void CExportAudioDlg::StopExport()
{
    const bool wasRunning = IsRunning();
    stopTimer();
    juce::Time::waitForMillisecondCounter (juce::Time::getMillisecondCounter() + STOP_WAIT_MS);
    if (gPlayState != 0)
        RunTransportCommand (CMD_STOP);
    if (gAudioEngine != nullptr)
        gAudioEngine->StopAudioExport();
    if (wasRunning && gAudioEngine != nullptr)
        ReportFile (gAudioEngine->GetExportResult());
    if (m_pScore != nullptr)
        m_pScore->GetContext() = m_savedContext;
    UpdateControls();
    ++m_curTrack;
    RestoreTracks();
}

// See the header.
void CExportAudioDlg::UpdateControls()
{
    const bool idle = ! IsRunning();
    std::vector<juce::Component*> idleOnly { &m_done, &m_cancel, &m_fileNameBox, &m_pathBtn, &m_channelList,
                                             &m_formatList, &m_rateList, &m_depthList, &m_beginningBtn, &m_currentBtn };
    for (int i = 0; i < NUM_MODES; ++i)
        idleOnly.push_back (&m_modeBtns[i]);
    for (int i = 0; i < NUM_RENDER_TYPES; ++i)
        idleOnly.push_back (&m_renderBtns[i]);
    for (auto* component : idleOnly)
        component->setEnabled (idle);

    m_startBtn.setEnabled (gExportFileName.isNotEmpty());
    m_startBtn.setButtonText (idle ? TRANS ("Start Recording") : TRANS ("Stop Recording"));

    // Idle, the status line tells what the last export wrote, if anything.
    m_statusLabel.setVisible (! idle || m_written.size() > 0);
    if (m_pProgressBar != nullptr)
        m_pProgressBar->setVisible (! idle);
    if (idle)
    {
        if (m_written.size() > 0)
            m_statusLabel.setText (TRANS ("Written") + ": " + m_written.joinIntoString (", "), juce::dontSendNotification);
        return;
    }
    if (gExportMode == 2 && m_pScore != nullptr && m_curTrack < m_pScore->GetNumTracks())
        m_statusLabel.setText (TRANS ("Writing Track") + ": " + CTrackNames::GetName (*m_pScore->GetTrack (m_curTrack), false),
                               juce::dontSendNotification);
    else if (gExportMode != 2)
        m_statusLabel.setText (TRANS ("Writing Entire Score"), juce::dontSendNotification);
}

// Ticked tracks sound with their voices; the others are muted.
void CExportAudioDlg::MuteUnticked()
{
    for (int t = 0; t < (int) m_ticked.size(); ++t)
    {
        CTrack& track = *m_pScore->GetTrack (t);
        const bool sounds = m_ticked[(size_t) t] && ! m_disabled[(size_t) t];
        track.m_flags = static_cast<std::uint8_t> ((track.m_flags & ~(CTrack::MUTE | CTrack::SOLO))
                                                   | (sounds ? 0 : CTrack::MUTE));
        for (auto& voice : track.m_voices)
            voice.voiceSoloMute = 0;
    }
}

// The track written keeps its own state, so a track the user muted is written muted.
void CExportAudioDlg::MuteAllBut (int written)
{
    for (int t = 0; t < (int) m_ticked.size(); ++t)
    {
        if (t == written)
            continue;
        CTrack& track = *m_pScore->GetTrack (t);
        track.m_flags = static_cast<std::uint8_t> ((track.m_flags & ~CTrack::SOLO) | CTrack::MUTE);
        for (auto& voice : track.m_voices)
            voice.voiceSoloMute = 0;
    }
}

// The states saved when the dialog was built.
void CExportAudioDlg::RestoreTracks()
{
    if (m_pScore == nullptr)
        return;
    for (int t = 0; t < (int) m_savedStates.size() && t < m_pScore->GetNumTracks(); ++t)
    {
        CTrack& track = *m_pScore->GetTrack (t);
        const TPlayState& state = m_savedStates[(size_t) t];
        track.m_flags = static_cast<std::uint8_t> ((track.m_flags & ~(CTrack::MUTE | CTrack::SOLO))
                                                   | (state.mute ? CTrack::MUTE : 0) | (state.solo ? CTrack::SOLO : 0));
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
            track.m_voices[v].voiceSoloMute = state.voices[v];
    }
}

// A folder that is no absolute path, or lies under a plain file, cannot be
// made; the alert names the file that was to be written there and why not.
bool CExportAudioDlg::MakeFolder (const juce::String& trackName)
{
    juce::String reason = TRANS ("The folder is no full path") + ": \"" + gExportFolder + "\"";
    if (juce::File::isAbsolutePath (gExportFolder))
    {
        const juce::File folder (gExportFolder);
        if (folder.isDirectory())
            return true;
        const ScopedCMessages cMessages;
        auto made = folder.createDirectory();
        const int madeError = errno;
        if (made.wasOk() && folder.isDirectory())
            return true;
        juce::File blocker = folder;
        while (blocker.getParentDirectory() != blocker && ! blocker.exists())
            blocker = blocker.getParentDirectory();
        reason = TRANS ("The folder cannot be created") + ": " + folder.getFullPathName() + "\n"
                 + (blocker.existsAsFile() ? TRANS ("A file stands where a folder should be") + ": " + blocker.getFullPathName()
                                           : made.failed() ? ScopedCMessages::Words (madeError)
                                                           : TRANS ("You may not write there."));
    }
    ShowFailure (PlannedFileName (trackName), reason);
    return false;
}

// The name MakeFileName would start from, for messages before the folder exists.
juce::String CExportAudioDlg::PlannedFileName (const juce::String& trackName) const
{
    juce::String name = LegalName (gExportFileName);
    if (trackName.isNotEmpty())
        name += "_" + LegalName (trackName);
    return juce::File::addTrailingSeparator (gExportFolder) + name + EXTENSIONS[std::clamp (gExportFormat, 0, 2)];
}

// One alert per file that was not written: the file and the reason.
void CExportAudioDlg::ShowFailure (const juce::String& path, const juce::String& reason)
{
    CAlert::Show (TRANS ("Could not write the audio file"), path + "\n" + reason);
}

// A finished file joins the status line's list; a failed one is reported.
void CExportAudioDlg::ReportFile (const juce::Result& result)
{
    if (result.wasOk())
        m_written.add (juce::File (m_curFile).getFileName());
    else
        ShowFailure (m_curFile, result.getErrorMessage());
}

// Playback is started before the writer opens, so that the file's time 0
// is the start position's, not a stretch rendered while waiting for it.
bool CExportAudioDlg::BeginFile (const juce::File& file)
{
    if (m_pScore == nullptr || gAudioEngine == nullptr || file == juce::File())
    {
        RestoreTracks();
        return false;
    }
    gExportMono = gExportChannels == 0;
    m_progress = 0.0;

    if (m_beginningBtn.getToggleState())
    {
        m_startBar = 0;
        RunTransportCommand (CMD_PLAY_FROM_START);
    }
    else
    {
        m_startBar = std::max (0, (int) m_savedContext.m_measure);
        m_pScore->SetCurClock (m_savedContext.m_measure, (int) m_savedContext.m_clock);
        if (gScore != nullptr && gScore != m_pScore)
            gScore->SetCurClock (m_savedContext.m_measure, (int) m_savedContext.m_clock);
        RunTransportCommand (CMD_PLAY);
    }

    const auto started = gAudioEngine->StartAudioExport (file);
    if (started.failed())
    {
        if (gPlayState != 0)
            RunTransportCommand (CMD_STOP);
        m_pScore->GetContext() = m_savedContext;
        RestoreTracks();
        ShowFailure (file.getFullPathName(), started.getErrorMessage());
        return false;
    }
    m_curFile = file.getFullPathName();
    startTimer (POLL_MS);
    return true;
}

// The transport's own steps when it exists, else the same steps here;
// neither the loop nor a selection of measures narrows an export.
void CExportAudioDlg::RunTransportCommand (int commandId)
{
    const juce::ScopedValueSetter<bool> wholeScore (gPlayIgnoresSelection, true);
    const bool loopOn = gLoopOn;
    gLoopOn = false;
    if (gTransport != nullptr)
        gTransport->DoTransportCommand (commandId);
    else if (gScore != nullptr)
    {
        if (gPlayState == 0)
        {
            gPrefs.m_countBars = 1;
            SetUpPlayRange();
        }
        if (commandId == CMD_PLAY && gPlaying)
            commandId = CMD_STOP;
        HandleRecordCommand (commandId);
    }
    gLoopOn = loopOn;
}

// The played clocks from the start measure over those of the rest of the
// score; 0 for a score of no length.
double CExportAudioDlg::ComputeProgress() const
{
    if (m_pScore == nullptr)
        return 0.0;
    const TBarPosition position = gScorePlayer.GetPlayPosition();
    long long total = 0, played = 0;
    for (int b = m_startBar; b < m_pScore->GetNumBars(); ++b)
    {
        const int length = CScorePlayer::PlayedBarLength (*m_pScore->GetBar (b));
        total += length;
        if (b < position.bar)
            played += length;
        else if (b == position.bar)
            played += std::clamp (position.tick, 0, length);
    }
    if (total <= 0)
        return 0.0;
    return std::clamp ((double) played / (double) total, 0.0, 1.0);
}

// See the header.
void CExportAudioDlg::timerCallback()
{
    if (m_pScore == nullptr)
        return;
    // A run the transport ended some other way is over too.
    const TBarPosition position = gScorePlayer.GetPlayPosition();
    const bool reachedEnd = position.bar >= m_pScore->GetNumBars() || gScorePlayer.ended.load();
    if (reachedEnd || gPlayState == 0)
    {
        StopExport();
        // A run stopped part way ends the whole export.
        if (! reachedEnd)
        {
            UpdateControls();
            return;
        }
        if (gExportMode == 2)
            StartNextTrack();
        UpdateControls();
        return;
    }
    m_progress = ComputeProgress();
}

// Stop first, as "Stop Recording" does, then the base's keys.
bool CExportAudioDlg::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown() && IsRunning())
        StopExport();
    return CDialog::keyPressed (key);
}

// See the header.
void CExportAudioDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        EndDialog (0);
        return;
    }
    if (button == &m_startBtn)
    {
        m_progress = 0.0;
        gExportMono = gExportChannels == 0;
        if (IsRunning())
            StopExport();
        else
        {
            m_curTrack = 0;
            m_written.clear();
            if (gExportMode == 2)
                StartNextTrack();
            else
                StartExport();
        }
        UpdateControls();
        return;
    }
    if (button == &m_beginningBtn || button == &m_currentBtn)
    {
        m_beginningBtn.setToggleState (button == &m_beginningBtn, juce::dontSendNotification);
        m_currentBtn.setToggleState (button == &m_currentBtn, juce::dontSendNotification);
        return;
    }
    if (button == &m_pathBtn)
    {
        if (! gPrefDialogLinks.chooseFolder)
            return;
        const juce::String start = m_pathBtn.getButtonText();
        const juce::File chosen = gPrefDialogLinks.chooseFolder (TRANS ("Choose Folder"),
                                                                 juce::File::isAbsolutePath (start) ? juce::File (start) : juce::File());
        if (chosen == juce::File())
            return;
        gExportFolder = chosen.getFullPathName();
        m_pathBtn.setButtonText (gExportFolder);
        gAudioExportFolder = gExportFolder;
        return;
    }
    if (button == &m_replaceBox)
    {
        gReplaceExisting = m_replaceBox.getToggleState();
        return;
    }
    for (int i = 0; i < NUM_RENDER_TYPES; ++i)
        if (button == &m_renderBtns[i])
        {
            gRenderType = i;
            gPrefs.m_renderType = i;
            for (int j = 0; j < NUM_RENDER_TYPES; ++j)
                m_renderBtns[j].setToggleState (j == i, juce::dontSendNotification);
            return;
        }
    for (int i = 0; i < NUM_MODES; ++i)
        if (button == &m_modeBtns[i])
        {
            gExportMode = i;
            for (int j = 0; j < NUM_MODES; ++j)
                m_modeBtns[j].setToggleState (j == i, juce::dontSendNotification);
            return;
        }
}

// The file name as typed.
void CExportAudioDlg::labelTextChanged (juce::Label* label)
{
    if (label != &m_fileNameBox)
        return;
    gExportFileName = m_fileNameBox.getText();
    m_startBtn.setEnabled (gExportFileName.isNotEmpty());
}

// A pending edit of the file name is committed first.
void CExportAudioDlg::comboBoxChanged (juce::ComboBox* box)
{
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
    if (box == &m_formatList)
    {
        gExportFormat = m_formatList.getSelectedItemIndex();
        UpdateFormatLists();
    }
    else if (box == &m_rateList && m_rateList.getSelectedId() > 0)
        gExportSampleRate = m_rateList.getSelectedId();
    else if (box == &m_depthList && m_depthList.getSelectedId() > 0)
        gExportBits = m_depthList.getSelectedId();
    else if (box == &m_channelList)
        gExportChannels = m_channelList.getSelectedItemIndex();
}

// See the header.
bool CExportAudioDlg::IsTicked (int track) const
{
    return track >= 0 && track < (int) m_ticked.size() && m_ticked[(size_t) track];
}

// See the header.
bool CExportAudioDlg::IsDisabled (int track) const
{
    return track >= 0 && track < (int) m_disabled.size() && m_disabled[(size_t) track];
}

// See the header.
void CExportAudioDlg::TableCellClicked (int row, int, int, int, const juce::ModifierKeys&)
{
    if (row < 0 || row >= (int) m_ticked.size() || m_disabled[(size_t) row])
        return;
    m_ticked[(size_t) row] = ! m_ticked[(size_t) row];
    repaint();
    m_table.m_list.repaintRow (row);
}

// See the header.
void CExportAudioDlg::PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    if (m_pScore == nullptr || row < 0 || row >= m_pScore->GetNumTracks())
        return;
    auto colour = juce::Colours::white;
    if (IsDisabled (row))
        colour = colour.withMultipliedAlpha (0.25f);
    g.setColour (colour);
    if (columnId == TICK_COLUMN)
    {
        g.drawRect (3.0f, 3.0f, 12.0f, 12.0f, 1.0f);
        if (IsTicked (row))
        {
            g.drawLine (6.0f, 9.0f, 9.0f, 12.0f, 1.5f);
            g.drawLine (9.0f, 12.0f, 12.0f, 6.0f, 1.5f);
        }
        return;
    }
    g.setFont (m_font);
    g.drawText (CTrackNames::GetName (*m_pScore->GetTrack (row), false), 2, 0, width - 4, height,
                juce::Justification::centredLeft, true);
}

// See the header.
void CExportAudioDlg::PaintTableRow (juce::Graphics& g, int, int width, int height, bool)
{
    g.setColour (juce::Colour (gPrefs.m_theme.trackBackC));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colour (ROW_LINE_COLOUR).withMultipliedAlpha (0.2f));
    g.fillRect (0, height - 1, width, 1);
}

// On the stack; the result is not used.
void RunExportAudioDlg (const juce::String& title)
{
    CExportAudioDlg dialog;
    dialog.BuildControls();
    dialog.RunWithTitle (TRANS (title));
}
