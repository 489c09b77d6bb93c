/*
 * Lists the current score's bar markers in a popup menu and moves the cursor to the bar chosen.
 * The bar index travels through the menu as an item ID and comes back to GoToMarkedBar once a line
 * is picked. Building the menu and handling the choice each read gScore afresh, so the score may
 * change in between.
 */
#include "app/BarMarkersMenu.h"

#include "app/CScoreView.h"
#include "app/CTransport.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "commands/TBarMarker.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"

#include <vector>

// See the header.
juce::String BarMarkerLineText (int shownNumber, bool first, const juce::String& text)
{
    if (first)
        return "Bar " + juce::String (shownNumber) + " " + text;
    // The order of the two tests matters, as 7 would pass both: it gets ten dots, 57 gets twelve.
    if (shownNumber <= 10)
        return juce::String::repeatedString (".", 10) + text;
    if (shownNumber <= 100)
        return juce::String::repeatedString (".", 12) + text;
    return text;
}

// Measure by measure, each marker one line.
juce::PopupMenu BuildBarMarkersMenu()
{
    juce::PopupMenu menu;
    if (gScore == nullptr)
        return menu;
    CScore& score = *gScore;
    for (int j = 0; j < score.GetNumBars(); ++j)
    {
        std::vector<TBarMarker> markers;
        BuildBarMarkers (markers, j);
        // Measures are counted from 1 as the score shows them, with their offsets.
        const int shown = score.GetBar (j)->GetShownNumber() + 1;
        for (std::size_t k = 0; k < markers.size(); ++k)
        {
            juce::PopupMenu::Item item (BarMarkerLineText (shown, k == 0, markers[k].text));
            // Taken from the index, not the shown number, which can be offset. Lines of one bar
            // share the ID.
            item.itemID = j + 1;
            item.colour = juce::Colours::black;
            menu.addItem (item);
        }
    }
    return menu;
}

// See the header.
void ShowBarMarkersMenu()
{
    juce::PopupMenu menu = BuildBarMarkersMenu();
    if (menu.getNumItems() == 0)
        return;
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), GoToMarkedBar);
}

// The score at the time of the choice: no pointer is kept meanwhile.
void GoToMarkedBar (int result)
{
    // Bars may have gone while the menu was open: with 8 left, 9 is refused and 8 goes to index 7.
    if (result <= 0 || gScore == nullptr || result > gScore->GetNumBars())
        return;
    const int bar = result - 1;
    TScoreContext& context = gScore->GetContext();
    gScore->SetCurPosition (context.m_track, GetCurrentStaff(), bar, -1);
    context.m_pItem = nullptr;
    if (gScoreView != nullptr)
        gScoreView->ScrollToPosition (context.m_track, bar, context.m_staff, -1);
    if (gTransportLinks.scrollGraphicViewsToBar)
        gTransportLinks.scrollGraphicViewsToBar (bar);
    if (gTransportLinks.repaintGraphicViews)
        gTransportLinks.repaintGraphicViews();
}
