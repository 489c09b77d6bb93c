#include "support/PopupMenuOnScreen.h"

#include "support/LoopUntil.h"

#include <memory>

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

    // Up to eight attempts; each waits for the host to hold the input focus,
    // then for the menu's window or the menu's end: a menu closed by a late
    // focus change before it was looked at is asked for again.
    bool Show (const juce::PopupMenu& menu, juce::Point<int> at, const std::function<void (juce::Component& window)>& whileShown,
               const juce::PopupMenu::Options& options)
    {
        juce::Component host;
        host.setBounds (at.x + 60, at.y + 60, 500, 300);
        host.setWantsKeyboardFocus (true);
        host.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        host.setVisible (true);

        bool shown = false;
        for (int attempt = 0; attempt < 8 && ! shown; ++attempt)
        {
            LoopUntil::Holds ([&host] {
                auto* peer = host.getPeer();
                if (peer != nullptr && peer->isFocused())
                    return true;
                host.toFront (true);
                host.grabKeyboardFocus();
                return false;
            });
            // Shared, so a menu that ends after a give-up writes to live memory.
            const auto ended = std::make_shared<bool> (false);
            juce::PopupMenu (menu).showMenuAsync (options.withTargetScreenArea ({ at.x, at.y, 1, 1 }),
                                                  [ended] (int) { *ended = true; });
            LoopUntil::Holds ([&] {
                if (auto* window = FindMenuWindow (host); window != nullptr && ! shown)
                {
                    whileShown (*window);
                    shown = true;
                }
                return shown || *ended;
            });
            juce::PopupMenu::dismissAllActiveMenus();
            LoopUntil::Holds ([ended] { return *ended; });
        }
        host.removeFromDesktop();
        LoopUntil::MessagesDelivered();
        return shown;
    }
}
