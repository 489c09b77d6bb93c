#pragma once

#include "model/items/TExpressionDef.h"
#include "ui/controls/CPane.h"

#include <memory>
#include <optional>

struct TExprAttributes;

// The pane that carries an expression while a technique button of the
// inspector's "Expressions" page is dragged to the page view: it draws its
// record's text in the record's font at the score's zoom, the framework's
// drag shows a picture of it, and the page view takes its record where the
// "ExprDrop" drag ends. One pane, gDragExprFrame, serves every technique
// button; its record is gExprDrag.
class CDragExprFrame : public CPane
{
public:
    // The narrowest the text is squeezed to fit the pane.
    static constexpr float MIN_HORIZONTAL_SCALE = 0.7f;

    CDragExprFrame();

    // The record's text, left-justified on one line, fitted into the pane.
    void paint (juce::Graphics& g) override;

    // Hidden and in no parent.
    void PutAway();

    // A point size as the page view shows it: times 4 while printing, else
    // (zoom percent + 25) x size / 100 (zoom 100 without a score).
    static float ViewSize (int size);
};

// The record the technique buttons fill at each press (an entry of the
// expression library's form: text, font and playback fields).
extern TExpressionDef gExprDrag;

// The one drag pane of the technique buttons, made at start-up.
extern std::unique_ptr<CDragExprFrame> gDragExprFrame;

// Makes the drag pane when there is none.
void MakeDragExprFrame();
// The drag pane gone and gExprDrag cleared, as before start-up.
void DeleteDragExprFrame();

// The expression a drop from a source carries: gExprDrag as the record the
// page view inserts when the source is the drag pane, nothing otherwise.
std::optional<TExprAttributes> DraggedExpression (juce::Component* source);
