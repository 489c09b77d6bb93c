#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The program's mouse cursors by slot, and the cursor a view set last.
//
// Slots: 0 invisible, 1 the default arrow, 2 cross-hair, 3 eraser,
// 4 dragging (the drag picture), 5 scale, 6 zoom in, 7 zoom out, 8 I-beam, 9 drag start,
// 10 large drag, 11 drag end; 12-19 stay empty (the default arrow).
constexpr int NUM_CURSOR_SLOTS = 20;
constexpr int NUM_MADE_CURSORS = 12;

extern std::array<juce::MouseCursor, NUM_CURSOR_SLOTS> gCursors;

// A slot drawn from a built-in picture, with its hot spot in pixels.
struct TCursorPicture
{
    int slot;
    const char* picture;
    int hotSpotX;
    int hotSpotY;
};

// The picture of a slot; null picture for slots made otherwise.
TCursorPicture GetCursorPicture (int slot);

// The component whose cursor SetCursor set last (not owned; null once it is
// gone) and the cursor it has since; the drag tasks put it back.
extern juce::Component::SafePointer<juce::Component> gCursorComponent;
extern juce::MouseCursor gCurrentCursor;

// Fills slots 0-11 from the built-in cursor pictures (start-up, once the
// framework runs).
void CreateCursors();

// Empties slots 0-11 (at shutdown, before the framework goes down).
void ReleaseCursors();

// Gives the component (or, for null, the one under the mouse; nothing when
// there is none) the cursor of a slot 0-11 at once; any other slot only
// records the component. Either way the component and its cursor now are
// remembered.
void SetCursor (juce::Component* component, int slot);

// Empties every slot and forgets the remembered component and cursor.
void ResetCursorGlobals();
