#pragma once

// What the edit actions of notes, rests and key signatures (a double-click
// on them) ask of the command router above this layer. Installed once by
// InstallProgramLinks; an empty entry makes the action do nothing.

#include <functional>
#include <vector>

struct CBarItem;

struct TEditActionLinks
{
    // The command router's DoCommand: a command id and its parameter.
    std::function<void (int id, int parameter)> doCommand;
    // The marks of a note or rest edited ("Edit Mark") when the page view's
    // last hit was on its marks.
    std::function<void (CBarItem& item)> editMarks;
    // In a part score, an item's new placement recorded as the main
    // score's part alteration of it (index and values are the item's).
    std::function<void (const CBarItem& item, int index, const std::vector<int>& values)> recordPartAlteration;
};

extern TEditActionLinks gEditActionLinks;

// The entries empty.
void ResetEditActionLinks();
