#pragma once

// A group mark around notes (type 36, 90 bytes) on the bend record:
// parentheses (kind 0), a brace (1), a vertical bracket (2) or a horizontal
// bracket with hooks over notes (3). The bend's amount is the glyph size of
// parentheses and braces (points at 100 %, held to 6 ... 99); the above
// bit turns a brace half a circle, points a vertical bracket's hooks left
// and a horizontal bracket's hooks down. A brace and a vertical bracket
// keep their end at their own slot. A group has no intermediate points.

#include "items/CBend.h"

#pragma pack(push, 1)

struct CGroup : CBend
{
    // Kinds.
    static constexpr int PARENTHESES = 0;
    static constexpr int BRACE = 1;
    static constexpr int VERTICAL_BRACKET = 2;
    static constexpr int HORIZONTAL_BRACKET = 3;
    // The glyphs.
    static constexpr std::uint16_t OPEN_PAREN_GLYPH = 0xE094;
    static constexpr std::uint16_t CLOSE_PAREN_GLYPH = 0xE095;
    static constexpr std::uint16_t BRACE_GLYPH = 0xE000;
    // The glyph size's range (points).
    static constexpr int MIN_SIZE = 6;
    static constexpr int MAX_SIZE = 99;
    // Handles of parentheses and braces: the middle, top and bottom thirds
    // of the box (the closing parenthesis 3 more); a bracket's ends 0 and 1.
    static constexpr int MIDDLE_THIRD = 0;
    static constexpr int TOP_THIRD = 1;
    static constexpr int BOTTOM_THIRD = 2;
    static constexpr int CLOSING = 3;
    static constexpr int BRACKET_END = 1;
    // The command of "Edit Playback" for a group.
    static constexpr int EDIT_PLAYBACK_COMMAND = 13074;

    // A new group at a placement; the caller sets the kind and positions.
    void InitFromPlacement (int voice, int clock, int slot, int staff);
    // A brace or vertical bracket ends at its own slot in its own measure.
    void HoldEndAtStart();
    // Start and end: answers 2.
    int GetGroupPoints (juce::Point<int>* points, int capacity);
    // The glyph height in view units: the amount (times the item's percent)
    // at the zoom.
    int GlyphHeight() const;
    // The brackets' line thickness: the engraver's staff-line width.
    float LineThickness() const;
    // Draws the parentheses, brace or bracket.
    void DrawShape (const juce::Point<int>* points, int count);
    // Places a horizontal bracket on its start and end notes' outer
    // positions on its side.
    void PlaceOnNotes();

    struct Ops : CBend::Ops
    {
        static void EditAction (CGroup& self);
        static int GetSize (const CGroup& self);
        static void GetBounds (const CGroup& self, juce::Rectangle<int>& bounds);
        static bool HitTestPart (CGroup& self, juce::Point<int> point);
        static void MoveTo (CGroup& self, const TDragInfo& step);
        static void Drop (CGroup& self, TDropState& drop);
        static void Flip (CGroup& self, bool keep);
        static void ReadXml (CGroup& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CGroup) == CBend::RECORD_LENGTH);
