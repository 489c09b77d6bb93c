#include "ui/controls/CTabbedComponent.h"

#include <algorithm>

// Tabs on top, 26 deep, the content drawn one pixel over the outline.
CTabbedComponent::CTabbedComponent (bool autoResize)
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop), m_autoResize (autoResize)
{
    setTabBarDepth (TAB_DEPTH);
    setIndent (-1);
    resized();
    repaint();
}

// The page and its height, then the tab.
void CTabbedComponent::AddTab (const juce::String& name, juce::Colour tabColour, juce::Component* page)
{
    m_pages.emplace_back (page, page != nullptr ? page->getHeight() : 0);
    addTab (name, tabColour, page, false);
}

// Over every page added.
int CTabbedComponent::GetTallestPageHeight() const
{
    int tallest = 0;
    for (const auto& entry : m_pages)
        tallest = std::max (tallest, entry.second);
    return tallest;
}

// The shown page's height + 20, same position and width.
void CTabbedComponent::ResizeToCurrentTab()
{
    if (getOrientation() != juce::TabbedButtonBar::TabsAtTop)
        return;

    const auto* current = getCurrentContentComponent();
    for (const auto& [page, height] : m_pages)
        if (page == current && page != nullptr)
        {
            setSize (getWidth(), height + RESIZE_EXTRA);
            return;
        }
}

// Follows the shown page when auto-resizing.
void CTabbedComponent::currentTabChanged (int, const juce::String&)
{
    if (m_autoResize)
        ResizeToCurrentTab();
}
