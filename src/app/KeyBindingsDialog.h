#pragma once

// Opens "Edit Key Bindings" over the main window's key mappings and runs it:
// gEditingKeyBindings (app/ShellSeams) is set while it runs; after "Done"
// the main view's buttons show their new keys and true is answered; false
// after "Cancel" or without a main window.
bool ShowKeyBindingsDialog();

// The Edit menu's key bindings command opens the dialog.
void InstallKeyBindingsRoute();
