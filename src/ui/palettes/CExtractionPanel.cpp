#include "ui/palettes/CExtractionPanel.h"
#include "render/SaturatedShort.h"

#include "model/items/TExpressionDef.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "render/UiNameTables.h"
#include "ui/palettes/CExprPanel.h"
#include "ui/palettes/CToolBox.h"
#include "ui/panels/CDragExprFrame.h"

#include <algorithm>

namespace
{
    constexpr int EXTRACTION_TOP = 30;
    constexpr int EXTRACTION_DRAG = 0;   // any movement starts the drag
}

// 0, 1, then one less.
int CExtractionPanel::KindOfCell (int cell)
{
    return cell >= 2 ? cell - 1 : cell;
}

// The reverse of KindOfCell (the first cell of kind 1).
int CExtractionPanel::CellOfKind (int kind)
{
    if (kind < 0 || kind >= NUM_KINDS)
        return -1;
    return kind >= 2 ? kind + 1 : kind;
}

// The program's list of the words.
juce::String CExtractionPanel::CellText (int cell)
{
    const auto words = GetExtractionWords();
    return cell >= 0 && cell < static_cast<int> (words.size()) ? juce::String (words[static_cast<std::size_t> (cell)])
                                                               : juce::String();
}

// Three columns centred in the section.
juce::Rectangle<int> CExtractionPanel::GetCellRect (int cell) const
{
    return { m_columnWidth * (cell % 3) + (getWidth() - 3 * m_columnWidth) / 2,
             m_rowHeight * (cell / 3) + EXTRACTION_TOP, m_columnWidth, m_rowHeight };
}

// See the header.
bool CExtractionPanel::CellsAnswered() const
{
    return ! InsertToolRefused();
}

// The cells as the expression list draws them, in the measure text's
// default font; the selection is the text tool's text.
void CExtractionPanel::paint (juce::Graphics& g)
{
    CSectionPane::paint (g);
    if (m_selectedCell < 0)
    {
        m_selectedCell = 0;
        gToolState.m_sub = 0;
    }
    TFontInfo font = gPrefs.m_fonts[PREF_FONT_BAR_TEXT];
    if (gPrefs.m_largeTools)
        font.m_size = SaturatedShort (font.m_size * 1.1);
    const bool answered = CellsAnswered();
    for (int cell = 0; cell < NUM_CELLS; ++cell)
        CExprPanel::PaintCell (g, GetCellRect (cell), cell == m_selectedCell, CellText (cell), font, answered);
}

// Row height and column width.
void CExtractionPanel::resized()
{
    m_rowHeight = gPrefs.m_largeTools ? 24 : 20;
    m_columnWidth = (getWidth() - 18) / 3;
}

// The cell pressed becomes the text tool's word and the drag's record;
// nothing while the cells wait.
void CExtractionPanel::mouseDown (const juce::MouseEvent& event)
{
    if (! CellsAnswered())
        return;
    int hit = -1;
    for (int cell = 0; cell < NUM_CELLS && hit < 0; ++cell)
        if (GetCellRect (cell).contains (event.getPosition()))
            hit = cell;
    if (hit < 0)
        return;

    m_selectedCell = hit;
    gToolState.m_sub = hit;
    CToolBox::SetMouseTool (TToolState::INSERT_TOOL);
    gToolState.m_kind = CToolBox::FIRST_TAB_KIND + 1;
    gToolState.m_extractKind = KindOfCell (hit);

    gExprDrag = TExpressionDef {};
    gExprDrag.Init();
    gExprDrag.m_font = gTextFont;
    gExprDrag.SetName (CellText (hit));
    gExprDrag.m_unisonType = static_cast<std::uint8_t> (KindOfCell (hit));
    if (gDragExprFrame != nullptr)
    {
        gDragExprFrame->setBounds (CExprPanel::DragBounds ({ getX() + getWidth(), event.y, m_columnWidth, m_rowHeight }));
        addAndMakeVisible (gDragExprFrame.get());
    }
    repaint();
}

// Any movement drags the word, in a window of its own.
void CExtractionPanel::mouseDrag (const juce::MouseEvent& event)
{
    CExprPanel::TakeModifiers (event);
    if (gDragExprFrame == nullptr || gDragExprFrame->getParentComponent() != this || isDragAndDropActive()
        || event.getDistanceFromDragStart() < EXTRACTION_DRAG)
        return;
    // The hand of the system's cursor font: the framework's own dragging hand
    // is decoded from an image whose reading goes out of bounds on Linux.
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The picture travels in a window of its own: a drag kept inside this
    // section would never reach the page.
    const juce::Image picture = gDragExprFrame->createComponentSnapshot (gDragExprFrame->getLocalBounds());
    startDragging (CExprPanel::DRAG_DESCRIPTION, gDragExprFrame.get(), juce::ScaledImage (picture), true);
}

// The pane put away.
void CExtractionPanel::mouseUp (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (gDragExprFrame != nullptr && gDragExprFrame->getParentComponent() == this)
        gDragExprFrame->PutAway();
}
