#pragma once

// "Convert to Scale" (the parameter the scale, see gScaleOffsets): each
// selected head moves from the key's pitch at its position onto the scale,
// by the offset of that pitch's class. On the blues scale a note whose
// head comes out sharp is spelled with flats.

#include "tasks/core/CCruise.h"

class CPentatonicTask : public CCruise
{
public:
    // Moves the selected heads of a note onto the scale.
    void DoItem() override;
    // Accidentals and marked items laid out again.
    void EndPass() override;
};
