#include "app/CBlankPagePane.h"

#include "app/PageMouseState.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "commands/TrackStateOps.h"
#include "items/CGuitarFrame.h"
#include "model/items/CBarItem.h"
#include "model/items/HitState.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/Cursors.h"
#include "tasks/core/CDragTask.h"
#include "tasks/core/CSelect.h"

namespace
{
    constexpr int BLANK_ARROW = 1;
    constexpr int BLANK_CROSS = 2;
    constexpr int BLANK_ERASER = 3;
    constexpr int BLANK_DRAG = 10;
    constexpr int BLANK_DELETE_ITEMS = 0x3406;
    constexpr int BLANK_DRAG_REPEAT_MS = 100;
}

// The first live page item of this page that contains the point.
CBarItem* CBlankPagePane::FindPageItemAt (juce::Point<int> point)
{
    CScore* score = gScore;

    if (score == nullptr)
        return nullptr;

    const CMeasureGraphics::Scope measuring;
    const int page = m_page == -1 ? score->m_context.m_page : m_page;

    for (int n = 0; n < score->GetNumPageItems(); ++n)
    {
        CBarItem* item = score->GetPageItem (n);
        if (item != nullptr && ! item->IsDeleted() && item->IsOnPage (page) && item->PointInside (point))
            return item;
    }

    return nullptr;
}

// The eraser's pointer, the drag pointer over an item, else the tool's.
void CBlankPagePane::mouseMove (const juce::MouseEvent& event)
{
    RecordModifiers (event);

    if (gToolState.m_tool == 2)
        SetPointer (BLANK_ERASER);
    else if (FindPageItemAt (event.getPosition()) != nullptr)
        SetPointer (BLANK_DRAG);
    else
        SetPointer (gToolState.m_tool == 0 ? BLANK_ARROW : BLANK_CROSS);
}

// The eraser's pointer, the cross for the text tool, else the arrow.
void CBlankPagePane::mouseEnter (const juce::MouseEvent& event)
{
    RecordModifiers (event);

    if (gToolState.m_tool == 2)
        SetPointer (BLANK_ERASER);
    else if (gToolState.m_tool == 1 && gToolState.m_tab == 1)
        SetPointer (BLANK_CROSS);
    else
        SetPointer (BLANK_ARROW);
}

// The arrow outside.
void CBlankPagePane::mouseExit (const juce::MouseEvent& event)
{
    RecordModifiers (event);
    SetPointer (BLANK_ARROW);
}

// The item under the press; double clicks edit it, Shift and Ctrl keep the
// selection, a plain press empties it (the release selects the item).
void CBlankPagePane::mouseDown (const juce::MouseEvent& event)
{
    CScore* score = gScore;

    if (score == nullptr || ! m_bPainted || m_bMouseDown)
        return;

    RecordModifiers (event);
    m_bMouseDown = true;
    score->m_context.m_pView = this;
    score->m_context.m_page = m_page;
    score->HitTest (event.getPosition(), score->m_context);

    CBarItem* item = FindPageItemAt (event.getPosition());
    m_pClickedItem = item;
    score->m_context.m_pItem = item;
    gHitKind = item != nullptr ? CScoreHitTest::HIT_PAGE_ITEM : CScoreHitTest::HIT_NONE;
    if (item != nullptr)
        gHitItem = item;

    if (item != nullptr && gToolState.m_tool != 2)
    {
        gClickCount = event.getNumberOfClicks();

        if (gClickCount == 2)
        {
            DeselectAndRelink();
            if (gPageMouseLinks.doubleClickEdit)
                gPageMouseLinks.doubleClickEdit (*this, event.getPosition());
            m_pClickedItem = nullptr;
            return;
        }

        if (gShiftDown || gCtrlDown)
            return;
    }

    DeselectAndRelink();
}

// The first drag begins the item's drag with all its parts selected.
void CBlankPagePane::mouseDrag (const juce::MouseEvent& event)
{
    RecordModifiers (event);
    CScore* score = gScore;

    if (score == nullptr || gToolState.m_tool == 2 || m_pClickedItem == nullptr || event.mods.isPopupMenu())
        return;

    const CMeasureGraphics::Scope measuring;

    if (gDragTask == nullptr)
    {
        auto* item = static_cast<CBarItem*> (m_pClickedItem);
        CSelect& selection = CSelect::Of (*score);
        selection.AddItem (item, CSelect::ALL_PARTS, nullptr, true);
        selection.CountItems();
        auto* task = new CDragTask();
        task->BeginTask (score, "Drag Symbol", item);
        task->SetRepaintAll (true);
        gDragTask = task;
        task->MouseDown (event.getMouseDownPosition());
    }

    gDragTask->MouseDrag (event.getPosition());
    beginDragAutoRepeat (BLANK_DRAG_REPEAT_MS);
}

// The drag filed (or deleted), then the button's or the tool's action.
void CBlankPagePane::mouseUp (const juce::MouseEvent& event)
{
    m_bMouseDown = false;
    gDragging = false;
    CScore* score = gScore;

    if (score == nullptr)
        return;

    RecordModifiers (event);
    const juce::Point<int> point = event.getPosition();

    if (gDragTask != nullptr)
    {
        CDragTask* task = gDragTask;
        gDragTask = nullptr;
        const CMeasureGraphics::Scope measuring;
        task->MouseUp (point);
        CDragTask::FileReleasedTask (task);
        m_pClickedItem = nullptr;
        repaint();
        return;
    }

    if (event.mods.isPopupMenu())
    {
        if (! gPlaying)
        {
            const juce::PopupMenu menu = BuildTitleMenu();
            const int choice = m_runMenu ? m_runMenu (menu) : 0;
            if (choice == MENU_ADD_TITLE || choice == MENU_ADD_INSTRUMENTATION)
                AddTitleItems (choice);
        }
        return;
    }

    auto* item = static_cast<CBarItem*> (m_pClickedItem);
    m_pClickedItem = nullptr;

    if (item != nullptr && gToolState.m_tool == 2)
    {
        gHitItem = item;
        if (gEditActionLinks.doCommand)
            gEditActionLinks.doCommand (BLANK_DELETE_ITEMS, -1);
        return;
    }

    if (item != nullptr)
    {
        const CMeasureGraphics::Scope measuring;
        CSelect::Of (*score).AddItem (item, 0, nullptr, true);
        repaint();
        return;
    }

    if (gToolState.m_tool == 1 && gToolState.m_tab == 1)
        EditTextAt (point, nullptr);
    else if (gToolState.m_tool == 1 && gToolState.m_tab == 0 && gToolState.m_kind == 9 && gToolState.m_code == 11)
        LoadImage (true);
    else if (gToolState.m_tool == 1 && gToolState.m_tab == 2 && gPageMouseLinks.editChord)
        gPageMouseLinks.editChord (*this, point);
}

// Snapped to the twentieths, hit-tested for its page offsets, which go to
// the grid; appended as one undo step.
bool CBlankPagePane::DropChordSymbol (const CGuitarFrame& frame, juce::Point<int> point)
{
    CScore* score = gScore;

    if (score == nullptr)
        return false;

    const juce::Point<int> snapped (point.x, SnapToTwentieths (point.y, getHeight()));
    TScoreContext at = score->m_context;
    at.m_page = m_page;
    score->HitTest (snapped, at);

    CGuitarFrame placed = frame;
    placed.m_slot = 0;
    placed.m_clock = 0;
    placed.m_hOffset = static_cast<std::int16_t> (SnapToGrid (at.m_hitValues[3]));
    placed.m_vOffset = static_cast<std::int16_t> (SnapToGrid (at.m_hitValues[4]));
    CScore::SetPageItemPage (placed, m_page);

    CScoreTask* task = CreateNamedUndoTask ("Insert Chord Symbol");

    if (task == nullptr)
        return false;

    task->SavePageItems();
    score->AddPageItem (placed);
    repaint();
    return true;
}

// The text editor at the point, through the page view's text editing.
void CBlankPagePane::EditTextAt (juce::Point<int> point, CBarItem* item)
{
    juce::ignoreUnused (item);

    // A blank page has no staff for an expression to be pressed onto.
    if (gPageMouseLinks.editText)
        delete gPageMouseLinks.editText (*this, point);
    repaint();
}

// "Add Title and Composer" and "Add Instrumentation".
juce::PopupMenu CBlankPagePane::BuildTitleMenu()
{
    juce::PopupMenu menu;
    menu.addItem (MENU_ADD_TITLE, "Add Title and Composer");
    menu.addItem (MENU_ADD_INSTRUMENTATION, "Add Instrumentation");
    return menu;
}

// The title items of this page inside "Add Parts Names".
void CBlankPagePane::AddTitleItems (int choice)
{
    CScore* score = gScore;

    if (score == nullptr)
        return;

    CScoreTask* task = CreateNamedUndoTask ("Add Parts Names");

    if (task == nullptr)
        return;

    task->SavePageItems();
    score->AddTitleItems (m_page, choice == MENU_ADD_INSTRUMENTATION);
    task->FinishTask();
    repaint();
}

// v - ((v + 149) mod 300) + 149, with a modulo that stays positive.
int CBlankPagePane::SnapToGrid (int value)
{
    const int half = CHORD_GRID / 2 - 1;
    const int rest = ((value + half) % CHORD_GRID + CHORD_GRID) % CHORD_GRID;
    return value - rest + half;
}

// y + height / 40 - 1, less its remainder by height / 20.
int CBlankPagePane::SnapToTwentieths (int y, int pageHeight)
{
    const int step = pageHeight / 20;

    if (step <= 0)
        return y;

    const int v = y + pageHeight / 40 - 1;
    return v - ((v % step) + step) % step;
}
