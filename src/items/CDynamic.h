#pragma once

// A dynamic marking (type 20, 46 bytes) in a track-bar: one glyph of the
// music font from a table of marks (the 16 of old files, pppp ... sfp, then
// sfpp, rfz, rf, n, pf, sfzp and the five- and six-letter p and f marks that
// MusicXML files carry), optionally in
// parentheses and on an opaque background, with its playback meaning: a
// velocity for the notes that follow in its voice (or all voices), or a
// controller value sent on the track's channels. A move made in a part
// score is kept in the child offset, which the main score's copy keeps too.

#include "model/items/CBarItem.h"

struct CTrack;

#pragma pack(push, 1)

struct CDynamic : CBarItem
{
    static constexpr int RECORD_LENGTH = 46;
    static constexpr int NUM_MARKS = 26;
    // The first marks, pppp ... sfp: the ones old files and a hairpin's own
    // start, middle and end dynamics choose from.
    static constexpr int NUM_CLASSIC_MARKS = 16;
    // The controller a dynamic sends when it sends one and none is named.
    static constexpr int DEFAULT_CONTROLLER = 7;
    // How a dynamic plays.
    static constexpr int PLAY_VELOCITY = 0;
    static constexpr int PLAY_CONTROLLER = 1;
    // The command a double-click hands the command router ("Edit Dynamic").
    static constexpr int EDIT_DYNAMIC_COMMAND = 13059;
    // The enclosure byte's parentheses.
    static constexpr int ENCLOSURE_PARENS = 1;

    // One mark of the table: its glyph and its extents above and below the
    // baseline (halves of a scaled unit).
    struct TMark
    {
        const char* name;
        char32_t glyph;
        int above;
        int below;
    };
    // The mark of an index of the table; null outside it.
    static const TMark* GetMark (int index);
    // Whether a mark's glyph begins with an f (it gets extra room on the left).
    static bool BeginsWithF (int index);
    // Whether a mark plays an accent that falls back at once to a soft level.
    static bool FallsBackToSoft (int index);
    // The mark an accent that falls back falls back to (p, or pp for sfpp);
    // -1 for any other mark.
    static int SoftMarkOf (int index);
    // The mark's glyph advance in hundredths of the staff's font size (one
    // staff space, the unit of the offsets), measured in the music font;
    // 0 for a mark outside the table.
    static int GetMarkWidth (int index);
    // The gap between two marks standing side by side at one spot: a word
    // space of the music font at the marks' size, in hundredths of the
    // staff's font size.
    static constexpr int WORD_GAP = 75;

    std::uint8_t m_allVoices;       // 20: plays in every voice of the track
    std::uint8_t m_opaque;          // 21: the box is cleared before drawing
    std::uint8_t m_centred;         // 22: 0 drawn 50/16 units right of the slot
    std::uint8_t m_enclosure;       // 23: 1 in parentheses
    std::int16_t m_playType;        // 24: PLAY_VELOCITY or PLAY_CONTROLLER
    std::int16_t m_index;           // 26: the mark, an index of the table
    std::int16_t m_value;           // 28: velocity or controller value, 0-127
    std::int16_t m_vOffset;         // 30: hundredths of the staff's music-font size
    std::int16_t m_hOffset;         // 32: sixteenths of a scaled unit
    std::int16_t m_ctrl;            // 34: controller number
    std::int16_t m_channelNum;      // 36: channel plus 1; 0 = the voice's
    std::int16_t m_repelHOffset;    // 38
    std::int16_t m_repelVOffset;    // 40
    std::int16_t m_childOffset[2];  // 42: horizontal and vertical, part scores

    // Where the mark stands on the current staff (view units): the slot's x
    // with the horizontal offsets (50/16 units more unless centred), the
    // staff's dynamics row with the vertical ones; a part score adds the
    // child offset.
    juce::Point<int> GetMarkPosition() const;
    // Whether this dynamic's own drag is running.
    bool IsDragged() const;

    // Draws the parentheses around a glyph whose left edge and width are
    // given, at the baseline y; the gap on the left follows the mark.
    void DrawParentheses (int glyphLeft, int glyphWidth, int y) const;

    // Stores the enclosure byte (1 parentheses).
    void SetEnclType (int enclosure);
    // The controller number: the value below 128, else 7.
    void SetData1 (int value);
    // The value clamped to 0-127.
    void SetData2 (int value);
    // Copies the child offset of another dynamic; null clears it.
    void CopyChildOffset (const CDynamic* other);
    // A channel that held a voice number (files older than 1360) becomes
    // that voice's channel plus 1.
    void ConvertVoiceSlot (const CTrack& track);
    // The track's volume controller, or a velocity when it has none.
    void SetPlaybackFromTrack (const CTrack& track);
    // Steps the offsets one unit at a time until the box's left edge and top
    // reach (or step past) those of a box; gives up after MAX_NUDGE_STEPS
    // steps each way. Answers whether both edges were reached.
    bool NudgeOntoBox (const juce::Rectangle<int>& box);
    static constexpr int MAX_NUDGE_STEPS = 4096;

    struct Ops : CBarItem::Ops
    {
        static void Draw (CDynamic& self);
        static void EditAction (CDynamic& self);
        static void GetBounds (const CDynamic& self, juce::Rectangle<int>& bounds);
        static void BeginDrag (CDynamic& self, const TDragInfo& press);
        static void MoveTo (CDynamic& self, const TDragInfo& step);
        static int GetHOffset (const CDynamic& self);
        static int GetVOffset (const CDynamic& self);
        static void SetHOffset (CDynamic& self, int value);
        static void SetVOffset (CDynamic& self, int value);
        static void SetOptionFlag (CDynamic& self, bool on);
        static bool GetOptionFlag (const CDynamic& self);
        static int GetValue (const CDynamic& self);
        static void SetValue (CDynamic& self, int value);
        static int GetPlayController (const CDynamic& self, int index);
        static int GetPlayControllerValue (const CDynamic& self, int index);
        static int GetPlayVelocity (const CDynamic& self);
        static void ClearRepel (CDynamic& self);
        static void Repel (CDynamic& self, int dx, int dy);
        static void UpdatePlayback (CDynamic& self, int track);
        static void ConvertOldVersion (CDynamic& self, int version, int build);
        static void ReadMacBody (CDynamic& self, CBinStream& stream, int capacity);
        static void Drop (CDynamic& self, TDropState& drop);
        static CBarItem* PlaceAt (CDynamic& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void SyncFromPart (CDynamic& self, const CBarItem& partItem);
        static void ConvertVoiceToChannel (CDynamic& self, const CTrack& track);
        static void WriteXml (const CDynamic& self, juce::XmlElement& element);
        static void ReadXml (CDynamic& self, const juce::XmlElement& element);
    };
};

#pragma pack(pop)

static_assert (sizeof (CDynamic) == CDynamic::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CDynamic>);
STAVERLY_ASSERT_OFFSET (CDynamic, m_allVoices, 20)
STAVERLY_ASSERT_OFFSET (CDynamic, m_playType, 24)
STAVERLY_ASSERT_OFFSET (CDynamic, m_ctrl, 34)
STAVERLY_ASSERT_OFFSET (CDynamic, m_childOffset, 42)
