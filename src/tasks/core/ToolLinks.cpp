/*
 * Holds the one shared table of dialog callbacks, empty at start.
 */
#include "tasks/core/ToolLinks.h"

TToolLinks gToolLinks;

// Nothing installed.
void ResetToolLinks()
{
    gToolLinks = {};
}
