#pragma once

// What the command routers and the operations beside them ask of modules
// built above this layer: the transport, the views and panels,
// the dialogs they open, the track and mixer operations, the score-style
// files, find and filter, the clipboard and the audio engine. Each module
// installs its entries; an empty entry skips its step (a dialog entry that
// is empty answers "cancelled"). Tests install recorders and answers.

#include "tasks/edit/TInstrumentChoice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class CScore;
class CScoreTask;
class CSelect;
struct CBarItem;
struct CGuitarFrame;
struct CTrack;
struct TScoreContext;

struct TCommandLinks
{
    // --- Transport, views and panels ---
    // The File menu's commands (0x2000 block).
    std::function<void (int id)> fileCommand;
    // "Play from Start", "Play", "Stop" (0x3001-0x3003).
    std::function<void (int id)> transportCommand;
    // The track info panel repainted, the track view laid out again, the
    // track list and the mixer view repainted (after a play-state change).
    std::function<void()> refreshTrackViews;
    // The quick-symbol chooser at the mouse (empty without a main view).
    std::function<void()> showQuickSymbols;
    // The guitar-frame editor ("Edit Chord") on a frame, pointing at a
    // screen rectangle: with a score, a frame of it, whose change the
    // editor files as its own task; with none, a frame of the chord library
    // (the chord page), edited in place. True when the user accepted; on
    // cancel the frame is as it was. Empty: nothing can be edited.
    std::function<bool (CScore* score, CGuitarFrame& frame, juce::Rectangle<int> screenRect)> editChordFrame;
    // The centre of a track's screen rectangle when it lies on the main
    // display's area; none otherwise.
    std::function<std::optional<juce::Point<int>> (int track)> trackScreenCentre;
    // The score view port: scrolled to a position, its far end, the
    // top-left corner of a page's pane.
    std::function<void (juce::Point<int> position)> scrollViewPort;
    std::function<juce::Point<int>()> viewPortEnd;
    std::function<juce::Point<int> (int page)> pagePaneOrigin;
    // The main view's timer started (100 ms) or stopped.
    std::function<void (bool on)> setMainViewTimer;
    // The page view's hit part code (3: the item's marks), set and read.
    std::function<void (int part)> setHitPart;
    std::function<int()> getHitPart;

    // --- Dialogs ---
    // The instrument chooser for the record: titled, at a screen point
    // (call-out) or centred; 1 when a choice was made.
    std::function<int (TInstrumentChoice& choice, const juce::String& name, const juce::String& title,
                       std::optional<juce::Point<int>> at)>
        chooseInstrument;
    // The yes/no question box with an arrow ("Yes", "Cancel"): 1 for Yes.
    std::function<int (const juce::String& title, const juce::String& question, std::optional<juce::Point<int>> at)>
        askYesNoWithArrow;
    // The export-audio dialog, run modally; it exports.
    std::function<void (const juce::String& title)> runExportAudio;
    // "Composer Tools": a begun task of the chosen tool, null when
    // cancelled; with repeat the last choice is taken without the dialog.
    std::function<CScoreTask* (CScore& score, bool repeat)> runComposerTools;
    // The open chooser of a picture file: title, pattern and first folder;
    // a file that does not exist when cancelled.
    std::function<juce::File (const juce::String& title, const juce::String& pattern, const juce::File& folder)>
        choosePictureFile;

    // "Insert Graphic": a decoded picture placed at the cursor (on the page
    // with the page flag) as one filed step.
    std::function<bool (const juce::Image& picture, bool onPage)> insertGraphic;
    // The folder the picture chooser starts in, and storing the chosen one.
    std::function<juce::File()> pictureFolder;
    std::function<void (const juce::File& file)> storePictureFolder;
    // The patch of a device whose name is the text; -1 when none.
    std::function<int (int device, const juce::String& name)> findPatchByName;

    // --- Track and mixer operations ---
    std::function<void (TInstrumentChoice& choice)> insertTrack;
    std::function<void (int track)> deleteTrack;
    // Solo or mute of a track's voices (-1 all), the new state, all tracks,
    // on a score; they refresh the play state and repaint.
    std::function<void (int track, int voice, bool on, bool allTracks, CScore& score)> setTrackSolo, setTrackMute;
    // The mixer strip showing a track takes its solo and silenced states
    // (without notification); nothing for a track without a strip.
    std::function<void (int track, bool solo, bool silenced)> showTrackPlayState;
    // A volume (7) or pan (10) of a track of the shown score (its index
    // there) and voice (-1 all) shown on the main view's track list.
    std::function<void (int track, int voice, int controller, int value)> showTrackController;
    // The track list and graphic view laid out again; the mixer tool box
    // reloaded from the current track.
    std::function<void()> updateTrackView, updateMixerTools;
    // A track's insert in the audio engine: marked MIDI-only and through its
    // MIDI port (voice 0's device) when its source node is -1, else fed by
    // that node alone.
    std::function<void (CTrack& track, int sourceNode, int device)> routeTrackSound;
    // The mixer laid out again.
    std::function<void()> layoutMixer;
    // The parts list of the side panel rebuilt; the track info panel, the
    // tools panel's track page, the track view and the mixer repainted.
    std::function<void()> rebuildPartsPanel, repaintTrackInfo, repaintTrackNames;

    // --- Selection, clipboard, styles ---
    std::function<void (CSelect& selection, int id)> selectByKind, findItem;
    std::function<void()> copySelectionToClipboard;
    std::function<void()> loadScoreStyle, saveScoreStyle;
    // Extends a slur from the selected note or slur.
    std::function<void (TScoreContext& context, CBarItem& item)> extendSlur;

    // --- Page panes ---
    // The bounds of the live page pane of a page (its own coordinates); none
    // when the page has no live pane.
    std::function<std::optional<juce::Rectangle<int>> (int page)> pagePaneBounds;
    // A page pane repaints a rectangle of its own.
    std::function<void (int page, juce::Rectangle<int> area)> repaintPagePane;
    // The number of page panes of the score view.
    std::function<int()> countPagePanes;
};

extern TCommandLinks gCommandLinks;

// Every entry empty.
void ResetCommandLinks();
