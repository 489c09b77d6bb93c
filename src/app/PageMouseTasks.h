#pragma once

// The mouse tasks a press on a page starts, by tool: which task class each
// tool makes for what lies under the pointer (the pane's hit kind and grab
// flag, gMouseContext's item, gHitPart and gHitArea), under which undo name
// it is begun, and the few edits that happen at once instead (commands,
// selections, the parentheses toggle). A returned task is begun; the pane
// sends it the press, the drags and the release.

#include <juce_gui_basics/juce_gui_basics.h>

class CDragTask;
class CPagePane;
struct CScoreItem;

namespace PageMouseTasks
{
    // Command ids the factories run or hand to their tasks.
    constexpr int CMD_CLEAR = 0x2113;
    constexpr int CMD_BREAK_BARLINE = 0x3400;
    constexpr int CMD_DELETE_HEAD = 0x3402;
    constexpr int CMD_DELETE_MEASURE_ITEM = 0x3403;
    constexpr int CMD_DELETE_BRACKET = 0x3404;
    constexpr int CMD_DELETE_ENDING = 0x3405;
    constexpr int CMD_DELETE_ITEMS = 0x3406;
    constexpr int CMD_INSERT_BARLINE = 0x3421;
    // The strip left of a staff that reorders tracks with the hand, view units.
    constexpr int REORDER_STRIP = 100;
    // How near a barline the eraser breaks it, pixels.
    constexpr int BARLINE_REACH = 3;

    // The select and zoom tools: click counts, the group drag, the item's
    // own drag, else the task of the hit kind; none in a part score on a
    // note, rest or beam.
    CDragTask* CreateSelectTask (CPagePane& pane, const juce::MouseEvent& event, CScoreItem* item);
    // Title blocks (9), headers and footers (10), the instrumentation (11).
    CDragTask* CreatePageBlockTask (CPagePane& pane);
    // A staff's text row, "Reorder Tracks" left of a staff, else none (the
    // drags scroll the view).
    CDragTask* CreateHandTask (CPagePane& pane, const juce::MouseEvent& event);
    // The scaling drag of an item.
    CDragTask* CreateScaleTask (CScoreItem* item);
    // The insert tool by its kind and group.
    CDragTask* CreateInsertTask (CPagePane& pane, const juce::MouseEvent& event, CScoreItem* item);
    // Plain note entry: the note or rest of the tool at the press.
    CDragTask* CreateNoteTask (CScoreItem* item);
    // The line palette (group 1) by type.
    CDragTask* CreateLineTool (CPagePane& pane, CScoreItem* item);
    // The graphics palette (group 9) by type.
    CDragTask* CreateGraphicTool (CPagePane& pane, CScoreItem* item);
    // The barline and bracket palette (group 11) by type.
    CDragTask* CreateBarlineTool (CPagePane& pane);
    // The eraser: deletions at once, a staff taken from a track, a barline
    // broken, or the "Erase" rectangle; nothing on a part.
    CDragTask* CreateEraseTask (CPagePane& pane, const juce::MouseEvent& event, CScoreItem* item);
    // After a note entered with the mouse: a slot past the measure's end
    // moves the entry to the next measure (or stays at its end in the last
    // measure of the system or the score); unless keepPointer, the system
    // pointer moves to the entry position.
    void MovePointerToEntry (CPagePane& pane, bool keepPointer);
    // The clicked head's (or chord frame's) parentheses flipped as one
    // undoable step "Add Parentheses"; false when nothing was changed.
    bool ToggleParentheses (CScoreItem& item);
    // A note (or raw note) whose head flag is set: its heads are fret
    // numbers (head types 32-58), which a Ctrl-drag steps ("Set Note Head").
    bool HasFretHeads (const CScoreItem* item);
}
