/*
 * Runs dialogs against an item in the score and works out where on screen to point them. The live
 * run wraps the plain run in a kept copy of the item, so both place the dialog alike.
 */
#include "ui/itemdialogs/ItemDialogRuns.h"

#include "commands/ScoreAccessors.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "tasks/edit/CLiveItemCopy.h"

// The item's screen rectangle, grown.
int RunDialogAtItem (CDialog& dialog, const juce::String& title, CScoreItem& item)
{
    juce::Rectangle<int> target;
    GetItemScreenRect (target, item);
    return dialog.RunAtRect (title, target);
}

// Kept, run, restored unless Done.
bool RunLiveItemDialog (CDialog& dialog, const juce::String& title, CBarItem& item, const std::function<void()>& repaint)
{
    CLiveItemCopy copy;
    const bool done = copy.RunLiveEdit (item, [&] { return RunDialogAtItem (dialog, title, item) > 0; });
    if (! done && repaint != nullptr)
        repaint();
    return done;
}

// The first track's staff rectangle in the measure, to the screen.
juce::Point<int> MeasureStaffScreenPoint (CScore& score, int measure, bool nearEnd)
{
    CTrkBar* trkBar = score.GetTrkBar (0, measure);
    if (trkBar == nullptr)
        return {};
    juce::Rectangle<int> staff;
    trkBar->GetStaffRect (staff, 0);
    // An unlaid staff gives the origin, which a caller can't tell from a real point there.
    if (staff.isEmpty())
        return {};
    int x = staff.getX();
    if (nearEnd)
    {
        const CStaff* lines = trkBar->GetStaff();
        const int unit = lines != nullptr ? juce::roundToInt (lines->GetFontSize (0)) : 0;
        // With a right edge of 500 and a unit of 20, x is 440; without a staff the unit is 0 and x
        // is the edge itself.
        x = staff.getRight() - 3 * unit;
    }
    juce::Rectangle<int> point (x, staff.getCentreY(), 1, 1);
    // Without the link the point stays in page coordinates.
    if (gScoreAccessLinks.pageToScreen != nullptr)
        point = gScoreAccessLinks.pageToScreen (point);
    return point.getPosition();
}
