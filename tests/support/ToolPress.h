#pragma once

// A press of a mouse tool as the page view makes it: the pressed place made
// the score's current position (measure, slot, clock, staff position and
// page point, as its hit test leaves them), and the tool driven through its
// press, moves and release and then filed or deleted.

#include "model/items/ItemTypes.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

struct CBarItem;
class CDragTask;
class CScore;

namespace ToolPress
{
    // Makes a slot and staff position of a measure of a track the current
    // place; answers its page point.
    juce::Point<int> PressAt (CScore& score, int bar, int slot, int staffPos, int track = 0);

    // The press, each move and the release at the last point, then
    // CDragTask::FileReleasedTask; answers whether the task was filed.
    bool Drive (CDragTask* task, juce::Point<int> press, const std::vector<juce::Point<int>>& moves = {});

    // The live items of a type in a measure of a track.
    std::vector<CBarItem*> ItemsOf (CScore& score, int bar, TItemType type, int track = 0);
}
