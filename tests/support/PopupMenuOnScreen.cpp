#include "support/PopupMenuOnScreen.h"

namespace PopupMenuOnScreen
{
    namespace
    {
        // The first showing desktop window that is not the host.
        juce::Component* FindMenuWindow (const juce::Component& host)
        {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i); window != nullptr && window != &host && window->isShowing())
                    return window;
            return nullptr;
        }
    }

    // Up to eight attempts, each waiting a second for the menu's window; a
    // menu closed by a late focus change before it was looked at is asked
    // for again.
    bool Show (const juce::PopupMenu& menu, juce::Point<int> at, const std::function<void (juce::Component& window)>& whileShown,
               const juce::PopupMenu::Options& options)
    {
        auto* messages = juce::MessageManager::getInstance();
        juce::Component host;
        host.setBounds (at.x + 60, at.y + 60, 500, 300);
        host.setWantsKeyboardFocus (true);
        host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        host.setVisible (true);

        bool shown = false;
        for (int attempt = 0; attempt < 8 && ! shown; ++attempt)
        {
            messages->runDispatchLoopUntil (200);
            host.toFront (true);
            host.grabKeyboardFocus();
            messages->runDispatchLoopUntil (100);
            juce::PopupMenu (menu).showMenuAsync (options.withTargetScreenArea ({ at.x, at.y, 1, 1 }));
            for (int wait = 0; wait < 20 && ! shown; ++wait)
            {
                messages->runDispatchLoopUntil (50);
                if (auto* window = FindMenuWindow (host))
                {
                    whileShown (*window);
                    shown = true;
                }
            }
            juce::PopupMenu::dismissAllActiveMenus();
            messages->runDispatchLoopUntil (100);
        }
        host.removeFromDesktop();
        messages->runDispatchLoopUntil (50);
        return shown;
    }
}
