#pragma once

#include "app/TCommandContext.h"
#include "app/CViewWake.h"
#include "ui/controls/CTooltips.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class CMainWindow;

// The main view's look wakes (CMainView::Wake), if there is a main view.
void WakeMainView();

// The main window's content: the menu-bar model and the command target of
// the whole program, holding the main view over its whole area.
class ContentComp : public juce::Component,
                    public juce::MenuBarModel,
                    public juce::ApplicationCommandTarget
{
public:
    explicit ContentComp (CMainWindow& window);
    ~ContentComp() override;

    // The ten menu names, which are also the categories of the menu blocks.
    const juce::StringArray& GetMenuNames() const { return m_menuNames; }
    juce::Component* GetMainView() const { return m_pMainView.get(); }
    // The tips of the window's controls.
    const CTooltips& GetTooltips() const { return m_tooltips; }

    // Component
    bool keyStateChanged (bool isKeyDown) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void resized() override;

    // MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;
    // After every command the menu bar looks through the menus for the one
    // holding it, to flash its title; that search gets the menus' shapes.
    void applicationCommandInvoked (const InvocationInfo& info) override;

    // ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;

private:
    // Paints the whole window at once, over where a closed menu was.
    void RepaintUnderClosedMenu();

    juce::StringArray m_menuNames;
    CMainWindow& m_window;
    // Set while the menu bar searches for a command's menu, with the
    // program's state read once for the whole search.
    std::optional<TCommandContext> m_searchContext;
    std::unique_ptr<juce::Component> m_pMainView;
    juce::StringArray m_spareNames;
    CTooltips m_tooltips { *this, 250 };
    // The main view's look wakes with the mouse over the content.
    CViewWake m_viewWake { *this, WakeMainView };
};

extern ContentComp* gContentComp;

// The command-key flag, kept with gShiftDown, gAltDown and gCtrlDown
// (notation/DragState) by ContentComp::modifierKeysChanged; on Linux it
// follows the control key.
extern bool gCommandDown;
// Keeps the four modifier flags from the keys held (the floating windows
// keep them the same way).
void KeepModifierFlags (const juce::ModifierKeys& modifiers);
// Set by the nudge handlers while a nudge repeats; a key release clears it.
extern bool gNudgeHeld;

// The command-key and nudge flags off.
void ResetContentCompGlobals();
