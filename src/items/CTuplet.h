#pragma once

// A tuplet (type 31, 64 bytes): the visible sign of a group of notes and
// rests of one staff and voice played in a ratio. The ratio itself lives in
// the members (their in-tuplet flag and tuplet numbers, which the clock
// computation reads); the item is the number (or two numbers with a colon)
// with a bracket, a curve or nothing, above or below the group and sloped
// along it. Its signed height is the length of the bracket's hooks,
// positive above.

#include "items/CTieType.h"

struct TTupletInfo;

#pragma pack(push, 1)

struct CTuplet : CTieType
{
    static constexpr int RECORD_LENGTH = 64;
    static constexpr int NUM_CHILD_OFFSETS = 5;
    // Child offsets: the block's CHILD_START_H ... CHILD_END_V, then these.
    static constexpr int CHILD_HEIGHT = 4;
    // Bits of the flag byte.
    static constexpr std::uint8_t HAS_BRACKET = 0x01;
    static constexpr std::uint8_t HAS_SLUR = 0x02;       // a curve instead of a bracket
    static constexpr std::uint8_t BREAK_IT = 0x04;       // broken around the number
    static constexpr std::uint8_t SHOW_SECOND = 0x08;    // colon and second number
    static constexpr std::uint8_t MANUAL_FLIP = 0x10;    // the user chose the side
    static constexpr std::uint8_t FORCE_BRACKET = 0x20;  // recomputed by fitting while HAS_BRACKET is set
    static constexpr std::uint8_t ALWAYS_ABOVE = 0x40;
    static constexpr std::uint8_t ALWAYS_BELOW = 0x80;
    // Handles: 0 left hook, 1 start, 2 end, 3 right hook, 4 the number.
    static constexpr int NUMBER_HANDLE = 4;
    // Fitting modes.
    static constexpr int KEEP_SIDE = -1;
    static constexpr int AUTOMATIC = 0;
    static constexpr int AGAINST_STEMS = 1;
    static constexpr int ABOVE_NOTES = 2;
    static constexpr int BELOW_NOTES = 3;
    // Distance of a tuplet that holds another one.
    static constexpr int NESTING_DISTANCE = 160;
    // The first digit of the tuplet font (U+E880 is 0) and its colon.
    static constexpr juce::juce_wchar FIRST_DIGIT = 0xE880;
    static constexpr juce::juce_wchar COLON = 0xE88A;
    // The command that edits a tuplet ("Edit Tuplet").
    static constexpr int EDIT_TUPLET_COMMAND = 13073;

    std::uint8_t m_tupletFlags;                     // 40: bits above
    std::uint8_t m_reserved;                        // 41
    std::int16_t m_height;                          // 42: positive above
    std::uint8_t m_tupletTop;                       // 44: the number shown
    std::uint8_t m_tupletBot;                       // 45: the count it stands for
    std::int16_t m_numberHOffset;                   // 46
    std::int16_t m_numberVOffset;                   // 48
    std::int16_t m_autoHOffset;                     // 50: the layout's collision offsets
    std::int16_t m_autoVOffset;                     // 52
    std::int16_t m_childOffsets[NUM_CHILD_OFFSETS]; // 54

    bool HasFlag (std::uint8_t bit) const { return (m_tupletFlags & bit) != 0; }
    void SetFlag (std::uint8_t bit, bool on);

    // Fills a new tuplet from a description: voice, clock, slot, end slot,
    // staves, positions, height, the bracket kind's flags and the numbers.
    void InitFromInfo (const TTupletInfo& info);
    // Applies the tuplet to the notes and rests of its staff and voice in
    // its slot range (in-tuplet flag and numbers), then the track-bar's
    // clocks follow.
    void UpdateMembers (CTrkBar& trkBar);
    // True when every head of the staff and voice from the tuplet's slot to
    // endSlot is a grace note: such a tuplet groups grace notes, any other
    // leaves the grace notes in its range out.
    bool GroupsGraceNotes (CTrkBar& trkBar, int endSlot) const;
    // Whether a head of the tuplet's staff and voice is a member: in the
    // slot range up to endSlot and of the tuplet's grace kind.
    bool IsMember (const CBarItem& head, int endSlot, bool graceTuplet) const;
    // The narrowest live tuplet of the staff and voice lying within this
    // one whose member the head is; this one when there is none.
    const CTuplet& InnermostOver (CTrkBar& trkBar, const CBarItem& head) const;
    // Places the tuplet against its members with a side mode (KEEP_SIDE,
    // AUTOMATIC, AGAINST_STEMS, ABOVE_NOTES, BELOW_NOTES); a tuplet without
    // members deletes itself. Its track-bar must be current.
    void FitToNotes (int mode);
    // Whether the tuplet keeps no member once the note is gone.
    bool WouldBeEmptyWithout (CTrkBar& trkBar, const CBarItem& note);

    // The offsets the geometry uses: stored, plus the automatic offsets,
    // plus the child offsets in a part score.
    void GetTupletOffsets (int& startH, int& startV, int& endH, int& endV) const;
    // The left hook end, start, end, right hook end and the number's place.
    // Answers 5 (0 without room).
    int GetShapePoints (juce::Point<int>* points, int capacity);
    // The curve or bracket and the number.
    void DrawShape (const juce::Point<int>* points, int count);
    // The number's text: one tuplet digit per decimal digit, with the colon
    // and the second number when it is shown.
    juce::String GetNumberText() const;
    // A drag step of the handle in gHitPart (the child offsets in a part score).
    void DragBy (int dH, int dV);
    // The five child offsets from another tuplet; with none, cleared.
    void CopyChildOffset (const CTuplet* other);
    // When the part turned the tuplet to the other side (child height and
    // height of opposite signs), turns the child height back and the
    // tuplet over.
    void ResetPartFlip();

    struct Ops : CTieType::Ops
    {
        static void EditAction (CTuplet& self);
        static void GetBounds (const CTuplet& self, juce::Rectangle<int>& bounds);
        static bool HitTestPart (CTuplet& self, juce::Point<int> point);
        static void MoveTo (CTuplet& self, const TDragInfo& step);
        static void Delete (CTuplet& self);
        static void Flip (CTuplet& self, bool keep);
        static void SyncFromPart (CTuplet& self, const CBarItem& partItem);
        static int GetHeight (const CTuplet& self);
        static void SetHeight (CTuplet& self, int value);
        static void ClearRepel (CTuplet& self);
        static void Repel (CTuplet& self, int dx, int dy);
        static void WriteXml (const CTuplet& self, juce::XmlElement& element);
        static void ReadXml (CTuplet& self, const juce::XmlElement& element);
        static void SwapMacFields (CTuplet& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CTuplet) == CTuplet::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CTuplet>);
STAVERLY_ASSERT_OFFSET (CTuplet, m_height, TieTypeField::TUPLET_HEIGHT)
STAVERLY_ASSERT_OFFSET (CTuplet, m_tupletTop, TieTypeField::TUPLET_TOP)
STAVERLY_ASSERT_OFFSET (CTuplet, m_tupletBot, TieTypeField::TUPLET_BOT)
STAVERLY_ASSERT_OFFSET (CTuplet, m_childOffsets, 54)
