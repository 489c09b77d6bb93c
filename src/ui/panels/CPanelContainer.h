#pragma once

#include "ui/controls/CPane.h"

// The frame of every side panel: a strip of m_numTabs equal tabs across the
// top (19 pixels and a separator line) over the page of the current tab, of
// which exactly one is shown. A click on the strip selects a tab; a concrete
// panel's SelectTab slides the old page out and the new one in over 500 ms
// (SlideToPanel). The pages are members of the concrete panel and children
// of the container; the container never owns them.
//
// The container's timer calls PanelTick, an empty hook here; it runs only
// for a panel that starts it (every TICK_MS), and none does: the tool panel
// looks when the MIDI input wakes it, so no panel wakes the program.
class CPanelContainer : public CPane, public juce::Timer
{
public:
    static constexpr int TICK_MS = 250;
    static constexpr int SLIDE_MS = 500;
    // The tab cells' height; the separator line lies at this y.
    static constexpr int TAB_STRIP_HEIGHT = 19;
    // The top of a page while it slides (a concrete panel's resized puts
    // it back at TAB_STRIP_HEIGHT).
    static constexpr int SLIDE_TOP = 20;

    CPanelContainer();
    ~CPanelContainer() override;

    // The tab's title, already translated.
    virtual juce::String GetTabName (int tab) = 0;
    // Makes the tab current; with animate its page slides in. Every caller
    // in the program animates.
    virtual void SelectTab (int tab, bool animate) = 0;
    // Called by the timer, once the panel has started it; empty here.
    virtual void PanelTick() {}
    // The page of a tab; null for an index without a tab.
    virtual juce::Component* GetSubPanel (int tab) = 0;

    // A press on the tab strip selects the tab under it, animated.
    void mouseDown (const juce::MouseEvent& event) override;
    // Background, tabs, separators, border.
    void paint (juce::Graphics& g) override;
    // Only the current page is visible; bounds are the concrete panel's.
    void resized() override;
    // The periodic hook.
    void timerCallback() override;

    // The tab under x of the strip: x divided by the tab width (the width
    // divided by m_numTabs, both whole pixels); -1 beyond the last tab, left
    // of the strip and when the tabs have no width (a container narrower
    // than its tab count).
    int TabAt (int x) const;

    // Slides the current page out and newPanel in, both at once over
    // SLIDE_MS through the desktop's animator (with proxies, constant
    // speed): toRight brings the new page in from the right while the old
    // one leaves to the left, otherwise the other way round. The old page
    // is told it stops being shown, the new one becomes m_pCurPanel and is
    // told it is shown.
    void SlideToPanel (bool toRight, juce::Component* newPanel);

    juce::uint8 m_bLineRight = 0;             // the strip's outer edge line: 1 right edge, 0 left edge
    int m_curTab = 0;                         // the highlighted tab
    int m_numTabs = 1;                        // 1 until the concrete panel sets its count
    juce::Component* m_pCurPanel = nullptr;   // the page shown, not owned; null until set

private:
    // The background of theme 1, decoded at its first paint.
    juce::Image m_texture;
};
