/*
 * Runs the key editor modally on the command manager's own mappings and, on a positive result,
 * refreshes the main view's buttons.
 */
#include "app/KeyBindingsDialog.h"

#include "app/CMainView.h"
#include "app/CMainWindow.h"
#include "app/RoutingSeams.h"
#include "app/ShellSeams.h"
#include "ui/dialogs/CKeyBindingslDlg.h"

// See the header.
bool ShowKeyBindingsDialog()
{
    if (gCommandManager == nullptr)
        return false;

    CKeyBindingslDlg dialog (*gCommandManager->getKeyMappings());
    gEditingKeyBindings = true;
    dialog.BuildControls();
    dialog.m_frame.setName (TRANS ("Edit Key Bindings"));
    const int result = dialog.RunModal();
    // Cleared before the result is read, so that the cancelled path leaves it false too.
    gEditingKeyBindings = false;
    if (result <= 0)
        return false;

    if (gMainView != nullptr)
        gMainView->UpdatePanelButtons();
    return true;
}

// See the header.
void InstallKeyBindingsRoute()
{
    gRoutes.showKeyBindings = [] { ShowKeyBindingsDialog(); };
}
