#pragma once

#include "ui/panels/CArticulationPanel.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CPanelContainer.h"
#include "ui/panels/CExpressionPanel.h"
#include "ui/panels/CTrackInfoPanel.h"

#include <functional>

// The inspector, the right side panel that shows the current track of the
// current score: a panel container with the tabs "Track", "Articulations"
// and "Expressions" over their pages. The Track page is CTrackInfoPanel,
// the Articulations page CArticulationPanel. The main view makes, opens, closes and slides the one
// panel; it publishes itself in gInfoPanel while it lives. Each showing, and
// every UpdatePanels, refreshes the pages in the order track,
// articulations, expressions, whichever tab is current.
class CInfoPanel : public CPanelContainer
{
public:
    static constexpr int TRACK_TAB = 0;
    static constexpr int ARTICULATIONS_TAB = 1;
    static constexpr int EXPRESSIONS_TAB = 2;
    static constexpr int NUM_INFO_TABS = 3;

    CInfoPanel();
    ~CInfoPanel() override;

    // "Track", "Articulations", "Expressions", translated; empty beyond.
    juce::String GetTabName (int tab) override;
    // The page of tab 0-2; null otherwise.
    juce::Component* GetSubPanel (int tab) override;
    // Makes the tab current and, with animate, slides its page in (from the
    // right when it lies right of the old one). A tab without a page, or
    // the tab already current, changes nothing and repaints nothing.
    void SelectTab (int tab, bool animate) override;

    // Shows or hides the panel; showing refreshes the pages first.
    void ShowPane (bool show) override;
    // The pages refreshed (track, articulations, expressions) and the panel
    // repainted, shown or not.
    void UpdatePanels();

    // The container's visibility rule, then every page at (0, 19, width,
    // height): as tall as the panel, its lowest 19 pixels below the panel.
    void resized() override;
    // A mostly horizontal swipe to the right closes the panel.
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    // The tab whose page is current (the strip's m_curTab is set by a click
    // before SelectTab runs, so it cannot tell the old tab).
    int m_currentTab = TRACK_TAB;

    // The pages, in tab order.
    CTrackInfoPanel m_trackPage;
    CArticulationPanel m_articulationPage;
    CExpressionPanel m_expressionPage;
};

// Whether a two-axis gesture over the inspector is the swipe that closes
// it: to the right (dx > 0) and more than twice the vertical amount.
bool IsInfoPanelCloseSwipe (float dx, float dy);

// What the inspector asks of the main view, which installs the entries
// while it lives. Empty: the gesture and "Hide Panel" close nothing.
struct TInfoPanelShellLinks
{
    // Clicks the tool bar's "Open Inspector"/"Close Inspector" button.
    std::function<void()> clickPanelButton;
};

extern TInfoPanelShellLinks gInfoPanelShellLinks;

extern CInfoPanel* gInfoPanel;
