#include "tasks/core/CDragTask.h"

#include "model/items/AlertLinks.h"
#include "model/items/CBarItem.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"

#include <cmath>
#include <cstdlib>
#include <memory>

TDragLinks gDragLinks;
TScoreContext gDragContext {};

// Removes the links and clears the drag state, for a fresh program state.
void ResetDragTaskGlobals()
{
    gDragLinks = {};
    gDragContext = TScoreContext {};
}

namespace
{
    // Whether an item sits on the page's own item list rather than in a measure.
    bool IsPageItemType (const CScoreItem& item, bool inTrkBar)
    {
        return item.GetType() == PAGETEXT_OBJ || (! inTrkBar && (item.IsGraphic() || item.GetType() == GRAPHICIMAGE_OBJ));
    }

    // The vertical distance (staff positions) of a hit beyond its staff's
    // outer lines: positive above, negative below, 0 on the staff.
    int DistanceBeyondStaff (int staffPos)
    {
        if (staffPos > 4)
            return staffPos - 4;
        if (staffPos < -4)
            return staffPos + 4;
        return 0;
    }
}

// An empty drag: no page rectangle and no points yet.
CDragTask::CDragTask() = default;

// Begins the task on the score with the item under the pointer.
bool CDragTask::BeginTask (CScore* score, const juce::String& name, CScoreItem* item)
{
    CScoreTask::BeginTask (score, name);
    if (score == nullptr)
        return true;

    // An edit of a part score is recorded in the main score's list too,
    // except for notes, rests and raw notes, which the parts share.
    if (score->IsPartScore() && item != nullptr && ! item->IsRawHeadItem())
    {
        CScore* main = score->GetMainScore();
        auto shadow = std::make_unique<CScoreTask>();
        shadow->BeginTask (main, name);
        const int track = score->GetNumTracks() > 0 ? CScore::GetPartTrack (*score, m_curTrack) : 0;
        const int bar = score->GetNumBars() > 0 ? m_bar : 0;
        shadow->SaveRange (track, bar, track, bar);
        m_pShadowScore = main;
        m_pShadowTask = std::move (shadow);
    }

    m_bCanConstrain = m_bWaitThreshold = true;
    m_drag = TDragInfo {};
    m_pCurItem = item;
    m_bBarItem = m_bCopy = false;
    m_bAutoScroll = true;
    if (item != nullptr)
    {
        const TItemType type = item->GetType();
        if (type == BARNUMBER_OBJ || type == HAIRPIN_OBJ || type == SLUR_OBJ)
            m_bRepaintAll = true;
        // The bar-item flag decides the save below.
        m_bBarItem = gFoundTrkBar != nullptr && ! IsPageItemType (*item, true);
    }

    SaveRange (m_curTrack, m_bar, m_curTrack, m_bar);

    score->CopyContext (gDragContext);
    m_toolCmd = 0;
    if (m_pPage != nullptr)
    {
        juce::Rectangle<int> bounds;
        CPage::Ops::GetBounds (*m_pPage, bounds);
        m_pageRect[0] = bounds.getX();
        m_pageRect[1] = bounds.getY();
        m_pageRect[2] = bounds.getRight();
        m_pageRect[3] = bounds.getBottom();
    }
    m_lastSystem = m_line;

    if (item != nullptr)
    {
        const TItemType type = item->GetType();
        const bool inTrkBar = gFoundTrkBar != nullptr;
        const bool copyable = inTrkBar || type == PAGETEXT_OBJ;
        const bool barred = type == BARNUMBER_OBJ || type == SYMBOL_OBJ || type == GROUP_OBJ || type == ENDING_OBJ;
        m_bCopy = gCtrlDown && copyable && ! barred;
        if (m_bCopy)
        {
            if (! item->IsNoteOrRawNote())
                gHitPart = WHOLE_ITEM;
            gCtrlDown = false;
        }
        m_bCanConstrain = ! m_bCopy;
        const bool pageItem = IsPageItemType (*item, inTrkBar);
        m_bBarItem = inTrkBar && ! pageItem;
        if (pageItem)
            m_bRepaintPage = true;
        else if (type == CLEF_OBJ)
            m_bRepaintAll = true;
        if (gFoundTrkBar != nullptr)
            m_pTrkBar = gFoundTrkBar;
    }
    else
        gFoundTrkBar = m_pTrkBar;

    m_drag.bAxisLock = true;
    m_drag.pTrkBar = gFoundTrkBar;
    m_hitState[0] = gHitPart;
    m_hitState[1] = gHitIndex;
    m_hitState[2] = gHitArea;
    m_hitPointers[0] = gHitItem;
    m_hitPointers[1] = gFoundTrkBar;
    m_hitPointers[2] = gHitBar;
    return true;
}

// The base save with the drag cases: a clef or key signature reaches the end
// of the score, since it governs every measure after it.
bool CDragTask::SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    if (m_pCurItem != nullptr && m_pScore != nullptr)
    {
        const TItemType type = m_pCurItem->GetType();
        if (m_bBarItem && (type == CLEF_OBJ || type == KEYSIG_OBJ))
            lastBar = m_pScore->GetNumBars() - 1;
        else if (! m_bBarItem)
        {
            if (type == TRACK_OBJ)
            {
                SetName ("Drag Track Name");
                return SaveTracks();
            }
            if (IsPageItemType (*m_pCurItem, false))
            {
                SetName ("Drag Page Item");
                return SavePageItems();
            }
            if (type == STAFF_OBJ)
                SetName ("Drag Staff");
        }
    }
    return CScoreTask::SaveRange (firstTrack, firstBar, lastTrack, lastBar);
}

// The item as a bar item, when it lives in a track-bar.
CBarItem* CDragTask::BarItem() const
{
    return m_bBarItem && m_pCurItem != nullptr ? static_cast<CBarItem*> (m_pCurItem) : nullptr;
}

// The staff the drag measures positions on: the drag position record's.
CStaff* CDragTask::DragStaff() const
{
    if (m_pScore == nullptr)
        return nullptr;
    CStaff* staff = gDragContext.GetStaff (*m_pScore);
    return staff != nullptr ? staff : m_pStaff;
}

// Item units of a point: slot x and staff position for a bar item.
juce::Point<int> CDragTask::UnitsAt (juce::Point<int> point) const
{
    CBar* bar = m_pScore != nullptr ? gDragContext.GetBar (*m_pScore) : nullptr;
    CStaff* staff = DragStaff();
    if (m_bBarItem && bar != nullptr && staff != nullptr)
        return { bar->PosToX (bar->XToPos (point.x, false)), staff->YToPos (point.y, 0) };
    return point;
}

// The running slot of a page x over the measures of the drag's system.
int CDragTask::RunningSlot (int x) const
{
    CLine* line = m_pScore != nullptr ? gDragContext.GetLine (*m_pScore) : nullptr;
    if (line == nullptr || line->m_numBars <= 0)
        return 0;
    const int first = line->m_firstBar;
    const int last = first + line->m_numBars - 1;
    int index = first;
    int passed = 0;
    while (index < last && m_pScore->GetBar (index) != nullptr && m_pScore->GetBar (index)->GetRight() < x)
    {
        ++index;
        passed += 1024;
    }
    CBar* bar = m_pScore->GetBar (index);
    return bar != nullptr ? bar->XToPos (x, true) + passed : passed;
}

// The press: the drag record, the item's anchor, OnMouseDown.
void CDragTask::MouseDown (juce::Point<int> point)
{
    m_drag.curPt[0] = m_drag.startPt[0] = m_drag.prevPt[0] = point.x;
    m_drag.curPt[1] = m_drag.startPt[1] = m_drag.prevPt[1] = point.y;
    m_drag.unitDelta[0] = m_drag.unitDelta[1] = 0;
    m_drag.bFirstStep = true;
    m_drag.itemPt[0] = point.x;
    m_drag.itemPt[1] = point.y;
    if (m_pScore != nullptr)
        m_drag.pView = gDragContext.m_pView;

    CBarItem* barItem = BarItem();
    CBar* bar = m_pScore != nullptr ? gDragContext.GetBar (*m_pScore) : nullptr;
    CStaff* staff = DragStaff();
    m_drag.pStaff = staff;
    if (barItem != nullptr && bar != nullptr && staff != nullptr)
    {
        m_drag.staff = (barItem->m_staffByte >> BAR_ITEM_STAFF_SHIFT) & 7;
        m_drag.startSlot = bar->XToPos (point.x, false);
        m_drag.staffPos = m_drag.startStaffPos = staff->YToPos (point.y, 0);
        const int offset = static_cast<int> (staff->Scale (static_cast<float> (barItem->GetHOffset()), 0) * 0.0625f);
        m_drag.itemPt[0] = bar->PosToX (barItem->GetSlot()) + offset;
        m_drag.itemPt[1] = staff->PosToY (barItem->GetStaffPos(), 0, 0);
        if (barItem->IsText())
            gHitPart = 0;
    }
    else
    {
        m_drag.staff = m_staff;
        if (m_pScore != nullptr)
            m_pScore->HitTest (point, gDragContext);
    }
    const juce::Point<int> units = UnitsAt (point);
    m_drag.prevUnits[0] = units.x;
    m_drag.prevUnits[1] = units.y;

    m_bHitWhole = gHitPart == 0;
    OnMouseDown (m_drag);
    gDragging = true;
}

// Follows the pointer into another system, track or staff unless it is
// still within 3 staff positions of where it was.
void CDragTask::FollowPointer (juce::Point<int> point)
{
    const TScoreContext before = gDragContext;
    const juce::Point<int> probe = m_bHitWhole ? juce::Point<int> (m_drag.itemPt[0], point.y) : point;
    m_pScore->HitTest (probe, gDragContext);
    if (! m_bBarItem)
        return;
    const TItemType type = m_pCurItem != nullptr ? m_pCurItem->GetType() : PAGE_OBJ;
    if (type == SLUR_OBJ && ! m_bCopy && m_hitState[0] != 100)
    {
        gDragContext.m_system = before.m_system;
        gDragContext.m_track = before.m_track;
        gDragContext.m_staff = before.m_staff;
        return;
    }
    const bool moved = gDragContext.m_system != before.m_system || gDragContext.m_track != before.m_track
                    || gDragContext.m_staff != before.m_staff;
    if (! moved)
        return;
    const int p = DistanceBeyondStaff (gDragContext.m_hitValues[0]);
    const bool later = gDragContext.m_system > before.m_system
                    || (gDragContext.m_system == before.m_system
                        && (gDragContext.m_track > before.m_track
                            || (gDragContext.m_track == before.m_track && gDragContext.m_staff > before.m_staff)));
    const bool refused = later ? p > 3 : p < -3;
    if (refused)
    {
        gDragContext.m_system = before.m_system;
        gDragContext.m_track = before.m_track;
        gDragContext.m_staff = before.m_staff;
    }
    else
        m_drag.staff = gDragContext.m_staff;
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
}

// One move of the pointer.
void CDragTask::MouseDrag (juce::Point<int> point)
{
    if (point.x == m_drag.prevPt[0] && point.y == m_drag.prevPt[1])
        return;
    if (m_pCurItem == nullptr)
        m_bBarItem = false;
    m_drag.curPt[0] = point.x;
    m_drag.curPt[1] = point.y;
    m_drag.pItem = m_pCurItem;

    const int dx = point.x - m_drag.startPt[0];
    const int dy = point.y - m_drag.startPt[1];
    if (m_bWaitThreshold)
    {
        if (std::abs (dx) <= DEAD_ZONE && std::abs (dy) <= DEAD_ZONE)
            return;
        m_drag.bHorizontal = std::abs (dx) >= std::abs (dy);
        m_drag.bVertical = ! m_drag.bHorizontal;
        m_bWaitThreshold = false;
    }
    if (gShiftDown && m_bCanConstrain && m_drag.bAxisLock)
    {
        if (m_drag.bHorizontal)
            point.y = m_drag.curPt[1] = m_drag.prevPt[1] = m_drag.startPt[1];
        else
            point.x = m_drag.curPt[0] = m_drag.prevPt[0] = m_drag.startPt[0];
    }
    m_drag.pixelDelta[0] = point.x - m_drag.prevPt[0];
    m_drag.pixelDelta[1] = point.y - m_drag.prevPt[1];
    m_staff = m_drag.staff;
    if (! m_bBarItem || (m_pCurItem != nullptr && m_pCurItem->IsText()))
        m_bRepaintAll = true;

    if (m_pScore != nullptr && m_pScore->GetNumBars() > 0)
    {
        m_drag.itemPt[0] += m_drag.pixelDelta[0];
        m_drag.slotDelta = RunningSlot (point.x) - RunningSlot (m_drag.prevPt[0]);
        FollowPointer (point);
        if (CStaff* staff = DragStaff(); staff != nullptr)
            m_drag.staffPos = staff->YToPos (point.y, 0);
        m_drag.pStaff = DragStaff();
    }

    const juce::Point<int> units = UnitsAt (point);
    m_drag.unitDelta[0] = units.x - m_drag.prevUnits[0];
    m_drag.unitDelta[1] = units.y - m_drag.prevUnits[1];
    m_drag.prevUnits[0] = units.x;
    m_drag.prevUnits[1] = units.y;

    if (m_bAutoScroll && m_pScore != nullptr && gDragLinks.autoScroll)
        gDragLinks.autoScroll (*m_pScore, point, SCROLL_BORDER, SCROLL_SPEED);

    OnMouseDrag (m_drag);
    m_drag.bFirstStep = false;
    m_drag.prevPt[0] = point.x;
    m_drag.prevPt[1] = point.y;
}

// The release: decides whether the task is filed, drops the item and
// brings the measures it touched up to date.
void CDragTask::MouseUp (juce::Point<int> point)
{
    if (gDragLinks.removeOverlay)
        gDragLinks.removeOverlay();
    gDragging = false;
    m_drag.curPt[0] = point.x;
    m_drag.curPt[1] = point.y;
    m_drag.bMoved = point.x != m_drag.startPt[0] || point.y != m_drag.startPt[1];
    m_bAddToUndo = m_drag.bMoved;
    const bool hasBars = m_pScore != nullptr && m_pScore->GetNumBars() > 0;
    if (m_bBarItem && hasBars && m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();

    CScoreItem* const item = m_pCurItem;
    if (item != nullptr)
    {
        if (! m_drag.bMoved)
            m_bAddToUndo = false;
        if (item->GetType() == TEMPO_OBJ)
            m_bRelayoutPages = true;
    }
    if (m_pShadowTask != nullptr && m_pShadowScore != nullptr)
    {
        if (m_bAddToUndo && m_pShadowTask->IsUndoValid())
            m_pShadowScore->AddUndoTask (m_pShadowTask.release());
        else
            m_pShadowTask.reset();
        m_bAddToUndo = false;
    }

    // The release hook may move the item's buffer: only its kind is kept.
    const bool hadItem = item != nullptr;
    const TItemType itemType = hadItem ? item->GetType() : EOB_OBJ;
    const bool rawHeadItem = hadItem && item->IsRawHeadItem();
    m_drag.pItem = m_pCurItem;
    OnMouseUp (m_drag);
    // The drag is over whether or not it dropped anything: an item left
    // marked as dragged would go on drawing as one.
    gDraggedItem = nullptr;

    if (m_bBarItem && m_pScore != nullptr && ! gPrefs.m_advanceCursor)
    {
        const int bar = gDragContext.m_measure >= 0 ? gDragContext.m_measure : m_bar;
        const TScoreContext& live = m_pScore->GetContext();
        m_pScore->SetCurPosition (live.m_track, live.m_staff, bar, -1);
        m_pScore->SetHPos (gDragContext.m_hPos);
    }
    if (m_drag.bMoved && m_bBarItem && hadItem && gPrefs.m_collisions)
    {
        const TItemType type = itemType;
        if (rawHeadItem || type == BEAM_OBJ || type == HAIRPIN_OBJ || type == GLISSANDO_OBJ
            || type == LYRIC_OBJ || type == SLUR_OBJ || type == TIE_OBJ || type == TUPLET_OBJ)
            m_bRepaintAll = true;
    }
    m_pCurItem = nullptr;
    if (m_drag.bMoved || m_bCopy)
    {
        if (m_bBarItem && m_pTrkBar != nullptr)
            m_pTrkBar->RecalcClocks (nullptr, nullptr);
        if (m_bRelayoutPages && m_pScore != nullptr)
            m_pScore->RecalcBars();
    }
    if (m_pScore != nullptr && m_pScore->IsPartScore())
        m_bAddToUndo = false;
    FinishTask();
}

// Hook after the press: the item's begin-drag and a repaint of it.
void CDragTask::OnMouseDown (TDragInfo& drag)
{
    if (m_pCurItem == nullptr)
        return;
    if (CBarItem* item = BarItem(); item != nullptr)
    {
        item->BeginDrag (drag);
        AddItemRect (*item, m_pTrkBar);
        const TItemType type = item->GetType();
        if (type == HAIRPIN_OBJ || type == DYNAMIC_OBJ || type == TEMPO_OBJ || type == EXPRESSION_OBJ)
            m_bRepaintViews = true;
    }
    else if (m_pCurItem->GetType() == TRACK_OBJ || m_pCurItem->GetType() == BAR_OBJ)
        AddUpdateSystem (m_line);
}

// Hook for a step: the duplicate of copy mode, then the item moves.
void CDragTask::OnMouseDrag (TDragInfo& drag)
{
    CBarItem* item = BarItem();
    if (m_bCopy && item != nullptr && ! item->IsRawHeadItem())
    {
        if (item->GetType() == ENDING_OBJ)
            m_bCopy = false;
        else if (m_pTrkBar != nullptr)
        {
            // The duplicate lands directly behind the item and stays where
            // the item was; the returned record goes on being dragged.
            CBarItem* moving = m_pTrkBar->DuplicateItem (item);
            if (moving != nullptr)
            {
                moving->m_flags &= static_cast<std::uint8_t> (~BAR_ITEM_SELECTED);
                item = moving;
                m_pCurItem = drag.pItem = moving;
            }
            m_bCopy = false;
        }
    }
    if (m_pScore != nullptr && gDragContext.m_system != m_lastSystem)
    {
        OnSystemChange();
        m_lastSystem = gDragContext.m_system;
    }
    if (item != nullptr)
    {
        item->MoveTo (drag);
        AddUpdateTrkBar (gDragContext.m_track, gDragContext.m_measure);
    }
    FinishTask();
}

// Hook at the release: the item drops where the drag left it.
void CDragTask::OnMouseUp (TDragInfo& drag)
{
    drag.pItem = m_pCurItem;
    CBarItem* item = BarItem();
    if (item == nullptr)
        return;
    if (m_pScore != nullptr && m_pScore->GetNumBars() > 0 && m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
    if (drag.bMoved)
    {
        TDropState drop;
        drop.m_pending = true;
        drop.m_pItem = item;
        drop.m_pTarget = m_pTrkBar;
        drop.m_bar = gDragContext.m_measure;
        drop.m_track = gDragContext.m_track;
        drop.m_staff = gDragContext.m_staff;
        drop.m_clock = static_cast<int> (gDragContext.m_clock);
        item->Drop (drop);
        if (drop.m_pItem != nullptr)
            drag.pItem = drop.m_pItem;
    }
    m_pCurItem = drag.pItem;
    FinishTask();
}

// The shown score's hit test at the drag's point; the offset is the pixel
// distance turned back into item units through the staff's scale.
bool CDragTask::BarUnderPointer (const TDragInfo& drag, int& bar, int& slot, int& offset)
{
    if (gScore == nullptr || gScore->GetNumBars() <= 0)
        return false;
    const juce::Point<int> point (drag.curPt[0], drag.curPt[1]);
    // The hit test makes what it finds current; the dragged item's measure
    // stays the current one for the item that asks.
    CTrkBar* const trkBar = gCurTrkBar;
    CTrack* const track = gCurTrack;
    CBar* const curBar = gCurBar;
    CLine* const line = gCurLine;
    CStaff* const curStaff = gCurStaff;
    CPage* const page = gCurPage;
    CScore* const chainScore = gChainScore;
    TScoreContext under {};
    gScore->HitTest (point, under);
    gCurTrkBar = trkBar;
    gCurTrack = track;
    gCurBar = curBar;
    gCurLine = line;
    gCurStaff = curStaff;
    gCurPage = page;
    gChainScore = chainScore;
    CBar* measure = under.GetBar (*gScore);
    if (measure == nullptr || point.x < measure->GetLeft() || point.x > measure->GetRight())
        return false;
    bar = under.m_measure;
    slot = measure->XToPos (point.x, false);
    const CStaff* staff = under.GetStaff (*gScore);
    const float perUnit = staff != nullptr ? staff->Scale (1.0f, 0) / 16.0f : 0.0f;
    offset = perUnit > 0.0f ? static_cast<int> (std::lround (static_cast<float> (point.x - measure->PosToX (slot)) / perUnit)) : 0;
    return true;
}

// Files a released task or deletes it and runs its click command.
bool CDragTask::FileReleasedTask (CDragTask* task)
{
    if (task == nullptr)
        return false;
    std::unique_ptr<CDragTask> owned (task);
    CScore* main = gMainScore != nullptr ? gMainScore : owned->GetScore();
    // A drag on a part files its step on the main score's list through its
    // shadow when it releases. The drag itself, bound to the part score that
    // the next showing destroys, is never filed: an Undo would reach into
    // that score. What it still asks to file changed only the part's copy,
    // and goes back.
    const bool onPart = owned->GetScore() != nullptr && owned->GetScore()->IsPartScore();
    if (owned->IsAddToUndo() && owned->IsUndoValid() && main != nullptr && ! onPart)
    {
        main->AddUndoTask (owned.release());
        return true;
    }
    const bool memoryFailed = owned->IsAddToUndo() && ! owned->IsUndoValid();
    const int command = owned->m_clickCommand;
    if (memoryFailed)
    {
        // What the snapshot did save is given back before the task goes.
        owned->SwapUndoState();
        ShowAlert ("Memory Error!");
    }
    else if (onPart && owned->IsAddToUndo())
    {
        juce::Logger::writeToLog ("Drag \"" + owned->GetName() + "\" on a part score put back: its step would not be undone");
        owned->SwapUndoState();
        owned->FinishTask();
    }
    owned.reset();
    if (command != 0 && gEditActionLinks.doCommand)
    {
        CSelect* select = main != nullptr ? main->m_pSelect.get() : nullptr;
        if (command == ALWAYS_RUN_COMMAND || (select != nullptr && select->HasSelection()))
            gEditActionLinks.doCommand (command, -1);
    }
    return false;
}
