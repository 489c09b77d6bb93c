#pragma once

#include "platform/CMovieComponent.h"

#include <functional>

// The film in the video view: the movie component with the view's pop-up
// menu on a right click (controls and time pane shown or hidden).
class CShowComponent : public CMovieComponent
{
public:
    // The menu's item ids.
    enum : int
    {
        MENU_CONTROLS = 1,
        MENU_TIME_PANE = 2
    };

    // What the view tells the menu and does with its choice.
    std::function<bool()> controlsShown;
    std::function<bool()> timePaneShown;
    std::function<void (int item)> menuChosen;

    // "Show Controls" or "Hide Controls", "Show Time Pane" or "Hide Time
    // Pane", each by the current state.
    juce::PopupMenu BuildMenu() const;
    // A right click shows the menu; its choice goes to menuChosen.
    void mouseDown (const juce::MouseEvent& event) override;
};
