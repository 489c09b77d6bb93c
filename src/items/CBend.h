#pragma once

// A guitar bend or slide (type 33, 90 bytes plus 10 per point): a line from
// a note to a later position that shows a pre-bend, a bend, a release, a
// held bend, a tremolo-bar dip, a vibrato wiggle line or a slide. Between
// its two ends it may carry intermediate points (CBendPoint), kept behind
// the fixed record. The amount is in quarter steps of a whole tone, shown as
// a text ("1/2", "Full" ...) at the end and at each point that has one.
// The barre, the pedal and the group take over this record.

#include "items/CTieType.h"
#include "model/items/TPlayback.h"
#include "render/TFontInfo.h"

#include <algorithm>

#pragma pack(push, 1)

// One intermediate point of a bend.
struct CBendPoint
{
    std::uint8_t m_bar;          // 0: only in old files, folded into the slot on reading
    std::int8_t m_amount;        // 1: -12 ... 12, 0 shows no text
    std::int16_t m_slot;         // 2: from the bend's own slot, 1024 per bar
    std::int16_t m_vOffset;      // 4: from the start's y, sixteenths
    std::int16_t m_txHOffset;    // 6: the point's amount text
    std::int16_t m_txVOffset;    // 8
};

struct CBend : CTieType
{
    static constexpr int RECORD_LENGTH = 90;
    static constexpr int POINT_LENGTH = 10;
    static constexpr int NUM_CHILD_OFFSETS = 4;
    static constexpr int MAX_AMOUNT = 12;
    static constexpr int NUM_AMOUNT_TEXTS = 13;
    // Kinds (byte 40).
    static constexpr int PRE_BEND = 0;
    static constexpr int BEND_UP = 1;
    static constexpr int PRE_BEND_RELEASE = 2;
    static constexpr int BEND_RELEASE = 3;
    static constexpr int PRE_BEND_HOLD = 4;
    static constexpr int BEND_HOLD = 5;
    static constexpr int TREMOLO_DIP = 6;
    static constexpr int FIRST_VIBRATO = 7;
    static constexpr int LAST_VIBRATO = 13;
    // The end handle.
    static constexpr int END_HANDLE = 100;
    // gHitArea of an amount text handle.
    static constexpr int TEXT_AREA = 1;
    // The command that edits a bend's playback ("Edit Playback").
    static constexpr int EDIT_PLAYBACK_COMMAND = 13058;
    // Points are kept this many slots clear of either end.
    static constexpr int POINT_MARGIN = 50;
    // A vibrato line reaches at least this many slots.
    static constexpr int MIN_VIBRATO_SLOTS = 32;
    // An end joined to a note stops this far short of its head (sixteenths),
    // and a slide lifts its higher end by this much.
    static constexpr int END_NOTE_H_OFFSET = -60;
    static constexpr int SLIDE_LIFT = 25;

    std::uint8_t m_kind;                            // 40
    std::int8_t m_amount;                           // 41: -12 ... 12
    std::int16_t m_numPoints;                       // 42
    std::uint8_t m_usesPitchBend;                   // 44: stored and saved only
    std::uint8_t m_subType;                         // 45: stored and saved only
    std::int16_t m_txHOffset;                       // 46: the own amount text
    std::int16_t m_txVOffset;                       // 48
    TPlayback m_playback;                           // 50
    std::int16_t m_childOffsets[NUM_CHILD_OFFSETS]; // 82: added in a part score

    // The amount texts, indexed by the absolute amount.
    static const char* const AMOUNT_TEXTS[NUM_AMOUNT_TEXTS];
    // The text of a signed amount ("-" before a negative one's).
    static juce::String AmountText (int amount);
    // The vibrato glyph of a kind 7-13.
    static std::uint16_t VibratoGlyph (int kind);

    bool IsSlide() const { return m_kind == SLIDE_KIND; }
    // The number of points the record holds: the stored count, none when
    // negative, never more than its length has room for.
    int PointCount() const
    {
        return std::clamp (static_cast<int> (m_numPoints), 0, std::max (0, (m_length - RECORD_LENGTH) / POINT_LENGTH));
    }
    // Point i (0-based), behind the fixed record.
    CBendPoint& GetPoint (int i);
    const CBendPoint& GetPoint (int i) const;
    int GetPointSlot (int i) const { return GetPoint (i).m_slot; }
    void SetPointSlot (int i, int slot) { GetPoint (i).m_slot = static_cast<std::int16_t> (slot); }
    // Copies a point record into point 0.
    void SetFirstPoint (const CBendPoint& point);

    // Fills a new bend at an insertion position, its kind the current
    // tool's symbol; the record must have room for two points.
    void InitFromPlacement (int voice, int clock, int slot, int staff, int staffPos, int kind);

    // The amount of a handle: the own for 0 and END_HANDLE, point h - 1's
    // for h, pedal handles below 0 standing for point -2 - h.
    int GetAmount (int handle) const;
    void SetAmount (int handle, int amount);
    // A vertical drag of the handle in gHitPart changes its amount one step.
    void DragAmount (int dV);
    // Shows the amount menu (items 1-13, the handle's amount ticked) at a
    // screen point; the chosen amount 0-12, or -1 when dismissed. The
    // caller files the undo step and sets the amount.
    int ChooseAmount (juce::Point<int> screenPoint, int handle) const;

    // An end dragged and let go: joined to the last note of the bend's staff
    // and voice at or before the end's slot, after the start note and no
    // later than the next measure (an end further on stands for that
    // measure's end): the end's slot and measure the note's, its offset
    // END_NOTE_H_OFFSET, its staff position the head nearest the end's; a
    // slide marks that head and lifts its higher end. own is the bend's
    // track-bar, current. False, changing nothing, when no note is reached.
    bool JoinEndToNote (CTrkBar& own);
    // A slide's higher end lifted by SLIDE_LIFT, the other at 0.
    static void LiftSlide (CTieType& slide);

    // Given another bend of the family (a linked part's), takes its four
    // part offsets; given none, clears them.
    void CopyChildOffset (const CBend* other);
    // Fills a playback request: the track-bar's bar, the start clock with
    // the record's offset (twice), slot, voice and the record; answers 1.
    int FillPlaybackSpan (CTrkBar& trkBar, TPlaybackRequest& request) const;

    // The offsets with the part offsets added in a part score.
    void GetBendOffsets (int& startH, int& startV, int& endH, int& endV) const;
    // Start, the points and end (for a slide start, midpoint and end);
    // answers how many were written.
    int GetShapePoints (juce::Point<int>* points, int capacity);
    // The kind's lines and the amount texts.
    void DrawShape (const juce::Point<int>* points, int count);
    // Draws an amount text at a point in the current font.
    static void DrawAmountText (int x, int y, int amount);

    struct Ops : CTieType::Ops
    {
        static void EditAction (CBend& self);
        static void SyncFromPart (CBend& self, const CBarItem& partItem);
        static int GetSize (const CBend& self);
        static int GetKind (const CBend& self);
        static void SetKind (CBend& self, int kind);
        static bool IsMovable (const CBend& self);
        static void GetBounds (const CBend& self, juce::Rectangle<int>& bounds);
        static bool HitTestPart (CBend& self, juce::Point<int> point);
        static bool PointInside (CBend& self, juce::Point<int> point);
        static void MoveTo (CBend& self, const TDragInfo& step);
        static void Drop (CBend& self, TDropState& drop);
        static void Delete (CBend& self);
        static bool IsNoteLinkedIn (const CBend& self, const CBarItem& note, int part);
        static bool IsNoteLinkedOut (const CBend& self, const CBarItem& note, int part);
        static void SetNoteLinkIn (CBend& self, CBarItem& note, bool linked, int part);
        static void SetNoteLinkOut (CBend& self, CBarItem& note, bool linked, int part);
        static int GetPlayback (const CBend& self, TPlayback& out);
        static void SetPlayback (CBend& self, const TPlayback& in);
        static int GetPlaybackEvent (CBend& self, CTrkBar& trkBar, TPlaybackRequest& request);
        static void WriteXml (const CBend& self, juce::XmlElement& element);
        static void ReadXml (CBend& self, const juce::XmlElement& element);
        static void SwapMacFields (CBend& self, int fileVersion, int capacity);
        static void UpgradeMacRecord (CBend& self, int fileVersion, int capacity);
    };
};

#pragma pack(pop)

static_assert (sizeof (CBendPoint) == CBend::POINT_LENGTH);
static_assert (sizeof (CBend) == CBend::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CBend>);
STAVERLY_ASSERT_OFFSET (CBend, m_kind, TieTypeField::KIND)
STAVERLY_ASSERT_OFFSET (CBend, m_playback, 50)
STAVERLY_ASSERT_OFFSET (CBend, m_childOffsets, 82)

// The amount texts' font ("Times New Roman" 7, plain), filled on first use.
extern TFontInfo gBendTextFont;
