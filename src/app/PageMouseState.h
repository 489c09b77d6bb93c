#pragma once

// The program-wide state of the mouse on the page view, message thread
// only. The hit results the page view reads are the model's own hit
// globals: the found part is gHitPart, the found handle gHitArea (0 the
// item's body, 3 a mark, 14 an accidental), the found bar gHitBar and the
// found track-bar gFoundTrkBar; the click count is gClickCount (CSelect);
// the modifiers are gShiftDown, gAltDown, gCtrlDown (which gCopyDrag and
// gCommandDown repeat).

#include "model/score/TScoreContext.h"
#include "render/CRect.h"
#include "render/TFontInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CDragTask;
class CPagePane;
class CScore;

// The task of the press in progress, owned until the release files or
// deletes it; null between presses.
extern CDragTask* gDragTask;
// What the last press or hover hit test found (page, track, system,
// measure, staff, staff position, bar, track-bar, item, pane).
extern TScoreContext gMouseContext;
// Set while a command started by a release runs: hover hit tests wait.
extern bool gPageCommandRunning;

// What the page's mouse handling hands to the views and editors built
// beside or after it. Without an entry the step is skipped.
struct TPageMouseLinks
{
    // The context menu of a right-button release at a pane point.
    std::function<void (CPagePane& pane, juce::Point<int> point)> contextMenu;
    // The double-click edit at a pane point; answers whether it edited.
    std::function<bool (CPagePane& pane, juce::Point<int> point)> doubleClickEdit;
    // Zooms the view one step in (+1) or out (-1), or to a page rectangle
    // of a pane when the step is 0.
    std::function<void (int step, CPagePane& pane, juce::Rectangle<int> area)> zoom;
    // Scrolls the score view as a wheel movement.
    std::function<void (float dx, float dy)> scroll;
    // Opens the chord-symbol editor at a pane point.
    std::function<void (CPagePane& pane, juce::Point<int> point)> editChord;
    // Opens the lyric editor at the score context's position.
    std::function<void (CPagePane& pane)> editLyric;
    // Opens the text editor at a pane point on an item (or none); answers
    // the expression task the press then drives, or null.
    std::function<CDragTask* (CPagePane& pane, juce::Point<int> point)> editText;
    // The expression the Shift-click of the expression tool places at a
    // pane point, above the staff or not.
    std::function<void (CPagePane& pane, juce::Point<int> point, bool above)> insertExpression;
    // Saves the current page as a picture file, cut to the area (page
    // units) when it has a width and height, else the whole page.
    std::function<void (const CRect& area)> savePageImage;
    // The symbol chooser on the tool record's symbol font and glyph (both
    // read and written); false when cancelled. Without it the current
    // symbol is used.
    std::function<bool (TFontInfo& font, int& symbol)> chooseSymbol;
    // Chooses the text panel's type (0 measure, 1 system, 2 rehearsal,
    // 3 page text, 4 expression, 5 part-extraction word).
    std::function<void (int type)> selectTextType;
    // The drum box's instrument of a pitch, chosen for a pressed drum note.
    std::function<void (int pitch)> selectDrumInstrument;
    // Whether the chord panel's frame-editing option is on: a pressed
    // chord frame is then loaded into its frame editor
    // (gPageEditLinks.loadChordPanel).
    std::function<bool()> chordFramesEdited;
    // The graphic editor's data lane follows a pressed item of the given
    // type: a note shows its velocities, a MIDI data item the controllers.
    std::function<void (int itemType)> showItemData;
};

extern TPageMouseLinks gPageMouseLinks;

// Deletes a task left over, clears the mouse state and the links.
void ResetPageMouseState();

// Deletes the press's task when it works on the score (the score is going
// while the button is held).
void DropPressTaskOf (const CScore& score);
