#include "support/ScenarioClicks.h"

#include "platform/CWindowEvents.h"
#include "support/XFocusTrace.h"
#include "support/XScreen.h"
#include "ui/controls/CDialog.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <typeinfo>

namespace
{
    // The steps handed to the loop's timer and not yet run.
    int gPendingSteps = 0;

    // The step after the delay, counted until it has run: a step still
    // waiting when the program ends is never run nor freed.
    void AfterDelay (int milliseconds, std::function<void()> step)
    {
        ++gPendingSteps;
        juce::Timer::callAfterDelay (milliseconds, [step = std::move (step)] {
            --gPendingSteps;
            step();
        });
    }

    // How long a wait for the screen may last: only a hang reaches it (the
    // scenarios' own limit for a wait, ProgramFixture::WAIT_LIMIT_MS).
    constexpr juce::uint32 CLICK_WAIT_LIMIT_MS = 60000;

    // Whether the deadline of a wait has passed.
    bool Passed (juce::uint32 deadline)
    {
        return static_cast<juce::int32> (juce::Time::getMillisecondCounter() - deadline) >= 0;
    }

    // Polls the condition every 50 ms until the deadline.
    void WhenTrueBy (std::function<bool()> condition, std::function<void()> next, juce::uint32 deadline)
    {
        AfterDelay (50, [condition, next, deadline] {
            if (condition() || Passed (deadline))
                next();
            else
                WhenTrueBy (condition, next, deadline);
        });
    }

    // Polls every 50 ms until the server shows the window where it was
    // placed and, inside a dialog, the dialog has given the focus to its
    // first field (its timer does that shortly after it shows, taking the
    // keyboard from whatever a click gave it), or the deadline passes.
    void WhenShowingBy (juce::Component::SafePointer<juce::Component> safe, std::function<void()> step, juce::uint32 deadline)
    {
        AfterDelay (50, [safe, step, deadline] {
            if (safe == nullptr)
                return;
            auto* dialog = dynamic_cast<CDialog*> (safe.getComponent());
            if (dialog == nullptr)
                dialog = safe->findParentComponentOfClass<CDialog>();
            const bool settled = dialog == nullptr || ! dialog->isTimerRunning();
            if ((settled && XScreen::ReadyForClick (*safe)) || Passed (deadline))
                AfterDelay (150, step);
            else
                WhenShowingBy (safe, step, deadline);
        });
    }

    // The step once the loop has handled what was posted before it,
    // counted as AfterDelay's are.
    void Soon (std::function<void()> step)
    {
        ++gPendingSteps;
        juce::MessageManager::callAsync ([step = std::move (step)] {
            --gPendingSteps;
            step();
        });
    }

    // A wait for what the framework hands out of the server's pointer: it
    // hears every move, drag, press, release and double click the framework
    // hands any component (a component a modal one blocks included), and
    // takes the next step in a turn of its own as soon as the condition
    // holds. Until then the loop is woken every 10 ms, as a person's next
    // move would wake it, so that the framework hands out what a round trip
    // of its timers read off the connection; a wait that reaches the
    // limit of any wait (a hang) is told and goes on.
    struct TPointerWait : juce::MouseListener, std::enable_shared_from_this<TPointerWait>
    {
        std::optional<juce::Point<int>> at;
        int presses = 0;
        int releases = 0;
        int doubleClicks = 0;
        std::function<bool (const TPointerWait&)> condition;
        std::function<void()> next;
        juce::String what;
        juce::uint32 deadline = 0;
        bool done = false;

        void mouseMove (const juce::MouseEvent& event) override { Heard (event); }
        void mouseEnter (const juce::MouseEvent& event) override { Heard (event); }
        void mouseDrag (const juce::MouseEvent& event) override { Heard (event); }
        void mouseDown (const juce::MouseEvent& event) override
        {
            ++presses;
            Heard (event);
        }
        void mouseUp (const juce::MouseEvent& event) override
        {
            ++releases;
            Heard (event);
        }
        void mouseDoubleClick (const juce::MouseEvent& event) override
        {
            ++doubleClicks;
            Heard (event);
        }

        // The event's screen point noted, the condition asked.
        void Heard (const juce::MouseEvent& event)
        {
            at = event.getScreenPosition();
            Check();
        }

        // The wait ended once the condition holds.
        void Check()
        {
            if (! done && condition (*this))
                End();
        }

        // The listener taken off and the next step taken in a turn of their
        // own (the framework is still handing out the event heard).
        void End()
        {
            done = true;
            auto self = shared_from_this();
            Soon ([self] {
                juce::Desktop::getInstance().removeGlobalMouseListener (self.get());
                const auto step = std::move (self->next);
                step();
            });
        }

        // The condition asked again after the loop was woken, until the limit.
        void Poll()
        {
            auto self = shared_from_this();
            AfterDelay (10, [self] {
                if (self->done)
                    return;
                self->Check();
                if (self->done)
                    return;
                if (Passed (self->deadline))
                {
                    std::cerr << "a step of the pointer hung: " << self->what << "; " << XFocusTrace::Recent() << std::endl;
                    self->End();
                    return;
                }
                CWindowEvents::SendWakeMessage();
                self->Poll();
            });
        }
    };

    // The listener added, the request sent to the server, then the wait
    // until the framework has handed out what the condition looks for.
    void AwaitPointer (const juce::String& what, std::function<void()> request, std::function<bool (const TPointerWait&)> condition,
                       std::function<void()> next)
    {
        auto wait = std::make_shared<TPointerWait>();
        wait->condition = std::move (condition);
        wait->next = std::move (next);
        wait->what = what;
        wait->deadline = juce::Time::getMillisecondCounter() + CLICK_WAIT_LIMIT_MS;
        juce::Desktop::getInstance().addGlobalMouseListener (wait.get());
        request();
        CWindowEvents::SendWakeMessage();
        wait->Check();
        if (! wait->done)
            wait->Poll();
    }

    // The main pointer of the framework.
    juce::MouseInputSource MainPointer()
    {
        return juce::Desktop::getInstance().getMainMouseSource();
    }

    // The server's pointer moved to a screen point, then the next step once
    // the framework has handed out a move (or drag) to it: the program has
    // seen the pointer arrive before a press there. At once when the
    // pointer stands there already (the server sends no move then); a
    // point off the screen, where no hand can take it, fails the test.
    void PointerTo (juce::Point<int> screenPoint, std::function<void()> next)
    {
        if (! juce::Desktop::getInstance().getDisplays().getTotalBounds (true).contains (screenPoint))
        {
            ADD_FAILURE() << "the pointer cannot reach " << screenPoint.toString() << ", off the screen";
            Soon (std::move (next));
            return;
        }
        if (MainPointer().getScreenPosition().roundToInt() == screenPoint)
        {
            Soon (std::move (next));
            return;
        }
        AwaitPointer (
            "the pointer's move to " + screenPoint.toString(), [screenPoint] { XScreen::MovePointer (screenPoint); },
            [screenPoint] (const TPointerWait& wait) { return wait.at == screenPoint; }, std::move (next));
    }
}

// Counted by AfterDelay.
int ScenarioClicks::PendingSteps()
{
    return gPendingSteps;
}

// Polls the condition every 50 ms, for as long as any wait may last.
void ScenarioClicks::WhenTrue (std::function<bool()> condition, std::function<void()> next)
{
    WhenTrueBy (std::move (condition), std::move (next), juce::Time::getMillisecondCounter() + CLICK_WAIT_LIMIT_MS);
}

// The first step, handed the rest as its next.
void ScenarioClicks::InTurn (std::vector<TStep> steps, std::function<void()> last)
{
    if (steps.empty())
    {
        last();
        return;
    }
    const TStep first = steps.front();
    steps.erase (steps.begin());
    first ([steps, last] { InTurn (steps, last); });
}

// The component held safely until the step runs.
ScenarioClicks::TStep ScenarioClicks::Clicked (juce::Component& component)
{
    juce::Component::SafePointer<juce::Component> safe (&component);
    return [safe] (std::function<void()> next) {
        if (safe == nullptr)
        {
            ADD_FAILURE() << "a component to click went before its turn";
            next();
            return;
        }
        ClickWithPointer (*safe, std::move (next));
    };
}

// Polls until the window shows where it was placed, for as long as any
// wait may last.
void ScenarioClicks::WhenShowing (juce::Component& component, std::function<void()> step)
{
    WhenShowingBy (juce::Component::SafePointer<juce::Component> (&component), std::move (step),
                   juce::Time::getMillisecondCounter() + CLICK_WAIT_LIMIT_MS);
}

namespace
{
    // The pointer, its left button down, moved through the points from one
    // of them on, each move once the framework has handed out the one
    // before (a point the pointer stands on already needs none); the button
    // let go at the last once it has had the last move.
    void StrokeFrom (std::vector<juce::Point<int>> points, std::size_t index, std::function<void()> next)
    {
        if (index >= points.size())
        {
            AwaitPointer (
                "the release of a stroke", [] { XScreen::PressLeftButton (false); },
                [] (const TPointerWait& wait) { return wait.releases > 0 || ! MainPointer().isDragging(); },
                [next] {
                    CWindowEvents::SendWakeMessage();
                    next();
                });
            return;
        }
        const auto point = points[index];
        if (point == points[index - 1])
        {
            StrokeFrom (std::move (points), index + 1, std::move (next));
            return;
        }
        AwaitPointer (
            "a stroke's move to " + point.toString(), [point] { XScreen::MovePointer (point); },
            [point] (const TPointerWait& wait) { return wait.at == point; },
            [points, index, next] { StrokeFrom (points, index + 1, next); });
    }
}

// The pointer at the first point, the press there once the framework has
// seen it arrive, each move once the one before is in, the release after
// the last; each request followed by a wake of the loop (a timer's round
// trip may read an event off the connection, where only the next one hands
// it out: a person's hand always sends a next one, a scenario may not).
void ScenarioClicks::PointerStroke (std::vector<juce::Point<int>> points, std::function<void()> next)
{
    if (points.empty())
    {
        Soon (std::move (next));
        return;
    }
    PointerTo (points.front(), [points, next] {
        AwaitPointer (
            "the press of a stroke", [] { XScreen::PressLeftButton (true); },
            [] (const TPointerWait& wait) { return wait.presses > 0 || MainPointer().isDragging(); },
            [points, next] { StrokeFrom (points, 1, next); });
    });
}

namespace
{
    // Notes that a press on a component (or a child of it) was released:
    // by then the component has answered the click.
    struct TReleaseWatch : juce::MouseListener
    {
        int releases = 0;
        void mouseUp (const juce::MouseEvent&) override { ++releases; }
    };

    // Notes that the framework has handed out a press anywhere: a press on
    // a component that a modal one blocks reaches only the modal one (as
    // an attempt at input) and the desktop's listeners.
    struct TPressWatch : juce::MouseListener
    {
        bool pressed = false;
        void mouseDown (const juce::MouseEvent&) override { pressed = true; }
    };
}

namespace
{
    // The component's window given the focus before a press (see
    // FocusWindowOf); false, with the test failed, when the server never
    // gives it within a wait's limit (a hang).
    bool FocusedForPress (const juce::Component::SafePointer<juce::Component>& safe)
    {
        const juce::uint32 deadline = juce::Time::getMillisecondCounter() + CLICK_WAIT_LIMIT_MS;
        while (safe != nullptr && ! ScenarioClicks::FocusWindowOf (*safe))
        {
            if (juce::Time::getMillisecondCounter() > deadline)
            {
                ADD_FAILURE() << "the server never gave the focus to the window clicked; " << XFocusTrace::Recent();
                return false;
            }
            juce::Thread::sleep (5);
        }
        return safe != nullptr;
    }

    // The button clicked where the pointer stands, then the next step once
    // the component has had the release, is gone, or the release cannot
    // reach it (a modal window blocks it, or one came or went since the
    // press: what the click opened, or a box the release ended).
    void ClickAndAwaitRelease (const juce::Component::SafePointer<juce::Component>& safe, int button, std::function<void()> next,
                               int times = 1, const juce::StringArray& heldKeys = {})
    {
        if (safe == nullptr)
            return;
        auto watch = std::make_shared<TReleaseWatch>();
        safe->addMouseListener (watch.get(), true);
        // A component a modal one blocks never hears the click: the step
        // waits until the framework has handed the press out instead.
        auto press = std::make_shared<TPressWatch>();
        juce::Desktop::getInstance().addGlobalMouseListener (press.get());
        const bool blocked = safe->isCurrentlyBlockedByAnotherModalComponent();
        const juce::Component::SafePointer<juce::Component> modalAtPress (juce::Component::getCurrentlyModalComponent());
        XScreen::ClickButtonWithKeys (button, times, heldKeys);
        const auto released = [safe, watch, press, blocked, modalAtPress, times] {
            if (safe == nullptr || watch->releases >= times || (blocked && press->pressed)
                || juce::Component::getCurrentlyModalComponent() != modalAtPress.getComponent())
                return true;
            // A person's next move hands out what a round trip of the
            // framework's timers read off the connection meanwhile (the
            // press and release among it); a scenario sends no moves.
            CWindowEvents::SendWakeMessage();
            return false;
        };
        ScenarioClicks::WhenTrue (released, [safe, watch, press, next] {
            if (safe != nullptr)
                safe->removeMouseListener (watch.get());
            juce::Desktop::getInstance().removeGlobalMouseListener (press.get());
            next();
        });
    }
}

// A press and release at the component's centre in one request (see
// XScreen::ClickButton); the next step once the component has had the
// release (a loaded machine hands the server's events over late), once it
// is gone (a click that closed its window), once a modal window came or
// went since the press (a menu the press opened takes the release), or,
// for a component a modal one blocks, once the framework has handed the
// press out (the modal one has had it as an attempt at input: a field
// being typed in ends its editing). Until then the framework may hold the
// press unread, as it holds any event a round trip read off the
// connection, and a step taken meanwhile finds the field still open.
void ScenarioClicks::ClickWithPointer (juce::Component& component, std::function<void()> next)
{
    juce::Component::SafePointer<juce::Component> safe (&component);
    WhenShowing (component, [safe, next] {
        if (safe == nullptr || ! FocusedForPress (safe))
            return;
        PointerTo (safe->getScreenBounds().getCentre(), [safe, next] { ClickAndAwaitRelease (safe, 1, next); });
    });
}

// The window's peer asked for the focus, then asked whether the server has
// it: a round trip on the framework's own connection, which sends the
// request and answers after the server has carried it out.
bool ScenarioClicks::FocusWindowOf (juce::Component& component)
{
    auto* window = component.getTopLevelComponent();
    auto* peer = window != nullptr ? window->getPeer() : nullptr;
    if (peer == nullptr || window->isCurrentlyBlockedByAnotherModalComponent()
        || (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
        return true;
    if (peer->isFocused())
        return true;
    peer->grabFocus();
    return peer->isFocused();
}

// The pointer there a turn before the press, so that the program has seen
// it arrive.
void ScenarioClicks::ClickPointWithPointer (juce::Component& component, juce::Point<int> localPoint, int button,
                                            std::function<void()> next)
{
    juce::Component::SafePointer<juce::Component> safe (&component);
    WhenShowing (component, [safe, localPoint, button, next] {
        if (safe == nullptr || ! FocusedForPress (safe))
            return;
        PointerTo (safe->localPointToGlobal (localPoint), [safe, button, next] { ClickAndAwaitRelease (safe, button, next); });
    });
}

// The row's place in the list's own pixels, checked against what its
// viewport shows.
void ScenarioClicks::ClickListRow (juce::ListBox& list, int row, std::function<void()> next)
{
    const auto place = list.getRowPosition (row, true);
    auto* viewport = list.getViewport();
    const auto shown = viewport != nullptr
                           ? juce::Rectangle<int> (viewport->getX(), viewport->getY(), viewport->getViewWidth(), viewport->getViewHeight())
                           : list.getLocalBounds();
    const int rows = list.getModel() != nullptr ? list.getModel()->getNumRows() : 0;
    if (row < 0 || row >= rows || ! shown.contains (place))
    {
        ADD_FAILURE() << "row " << row << " of the list " << list.getName() << " does not show whole";
        next();
        return;
    }
    ClickPointWithPointer (list, place.getCentre(), 1, std::move (next));
}

// As ClickPointWithPointer, the clicks and the held keys in one request.
void ScenarioClicks::ClickPointWithKeys (juce::Component& component, juce::Point<int> localPoint, int clicks,
                                         juce::StringArray heldKeys, std::function<void()> next)
{
    juce::Component::SafePointer<juce::Component> safe (&component);
    WhenShowing (component, [safe, localPoint, clicks, heldKeys, next] {
        if (safe == nullptr || ! FocusedForPress (safe))
            return;
        PointerTo (safe->localPointToGlobal (localPoint),
                   [safe, clicks, heldKeys, next] { ClickAndAwaitRelease (safe, 1, next, clicks, heldKeys); });
    });
}

// Two clicks in one request: the server stamps all four events together,
// inside the double-click time however slow the test process runs. The
// pointer there first, the clicks once the framework has seen it arrive;
// the next step once it has handed out the second press and its release
// (or the double click, when what it opened took the release).
void ScenarioClicks::DoubleClickWithPointer (juce::Point<int> screenPoint, std::function<void()> next)
{
    PointerTo (screenPoint, [next] {
        const auto pressedBefore = MainPointer().getLastMouseDownTime();
        AwaitPointer (
            "a double click", [] { XScreen::ClickButton (1, 2); },
            [pressedBefore] (const TPointerWait& wait) {
                const auto source = MainPointer();
                const bool secondPress = wait.presses >= 2 || wait.doubleClicks > 0
                                         || (source.getLastMouseDownTime() != pressedBefore && source.getNumberOfMultipleClicks() >= 2);
                return secondPress && ! source.isDragging();
            },
            [next] {
                CWindowEvents::SendWakeMessage();
                next();
            });
    });
}

// The press once the framework has seen the pointer arrive at the point,
// before the button goes down.
void ScenarioClicks::PressAndHold (juce::Point<int> screenPoint)
{
    PointerTo (screenPoint, [] { XScreen::PressLeftButton (true); });
}

namespace
{
    // Whether the component is a window's menu bar: its titles tell the
    // same role as a pop-up menu's entries, but they stand in the main
    // window whether a menu shows or not.
    bool IsMenuBar (juce::Component& component)
    {
        return dynamic_cast<juce::MenuBarComponent*> (&component) != nullptr;
    }

    // The menu entry of that text under a component, or null: the
    // framework's entries tell their text to the accessibility handlers.
    juce::Component* FindMenuEntry (juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (IsMenuBar (*child))
                continue;
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
                return child;
            if (auto* found = FindMenuEntry (*child, text))
                return found;
        }
        return nullptr;
    }

    // Whether the component stands for an entry of a pop-up menu that a
    // person can choose (or open a sub-menu from).
    bool IsMenuEntry (juce::Component& component)
    {
        auto* handler = component.getAccessibilityHandler();
        return handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem;
    }

    // The program's front shown window that holds pop-up menu entries (a
    // menu's window stands on the desktop of its own, a sub-menu's in
    // front of the menu it opens from; the main window's menu bar is none
    // of them), or null.
    juce::Component* FrontMenuWindow()
    {
        std::function<bool (juce::Component&)> holdsEntries = [&holdsEntries] (juce::Component& parent) {
            for (auto* child : parent.getChildren())
                if (! IsMenuBar (*child) && (IsMenuEntry (*child) || holdsEntries (*child)))
                    return true;
            return false;
        };
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing() && holdsEntries (*window))
                return window;
        return nullptr;
    }

    // The entry of that text in the program's shown windows, the front one
    // first.
    juce::Component* ShownMenuEntry (const juce::String& text)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->isShowing())
                if (auto* entry = FindMenuEntry (*window, text))
                    return entry;
        return nullptr;
    }

    // Whether the framework's front modal component is a pop-up menu's
    // window: a menu still stands, though its entries were not found on a
    // look (a look was once seen to find none while the menu stood on).
    bool MenuIsModal()
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        return modal != nullptr && juce::String (typeid (*modal).name()).contains ("PopupMenu");
    }

    // A menu that closed by itself under the pointer's path is told on the
    // error stream with where the server's focus went: the framework closes
    // a menu when no window of the program holds the focus.
    void TellMenuClosed (const juce::String& when)
    {
        std::cerr << "the menu closed by itself " << when << "; " << XFocusTrace::Recent() << std::endl;
    }

    // A menu step that waited its whole limit, told with what the menu shows.
    void TellMenuHung (const juce::String& what)
    {
        std::cerr << "a menu step hung: " << what << "; the front menu offers: "
                  << ScenarioClicks::ShownMenuEntries().joinIntoString (", ") << "; " << XFocusTrace::Recent() << std::endl;
    }

    // Whether another entry of the entry's own menu window is lit.
    bool OtherEntryLit (juce::Component& entry)
    {
        auto* window = entry.getTopLevelComponent();
        std::function<bool (juce::Component&)> litBelow = [&] (juce::Component& parent) {
            for (auto* child : parent.getChildren())
            {
                if (child == &entry)
                    continue;
                auto* handler = IsMenuEntry (*child) ? child->getAccessibilityHandler() : nullptr;
                if ((handler != nullptr && handler->hasFocus (false)) || litBelow (*child))
                    return true;
            }
            return false;
        };
        return window != nullptr && litBelow (*window);
    }

    // How long after a menu shows its entries a release may come: the
    // framework takes a release within 250 ms of a menu's showing for the
    // end of the press that opened it (its own rule of time, which no event
    // tells), with a margin.
    constexpr juce::uint32 MENU_RELEASE_AFTER_MS = 300;

    // What to do on the last entry of a path: let go of the held button,
    // click it, or rest on it until its sub-menu shows.
    enum class TOnLast
    {
        release,
        click,
        openSubMenu
    };

    // Whether the entry's sub-menu stands open on the screen in front of it.
    bool SubMenuShowsFor (const juce::String& text)
    {
        auto* entry = ShownMenuEntry (text);
        auto* handler = entry != nullptr ? entry->getAccessibilityHandler() : nullptr;
        auto* front = FrontMenuWindow();
        return handler != nullptr && handler->getCurrentState().isExpanded() && front != nullptr
               && front != entry->getTopLevelComponent() && XScreen::ReadyForClick (*front);
    }

    // The entries from one of the path on, each once it stands on the
    // screen; the last chosen by letting go of the held button or by a
    // click, or rested on until its sub-menu shows. The next step is told
    // whether the last entry did what was asked of it.
    void ThroughMenuFrom (juce::StringArray path, int index, TOnLast onLast, std::function<void (bool)> next)
    {
        const juce::String text = path[index];
        ScenarioClicks::WhenTrue (
            [text] {
                auto* entry = ShownMenuEntry (text);
                return (entry != nullptr && XScreen::ReadyForClick (*entry)) || (FrontMenuWindow() == nullptr && ! MenuIsModal());
            },
            [path, index, onLast, next, text] {
                auto* entry = ShownMenuEntry (text);
                if (entry == nullptr)
                {
                    if (FrontMenuWindow() == nullptr)
                        TellMenuClosed ("before \"" + text + "\" was reached");
                    if (onLast == TOnLast::release)
                        XScreen::PressLeftButton (false);
                    next (false);
                    return;
                }
                const auto centre = entry->getScreenBounds().getCentre();
                XScreen::MovePointer (centre);
                if (index + 1 < path.size())
                {
                    ThroughMenuFrom (path, index + 1, onLast, next);
                    return;
                }
                if (onLast == TOnLast::openSubMenu)
                {
                    ScenarioClicks::WhenTrue ([text] { return SubMenuShowsFor (text) || FrontMenuWindow() == nullptr; },
                                              [text, next] {
                                                  if (FrontMenuWindow() == nullptr)
                                                      TellMenuClosed ("while the pointer rested on \"" + text + "\"");
                                                  next (SubMenuShowsFor (text));
                                              });
                    return;
                }
                const auto gone = [text] { return ShownMenuEntry (text) == nullptr; };
                const auto goneThen = [gone, next, text] {
                    if (! gone())
                        TellMenuHung ("\"" + text + "\" still shows after its click");
                    next (gone());
                };
                // The menu learns where the pointer is by looking now and
                // then; it takes the button's coming up for a choice only
                // once it has seen the pointer on the entry with the button
                // down, which it shows by lighting the entry. And it takes a
                // release within 250 ms of its showing for the end of the
                // press that opened it: the button comes up no sooner.
                const auto lit = [text] {
                    auto* entry = ShownMenuEntry (text);
                    auto* handler = entry != nullptr ? entry->getAccessibilityHandler() : nullptr;
                    if (entry == nullptr && FrontMenuWindow() == nullptr)
                    {
                        TellMenuClosed ("before \"" + text + "\" was lit");
                        return true;
                    }
                    if (handler == nullptr)
                        return false;
                    if (handler->hasFocus (false))
                        return true;
                    // A combo box's list opens with its ticked entry lit
                    // before the list is on the screen, which the entry's
                    // focus does not show: it is lit while no other entry of
                    // its list has taken the light from it.
                    return handler->getCurrentState().isChecked() && ! OtherEntryLit (*entry);
                };
                // The menu's window stood before its entry was found
                // showing, so the rule's time is counted from then.
                const juce::uint32 releasable = juce::Time::getMillisecondCounter() + MENU_RELEASE_AFTER_MS;
                const auto litAndReleasable = [releasable, lit] { return Passed (releasable) && lit(); };
                ScenarioClicks::WhenTrue (litAndReleasable, [onLast, centre, gone, goneThen, lit, text] {
                    if (! lit())
                        TellMenuHung ("\"" + text + "\" was never lit");
                    if (onLast == TOnLast::release)
                    {
                        XScreen::PressLeftButton (false);
                        ScenarioClicks::WhenTrue (gone, goneThen);
                    }
                    else
                        ScenarioClicks::PointerStroke ({ centre, centre }, [gone, goneThen] { ScenarioClicks::WhenTrue (gone, goneThen); });
                });
            });
    }
}

// From the first entry of the path, the button held.
void ScenarioClicks::HoldThroughMenu (juce::StringArray path, std::function<void()> next)
{
    if (path.isEmpty())
    {
        XScreen::PressLeftButton (false);
        next();
        return;
    }
    ThroughMenuFrom (std::move (path), 0, TOnLast::release, [next] (bool) { next(); });
}

// From the first entry of the path, the button up until the last.
void ScenarioClicks::ClickThroughMenu (juce::StringArray path, std::function<void()> next)
{
    ClickThroughMenu (std::move (path), [next] (bool) { next(); });
}

// The same, telling whether the last entry was chosen.
void ScenarioClicks::ClickThroughMenu (juce::StringArray path, std::function<void (bool chosen)> next)
{
    if (path.isEmpty())
    {
        next (false);
        return;
    }
    ThroughMenuFrom (std::move (path), 0, TOnLast::click, std::move (next));
}

// From the first entry of the path, the button up, resting on the last.
void ScenarioClicks::OpenSubMenus (juce::StringArray path, std::function<void (bool shown)> next)
{
    if (path.isEmpty())
    {
        next (false);
        return;
    }
    ThroughMenuFrom (std::move (path), 0, TOnLast::openSubMenu, std::move (next));
}

// The titles of the front menu's choosable entries, in child order.
juce::StringArray ScenarioClicks::ShownMenuEntries()
{
    juce::StringArray texts;
    std::function<void (juce::Component&)> collect = [&collect, &texts] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (IsMenuEntry (*child))
                texts.add (child->getAccessibilityHandler()->getTitle());
            collect (*child);
        }
    };
    if (auto* front = FrontMenuWindow())
        collect (*front);
    return texts;
}

// Searched text by text, so that the first text wins over a later one.
juce::Button* ScenarioClicks::ShownButton (juce::Component& window, const juce::StringArray& texts)
{
    std::function<juce::Button* (juce::Component&, const juce::String&)> find = [&find] (juce::Component& parent, const juce::String& text) -> juce::Button* {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child);
                button != nullptr && button->getButtonText() == text && button->isShowing() && button->isEnabled())
                return button;
            if (auto* found = find (*child, text))
                return found;
        }
        return nullptr;
    };
    for (const auto& text : texts)
        if (auto* button = find (window, text))
            return button;
    return nullptr;
}

// Move, press and release handed to the peer, the pointer state following the button.
void ScenarioClicks::ClickThroughPeer (juce::Component& component, std::function<void()> next)
{
    juce::Component::SafePointer<juce::Component> safe (&component);
    WhenShowing (component, [safe, next] {
        if (safe == nullptr)
            return;
        if (auto* peer = safe->getPeer())
        {
            const auto at = peer->getComponent().getLocalPoint (safe.getComponent(), safe->getLocalBounds().getCentre()).toFloat();
            for (const auto buttons : { 0, static_cast<int> (juce::ModifierKeys::leftButtonModifier), 0 })
            {
                juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons);
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
            }
        }
        // The peer hands the events out at once; what they posted is
        // handled before the next step.
        Soon (next);
    });
}

// The key through the front menu's window peer: the menu takes it, as the
// framework hands a modal menu the keys of the window that has the focus.
// The front menu is the modal one (a menu bar's titles are no menu).
void ScenarioClicks::CloseMenuWithEscape (std::function<void()> next)
{
    juce::Component::SafePointer<juce::Component> menu (juce::Component::getCurrentlyModalComponent());
    auto* peer = menu != nullptr ? menu->getPeer() : nullptr;
    if (peer == nullptr)
    {
        next();
        return;
    }
    peer->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
    const auto closed = [menu] { return menu == nullptr || ! menu->isCurrentlyModal (false); };
    WhenTrue (closed, [closed, menu, next] {
        if (! closed())
            ADD_FAILURE() << "a menu offering " << ShownMenuEntries().joinIntoString (", ") << " stays open after Escape";
        next();
    });
}
