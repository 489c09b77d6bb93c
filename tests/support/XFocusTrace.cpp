/*
 * A polling thread writes each change of the server's input focus, with its time, into a list, and
 * a report turns the recent part of that list into text. The list is the state the two sides
 * share, guarded by one mutex; the display connection is left to the polling thread while it runs.
 * The first call of Start or Recent creates the recorder, so focus changes before that call are
 * not in the report. Names are worked out when the report is made, not when the change is seen, so
 * a window whose peer has gone by then appears as a bare number.
 */
#include "support/XFocusTrace.h"

#include <X11/Xlib.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace XFocusTrace
{
    namespace
    {
        // One entry holds from its time until the next entry's.
        struct TChange
        {
            double at = 0.0;          // the framework's millisecond counter
            unsigned long window = 0;
        };

        // The asking thread and what it has seen; lives as long as the
        // process (a static the test main never destroys before exit).
        class CRecorder
        {
        public:
            CRecorder()
            {
                // Without a display no thread starts and the list stays empty, which Recent
                // reports as "no record".
                m_display = XOpenDisplay (nullptr);
                if (m_display == nullptr)
                    return;
                m_root = DefaultRootWindow (m_display);
                // Started in the body because `m_stop`, `m_lock` and `m_changes` are declared
                // after `m_thread`: all members exist by now, as Ask needs.
                m_thread = std::thread ([this] { Ask(); });
            }

            ~CRecorder()
            {
                // The order matters: the thread uses the display until it is joined, so the
                // connection is closed last.
                m_stop = true;
                if (m_thread.joinable())
                    m_thread.join();
                if (m_display != nullptr)
                    XCloseDisplay (m_display);
            }

            // The changes no older than the time given.
            std::deque<TChange> Since (double from)
            {
                const std::lock_guard<std::mutex> lock (m_lock);
                std::deque<TChange> recent;
                for (const auto& change : m_changes)
                    if (change.at >= from)
                        recent.push_back (change);
                // The focus in force when the span began.
                for (auto it = m_changes.rbegin(); it != m_changes.rend(); ++it)
                    if (it->at < from)
                    {
                        // With changes at 1000, 4000 and 6000 and a span from 5000, the result is
                        // 4000 and 6000; the first entry may thus be older than asked.
                        recent.push_front (*it);
                        break;
                    }
                return recent;
            }

            // Read once in the constructor, so callers on other threads need not touch the
            // connection.
            unsigned long Root() const { return m_root; }

        private:
            // Asks the server for its focus every two milliseconds and keeps the
            // changes of the last minute.
            void Ask()
            {
                // A value no window has, so the first answer is recorded even when it is 0.
                unsigned long last = ~0ul;
                while (! m_stop)
                {
                    Window focus = 0;
                    int revert = 0;
                    // Asked outside the lock, so a slow server does not hold up Since.
                    XGetInputFocus (m_display, &focus, &revert);
                    if (focus != last)
                    {
                        last = focus;
                        const double now = juce::Time::getMillisecondCounterHiRes();
                        const std::lock_guard<std::mutex> lock (m_lock);
                        m_changes.push_back ({ now, focus });
                        // Old entries go only when a new one arrives, so a focus that lasts longer
                        // than a minute stays on record.
                        while (! m_changes.empty() && m_changes.front().at < now - 60000.0 && m_changes.size() > 1)
                            m_changes.pop_front();
                    }
                    std::this_thread::sleep_for (std::chrono::milliseconds (2));
                }
            }

            Display* m_display = nullptr;
            unsigned long m_root = 0;
            std::thread m_thread;
            std::atomic<bool> m_stop { false };
            std::mutex m_lock;
            std::deque<TChange> m_changes;
        };

        CRecorder& Recorder()
        {
            static CRecorder recorder;
            return recorder;
        }

        // A window named by the peer whose window it is or holds.
        juce::String Name (unsigned long window)
        {
            if (window == 0)
                return "none";
            if (window == static_cast<unsigned long> (PointerRoot))
                return "pointer root";
            if (window == Recorder().Root())
                return "the root";
            for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            {
                auto* peer = juce::ComponentPeer::getPeer (i);
                // Only the peer's own handle matches; a child window or a window manager's frame
                // falls through to the hexadecimal form.
                if (reinterpret_cast<unsigned long> (peer->getNativeHandle()) == window)
                {
                    auto& component = peer->getComponent();
                    const juce::String kind = typeid (component).name();
                    return kind + (component.getName().isNotEmpty() ? " \"" + component.getName() + "\"" : juce::String());
                }
            }
            return "window 0x" + juce::String::toHexString (static_cast<juce::int64> (window)) + " (no peer of the program)";
        }
    }

    void Start()
    {
        (void) Recorder();
    }

    juce::String Recent (int milliseconds)
    {
        // One reading of the clock serves both the cut and the ages: a change 1200 ms ago is shown
        // as "-1200 ms".
        const double now = juce::Time::getMillisecondCounterHiRes();
        juce::StringArray lines;
        for (const auto& change : Recorder().Since (now - milliseconds))
            lines.add (juce::String (juce::roundToInt (change.at - now)) + " ms: " + Name (change.window));
        juce::StringArray peers;
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i); peer->isFocused())
            {
                const juce::Component& shown = peer->getComponent();
                peers.add (typeid (shown).name());
            }
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        // The null test comes before typeid, which throws on a dereferenced null pointer of a
        // polymorphic class.
        return "the server's focus: " + (lines.isEmpty() ? juce::String ("no record") : lines.joinIntoString (", "))
               + "; the framework: " + (juce::Process::isForegroundProcess() ? "in front" : "not in front")
               + ", focused component " + (focused != nullptr ? juce::String (typeid (*focused).name()) : juce::String ("none"))
               + ", focused peers " + (peers.isEmpty() ? juce::String ("none") : peers.joinIntoString (", "));
    }
}
