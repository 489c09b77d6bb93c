#pragma once

// "Reverse Rhythms": the collected notes keep their pitches in their order
// and take the rhythm of the notes in reverse order, laid out one after
// another from the first note's clock, running on into the next measure
// when a measure is full.

#include "tasks/edit/CReverseTask.h"

class CReverseRhythmTask : public CReverseTask
{
public:
    void Reverse() override;
};
