#include "ui/panels/CLayoutPanel.h"

#include "commands/DocumentLinks.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"

CLayoutPanel* gLayoutPanel = nullptr;

namespace
{
    // The pages' top below the tab strip, and how much shorter than the
    // panel they are made.
    constexpr int LAYOUT_PAGE_TOP = CPanelContainer::TAB_STRIP_HEIGHT;
    constexpr int LAYOUT_PAGE_SHORTER = 4;
}

// The score page visible, the other two hidden; published at once.
CLayoutPanel::CLayoutPanel()
{
    setName ("CLayoutPanel");
    gLayoutPanel = this;
    m_numTabs = NUM_LAYOUT_TABS;
    m_curTab = SCORE_TAB;
    m_pCurPanel = &m_scorePanel;
    m_bLineRight = 0;
    addChildComponent (m_partsPanel);
    addAndMakeVisible (m_scorePanel);
    addChildComponent (m_engraverPanel);
}

// Unpublished.
CLayoutPanel::~CLayoutPanel()
{
    if (gLayoutPanel == this)
        gLayoutPanel = nullptr;
}

// In tab order.
juce::String CLayoutPanel::GetTabName (int tab)
{
    switch (tab)
    {
        case SCORE_TAB: return TRANS ("Score");
        case PARTS_TAB: return TRANS ("Active Parts");
        case ENGRAVER_TAB: return TRANS ("Engraver");
        default: return {};
    }
}

// In tab order.
juce::Component* CLayoutPanel::GetSubPanel (int tab)
{
    switch (tab)
    {
        case SCORE_TAB: return &m_scorePanel;
        case PARTS_TAB: return &m_partsPanel;
        case ENGRAVER_TAB: return &m_engraverPanel;
        default: return nullptr;
    }
}

// The flag is stored even for the tab already current.
void CLayoutPanel::SelectTab (int tab, bool animate)
{
    juce::Component* page = GetSubPanel (tab);
    if (page == nullptr)
        return;

    const int oldTab = m_currentTab;
    if (oldTab != tab)
    {
        m_currentTab = tab;
        m_curTab = tab;
        repaint();
        if (animate)
            SlideToPanel (tab > oldTab, page);
        else
        {
            for (int t = 0; t < NUM_LAYOUT_TABS; ++t)
                GetSubPanel (t)->setVisible (t == tab);
            m_pCurPanel = page;
        }
        repaint();
    }

    StoreTimeCodeFlag (tab == SCORE_TAB && m_scorePanel.IsTimeCodeShown());
}

// Refreshed before it shows.
void CLayoutPanel::ShowPane (bool show)
{
    setVisible (show);
    if (! show)
        return;
    m_partsPanel.UpdateFromScore();
    m_scorePanel.UpdateFromScore();
    m_engraverPanel.UpdateFromScore();
}

// The tab shown in the panel is not looked at.
void CLayoutPanel::SlideStart (bool opening)
{
    StoreTimeCodeFlag (opening && m_scorePanel.IsTimeCodeShown());
}

// The pages' lower edge lies beyond the panel's and is clipped.
void CLayoutPanel::resized()
{
    CPanelContainer::resized();
    for (int t = 0; t < NUM_LAYOUT_TABS; ++t)
        GetSubPanel (t)->setBounds (0, LAYOUT_PAGE_TOP, getWidth(), getHeight() - LAYOUT_PAGE_SHORTER);
}

// Score, parts, engraver.
void CLayoutPanel::RefreshSubPanels()
{
    if (gLayoutPanel == nullptr)
        return;
    gLayoutPanel->m_scorePanel.UpdateFromScore();
    gLayoutPanel->m_partsPanel.UpdateFromScore();
    gLayoutPanel->m_engraverPanel.UpdateFromScore();
}

// On the current score's record.
void CLayoutPanel::StoreTimeCodeFlag (bool on)
{
    if (gScore == nullptr)
        return;
    gScore->GetContext().m_flags[TScoreContext::FLAG_TIME_CODE] = on ? 1 : 0;
    if (gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();
}
