#include "ui/panels/CDragExprFrame.h"

#include "items/CExpression.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "prefs/TPrefs.h"

TExpressionDef gExprDrag {};
std::unique_ptr<CDragExprFrame> gDragExprFrame;

namespace
{
    // The size factor while printing.
    constexpr float DRAG_EXPR_PRINT_FACTOR = 4.0f;
    // The zoom is taken 25 percent larger on screen.
    constexpr int DRAG_EXPR_ZOOM_EXTRA = 25;
}

// Hidden, deaf to the mouse.
CDragExprFrame::CDragExprFrame()
{
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

// The page view's scale of a point size.
float CDragExprFrame::ViewSize (int size)
{
    if (gPrinting)
        return static_cast<float> (size) * DRAG_EXPR_PRINT_FACTOR;
    const int zoom = gScore != nullptr ? gScore->GetZoom() : 100;
    return static_cast<float> ((zoom + DRAG_EXPR_ZOOM_EXTRA) * size) / 100.0f;
}

// One line in the record's font at the view's size, squeezed to at most
// 0.7 of its width.
void CDragExprFrame::paint (juce::Graphics& g)
{
    const TFontInfo& info = gExprDrag.m_font;
    const juce::Font font = MakeArtistFont (info.m_id, ViewSize (info.m_size), info.m_style);
    g.setFont (font);
    g.setColour (juce::Colour (gPrefs.m_theme.panelTextC));
    g.drawFittedText (gExprDrag.GetName(), getLocalBounds(), juce::Justification::centredLeft, 1,
                      MIN_HORIZONTAL_SCALE);
}

// Out of the button it was shown in.
void CDragExprFrame::PutAway()
{
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

// One pane for the whole run.
void MakeDragExprFrame()
{
    if (gDragExprFrame == nullptr)
        gDragExprFrame = std::make_unique<CDragExprFrame>();
}

// Out of its parent first.
void DeleteDragExprFrame()
{
    gExprDrag = TExpressionDef {};
    if (gDragExprFrame == nullptr)
        return;
    gDragExprFrame->PutAway();
    gDragExprFrame.reset();
}

// Only the drag pane carries gExprDrag.
std::optional<TExprAttributes> DraggedExpression (juce::Component* source)
{
    if (source == nullptr || source != gDragExprFrame.get())
        return std::nullopt;
    return CExpression::AttributesOf (gExprDrag);
}
