#pragma once

// One measure of the score across all tracks (type code 8, 236 bytes): its
// meter, barline types, tempo, position and width on its system, the spacing
// values the layout derives, the bar-number placement, and a packed list of
// bar-level items (beat chart, bar number, tempo marks, repeats and endings,
// bar-wide texts, part alterations) closed by an end-of-list item.
//
// Units: clocks 480 per quarter; positions in 1/1024 of the note area;
// widths and xPos in score units (1/1200 inch); gaps and offsets in spacing
// values (hundredths of the system's spacing unit).
//
// The measure owns its item list: copying a measure copies the list, moving
// it moves the list, destroying it frees the list. The cached item pointers
// point into the list and are valid until it changes (LinkItems refreshes).

#include "model/items/CItemArray.h"
#include "model/score/CArrayItem.h"
#include "music/TMeter.h"

struct TLoopRange;

#include <type_traits>
#include <vector>

struct CBeatChart;
class CDragTask;
struct CLine;
struct CPage;
class CScore;
struct CStaff;
struct TItemSV;
struct TScoreContext;

#pragma pack(push, 1)

struct CBar : CArrayItem
{
    static constexpr int RECORD_SIZE = 236;
    // The width of a new measure (and of one found without a width), score units.
    static constexpr int DEFAULT_WIDTH = 1200;

    // Bits of m_flags.
    static constexpr std::uint8_t ALWAYS_SHOW_METER = 0x01;
    static constexpr std::uint8_t SHOW_METER = 0x02;
    static constexpr std::uint8_t HIDDEN = 0x04;          // covered by a multi-measure rest
    static constexpr std::uint8_t PICKUP = 0x08;          // an incomplete first measure
    static constexpr std::uint8_t SHOW_BEAT_CHART = 0x10; // view setting, never written
    static constexpr std::uint8_t HAS_WARNING = 0x20;     // a courtesy key signature closes it
    static constexpr std::uint8_t SPLIT_SYSTEM = 0x40;
    static constexpr std::uint8_t LOCKED = 0x80;          // the beat chart is not rebuilt

    // Jump kinds of the jump items (48-50).
    static constexpr int JUMP_TARGET = 1;
    static constexpr int JUMP_END_REPEAT = 8;
    static constexpr int JUMP_ENDING_1 = 9;
    static constexpr int JUMP_ENDING_2 = 10;

    std::uint8_t m_flags;               // 16: the bits above
    std::uint8_t m_barTypes;            // 17: low four bits left barline, high four right barline
    TMeter m_meter;                     // 18
    std::uint16_t m_tempo;              // 46: hundredths of a beat per minute
    std::int16_t m_actualLength;        // 48: clocks of the content
    std::int16_t m_bcWidth;             // 50: natural width of the notes, spacing values
    std::int16_t m_userWidth;           // 52: width asked for in justification
    std::int16_t m_keyGap;              // 54
    std::int16_t m_notesOffset;         // 56: left edge to the note area
    std::int16_t m_warningWidth;        // 58: courtesy key signature, 97 per accidental
    std::uint8_t m_reserved60[18];      // 60: kept with the record
    std::int16_t m_barNumberBar;        // 78: measure whose bar number governs here; -1 none
    std::int16_t m_barNumberHOffset;    // 80
    std::int16_t m_barNumberVOffset;    // 82
    std::int16_t m_actualNumber;        // 84: count number of the measure
    std::int16_t m_multiBarAmount;      // 86: measures it stands for as a multi-rest; 0 none
    std::int16_t m_maxCrossBar;         // 88
    std::int16_t m_underEndingBar;      // 90: measure whose ending covers this one; -1 none
    std::uint8_t m_bcStaff;             // 92: staff of the bar-level items
    std::uint8_t m_lineBreak;           // 93: the system breaks after this measure
    std::uint8_t m_makeSystem;          // 94: this measure begins a system
    std::uint8_t m_reserved95;          // 95
    std::int32_t m_scoreTime;           // 96: clock of the measure's start in the score
    std::int32_t m_smpteTime;           // 100
    std::int32_t m_tempoNoteHead;       // 104: note value of the tempo's beat
    std::int32_t m_tempoNoteDot;        // 108: 1 dotted beat
    std::int32_t m_reserved112;         // 112
    std::int16_t m_numMBLineBars;       // 116
    std::int16_t m_hollywoodWidth;      // 118
    std::int16_t m_hollywoodXOffset;    // 120
    std::int16_t m_hollywoodYOffset;    // 122
    std::int16_t m_topGapOffset;        // 124
    std::int16_t m_bottomGapOffset;     // 126
    std::int16_t m_centerHPos;          // 128
    std::int32_t m_xPos;                // 130: left edge from the system's text area, score units
    std::int32_t m_width;               // 134: score units
    std::int32_t m_rightGap;            // 138
    std::int32_t m_meterGap;            // 142
    std::int16_t m_keySigWidth;         // 146
    std::int16_t m_reserved148;         // 148
    std::int32_t m_otherGap;            // 150
    std::int16_t m_legacyValue;         // 154
    std::int32_t m_naturalWidth;        // 156
    std::int32_t m_firstSlotSpace;      // 160
    std::int32_t m_firstSlotPos;        // 164
    float m_linearX;                    // 168: left edge in the linear views, pixels (view value, never written)
    float m_linearWidth;                // 172: width in the linear views, pixels (view value, never written)
    std::uint8_t m_reserved176[4];      // 176
    CItemArray* m_pItems;               // 180: owned bar-level list; null until Init
    CBarItem* m_pEndingItem;            // 188: cached: last live ending (50)
    CBeatChart* m_pBeatChart;           // 196: cached: last live beat chart (9)
    CBarItem* m_pBarNumberItem;         // 204: cached: last live bar number (10)
    std::int32_t m_lineIndex;           // 212: index of the system showing the measure in its score's systems; -1 none
    std::uint8_t m_reserved216[4];      // 216: kept with the record
    CBarItem* m_pEditItem;              // 220: item an in-place editor is creating; not owned
    CScore* m_pScore;                   // 228: the owning score; not owned

    // Type 8, length 236, no list, no cached pointers and no system; call
    // Init before use.
    CBar() noexcept;
    // Copies every field and gives the copy its own list; throws TError 2
    // when memory runs out.
    CBar (const CBar& other);
    CBar& operator= (const CBar& other);
    // Takes the other measure's fields and list; the other keeps none.
    CBar (CBar&& other) noexcept;
    CBar& operator= (CBar&& other) noexcept;
    // Frees the list.
    ~CBar();

    // Initialises the measure for a score: 4/4 common time, tempo 100 bpm,
    // widths 1200, a list holding the end item and an even beat chart.
    void Init (CScore* score);
    // Init, then the number and a meter of a kind (TMeter::Init).
    void InitWithMeter (CScore* score, int number, int meterKind);
    // Makes the measure current: gCurBar, gChainScore, gCurLine and, through
    // the system, gCurPage and gCurStaff. Answers gCurStaff.
    CStaff* LinkChain();

    // The item list (null before Init). Read the packed pointer fields
    // through accessors: a reference to them would be misaligned.
    CItemArray* GetItems() const { return m_pItems; }
    CScore* GetScore() const { return m_pScore; }
    // The system showing the measure, looked up by its index in the owning
    // score's systems (the array may have moved since the index was set), or
    // the score's own system in the linear view; null without a score or
    // for an index outside its systems.
    CLine* GetLine() const;
    // The page that shows the measure's system; null when there is none.
    CPage* GetBarPage() const;

    int GetLeftType() const { return m_barTypes & 0x0F; }
    int GetRightType() const { return m_barTypes >> 4; }
    void SetLeftType (int type);
    void SetRightType (int type);
    bool IsPickup() const { return (m_flags & PICKUP) != 0; }
    bool IsHidden() const { return (m_flags & HIDDEN) != 0; }
    bool IsLocked() const { return (m_flags & LOCKED) != 0; }
    bool IsShowMeter() const { return (m_flags & SHOW_METER) != 0; }
    // Whether the left barline is a start repeat (2 or 9) / the right an end repeat (3 or 10).
    bool HasStartRepeat() const { return GetLeftType() == 2 || GetLeftType() == 9; }
    bool HasEndRepeat() const { return GetRightType() == 3 || GetRightType() == 10; }

    // --- Bar-level item list ---

    // Refreshes the cached pointers and the tempo values from the list.
    void LinkItems();
    // The last live beat chart (cached); null when none.
    CBeatChart* GetBeatChart();
    // Copies a record into the list in clock order (a beat chart replaces the
    // first one there); null when the list cannot grow.
    CBarItem* AddBarItem (const CBarItem& item);
    // Removes the bar number, then AddBarItem.
    CBarItem* ReplaceBarNumber (const CBarItem& item);
    // A copy of a record of the list directly behind it; the record where it now lies.
    CBarItem* InsertItem (CBarItem* item);
    // Removes a record of the list (an end repeat clears the right barline,
    // an ending removes the end repeat of its last measure).
    void RemoveBarItem (CBarItem* item);
    // Cuts the cached bar-number item out of the list.
    void RemoveBarNumber();
    // Live jump items (48-50).
    int CountJumps();
    // The n-th live jump item (0 = first); null past the last.
    CBarItem* GetJump (int n);
    // The first live jump item of kind 9 or 10 / of kind 8.
    CBarItem* FindEnding();
    CBarItem* FindRepeat();
    // Whether a jump item of kind 1 is in the list.
    bool HasJumpTarget();
    // Clears the right barline and removes the first live jump item of the kind.
    void RemoveJumpKind (int kind);
    // Adds an end repeat to this measure, or to the last one a multi-rest stands for.
    bool AddRepeat();
    // Stable sort of the records by clock, then LinkItems.
    void SortItems();
    // Rebuilds the list without deleted records and orphaned part alterations.
    void PurgeItems();
    // Advances the cursor (null: from the start) to the next live record of
    // the type (ANY_ITEM_TYPE any); false at the end item (the cursor then
    // points at it).
    bool FindItemAt (CBarItem*& cursor, TItemType type);
    // The measure's own bar-number item, or (without ownOnly) the governing
    // one of barNumberBar; a bad barNumberBar is reset to -1.
    CBarItem* GetBarNumberItem (bool ownOnly);
    // The number shown for the measure.
    int GetShownNumber();
    // The number offset of the bar-number item that governs the measure (0
    // when none does).
    int GetBarNumberOffset();
    // first = the number, last = the ending's last measure; answers span - 1.
    int GetEndingRange (int& first, int& last);
    // Records before the end item, deleted ones included.
    int CountRecords() const;
    CBarItem* GetFirstRecord();
    // The clock at a position (1024ths) for a track's notes of a staff/voice.
    int ClockOfItem (int track, TItemSV filter, int position);

    // --- Timing and positions ---
    // The length fields are read here; the content length, the beat chart
    // and the clock-position conversions through it are worked by
    // CBarTiming, which these members forward to.

    // Recomputes and answers actualLength from the notes of every track.
    int Recalc();
    // Replaces the beat chart by a new one of n slots (evenly filled with fill).
    bool NewBeatChart (int numSlots, bool fill);
    // The larger of the bar clocks and actualLength.
    int GetLength() const;
    // The bar clocks minus actualLength for a short pickup, else 0.
    int GetPickupGap() const;
    // The clocks the linear views spread over the measure's width: its
    // length less a pickup's gap (1 at least).
    int GetLinearLength() const;
    // The measure's width in the linear views at a zoom (pixels per 200
    // clocks): the linear score's width while the editors follow it, else
    // the linear length scaled; 1 pixel at least.
    float GetLinearWidth (float zoom);
    // (clock × 1024 + L/2 − 1) / L with L = GetLength (1 at least).
    int ClockToFraction (int clock) const;
    // The position of a clock on the beat chart.
    int ClockToPos (int clock, bool exact);
    // The tempo in hundredths of quarter notes per minute.
    int GetQuarterTempo() const;
    // Redoes the marked items of every track's track-bar in this measure.
    void UpdateMarkedItems();
    // Rebuilds the beat chart from the notes and rests of every track: a
    // slot per distinct clock (with beat slots where the content leaves
    // beats empty), the room every track-bar asks for at each slot, the
    // chart laid out from it, and the track-bars' items moved onto it.
    // True also for a locked measure (nothing is done); false only when
    // the new chart cannot be stored.
    bool BuildBeatChart();
    // --- Spacing attributes, spacing values ---
    // Recomputes keyGap, meterGap, notesOffset, otherGap and rightGap from
    // the barlines, the opening key signature and meter and the engraver's
    // gaps; answers notesOffset.
    int CalcAttributes();
    // The width of the meter when it shows a number (0 otherwise).
    int GetMeterWidth() const;
    // The room the measure before must keep for the courtesy key signature
    // and meter when this measure starts a system.
    int GetCourtesyWidth();
    // While one lives, GetCourtesyWidth of the measures of its score is
    // reckoned once per measure and then remembered. For a layout pass
    // (pagination) that justifies the same systems many times and changes
    // no item, staff flag, meter or system break on the way; scopes nest.
    class CCourtesyWidthScope
    {
    public:
        explicit CCourtesyWidthScope (const CScore& score);
        // A scope that starts from widths kept from an earlier one (-1
        // where not reckoned), sized to the score's measures, and leaves
        // its widths there when it ends: for a caller that knows which
        // measures changed since and set theirs back to -1.
        CCourtesyWidthScope (const CScore& score, std::vector<int>& kept);
        ~CCourtesyWidthScope();

        CCourtesyWidthScope (const CCourtesyWidthScope&) = delete;
        CCourtesyWidthScope& operator= (const CCourtesyWidthScope&) = delete;

    private:
        friend struct CBar;
        const CScore& m_score;
        std::vector<int> m_widths;              // per measure, -1 until reckoned
        CCourtesyWidthScope* m_outer = nullptr;  // the scope this one hides
        std::vector<int>* m_kept = nullptr;      // where the widths go back, when kept
        static inline CCourtesyWidthScope* s_active = nullptr;
    };
    // GetCourtesyWidth reckoned from the tracks.
    int ReckonCourtesyWidth();
    // The width the measure needs on its system: its notes (or a
    // multi-measure rest's share), the opening and closing gaps and the
    // courtesy room of the next measure; 0 for a hidden measure.
    int GetNeededWidth();

    // --- Horizontal extents, view units (page x) ---
    // The measure's left and right edges on its page: the page's left text
    // edge (mirrored margins on odd pages) plus xPos (and width).
    int GetLeft() const;
    int GetRight() const;
    // The page x half-way between left and right.
    int GetCenter() const;
    // The gaps of the measure, spacing values converted: meterGap, keyGap,
    // notesOffset, otherGap and rightGap.
    int GetMeterGap() const;
    int GetLeftGap() const;
    int GetNotesOffset() const;
    int GetSlotGap() const;
    int GetRightGap() const;
    // The width less the notes offset and the right gap.
    int GetNotesWidth() const;
    // Where the meter stands: left plus the key gap and the slot gap.
    int GetMeterX() const;
    // The note area's width: notes right less notes left.
    int GetNotesSpan() const;
    // The page x of a fraction (1024ths) of the whole measure width.
    int FractionToX (int fraction) const;
    // Where the notes end: before the right gap, or further into it for a
    // closing barline that needs the room of a music-font size.
    int GetNotesRight() const;
    // The system's spacing unit in view units.
    int GetSpacingView() const;
    // The measure's width in view units.
    int GetWidth() const;
    // Where the note area begins: after the offset, a system's spacing unit
    // further behind a left barline, half of one earlier at a system's start.
    int GetNotesLeft() const;
    // The page x of a clock spread linearly over the whole measure.
    int ClockToX (int clock) const;
    // The clock of a page x spread linearly over the note area (0 at least).
    int XToClock (int x) const;
    // A distance in view units as a number of positions of the note area.
    int XDistToPos (int distance) const;
    // The position moved by steps (negative ones to the left), step after
    // step, until it lies at another x than the given one; 1023 or 0 when
    // that end comes first; the position itself for step 0. Keyboard nudges
    // move items by it.
    int SnapX (int position, int step) const;
    // The page x of a clock on the beat chart (without exact snapping).
    int GetClockX (int clock);
    // The page x of a position (1024ths of the note area; positions below 0
    // and past 1023 continue the same line).
    int PosToX (int position) const;
    // PosToX plus an offset in sixteenths of an item unit, scaled for the
    // current staff.
    int PosToXOffset (int position, int offset) const;
    // The page x of a position in the measure barOffset places after this
    // one; positions past 1023 run on into the following measures (1024
    // alone is the right edge), and a later system continues this one's
    // line. A staff offset (sixteenths) is scaled for the current staff.
    int PosToXAbs (int barOffset, int position, int staffOffset) const;
    // The smallest offset (sixteenths of an item unit, scaled by the page,
    // null: the measure's page) that puts an item at the position at or
    // after the page x.
    int GetItemXOffset (int x, int position, const CPage* page) const;
    // The position of a page x: clamped to 0-1023, or only limited to 1023
    // (negative left of the note area) with unclamped.
    int XToPos (int x, bool unclamped) const;

    // The clock at a position (1024ths of the note area), snapped: a
    // position within 64 of a slot takes the slot's clock, others are
    // rounded to the smaller of the slot distance and a quarter.
    int PosToClock (int position);
    // The page y above which the measure's bar-level items stand: over its
    // bar-level staff, half-way to the nearest shown staff above it; 0 (and
    // the beat chart hidden) when that staff is not shown. A bar-level
    // staff past the system's staves is reset to the last one.
    int GetBcStaffTop();

    // --- Hit tests and drags (CBarHitTest and CBarDrag do the work), view units ---
    // The item of any track (or a bar-level tempo, expression or ending)
    // under the point; its track, staff, track-bar, measure and system go
    // into the context, and gHitItem, gFoundTrkBar and gHitBar are set.
    // Null when nothing is hit.
    CScoreItem* HitItem (juce::Point<int> point, TScoreContext& context);
    // The system-break handle above the measure's right end.
    CRect GetHandleRect();
    // The areas of the opening clef, the meter and the opening key
    // signature beside staff s (the score's staff-area test).
    bool HitClef (juce::Point<int> point, int s);
    bool HitMeter (juce::Point<int> point, int s);
    bool HitKeySig (juce::Point<int> point, int s);
    // A new drag task for a kind of measure element (gHitIndex): 0, 2 and
    // 3 a plain one, 1 the beat chart's, 4 an ending's, 7 the loop
    // markers'; null for other kinds or while no maker is installed.
    CDragTask* CreateDragTask (int kind);
    // The start of a drag: for a loop marker the offsets are cleared and
    // the answer is 0; otherwise userWidth is stored in startWidth and
    // answered.
    int BeginDrag (int& startWidth);
    // One drag step: the pointer's page x and the horizontal movement since
    // the last step (view units for a loop marker, score units for a width).
    void DragTo (int pointerX, int movement);
    // The end of a drag; moved says whether anything moved.
    void Drop (bool moved);
    // In a part score, keeps bcWidth and userWidth as the main score's part
    // alteration of kind 8 for the current track and this measure.
    void StoreAlteredWidths();

    // --- Drawing (CBarDrawing does the work), view units through gArtist ---
    // The barline at the start, and the one at the end with its markers.
    void DrawLeftBarline();
    void DrawRightBarline();
    // One barline of a code (0-10, 255) at page x across the system's
    // groups of joined staves; side 0 at the measure's start, 2 at its end.
    void DrawBarline (int x, int code, int side);
    // The meter on the drawn staves.
    void DrawMeter();
    // The track-bars of the drawn staves.
    void DrawTrackBars();
    // The bar-level items (texts deferred to the page) and the governing
    // bar number.
    void DrawBarItems();
    // The courtesy key signatures and meter of the next measure at this
    // measure's end.
    void DrawWarnings();
    // An item of an earlier measure (the current one) that spans onto
    // system n, drawn there.
    void DrawSpanningItem (CBarItem& item, int n);
    // Off-screen variants: the page view's items that may reach into the
    // repainted area, the linear view's ending that does.
    void DrawReachingItems();
    void DrawEndingSpan();
    // The time line above the measure and the loop band (CBarTimeLine).
    void DrawTimeCode();
    void DrawLoop (const TLoopRange& loop);

    struct Ops : CArrayItem::Ops
    {
        // The measure's drawing: meter, barlines, track-bars.
        static void Draw (CBar& self);
        // The measure's own elements under the point (the part is not
        // used): the hit globals are set; without a hit the measure
        // becomes current.
        static bool HitTest (CBar& self, juce::Point<int> point, int part);
        // The system's bounds with the measure's left edge and width.
        static void GetBounds (const CBar& self, juce::Rectangle<int>& bounds);
        // A double click on the element last hit.
        static void EditAction (CBar& self);
        // bcWidth and userWidth from the first two values of a part
        // alteration (type 224).
        static void ApplyAlteredOffsets (CBar& self, const CItemAltered& altered);
        static void ReviveFields (CBar& self);
        static void ReleaseData (CBar& self);
        // Deep copy: the target keeps its number, last bit, list identity and score.
        static bool CopyTo (const CBar& self, CScoreItem& target);
        // The record length plus the list's bytes.
        static int GetDataSize (const CBar& self);
        // Adds a "Measure" child to the element.
        static void WriteXml (const CBar& self, juce::XmlElement& element);
        // Reads the "Measure" element of a measure that Init has just set up.
        static void ReadXml (CBar& self, const juce::XmlElement& element);
        // Reads one "MEAS" record of the binary score files into a measure it
        // sets up first (Init, element number 0): the flags, barlines, tempo
        // (whole beats before 1024, held at the largest tempo), lengths,
        // widths, bar-number fields and, above 1039, the large-meter fields.
        // The stream is left outside any chunk; the length becomes 236.
        static void ReadMac (CBar& self, CScore* score, CBinStream& stream, int capacity);
    };

    // The largest tempo a measure keeps, hundredths of a beat per minute.
    static constexpr int MAX_TEMPO = 30000;

    // Reads the measure's "COND" record of the binary score files: the meter
    // and the bar-level items, into a list that starts with only its end
    // item. Each item is read in a scratch record of
    // CItemArray::LEGACY_SCRATCH_SIZE bytes; one that does not fit it or is
    // damaged is dropped. Texts become items of the whole system, an ending's
    // text moves with its line. A list without a beat chart gets an even one
    // of the meter's pulses. Throws TError from the record reader, and the
    // memory error when an item cannot be added.
    void ReadConditions (CBinStream& stream);
    // After a binary read: makes the measure current, recomputes its length
    // and, for files before 1024, turns a tempo below 1000 (whole beats)
    // into hundredths, held at MAX_TEMPO. Answers the tempo, 1024 for newer
    // files.
    int FixLegacyTempo();

private:
    // A distance from the system's text area (score units) as a page x.
    int TextAreaToPageX (int distance) const;
    // A spacing value of the system in view units.
    int SpacingToView (int value) const;
    // Frees the list and clears the cached pointers.
    void FreeItems();
    // Gives the measure a list holding only the end item when it has none;
    // false when memory runs out.
    bool EnsureItems();
    // Calls f for the live records of the list up to the end item, walking
    // the list itself (no copy): f must not insert, remove or resize records.
    template <typename TFunction>
    void ForEachLive (TFunction&& f);
    // The first live record that passes the test, or null.
    template <typename TPredicate>
    CBarItem* FindFirstLive (TPredicate&& test);
};

#pragma pack(pop)

static_assert (sizeof (CBar) == CBar::RECORD_SIZE);
STAVERLY_ASSERT_OFFSET (CBar, m_flags, 16)
STAVERLY_ASSERT_OFFSET (CBar, m_meter, 18)
STAVERLY_ASSERT_OFFSET (CBar, m_tempo, 46)
STAVERLY_ASSERT_OFFSET (CBar, m_warningWidth, 58)
STAVERLY_ASSERT_OFFSET (CBar, m_barNumberBar, 78)
STAVERLY_ASSERT_OFFSET (CBar, m_underEndingBar, 90)
STAVERLY_ASSERT_OFFSET (CBar, m_bcStaff, 92)
STAVERLY_ASSERT_OFFSET (CBar, m_scoreTime, 96)
STAVERLY_ASSERT_OFFSET (CBar, m_tempoNoteHead, 104)
STAVERLY_ASSERT_OFFSET (CBar, m_numMBLineBars, 116)
STAVERLY_ASSERT_OFFSET (CBar, m_centerHPos, 128)
STAVERLY_ASSERT_OFFSET (CBar, m_xPos, 130)
STAVERLY_ASSERT_OFFSET (CBar, m_meterGap, 142)
STAVERLY_ASSERT_OFFSET (CBar, m_otherGap, 150)
STAVERLY_ASSERT_OFFSET (CBar, m_naturalWidth, 156)
STAVERLY_ASSERT_OFFSET (CBar, m_firstSlotPos, 164)
STAVERLY_ASSERT_OFFSET (CBar, m_linearX, 168)
STAVERLY_ASSERT_OFFSET (CBar, m_linearWidth, 172)
STAVERLY_ASSERT_OFFSET (CBar, m_pItems, 180)
STAVERLY_ASSERT_OFFSET (CBar, m_pBeatChart, 196)
STAVERLY_ASSERT_OFFSET (CBar, m_lineIndex, 212)
STAVERLY_ASSERT_OFFSET (CBar, m_pScore, 228)
