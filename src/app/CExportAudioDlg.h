#pragma once

#include "model/score/TScoreContext.h"
#include "prefs/TPrefs.h"
#include "ui/controls/CCheckBox.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CDlgTable.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CGroupBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CRadioBtn.h"

#include <memory>
#include <vector>

class CScore;
struct CTrack;

// The export settings that outlive the dialog, kept for the run. The
// sample rate, bit depth and format are the engine's (gExportSampleRate,
// gExportBits, gExportFormat), the render mode the engine reads is
// gRenderType and the channel format it writes gExportMono.
//
// What is exported: 0 "Current score to one file", 1 "Selected tracks to
// one file", 2 "Selected tracks to individual files".
extern int gExportMode;
// Index in the channel list: 0 "Mono", 1 "Stereo".
extern int gExportChannels;
// "Replace Existing Files".
extern bool gReplaceExisting;
// The folder the audio files go to, and the file name typed (no folder).
extern juce::String gExportFolder;
extern juce::String gExportFileName;
// The last folder chosen with the path button: the preference "AudioExport".
inline juce::String& gAudioExportFolder = gPrefs.m_audioExport;

// Back to the start values: the whole score, stereo, no replacing, no
// folder, no name, the engine's export settings as a new program has them.
void ResetExportAudioSettings();

// Export Audio: renders the main score to audio files, the whole score or
// the ticked tracks into one file, or each ticked track into its own. The
// dialog drives the export itself: it mutes the tracks not written, opens
// the engine's writer, plays the score through the transport from the
// start or the current position to the score's end (the loop switch
// ignored), polls the play position every 100 ms and, at the end, stops,
// puts every track's mute and solo state back and goes on with the next
// track. It stays open during the export and is closed with "Close"; at
// the end its status line names the files written. A file that could not
// be written or finished is reported in an alert with the reason, and an
// older file of its name stays as it was.
class CExportAudioDlg : public CDialog
{
public:
    static constexpr int FRAME_WIDTH = 910;
    static constexpr int FRAME_HEIGHT = 470;
    static constexpr int POLL_MS = 100;

    CExportAudioDlg();
    // A running export is stopped first.
    ~CExportAudioDlg() override;

    // The page, and the opening state: the score, the folder, the tracks'
    // saved mute and solo states and which can be exported.
    void BuildControls() override;

    // The rate and depth lists for gExportFormat; a remembered rate or
    // depth the format does not offer becomes its first one.
    void UpdateFormatLists();
    // The full path of the next file to write: folder, file name, "_" and
    // the track name (when given), "(n)" while something is in the way, and
    // the format's extension. Both names are made legal file names, so a
    // "/" in a name makes no sub-folder. With "Replace Existing Files" what
    // is in the way is deleted first.
    juce::String MakeFileName (const juce::String& trackName);
    // Starts an export in mode 0 or 1; false, with the tracks as they were
    // and an alert shown, when the folder or the file cannot be written.
    bool StartExport();
    // Starts the next ticked track in mode 2, or ends the export when none
    // is left; false as StartExport.
    bool StartNextTrack();
    // Ends the current file: playback stopped, the writer closed, the
    // position and every track's mute and solo state put back, the current
    // track advanced. A finished file (at the score's end or where "Stop
    // Recording" ended it) is put in place and named in the status line; a
    // file that could not be finished is reported in an alert with the
    // reason, and an older file of its name stays.
    void StopExport();
    // Enables and relabels the controls for the idle or running state.
    void UpdateControls();
    // Whether an export runs (the poll timer runs).
    bool IsRunning() const { return isTimerRunning(); }

    // A click in a row ticks or unticks it, unless its track cannot be exported.
    void TableCellClicked (int row, int columnId, int x, int y, const juce::ModifierKeys& mods) override;
    // The tick box (column 1) or the track's name, dimmed on a disabled row.
    void PaintTableCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    // The list background and a faint line along the row's bottom.
    void PaintTableRow (juce::Graphics& g, int row, int width, int height, bool selected) override;

    // Escape during an export stops it before the dialog closes.
    bool keyPressed (const juce::KeyPress& key) override;
    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    // The play position polled: at the score's end the file is finished
    // (and in mode 2 the next track started), else the progress moves.
    void timerCallback() override;

    // Whether a track's row is ticked, and whether it can be exported.
    bool IsTicked (int track) const;
    bool IsDisabled (int track) const;
    CScore* GetScore() const { return m_pScore; }

    std::vector<int> m_sampleRates;
    std::vector<int> m_bitDepths;
    int m_curTrack = 0;
    double m_progress = 0.0;
    CEditBox m_fileNameBox;
    CButton m_pathBtn;
    CButton m_startBtn;
    CComboBox m_channelList, m_formatList, m_rateList, m_depthList;
    CCheckBox m_replaceBox;
    CRadioBtn m_modeBtns[3];
    CRadioBtn m_beginningBtn, m_currentBtn;
    CLabel m_playFromLabel, m_renderLabel;
    TScoreContext m_savedContext {};
    // One entry per track of the score.
    std::vector<bool> m_ticked;
    std::vector<bool> m_disabled;
    CRadioBtn m_renderBtns[3];
    CDlgTable m_table;
    std::unique_ptr<juce::ProgressBar> m_pProgressBar;
    CGroupBox m_tracksGroup, m_fileGroup;
    CLabel m_exportLabel, m_fileNameLabel, m_pathLabel, m_channelLabel, m_formatLabel, m_rateLabel, m_depthLabel,
        m_statusLabel;

private:
    // A track's mute and solo flags and its voices' state bytes.
    struct TPlayState
    {
        bool mute = false;
        bool solo = false;
        std::uint8_t voices[8] {};
    };

    // Whether a track can be exported: not a tablature-only type the
    // player never plays, nor played on an outside MIDI port.
    static bool CanExport (const CTrack& track);
    // The tracks muted and unmuted for mode 1 (ticked ones sound).
    void MuteUnticked();
    // Every track but the one written muted (mode 2).
    void MuteAllBut (int track);
    // Every track's mute and solo state as it was when the dialog opened.
    void RestoreTracks();
    // The export folder made with its parents; an alert naming the file
    // for the track (none: the whole score) and the reason when it cannot be.
    bool MakeFolder (const juce::String& trackName);
    // The first path MakeFileName tries, for a message before the folder exists.
    juce::String PlannedFileName (const juce::String& trackName) const;
    // The alert for a file not written: its path and the reason.
    static void ShowFailure (const juce::String& path, const juce::String& reason);
    // The outcome of the file just ended: named in the status line, or reported.
    void ReportFile (const juce::Result& result);
    // The writer opened on the file and playback started from the chosen
    // start to the score's end; on failure playback is stopped, the tracks
    // put back and an alert shown.
    bool BeginFile (const juce::File& file);
    // A transport command carried out as the transport does it, with the
    // loop switch off so that the play range runs to the score's end.
    static void RunTransportCommand (int commandId);
    // The share of the score played from the start position, 0-1.
    double ComputeProgress() const;

    CScore* m_pScore = nullptr;
    std::vector<TPlayState> m_savedStates;
    // The measure playback started in, for the progress.
    int m_startBar = 0;
    // The full path of the file being written.
    juce::String m_curFile;
    // The names of the files the last export finished, for the status line.
    juce::StringArray m_written;
};

// The dialog made, built, titled and run; it exports until closed.
void RunExportAudioDlg (const juce::String& title);
