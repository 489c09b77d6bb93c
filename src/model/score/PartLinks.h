#pragma once

// What the part scores ask of modules built above the score: part
// extraction, the parts panel and the views. Each module installs its
// entries; an empty entry skips its step (without an extraction no part
// score can be shown, and showing a part returns to the full score).

#include <functional>
#include <memory>

class CScore;

struct TPartLinks
{
    // Builds the part score of record index of a main score (its tracks,
    // measures, systems and pages); null when that fails. The caller links
    // it to its main score and stores it in the record.
    std::function<std::unique_ptr<CScore> (CScore& mainScore, int index)> extractPart;
    // Makes a score the shown one (window, panels, views); without it only
    // gScore and gMainScore change.
    std::function<void (CScore& score)> setCurrentScore;
    // The parts panel's list is built again from the parts list.
    std::function<void()> updatePartsList;
    // The parts panel shows the parts list again after an undo or redo.
    std::function<void()> refreshParts;
    // The score view takes a zoom (percent).
    std::function<void (int percent)> setViewZoom;
    // The score view, the track view and the graphic editor scroll to a
    // measure of the current score.
    std::function<void (int measure)> scrollViewsToBar;
};

extern TPartLinks gPartLinks;
// Set while a part score is being extracted.
extern bool gExtractingPart;

// Empties every entry; no extraction runs.
void ResetPartGlobals();
