#pragma once

// The level graph of the hairpin dialog: the seven levels (1-127) of the
// dialog's fields as handles over a baseline 10 pixels above the bottom.
// A handle is dragged up and down; a stroke elsewhere is drawn free-hand
// over up to 1024 columns (or, with Shift held at the press, as a straight
// line), and on release every handle whose centre column the stroke passed
// takes the stroke's height there.

#include "ui/controls/CNumeric.h"
#include "ui/controls/CPane.h"

#include <array>
#include <climits>

class CDataPane : public CPane
{
public:
    static constexpr int NUM_LEVELS = 7;
    static constexpr int NUM_COLUMNS = 1024;
    static constexpr int NOT_PASSED = INT_MIN;   // a column the stroke missed

    explicit CDataPane (std::array<CNumeric, NUM_LEVELS>& fields);

    // Background, frame, axis and scale, the levels as a line of handles,
    // and the stroke's area while one is drawn.
    void paint (juce::Graphics& g) override;
    // A handle pressed is dragged; anywhere else a stroke begins.
    void mouseDown (const juce::MouseEvent& event) override;
    // The dragged level follows the pointer, or the stroke records the
    // columns passed.
    void mouseDrag (const juce::MouseEvent& event) override;
    // The stroke's heights given to the handles it passed.
    void mouseUp (const juce::MouseEvent& event) override;

    // The handle rectangles from the fields' values.
    void LayOutHandles();
    int Baseline() const { return getHeight() - 10; }

    int m_dragIndex = -1;
    juce::Point<int> m_press, m_leftmost, m_rightmost, m_last, m_current;
    std::array<CNumeric, NUM_LEVELS>& m_fields;
    bool m_bDrawing = false;
    bool m_bStraight = false;                  // Shift was held at the press
    std::array<int, NUM_COLUMNS> m_stroke {};  // y by column, NOT_PASSED where missed
    std::array<juce::Rectangle<int>, NUM_LEVELS> m_handles {};

private:
    static int LineY (juce::Point<int> a, juce::Point<int> b, int x);
};
