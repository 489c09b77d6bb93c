#pragma once

// What the document operations (open, close, save, the New Score dialog,
// the automatic save, the editing keys and the play follower) ask of the
// modules above the command layer: the file choosers, the question boxes,
// the main view and its timer, the exporters, the print job, the audio
// engine and the tape deck. The shell installs the entries at start-up
// (InstallDesktopRoutes); a step whose entry is empty is skipped, and an
// empty chooser or question answers "cancelled".

#include "files/BuildNewScore.h"
#include "model/items/TError.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

class CScore;
struct TPrinterSettings;

// One file chooser: its title, its pattern ("*.stvx"), the file or folder it
// starts at, and whether it saves (overwriting asks first) or opens one
// existing file; with folder set it chooses one folder instead (pattern and
// save unused).
struct TFileChoice
{
    juce::String title;
    juce::String pattern;
    juce::File start;
    bool save = false;
    bool folder = false;
};

// What the New Score dialog hands over beside its record gNewScoreInfo
// (commands/TNewScoreInfo), which holds the page and every choice: the
// chosen file (the template, the score to open or the file to import).
struct TNewScoreSettings
{
    juce::File file;
};

// The play position the sequencer reports: measure, beat, tick in the beat
// and clock in the measure.
struct TPlayPosition
{
    int measure = 0;
    int beat = 0;
    int tick = 0;
    int clock = 0;
};

struct TDocumentLinks
{
    // --- Choosers and questions ---
    // The chosen file; a non-existent juce::File() when cancelled.
    std::function<juce::File (const TFileChoice& choice)> chooseFile;
    // The question box with "Yes", "No" and "Cancel": 1 Yes, -1 No, 0 Cancel.
    std::function<int (const juce::String& title, const juce::String& line, const juce::String& line2)> askYesNoCancel;
    // The question with "Yes" and "Cancel" (Revert's pointing question box,
    // centred): true for Yes.
    std::function<bool (const juce::String& title, const juce::String& message)> askYesCancel;
    // The "File Open Error" box, kept in front of the main window until its
    // button is pressed; empty: the alert layer's box.
    std::function<void (const juce::String& message)> showOpenError;
    // The New Score dialog on the settings: above 0 confirmed.
    std::function<int (TNewScoreSettings& settings)> runNewScoreDialog;
    // The "Choose Score Style" dialog: the chosen file and its three options
    // (text fonts, engraver settings, note spacing); false when cancelled.
    std::function<bool (juce::File& file, bool& textFonts, bool& engraver, bool& spacing)> runScoreStyleDialog;

    // --- Main view and window ---
    // The score view (the page panes' container) exists.
    std::function<bool()> hasScoreView;
    // Extract Parts..., Load Image and Save as Image of the File menu.
    std::function<void()> runExtractDialog, loadImage, savePageImage;
    std::function<void()> stopMainTimer, startMainTimer;
    std::function<void (const juce::String& title)> setWindowTitle;
    // The views took a new zoom (linear or page zoom of the shown score).
    std::function<void (int percent)> refreshMainView;
    std::function<void()> repaintMainView;
    // The current mouse tool, and making one current.
    std::function<int()> getTool;
    std::function<void (int tool)> setTool;
    // After New: the tools panel (true) or the library panel (false).
    std::function<void (bool tools)> showPanelAfterNew;
    // The transport bar's progress bar reset and hidden.
    std::function<void()> resetProgress;
    // The New Score dialog's preview pane covers the score area with the
    // side panels hidden (their visibility remembered), or goes, bringing
    // the score area and the remembered side panels back.
    std::function<void (bool shown)> showPreviewPane;
    // Pending messages (repaints, timers) run for up to ms milliseconds,
    // less when the application quits; empty: nothing runs.
    std::function<void (int ms)> dispatchMessages;
    // The engraver side panel reloads from the main score.
    std::function<void()> refreshEngraverPanel;
    // The side panel's parts list selects a row (0 the full score).
    std::function<void (int row)> selectPartRow;
    // The library panel resolves its device choice again.
    std::function<void()> refreshLibraryDevice;

    // --- Score readers ---
    // Stands in for LoadScoreFile when installed (tests give the reader's
    // answers that no file on disk produces).
    std::function<TErrorCode (CScore& score, const juce::File& file)> readScoreFile;

    // --- Exporters and printing ---
    std::function<bool (CScore& score, const juce::File& file)> exportMidi, exportMusicXml;
    // The print job: the settings record, the job's title and the page count;
    // true when printed.
    std::function<bool (TPrinterSettings& settings, const juce::String& title, int pages)> printScore;

    // --- Audio engine ---
    // A track's mixer strip takes a controller value (7 volume, 10 pan, 91 reverb).
    std::function<void (int track, int controller, int value)> setMixerStrip;
    // The sequencer's play position; false while nothing plays.
    std::function<bool (TPlayPosition& position)> getPlayPosition;
    // The tape deck takes a transport command (0x3003 stops it).
    std::function<void (int command)> tapeDeckCommand;
    // The transport's play and record buttons follow the tape deck.
    std::function<void()> updatePlayButtons;
    // The hidden panels come back after playing in full screen.
    std::function<void()> showHiddenPanels;

    // --- Play follower's views ---
    // The track view and graphic editor mark the play position (measure -1: none).
    std::function<void (int measure, int clock)> showPlayPosition;
    // The bar slider's value alone.
    std::function<void (int measure)> setBarSliderValue;
    // The play line over a page pane: page index and the rectangle in the
    // pane's units; hidden with a page of -1.
    std::function<void (int page, juce::Rectangle<int> area)> placePlayLine;
    // Scrolled content and visible area of the score view port (linear view).
    std::function<juce::Rectangle<int>()> getViewArea;
    std::function<int()> getContentWidth;
    std::function<void (int x)> setViewX;

    // --- Edit timer ---
    // The page pane under the mouse updates its hover feedback.
    std::function<void()> updateHover;
    // Blocking wait before the end of the score is judged again (milliseconds).
    std::function<void (int ms)> wait;
    // The clock of the automatic save, seconds since the epoch.
    std::function<juce::int64()> now;
};

extern TDocumentLinks gDocumentLinks;

// The main view's timer stopped around a read or write of a score file,
// and started again at its 100 ms (nothing without the entries).
void StopMainTimer();
void StartMainTimer();

// Every entry empty.
void ResetDocumentLinks();
