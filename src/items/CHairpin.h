#pragma once

// A crescendo or decrescendo wedge (type 19, 132 bytes) of a staff, or a text
// such as "cresc." followed by dashes in its place, optionally with a dynamic
// at its start, middle (double hairpins) and end. It runs from its slot to an
// end bar and slot and carries seven playback values (start, each sixth of
// its length, end) that ramp the note velocities or a controller.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

struct CTrack;

#pragma pack(push, 1)

struct CHairpin : CBarItem
{
    static constexpr int RECORD_LENGTH = 132;
    static constexpr int NUM_VALUES = 7;
    static constexpr int MIDDLE_VALUE = 3;
    static constexpr int NUM_DYNAMICS = 3;
    static constexpr int NUM_CHILD_OFFSETS = 5;
    static constexpr int TEXT_SIZE = 32;
    // Kinds.
    static constexpr int CRESCENDO = 0;
    static constexpr int DECRESCENDO = 1;
    // How its values play.
    static constexpr int PLAY_VELOCITY = 0;
    static constexpr int PLAY_CONTROLLER = 1;
    static constexpr int DEFAULT_CONTROLLER = 7;
    // The end reached from a corner; 0 is the start, 100 the end.
    static constexpr int END_CORNER_PART = 1;
    // The command of the hairpin dialog ("Edit Hairpin").
    static constexpr int EDIT_HAIRPIN_COMMAND = 0x3309;
    // Files before this version (5.0) stored font sizes that read at 0.7.
    static constexpr int OLD_FONT_SIZE_VERSION = 1280;
    // The dynamics drawn at the start, middle and end.
    static constexpr int START_DYNAMIC = 0;
    static constexpr int MIDDLE_DYNAMIC = 1;
    static constexpr int END_DYNAMIC = 2;

    std::uint8_t m_useText;                             // 20: the text replaces the wedge
    std::uint8_t m_hasDash;                             // 21: kept and written, not drawn
    std::uint8_t m_isBoth;                              // 22: double hairpin
    std::uint8_t m_allVoices;                           // 23
    std::uint8_t m_showDashes;                          // 24: a text hairpin's dashes
    std::uint8_t m_channelNum;                          // 25: channel of the controller ramp
    std::int16_t m_hairpinType;                         // 26: CRESCENDO or DECRESCENDO
    std::int16_t m_playType;                            // 28: PLAY_VELOCITY or PLAY_CONTROLLER
    std::int16_t m_vOffset;                             // 30: centre line, percent of the staff font size
    std::int16_t m_topVOffset;                          // 32: half-opening above the centre
    std::int16_t m_botVOffset;                          // 34: half-opening below it
    std::int16_t m_endBar;                              // 36: bars on to the end
    std::int16_t m_endSlot;                             // 38: 0-1023
    std::int16_t m_startHOffset;                        // 40: sixteenths of a staff unit
    std::int16_t m_endHOffset;                          // 42
    std::int16_t m_controller;                          // 44
    std::int16_t m_values[NUM_VALUES];                  // 46: 0-127 in use
    TFontInfo m_font;                                   // 60: the text's font
    char m_text[TEXT_SIZE];                             // 66: UTF-8, terminated
    std::int16_t m_dynamicType[NUM_DYNAMICS];           // 98: a dynamic mark's index + 1; 0 none
    std::int16_t m_dynamicHOffset[NUM_DYNAMICS];        // 104: stored and written
    std::int16_t m_dynamicVOffset[NUM_DYNAMICS];        // 110
    std::int16_t m_repelHOffset;                        // 116
    std::int16_t m_repelVOffset;                        // 118
    std::int16_t m_childOffsets[NUM_CHILD_OFFSETS];     // 120: part score: start h, centre v, end h, top, bottom
    std::uint8_t m_spare[2];                            // 130

    // Where the hairpin lies on the page (view units).
    struct TGeometry
    {
        int startX = 0;
        int centreY = 0;
        int endX = 0;
        int topY = 0;
        int bottomY = 0;
    };

    bool IsDecrescendo() const { return m_hairpinType != CRESCENDO; }
    bool IsDouble() const { return m_isBoth != 0; }
    bool IsText() const { return m_useText != 0; }
    bool HasDynamics() const;

    // The default ramp: 50 ... 110 up for a crescendo, down for a
    // decrescendo, back to the start at the end of a double hairpin; the
    // text's dashes on.
    void SetDefaultValues();
    // Fills the inner values from the ends (and the middle of a double
    // hairpin) in sixths; each keeps its low 8 bits as a signed byte.
    void InterpolateValues();
    // The ramp as seven (clock, value) points from the hairpin's clock to
    // the clock of its end; false without a current measure.
    bool GetPlaybackRange (int& startClock, int& endClock, int* values, int* clocks) const;
    // A velocity of the ramp (0-6); -1 for a controller ramp.
    int GetVelocityValue (int index) const;
    // The controller number: below 128, else 7.
    void SetCtrlNum (int controller);
    // The track's volume controller, or note velocities when it has none.
    void UseTrackController (const CTrack& track);
    // Turns the hairpin over: the other kind, the values mirrored.
    void TurnOver (bool swapDynamics);
    // The text, stored in whole characters and always terminated.
    void SetText (const juce::String& text);
    juce::String GetText() const;
    // Copies the five part-score offsets of another hairpin; null clears them.
    void CopyChildOffset (const CHairpin* other);
    // View units from the top of the box down to the centre line.
    int CentreBelowTop();

    // The geometry on the current staff and measure; an end past the
    // score's last measure is clamped to its slot 1023 and stored so.
    TGeometry GetGeometry();
    // The music-font character of a dynamic code (the mark's index + 1);
    // 0 for none or a code outside the table.
    static std::uint16_t DynamicGlyph (int code);

    struct Ops : CBarItem::Ops
    {
        static void EditAction (CHairpin& self);
        static void GetBounds (const CHairpin& self, juce::Rectangle<int>& bounds);
        static int GetOutline (const CHairpin& self, juce::Point<int>* corners);
        static bool OverlapsRect (const CHairpin& self, const juce::Rectangle<int>& rect);
        static int GetKind (const CHairpin& self);
        static void SetKind (CHairpin& self, int kind);
        static int GetHOffset (const CHairpin& self);
        static void SetHOffset (CHairpin& self, int value);
        static int GetVOffset (const CHairpin& self);
        static void SetVOffset (CHairpin& self, int value);
        static int GetBarSpan (const CHairpin& self);
        static void SetBarSpan (CHairpin& self, int value);
        static int GetEndSlot (const CHairpin& self);
        static void SetEndSlot (CHairpin& self, int value);
        static int GetEndHOffset (const CHairpin& self);
        static void SetEndHOffset (CHairpin& self, int value);
        static void SetEnd (CHairpin& self, int barSpan, int endSlot);
        static bool HasEndPoint (const CHairpin& self);
        static void SetOptionFlag (CHairpin& self, bool on);
        static bool GetOptionFlag (const CHairpin& self);
        static int GetPlayController (const CHairpin& self, int index);
        static int GetPlayControllerValue (const CHairpin& self, int index);
        static void ClearRepel (CHairpin& self);
        static void Repel (CHairpin& self, int dx, int dy);
        static void StoreFont (CHairpin& self, const TFontInfo& font);
        static void Flip (CHairpin& self, bool keep);
        static void UpdatePlayback (CHairpin& self, int track);
        static void DrawBody (CHairpin& self, bool continuation);
        static bool HitTestPart (CHairpin& self, juce::Point<int> point);
        static void BeginDrag (CHairpin& self, const TDragInfo& press);
        static void MoveTo (CHairpin& self, const TDragInfo& step);
        static void Nudge (CHairpin& self, int dx, int dy);
        static void Drop (CHairpin& self, TDropState& drop);
        static CBarItem* PlaceAt (CHairpin& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void SyncFromPart (CHairpin& self, const CBarItem& partItem);
        static void ConvertOldFont (CHairpin& self, std::span<const TFontStorage> fontTable);
        static void ConvertOldVersion (CHairpin& self, int version, int build);
        static void ReadMacBody (CHairpin& self, CBinStream& stream, int capacity);
        static void WriteXml (const CHairpin& self, juce::XmlElement& element);
        static void ReadXml (CHairpin& self, const juce::XmlElement& element);
    };

private:
    // The step of a drag in the main score, then the opening kept
    // non-negative.
    void DragInMainScore (int part, const TDragInfo& step);
    // The step of a drag in a part score, into the child offsets.
    void DragInPartScore (int part, const TDragInfo& step);
    // The vertical rule of dragging the start (or, exchanged, the end).
    void DragOpening (bool closedEnd, int dy);
    // The dashes of a text hairpin from x to the end.
    void DrawDashes (int x, int endX, int y, float thickness) const;
    // The two halves of a double hairpin with the gap in the middle.
    void DrawDouble (const TGeometry& g, int f, float thickness);
    // The start moved just right of a dynamic it would run through, the
    // end just left of one; a word's gap from the ink.
    void KeepOffDynamics (TGeometry& g) const;
};

#pragma pack(pop)

// How a hairpin drag behaves, besides gHitPart and gDragWhole (the
// move-all mode): Alt is the first and Ctrl the second modifier state of an
// end's vertical drag, Shift locks the end's vertical move. The dragged
// hairpin is gDraggedItem; its two drag totals (start and end, offset
// units) are gSpanStartDrag and gSpanEndDrag (model/items/HitState).

static_assert (sizeof (CHairpin) == CHairpin::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CHairpin>);
STAVERLY_ASSERT_OFFSET (CHairpin, m_allVoices, HairpinField::OPTION)
STAVERLY_ASSERT_OFFSET (CHairpin, m_hairpinType, HairpinField::KIND)
STAVERLY_ASSERT_OFFSET (CHairpin, m_vOffset, HairpinField::V_OFFSET)
STAVERLY_ASSERT_OFFSET (CHairpin, m_endBar, HairpinField::BAR_SPAN)
STAVERLY_ASSERT_OFFSET (CHairpin, m_endSlot, HairpinField::END_SLOT)
STAVERLY_ASSERT_OFFSET (CHairpin, m_startHOffset, HairpinField::H_OFFSET)
STAVERLY_ASSERT_OFFSET (CHairpin, m_endHOffset, HairpinField::END_H_OFFSET)
STAVERLY_ASSERT_OFFSET (CHairpin, m_values, 46)
STAVERLY_ASSERT_OFFSET (CHairpin, m_font, HairpinField::FONT)
STAVERLY_ASSERT_OFFSET (CHairpin, m_text, HairpinField::TEXT)
STAVERLY_ASSERT_OFFSET (CHairpin, m_dynamicType, 98)
STAVERLY_ASSERT_OFFSET (CHairpin, m_repelHOffset, 116)
STAVERLY_ASSERT_OFFSET (CHairpin, m_childOffsets, 120)
