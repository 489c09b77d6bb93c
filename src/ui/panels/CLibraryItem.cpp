/*
 * Lets one row of the library tree draw itself, react to clicks and drags, and take part in the
 * search. Whether the row has sub-items decides between folder and entry behaviour, and among
 * entries the number -1 separates presets from what can be inserted. A single click records number
 * and path in gLibraryPanel; a double click then has the panel turn that record into a
 * TInstrumentDrop for InsertLibraryTracks.
 */
#include "ui/panels/CLibraryItem.h"

#include "commands/InsertLibraryTracks.h"
#include "model/score/CScore.h"
#include "platform/AsciiCase.h"
#include "prefs/TPrefs.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/ToolMenus.h"
#include "ui/panels/CLibraryPanel.h"
#include "ui/panels/LibrarySearch.h"

namespace
{
    constexpr int LIBRARYITEM_DELETE_ID = 1;
    constexpr float LIBRARYITEM_LINE_ALPHA = 0.25f;
    constexpr float LIBRARYITEM_TEXT_HEIGHT = 15.0f;
}

// Path empty, number -1.
CLibraryItem::CLibraryItem (const juce::String& name) : m_name (name) {}

// Folders are the items with sub-items.
bool CLibraryItem::mightContainSubItems()
{
    return getNumSubItems() > 0;
}

// See the header.
void CLibraryItem::paintItem (juce::Graphics& g, int width, int height)
{
    const auto& theme = gPrefs.m_theme;
    if (isSelected())
    {
        g.fillAll (juce::Colour (theme.accentC));
        g.setColour (juce::Colour (theme.accentTextC));
    }
    else
        g.setColour (juce::Colour (theme.treeTextC));
    g.setFont (InterfaceFont (LIBRARYITEM_TEXT_HEIGHT));
    g.drawText (m_name, 3, 0, width - 6, height, juce::Justification::centredLeft, true);
}

// See the header.
void CLibraryItem::paintHorizontalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    if (mightContainSubItems())
        return;
    g.setColour (AlphaOf (juce::Colour (gPrefs.m_theme.panelTextC), LIBRARYITEM_LINE_ALPHA));
    g.drawLine (line);
}

// See the header.
void CLibraryItem::paintVerticalConnectingLine (juce::Graphics& g, const juce::Line<float>& line)
{
    paintHorizontalConnectingLine (g, line);
}

// The delete rebuilds the tree, which deletes this item: nothing of it is
// used after that.
void CLibraryItem::itemClicked (const juce::MouseEvent& event)
{
    if (mightContainSubItems())
    {
        setOpen (! isOpen());
        return;
    }
    // The second click of a double click arrives here with a count of 2 and is left to
    // itemDoubleClicked.
    if (event.getNumberOfClicks() != 1 || gLibraryPanel == nullptr)
        return;
    if (event.mods.isPopupMenu())
    {
        if (m_number != -1)
            return;
        juce::PopupMenu menu;
        menu.addItem (LIBRARYITEM_DELETE_ID, juce::translate ("Delete"));
        // The path is copied and gLibraryPanel tested again because the menu runs in between: the
        // copy stays valid even if this item is gone by then.
        const juce::String path = m_path;
        if (RunToolMenu (menu) == LIBRARYITEM_DELETE_ID && gLibraryPanel != nullptr)
            gLibraryPanel->DeletePreset (path);
        return;
    }
    gLibraryPanel->m_clickedNumber = m_number;
    gLibraryPanel->m_clickedPath = m_path;
}

// The first click of the double click has made this the clicked item, so
// the panel's record describes it.
void CLibraryItem::itemDoubleClicked (const juce::MouseEvent&)
{
    if (mightContainSubItems() || m_number == -1 || gLibraryPanel == nullptr || gScore == nullptr)
        return;
    TInstrumentDrop drop;
    gLibraryPanel->FillInstrumentDrop (drop);
    // These fields are set after FillInstrumentDrop, which writes 0 to m_channel; in the other
    // order the -1 would be lost.
    drop.m_track = gScore->GetContext().m_track;
    drop.m_voice = -1;
    drop.m_channel = -1;
    drop.m_bAfter = 0;
    InsertLibraryTracks (drop);
}

// See the header.
juce::var CLibraryItem::getDragSourceDescription()
{
    if (mightContainSubItems() || gScore == nullptr || gScore->IsPartScore())
        return {};
    return m_number == -1 ? "UserPresetDrop" : "InstrumentDrop";
}

// See the header.
CLibraryItem* CLibraryItem::FindMatch (const juce::String& text)
{
    // The hidden root has no parent and so never matches itself. The comparison is strict: with
    // gSearchPos at 4, items 0 to 4 are passed over and 5 is the first candidate.
    if (getParentItem() != nullptr && m_seq > gSearchPos && AsciiCase::Contains (m_name, text))
        return this;
    for (int n = 0; n < getNumSubItems(); ++n)
        if (auto* item = dynamic_cast<CLibraryItem*> (getSubItem (n)))
            if (auto* found = item->FindMatch (text))
                return found;
    return nullptr;
}

// See the header.
void CloseAllSubItems (juce::TreeViewItem& item)
{
    item.setOpen (false);
    // Sub-items without children of their own are skipped, as they have nothing to close.
    for (int n = 0; n < item.getNumSubItems(); ++n)
        if (auto* sub = item.getSubItem (n); sub != nullptr && sub->getNumSubItems() > 0)
            CloseAllSubItems (*sub);
}
