#pragma once

// One track in one measure (type code 4, 84 bytes): the packed buffer of the
// items the track holds in that measure, closed by the end-of-bar item, and
// the few per-measure settings of the track (ossia, staff map, key in effect,
// selection marks).
//
// The track-bar owns its item buffer: copying a track-bar copies the buffer,
// moving it moves the buffer, destroying it frees the buffer. Clocks are 480
// per quarter; slots 0-1023 across the measure's note area.

#include "model/items/CItemArray.h"
#include "model/items/TItemSV.h"
#include "model/score/CArrayItem.h"

#include <functional>
#include <type_traits>
#include <vector>

struct CBar;
struct CLine;
struct CStaff;
struct CTrack;
class CScore;
struct CTrkBar;

// "Hold Note Values": RecalcClocks keeps the performed start of every head
// part when a note moves and leaves grace-note timing alone. 0 at start-up.
extern std::uint8_t gHoldNoteValues;

// Brings gHoldNoteValues back to 0 and removes every marked-item service.
void ResetTrkBarGlobals();

// What UpdateMarkedItems asks of the beaming, tuplet, slur and note-layout
// modules. Each module installs its entries; a missing entry skips its step.
struct TMarkedItemServices
{
    // Prepares automatic beaming for a track-bar (mode 1).
    void (*initAutoBeam) (CScore* score, CTrkBar& trkBar, int mode) = nullptr;
    // Rebuilds a beam over its notes (flags bit 0: refit its ends); answers
    // the item the walk goes on at, null when the beam is gone and the walk
    // must stop.
    CBarItem* (*updateBeam) (CBarItem& beam, int flags) = nullptr;
    // Places a group of kind 3 against its start and end notes again.
    void (*placeGroup) (CBarItem& group) = nullptr;
    // Whether the beam of a head that carries the beam bit is still there.
    bool (*findBeam) (CTrkBar& trkBar, const CBarItem& head) = nullptr;
    // Lays a head out again (sides, accidental columns).
    void (*layoutHead) (CBarItem& head) = nullptr;
    // Refits the tuplets of a staff/voice code with a tuplet setting; clears
    // the tuplets' needs-update bits.
    void (*refitTuplet) (CTrkBar& trkBar, int svCode, int setting) = nullptr;
    // Finds a slur's start and end heads, sets their slur flags and fits the
    // slur to them.
    void (*fitSlur) (CTrkBar& trkBar, CBarItem& slur) = nullptr;
    // Fills a hairpin's inner playback values from its start and end (and
    // the middle of a double hairpin).
    void (*interpolateHairpin) (CBarItem& hairpin) = nullptr;
    // The program's current tuplet setting (tuplet entry settings, 16 bits).
    int tupletSetting = 0;
};

extern TMarkedItemServices gMarkedItemServices;

#pragma pack(push, 1)

struct CTrkBar : CArrayItem
{
    static constexpr int RECORD_SIZE = 84;
    // The scratch record the XML readers build one item in.
    static constexpr int XML_SCRATCH_SIZE = 16384;
    // The five lines of a normal staff (bit i: a line at position i).
    static constexpr std::int16_t FIVE_LINES = 0x7C0;
    // SetStaffSelected's staff for all four staves.
    static constexpr int ALL_STAVES = -32767;
    // Staff/voice codes (staff × 8 + voice).
    static constexpr int NUM_SV_CODES = 64;

    std::uint8_t m_reserved16;          // 16
    std::uint8_t m_staffSelected[4];    // 17: non-zero = the whole track-bar is selected on staff 0-3
    std::uint8_t m_reserved21[4];       // 21: copied together with m_staffSelected
    std::uint8_t m_voiceUsed[8];        // 25: non-zero = voice 0-7 holds a live note or rest
    std::uint8_t m_linkedToPrevious;    // 33: collision avoidance joins this track-bar to the one before
    std::uint8_t m_noKey;               // 34: no key in this measure (accidentals against C major)
    std::uint8_t m_expressionMark;      // 35: the drawing met an expression item of this track-bar
    CItemArray* m_pItems;               // 36: owned item buffer; null in a fresh record
    std::int32_t m_keyAtStart;          // 44: key code in effect at the measure's start
    std::int32_t m_track;               // 48: index of the track; -1 the score's current track
    std::int32_t m_ossiaAbove;          // 52: 0 none
    std::int32_t m_ossiaBelow;          // 56: 0 none
    std::uint8_t m_useStaffMap;         // 60: the staff map of this measure is on
    std::uint8_t m_clefAtEnd;           // 61: show the clef at the end
    std::int16_t m_mapStartOffset;      // 62: not written to XML
    std::int16_t m_mapEndOffset;        // 64: not written to XML
    std::int16_t m_lineMap;             // 66: staff-line map of this measure (15 bits)
    CBarItem* m_pEditItem;              // 68: an item an in-place editor is creating; not owned
    CScore* m_pScore;                   // 76: the owning score; not owned

    // Every field 0: type 4, length 84, bar 0, track 0, no buffer, no score.
    CTrkBar() noexcept;
    // Copies every field and gives the copy its own item buffer; throws
    // TError 2 when memory runs out.
    CTrkBar (const CTrkBar& other);
    CTrkBar& operator= (const CTrkBar& other);
    // Takes the other track-bar's fields and buffer; the other keeps none.
    CTrkBar (CTrkBar&& other) noexcept;
    CTrkBar& operator= (CTrkBar&& other) noexcept;
    // Frees the item buffer.
    ~CTrkBar();

    // Clears the record behind its header, links it to the score, gives it a
    // new buffer holding only the end-of-bar item, line map 0x7C0. Answers the
    // end-of-bar item, or null when memory runs out (then no buffer).
    CBarItem* Initialize (CScore* score);
    // Initialize, then the bar index and the track index.
    CBarItem* InitializeAt (CScore* score, int track, int bar);

    // The item buffer (null without one). Read the packed pointer fields
    // through accessors: a reference to them would be misaligned.
    CItemArray* GetItems() const { return m_pItems; }
    CScore* GetScore() const { return m_pScore; }

    // The bar index (the element number).
    int GetBarIndex() const { return m_number; }

    // A new zeroed item of a type code at a clock (negative: 0), placed
    // before the first live item of that clock or later; null for codes
    // without a default length or when the buffer cannot grow.
    CBarItem* CreateItem (TItemType type, int clock);
    // A byte copy of the item at its clock (before the items of that clock,
    // or behind them with after); a negative clock of the source is first
    // raised to 0. Null when the buffer cannot grow.
    CBarItem* InsertItem (CBarItem& item, bool after);
    // A copy directly behind the item; the item where it now lies, or null.
    CBarItem* DuplicateItem (CBarItem* item);
    // The first record of the buffer; null without one.
    CBarItem* GetFirstItem();
    // Marks every live item deleted (the end-of-bar item excepted).
    void DeleteAllItems();
    // Rebuilds the buffer without deleted items and brings every record to
    // its natural size.
    void PurgeDeletedItems();
    // Grows a note by count head parts of 16 bytes (from source, or zeroed),
    // keeping its note marks behind them. The note where it now lies, or null.
    CBarItem* AddHeadParts (CBarItem* note, const void* source, int count);
    // Orders the records by clock with the tie-break of equal clocks.
    void SortItems();
    // The live items but MIDI data in slot order (a key signature at slot
    // 0 first, other items before heads, heads by their start).
    std::vector<CBarItem*> GetItemsBySlot();
    // Whether an item is a MIDI data record (170-175).
    static bool IsMidiDataItem (const CBarItem& item);
    // Recomputes every item's clock from the slots and the durations, voice
    // by voice. With outTrack, reports the first staff/voice that does not
    // fill the measure: outTrack gets the track, outVoice the staff/voice
    // code, the result the clocks over (positive) or under (negative) the
    // bar length. 0 otherwise. With outEndClock, the clock the content
    // reached (the bar length when no head advanced a voice).
    int RecalcClocks (int* outTrack, int* outVoice, int* outEndClock = nullptr);
    // What a clock pass that ended the content at endClock does to the
    // measure: when that differs from its actual length, the measure
    // recomputes its length and every measure its start time in the score.
    void ReachBarLength (int endClock);
    // Lays the items whose needs-update bit is set out again: beams are
    // rebuilt (with beamFlags), groups placed, heads whose beam is gone laid
    // out, marked tuplets refitted and marked slurs fitted to their notes;
    // after refitted tuplets the clocks are recomputed.
    void UpdateMarkedItems (int beamFlags);
    // Makes this track-bar the current position: gCurTrkBar, gChainScore,
    // gCurTrack, gCurBar, gCurLine, gCurStaff and gCurPage (the score's own
    // page in the linear view).
    void LinkChain();
    // Whether a live picture item refers to the image id.
    bool HasImageItem (int imageId);
    // Whether any of the four staffSelected bytes is set.
    bool IsAnyStaffSelected() const;
    // Sets the byte of a staff (0-3), or of all four for ALL_STAVES.
    void SetStaffSelected (int staff, std::uint8_t value);

    // The measure this track-bar lies in: the score's measure of the bar
    // index, or the current measure when the score cannot answer.
    CBar* GetBar() const;
    // The band of a row of the track's staff across the measure (view
    // units): rows 3 and 4 from the staff's top, other rows from below its
    // bottom line (an ossia above uses row 3, one below row 5). Empty when
    // the measure or staff cannot be found.
    CRect GetRowRect (int row) const;

    // The number of staves of this track-bar's track (1 when the score
    // cannot answer).
    int GetTrackStaffCount() const;

    // --- Walkers ---
    // Each takes a cursor: null starts at the first record, a record is
    // first stepped past. True with the cursor on the next live record that
    // passes the filter (TItemSV halves of -1 match any); false with the
    // cursor on the end-of-bar item (reset it to null before walking again),
    // or at once when the track-bar has no buffer.
    bool GetNextItem (CBarItem*& cursor, TItemSV filter);
    // ANY_ITEM_TYPE: any type.
    bool GetNextItemOfType (CBarItem*& cursor, TItemType type, TItemSV filter);
    // Notes and rests.
    bool GetNextHead (CBarItem*& cursor, TItemSV filter);
    bool GetNextNote (CBarItem*& cursor, TItemSV filter);
    bool GetNextAnyHead (CBarItem*& cursor);
    bool GetNextAnyNote (CBarItem*& cursor);
    // Notes and raw notes of any staff and voice.
    bool GetNextAnyNoteOrRaw (CBarItem*& cursor);
    // ANY_ITEM_TYPE: any type; any staff and voice.
    bool FindNextOfType (CBarItem*& cursor, TItemType type);
    bool GetNextRawNote (CBarItem*& cursor, TItemSV filter);
    // Raw notes, rests and notes.
    bool GetNextHeadOrRaw (CBarItem*& cursor, TItemSV filter);
    bool GetNextNoteOrRaw (CBarItem*& cursor, TItemSV filter);
    bool GetNextAnyRawNote (CBarItem*& cursor);

    // --- Where the track-bar lies ---
    // The measure index with -1 resolved to the score's current measure.
    int GetResolvedBarIndex() const;
    // The track index with -1 resolved to the score's current track.
    int GetResolvedTrackIndex() const;
    // The system that shows the measure; null without one.
    CLine* GetLine() const;
    // The track; null when the index lies outside the score's tracks.
    CTrack* GetTrack() const;
    // The track's staff in the measure's system (the system clamps the index).
    CStaff* GetStaff() const;
    // Clocks of the measure's meter (1920 without a measure), of its beat,
    // and the larger of the bar length and the measure's actual length.
    int GetBarLength() const;
    int GetBeatLength() const;
    int GetFilledLength() const;
    // The track-bar of the same track in another measure (by index); null
    // outside the track.
    CTrkBar* GetSibling (int barIndex) const;
    // Whether this is the last measure of the score.
    bool IsLastBar() const;
    // The slot (0-1023) of a clock on the measure's beat chart; the clock's
    // share of the bar length without a measure.
    int ClockToSlot (int clock) const;
    // The area of the track in the measure, view units: from the measure's
    // left to its right edge, from the top line of a staff of the track
    // (0-2) to its bottom line and one sixteenth of 16 staff-scaled units
    // below it; ALL_STAVES or -1 take the whole track. Empty when the
    // measure has no system or the system no staff for the track.
    void GetStaffRect (juce::Rectangle<int>& rect, int staff) const;

    // Builds one item from an element of an "Items" list in a scratch record
    // of XML_SCRATCH_SIZE bytes: the class is chosen by "status" alone. Null
    // (the item is skipped) when the code is not that of a bar item, is the
    // end-of-bar code, or the item's natural size does not fit the scratch
    // record. The record stays valid until the next call.
    static CBarItem* ReadItemXml (const juce::XmlElement& child);

    // Writes each item that has a type name as a child of an items list
    // ("Items", "PageItems"); answers how many were written.
    static int WriteItemsXml (juce::XmlElement& list, const std::vector<CBarItem*>& items);

    // Reads the first "numItems" children of an items list through
    // ReadItemXml, stopping at the last child, and hands each item built to
    // take (the record lives until the next one is read); skipped children
    // are not handed on.
    static void ReadItemsXml (const juce::XmlElement& list, const std::function<void (CBarItem&)>& take);

    struct Ops : CArrayItem::Ops
    {
        static void ReviveFields (CTrkBar& self);
        static void ReleaseData (CTrkBar& self);
        // The bytes of the item buffer alone (0 without one).
        static int GetDataSize (const CTrkBar& self);
        // Deep copy into another track-bar (see CTrkBar.cpp).
        static bool CopyTo (const CTrkBar& self, CScoreItem& target);
        // Adds a "TrkBar" child to the element.
        static void WriteXml (const CTrkBar& self, juce::XmlElement& element);
        // Reads the "TrkBar" element itself.
        static void ReadXml (CTrkBar& self, const juce::XmlElement& element);
        // The area of the whole track in the measure (GetStaffRect).
        static void GetBounds (const CTrkBar& self, juce::Rectangle<int>& bounds);
        // The track in the measure drawn (CTrkBarDrawing), with it current.
        static void Draw (CTrkBar& self);
        // Queues the area, grown by 96 sixteenths of a unit of the current
        // page, for repainting on the current page of the displayed score.
        static void AddUpdateRect (CTrkBar& self);
        // The page number of the system that shows the measure; -1 without one.
        static int GetPageNumber (const CTrkBar& self);
    };

private:
    // Frees the buffer.
    void FreeItems();

    // The working state of one RecalcClocks pass (defined with it).
    struct TClockPass;
    // The running clocks of the staff/voices over the items by slot.
    void WalkVoiceClocks (TClockPass& pass);
    // The clock of the note or rest at a list index, advancing its voice.
    void TimeHead (TClockPass& pass, int index);
    // Advances the running clock of a main note's or rest's voice past it.
    static void AdvanceVoiceClock (TClockPass& pass, const CBarItem& item);
    // Clefs take the clock of the head they stand before; a clef after the
    // last head takes the end of its staff's content.
    void AlignClefClocks (const TClockPass& pass);
    // Attached items take clocks between the heads around them; pickupShift
    // is how far a short pickup's content moves to end at the barline.
    void TimeAttachedItems (int barLength, int pickupShift);
    // A guitar frame on a column of the bar's beat chart takes the column's
    // clock (less the pickup's shift); false for another item or slot.
    bool TakePulseClock (CBarItem& item, int pickupShift) const;
    // The first staff/voice that does not fill the measure.
    int FindMisfitVoice (const TClockPass& pass, bool pickup, int* outTrack, int* outVoice) const;
};

#pragma pack(pop)

static_assert (sizeof (CTrkBar) == CTrkBar::RECORD_SIZE);
STAVERLY_ASSERT_OFFSET (CTrkBar, m_staffSelected, 17)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_voiceUsed, 25)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_linkedToPrevious, 33)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_noKey, 34)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_pItems, 36)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_keyAtStart, 44)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_track, 48)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_ossiaAbove, 52)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_ossiaBelow, 56)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_useStaffMap, 60)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_lineMap, 66)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_pEditItem, 68)
STAVERLY_ASSERT_OFFSET (CTrkBar, m_pScore, 76)
