#pragma once

// "Reverse Pitches": each collected note keeps its rhythm and its
// unselected heads and takes the selected heads' pitches of the note at
// the mirrored place in the collection.

#include "tasks/edit/CReverseTask.h"

class CReversePitchTask : public CReverseTask
{
public:
    void Reverse() override;
};
