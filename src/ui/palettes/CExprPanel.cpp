#include "ui/palettes/CExprPanel.h"
#include "render/SaturatedShort.h"

#include "commands/PanelItemCommands.h"
#include "model/items/AlertLinks.h"
#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "platform/AsciiCase.h"
#include "prefs/TPrefs.h"
#include "render/CRect.h"
#include "render/FontTable.h"
#include "ui/palettes/CToolBox.h"
#include "ui/panels/CDragExprFrame.h"

#include <algorithm>

namespace
{
    // The separator line's colour: steel blue brightened by half.
    constexpr juce::uint32 EXPRPANEL_STEEL_BLUE = 0xff4682b4;
}

// The three buttons; nothing selected.
CExprPanel::CExprPanel()
{
    AddButton (m_editButton, this, { 160, 26, 60, 20 }, 0, TRANS ("Edit"));
    AddButton (m_deleteButton, this, { 90, 26, 60, 20 }, 0, TRANS ("Delete"));
    AddButton (m_insertButton, this, { 20, 26, 60, 20 }, 0, TRANS ("Insert"));
    UpdateDeleteButton();
}

// Three columns centred under the buttons.
juce::Rectangle<int> CExprPanel::GetCellRect (int row) const
{
    return { m_columnWidth * (row % 3) + (getWidth() - 3 * m_columnWidth) / 2, m_rowHeight * (row / 3) + GRID_TOP,
             m_columnWidth, m_rowHeight };
}

// A user entry selected in a library that has it.
void CExprPanel::UpdateDeleteButton()
{
    const bool user = m_selected >= 0 && m_selected < CountExpressions()
                      && gExpressionLibrary[static_cast<std::size_t> (m_selected)].m_default == 0;
    m_deleteButton.setEnabled (user);
}

// See the header.
bool CExprPanel::CellsAnswered() const
{
    return ! InsertToolRefused();
}

// Factory entries first, then the user's; the separator at the first
// user cell.
void CExprPanel::LayOutRows()
{
    const int count = CountExpressions();
    m_names.clear();
    for (int k = 0; k < count; ++k)
        m_names.add (gExpressionLibrary[static_cast<std::size_t> (k)].GetName());
    m_rows.clear();
    m_separatorY = -1;
    int row = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < count; ++k)
        {
            const bool factory = gExpressionLibrary[static_cast<std::size_t> (k)].m_default != 0;
            if (factory != (pass == 0))
                continue;
            if (pass == 1 && m_separatorY < 0)
                m_separatorY = GetCellRect (row).getY();
            m_rows.emplace_back (row++, k);
        }
}

// A cell: the selection gradient or the cell colour, the outline, the
// text fitted in its font.
void CExprPanel::PaintCell (juce::Graphics& g, juce::Rectangle<int> cell, bool selected, const juce::String& text,
                            const TFontInfo& font, bool answered)
{
    const auto& theme = gPrefs.m_theme;
    if (selected)
    {
        const juce::Colour top (theme.toolBoxHiliteC);
        g.setGradientFill (juce::ColourGradient (top, 0.0f, static_cast<float> (cell.getY() - 2), top.darker (0.4f), 0.0f,
                                                 static_cast<float> (cell.getY()), false));
    }
    else
        g.setColour (juce::Colour (theme.toolBoxBackC));
    g.fillRect (cell);
    g.setColour (juce::Colour (theme.sectionFrameC));
    g.drawRect (cell.getX(), cell.getY(), cell.getWidth() + 1, cell.getHeight() + 1, 1);
    g.setColour (juce::Colour (selected ? theme.toolBoxSelTextC : theme.panelTextC));
    g.setFont (MakeFont (font));
    g.drawFittedText (text, cell.getX() + 3, cell.getY(), std::max (0, cell.getWidth() - 6),
                      std::max (0, cell.getHeight()), juce::Justification::centred, 1, 0.7f);
    if (! answered)
        CToolBox::DimWaitingCell (g, cell.reduced (1).toFloat());
}

// Without a score the bounds are taken as they are.
juce::Rectangle<int> CExprPanel::DragBounds (juce::Rectangle<int> bounds)
{
    if (gScore == nullptr)
        return bounds;
    const CRect view = CScore::RectToView (CRect { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() });
    return { view.m_x, view.m_y, view.m_width, view.m_height };
}

// Shift, Alt and Ctrl.
void CExprPanel::TakeModifiers (const juce::MouseEvent& event)
{
    gShiftDown = event.mods.isShiftDown();
    gAltDown = event.mods.isAltDown();
    gCtrlDown = event.mods.isCtrlDown();
}

// The grid with entry 0 selected when nothing is.
void CExprPanel::paint (juce::Graphics& g)
{
    CSectionPane::paint (g);
    if (m_selected == -1)
    {
        m_selected = 0;
        gToolState.m_sub = 0;
        UpdateDeleteButton();
    }
    LayOutRows();
    const bool answered = CellsAnswered();
    for (const auto& [row, k] : m_rows)
    {
        const TExpressionDef& entry = gExpressionLibrary[static_cast<std::size_t> (k)];
        TFontInfo font = entry.m_font;
        if (gPrefs.m_largeTools)
            font.m_size = SaturatedShort (font.m_size * 1.1);
        PaintCell (g, GetCellRect (row), k == m_selected, m_names[k], font, answered);
    }
    if (m_separatorY >= 0)
    {
        g.setColour (juce::Colour (EXPRPANEL_STEEL_BLUE).brighter (0.5f));
        g.fillRect ((getWidth() - 3 * m_columnWidth) / 2, m_separatorY, 3 * m_columnWidth + 1, 1);
    }
}

// Columns of a third of the inner width; the buttons over the columns.
void CExprPanel::resized()
{
    const int inner = getWidth() - 18;
    m_columnWidth = inner / 3;
    CButton* buttons[] = { &m_insertButton, &m_deleteButton, &m_editButton };
    for (int c = 0; c < 3; ++c)
        buttons[c]->setBounds (inner / 6 - 25 + c * m_columnWidth, 26, 70, 20);
    m_rowHeight = gPrefs.m_largeTools ? 24 : 20;
    LayOutRows();
}

// The cell pressed is the text tool's expression; a double click edits it,
// a single press readies its drag. Nothing while the cells wait.
void CExprPanel::mouseDown (const juce::MouseEvent& event)
{
    if (! CellsAnswered())
        return;
    gToolState.m_code = 4;
    if (gDragExprFrame != nullptr && gDragExprFrame->getParentComponent() == this)
        gDragExprFrame->PutAway();
    if (m_rows.empty())
        LayOutRows();
    int hit = -1;
    for (const auto& [row, k] : m_rows)
        if (GetCellRect (row).contains (event.getPosition()))
        {
            hit = k;
            break;
        }
    if (hit < 0)
        return;

    m_selected = hit;
    gToolState.m_sub = hit;
    CToolBox::SetMouseTool (TToolState::INSERT_TOOL);
    gToolState.m_kind = CToolBox::FIRST_TAB_KIND + 1;
    if (event.getNumberOfClicks() == 2)
    {
        const int edited = EditLibraryExpression (this, hit);
        if (edited >= 0)
            m_selected = edited;
    }
    else
    {
        UpdateDeleteButton();
        gExprDrag = GetExpression (hit);
        if (gDragExprFrame != nullptr)
        {
            gDragExprFrame->setBounds (DragBounds ({ getX() + getWidth(), event.y, m_columnWidth, m_rowHeight }));
            gDragExprFrame->setVisible (false);
            addChildComponent (gDragExprFrame.get());
        }
    }
    repaint();
}

// More than ten pixels from the press: the drag, in a window of its own.
void CExprPanel::mouseDrag (const juce::MouseEvent& event)
{
    TakeModifiers (event);
    if (event.getDistanceFromDragStart() <= DRAG_THRESHOLD || gDragExprFrame == nullptr
        || gDragExprFrame->getParentComponent() != this || gDragExprFrame->isVisible() || isDragAndDropActive())
        return;
    gDragExprFrame->setVisible (true);
    // The hand of the system's cursor font: the framework's own dragging hand
    // is decoded from an image whose reading goes out of bounds on Linux.
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The picture travels in a window of its own: a drag kept inside the
    // list would never reach the page.
    const juce::Image picture = gDragExprFrame->createComponentSnapshot (gDragExprFrame->getLocalBounds());
    startDragging (DRAG_DESCRIPTION, gDragExprFrame.get(), juce::ScaledImage (picture), true);
}

// The pane put away.
void CExprPanel::mouseUp (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (gDragExprFrame != nullptr && gDragExprFrame->getParentComponent() == this)
        gDragExprFrame->PutAway();
}

// The library's three actions.
void CExprPanel::buttonClicked (juce::Button* button)
{
    if (button == &m_insertButton)
    {
        m_selected = EditLibraryExpression (this, -1);
        if (m_onLibraryChanged)
            m_onLibraryChanged();
        UpdateDeleteButton();
    }
    else if (button == &m_deleteButton)
    {
        const bool yes = gAlertLinks.askYesNo != nullptr
                         && gAlertLinks.askYesNo (TRANS ("Remove Expression"),
                                                  TRANS ("Are you sure you want to remove the expression?"), {});
        if (! yes || m_selected < 0 || m_selected >= CountExpressions())
            return;
        RemoveExpression (m_selected);
        if (m_selected > 0)
            --m_selected;
        UpdateDeleteButton();
        SaveExpressionLibrary();
        if (m_onLibraryChanged)
            m_onLibraryChanged();
    }
    else if (button == &m_editButton)
    {
        const int edited = EditLibraryExpression (this, m_selected);
        if (edited >= 0)
            m_selected = edited;
    }
    LayOutRows();
    repaint();
}

// The typed-letters search at the current time.
bool CExprPanel::TypeAhead (const juce::KeyPress& key)
{
    return TypeAhead (key, juce::Time::currentTimeMillis());
}

// The first entry with the longest prefix of the letters typed so far.
bool CExprPanel::TypeAhead (const juce::KeyPress& key, juce::int64 nowMs)
{
    if (key.getModifiers().isAltDown() || key.getModifiers().isCtrlDown() || gAltDown || gCtrlDown)
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::backspaceKey || code == juce::KeyPress::escapeKey || code == juce::KeyPress::spaceKey
        || code == juce::KeyPress::deleteKey)
    {
        m_typed.clear();
        return false;
    }
    if (nowMs > m_typedDeadline)
        m_typed.clear();
    m_typedDeadline = nowMs + TYPE_AHEAD_MS;
    m_typed << juce::String::charToString (key.getTextCharacter());

    if (m_names.size() != CountExpressions())
        LayOutRows();
    int match = -1;
    int best = 0;
    for (int length = 1; length <= m_typed.length(); ++length)
        for (int k = 0; k < m_names.size(); ++k)
            if (length > best && AsciiCase::StartsWith (m_names[k], m_typed.substring (0, length)))
            {
                match = k;
                best = length;
            }
    if (match >= 0)
    {
        m_selected = match;
        gToolState.m_sub = match;
        UpdateDeleteButton();
        repaint();
    }
    return true;
}
