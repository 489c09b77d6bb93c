#pragma once

#include "ui/controls/CGroupBox.h"
#include "ui/controls/CSectionPane.h"
#include "ui/controls/CTabbedComponent.h"
#include "ui/panels/CChildPanel.h"
#include "ui/panels/CDrawBK.h"
#include "ui/panels/FillPaperBackground.h"
#include "ui/panels/CTimeCodeView.h"

#include <array>
#include <functional>

// The "Score" page of the layout panel: the score's look in a tabbed
// component with the pages "Style", "Font Map", "Time Code" and
// "Background". A part score has no font map of its own, so on a part
// the "Font Map" tab is left out; the tab index shown is kept when the
// tab set changes.
class CScorePanel : public CChildPanel
{
public:
    static constexpr int MAIN_SCORE_TABS = 4;
    static constexpr int PART_SCORE_TABS = 3;

    CScorePanel();
    ~CScorePanel() override;

    // The pages show the current score; the tab set follows its kind.
    // Nothing without a current score.
    void UpdateFromScore();

    // Whether the "Time Code" page is the page shown in the tabs.
    bool IsTimeCodeShown() const { return m_timeCodePage.isVisible(); }

    // A mostly horizontal swipe to the right closes the layout panel.
    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;

    // The tabs for a main score (with "Font Map") or a part score.
    void SetTabSet (bool mainScore);

    CSectionPane m_stylePage;
    CSectionPane m_fontMapPage;
    CTimeCodeView m_timeCodePage;
    CSectionPane m_backgroundPage;
    CGroupBox m_backgroundGroup;
    std::array<CDrawBK, NUM_PAPER_TEXTURES> m_swatches;
    CTabbedComponent m_tabs { false };
};

// Whether a two-axis gesture over the score panel closes the layout panel:
// to the right (h > 0) and more than twice the vertical amount.
bool IsScorePanelCloseSwipe (float h, float v);

// What the layout panel asks of the main view, which installs the entries
// while it lives.
struct TLayoutPanelShellLinks
{
    // Clicks the tool bar's "Open Score Layout"/"Close Score Layout" button.
    std::function<void()> clickPanelButton;
};

extern TLayoutPanelShellLinks gLayoutPanelShellLinks;
