#pragma once

// What the graphic editor (info bar, view port, data area) asks of the parts
// of the program built above it or beside it: the main view's shared linear
// zoom, the score view port of score-follow mode, the mixer's place and the
// transport's tool. The lower container (app/CGraphicViewContainer)
// installs them with the editor it makes and removes them with it; the
// main view's links install the track view's entry. An empty entry skips
// its step. Message thread only.

#include <functional>

namespace juce
{
    class Component;
    class MouseEvent;
}

// What the graphic editor asks of the main view, the score view port, the
// mixer's place, the transport and the track view.
struct TGraphicEditorLinks
{
    // The horizontal zoom both linear views share (pixels per 200 clocks)
    // stored in the main view and the track view, both repainted.
    std::function<void (int zoom)> setLinearViewsZoom;
    // The track view shows the same measures: its zoom and view x.
    std::function<void (int zoom, int x)> followTrackView;
    // The score view port scrolled to an x, its y kept (score-follow mode).
    std::function<void (int x)> scrollScoreView;
    // The score view's width in pixels (the linear score's strip).
    std::function<int()> scoreViewWidth;
    // Whether the mixer takes the editor's place in the lower container.
    std::function<bool()> mixerShown;
    // The program's mouse tool (0 select, 1 pencil, 2 eraser) set as the
    // transport's tool buttons set it.
    std::function<void (int tool)> setTool;
    // The views' shared touch tracking, asked first at each press (phase
    // 0), drag (1) and release (2) of a lane: true when a touch gesture (a
    // second finger, a pinch or swipe step, its end) takes the event.
    std::function<bool (juce::Component& lane, const juce::MouseEvent& event, int phase)> laneGesture;
};

extern TGraphicEditorLinks gGraphicEditorLinks;

// The lanes draw on dark backgrounds (Ctrl+click in the info bar).
extern bool gGraphicDarkMode;

// Whether the mixer is shown, false without the entry.
bool IsMixerShownOverEditor();

// The links emptied and the editor's program-wide state back to its start.
void ResetGraphicEditorGlobals();
