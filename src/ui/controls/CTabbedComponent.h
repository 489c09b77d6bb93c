#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// The program's tab container, tabs on top 26 deep. Each page added through
// AddTab keeps the height it had then; with auto-resize on, the container
// takes the shown page's height + 20 whenever the tab changes.
class CTabbedComponent : public juce::TabbedComponent
{
public:
    static constexpr int TAB_DEPTH = 26;
    static constexpr int RESIZE_EXTRA = 20;

    explicit CTabbedComponent (bool autoResize);

    // Adds the page (not owned) at the end, remembering its height.
    void AddTab (const juce::String& name, juce::Colour tabColour, juce::Component* page);

    // With tabs on top: the container's height becomes the shown page's
    // remembered height + 20; a page not added through AddTab changes
    // nothing.
    void ResizeToCurrentTab();
    // The largest height remembered for a page; 0 when none was added.
    int GetTallestPageHeight() const;

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

    bool m_autoResize;

private:
    std::vector<std::pair<juce::Component*, int>> m_pages;
};
