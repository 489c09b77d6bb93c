#include "ui/panels/CPanelContainer.h"

#include "render/BundledResources.h"
#include "ui/controls/ControlColours.h"
#include "ui/panels/DrawPanelTab.h"

namespace
{
    // The corner of the background and the border.
    constexpr float PANEL_CORNER = 3.0f;
    // The separator lines.
    const juce::Colour kPanelSeparatorColour (0xffb0b0b0);

    // A page's PaneActivated, for a page that is a pane.
    void TellPageActive (juce::Component* page, bool active)
    {
        if (auto* pane = dynamic_cast<CPane*> (page))
            pane->PaneActivated (active);
    }
}

// One tab, none current, not ticking.
CPanelContainer::CPanelContainer()
{
}

// The timer stops before the pane goes.
CPanelContainer::~CPanelContainer()
{
    stopTimer();
}

// The click's y is not looked at: the page covers everything below the
// strip, so only clicks on the strip reach the container.
void CPanelContainer::mouseDown (const juce::MouseEvent& event)
{
    const int tab = TabAt (event.x);

    if (tab < 0)
        return;

    m_curTab = tab;
    SelectTab (tab, true);
}

// See the header.
int CPanelContainer::TabAt (int x) const
{
    const int tabWidth = m_numTabs > 0 ? getWidth() / m_numTabs : 0;

    if (tabWidth <= 0 || x < 0)
        return -1;

    const int tab = x / tabWidth;
    return tab < m_numTabs ? tab : -1;
}

// Theme 1 tiles the built-in texture from the top-left corner, the others
// fill with the panel colour; everything after is clipped to the rounded
// background.
void CPanelContainer::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const int tabWidth = m_numTabs > 0 ? w / m_numTabs : 0;

    juce::Path background;
    background.addRoundedRectangle (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h), PANEL_CORNER);

    if (ThemeIndex() == 1 && ! m_texture.isValid())
        m_texture = LoadResourceImage ("PanelBackground_png");

    if (ThemeIndex() == 1 && m_texture.isValid())
        g.setTiledImageFill (m_texture, 0, 0, 1.0f);
    else
        g.setColour (ThemeColour (TThemeRole::panel));

    g.fillPath (background);
    g.reduceClipRegion (background);

    for (int tab = 0; tab < m_numTabs; ++tab)
        DrawPanelTab (g, tab * tabWidth, 0, tabWidth, tab == m_curTab, GetTabName (tab));

    const auto lineBottom = static_cast<float> (TAB_STRIP_HEIGHT);
    g.setColour (kPanelSeparatorColour);

    if (w - 1 > 0)
        g.drawHorizontalLine (TAB_STRIP_HEIGHT, 0.0f, static_cast<float> (w - 1));

    for (int tab = 1; tab < m_numTabs; ++tab)
        g.drawVerticalLine (tab * tabWidth, 0.0f, lineBottom);

    g.drawVerticalLine (m_bLineRight != 0 ? w - 1 : 0, 0.0f, lineBottom);

    g.setColour (AlphaOf (juce::Colours::lightgrey, 0.75f));
    g.drawRoundedRectangle (1.0f, 1.0f, static_cast<float> (w - 2), static_cast<float> (h - 2), PANEL_CORNER, 2.0f);
}

// Tabs without a page are skipped.
void CPanelContainer::resized()
{
    for (int tab = 0; tab < m_numTabs; ++tab)
        if (auto* page = GetSubPanel (tab))
            page->setVisible (page == m_pCurPanel);
}

// The hook, every tick.
void CPanelContainer::timerCallback()
{
    PanelTick();
}

// The pages move at constant speed (start and end speed 0) and keep full
// opacity; with proxies the animator shows pictures of them while they move
// and puts the pages themselves at their ends when the time is up.
void CPanelContainer::SlideToPanel (bool toRight, juce::Component* newPanel)
{
    const int w = getWidth(), h = getHeight();
    auto& animator = juce::Desktop::getInstance().getAnimator();
    juce::Component* oldPanel = m_pCurPanel;

    if (oldPanel != nullptr)
    {
        oldPanel->setBounds (0, SLIDE_TOP, w, h);
        animator.animateComponent (oldPanel, { toRight ? -w : w, SLIDE_TOP, w, h }, 1.0f, SLIDE_MS, true, 0.0, 0.0);
    }

    if (newPanel != nullptr)
    {
        newPanel->setBounds (toRight ? w : -w, SLIDE_TOP, w, h);
        animator.animateComponent (newPanel, { 0, SLIDE_TOP, w, h }, 1.0f, SLIDE_MS, true, 0.0, 0.0);
    }

    TellPageActive (oldPanel, false);
    m_pCurPanel = newPanel;
    TellPageActive (newPanel, true);
}
