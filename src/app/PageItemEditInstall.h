#pragma once

// The start-up of the edits of texts and page items that the page view
// starts: the text, title-block and header-or-footer tasks answer the page
// view's links, and a double-clicked text opens the text task.

// Installs the links.
void InstallPageItemEdits();
