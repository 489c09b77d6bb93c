#pragma once

// The base of every item that stands in a bar: the records of a track-bar's
// item buffer and the bar-level items of a measure. A plain CBarItem is the
// end-of-bar item (type 255, length 20) that closes every track-bar buffer.

#include "model/items/CScoreItem.h"

class CDragTask;
struct CTrack;
struct CTrkBar;
struct TDragInfo;
struct TFontInfo;
struct TPlayback;
struct TPlaybackRequest;
struct TItemPlace;
struct TScoreContext;
struct TDropState;

// The operations that bar items add to those of CScoreItem, in the same form.
// Staff positions are in half spaces (0 the middle line, larger values higher).
// ConvertPcHeader reads the 10-byte header of a record of the oldest PC
// format (little-endian length, type, a byte, the flag byte with the mute bit
// 1, the voice byte with the hidden bit 4 and the voice in bits 5-7, clock and
// slot); false, changing nothing, for a shorter old record.
#define STAVERLY_BAR_ITEM_OPS(X)                                                           \
    X (void, IBarItem, (int voice, int clock, int slot), (voice, clock, slot), ) /* new item in place */ \
    X (void, LinkStaff, (), (), )                                                           \
    X (void, DrawBody, (bool continuation), (continuation), )                               \
    X (void, DrawContinuation, (int x), (x), )         /* a note's marks reaching a later system, from x */ \
    X (void, DrawParens, (int leftX, int rightX, int y, float size, bool large), (leftX, rightX, y, size, large), ) \
    X (void, Delete, (), (), )                                                              \
    X (void, MarkDeleted, (), (), )                                                         \
    X (bool, PointInside, (juce::Point<int> point), (point), )                              \
    X (void, SetPartSelected, (int part, bool selected), (part, selected), )                \
    X (int, GetPartClock, (int part), (part), const)                                        \
    X (int, GetPartEndClock, (int part), (part), const)                                     \
    X (int, GetPartStaffPos, (int part), (part), const)                                     \
    X (int, GetStaffPos, (), (), const)                                                     \
    X (int, GetStaff, (), (), const)                   /* staff within the track, 0-7 */     \
    X (int, GetStartStaff, (), (), const)                                                   \
    X (int, GetEndStaff, (), (), const)                                                     \
    X (int, GetPartStaff, (int part), (part), const)                                        \
    X (int, GetVoice, (), (), const)                   /* 0-7 */                             \
    X (bool, MatchesSV, (TItemSV sv), (sv), const)     /* exact, no wildcard */              \
    X (void, SetOptionFlag, (bool on), (on), )                                              \
    X (bool, GetOptionFlag, (), (), const)                                                  \
    X (int, GetValue, (), (), const)                                                        \
    X (int, GetEndVOffset, (), (), const)                                                   \
    X (bool, HasEndPoint, (), (), const)                                                    \
    X (int, GetPoints, (juce::Point<int>* points), (points), const) /* number written */    \
    X (int, GetPlayController, (int index), (index), const) /* -1: none */                  \
    X (int, GetPlayControllerValue, (int index), (index), const) /* -1: none */             \
    X (void, SetPlayValue, (int index, int value), (index, value), )                        \
    X (void, SetPlayValue2, (int index, int value), (index, value), )                       \
    X (int, GetPlayVelocity, (), (), const)            /* -1: none */                        \
    X (int, GetOffsetClock, (), (), const)                                                  \
    X (int, GetEndOffsetClock, (), (), const)                                               \
    X (int, GetHeight, (), (), const)                                                       \
    X (void, SetSlot, (int slot), (slot), )            /* kept at most 1023 */               \
    X (void, SetPartStaffPos, (int part, int position), (part, position), )                 \
    X (void, SetStaffPos, (int position), (position), )                                     \
    X (void, SetVoice, (int voice), (voice), )                                              \
    X (void, SetValue, (int value), (value), )                                              \
    X (void, SetStaff, (int staff), (staff), )                                              \
    X (void, SetStartStaff, (int staff), (staff), )                                         \
    X (void, SetEndStaff, (int staff), (staff), )                                           \
    X (void, SetEndHOffset, (int value), (value), )                                         \
    X (void, SetEndVOffset, (int value), (value), )                                         \
    X (void, SetEnd, (int barSpan, int endSlot), (barSpan, endSlot), )                      \
    X (void, SetHeight, (int value), (value), )                                             \
    X (void, ClearRepel, (), (), )                                                          \
    X (void, Repel, (int dx, int dy), (dx, dy), )                                           \
    X (void, AddOffset, (int dx, int dy), (dx, dy), )                                       \
    X (void, StoreFont, (const TFontInfo& font), (font), ) /* size 0: keeps its own size */ \
    X (void, SetMute, (bool mute), (mute), )                                                \
    X (void, SetPoints, (const juce::Point<int>* points, int count), (points, count), )     \
    X (bool, IsNoteLinkedIn, (const CBarItem& note, int part), (note, part), const)         \
    X (bool, IsNoteLinkedOut, (const CBarItem& note, int part), (note, part), const)        \
    X (void, SetNoteLinkIn, (CBarItem& note, bool linked, int part), (note, linked, part), ) \
    X (void, SetNoteLinkOut, (CBarItem& note, bool linked, int part), (note, linked, part), ) \
    X (void, UpdateForNotes, (), (), )                                                      \
    X (void, Flip, (bool keep), (keep), )                                                   \
    X (void, Respell, (), (), )                                                             \
    X (void, ChangeValue, (int a, int b, int c), (a, b, c), )                               \
    X (void, ChangeValue2, (int a, int b, int c), (a, b, c), )                              \
    X (void, GetCorners, (juce::Point<int>& topLeft, juce::Point<int>& bottomRight), (topLeft, bottomRight), const) \
    X (bool, IsOnLowerStaff, (), (), const)                                                 \
    X (bool, UsesEndStaff, (), (), const)                                                   \
    X (bool, IgnoresStaff, (), (), const)                                                   \
    X (bool, IsTrackItem, (), (), const)                                                    \
    X (bool, IsSlurType, (), (), const)                                                     \
    X (bool, IsVisible, (), (), const)                                                      \
    X (bool, IsPartSelected, (int part), (part), const)                                     \
    X (bool, IsGrace, (), (), const)                                                        \
    X (void, UpdatePlayback, (int track), (track), )   /* -1: the current track */           \
    X (void, SetSlotRaw, (int slot), (slot), )         /* unclamped */                       \
    X (void, DrawDragAnchor, (int y), (y), )                                                \
    X (bool, ConvertPcHeader, (const std::uint8_t* oldRecord, int oldLength), (oldRecord, oldLength), ) /* oldest PC format */ \
    X (void, AfterRead, (), (), )                                                           \
    X (bool, InsertBytes, (int position, int count, int capacity), (position, count, capacity), ) \
    X (void, SetOffsetClock, (int value), (value), )                                        \
    X (void, SetEndOffsetClock, (int value), (value), )                                     \
    X (void, SyncFromPart, (const CBarItem& partItem), (partItem), )                        \
    X (void, SpanHook, (), (), )                                                            \
    X (void, ArrangeHeads, (), (), )                   /* a note's chord layout */          \
    X (int, GetFixedSize, (), (), const)               /* bytes before a note's or rest's marks */ \
    X (void, ConvertOldVersion, (int version, int build), (version, build), ) /* older files' fields */ \
    X (void, SetCue, (bool cue), (cue), )              /* engraver's cue percent and mute */ \
    X (bool, IsCue, (), (), const)                     /* at the cue percent and muted */   \
    X (bool, HitTestPart, (juce::Point<int> point), (point), ) /* the handle or part under the point into gHitPart */ \
    X (void, BeginDrag, (const TDragInfo& press), (press), ) /* a drag of the part gHitPart starts */ \
    X (void, MoveTo, (const TDragInfo& step), (step), ) /* one step of that drag */          \
    X (void, Nudge, (int dx, int dy), (dx, dy), )      /* arrow keys: page units */          \
    X (bool, MayDrop, (), (), const)                   /* a drag may move it */              \
    X (bool, MayDropCopy, (), (), const)               /* a drag may copy it */              \
    X (int, GetPlayback, (TPlayback& out), (out), const) /* copies its playback record out; 0 without one */ \
    X (void, SetPlayback, (const TPlayback& in), (in), )                                     \
    X (int, GetPlaybackEvent, (CTrkBar& trkBar, TPlaybackRequest& request), (trkBar, request), ) /* fills a playback request; 0 plays nothing */ \
    X (CBarItem*, MoveToBar, (const TItemPlace& place), (place), ) /* the record now, null when refused */ \
    X (CBarItem*, PlaceAt, (TScoreContext& start, TScoreContext& end, const TDropState& drop), (start, end, drop), ) /* placed from two page points; null when refused */ \
    X (void, Drop, (TDropState& drop), (drop), )       /* placed where a drag was dropped */ \
    X (CBarItem*, SyncToMainScore, (), (), )           /* the main score's item, updated */ \
    X (void, ConvertVoiceToChannel, (const CTrack& track), (track), ) /* files before 5.80: a stored voice number becomes its channel + 1 */ \
    X (void, ChangeTrack, (const CTrack& track), (track), ) /* now lives in that track: a note's marks take its playing techniques */ \
    X (CDragTask*, CreateDragTask, (), (), )           /* the drag task a press on it starts (gHitPart, gHitArea); null without one */

// Bits of the staff byte.
constexpr std::uint8_t BAR_ITEM_NEEDS_UPDATE = 0x01;   // bit 0
constexpr int BAR_ITEM_STAFF_SHIFT = 1;                // bits 1-3
constexpr int BAR_ITEM_ALTER_SHIFT = 4;                // bits 4-7

// Bits of the flag byte.
constexpr std::uint8_t BAR_ITEM_SELECTED = 0x01;
constexpr std::uint8_t BAR_ITEM_DELETED  = 0x02;
constexpr std::uint8_t BAR_ITEM_MARKED   = 0x04;
constexpr std::uint8_t BAR_ITEM_MUTE     = 0x08;       // also the cue mark
constexpr std::uint8_t BAR_ITEM_HIDDEN   = 0x10;
constexpr int BAR_ITEM_VOICE_SHIFT = 5;                // bits 5-7

// The highest slot of a bar.
constexpr int MAX_SLOT = 1023;

// Set by the drawing code while it draws an item as hidden (a hidden item
// shown on screen, or one of a voice other than the current one): the item
// is drawn in the hidden-item colour (CScoreItem::SetDrawColor). Cleared
// again after the item.
extern bool gDrawHidden;
// While an item that spans systems is drawn or hit-tested again on a later
// system of its span: 1 on the first following system, 2 on the next, ...;
// 0 otherwise.
extern int gContinuation;

// Brings the bar items' drawing state back to its start value.
void ResetBarItemGlobals();

#pragma pack(push, 1)

// The bar-item header: 20 bytes.
struct CBarItem : CScoreItem
{
    // Bit 0 needs-update; bits 1-3 staff (0-7); bits 4-7 alterId (0-15).
    std::uint8_t m_staffByte;
    // Bit 0 selected, 1 deleted, 2 marked, 3 mute, 4 hidden; bits 5-7 voice.
    std::uint8_t m_flags;
    // Time position in the bar, clocks (480 per quarter); never below 0.
    std::int16_t m_clock;
    // Horizontal slot in the bar, at most 1023 (grace notes go below 0).
    std::int16_t m_slot;
    // 0 = the voice's colour, else palette colour number + 1.
    std::uint8_t m_color;
    // Playback offset in clocks, added to the clock when played.
    std::int8_t m_offsetClock;

    // An end-of-bar item: type 255, length 20, every other field 0.
    CBarItem() noexcept;

    STAVERLY_BAR_ITEM_OPS (STAVERLY_DECLARE_ITEM_OP)

    // The bar-item behaviour; item classes derive their Ops from these.
    struct Ops : CScoreItem::Ops
    {
#define STAVERLY_DECLARE_BAR_OP(Ret, Name, Params, Args, Qual) \
        static Ret Name (STAVERLY_PREPEND (Qual CBarItem& self, Params));
        STAVERLY_BAR_ITEM_OPS (STAVERLY_DECLARE_BAR_OP)
#undef STAVERLY_DECLARE_BAR_OP

        // The operations of CScoreItem that bar items answer differently.
        static void Draw (CBarItem& self);
        static void DrawDragging (CBarItem& self);
        static bool HitTest (CBarItem& self, juce::Point<int> point, int part);
        static void Select (CBarItem& self);
        static void SelectPart (CBarItem& self, int part);
        static void DeSelect (CBarItem& self);
        static void DeSelectPart (CBarItem& self, int part);
        static void SetSelected (CBarItem& self, bool selected);
        static bool IsSelected (const CBarItem& self);
        static void SetClock (CBarItem& self, int clock);
        static bool IsDeleted (const CBarItem& self);
        static bool HitsRect (const CBarItem& self, const juce::Rectangle<int>& rect);
        static int GetClock (const CBarItem& self);
        static int GetSlot (const CBarItem& self);
        static int GetPlayClock (const CBarItem& self);
        static int GetColor (const CBarItem& self);
        static void SetColor (CBarItem& self, int color);
        static TItemSV GetItemSV (const CBarItem& self);
        static int GetSVCode (const CBarItem& self);
        static bool IsCollisionAware (const CBarItem& self);
        static bool IsMuted (const CBarItem& self);
        static void WriteXml (const CBarItem& self, juce::XmlElement& element);
        static void ReadXml (CBarItem& self, const juce::XmlElement& element);
        static bool IsValid (const CBarItem& self);
        static float Scale (const CBarItem& self, float value);
        static void ReadMacHeader (CBarItem& self, CBinStream& stream, int capacity);
        static void ReadMacBody (CBarItem& self, CBinStream& stream, int capacity);
        static void ReadMac (CBarItem& self, CScore* score, CBinStream& stream, int capacity);
        static void SwapMacFields (CBarItem& self, int fileVersion, int capacity);
        static void UpgradeMacRecord (CBarItem& self, int fileVersion, int capacity);
    };

    // Whether the item passes a staff/voice filter (-1 halves match any): it
    // is not deleted and its staff and voice match.
    bool PassesFilter (TItemSV filter) const;

    // The header fields, read and written directly.
    int GetAlterId() const { return m_staffByte >> BAR_ITEM_ALTER_SHIFT; }
    void SetAlterId (int alterId);
    bool IsHidden() const { return (m_flags & BAR_ITEM_HIDDEN) != 0; }
    void SetHidden (bool hidden);
    bool IsMarked() const { return (m_flags & BAR_ITEM_MARKED) != 0; }
    // The deleted bit itself, not the dispatched IsDeleted: records of
    // unknown codes are plain score items with this bit set.
    bool IsMarkedDeleted() const { return (m_flags & BAR_ITEM_DELETED) != 0; }
    void SetMarked (bool marked);
    bool NeedsUpdate() const { return (m_staffByte & BAR_ITEM_NEEDS_UPDATE) != 0; }
    void SetNeedsUpdate (bool needsUpdate);

    // The conversion of a record of the older binary files after its fields
    // were put in host order: the common widening (UpgradeMacRecord), then
    // the class's own upgrade (ConvertOldVersion) with the same version and
    // gBinaryRelease. The version is the layout the record was read in: 768
    // or 1024 from the record readers, the file's own version from the old
    // Mac reader. A record that a conversion turned into another class, or
    // dropped, is not converted again. capacity is the room of its storage.
    void ConvertOldRecord (int version, int capacity);
};

#pragma pack(pop)

static_assert (sizeof (CBarItem) == BAR_ITEM_HEADER_SIZE);
static_assert (alignof (CBarItem) == 1);
static_assert (std::is_trivially_copyable_v<CBarItem>);
STAVERLY_ASSERT_OFFSET (CBarItem, m_staffByte, 12)
STAVERLY_ASSERT_OFFSET (CBarItem, m_flags, 13)
STAVERLY_ASSERT_OFFSET (CBarItem, m_clock, 14)
STAVERLY_ASSERT_OFFSET (CBarItem, m_slot, 16)
STAVERLY_ASSERT_OFFSET (CBarItem, m_color, 18)
STAVERLY_ASSERT_OFFSET (CBarItem, m_offsetClock, 19)
