/*
 * Each call moves the library search on by one match, with gSearchPos carrying the place between
 * calls.
 */
#include "ui/panels/LibrarySearch.h"

#include "ui/panels/CLibraryPanel.h"

juce::String gSearchText;
int gSearchPos = -1;

// The tree is not scrolled to the match.
void LibraryFindNext()
{
    if (gLibraryPanel == nullptr || gLibraryPanel->GetRootItem() == nullptr)
        return;
    const juce::String text = gLibraryPanel->m_searchBox.getText();
    if (text.isEmpty())
        return;
    CLibraryItem& root = *gLibraryPanel->GetRootItem();
    CLibraryItem* match = root.FindMatch (text);
    if (match == nullptr)
    {
        gSearchPos = -1;
        return;
    }
    // Closing comes before the opening loop, which would otherwise be undone.
    CloseAllSubItems (root);
    gSearchPos = match->m_seq;
    match->setSelected (true, true);
    // A match without sub-items has nothing to open, so the walk starts at its parent; it ends
    // after the root, whose parent is null.
    for (juce::TreeViewItem* item = match->mightContainSubItems() ? match : match->getParentItem(); item != nullptr;
         item = item->getParentItem())
        if (! item->isOpen())
            item->setOpen (true);
    gLibraryPanel->m_tree.repaint();
}

// Empty text, nothing found.
void ResetLibrarySearch()
{
    gSearchText.clear();
    gSearchPos = -1;
}
