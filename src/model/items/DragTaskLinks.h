#pragma once

// What a press on a bar item starts: the items choose the kind of drag
// task by the part they were hit on, and the task module above makes it.

class CDragTask;

// The drag tasks an item can ask for.
enum class TDragTaskKind
{
    plain,          // the item moves by its own drag operations
    note,           // a note head or raw note: pitch, time, velocity
    mark,           // a note's or rest's mark
    accidental,     // a head's accidental
    stem,           // a note's stem
    beam,           // a beam and the tuplets on it
    pedal,          // a piano pedal or one of its change points
};

// Installed by the tasks at start-up; without it no item makes a task.
struct TDragTaskLinks
{
    CDragTask* (*create) (TDragTaskKind kind) = nullptr;
};

extern TDragTaskLinks gDragTaskLinks;

// Removes the link.
void ResetDragTaskLinks();
