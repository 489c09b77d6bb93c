#pragma once

// The drag task that draws a selection rectangle on the page and selects by
// it: the select tool's "Drag", the erase tool's "Erase" (whose click
// command, Clear, then acts on what was selected) and the rectangle of the
// graphic export. It never files itself. At the release the selection's
// own click and rectangle logic runs, and, for a plain rectangle (no tool
// command), every staff whose box lies wholly inside the rectangle is
// selected over every measure.

#include "tasks/core/CDragTask.h"

// The page index (of the task's context) the rectangle was begun on.
extern int gDragRectPage;

// Clears the rectangle's page.
void ResetDragSelectGlobals();

class CDragSelect : public CDragTask
{
public:
    // The forms a press creates.
    enum class TForm
    {
        Select,          // "Drag", with the pressed item
        Erase,           // "Erase", click command Clear (8467)
        GraphicExport,   // "Drag", no item; the page view exports the rectangle
    };
    static constexpr int CLEAR_COMMAND = 8467;

    // Begins on gScore in the given form; the item is used by Select only.
    explicit CDragSelect (TForm form = TForm::Select, CScoreItem* item = nullptr);
    // Begins on gScore under another name with the pressed item, for the
    // tools built on the rectangle.
    CDragSelect (const juce::String& name, CScoreItem* item);

    // Starts an empty rectangle at the press.
    void OnMouseDown (TDragInfo& drag) override;
    // Spans the rectangle from the press to the pointer, repainting the old
    // and the new area.
    void OnMouseDrag (TDragInfo& drag) override;
    // Selects by the click or the rectangle and by whole staves; files nothing.
    void OnMouseUp (TDragInfo& drag) override;

    // The half-space count a staff's box reaches above its top line for a
    // line map: 2 for five lines, otherwise from the highest line present.
    static int LinesAboveTop (std::uint16_t lineMap);

protected:
    // Selects every staff whose box lies wholly inside gDragRect.
    void SelectWholeStaves();
};
