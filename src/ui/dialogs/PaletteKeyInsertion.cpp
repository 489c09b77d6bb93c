#include "ui/dialogs/PaletteKeyInsertion.h"

#include "items/CExpression.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "prefs/PaletteKeyMaps.h"
#include "tasks/core/CInsertExpression.h"
#include "tasks/core/CSelect.h"
#include "ui/dialogs/CGetMetaKeyDlg.h"

TPaletteKeyLinks gPaletteKeyLinks;

namespace
{
    constexpr int DYNAMICS_PALETTE_COMMAND = 0x5600;
    constexpr int ARTICULATIONS_PALETTE_COMMAND = 0x5300;
    constexpr int ORNAMENTS_PALETTE_COMMAND = 0x5200;
    // The staff position the dynamics palette inserts at: below the staff.
    constexpr int DYNAMICS_STAFF_POSITION = -7;

    // The current bar and position move to the selection's first item, or
    // to the start of the selected range (a stored -1 keeps them).
    void MoveToSelection (CScore& score)
    {
        CSelect* select = score.GetSelection();
        if (select == nullptr || ! select->HasSelection())
            return;

        TScoreContext& context = score.GetContext();
        CTrkBar* trkBar = nullptr;
        int bar = select->m_firstBar;
        int position = select->m_firstSlot;
        if (const CBarItem* item = select->FindFirstSelectedItem (&trkBar); item != nullptr && trkBar != nullptr)
        {
            bar = trkBar->GetBarIndex();
            position = item->m_slot;
        }
        score.SetCurPosition (context.m_track, context.m_staff, bar >= 0 ? bar : context.m_measure, -1);
        if (position >= 0)
            score.GetContext().m_hPos = position;
    }

    // A library expression at the current position, filed when it changed
    // the score.
    void InsertExpression (CScore& score, int entry)
    {
        if (entry >= static_cast<int> (gExpressionLibrary.size()))
            return;
        auto tool = std::make_unique<CInsertExpression> (CExpression::AttributesOf (gExpressionLibrary[static_cast<size_t> (entry)]), true);
        if (tool->FinishWithoutPress())
            score.AddUndoTask (tool.release());
    }
}

// The dialog, then the insertion of what it caught.
void HandlePaletteKey (int command)
{
    CGetMetaKeyDlg dialog (command);
    const auto title = command == CGetMetaKeyDlg::DYNAMICS_COMMAND ? TRANS ("Dynamics and Expressions Palette")
                                                                   : TRANS ("Articulations and Ornaments Palette");
    if (dialog.RunWithTitle (title) > 0)
        InsertPaletteKey (command, dialog.m_key);
}

// The first matching slot of the kind's two maps, inserted at the
// selection; the position is put back afterwards.
bool InsertPaletteKey (int command, const juce::KeyPress& key)
{
    const bool dynamics = command == CGetMetaKeyDlg::DYNAMICS_COMMAND;
    auto& first = dynamics ? gDynamicsKeys : gArticulationKeys;
    auto& second = dynamics ? gExpressionKeys : gOrnamentKeys;
    int slot = FindKeySlot (first, key);
    const bool inFirst = slot >= 0;
    if (! inFirst)
        slot = FindKeySlot (second, key);
    // Nothing is inserted into a part's copy of the music (see DoCommand).
    if (slot < 0 || gScore == nullptr || gScore->IsPartScore())
        return slot >= 0;

    CScore& score = *gScore;
    const TScoreContext saved = score.GetContext();
    MoveToSelection (score);

    auto run = [] (int paletteCommand) {
        if (gPaletteKeyLinks.doPaletteCommand)
            gPaletteKeyLinks.doPaletteCommand (paletteCommand);
    };
    if (dynamics && inFirst && slot < NUM_DYNAMICS_SLOTS)
    {
        score.GetContext().m_hitValues[0] = DYNAMICS_STAFF_POSITION;
        run (DYNAMICS_PALETTE_COMMAND + slot);
    }
    else if (dynamics && ! inFirst && slot < NUM_EXPRESSION_SLOTS)
        InsertExpression (score, slot);
    else if (! dynamics && inFirst && slot < NUM_ARTICULATION_SLOTS)
        run (ARTICULATIONS_PALETTE_COMMAND + slot);
    else if (! dynamics && ! inFirst && slot < NUM_ORNAMENT_SLOTS)
        run (ORNAMENTS_PALETTE_COMMAND + slot);

    score.GetContext() = saved;
    return true;
}
