#pragma once

#include "ui/controls/CPane.h"

#include <functional>

class CTrackList;

// The corner above the track list, as high as the markers header: the
// "Tracks" title with the row menu (the five marker rows shown or hidden,
// the track heights 20..80), the headings of the shown rows and, beside the
// markers heading, the box that adds a hit point at the cursor. The owner
// places the insert and delete track boxes at its top left. Message thread
// only.
class CTrackListHeader : public CPane
{
public:
    // The menu's ids.
    static constexpr int MENU_SHOW_ALL = 1000;
    static constexpr int MENU_HIDE_ALL = 2000;
    static constexpr int MENU_MARKERS = 2;
    static constexpr int MENU_REPEATS = 6;

    CTrackListHeader();

    void SetList (CTrackList* list) { m_pList = list; }
    // What the owner does when the rows shown changed (the headers' height).
    std::function<void()> m_rowsChanged;

    // The menu of the arrow (ids above and the heights 20..80 as their ids)
    // with the shown rows and the list's height ticked.
    juce::PopupMenu MakeMenu() const;
    // Carries a menu choice out (0: dismissed, nothing).
    void ApplyMenuChoice (int id);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    // The add-hit-point box of the last paint (empty when the markers row is hidden).
    juce::Rectangle<int> m_addHitPoint;

private:
    CTrackList* m_pList = nullptr;
};
