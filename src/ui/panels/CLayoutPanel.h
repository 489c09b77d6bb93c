#pragma once

#include "ui/panels/CChildPanel.h"
#include "ui/panels/CEngraverPanel.h"
#include "ui/panels/CPanelContainer.h"
#include "ui/panels/CPartsPanel.h"
#include "ui/panels/CScorePanel.h"

// The score layout panel, a right side panel: a panel container with the
// tabs "Score", "Active Parts" and "Engraver" over their pages. It tells
// the score view whether the time code is wanted: only while the "Score"
// tab is chosen and its "Time Code" page is the page shown there. The
// main view makes, opens, closes and slides the one panel; it publishes
// itself in gLayoutPanel while it lives.
class CLayoutPanel : public CPanelContainer
{
public:
    static constexpr int SCORE_TAB = 0;
    static constexpr int PARTS_TAB = 1;
    static constexpr int ENGRAVER_TAB = 2;
    static constexpr int NUM_LAYOUT_TABS = 3;

    CLayoutPanel();
    ~CLayoutPanel() override;

    // "Score", "Active Parts", "Engraver", translated; empty beyond.
    juce::String GetTabName (int tab) override;
    // The page of tab 0-2; null otherwise.
    juce::Component* GetSubPanel (int tab) override;
    // Makes the tab current and, with animate, slides its page in; the same
    // tab again neither slides nor repaints. In every case the time-code
    // flag is stored again.
    void SelectTab (int tab, bool animate) override;

    // Shows or hides the panel; showing refreshes the parts, score and
    // engraver pages, in this order, whichever tab is current.
    void ShowPane (bool show) override;
    // Sliding in shows the time code when the score page's "Time Code"
    // page is shown there (whichever tab is current); sliding out clears it.
    void SlideStart (bool opening) override;

    // The container's visibility rule, then every page at (0, 19, width,
    // height - 4).
    void resized() override;

    // The score, parts and engraver pages of gLayoutPanel refreshed, in
    // this order; nothing without the panel.
    static void RefreshSubPanels();

    // The time-code display flag of the current score's position record,
    // and the main view repainted; nothing without a current score.
    static void StoreTimeCodeFlag (bool on);

    // The tab whose page is current (the strip's m_curTab is set by a
    // click before SelectTab runs).
    int m_currentTab = SCORE_TAB;

    // The pages, in the order they are made.
    CPartsPanel m_partsPanel;
    CScorePanel m_scorePanel;
    CEngraverPanel m_engraverPanel;
};

extern CLayoutPanel* gLayoutPanel;
