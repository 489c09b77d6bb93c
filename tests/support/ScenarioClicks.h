#pragma once

// A person's clicks in the scenarios, each given its own turns of the
// message loop and followed by the next step. A click waits until its
// component shows where the framework placed its window (a loaded machine
// maps and moves a new window late, and a click sent earlier lands
// elsewhere), giving up only after as long as any wait of the scenarios may
// last (a hang).
//
// Two ways to click: the X server's pointer, which the program gets from
// the server as from a person's mouse (the framework's own drags and
// crossings run), and the window's peer, which hands the framework the
// same press and release without the server (a loaded server has been
// seen to lose a release of its pointer to a window mapped meanwhile).

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace ScenarioClicks
{
    // The next step once the condition holds (or once a wait has hung): a
    // loaded machine handles the server's events late.
    void WhenTrue (std::function<bool()> condition, std::function<void()> next);
    // The steps of clicks, polls and waits still waiting on the loop's
    // timer: a test ends once they have run (each ends once what it waits
    // for has gone).
    int PendingSteps();

    // A step that calls the next one when it is done (a click, typing).
    using TStep = std::function<void (std::function<void()> next)>;
    // The steps in turn, each once the one before is done, then the last.
    void InTurn (std::vector<TStep> steps, std::function<void()> last);

    // A step of InTurn: a click of the server's pointer on the component
    // (ClickWithPointer).
    TStep Clicked (juce::Component& component);

    // The step once the component shows on the screen where it was placed.
    void WhenShowing (juce::Component& component, std::function<void()> step);

    // The server's pointer along screen points with the left button down
    // from the first to the last, each move once the framework has handed
    // out the one before, then the next step once it has had the release.
    void PointerStroke (std::vector<juce::Point<int>> points, std::function<void()> next);

    // A click of the server's pointer on the component's centre once it
    // shows, then the next step once the component has had the release.
    void ClickWithPointer (juce::Component& component, std::function<void()> next);

    // A click of a button of the server's pointer (its X number: 1 left,
    // 3 right) at a point of the component (in its own pixels) once the
    // component shows where it was placed (the point is put on the screen
    // then: a box that opens moves into its place after it shows), its
    // press and release in one request as ClickWithPointer's; then the
    // next step, while what the click opens (a pop-up menu, a chooser) may
    // still stand.
    void ClickPointWithPointer (juce::Component& component, juce::Point<int> localPoint, int button, std::function<void()> next);

    // A click of the server's pointer on a row of a list box (its middle),
    // as ClickPointWithPointer's, then the next step. A row the list does
    // not show whole fails the running test and is not clicked (a person
    // scrolls to it first).
    void ClickListRow (juce::ListBox& list, int row, std::function<void()> next);
    // The left button clicked at a point of the component as
    // ClickPointWithPointer does, a number of times in one request (two: a
    // double click), with keys of the server's keyboard held around the
    // clicks (modifier key symbols: "Control_L", "Shift_L"); the next step
    // once the component has had the last release (or the click opened or
    // ended a modal component, as there).
    void ClickPointWithKeys (juce::Component& component, juce::Point<int> localPoint, int clicks, juce::StringArray heldKeys,
                             std::function<void()> next);

    // Two presses and releases of the server's pointer in quick succession
    // at a screen point, then the next step once the framework has had the
    // second release. A point off the screen fails the test.
    void DoubleClickWithPointer (juce::Point<int> screenPoint, std::function<void()> next);

    // The server's pointer moved to a screen point and, once the framework
    // has seen it arrive, its left button pressed there and held: a press that opens a pop-up menu, which
    // HoldThroughMenu then works with the button still down.
    void PressAndHold (juce::Point<int> screenPoint);

    // The server's pointer, its left button held since the press that
    // opened a pop-up menu, moved through the entries of the open menus
    // that the path names: it rests on each until the next shows (the
    // sub-menu the entry opens) and lets go on the last, which the menu
    // then chooses, as a person drags through a menu. The next step once
    // the last entry is gone with its menu (or once a wait has hung, the
    // button let go).
    void HoldThroughMenu (juce::StringArray path, std::function<void()> next);

    // The same for a pop-up menu that stands open with the button up (one
    // a click or a right click opened): the pointer rests on each entry of
    // the path until the next shows and clicks the last.
    void ClickThroughMenu (juce::StringArray path, std::function<void()> next);
    // The same, the next step told whether the last entry was chosen (it
    // showed, was clicked and went with its menu); false when an entry of
    // the path never showed (the menu offered no such entry).
    void ClickThroughMenu (juce::StringArray path, std::function<void (bool chosen)> next);

    // The pointer rested on the entries of the path in turn, each until the
    // next shows, and on the last until the sub-menu it opens stands on the
    // screen; then the next step, told whether it does (the sub-menu's
    // entries can then be read with ShownMenuEntries).
    void OpenSubMenus (juce::StringArray path, std::function<void (bool shown)> next);

    // The texts of the entries a person can choose in the front pop-up menu
    // of the program (its sub-menu while one stands open), in the menu's
    // order, as the menu tells them to assistive technology; empty while
    // no menu shows.
    juce::StringArray ShownMenuEntries();

    // Gives the component's window the X server's input focus, as a
    // person's window manager gives it to the window clicked (before the
    // press reaches the program) or to the window left in front when the
    // focused one goes. The tests' server has none: the focus falls back
    // to the root, and the framework's own move of the focus on a press
    // then comes while what the press opens (a pop-up menu) is already up,
    // a moment in which no window of the program holds the focus and the
    // menu may close itself. Nothing is done for a window blocked by a
    // modal one, a pop-up window (a menu, a tooltip) or one that holds the
    // focus already. True once the server has the focus where it is to be
    // (the framework reads its focus events before any later pointer or
    // key event); false while it has not.
    bool FocusWindowOf (juce::Component& component);

    // The front (modal) pop-up menu closed with the Escape key through its
    // window's peer, as a person leaves a menu without choosing (the menus
    // it opened from go with it); then the next step once it is no longer
    // modal (at once when nothing was). A menu still modal at a wait's
    // limit fails the test.
    void CloseMenuWithEscape (std::function<void()> next);

    // The shown, enabled button inside the window whose text is the first
    // of the texts that one of its buttons has, or null.
    juce::Button* ShownButton (juce::Component& window, const juce::StringArray& texts);

    // A click on the component's centre once it shows, sent through its
    // window's peer as the window system sends it (the pointer's state
    // holds the button while it is down), then the next step.
    void ClickThroughPeer (juce::Component& component, std::function<void()> next);
}
