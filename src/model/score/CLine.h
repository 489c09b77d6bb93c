#pragma once

#include "model/items/CArray.h"
#include "model/score/CArrayItem.h"
#include "model/score/CStaff.h"
#include "render/CRect.h"

#include <vector>

class CBinStream;
struct CBar;
class CScore;
struct CTrack;
struct TScoreContext;

using CStaffArray = CArray<CStaff>;

#pragma pack(push, 1)

// A system (type code 1, 140 bytes): one line of music, a run of
// consecutive measures drawn across one staff per track of the score.
//
// Lengths are in page units (1/1200 inch at 100 %). The system owns its
// staff array: a copy gets its own staves (deep copy, throws TError 2 when
// memory runs out), a move takes them over, destruction frees them.
//
// Sentinels: firstBar -1 and pageNumber -1 stand for the score's current
// measure and page; nameIndent -1 means not yet computed; vScale 0 means no
// factor on the staff distances.
struct CLine : CArrayItem
{
    static constexpr int RECORD_SIZE = 140;
    // Most staves a system holds (the file readers' limit).
    static constexpr int MAX_STAVES = 128;
    // The largest factor on the staff distances a file may give; the layout
    // itself only ever shrinks (factors up to 1).
    static constexpr float MAX_VSCALE = 100.0f;
    // The opening width a new system has until its spacing is computed.
    static constexpr int INITIAL_START_OFFSET = 600;
    // Staff indexes that stand for the first and the last shown staff.
    static constexpr int FIRST_SHOWN_STAFF = -0x7FFF;
    static constexpr int LAST_SHOWN_STAFF = 0x7FFF;

    std::int32_t m_numStaves;        // 16: staves in use
    std::int32_t m_maxSpacing;       // 20: space size of the reference staff; also a percentage
    std::int32_t m_maxFontSize;      // 24: font size of that staff
    std::int32_t m_startOffset;      // 28: width of the opening before the first measure
    std::int32_t m_meterWidth;       // 32: opening meter with its gap
    std::int32_t m_keyWidth;         // 36: opening key signature with its gap
    std::int32_t m_keyAccidentals;   // 40: most accidentals of an opening key signature
    std::int32_t m_startGap;         // 44: gap between the left edge and the opening
    std::int32_t m_rightEdgeGap;     // 48: room kept free at the right end
    std::int32_t m_firstBar;         // 52: index of the first measure (-1: current)
    std::int32_t m_numBars;          // 56: measures of the system
    std::int32_t m_numPhysicalBars;  // 60: second measure count kept by the structure edits
    std::int32_t m_xPos;             // 64: left edge of the staves, from the left margin
    std::int32_t m_width;            // 68: width of the staves
    std::int32_t m_pageNumber;       // 72: page index (-1: current)
    std::int32_t m_vOffset;          // 76: distance from what lies above on the page
    std::int32_t m_hOffset;          // 80: user indent of the left edge
    std::int32_t m_endHOffset;       // 84: user indent of the right edge
    std::int32_t m_nameOffset;       // 88: distance from xPos leftwards to the names' anchor
    std::int32_t m_clefWidth;        // 92: opening clef column with its gap
    std::int32_t m_baseY;            // 96: page y from which the staves are stacked
    std::int32_t m_nameIndent;       // 100: room for brackets and names (-1: not computed)
    std::int32_t m_repel;            // 104: extra distance above from the collision spacing
    std::int32_t m_bracketWidth;     // 108: width of the bracket column
    std::uint8_t m_overfull;         // 112: the measures' natural widths exceed the room
    std::uint8_t m_firstOnPage;      // 113
    std::uint8_t m_lastOnPage;       // 114
    std::uint8_t m_hasClef;          // 115: some staff shows an opening clef
    std::uint8_t m_hasMeter;         // 116
    std::uint8_t m_hasKeySig;        // 117
    std::uint8_t m_split;            // 118: shares the vertical position of the system before
    std::uint8_t m_showBarNumbers;   // 119: the first measure shows its number under numbering type 0
    float m_vScale;                  // 120: factor on the staff distances, 0 = none
    CScore* m_pScore;                // 124: the owning score (not owned)
    CStaffArray* m_pStaves;          // 132: the owned staves, or null

    // Type 1, length 140, every field 0, no staves.
    CLine() noexcept;
    // A deep copy: the copy has staves of its own.
    CLine (const CLine& other);
    CLine& operator= (const CLine& other);
    // Takes over the other system's staves; the other keeps none.
    CLine (CLine&& other) noexcept;
    CLine& operator= (CLine&& other) noexcept;
    // Frees the staves.
    ~CLine();

    // Clears the record behind its header, links the score, sets the
    // opening width 600 and vOffset to the engraver's systemSpace, and
    // gives the system count new staves, staff i after track i.
    void Init (CScore* score, int count);
    // Init, then the page index and the element number.
    void InitAt (CScore* score, int number, int pageNumber, int count);
    // Makes this system an independent copy of another (staves deep-copied).
    void Copy (const CLine& other);

    // The owning score and the staves, by value (the packed fields may lie
    // unaligned, so no reference to them is handed out).
    CScore* GetScore() const { return m_pScore; }
    // The staff array, null without one.
    CStaffArray* GetStaves() const { return m_pStaves; }

    // Makes the system current: gChainScore, gCurLine, gCurPage, gCurStaff
    // (staff 0), gCurTrack (track 0) and gCurBar (the first measure).
    void LinkChain();

    // The staff at an index; FIRST_SHOWN_STAFF and LAST_SHOWN_STAFF stand for
    // the first and last shown staff; other indexes are clamped into the
    // staves. Null when the system has no staves.
    CStaff* GetStaff (int index) const;
    // Index of the first and of the last shown staff; 0 when none is shown.
    int GetFirstStaff() const;
    int GetLastStaff() const;
    // Whether staff i is shown (visible, and its track is not hidden).
    bool IsStaffShown (int index) const;

    // The width of the staves, page units.
    void SetWidth (int width) { m_width = width; }
    // The left edge (from the left margin) and the width of the staves.
    void SetXAndWidth (int xPos, int width)
    {
        m_xPos = xPos;
        m_width = width;
    }

    // Inserts a staff with the defaults at the index (clamped into
    // 0 .. numStaves), of a track type and a clef (index into the clef table).
    void AddStaff (int index, int staffType, int clef);
    // Numbers the staves by their index, marks the last one and shortens
    // every bracket that would reach past the last staff.
    void RenumberStaves();
    // The number of shown staves.
    int CountShownStaves() const;
    // The smallest shown index above i, or -1.
    int NextShownStaff (int i) const;
    // The largest shown index below i, or -1.
    int PrevShownStaff (int i) const;
    // Track i of the score (-1: the current track); null outside the tracks.
    CTrack* GetTrack (int i) const;
    // The clef of a staff (which 3: clefs[0]; 5: the track's last staff;
    // otherwise clefs[which], 0-3) and its key; false without the staff.
    bool GetStaffClef (int index, int which, int& clef, int& key) const;
    // Sets clefs[0]; staves of two or three rows get clef 1 in rows 1 and 2.
    void SetStaffClef (int index, int clef);
    void SetStaffLineMap (int index, int lineMap);
    void SetStaffType (int index, int staffType);
    // pointSize p, spaceSize 4 p (low 28 bits of p sign-extended), fontSize 3 p / 4.
    void SetStaffPointSize (int index, int pointSize);
    // Fills what a score file left at 0 (after reading): the system becomes
    // current; a staff without a music-font size gets point and font size 24
    // (and the normal space when it has none either), dynamics rows 400, the
    // time-code row -500.
    void FixStaffDefaults();
    // Removes a staff; the first staff left gets distance 0 and the staves
    // are stacked again. Callers adjust the brackets first
    // (RemoveStaffFromBrackets).
    void RemoveStaff (int index);
    // Moves a staff; the distances stay with the positions and the brackets
    // follow the staff.
    void MoveStaff (int from, int to);
    // Shows every staff and stacks them again.
    void ShowAllStaves();
    // Shows only the staves whose track holds a live item (other than MIDI
    // data and key signatures) in the system's measures; staff 0 when none.
    void HideEmptyStaves();

    // Brackets. kind 127 joins the barlines of start .. end; other kinds put
    // a bracket (1 brace, 2 with hooks, 4 thin, others plain) over
    // start .. end (inclusive) in the first free slot. With update the name
    // and bracket column is laid out again (UpdateLayout).
    void SetBracket (int kind, int start, int end, bool update);
    // The first bracket slot (0-3) that no bracket covering staff s takes; -1 when none is free.
    int FindFreeBracketSlot (int s) const;
    // Whether a bracket covers staff s.
    bool IsBracketed (int s) const;
    // The first staff at or above s whose nearest bracket end reaches s.
    bool FindBracketStart (int s, int& first) const;
    // Takes staff s out of the brackets that cover it.
    void RemoveStaffFromBrackets (int s);
    // Lets the brackets around s take in a staff just placed there (up: it
    // came from below).
    void InsertStaffInBrackets (int s, bool up);
    // Attaches a staff added at the edge of a group (extend: below the group).
    void AttachStaffToBrackets (int s, bool extend);

    // Sets the staff distances (page units) from the engraver's staffSpace,
    // groupSpace and systemSpace: index -1 all staves, otherwise only the
    // staff at index + 1. Then SpaceStaves.
    void SetStaffDistances (int index);
    // Stacks the shown staves from baseY and finds the reference staff
    // (maxSpacing, maxFontSize; maxSpacing is never left 0).
    void SpaceStaves();
    // The lower edge of the last shown staff, page units from the top
    // margin (0 without staves); withTextRows: the reach of its items and
    // text rows (GetContentBottom).
    int GetBottomExtent (bool withTextRows) const;
    // --- Horizontal layout (CLineLayout does the work) ---
    // Fits the system to the page's text width from its indent (the name
    // column, when computed, and the user's offsets), stacks its staves and
    // spreads its measures. Nothing in the linear view.
    void Relayout();
    // The opening widths (clef, key signature, meter) scaled by maxSpacing.
    void ResetSpacing();
    // Spreads the room behind the opening over the measures (evenly in the
    // even bars-per-system mode); hidden measures take 16 where they stand,
    // trailing hidden ones 1 each at the right end.
    void JustifyBars();
    // Each measure's userWidth from its beat chart (rebuilt first when asked),
    // then JustifyBars; false when a beat chart cannot be built.
    bool ResetBarWidths (bool update, bool rebuild);
    // numBars (stored), or the shown measures counted from firstBar.
    int GetNumBars (bool stored) const;
    // The courtesy room of the next system's first measure; 0 for the last system.
    int GetNextCourtesyWidth() const;
    // The name and bracket column (group names, track names, brackets), the
    // indent it gives, then Relayout. Called after names, brackets, group
    // names or staff visibility change.
    void UpdateLayout();
    // The view rectangle of bracket slot k of staff s; empty when there is
    // nothing to draw.
    CRect GetBracketRect (int s, int k) const;

    // --- Geometry, view units of the system's page ---
    int GetLeft() const;
    int GetStartX() const;
    int GetKeyX() const;
    int GetMeterX() const;
    // Where the opening key signature's accidentals end (where the clef's
    // room ends when the system opens without one).
    int GetKeyEndX() const;
    // Where the opening signs end: the meter's end when the system opens
    // with one, else the key signature's (or the clef's); never right of
    // the first measure's start. A continued slur or line begins here.
    int GetOpeningEndX() const;
    int GetRight() const;
    // The names' anchor (their right edge when right-justified, else their
    // centre); kind 2 (group members) measures from the bracket column.
    int GetNameX (int kind) const;
    int GetTop() const;
    int GetBottom() const;
    int GetHeight() const;
    int GetStackHeight() const;
    CRect GetBounds() const;
    int GetWidthView() const;
    int GetSpacingView() const;
    int GetMeterWidthView() const;
    int GetKeyWidthView() const;
    int GetMusicFontSize() const;
    // A length of the system (score units) in view units through its page.
    int ToViewUnits (int length) const;
    // The first shown measure whose right edge lies right of x, else the
    // system's last measure.
    int HitBar (int x) const;
    // The first staff-group name covering the staff (its index goes out),
    // while group names show on this system; false otherwise.
    bool FindGroupName (int staff, int& index) const;

    // --- Staff extents and collision spacing (CLineSpacing does the work) ---
    // The staff's own bounds and its counted items' bounds (view units) into
    // the list; the top and bottom of their reach go out; returns bottom.
    int GetStaffExtent (int index, std::vector<CRect>& list, int& top, int& bottom);
    // The system's bounds widened to the reach of its first and last staff.
    CRect GetExtentBounds();
    // The lowest reach of the system: measured, score units below the top
    // margin; otherwise the last shown staff's lower edge (page units). The
    // current-position globals are kept.
    int GetContentBottom (bool measured);
    // The measured lowest reach of the last staff and its items, without
    // the room kept for a system below it (score units below the top margin).
    int GetInkBottom();
    // Keeps the rows of a staff, the staff above and the staff below apart
    // where their items overlap; locked staves are not moved.
    void SpaceTextRows (int index);
    // Pulls colliding items of one staff apart (used when parts are extracted).
    void SpreadTexts (int index);

    // --- Hit tests (CLineHitTest does the work), view units ---
    // A bracket slot (markers included) under the point: gHitPart the slot,
    // gHitIndex and staff the staff, gHitIndex2 the last staff whose top line
    // lies at or above the point (-1 without a hit).
    bool HitBracket (juce::Point<int> point, int& staff);
    // A staff-group name under the point: index and gHitPart its index.
    bool HitGroupName (juce::Point<int> point, int& index);
    // A large meter of the system's measures under the point: gCurBar the
    // measure, staff the staff, gHitPart 1 (a joining stroke), 2 or 3 (the
    // band above or below the meter of a text-font meter).
    bool HitHollywoodMeter (juce::Point<int> point, int& staff);
    // The first track whose name area holds the point.
    bool FindTrackAt (juce::Point<int> point, int& index);
    // The shown staff (its index is returned) and row nearest to the point.
    int FindStaffRow (juce::Point<int> point, int& row);
    // The measure, position, clock and beat under the point for the
    // context's track (-1: current) into the context; false without measures.
    bool HitStaff (juce::Point<int> point, TScoreContext& context);

    // --- Drawing (CLineDrawing does the work), view units through gArtist ---
    // The system's own drawing: left edge, group names, brackets and braces,
    // names, solo and mute markers, staves and opening meters.
    void DrawSystem();
    void DrawBracket (int s, int k);
    void DrawBrackets (int s);
    void DrawAutoBrace (int s);
    void DrawLeftEdge();
    void DrawGroupNames();
    // The strokes joining the measure's large meter across the staves that
    // do not show it.
    void DrawHollywoodConnectors (CBar& measure);
    // The shown controller's values over the staves (CLineDrawing).
    void DrawControllerData();

    // The system's behaviour in the class table.
    struct Ops : CArrayItem::Ops
    {
        static void ReviveFields (CLine& self);
        static void ReleaseData (CLine& self);
        // The system's drawing (DrawSystem).
        static void Draw (CLine& self);
        static bool CopyTo (const CLine& self, CScoreItem& target);
        static int GetHOffset (const CLine& self);
        static int GetVOffset (const CLine& self);
        static int GetEndHOffset (const CLine& self);
        static void SetHOffset (CLine& self, int value);
        static void SetVOffset (CLine& self, int value);
        static int GetPageNumber (const CLine& self);
        static void SetPageNumber (CLine& self, int page);
        // Item units to view units at the zoom of the system's own score.
        static float Scale (const CLine& self, float value);
        // Takes hOffset, vOffset, endHOffset and repel from the first four
        // values of a part alteration (type 224).
        static void ApplyAlteredOffsets (CLine& self, const CItemAltered& altered);
        // Adds a "System" child with its "Staves" to the element.
        static void WriteXml (const CLine& self, juce::XmlElement& element);
        // Reads the "System" element itself into the staves Init created.
        static void ReadXml (CLine& self, const juce::XmlElement& element);
        // Reads the old Mac "LINE" record (tagged or bare) and the staves
        // after it; storage of fewer than RECORD_SIZE bytes throws TError 10.
        static void ReadMac (CLine& self, CScore* score, CBinStream& stream, int capacity);
    };

private:
    // What InsertStaffInBrackets and AttachStaffToBrackets share.
    void FitBracketsToStaff (int s, bool growCovering, bool fromAbove);
    // The old Mac "LINE" record's reader.
    void ReadMacSystem (CScore* score, CBinStream& stream);
    // Copies the fields of another system (not its staves) over this one.
    void CopyFields (const CLine& other);
    // Frees the staff array.
    void ReleaseStaves();
};

#pragma pack(pop)

using CLineArray = CArray<CLine>;

static_assert (sizeof (CLine) == CLine::RECORD_SIZE);
STAVERLY_ASSERT_OFFSET (CLine, m_numStaves, 16)
STAVERLY_ASSERT_OFFSET (CLine, m_rightEdgeGap, 48)
STAVERLY_ASSERT_OFFSET (CLine, m_xPos, 64)
STAVERLY_ASSERT_OFFSET (CLine, m_pageNumber, 72)
STAVERLY_ASSERT_OFFSET (CLine, m_baseY, 96)
STAVERLY_ASSERT_OFFSET (CLine, m_bracketWidth, 108)
STAVERLY_ASSERT_OFFSET (CLine, m_overfull, 112)
STAVERLY_ASSERT_OFFSET (CLine, m_split, 118)
STAVERLY_ASSERT_OFFSET (CLine, m_showBarNumbers, 119)
STAVERLY_ASSERT_OFFSET (CLine, m_vScale, 120)
STAVERLY_ASSERT_OFFSET (CLine, m_pScore, 124)
STAVERLY_ASSERT_OFFSET (CLine, m_pStaves, 132)
