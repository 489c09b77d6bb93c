#include "ui/panels/CShowComponent.h"

// See the header.
juce::PopupMenu CShowComponent::BuildMenu() const
{
    juce::PopupMenu menu;
    const bool controls = controlsShown && controlsShown();
    const bool timePane = timePaneShown && timePaneShown();
    menu.addItem (MENU_CONTROLS, controls ? "Hide Controls" : "Show Controls");
    menu.addItem (MENU_TIME_PANE, timePane ? "Hide Time Pane" : "Show Time Pane");
    return menu;
}

// The choice arrives after the menu closes; a component gone by then is
// left alone.
void CShowComponent::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu())
        return;
    juce::Component::SafePointer<CShowComponent> self (this);
    BuildMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), [self] (int item) {
        if (self != nullptr && item > 0 && self->menuChosen)
            self->menuChosen (item);
    });
}
