#include "app/PageEditing.h"

#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/PageContextMenu.h"
#include "app/PageMouseState.h"
#include "app/PageTextEntry.h"
#include "app/RoutingSeams.h"
#include "commands/CurrentScore.h"
#include "commands/ItemContextMenu.h"
#include "commands/ScoreAccessors.h"
#include "items/CGuitarFrame.h"
#include "model/score/TGroupName.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "notation/CTrkBarKeys.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "tasks/core/CInsertExpression.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TPageEditLinks gPageEditLinks;

namespace
{
    constexpr int EDIT_CMD_KEY_SIGNATURE = 0x2420;
    constexpr int EDIT_CMD_TIME_SIGNATURE = 0x2421;
    constexpr int EDIT_CMD_SYSTEM_AREA = 0x3408;
    // The title moves its box down, the copyright up, by this much.
    constexpr int TITLE_BOX_SHIFT = 10;
    constexpr int BOX_GROWTH = 4;
    // The chord chart's grid, page units, and its rows.
    constexpr int CHART_COLUMN = CGuitarFrame::PAGE_GRID_H;
    constexpr int CHART_ROW = CGuitarFrame::PAGE_GRID_V;
    constexpr int CHART_LAST_ROW = 2;
    constexpr int LAST_SLOT = 1023;

    int RunExpressionPopup (const TContextMenu& menu, juce::Point<int> screen, int columns)
    {
        juce::PopupMenu popup = MakeItemContextPopup (menu);
        return popup.showMenu (juce::PopupMenu::Options()
                                   .withTargetScreenArea ({ screen.x, screen.y, 10, 1 })
                                   .withMaximumNumColumns (std::max (1, columns)));
    }

    // The box grown on every side, never negative, moved to the top level.
    juce::Rectangle<int> GrowToTopLevel (CPagePane& pane, juce::Rectangle<int> box, int margin)
    {
        const int width = std::max (0, box.getWidth() + 2 * margin);
        const int height = std::max (0, box.getHeight() + 2 * margin);
        const juce::Rectangle<int> grown (box.getX() - margin, box.getY() - margin, width, height);
        const juce::Component* top = pane.getTopLevelComponent();
        return top != nullptr && top != &pane ? top->getLocalArea (&pane, grown) : grown;
    }

    CScoreItem* AsItem (void* item)
    {
        return static_cast<CScoreItem*> (item);
    }

    // A title block or header edited in a box around it.
    bool EditPageBlock (CPagePane& pane, bool title, int block)
    {
        CScore* score = gScore;
        CPage* page = score != nullptr ? pane.FindPage (score) : nullptr;
        if (page == nullptr || block < 0 || block >= 4)
            return true;
        const CRect& rect = title ? page->m_titleRects[block] : page->m_headerFooterRects[block];
        juce::Rectangle<int> box (rect.m_x, rect.m_y, rect.m_width, rect.m_height);
        if (title && block == 0)
            box.translate (0, TITLE_BOX_SHIFT);
        else if (title && block == 3)
            box.translate (0, -TITLE_BOX_SHIFT);
        TPageEditRequest request;
        request.name = title ? PageEditing::TitleBlockTaskName (block) : juce::String (block < 2 ? "Edit Header" : "Edit Footer");
        request.box = GrowToTopLevel (pane, box, BOX_GROWTH);
        request.pane = &pane;
        request.block = block;
        const auto& link = title ? gPageEditLinks.editTitleBlock : gPageEditLinks.editHeader;
        if (link)
            link (request);
        return true;
    }

    // The group name at the found index edited on a copy and stored back.
    bool EditGroupName (juce::Point<int> point, CPagePane& pane)
    {
        CScore* score = gScore != nullptr ? gScore->GetMainScore() : nullptr;
        if (score == nullptr)
            return true;
        std::vector<TGroupName> names = score->GetGroupNames();
        const int index = gHitIndex;
        TGroupName copy = index >= 0 && index < static_cast<int> (names.size()) ? names[static_cast<std::size_t> (index)] : TGroupName {};
        const bool create = index < 0 || index >= static_cast<int> (names.size());
        if (! gPageMenuLinks.editGroupName || ! gPageMenuLinks.editGroupName (copy, create, pane.localPointToGlobal (point)))
            return true;
        if (index >= 0 && index < static_cast<int> (names.size()))
            names[static_cast<std::size_t> (index)] = copy;
        else
            names.push_back (copy);
        score->SetGroupNames (names);
        score->RespaceLines();
        if (gPageMenuLinks.refreshPanels)
            gPageMenuLinks.refreshPanels();
        return true;
    }

    // The task releases at the point at once and is filed when it changed
    // the score.
    void PlaceExpressionNow (const TExprAttributes& record, bool above, juce::Point<int> point)
    {
        auto* task = new CInsertExpression (record, above);
        const CMeasureGraphics::Scope measuring;
        task->MouseDown (point);
        task->MouseUp (point);
        CDragTask::FileReleasedTask (task);
    }

    // Whether the point lies above the top of the context's staff row.
    bool AboveStaff (CScore& score, juce::Point<int> point)
    {
        const CStaff* staff = score.m_context.GetStaff (score);
        return staff != nullptr && point.y < staff->GetTop (score.m_context.m_staff);
    }
}

// The framework's menu for the expression menu.
void ResetPageEditLinks()
{
    gPageEditLinks = TPageEditLinks {};
    gPageEditLinks.runExpressionMenu = RunExpressionPopup;
    // A double click on a track's name slides the inspector in.
    gPageEditLinks.openInspector = [] {
        if (gMainView != nullptr)
            gMainView->ShowPanel (CMainView::INSPECTOR_PANEL, true);
    };
}

// "Edit Title", "Edit Instructions", "Composer", "Copyright".
juce::String PageEditing::TitleBlockTaskName (int block)
{
    static const char* const names[] = { "Edit Title", "Edit Instructions", "Composer", "Copyright" };
    return names[std::clamp (block, 0, 3)];
}

// By the pane's hit kind: names, group names, items, title blocks and
// headers; false for what nothing edits.
bool PageEditing::DoubleClickEdit (CPagePane& pane, juce::Point<int> point, CScoreItem* item)
{
    CScore* score = gScore;
    if (score == nullptr)
        return false;
    TScoreContext& context = score->m_context;

    // A part's copy of the music is built again from the main score at each
    // showing, and its own undo list is out of Edit > Undo's reach: on a
    // part only the track's inspector opens, and the measure numbers and
    // the title blocks, which the main score keeps for the part, are
    // edited. Any other double click there is taken and starts nothing.
    if (score->IsPartScore() && pane.m_hitKind != CScoreHitTest::HIT_TRACK_NAME && pane.m_hitKind != CScoreHitTest::HIT_CLEF
        && pane.m_hitKind != CScoreHitTest::HIT_TITLE_BLOCK && ! (item != nullptr && item->GetType() == BARNUMBER_OBJ))
        return true;

    switch (pane.m_hitKind)
    {
        case CScoreHitTest::HIT_TRACK_NAME:
        case CScoreHitTest::HIT_CLEF:
            MoveCursor (false, context.m_track, -1, -1);
            if (gPageEditLinks.openInspector)
                gPageEditLinks.openInspector();
            return true;
        case CScoreHitTest::HIT_GROUP_NAME:
            return EditGroupName (point, pane);
        case CScoreHitTest::HIT_INSTRUMENT_NAMES:
            return false;
        default:
            break;
    }

    // A measure's own elements (its repeats, jumps and hit points) leave no
    // item in the context: the measure's edit finds what was hit.
    if (item != nullptr || pane.m_hitKind == CScoreHitTest::HIT_BAR)
    {
        switch (pane.m_hitKind)
        {
            case CScoreHitTest::HIT_BAR:
                if (CBar* bar = context.GetBar (*score))
                    bar->EditAction();
                break;
            case CScoreHitTest::HIT_KEY_SIG:
                if (gRoutes.doMeasuresCommand)
                    gRoutes.doMeasuresCommand (EDIT_CMD_KEY_SIGNATURE, -1);
                break;
            case CScoreHitTest::HIT_METER:
                if (gRoutes.doMeasuresCommand)
                    gRoutes.doMeasuresCommand (EDIT_CMD_TIME_SIGNATURE, -1);
                break;
            case CScoreHitTest::HIT_LARGE_METER:
                if (gRoutes.doCommand)
                    gRoutes.doCommand (EDIT_CMD_SYSTEM_AREA, -1);
                break;
            default:
                if (item->GetType() == LYRIC_OBJ)
                {
                    if (gPageEditLinks.selectLyricsToolBox)
                        gPageEditLinks.selectLyricsToolBox();
                    PageTextEntry::OpenLyricEditor (pane);
                    return true;
                }
                item->EditAction();
                break;
        }
        CSelect::Of (*score).CountItems();
        return true;
    }

    if (pane.m_hitKind == CScoreHitTest::HIT_TITLE_BLOCK)
        return EditPageBlock (pane, true, gHitIndex);
    if (pane.m_hitKind == CScoreHitTest::HIT_HEADER_FOOTER)
        return EditPageBlock (pane, false, gHitIndex);
    return false;
}

// Expressions and divisi marks are placed; any other text kind opens the
// text task around the item (or a small box at the point).
CDragTask* PageEditing::EditTextAt (CPagePane& pane, juce::Point<int> point, CScoreItem* item)
{
    CScore* score = gScore;
    if (score == nullptr)
        return nullptr;
    const CMeasureGraphics::Scope measuring;
    const TToolState& tool = gToolState;
    if (tool.m_tool == 1 && tool.m_tab == 1 && (tool.m_code == 4 || tool.m_code == 5))
        return InsertExpressionAt (pane, point, AboveStaff (*score, point));
    EditTextItem (pane, point, item);
    return nullptr;
}

// The item's box (or a small box at the point) grown by a staff's tenth.
void PageEditing::EditTextItem (CPagePane& pane, juce::Point<int> point, CScoreItem* item)
{
    CScore* score = gScore;
    if (score == nullptr)
        return;
    const CMeasureGraphics::Scope measuring;
    const TToolState& tool = gToolState;
    juce::Rectangle<int> box;
    if (item != nullptr)
        item->GetBounds (box);
    else
    {
        int x = point.x;
        if (tool.m_code == 2)
            if (CBar* bar = score->m_context.GetBar (*score))
                x = bar->PosToX (0);
        box = { x, point.y - 10, 20, 20 };
    }
    const CStaff* staff = score->m_context.GetStaff (*score);
    const int margin = staff != nullptr ? static_cast<int> (staff->Scale (100.0f, 0) * 0.0625f) : 0;
    TPageEditRequest request;
    request.name = "Edit Text";
    request.box = GrowToTopLevel (pane, box, margin);
    request.pane = &pane;
    request.item = item;
    request.point = point;
    request.textType = tool.m_code;
    if (gPageEditLinks.editText)
        gPageEditLinks.editText (request);
    pane.repaint();
}

// Shift: the menu's expression placed now; otherwise the library entry or
// the divisi mark as the press's task.
CDragTask* PageEditing::InsertExpressionAt (CPagePane& pane, juce::Point<int> point, bool above)
{
    CScore* score = gScore;
    const TToolState& tool = gToolState;
    if (score == nullptr || tool.m_tool != 1 || tool.m_tab != 1)
        return nullptr;

    if (tool.m_code == 4 && gShiftDown)
    {
        TExprAttributes record {};
        const juce::Point<int> screen = pane.localPointToGlobal (point);
        const int chosen = ChooseExpression (screen, true, false);
        if (chosen == 1)
        {
            if (gPageEditLinks.expressionDefaults)
                gPageEditLinks.expressionDefaults (record, score->m_context.m_track, score->m_context.m_staff);
            if (! gPageEditLinks.editExpression || ! gPageEditLinks.editExpression (record, "New Expression", { screen.x, screen.y, 10, 10 }))
                return nullptr;
        }
        else if (chosen >= 2)
            record = RecordFromLibrary (chosen - 2);
        else
            return nullptr;
        PlaceExpressionNow (record, above, point);
        return nullptr;
    }

    if (tool.m_code == 4)
        return new CInsertExpression (RecordFromLibrary (tool.m_sub), above);
    if (tool.m_code == 5)
    {
        TExprAttributes record {};
        record.hasText = 1;
        const juce::String divisi = gPageEditLinks.divisiText ? gPageEditLinks.divisiText() : juce::String();
        const juce::String text = divisi.substring (0, TExprAttributes::TEXT_SIZE - 1);
        std::strncpy (record.text, text.toRawUTF8(), TExprAttributes::TEXT_SIZE - 1);
        record.unisonType = static_cast<std::uint8_t> (tool.m_extractKind);
        return new CInsertExpression (record, above);
    }
    return nullptr;
}

// "New Expression" or "Remove", a separator, then the library by name.
TContextMenu PageEditing::BuildExpressionMenu (bool withNew, bool withRemove)
{
    TContextMenu menu;
    int id = 1;
    if (withNew || withRemove)
    {
        menu.emplace_back (1, juce::translate (withNew ? "New Expression" : "Remove"));
        // A new expression is made in the expression dialog.
        menu.back().enabled = ! withNew || static_cast<bool> (gPageEditLinks.editExpression);
        menu.emplace_back();
        id = 2;
    }
    for (int i = 0; i < CountExpressions(); ++i)
    {
        TContextMenuEntry entry (id + i, GetExpression (i).GetName());
        entry.enabled = withNew || ! gPageEditLinks.isDivisiName || ! gPageEditLinks.isDivisiName (entry.text);
        menu.push_back (entry);
    }
    return menu;
}

// At most (int) (√n × 0.5) columns for n entries.
int PageEditing::ChooseExpression (juce::Point<int> screen, bool withNew, bool withRemove)
{
    const TContextMenu menu = BuildExpressionMenu (withNew, withRemove);
    const int columns = static_cast<int> (std::sqrt (static_cast<double> (menu.size())) * 0.5);
    return gPageEditLinks.runExpressionMenu ? gPageEditLinks.runExpressionMenu (menu, screen, columns) : 0;
}

// The chart grid above the first system, else a bar item at the note.
void PageEditing::DropChordSymbol (CPagePane& pane, const CGuitarFrame& frame, juce::Point<int> point)
{
    CScore* score = gScore;
    if (score == nullptr)
        return;
    TScoreContext& context = score->m_context;
    context.m_pView = &pane;
    context.m_page = pane.GetPageIndex();
    score->HitTest (point, context);
    CPage* page = pane.FindPage (score);
    if (page == nullptr)
        return;
    CRect chart;
    const int rowUnits = page->GetLegendRect (chart);
    if (point.y < chart.m_y)
        return;

    CGuitarFrame placed = frame;
    const bool inChart = ! score->IsLinearView() && context.m_system == 0 && score->m_settings.showLegend
                      && point.x >= chart.m_x && point.x < chart.m_x + chart.m_width
                      && point.y < chart.m_y + chart.m_height;
    if (inChart)
    {
        const int h = std::max (1, static_cast<int> (score->ScoreToViewF (static_cast<float> (rowUnits))));
        const int below = point.y - chart.m_y;
        const int row = below < h ? 0 : below < 2 * h ? 1 : CHART_LAST_ROW;
        const int column = std::max (1, static_cast<int> (score->ScoreToViewF (static_cast<float> (CHART_COLUMN))));
        placed.m_slot = 0;
        placed.m_clock = 0;
        placed.m_vOffset = static_cast<std::int16_t> (CHART_ROW * (row + 1));
        placed.m_hOffset = static_cast<std::int16_t> (CHART_COLUMN * ((point.x - chart.m_x) / column) + CHART_COLUMN / 2);
        CScore::SetPageItemPage (placed, pane.GetPageIndex());
        CScoreTask* task = CreateNamedUndoTask ("Insert Chord Symbol");
        if (task == nullptr)
            return;
        task->SetRepaintPage (true);
        task->SavePageItems();
        score->AddPageItem (placed);
        pane.repaint();
        return;
    }

    if (CTrkBar* at = context.GetTrkBar (*score))
    {
        int clef = 0;
        int key = 0;
        CTrkBarKeys (*at).GetClefAndKey (context.m_hPos, context.m_staff, clef, key, nullptr);
        placed.FlipEnharmonic (key);
    }
    const CStaff* staff = context.GetStaff (*score);
    const int fontSize = staff != nullptr ? staff->m_fontSize : 0;
    score->HitTest (point.translated (fontSize / 2, 0), context);
    CTrkBar* trkBar = context.GetTrkBar (*score);
    CBar* bar = context.GetBar (*score);
    if (trkBar == nullptr || bar == nullptr)
        return;
    placed.m_pageNumber = -1;
    // The lowest of the staff's further chord rows that the point lies
    // below, else the first row.
    placed.m_row = 0;
    if (staff != nullptr)
        for (int row = 1; row < std::min (staff->m_numChordRows, static_cast<int> (CStaff::NUM_CHORD_ROWS)); ++row)
            if (staff->OffsetToY (staff->m_chordVOffsets[row] + 100, 0) < point.y)
                placed.m_row = static_cast<std::uint8_t> (row);
    int slot = context.m_hPos;
    int clock = static_cast<int> (context.m_clock);
    const int width = std::max (1, bar->PosToX (1024) - bar->PosToX (0));
    const int tolerance = (2 * fontSize * 1024 + width / 2 - 1) / width;
    if (CBarItem* head = CTrkBarSearch (*trkBar).FindHeadAtSlot (TItemSV { context.m_staff, -1 }, slot, tolerance, false))
    {
        slot = head->m_slot;
        clock = head->m_clock;
    }
    if (PageTextEntry::CreateBarUndoTask ("Insert Chord Symbol", context.m_track, context.m_measure) == nullptr)
        return;
    placed.m_slot = static_cast<std::int16_t> (std::clamp (slot, 0, LAST_SLOT));
    placed.m_clock = static_cast<std::int16_t> (std::max (0, clock));
    placed.SetStaff (context.m_staff);
    placed.SetMarked (true);
    trkBar->InsertItem (placed, false);
    pane.repaint();
}

// Hit-tested, then placed above or below the staff at once.
void PageEditing::DropExpression (CPagePane& pane, const TExprAttributes& record, juce::Point<int> point)
{
    CScore* score = gScore;
    if (score == nullptr)
        return;
    score->m_context.m_pView = &pane;
    score->m_context.m_page = pane.GetPageIndex();
    score->HitTest (point, score->m_context);
    PlaceExpressionNow (record, AboveStaff (*score, point), point);
}

// The library entry as the expression dialog's record.
TExprAttributes PageEditing::RecordFromLibrary (int index)
{
    return CExpression::AttributesOf (GetExpression (index));
}

// Double clicks, the text editor and the Shift-click expression.
void PageEditing::InstallPageEditing()
{
    gPageMouseLinks.doubleClickEdit = [] (CPagePane& pane, juce::Point<int> point) {
        CScore* score = gScore;
        return DoubleClickEdit (pane, point, score != nullptr ? AsItem (score->m_context.m_pItem) : nullptr);
    };
    gPageMouseLinks.editText = [] (CPagePane& pane, juce::Point<int> point) {
        CScore* score = gScore;
        return EditTextAt (pane, point, score != nullptr ? AsItem (score->m_context.m_pItem) : nullptr);
    };
    gPageMouseLinks.insertExpression = [] (CPagePane& pane, juce::Point<int> point, bool above) {
        InsertExpressionAt (pane, point, above);
    };
    gPageMenuLinks.editText = [] (CPagePane& pane, juce::Point<int> point) { EditTextAt (pane, point, nullptr); };
    gPageMenuLinks.insertExpression = [] (CPagePane& pane, juce::Point<int> point, bool above) {
        InsertExpressionAt (pane, point, above);
    };
}
