#pragma once

// The pop-up menu of a score item (a right click in the page view): built
// as data from the current position (the clicked item, track, measure and
// voice), shown with the framework's pop-up menu, and the choice carried
// out: most ids go to DoCommand; duplicating the item to other staves,
// changing the enclosure of texts and changing a drum note's pitch are
// started here.

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

struct TScoreContext;

// One entry: a command (id above 0), a separator (id 0 and no submenu) or a
// submenu; a picture entry shows an enclosure shape instead of its text.
struct TContextMenuEntry
{
    TContextMenuEntry() = default;
    TContextMenuEntry (int entryId, const juce::String& entryText, bool isTicked = false, int shape = -1)
        : id (entryId), text (entryText), ticked (isTicked), enclosureShape (shape)
    {
    }

    int id = 0;
    juce::String text;
    bool ticked = false;
    bool enabled = true;
    int enclosureShape = -1;     // 0-10: drawn as a picture
    std::vector<TContextMenuEntry> submenu;

    bool IsSeparator() const { return id == 0 && submenu.empty(); }
};

using TContextMenu = std::vector<TContextMenuEntry>;

// The ids of the menu.
enum TContextMenuId
{
    CONTEXT_DUPLICATE_ABOVE = 1,
    CONTEXT_DUPLICATE_ALL_ABOVE = 2,
    CONTEXT_DUPLICATE_BELOW = 3,
    CONTEXT_DUPLICATE_ALL_BELOW = 4,
    CONTEXT_ENCLOSURE_SHAPE = 100,      // + shape 0-10 (3 not offered)
    CONTEXT_ENCLOSURE_NONE = 1000,
    CONTEXT_ENCLOSURE_THICKNESS = 2000, // + entry 0-11: code 16 + 4 x entry
    CONTEXT_DRUM_PITCH = 3000,          // + drum-map entry
    CONTEXT_PROPERTIES = 8548
};

// The width and height of an enclosure picture entry.
constexpr int ENCLOSURE_PICTURE_WIDTH = 60;
constexpr int ENCLOSURE_PICTURE_HEIGHT = 40;

// The menu for the current position of gScore (empty without a score or a
// clicked item). A drum note that was not selected is selected first. On a
// part every entry is disabled: each would edit the part's copy of the item.
TContextMenu BuildItemContextMenu (TScoreContext& context);

// Greys every entry of a menu, in its submenus too.
void DisableContextEntries (TContextMenu& menu);

// Carries out a chosen id; ids the menu does not offer do nothing, and
// nothing is done on a part.
void ActOnItemContextMenu (TScoreContext& context, int id);

// The framework's pop-up menu of the entries (pictures as image items).
juce::PopupMenu MakeItemContextPopup (const TContextMenu& menu);

// Builds the menu, shows it at the mouse and acts on the choice (nothing
// when it is dismissed).
void ShowItemContextMenu (TScoreContext& context);
