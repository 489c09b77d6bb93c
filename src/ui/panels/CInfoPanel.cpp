#include "ui/panels/CInfoPanel.h"

CInfoPanel* gInfoPanel = nullptr;
TInfoPanelShellLinks gInfoPanelShellLinks;

namespace
{
    // The pages' top below the tab strip.
    constexpr int PAGE_TOP = CPanelContainer::TAB_STRIP_HEIGHT;
}

// The pages as children (only the track page visible), published at once.
CInfoPanel::CInfoPanel()
{
    setName ("CInfoPanel");
    gInfoPanel = this;
    addAndMakeVisible (m_trackPage);
    addChildComponent (m_articulationPage);
    addChildComponent (m_expressionPage);
    m_numTabs = NUM_INFO_TABS;
    m_curTab = TRACK_TAB;
    m_pCurPanel = &m_trackPage;
    m_bLineRight = 0;
}

// Unpublished.
CInfoPanel::~CInfoPanel()
{
    if (gInfoPanel == this)
        gInfoPanel = nullptr;
}

// In tab order.
juce::String CInfoPanel::GetTabName (int tab)
{
    switch (tab)
    {
        case TRACK_TAB: return TRANS ("Track");
        case ARTICULATIONS_TAB: return TRANS ("Articulations");
        case EXPRESSIONS_TAB: return TRANS ("Expressions");
        default: return {};
    }
}

// In tab order.
juce::Component* CInfoPanel::GetSubPanel (int tab)
{
    switch (tab)
    {
        case TRACK_TAB: return &m_trackPage;
        case ARTICULATIONS_TAB: return &m_articulationPage;
        case EXPRESSIONS_TAB: return &m_expressionPage;
        default: return nullptr;
    }
}

// The same tab again stops before any repaint.
void CInfoPanel::SelectTab (int tab, bool animate)
{
    juce::Component* page = GetSubPanel (tab);
    if (page == nullptr)
        return;

    const int oldTab = m_currentTab;
    if (oldTab == tab)
        return;

    m_currentTab = tab;
    m_curTab = tab;
    repaint();

    if (animate)
        SlideToPanel (tab > oldTab, page);
    else
    {
        for (int t = 0; t < NUM_INFO_TABS; ++t)
            GetSubPanel (t)->setVisible (t == tab);
        m_pCurPanel = page;
    }

    repaint();
}

// Refreshed before it shows.
void CInfoPanel::ShowPane (bool show)
{
    setVisible (show);
    if (show)
        UpdatePanels();
}

// Track, articulations, expressions.
void CInfoPanel::UpdatePanels()
{
    m_trackPage.UpdateFromTrack();
    m_articulationPage.UpdateFromTrack();
    m_expressionPage.UpdateFromTrack();
    repaint();
}

// Every page as tall as the panel, below the strip.
void CInfoPanel::resized()
{
    CPanelContainer::resized();
    for (int t = 0; t < NUM_INFO_TABS; ++t)
        GetSubPanel (t)->setBounds (0, PAGE_TOP, getWidth(), getHeight());
}

// Through the main view's button, as a click on it.
void CInfoPanel::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (IsInfoPanelCloseSwipe (dx, dy) && gInfoPanelShellLinks.clickPanelButton)
        gInfoPanelShellLinks.clickPanelButton();
}

// dx > 0 and dx > 2 dy.
bool IsInfoPanelCloseSwipe (float dx, float dy)
{
    return dx > 0.0f && dx > 2.0f * dy;
}
