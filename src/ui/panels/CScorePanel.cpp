#include "ui/panels/CScorePanel.h"

#include "model/score/CScore.h"

TLayoutPanelShellLinks gLayoutPanelShellLinks;

namespace
{
    // The tabs' colour and the pages' frame.
    const juce::Colour scorePanelTabColour (0xff808080);

    // A page with its section title and no title bar.
    void ScorePanelFramePage (CSectionPane& page, const char* name)
    {
        page.setName (name);
        page.SetTitle ("Style Settings");
        page.m_titleHeight = 0;
        page.setSize (284, 462);
    }
}

// The four pages in their tabs.
CScorePanel::CScorePanel()
{
    setName ("CScorePanel");
    ScorePanelFramePage (m_stylePage, "Style");
    ScorePanelFramePage (m_fontMapPage, "Font Map");
    ScorePanelFramePage (m_backgroundPage, "Background");
    m_backgroundPage.setSize (284, 424);
    m_backgroundPage.AddGroupBox (m_backgroundGroup, { 8, 10, 268, 400 }, 0, TRANS ("Background"));
    for (int i = 0; i < NUM_PAPER_TEXTURES; ++i)
    {
        CDrawBK& swatch = m_swatches[static_cast<std::size_t> (i)];
        swatch.m_index = i;
        m_backgroundPage.AddChild (&swatch, 18 + 64 * (i % 4), 30 + 76 * (i / 4), 60, 72);
    }
    m_timeCodePage.setSize (284, 462);
    m_tabs.setComponentID ("In Panel");
    m_tabs.setBounds (8, 6, 284, 540);
    addAndMakeVisible (m_tabs);
    SetTabSet (true);
}

// The tabs go before the pages they show; the kept paper picture goes.
CScorePanel::~CScorePanel()
{
    m_tabs.clearTabs();
    ReleasePaperCache();
}

// The tab set of the score's kind, then the refresh of every page.
void CScorePanel::UpdateFromScore()
{
    if (gScore == nullptr)
        return;
    SetTabSet (! gScore->IsPartScore());
}

// Rebuilt only when the count differs; the index shown is kept (at most
// the last tab).
void CScorePanel::SetTabSet (bool mainScore)
{
    const int wanted = mainScore ? MAIN_SCORE_TABS : PART_SCORE_TABS;
    if (m_tabs.getNumTabs() == wanted)
        return;
    const int index = juce::jmax (0, m_tabs.getCurrentTabIndex());
    m_tabs.clearTabs();
    m_tabs.AddTab (TRANS ("Style"), scorePanelTabColour, &m_stylePage);
    if (mainScore)
        m_tabs.AddTab (TRANS ("Font Map"), scorePanelTabColour, &m_fontMapPage);
    else
        m_fontMapPage.setVisible (false);
    m_tabs.AddTab (TRANS ("Time Code"), scorePanelTabColour, &m_timeCodePage);
    m_tabs.AddTab (TRANS ("Background"), scorePanelTabColour, &m_backgroundPage);
    m_tabs.setCurrentTabIndex (juce::jmin (index, wanted - 1));
    m_tabs.ResizeToCurrentTab();
}

// Through the main view's button, as a click on it.
void CScorePanel::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (IsScorePanelCloseSwipe (dx, dy) && gLayoutPanelShellLinks.clickPanelButton)
        gLayoutPanelShellLinks.clickPanelButton();
}

// h > 0 and h > 2 v.
bool IsScorePanelCloseSwipe (float h, float v)
{
    return h > 0.0f && h > 2.0f * v;
}
