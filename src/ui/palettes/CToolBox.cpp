#include "ui/palettes/CToolBox.h"

#include "commands/CommandRouter.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/TOpenScoreList.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"
#include "prefs/TPrefs.h"
#include "render/ToolIconStrips.h"
#include "render/UiNameTables.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/CDialog.h"
#include "ui/palettes/CToolPanel.h"

TToolBoxHost gToolBoxHost;

namespace
{
    constexpr int TOOLBOX_SYMBOLS_TAB = 0;
    // The icon's inset in its cell and its side in small cells.
    constexpr int TOOLBOX_ICON_INSET = 4;
    constexpr int TOOLBOX_SMALL_ICON_SIZE = 18;
    constexpr float TOOLBOX_BOX_CORNER = 4.0f;
    constexpr float TOOLBOX_GRID_CLIP_CORNER = 7.0f;

    // The first palette command of the kinds whose cells have one (0 none).
    int FirstCommandOfKind (int kind)
    {
        switch (kind)
        {
            case CToolBox::NOTES_KIND: return 0x5000;
            case CToolBox::GROUPS_KIND: return 0x5100;
            case CToolBox::ARTICULATIONS_KIND: return 0x5300;
            case CToolBox::ORNAMENTS_KIND: return 0x5200;
            default: return 0;
        }
    }

    // The group cells that apply to a selection: cell code, command.
    constexpr std::pair<int, int> TOOLBOX_GROUP_APPLY_COMMANDS[] = {
        { 0, 0x2572 }, { 1, 0x2570 }, { 2, 0x2574 }, { 3, 0x2573 }, { 4, 0x2576 },
        { 5, 0x2577 }, { 6, 0x2578 }, { 8, 0x3500 }, { 9, 0x3501 },
    };
    constexpr int TOOLBOX_HEAD_APPLY_COMMAND = 0x352F;
    constexpr int TOOLBOX_FRET_SYMBOL_APPLY_COMMAND = 0x352D;
    constexpr int TOOLBOX_FIRST_DYNAMIC_COMMAND = 0x5600;
    constexpr int TOOLBOX_FIRST_ORNAMENT_COMMAND = 0x5200;
    constexpr int TOOLBOX_FIRST_ARTICULATION_COMMAND = 0x5300;
    constexpr int TOOLBOX_FIRST_JAZZ_COMMAND = 0x5400;
    constexpr int TOOLBOX_FIRST_ENDING_CELL = 7;
    constexpr int TOOLBOX_FIRST_ENDING_COMMAND = 0x3409;
    // The staff position the command layer gives a dynamic applied from the
    // box (below the staff), in the context's first hit value.
    constexpr int TOOLBOX_DYNAMIC_PLACEMENT = -7;

    // The graphics cells that open a line-option menu instead of becoming
    // the tool.
    bool IsLineOptionCell (int kind, int cell)
    {
        return kind == CToolBox::GRAPHICS_KIND && cell >= 7 && cell <= 10;
    }

}

// Untitled, no cells until InitBox; a click leaves the focus where it is.
CToolBox::CToolBox()
{
    setMouseClickGrabsKeyboardFocus (false);
    setWantsKeyboardFocus (false);
}

// The fields first, then the size (which the cell size decides), the
// flags and codes, and the box's own controls last.
void CToolBox::InitBox (juce::Point<int> origin, int kind, int cellCount, int columns, int currentCell)
{
    m_kind = kind;
    m_cell = currentCell;
    m_sub = 0;
    m_bQuickCopy = false;
    m_bDetached = false;

    bool known = false;
    for (const auto& info : GetToolBoxInfos())
        known = known || info.kind == kind;

    if (known)
    {
        const auto info = FindToolBoxInfo (kind);
        setName (info.name);
        m_icons = ToolIconStrips::GetToolIconStrip (kind);
        m_iconMasks.clear();
    }

    m_count = juce::jlimit (0, MAX_CELLS, cellCount);
    m_columns = juce::jmax (1, columns);
    m_rows = (m_count + m_columns - 1) / m_columns;
    m_cellSize = GetCellSize();
    setBounds (origin.x, origin.y, m_columns * m_cellSize, GetHeight());

    m_selected.fill (0);
    m_enabled.fill (1);
    for (int i = 0; i < MAX_CELLS; ++i)
        m_codes[static_cast<size_t> (i)] = i;

    if (IsCell (m_cell))
        m_selected[static_cast<size_t> (m_cell)] = 1;

    AddControls();
    setMouseClickGrabsKeyboardFocus (false);
}

// Row-major, m_columns to a row.
juce::Rectangle<int> CToolBox::GetCellRect (int cell) const
{
    return { m_cellSize * (cell % m_columns), m_cellSize * (cell / m_columns), m_cellSize, m_cellSize };
}

// juce's contains() already takes the left and top edges in and the right
// and bottom edges out.
int CToolBox::HitCell (juce::Point<int> point) const
{
    for (int cell = 0; cell < m_count; ++cell)
    {
        if (GetCellRect (cell).contains (point))
            return m_codes[static_cast<size_t> (cell)] == EMPTY_CELL ? -1 : cell;
    }
    return -1;
}

// The copy is marked so that its clicks go to the tool panel's own box.
void CToolBox::CopyState (const CToolBox& from, CToolBox& to)
{
    to.m_selected = from.m_selected;
    to.m_enabled = from.m_enabled;
    to.m_sub = from.m_sub;
    to.m_cell = from.m_cell;
    to.m_bQuickCopy = true;
}

// A lit cell shows its highlight only where it means the current tool: in
// the current box, or in a box outside the panel.
void CToolBox::DrawCell (juce::Graphics& g, int cell)
{
    if (m_codes[static_cast<size_t> (cell)] == EMPTY_CELL)
        return;

    const auto& theme = gPrefs.m_theme;
    const auto rect = GetCellRect (cell);
    const int x = rect.getX() + 1;
    const int y = rect.getY() + 1;
    const bool lit = m_selected[static_cast<size_t> (cell)] != 0 && (m_bDetached || IsCurrentBox());

    if (lit)
    {
        const float top = static_cast<float> (y);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (theme.accentC), top,
                                                           juce::Colour (TTheme::Brighter (theme.accentC, 0.4f)),
                                                           top + static_cast<float> (m_cellSize) / 2.0f));
        g.fillRoundedRectangle (juce::Rectangle<int> (x, y, m_cellSize - 1, m_cellSize - 1).toFloat(), TOOLBOX_BOX_CORNER);
        g.setColour (juce::Colour (theme.toolBoxSelTextC));
    }
    else
        g.setColour (juce::Colour (theme.toolBoxTextC));

    DrawIcon (g, x, y, cell);
}

// The icons are monochrome masks: their alpha is filled with the colour
// the cell set.
void CToolBox::DrawIcon (juce::Graphics& g, int x, int y, int cell)
{
    const int code = m_codes[static_cast<size_t> (cell)];

    if (! m_icons.isValid() || code < 0 || (code + 1) * ICON_SIZE > m_icons.getWidth())
        return;

    const int side = m_cellSize == LARGE_CELL_SIZE ? ICON_SIZE : TOOLBOX_SMALL_ICON_SIZE;
    const juce::Image& mask = IconMask (code, side, g.getInternalContext().getPhysicalPixelScaleFactor());
    g.drawImage (mask, x + TOOLBOX_ICON_INSET, y + TOOLBOX_ICON_INSET, side, side, 0, 0, mask.getWidth(), mask.getHeight(),
                 true);
}

// Drawn in white through the strip's alpha, as a cell draws it in its colour.
const juce::Image& CToolBox::IconMask (int code, int side, float deviceScale)
{
    const int pixels = juce::jmax (1, juce::roundToInt (static_cast<float> (side) * deviceScale));
    juce::Image& mask = m_iconMasks[{ code, pixels }];

    if (! mask.isValid())
    {
        mask = juce::Image (juce::Image::ARGB, pixels, pixels, true);
        juce::Graphics g (mask);
        g.addTransform (juce::AffineTransform::scale (static_cast<float> (pixels) / static_cast<float> (side)));
        g.setColour (juce::Colours::white);
        g.drawImage (m_icons, 0, 0, side, side, code * ICON_SIZE, 0, ICON_SIZE, ICON_SIZE, true);
    }

    return mask;
}

// Rows times the cell size.
int CToolBox::GetHeight() const
{
    return m_rows * m_cellSize;
}

// The box's kind becomes the current one first, so that its section is
// marked before the cell is lit.
void CToolBox::SelectCell (int cell)
{
    if (m_kind != MIXER_KIND && gToolBoxHost.findBox)
        if (auto* box = gToolBoxHost.findBox (m_kind))
            box->repaint();

    if (IsCell (cell))
    {
        if (IsCell (m_cell))
            m_selected[static_cast<size_t> (m_cell)] = 0;
        m_selected[static_cast<size_t> (cell)] = 1;
        m_cell = cell;
        gToolState.m_sub = cell;
        gToolState.m_code = m_codes[static_cast<size_t> (cell)];
    }

    RepaintPageUnderMouse();
    repaint();
}

// The current tool is saved whole (and the box's own current cell with it)
// and put back after the command, so that applying never changes it.
void CToolBox::ApplyCell (int cell)
{
    const TToolState saved = gToolState;
    const auto savedSelected = m_selected;
    const int savedCell = m_cell;

    SelectCell (cell);
    ActivatePaletteKind (m_kind);

    int id = 0;
    int parameter = -1;
    if (gToolState.m_tool == TToolState::INSERT_TOOL && gToolState.m_tab == TOOLBOX_SYMBOLS_TAB
        && FindApplyCommand (gToolState.m_kind, gToolState.m_code, id, parameter))
    {
        if (gToolState.m_kind == DYNAMICS_KIND && gScore != nullptr)
        {
            auto& placement = gScore->GetContext().m_hitValues[0];
            const int before = placement;
            placement = TOOLBOX_DYNAMIC_PLACEMENT;
            CScore* score = gScore;
            SendCommand (id, parameter);
            if (gScore == score)
                score->GetContext().m_hitValues[0] = before;
        }
        else
            SendCommand (id, parameter);
    }

    m_selected = savedSelected;
    m_cell = savedCell;
    RestoreTool (saved);
    repaint();
}

// 30 or 28 pixels.
int CToolBox::GetCellSize() const
{
    return gPrefs.m_largeTools ? LARGE_CELL_SIZE : SMALL_CELL_SIZE;
}

// The position stays; the size follows the cell size.
juce::Rectangle<int> CToolBox::Layout()
{
    m_cellSize = GetCellSize();
    setBounds (getX(), getY(), m_columns * m_cellSize, GetHeight());
    return getBounds();
}

// An out-of-range current cell publishes code -1 (no tool).
int CToolBox::PublishTool()
{
    gToolState.m_kind = m_kind;
    gToolState.m_code = IsCell (m_cell) ? m_codes[static_cast<size_t> (m_cell)] : EMPTY_CELL;
    gToolState.m_sub = m_sub;
    return m_sub;
}

// Through the symbol page; a box without a page is never current.
bool CToolBox::IsCurrentBox() const
{
    return gToolBoxHost.currentBox && gToolBoxHost.currentBox() == this;
}

// Background, outline, then row by row the grid lines and the cells,
// clipped to the rounded box.
void CToolBox::paint (juce::Graphics& g)
{
    const auto& theme = gPrefs.m_theme;
    const auto bounds = getLocalBounds().toFloat();
    const juce::Colour grid (theme.sectionFrameC);

    g.setColour (juce::Colour (theme.toolBoxBackC));
    g.fillRoundedRectangle (bounds, TOOLBOX_BOX_CORNER);
    g.setColour (grid);
    g.drawRoundedRectangle (bounds.reduced (0.5f), TOOLBOX_BOX_CORNER, 1.0f);

    juce::Graphics::ScopedSaveState clipped (g);
    juce::Path clip;
    clip.addRoundedRectangle (bounds, TOOLBOX_GRID_CLIP_CORNER);
    g.reduceClipRegion (clip);

    for (int row = 0; row < m_rows; ++row)
    {
        const int top = row * m_cellSize;
        if (row > 0)
        {
            g.setColour (grid);
            g.fillRect (0, top, getWidth(), 1);
        }

        for (int column = 0; column < m_columns; ++column)
        {
            const int cell = row * m_columns + column;
            if (cell >= m_count)
                break;
            DrawCell (g, cell);
            const auto rect = GetCellRect (cell);
            if (! IsCellAnswered (cell))
                DimWaitingCell (g, rect.reduced (1).toFloat());
            g.setColour (grid);
            g.fillRect (rect.getRight(), top, 1, m_cellSize);
        }
    }

    const int gridBottom = m_rows * m_cellSize;
    if (gridBottom < getHeight() - 1)
    {
        g.setColour (grid);
        g.fillRect (0, gridBottom, getWidth(), 1);
    }
}

// See the header.
bool CToolBox::IsCellAnswered (int) const
{
    return m_kind == MIXER_KIND || ! InsertToolRefused();
}

// The box's background over the cell, so that its drawing shows through faded.
void CToolBox::DimWaitingCell (juce::Graphics& g, juce::Rectangle<float> cell, float cornerSize)
{
    g.setColour (juce::Colour (gPrefs.m_theme.toolBoxBackC).withAlpha (0.6f));
    if (cornerSize > 0.0f)
        g.fillRoundedRectangle (cell, cornerSize);
    else
        g.fillRect (cell);
}

// Outside any cell the tooltip goes; a code past the kind's name table
// has no name.
void CToolBox::mouseMove (const juce::MouseEvent& event)
{
    const int cell = HitCell (event.getPosition());

    if (cell < 0)
    {
        setTooltip ({});
        return;
    }

    const int code = m_codes[static_cast<size_t> (cell)];
    const auto names = GetPaletteItems (m_kind);
    juce::String tip = code < static_cast<int> (names.size()) ? juce::String (names[static_cast<size_t> (code)].name)
                                                               : juce::String();

    if (const int first = FirstCommandOfKind (m_kind); first != 0 && gToolPanelShellLinks.commandKeyText)
        tip += gToolPanelShellLinks.commandKeyText (first + code);

    setTooltip (tip);
}

// The press and its modifiers are kept for the menus and the tasks; a press
// on no cell does nothing more. The keys stay with the main view.
void CToolBox::mouseDown (const juce::MouseEvent& event)
{
    const int cell = HitCell (event.getPosition());
    m_downX = event.x;
    m_downY = event.y;
    gClickCount = event.getNumberOfClicks();
    gShiftDown = event.mods.isShiftDown();
    gAltDown = event.mods.isAltDown();
    gCtrlDown = event.mods.isCtrlDown();

    if (cell < 0 || ! IsCellAnswered (cell))
        return;

    CSelect* select = gScore != nullptr ? gScore->GetSelection() : nullptr;
    const bool applies = select != nullptr && select->HasSelection() && (gCtrlDown || (gAltDown && gShiftDown));

    if (applies)
        ApplyAtSelection (cell);
    else
        SelectAsTool (cell);

    RepaintPageUnderMouse();
    if (gDialogFocusMainView != nullptr)
        gDialogFocusMainView();
}

// Only a modal pop-over that holds the box is closed.
void CToolBox::mouseUp (const juce::MouseEvent&)
{
    auto* modal = juce::Component::getCurrentlyModalComponent();

    if (modal != nullptr && modal->isParentOf (this))
        modal->exitModalState (1);
}

// The context is put back afterwards, so the apply leaves the cursor where
// it was; Ctrl is let go first so that the command does not read it as
// "all tracks".
void CToolBox::ApplyAtSelection (int cell)
{
    CScore* score = gScore;
    const TScoreContext savedContext = score->GetContext();
    const CSelect* select = score->GetSelection();

    if (select->m_firstBar >= 0)
        score->SetCurBar (select->m_firstBar, -1);

    gCtrlDown = false;
    ApplyCell (cell);

    if (gScore == score)
        score->GetContext() = savedContext;
}

// A detached box (a copy or the graphic editor's) leaves the transport's
// tool alone; the graphics' option cells open their menu instead.
void CToolBox::SelectAsTool (int cell)
{
    CToolBox* target = this;

    if (m_bQuickCopy)
        target = gToolBoxHost.findBox ? gToolBoxHost.findBox (m_kind) : nullptr;

    if (target == nullptr)
        return;

    target->SelectCell (cell);

    if (! m_bDetached && ! IsLineOptionCell (m_kind, cell))
        ActivatePaletteKind (m_kind);
}

// Groups by cell code, the marks and dynamics by code, the heads, guitar
// and jazz cells through their own commands, the bar lines' first ending.
bool CToolBox::FindApplyCommand (int kind, int code, int& id, int& parameter)
{
    parameter = -1;

    switch (kind)
    {
        case GROUPS_KIND:
            for (const auto& [cell, command] : TOOLBOX_GROUP_APPLY_COMMANDS)
            {
                if (cell == code)
                {
                    id = command;
                    return true;
                }
            }
            return false;
        case ARTICULATIONS_KIND: id = TOOLBOX_FIRST_ARTICULATION_COMMAND + code; return true;
        case ORNAMENTS_KIND: id = TOOLBOX_FIRST_ORNAMENT_COMMAND + code; return true;
        case HEADS_KIND: id = TOOLBOX_HEAD_APPLY_COMMAND; return true;
        case GUITAR_KIND:
        case JAZZ_KIND: id = TOOLBOX_FRET_SYMBOL_APPLY_COMMAND; return true;
        case DYNAMICS_KIND: id = TOOLBOX_FIRST_DYNAMIC_COMMAND + code; return true;
        case BARLINES_KIND:
            if (code != TOOLBOX_FIRST_ENDING_CELL)
                return false;
            id = TOOLBOX_FIRST_ENDING_COMMAND;
            parameter = 0;
            return true;
        default: return false;
    }
}

// Through the open scores, as every palette command goes.
void CToolBox::SendCommand (int id, int parameter)
{
    DoCommand (gOpenScores, id, parameter);
}

// The transport lights its button when it is there.
void CToolBox::SetMouseTool (int tool)
{
    if (gDocumentLinks.setTool)
    {
        gDocumentLinks.setTool (tool);
        return;
    }

    gToolState.m_tool = tool;
    gToolState.m_cursorState = -1;
}

// Only with a score open.
void CToolBox::RepaintPageUnderMouse()
{
    if (gScore != nullptr && gCurrentScoreViews.repaintPaneUnderMouse != nullptr)
        gCurrentScoreViews.repaintPaneUnderMouse();
}

// The transport's SetTool and the symbol page's FindBox both write the
// record, so it is assigned once more at the end.
void CToolBox::RestoreTool (const TToolState& saved)
{
    gToolState = saved;
    m_sub = saved.m_sub;

    if (saved.m_kind != MIXER_KIND && gToolBoxHost.findBox)
        gToolBoxHost.findBox (saved.m_kind);

    SetMouseTool (saved.m_tool);
    gToolState = saved;
}

// The tab of the kind takes the tool panel's slide; the dynamics flag of
// the context marks the page's dynamics baseline.
void ActivatePaletteKind (int kind)
{
    CToolBox::SetMouseTool (TToolState::INSERT_TOOL);
    gToolState.m_kind = kind;

    const int tab = kind > CToolBox::FIRST_TAB_KIND && kind <= CToolBox::FIRST_TAB_KIND + 3 ? kind - CToolBox::FIRST_TAB_KIND
                                                                                         : TOOLBOX_SYMBOLS_TAB;
    if (gToolPanelPane != nullptr)
        gToolPanelPane->SelectTab (tab, true);
    else
        gToolState.m_tab = tab;

    if (gScore == nullptr)
        return;

    const bool dynamics = gToolState.m_tool == TToolState::INSERT_TOOL && gToolState.m_tab == TOOLBOX_SYMBOLS_TAB
                          && gToolState.m_kind == CToolBox::DYNAMICS_KIND;
    auto& flag = gScore->GetContext().m_flags[TScoreContext::FLAG_DYNAMICS];

    if ((flag != 0) != dynamics && gDocumentLinks.repaintMainView)
        gDocumentLinks.repaintMainView();

    flag = dynamics ? 1 : 0;
}

// Every entry empty.
void ResetToolBoxHost()
{
    gToolBoxHost = TToolBoxHost {};
}
