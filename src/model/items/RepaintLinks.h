#pragma once

// Where areas to repaint go: the displayed score's running edit task (which
// repaints them when it finishes) and the selection's repaint list of a
// page. The edit-task and selection modules install the entries; until they
// do, an area queued for repaint is dropped.
//
// Rectangles are in view units of the page they lie on.

#include <juce_graphics/juce_graphics.h>

class CScore;

// The kind of repaint record an item or track-bar queues: an area of a page.
constexpr int AREA_REPAINT_KIND = 8;

struct TRepaintLinks
{
    // Hands a repaint record (kind, page number, value, area) to the
    // score's running edit task; nothing when no task is running.
    void (*addTaskRecord) (CScore* score, int kind, int page, int value, const juce::Rectangle<int>& area) = nullptr;
    // Adds an area to the selection's repaint list of a page.
    void (*addSelectionRect) (CScore* score, int page, const juce::Rectangle<int>& area) = nullptr;
    // Empties the selection's repaint list (before an edit task runs).
    void (*clearSelectionRects) (CScore* score) = nullptr;
};

extern TRepaintLinks gRepaintLinks;

// Queues an area of a page of the score for repainting through both
// entries (a task record of the kind given); nothing without a score.
void QueueRepaint (CScore* score, int kind, int page, const juce::Rectangle<int>& area);

// Removes the installed entries.
void ResetRepaintLinks();
