#pragma once

// The large live drawing of one guitar chord frame in the chord frame
// dialog, four times its size: the grid, centred in the pane, with the
// strings 20 pixels apart and 20-pixel fret rows, the open and muted marks
// in a row above the nut and a fingering rectangle under each string. A
// press edits the frame in place and repaints the page through the task:
//
// - in the row above the nut a string cycles open, muted ("X"), not played;
// - in fret row n the string's dot goes to fret n; with Shift a barre
//   starts there from that string (Shift on two strings marks a barre
//   between them), without Shift any barre of the string is cleared;
// - on a fingering rectangle a menu offers "None", "0"-"4" and "T".
//
// The pane draws and hits at most as many strings as it has rectangles
// and the frame has room for, whatever string count a file claims; a
// press outside the strings' columns, above the top row or below the last
// fret row changes nothing.

#include "ui/controls/CPane.h"

#include <array>

class CScoreTask;
struct CGuitarFrame;

class CFramePane : public CPane
{
public:
    static constexpr int NUM_FINGER_RECTS = 20;
    static constexpr int STRING_SPACING = 20;    // pixels between strings and between fret rows
    static constexpr int DRAW_PERCENT = 400;
    static constexpr juce::uint32 BACKGROUND = 0xffeeeeee;
    // The fret values of the top row's cycle.
    static constexpr int OPEN = 0;
    static constexpr int MUTED = -1;             // shown "X" (stored 255)
    static constexpr int NOT_PLAYED = -2;        // shown not at all (stored 254)
    // The fingering menu's ids: "None" 1, "0"-"4" 2-6, "T" 7; id n stores n - 1.
    static constexpr int NUM_FINGER_CHOICES = 7;

    // The frame edited in place and the task that repaints the page (none
    // for a frame of the chord library).
    void SetFrame (CGuitarFrame* frame, CScoreTask* task);

    // The strings drawn and hit: the frame's count kept within the
    // rectangles and the frame's per-string arrays.
    int StringCount() const;
    // The first string's x, the grid's bottom and the fingering rectangles
    // for the pane's size and the frame's counts.
    void LayOut();
    // The press area of a string (display order, left to right) in a row:
    // 0 the open/muted row above the nut, n the fret row n.
    juce::Rectangle<int> GetCellRect (int string, int row) const;

    // Background, the frame drawn by the chord layout with its grid always
    // shown and its fingers left out, then the fingering rectangles with
    // their fingers.
    void paint (juce::Graphics& g) override;
    // See the class comment.
    void mouseDown (const juce::MouseEvent& event) override;

    int m_firstStringX = 0;    // x of the leftmost string's line
    int m_baseY = 0;           // y of the grid's bottom line, where the frame is drawn from
    CGuitarFrame* m_pFrame = nullptr;
    CScoreTask* m_pTask = nullptr;
    std::array<juce::Rectangle<int>, NUM_FINGER_RECTS> m_fingerRects;

private:
    // The fingering menu of a string; a choice stores its finger.
    void ChooseFinger (int string);
    // A press in a row of a string's column.
    void PressCell (int string, int row, bool shift);
    // The pane and the page repainted after a change.
    void Changed();
};
