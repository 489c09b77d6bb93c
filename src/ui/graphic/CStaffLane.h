#pragma once

#include "ui/graphic/CGraphicLane.h"

#include <array>

// The staff view: the cursor track on its one to three staves, notes as
// heads at their staff positions with ledger lines and accidentals, a
// second outline for the played length under a legato slur. The staff
// space is the info bar's staff zoom, shrunk (not below 2) until the
// staves fit the lane; a press maps to the pitch under the staff's clef
// and key.
class CStaffLane : public CGraphicLane
{
public:
    static constexpr int MAX_STAVES = 3;
    static constexpr int MIN_SPACE = 2;

    CStaffLane();

    // The staff space for the lane's height and the cursor track's staves,
    // and the middle line of each staff; the info bar keeps the space.
    void LayOutStaves();
    // The staff space in use.
    int Space() const;
    // The code point drawn for an accidental kind 1..7 (0 for none).
    static std::uint16_t AccidentalGlyph (int kind);

    void DrawBackground (juce::Graphics& g) override;
    CBarItem* HitItem (juce::Point<int> point, CBarItem* item, bool selectedPass) override;
    float PitchToY (int pitch, int staff, float rowHeight) override;
    int YToPitch (int y, int* staff) override;
    float GetBottom() override;
    float GetHeadY (const THeadPart& part) override;
    int GetNoteHeight() override;
    // An expression's text box while the lane shows expressions, else empty.
    juce::Rectangle<int> GetItemRect (CBarItem* item) override;
    void DrawBackdrop (juce::Graphics& g) override;
    void DrawItem (juce::Graphics& g, CBarItem* item, juce::Array<juce::Point<int>>* points, int legato) override;

    // --- Component ---
    void resized() override;
    // The pencil on empty space inserts a note ("Insert note"); else the
    // base's gesture.
    void BeginDrag (juce::Point<int> point, CBarItem* item) override;
    // The base release; a note the pencil inserted is notated again only
    // while "Auto-transcribe edits" is ticked or its drag passed one and a
    // half grid steps.
    void mouseUp (const juce::MouseEvent& event) override;

    // The middle line of each staff, staff 0 on top.
    std::array<int, MAX_STAVES> m_staffY {};

private:
    // An expression's text, x, the width of its extent and its y in the
    // walk's measure; false without a text or while expressions are hidden.
    bool PlaceExpression (CBarItem* item, juce::String& text, int& x, int& extent, int& y) const;
    // An expression in its font, a line at the end of its extent down to
    // its staff's middle line.
    void DrawExpression (juce::Graphics& g, CBarItem* item);
    // The lane x of an item being dragged on the page: the left of its
    // page box, in the measure of its system that holds it, as a clock.
    int PageDragX (const CBarItem& item) const;

    int m_space = 11;
};
