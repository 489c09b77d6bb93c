#pragma once

#include "app/CPagePane.h"

struct CBarItem;
struct CGuitarFrame;

// A page whose blank-page flag is set (a title page, or a page left empty
// between sections): no systems, only page items (page texts, title
// blocks, chord frames, graphics and pictures). Its mouse handling is
// simpler than a page of music: page items are found, selected, dragged,
// erased and edited; a right click offers the title items; the chord
// insert tool places frames on a grid of page offsets.
class CBlankPagePane : public CPagePane
{
public:
    // Menu ids of the right-click menu.
    static constexpr int MENU_ADD_TITLE = 1;
    static constexpr int MENU_ADD_INSTRUMENTATION = 2;
    // Chord frames land on this grid of page offsets, page units.
    static constexpr int CHORD_GRID = 300;
    // The page item type range of the graphics.
    static constexpr int FIRST_GRAPHIC_TYPE = 64;
    static constexpr int LAST_GRAPHIC_TYPE = 70;

    // The first live page item of this page under a point, or null.
    CBarItem* FindPageItemAt (juce::Point<int> point);

    // The drag pointer over a page item; otherwise the tool's.
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    // The item under the press; a plain press empties the selection first.
    void mouseDown (const juce::MouseEvent& event) override;
    // The first drag begins "Drag Symbol" on the item; later ones move it.
    void mouseDrag (const juce::MouseEvent& event) override;
    // Files the drag, or the right-click menu, the eraser, the selection
    // and the insert tool's text, picture or chord frame.
    void mouseUp (const juce::MouseEvent& event) override;

    // A chord frame placed at a point: slot and clock 0, its offsets on
    // the grid, appended to the score's page items as "Insert Chord
    // Symbol". False when no undo step could be made.
    bool DropChordSymbol (const CGuitarFrame& frame, juce::Point<int> point);
    // A page text edited at a point (the item's bounds, or a small box).
    void EditTextAt (juce::Point<int> point, CBarItem* item);

    // The right-click menu's choice: the title items of this page, with
    // the instrumentation block for MENU_ADD_INSTRUMENTATION, as one undo
    // step "Add Parts Names".
    void AddTitleItems (int choice);
    // The right-click menu's items, ids and texts.
    static juce::PopupMenu BuildTitleMenu();

    // A page offset rounded to the nearest grid line, ties downwards.
    static int SnapToGrid (int value);
    // A page y snapped to the page height's twentieths.
    static int SnapToTwentieths (int y, int pageHeight);

    // Shows the right-click menu; tests replace it to choose.
    std::function<int (const juce::PopupMenu& menu)> m_runMenu;
};
