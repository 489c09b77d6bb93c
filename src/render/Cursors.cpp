#include "render/Cursors.h"

#include "render/BundledResources.h"

std::array<juce::MouseCursor, NUM_CURSOR_SLOTS> gCursors;
juce::Component::SafePointer<juce::Component> gCursorComponent;
juce::MouseCursor gCurrentCursor;

namespace
{
    const TCursorPicture kCursorPictures[] = {
        { 2, "CrossHairCursor_png", 9, 7 },
        { 3, "EraserCursor_png", 9, 9 },
        // The framework's own dragging hand is decoded on Linux by its GIF
        // reader, which reads outside its table; the program's drag picture
        // stands in for it.
        { 4, "DragCursor_png", 9, 9 },
        { 5, "ScaleCursor_png", 9, 9 },
        { 6, "ZoomInCursor_png", 9, 9 },
        { 7, "ZoomOutCursor_png", 9, 9 },
        { 9, "DragStartCursor_png", 9, 9 },
        { 10, "DragCursorLarge_png", 9, 9 },
        { 11, "DragEndCursor_png", 9, 9 },
    };
}

// Looks the slot up in the picture table.
TCursorPicture GetCursorPicture (int slot)
{
    for (const auto& entry : kCursorPictures)
        if (entry.slot == slot)
            return entry;

    return { slot, nullptr, 0, 0 };
}

// The twelve made cursors; a slot that held one lets it go first.
void CreateCursors()
{
    ReleaseCursors();
    gCursors[0] = juce::MouseCursor (juce::MouseCursor::NoCursor);
    gCursors[1] = juce::MouseCursor();
    gCursors[8] = juce::MouseCursor (juce::MouseCursor::IBeamCursor);

    for (const auto& entry : kCursorPictures)
        gCursors[static_cast<size_t> (entry.slot)]
            = juce::MouseCursor (LoadResourceImage (entry.picture), entry.hotSpotX, entry.hotSpotY, 1.0f);
}

// Lets the made cursors go in their release order.
void ReleaseCursors()
{
    for (const int slot : { 0, 1, 8, 4, 2, 3, 9, 10, 11, 5, 6, 7 })
        gCursors[static_cast<size_t> (slot)] = juce::MouseCursor();
}

// Sets the slot's cursor and shows it now; remembers the component.
void SetCursor (juce::Component* component, int slot)
{
    if (component == nullptr)
    {
        const auto mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        component = juce::Desktop::getInstance().findComponentAt (mouse);

        if (component == nullptr)
            return;
    }

    gCursorComponent = component;

    if (slot >= 0 && slot < NUM_MADE_CURSORS)
    {
        component->setMouseCursor (gCursors[static_cast<size_t> (slot)]);
        component->updateMouseCursor();
    }

    gCurrentCursor = component->getMouseCursor();
}

// Every slot empty, nothing remembered.
void ResetCursorGlobals()
{
    for (auto& cursor : gCursors)
        cursor = juce::MouseCursor();

    gCursorComponent = nullptr;
    gCurrentCursor = juce::MouseCursor();
}
