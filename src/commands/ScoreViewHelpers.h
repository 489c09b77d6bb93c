#pragma once

// Small operations on the current score (gScore) that the panels, tasks and
// dialogs share with the track-state operations: scrolling the views to a
// position, page-pane and screen coordinates, the zoom scale, the current
// task's snapshots and repaint rectangles, the context's flags and the
// call-out anchor of a measure. The views come in through
// gCurrentScoreViews, gScoreAccessLinks and gCommandLinks; a missing entry
// skips its step.

#include "model/score/TScoreContext.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

struct CTrack;
struct CTrkBar;

// The score view at the record's track, measure, staff and slot, then the
// track view and the graphic editor at its measure.
void ScrollViewsToContext (const TScoreContext& position);

// A point of the current page pane in screen coordinates (the point itself
// without the view).
juce::Point<int> LocalToScreen (juce::Point<int> point);

// Entries 7 and 8 of the current score's active font set; empty records
// without a score.
TFontInfo GetFontEntry7();
TFontInfo GetFontEntry8();

// Saves a track-bar in the score's running task, when there is one.
void SaveTrkBarInCurrentTask (CTrkBar& trkBar);

// A page rectangle into the running task's repaint records and the
// selection's repaint list.
void AddPageRepaintRect (int page, const juce::Rectangle<int>& rect);

// The main view's timer started at 100 ms or stopped.
void SetMainViewTimer (bool on);

// The score, parts and engraver pages of the side panel refreshed.
void RefreshScorePanels();

// A length at the view's zoom: length x (zoom + 25) / 100, x 4 while
// printing; the length itself without a score.
int ScaleToZoom (int length);

// One flag byte of the current score's context, then the main view
// repainted.
void SetContextFlag (int index, int value);

// A track voice's sound settings (-1: voice 0) copied to the voices of the
// main score's other tracks on the same device and channel, and, while a
// part is shown, likewise within the part.
void SyncTrackSound (int track, int voice);

// The current score's groove-symbols and Nashville-numbers settings copied
// into their program-wide copies (gChordMirrors), which the chord drawing
// reads; without a score the copies stay. The first answers the copy.
bool CopyGrooveSymbolsSetting();
void CopyNashvilleSetting();

// The current score's track, or null (no score, or no such track).
CTrack* GetCurrentScoreTrack (int index);

// The point a call-out of the current measure and staff points at, in
// screen coordinates: kind 1 past the measure's two start widths (key
// signature and note offset), kind 2 past the second, otherwise three music
// font sizes inside its right edge; at the staff's top. (0, 0) without a
// measure.
juce::Point<int> GetMeasureAnchor (int kind);
