#pragma once

// Small operations on the current score (gScore) that the command routers,
// the shell, the panels and the views share: moving the cursor with what
// follows the current track, zoom, clearing the selection, scrolling and
// repainting the views, and reading the current position.
//
// The views, panels, mixer and audio engine are built above this layer;
// each reaches in through gCurrentScoreViews, and a step whose entry is
// empty is skipped. Operations marked "needs a score" must only be called
// while gScore exists; the others answer a neutral value without one.

#include "model/items/TemplatePreview.h"

#include <juce_core/juce_core.h>

class CScore;
struct CBar;
struct CTrack;
struct TScoreContext;

// What the operations ask of the views and panels.
struct TCurrentScoreViews
{
    // The track-dependent panels follow a track (track info pages, their
    // sub-panels, the graphic editor's track, the track list, the mixer's
    // highlighted strip).
    void (*refreshTrackPanels) (int track) = nullptr;
    // The tool panel's position display: track, measure, voice and staff,
    // each counted from 1.
    void (*showPosition) (int track, int measure, int voice, int staff) = nullptr;
    // The mixer view laid out again and its tool box set from the track.
    void (*refreshMixer) (int track) = nullptr;
    // The main view's bar slider: its range and value.
    void (*updateBarSlider) (int count, int current) = nullptr;
    // The whole score view (main view) repainted.
    void (*repaintScoreView)() = nullptr;
    // The score view shows a zoom; the transport's zoom box is repainted.
    void (*setViewZoom) (int percent) = nullptr;
    // A part's entry in its main score's parts list takes a zoom.
    void (*setPartZoom) (CScore& mainScore, CScore& part, int percent) = nullptr;
    // The track view's data area and data header repainted.
    void (*repaintTrackView)() = nullptr;
    // The graphic editor's data area and header repainted.
    void (*repaintGraphicEditor)() = nullptr;
    // The score view scrolled to a position (slot -1: none).
    void (*scrollScoreView) (int track, int measure, int staff, int slot) = nullptr;
    // The track view and the graphic editor scrolled to a measure.
    void (*scrollTrackView) (int measure) = nullptr;
    void (*scrollGraphicEditor) (int measure) = nullptr;
    // The page pane under the mouse, if any, repaints its page.
    void (*repaintPaneUnderMouse)() = nullptr;
    // Opens or brings up the editor window of a track's output device,
    // titled with the track's name; nothing when the device is unset.
    void (*showTrackDeviceWindow) (CTrack& track) = nullptr;
    // The sequencer's tempo while playing (hundredths of a beat per minute).
    int (*getPlayingTempo)() = nullptr;
};

extern TCurrentScoreViews gCurrentScoreViews;

// Removes every entry.
void ResetCurrentScoreGlobals();
// The entries answered below the views: the sequencer's tempo, a part's
// zoom kept in its main score's parts list and a track's device window.
void InstallCurrentScoreLinks();

// The lowest and highest zoom, percent.
constexpr int MIN_ZOOM = 5;
constexpr int MAX_ZOOM = 800;
// The tempo answered without a score (hundredths of a beat per minute).
constexpr int DEFAULT_TEMPO = 9600;

// --- Operations with effects ---
// Moves the cursor (-1 keeps a value; a track past the last is the last)
// and refreshes what follows the current track; with force, or when the
// position changed, the tool panel shows it. Needs a score.
void MoveCursor (bool force, int track, int measure, int staff);
// Sets the zoom of the shown view, kept to MIN_ZOOM..MAX_ZOOM; nothing
// without a score.
void SetZoom (int percent);
// The zoom box's text: "100%" without a score, "Fit Width", "Fit Height" or
// "Fit View" by the fit mode, else the zoom in force and "%".
juce::String GetZoomText();
// Deselects everything of the current score; when anything was selected,
// repaints the score view, the track view and the graphic editor.
void DeselectAll();
// Scrolls the score view, the track view and the graphic editor to a
// position; nothing without a score.
void ScrollViewsTo (int track, int measure, int staff, int slot);
// Repaints the track view and the graphic editor, in that order.
void RepaintEditViews();
// The page pane under the mouse repaints its page.
void RepaintPaneUnderMouse();
// Opens the current track's device window (main and current score needed).
void ShowTrackPluginWindow();

// --- Position queries ---
TScoreContext& GetCurrentContext();          // needs a score
int GetCurrentTrack();                       // 0 without a score or tracks
int GetCurrentBarNumber();                   // needs a score; 0 without measures
int GetCurrentPage();                        // needs a score; 0 without measures
CBar* GetCurrentBar();                       // null without a score
CTrack* GetCurrentTrackRecord();             // needs a score
CTrack* GetTrackRecord (int index);          // -1 the current; null outside; needs a score
int GetCurrentVoice();                       // needs a score
bool GetAllVoices();                         // needs a score
bool GetShowHandles();                       // needs a score
int GetSelectedCount();                      // needs a score
// The clock (truncated) divided by the measure's beat clocks, and the
// remainder; 0 without measures or a cursor measure. Need a score.
int GetCurrentBeat();
int GetCurrentTickInBeat();
// The sequencer's tempo while playing, else the cursor measure's; 9600
// without a score.
int GetCurrentTempo();
// The cursor measure's meter; 4 and 4 without measures. Needs a score.
void GetCurrentMeter (int& top, int& bottom);
int GetZoomPercent();                        // needs a score
int GetZoomFitMode();                        // needs a score
int GetPageArrangement();                    // needs a score
bool IsLinearView();                         // needs a score
// The document name of the open score at an index; empty outside the list.
juce::String GetOpenScoreName (int index);
