#include "model/items/RepaintLinks.h"

TRepaintLinks gRepaintLinks;

// The task record first, then the selection's list of the page.
void QueueRepaint (CScore* score, int kind, int page, const juce::Rectangle<int>& area)
{
    if (score == nullptr)
        return;
    if (gRepaintLinks.addTaskRecord != nullptr)
        gRepaintLinks.addTaskRecord (score, kind, page, 0, area);
    if (gRepaintLinks.addSelectionRect != nullptr)
        gRepaintLinks.addSelectionRect (score, page, area);
}

// No entries installed.
void ResetRepaintLinks()
{
    gRepaintLinks = TRepaintLinks {};
}
