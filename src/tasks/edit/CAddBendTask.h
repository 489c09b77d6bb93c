#pragma once

// "Add Bend" from the guitar palette's bend cells (the palette insert
// command 13613 while a bend cell is the tool): a bend of the cell's kind
// from each voice's first selected note to its last (or to the next note
// of a lone one). The slide cell (parameter 23) makes a slide, the cells
// after it the kinds two below their parameter; the tool's symbol style
// follows. The bend's points are spread over its width by kind.

#include "tasks/edit/CAddSlurTask.h"

class CAddBendTask : public CAddSlurTask
{
public:
    // The parameter of the slide cell, and the kind it gives.
    static constexpr int SLIDE_PARAMETER = 23;
    static constexpr int SLIDE_KIND = 32;

    // A bend of the parameter's kind at the context's position.
    void InitItem() override;
    // The points of a release, a hold or a dip placed along the width.
    void SetShape() override;

    // The bend kind of a cell's parameter.
    static int KindOf (int parameter);
};
