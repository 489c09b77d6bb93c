#include "app/PageMouseTasks.h"

#include "app/CPagePane.h"
#include "app/PageEditing.h"
#include "app/PageMouseState.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "commands/TrackStateOps.h"
#include "items/CGuitarFrame.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/CBarItem.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CStaff.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CBendTool.h"
#include "tasks/core/CBracketTool.h"
#include "tasks/core/CClefTool.h"
#include "tasks/core/CDragBracket.h"
#include "tasks/core/CDragEndingTask.h"
#include "tasks/core/CDragGroupNameTask.h"
#include "tasks/core/CDragHeaderTask.h"
#include "tasks/core/CDragHollywood.h"
#include "tasks/core/CDragIndicatorTask.h"
#include "tasks/core/CDragInstrumentNameTask.h"
#include "tasks/core/CDragOssiaTask.h"
#include "tasks/core/CDragScaleTask.h"
#include "tasks/core/CDragSelect.h"
#include "tasks/core/CDragStaffTask.h"
#include "tasks/core/CDragTitleTask.h"
#include "tasks/core/CDragTrackNameTask.h"
#include "tasks/core/CDrumTool.h"
#include "tasks/core/CGraphicTool.h"
#include "tasks/core/CHarpTool.h"
#include "tasks/core/CInsertDynamicTask.h"
#include "tasks/core/CInsertTask.h"
#include "tasks/core/CManualSlurTool.h"
#include "tasks/core/CMarkTool.h"
#include "tasks/core/CMoveTrackTask.h"
#include "tasks/core/COttavaTool.h"
#include "tasks/core/CPedalTool.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/CSlurTool.h"
#include "tasks/core/CSymbolTool.h"
#include "tasks/edit/CDragGroupTask.h"
#include "tasks/edit/CEraseInstrumentNameTask.h"
#include "tasks/edit/CInsertNoteTask.h"

namespace
{
    bool IsType (const CScoreItem* item, TItemType type)
    {
        return item != nullptr && item->GetType() == type;
    }

    bool IsNoteOrRest (const CScoreItem* item)
    {
        return IsType (item, TItemType::NOTE_OBJ) || IsType (item, TItemType::REST_OBJ);
    }

    // A plain drag task begun on the current score: an item's own drag.
    CDragTask* BeginPlainDrag (const juce::String& name, CScoreItem* item)
    {
        auto* task = new CDragTask();
        task->BeginTask (gScore, name, item);
        return task;
    }

    // The pressed item's own drag task (a note its note drag, a pedal its
    // pedal drag: the bar items' CreateDragTask), else the plain one; begun
    // on the current score.
    CDragTask* BeginItemDrag (const juce::String& name, CScoreItem* item)
    {
        CDragTask* task = nullptr;
        if (static_cast<int> (item->GetType()) > static_cast<int> (TItemType::PAGETEXT_OBJ))
            task = static_cast<CBarItem*> (item)->CreateDragTask();
        if (task == nullptr)
            return BeginPlainDrag (name, item);
        task->BeginTask (gScore, name, item);
        return task;
    }

    // Runs a command through the command router.
    void RunCommand (int id)
    {
        if (gEditActionLinks.doCommand)
            gEditActionLinks.doCommand (id, -1);
    }

    // The insert task of a line or bracket command, with the selection
    // emptied first and marked as an insertion.
    CDragTask* MakeInsertTask (int command, CScoreItem* item)
    {
        CPagePane::DeselectAndRelink();
        return new CInsertTask (command, item);
    }

    // The task of a hit kind when the item made none.
    CDragTask* TaskOfHitKind (CPagePane& pane, CScore& score, CScoreItem* item)
    {
        const TScoreContext& at = gMouseContext;

        switch (pane.m_hitKind)
        {
            case CScoreHitTest::HIT_NONE:
                return new CDragSelect (CDragSelect::TForm::Select, item);
            case CScoreHitTest::HIT_BAR:
                if (IsType (item, TItemType::TEXT_OBJ) || IsType (item, TItemType::PAGETEXT_OBJ))
                    return BeginPlainDrag ("Drag", item);
                if (CBar* bar = gHitBar != nullptr ? gHitBar : at.GetBar (score))
                    return bar->CreateDragTask (gHitPart);
                return nullptr;
            case CScoreHitTest::HIT_BRACKET_TRACK: return new CDragBracket (at.m_track, gHitPart);
            case CScoreHitTest::HIT_BASELINE: return new CDragIndicatorTask (at.m_track, gHitPart);
            case CScoreHitTest::HIT_TRACK_NAME: return new CDragTrackNameTask (at.m_track);
            case CScoreHitTest::HIT_GROUP_NAME: return new CDragGroupNameTask (gHitIndex);
            case CScoreHitTest::HIT_TEXT_ROW_EDGE:
            case CScoreHitTest::HIT_TEXT_ROW: return new CDragStaffTask (at.m_track, gHitPart > 0 ? gHitPart : 0);
            case CScoreHitTest::HIT_OSSIA:
                gFoundTrkBar = nullptr;
                return new CDragOssiaTask (at.m_track, at.m_staff);
            case CScoreHitTest::HIT_TITLE_BLOCK:
            case CScoreHitTest::HIT_HEADER_FOOTER:
            case CScoreHitTest::HIT_INSTRUMENT_NAMES:
                return PageMouseTasks::CreatePageBlockTask (pane);
            case CScoreHitTest::HIT_LARGE_METER:
                if (CBar* bar = at.GetBar (score))
                    return new CDragHollywood (*bar);
                return nullptr;
            default:
                return nullptr;
        }
    }

    // The drum box follows a pressed note of a drum track alone in the
    // selection: its clicked head's instrument is chosen. The chord panel
    // takes a pressed chord frame while it edits frames. The graphic
    // editor's data lane follows every pressed item.
    void TellToolPanels (CScore& score, CScoreItem& item)
    {
        const bool note = IsType (&item, TItemType::NOTE_OBJ) || IsType (&item, TItemType::RAWNOTE_OBJ);

        if (note && CSelect::Of (score).m_numSelected == 1 && gPageMouseLinks.selectDrumInstrument)
        {
            const CTrack* track = gMouseContext.GetTrack (score);
            auto& raw = static_cast<CRawNote&> (static_cast<CBarItem&> (item));
            if (track != nullptr && track->IsDrumTrack())
                if (const THeadPart* head = raw.GetPart (gHitPart < 0 ? 0 : gHitPart))
                    gPageMouseLinks.selectDrumInstrument (head->m_pitch);
        }

        if (IsType (&item, TItemType::GUITARFRAME_OBJ) && gPageMouseLinks.chordFramesEdited
            && gPageMouseLinks.chordFramesEdited() && gPageEditLinks.loadChordPanel)
            gPageEditLinks.loadChordPanel (static_cast<const CGuitarFrame&> (static_cast<CBarItem&> (item)));

        if (gPageMouseLinks.showItemData)
            gPageMouseLinks.showItemData (static_cast<int> (item.GetType()));
    }

    // Whether the press counts as a click on a selected item among several.
    bool IsGroupDrag (CScore& score, const CScoreItem* item)
    {
        return item != nullptr && ! gShiftDown && item->IsSelected() && CSelect::Of (score).m_numSelected >= 2;
    }
}

namespace PageMouseTasks
{
// Clicks, double and triple clicks, then the drag of what was pressed.
CDragTask* CreateSelectTask (CPagePane& pane, const juce::MouseEvent& event, CScoreItem* item)
{
    CScore* score = gScore;

    if (score == nullptr)
        return nullptr;

    CSelect& selection = CSelect::Of (*score);
    selection.CountItems();
    TScoreContext& at = gMouseContext;

    if (gClickCount == 2)
    {
        pane.repaint();
        if (gCtrlDown && pane.m_hitKind == CScoreHitTest::HIT_NONE)
        {
            selection.SelectTrkBar (at.m_track, at.m_staff, at.m_measure);
            selection.AnchorAtMeasureStart (at);
            return nullptr;
        }
        const bool edited = gPageMouseLinks.doubleClickEdit && gPageMouseLinks.doubleClickEdit (pane, event.getPosition());
        if (edited || gCtrlDown)
            return nullptr;
    }

    if (gClickCount >= 3)
    {
        if (! gShiftDown && ! gCtrlDown)
            CPagePane::DeselectAndRelink();
        if (const CLine* line = at.GetLine (*score))
        {
            const int end = std::min (line->m_firstBar + line->m_numBars, score->GetNumBars());
            for (int b = line->m_firstBar; b < end; ++b)
                selection.SelectTrkBar (at.m_track, at.m_staff, b);
        }
        selection.AnchorAtMeasureStart (at);
        return nullptr;
    }

    juce::String name ("Drag");
    // Ctrl on fret heads steps the pressed fret through the note's own drag
    // operations, the plain drag.
    const bool fretStep = gCtrlDown && selection.m_numSelected == 1 && PageMouseTasks::HasFretHeads (item);
    if (fretStep)
        name = "Set Note Head";
    score->m_context.m_page = at.m_page;
    CDragTask* task = nullptr;

    if (item != nullptr)
        TellToolPanels (*score, *item);

    if (item != nullptr)
    {
        if (IsGroupDrag (*score, item))
        {
            auto* group = new CDragGroupTask();
            group->BeginTask (score, "Drag Symbols", item);
            task = group;
        }
        else if (pane.m_hitKind == CScoreHitTest::HIT_PAGE_ITEM && pane.m_bOverHandle)
            task = fretStep ? BeginPlainDrag (name, item) : BeginItemDrag (name, item);
    }

    if (task == nullptr && (item == nullptr || pane.m_hitKind != CScoreHitTest::HIT_PAGE_ITEM))
        task = TaskOfHitKind (pane, *score, item);

    if (task == nullptr)
        return nullptr;

    const bool frozen = IsType (item, TItemType::NOTE_OBJ) || IsType (item, TItemType::REST_OBJ)
                     || IsType (item, TItemType::RAWNOTE_OBJ) || IsType (item, TItemType::BEAM_OBJ);

    if (score->IsPartScore() && frozen)
    {
        task->SwapUndoState();
        delete task;
        return nullptr;
    }

    if (pane.m_hitKind == CScoreHitTest::HIT_TRACK_NAME || pane.m_hitKind == CScoreHitTest::HIT_TEXT_ROW_EDGE)
        task->SetRepaintAll (true);
    return task;
}

// The tablature bit of the note's flags marks fret heads.
bool HasFretHeads (const CScoreItem* item)
{
    if (! IsType (item, TItemType::NOTE_OBJ) && ! IsType (item, TItemType::RAWNOTE_OBJ))
        return false;
    return static_cast<const CRawNote&> (static_cast<const CBarItem&> (*item)).HasNoteFlag (CRawNote::TABLATURE);
}

// The block's own drag, begun by its construction.
CDragTask* CreatePageBlockTask (CPagePane& pane)
{
    switch (pane.m_hitKind)
    {
        case CScoreHitTest::HIT_TITLE_BLOCK: return new CDragTitleTask (gHitPart, 0);
        case CScoreHitTest::HIT_HEADER_FOOTER: return new CDragHeaderTask (gHitPart);
        case CScoreHitTest::HIT_INSTRUMENT_NAMES: return new CDragInstrumentNameTask();
        default: return nullptr;
    }
}

// The staff's rows drag the staff, the strip left of it reorders tracks,
// everywhere else the drags scroll.
CDragTask* CreateHandTask (CPagePane& pane, const juce::MouseEvent& event)
{
    CScore* score = gScore;
    const CStaff* staff = score != nullptr ? gMouseContext.GetStaff (*score) : nullptr;

    if (staff == nullptr)
        return nullptr;

    juce::Rectangle<int> bounds;
    CStaff::Ops::GetBounds (*staff, bounds);
    const juce::Point<int> point = event.getPosition();

    if (bounds.contains (point))
    {
        pane.m_hitKind = CScoreHitTest::HIT_TEXT_ROW_EDGE;
        if (score->HitStaffArea (point, gMouseContext) == CScoreHitTest::HIT_TEXT_ROW)
        {
            pane.m_bOverHandle = true;
            gShiftDown = false;
            auto* task = new CDragStaffTask (gMouseContext.m_track, gHitPart);
            task->SetRepaintAll (true);
            return task;
        }
        return nullptr;
    }

    if (bounds.withLeft (bounds.getX() - REORDER_STRIP).contains (point))
    {
        auto* task = new CMoveTrackTask (gMouseContext.m_track);
        task->SetRepaintAll (true);
        return task;
    }

    return nullptr;
}

// The scaling drag of the item; its release runs "Scale Item".
CDragTask* CreateScaleTask (CScoreItem* item)
{
    return new CDragScaleTask (item);
}

// The note or rest of the entry settings at the pressed staff position,
// begun as "Insert Note"; none when nothing could be inserted.
CDragTask* CreateNoteTask (CScoreItem* item)
{
    CScore* score = gScore;

    if (score == nullptr)
        return nullptr;

    TScoreContext& at = score->m_context;
    at.m_sPos = gMouseContext.m_hitValues[0];
    at.m_valueIndex = gToolState.m_noteCell;
    // The grace mode that the note box lights and the cursor draws is what
    // the click enters.
    at.m_grace = gToolState.m_bGrace ? 1 : 0;
    auto* task = new CInsertNoteTask();

    if (! task->BeginTask (score, "Insert Note", item))
    {
        task->SwapUndoState();
        delete task;
        return nullptr;
    }

    return task;
}

// By the insert family, then the palette group.
CDragTask* CreateInsertTask (CPagePane& pane, const juce::MouseEvent& event, CScoreItem* item)
{
    CScore* score = gScore;
    TToolState& tool = gToolState;

    if (score == nullptr || score->IsPartScore() || tool.m_tool != 1)
        return nullptr;

    switch (tool.m_tab)
    {
        case 2:
            if (gPageMouseLinks.editChord)
                gPageMouseLinks.editChord (pane, event.getPosition());
            return nullptr;
        case 3:
            tool.m_cursorState = -1;
            tool.m_kind = 17;
            if (gPageEditLinks.selectLyricsToolBox)
                gPageEditLinks.selectLyricsToolBox();
            // The dynamics row goes: the whole score view is drawn again.
            if (gMouseContext.m_flags[TScoreContext::FLAG_DYNAMICS] != 0)
            {
                if (auto* view = pane.getParentComponent())
                    view->repaint();
                else
                    pane.repaint();
            }
            gMouseContext.m_flags[TScoreContext::FLAG_DYNAMICS] = 0;
            if (gPageMouseLinks.editLyric)
                gPageMouseLinks.editLyric (pane);
            return nullptr;
        case 1:
            return gPageMouseLinks.editText ? gPageMouseLinks.editText (pane, event.getPosition()) : nullptr;
        default:
            break;
    }

    CScoreItem* pressed = IsNoteOrRest (item) ? item : nullptr;

    switch (tool.m_kind)
    {
        case 0:
        {
            const CTrack* track = gMouseContext.GetTrack (*score);
            pane.m_bOverHandle = gShiftDown && track != nullptr && track->IsDrumTrack();
            return CreateNoteTask (item);
        }
        case 1: return CreateLineTool (pane, item);
        case 2:
        case 3:
        case 7: return new CMarkTool (pressed);
        case 4: return MakeInsertTask (0x352F, item);
        case 5:
            if (tool.m_code < 16)
                return new CMarkTool (pressed);
            return new CBendTool();
        case 6: return new CDrumTool (pressed);
        case 8:
        {
            auto* task = new CInsertDynamicTask();
            task->BeginTask (score, tool.m_code > 15 ? "Insert Hairpin" : "Insert Dynamic");
            return task;
        }
        case 9: return CreateGraphicTool (pane, item);
        case 10: return new CClefTool();
        case 11: return CreateBarlineTool (pane);
        default: return nullptr;
    }
}

// The line palette's types: commands for ties, glissandi, tuplets and
// groups, the slur, ottava, pedal and harp tools, and parentheses.
CDragTask* CreateLineTool (CPagePane& pane, CScoreItem* item)
{
    juce::ignoreUnused (pane);

    switch (gToolState.m_code)
    {
        case 0: return MakeInsertTask (0x2572, item);
        case 1: return MakeInsertTask (0x2570, item);
        case 2:
        case 3:
        {
            const int command = gToolState.m_code == 2 ? 0x2574 : 0x2573;
            if (gPrefs.m_manualSlurs)
                return new CManualSlurTool (command);
            return new CSlurTool (command);
        }
        case 4: return MakeInsertTask (0x2576, item);
        case 5: return MakeInsertTask (0x2577, item);
        case 6: return MakeInsertTask (0x3509, item);
        case 7: return MakeInsertTask (0x2578, item);
        case 8: return new COttavaTool (0x3500);
        case 9: return new COttavaTool (0x3501);
        case 10: return new CPedalTool (0x3502);
        case 11: return new CPedalTool (0x3503);
        case 12: return new CPedalTool (0x3504);
        case 13:
            if (item != nullptr && (IsType (item, TItemType::NOTE_OBJ) || IsType (item, TItemType::GUITARFRAME_OBJ)))
            {
                ToggleParentheses (*item);
                return nullptr;
            }
            return MakeInsertTask (0x3505, item);
        case 14: return new CHarpTool();
        case 15: return MakeInsertTask (0x3506, item);
        case 16: return MakeInsertTask (0x3507, item);
        default: return nullptr;
    }
}

// Symbols, pictures of the page and drawn shapes.
CDragTask* CreateGraphicTool (CPagePane& pane, CScoreItem* item)
{
    juce::ignoreUnused (pane);

    switch (gToolState.m_code)
    {
        case 6:
            if (gPageMouseLinks.chooseSymbol
                && ! gPageMouseLinks.chooseSymbol (gToolState.m_symbolFont, gToolState.m_symbolGlyph))
                return nullptr;
            if (item == nullptr)
                return new CSymbolTool();
            if (IsNoteOrRest (item))
                return new CMarkTool (item);
            return nullptr;
        case 11:
            LoadImage (false);
            return nullptr;
        case 12:
            return new CDragSelect (CDragSelect::TForm::GraphicExport);
        default:
            return new CGraphicTool();
    }
}

// Barlines at once, repeat signs, endings and brackets as tools.
CDragTask* CreateBarlineTool (CPagePane& pane)
{
    juce::ignoreUnused (pane);
    CScore* score = gScore;
    gMouseContext.m_pItem = nullptr;

    if (score != nullptr)
        if (CBar* bar = gMouseContext.GetBar (*score))
            bar->LinkChain();

    const int type = gToolState.m_code;

    if (type >= 0 && type <= 3)
    {
        RunCommand (CMD_INSERT_BARLINE + type);
        return nullptr;
    }
    if (type >= 4 && type <= 6)
        return new CSymbolTool();
    if (type == 7 || type == 8)
        return new CDragEndingTask (nullptr, type);
    if (type >= 9 && type <= 13)
        return new CBracketTool (type);
    return nullptr;
}

// Flips the parentheses bit of the clicked head (gHitPart) or the frame's
// flag inside one undo step.
bool ToggleParentheses (CScoreItem& item)
{
    CScore* score = gScore;

    if (score == nullptr)
        return false;

    const TScoreContext& at = gMouseContext;

    if (CTrkBar* trkBar = at.GetTrkBar (*score))
        trkBar->LinkChain();

    CScoreTask* task = CreateUndoTask ("Add Parentheses", at.m_track, at.m_measure, at.m_track, at.m_measure);

    if (task == nullptr)
        return false;

    if (item.GetType() == TItemType::NOTE_OBJ)
    {
        auto& note = static_cast<CNote&> (static_cast<CBarItem&> (item));
        if (THeadPart* head = note.GetPart (gHitPart >= 0 ? gHitPart : 0))
            head->m_links ^= THeadPart::PAREN;
    }
    else
    {
        auto& frame = static_cast<CGuitarFrame&> (static_cast<CBarItem&> (item));
        frame.m_frameFlags ^= CGuitarFrame::FLAG_SHOW_PAREN;
    }

    task->FinishTask();
    return true;
}

}

namespace
{
    constexpr std::uint16_t FIVE_LINES = 0x7C0;
    constexpr int LAST_ENTRY_SLOT = 1023;
    constexpr int CMD_DELETE_TRACK = 0x2301;

    // The row of a track's staves taken out: its items go (symbols, pedals
    // and expressions move to the first row), the rows below move up one,
    // and the track has one staff less with a plain five-line staff. The
    // change is one undo step over the track.
    bool RemoveStaffRow (CScore& score, int track, int row)
    {
        CTrack* owner = score.GetTrack (track);

        if (owner == nullptr || score.GetNumBars() == 0)
            return false;

        // The whole score is saved: the track, its staves in every system
        // and its track-bars all change.
        CScoreTask* task = CreateUndoTask ("Erase", track, -1, track, -1);

        if (task == nullptr)
            return false;

        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (track, b);
            CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;

            if (items == nullptr)
                continue;

            for (CBarItem* item : items->GetLiveRecords())
            {
                const int staff = item->GetStaff();
                const TItemType type = item->GetType();
                const bool keeps = type == TItemType::SYMBOL_OBJ || type == TItemType::PEDAL_OBJ
                                || type == TItemType::EXPRESSION_OBJ;

                if (keeps && staff != 0)
                    item->SetStaff (0);
                else if (staff == row)
                    item->MarkDeleted();
                else if (staff > row)
                    item->SetStaff (staff - 1);
            }

            trkBar->PurgeDeletedItems();
        }

        owner->m_trackType -= 1;
        owner->m_clef = 0;
        owner->m_lineMap = FIVE_LINES;

        for (int l = 0; l < score.GetNumLines(); ++l)
            if (CLine* line = score.GetLine (l))
                if (CStaff* staff = line->GetStaff (track))
                {
                    staff->m_staffType = owner->m_trackType;
                    staff->m_lineMap = FIVE_LINES;
                }

        task->FinishTask();
        return true;
    }

    // The eraser on a staff: a row of a two- or three-staff track, or the
    // whole track.
    void EraseStaff (CScore& score)
    {
        TScoreContext& at = gMouseContext;
        const CTrack* track = at.GetTrack (score);

        if (score.IsPartScore() || track == nullptr)
            return;

        const int row = at.m_staff;

        if (track->m_trackType == 1 || track->m_trackType == 2)
        {
            if (row >= 1 && row <= track->m_trackType)
                RemoveStaffRow (score, at.m_track, row);
        }
        else
        {
            RunCommand (CMD_DELETE_TRACK);
        }

        at.m_staff = 0;
    }

    // The command that erases an item under the hit kind.
    int EraseCommandOf (const CPagePane& pane, const CScoreItem* item)
    {
        switch (pane.m_hitKind)
        {
            case CScoreHitTest::HIT_BRACKET_TRACK: return PageMouseTasks::CMD_DELETE_BRACKET;
            case CScoreHitTest::HIT_BAR:
                if (gHitArea == 1)
                    return 0;
                if (IsType (item, TItemType::TEXT_OBJ) || IsType (item, TItemType::PAGETEXT_OBJ)
                    || IsType (item, TItemType::TEMPO_OBJ))
                    return PageMouseTasks::CMD_DELETE_ITEMS;
                if (IsType (item, TItemType::ENDING_OBJ))
                    return PageMouseTasks::CMD_DELETE_ENDING;
                return PageMouseTasks::CMD_DELETE_MEASURE_ITEM;
            case CScoreHitTest::HIT_TRACK_NAME:
            case CScoreHitTest::HIT_BASELINE:
                return 0;
            default:
                return PageMouseTasks::CMD_DELETE_ITEMS;
        }
    }

    // Within reach of a barline: the first shown staff from the top whose
    // barlines join the next shown staff across the point is broken there.
    void BreakBarlineAt (CScore& score, juce::Point<int> point)
    {
        CLine* line = gMouseContext.GetLine (score);

        if (line == nullptr)
            return;

        const int count = line->m_numStaves;

        for (int s = 0; s + 1 < count; ++s)
        {
            CStaff* staff = line->GetStaff (s);
            CStaff* next = line->GetStaff (s + 1);

            if (staff == nullptr || next == nullptr || ! staff->IsVisible() || (staff->m_flagsA & CStaff::FLAGA_CONNECTED) == 0)
                continue;

            if (staff->GetBottomLineY (0) < point.y && next->GetTop (0) > point.y)
            {
                score.SetCurPosition (s, 0, gMouseContext.m_measure, -1);
                RunCommand (PageMouseTasks::CMD_BREAK_BARLINE);
                return;
            }
        }
    }
}

namespace PageMouseTasks
{
// Deletions at once by what was hit; the rectangle over empty space. None
// on a part, as no insertion either: its copy of the music is built again
// from the main score at each showing, out of Edit > Undo's reach.
CDragTask* CreateEraseTask (CPagePane& pane, const juce::MouseEvent& event, CScoreItem* item)
{
    CScore* score = gScore;

    if (score == nullptr || score->IsPartScore())
        return nullptr;

    if (pane.m_hitKind == CScoreHitTest::HIT_GROUP_NAME)
    {
        if (CScoreTask* task = CreateUndoTask ("Remove Group Name", 0, 0, 0, 0))
        {
            score->RemoveGroupName (gHitIndex);
            task->FinishTask();
        }
        return nullptr;
    }

    if (pane.m_hitKind == CScoreHitTest::HIT_INSTRUMENT_NAMES)
    {
        auto* task = new CEraseInstrumentNameTask();
        task->BeginTask (score, "Erase");
        task->EraseName();
        score->AddUndoTask (task);
        return nullptr;
    }

    if (item != nullptr && pane.m_hitKind != CScoreHitTest::HIT_NONE)
    {
        if (IsType (item, TItemType::MULTIREST_OBJ))
            return nullptr;
        if (IsType (item, TItemType::STAFF_OBJ))
        {
            EraseStaff (*score);
            return nullptr;
        }

        score->SetCurPosition (score->m_context.m_track, score->m_context.m_staff, gMouseContext.m_measure, -1);
        gHitItem = item;

        if ((IsType (item, TItemType::NOTE_OBJ) || IsType (item, TItemType::RAWNOTE_OBJ)) && gHitArea == HIT_AREA_ACCIDENTAL)
        {
            CSelect::Of (*score).AddItem (static_cast<CBarItem*> (item), gHitPart, gFoundTrkBar, true);
            RunCommand (CMD_DELETE_HEAD);
            return nullptr;
        }

        if (const int command = EraseCommandOf (pane, item); command != 0)
            RunCommand (command);
        return nullptr;
    }

    const CBar* bar = gMouseContext.GetBar (*score);
    const juce::Point<int> point = event.getPosition();

    if (bar == nullptr)
        return nullptr;

    if (point.x - bar->GetLeft() > BARLINE_REACH && bar->GetRight() - point.x > BARLINE_REACH)
    {
        CSelect::Of (*score).CountItems();
        return new CDragSelect (CDragSelect::TForm::Erase);
    }

    BreakBarlineAt (*score, point);
    return nullptr;
}
}

namespace PageMouseTasks
{
// The entry position on, then the pointer to it.
void MovePointerToEntry (CPagePane& pane, bool keepPointer)
{
    CScore* score = gScore;

    if (score == nullptr || score->GetNumBars() == 0)
        return;

    TScoreContext& at = score->m_context;

    if (at.m_hPos > LAST_ENTRY_SLOT)
    {
        const CLine* line = at.GetLine (*score);
        const bool lastOfSystem = line != nullptr && at.m_measure >= line->m_firstBar + line->m_numBars - 1;

        if (lastOfSystem || at.m_measure >= score->GetNumBars() - 1)
        {
            at.m_hPos = LAST_ENTRY_SLOT;
        }
        else
        {
            at.m_measure += 1;
            at.m_hPos = 0;
            at.m_clock = 0;
            score->SetCurPosition (at.m_track, at.m_staff, at.m_measure, 0);
        }
    }

    if (keepPointer)
        return;

    const CBar* bar = at.GetBar (*score);
    const CStaff* staff = at.GetStaff (*score);

    if (bar == nullptr || staff == nullptr)
        return;

    const juce::Point<int> entry (bar->PosToX (at.m_hPos), staff->PosToY (at.m_hitValues[0], at.m_staff, 0));
    juce::Desktop::setMousePosition (pane.localPointToGlobal (entry));
}
}
