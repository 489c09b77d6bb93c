#include "support/ScenarioClicks.h"

#include "support/XScreen.h"
#include "ui/controls/CDialog.h"

// Polls the condition every 50 ms.
void ScenarioClicks::WhenTrue (std::function<bool()> condition, std::function<void()> next, int triesLeft)
{
    juce::Timer::callAfterDelay (50, [condition, next, triesLeft] {
        if (condition() || triesLeft <= 0)
            next();
        else
            WhenTrue (condition, next, triesLeft - 1);
    });
}

// Polls every 50 ms until the server shows the window where it was placed
// and, inside a dialog, the dialog has given the focus to its first field
// (its timer does that shortly after it shows, taking the keyboard from
// whatever a click gave it).
void ScenarioClicks::WhenShowing (juce::Component& component, std::function<void()> step, int triesLeft)
{
    juce::Component::SafePointer<juce::Component> safe (&component);
    juce::Timer::callAfterDelay (50, [safe, step, triesLeft] {
        if (safe == nullptr)
            return;
        auto* dialog = dynamic_cast<CDialog*> (safe.getComponent());
        if (dialog == nullptr)
            dialog = safe->findParentComponentOfClass<CDialog>();
        const bool settled = dialog == nullptr || ! dialog->isTimerRunning();
        if ((settled && XScreen::ReadyForClick (*safe)) || triesLeft <= 0)
            juce::Timer::callAfterDelay (150, step);
        else
            WhenShowing (*safe, step, triesLeft - 1);
    });
}

// Press at the first point, one move per turn, release after the last.
void ScenarioClicks::PointerStroke (std::vector<juce::Point<int>> points, std::function<void()> next)
{
    XScreen::MovePointer (points.front());
    juce::Timer::callAfterDelay (150, [points, next] {
        XScreen::PressLeftButton (true);
        for (std::size_t k = 1; k < points.size(); ++k)
            juce::Timer::callAfterDelay (60 * static_cast<int> (k), [p = points[k]] { XScreen::MovePointer (p); });
        juce::Timer::callAfterDelay (60 + 60 * static_cast<int> (points.size()), [next] {
            XScreen::PressLeftButton (false);
            juce::Timer::callAfterDelay (200, next);
        });
    });
}

// A stroke that stays on the component's centre.
void ScenarioClicks::ClickWithPointer (juce::Component& component, std::function<void()> next)
{
    juce::Component::SafePointer<juce::Component> safe (&component);
    WhenShowing (component, [safe, next] {
        if (safe == nullptr)
            return;
        const auto centre = safe->getScreenBounds().getCentre();
        PointerStroke ({ centre, centre }, next);
    });
}

// Presses 30 ms apart. The server stamps each press when it makes it, so a
// test process slowed by a loaded machine could send the second press after
// the double-click time: the time is raised while the two clicks are made.
void ScenarioClicks::DoubleClickWithPointer (juce::Point<int> screenPoint, std::function<void()> next)
{
    const int usualTimeout = juce::MouseEvent::getDoubleClickTimeout();
    juce::MouseEvent::setDoubleClickTimeout (5000);
    XScreen::MovePointer (screenPoint);
    juce::Timer::callAfterDelay (150, [next, usualTimeout] {
        XScreen::PressLeftButton (true);
        juce::Timer::callAfterDelay (30, [next, usualTimeout] {
            XScreen::PressLeftButton (false);
            juce::Timer::callAfterDelay (30, [next, usualTimeout] {
                XScreen::PressLeftButton (true);
                juce::Timer::callAfterDelay (30, [next, usualTimeout] {
                    XScreen::PressLeftButton (false);
                    juce::Timer::callAfterDelay (200, [next, usualTimeout] {
                        juce::MouseEvent::setDoubleClickTimeout (usualTimeout);
                        next();
                    });
                });
            });
        });
    });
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
        juce::Timer::callAfterDelay (100, next);
    });
}
