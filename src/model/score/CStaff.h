#pragma once

#include "model/score/CArrayItem.h"

#include <type_traits>
#include <utility>

class CBinStream;
struct CTrack;
struct TBarMeter;
struct TMeter;

#pragma pack(push, 1)

// A bracket or brace in front of a staff (10 bytes).
struct TBracket
{
    // Types: none, brace, with hooks, thin, and the marker that a staff keeps
    // where no bracket starts but one passes.
    static constexpr std::uint8_t NONE = 0;
    static constexpr std::uint8_t BRACE = 1;
    static constexpr std::uint8_t HOOKED = 2;
    static constexpr std::uint8_t THIN = 4;
    static constexpr std::uint8_t MARKER = 7;

    std::uint8_t type;        // 0 = no bracket; 7 = none that reaches further staves
    std::uint8_t staffSpan;   // staves it spans below this one
    std::int16_t topVOffset;
    std::int16_t botVOffset;
    std::int16_t width;
    std::int16_t hOffset;
};

// One entry of a locked staff's list (16 bytes), kept by the system layout.
struct TLockedStaffRect
{
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// One track in one system (type code 2, 320 bytes): how the track is
// engraved there — size, lines, clefs and key at the system's start, the
// start-of-system signs, the distances between its staff rows and the
// offsets of its text rows, its brackets — and the coordinate system every
// item of the track draws in.
//
// Units:
// - page units: 1/1200 inch (staff y, indent, line length, vOffset);
// - view units: of the drawing in progress: page length / 4 while printing,
//   (zoom + 25) × page length / 1600 on the screen;
// - scale positions: half spaces from the staff's middle line, upwards
//   positive (top line +4, bottom line -4);
// - offsets: percent of the staff's font unit, positive downwards;
// - fine offsets: page units; distances: hundredths of a staff space.
//
// Staff rows: 0-2 the track's staves top to bottom, 3 the ossia above, 5 the
// ossia below (rows above 2 are three quarters in size); -1 means the last
// staff of the track where said. Text rows 0-17: 0-3 chord rows 1-4, 4-7
// the dynamics rows of staves 0-3, 8 the slash row, 9 the time-code row,
// 10-17 lyric rows 1-8.
//
// The staff owns its locked-staff list: copying a staff copies the list,
// destroying it frees the list (ReleaseData does so for a staff in storage).
struct CStaff : CArrayItem
{
    static constexpr int RECORD_SIZE = 320;
    static constexpr int NUM_ROWS = 8;
    static constexpr int NUM_BRACKETS = 4;
    static constexpr int NUM_CLEF_ROWS = 4;
    static constexpr int NUM_CHORD_ROWS = 4;
    static constexpr int NUM_LYRIC_ROWS = 8;
    static constexpr int NUM_TEXT_ROWS = 18;
    // The text rows by number: chord rows 0-3, dynamics 4-7, slash chords
    // 8, time code 9, lyrics 10-17.
    static constexpr int FIRST_DYNAMICS_ROW = 4;
    static constexpr int SLASH_ROW = 8;
    static constexpr int TIME_CODE_ROW = 9;
    static constexpr int FIRST_LYRIC_ROW = 10;
    static constexpr int OSSIA_ABOVE_ROW = 3;
    static constexpr int OSSIA_BELOW_ROW = 5;
    static constexpr std::uint16_t FIVE_LINES = 0x7C0;
    static constexpr int NORMAL_POINT_SIZE = 24;
    static constexpr int MAX_SCALE_PERCENT = 250;
    static constexpr int MIN_DISTANCE = 100;
    // The engraver's default distance between staves, page units.
    static constexpr int DEFAULT_STAFF_SPACE = 700;

    // Bits of flags A.
    static constexpr std::uint8_t FLAGA_IN_VIEW = 0x01;      // transient: meets the repaint area
    static constexpr std::uint8_t FLAGA_VISIBLE = 0x02;      // bVisible
    static constexpr std::uint8_t FLAGA_CONNECTED = 0x04;    // barlines joined to the staff below
    static constexpr std::uint8_t FLAGA_DRAW_BARLINE = 0x08;
    static constexpr std::uint8_t FLAGA_LOCKED = 0x10;       // bLocked
    static constexpr std::uint8_t FLAGA_ATONAL = 0x20;

    // Bits of flags B.
    static constexpr std::uint8_t FLAGB_NO_START_KEY = 0x02; // start-of-system key not drawn
    static constexpr std::uint8_t FLAGB_HIDE_CLEF = 0x04;
    static constexpr std::uint8_t FLAGB_HIDE_METER = 0x08;
    static constexpr std::uint8_t FLAGB_SHOW_LEGERS = 0x10;
    static constexpr std::uint8_t FLAGB_SHOW_CLEF = 0x20;
    static constexpr std::uint8_t FLAGB_SHOW_METER = 0x40;
    static constexpr std::uint8_t FLAGB_SHOW_KEY_SIG = 0x80;

    std::uint8_t m_flagsA;                      // 16: FLAGA_... bits; bits 6-7 carried
    std::uint8_t m_flagsB;                      // 17: FLAGB_... bits; bit 0 carried
    std::int16_t m_slashSPos;                   // 18: scale position of the slash row
    std::int16_t m_lyricOffsets[NUM_LYRIC_ROWS];// 20: offsets of lyric lines 1-8
    std::int16_t m_barNumOffset;                // 36
    std::int16_t m_dynamicOffsets[4];           // 38: dynamics rows of staves 0-3
    std::int16_t m_chordVOffsets[NUM_CHORD_ROWS];// 46: chord rows 1-4
    std::int16_t m_timeCodeVOffset;             // 54
    std::int16_t m_keySigColor;                 // 56: palette colour of the start key (negative: none)
    std::int16_t m_meterHeight;                 // 58: cache written by drawing
    std::int16_t m_oldClef;                     // 60: the single clef of the old Mac record
    std::int16_t m_key;                         // 62: key index at the system's start (0-15)
    TBracket m_brackets[NUM_BRACKETS];          // 64
    std::int16_t m_bracketReach;                // 104: carried with the record
    std::int16_t m_meterPos;                    // 106: half height of a large meter, as last set
    std::int32_t m_staffY;                      // 108: middle line of row 0, page units below the top margin
    std::int32_t m_vOffset;                     // 112: vertical offset setting, page units
    std::int32_t m_reserved1;                   // 116: carried (5)
    std::int32_t m_pointSize;                   // 120: staff size in points, 24 = normal
    std::int32_t m_fontSize;                    // 124: music-font size in points
    std::int32_t m_headWidth;                   // 128: cache written by drawing
    std::int32_t m_stemThickness;               // 132: cache written by drawing, view units
    std::int32_t m_spaceSize;                   // 136: four times m_pointSize
    std::int32_t m_leftIndent;                  // 140: page units from the text edge to the lines
    std::int32_t m_lineLength;                  // 144: page units
    std::int32_t m_staffType;                   // 148: 0-2 = one to three staves, higher = one
    std::uint16_t m_lineMap;                    // 152: bit i = a line at scale position 2 × (i - 8)
    std::int16_t m_verseDrop;                   // 154: cache written by layout and drawing: how far the verse
                                                //      rows stand below their offsets (percent of the font
                                                //      unit) to clear the marks below the staff; never stored
    std::int32_t m_numChordRows;                // 156: 0-4
    std::int32_t m_distance[NUM_ROWS];          // 160: row distances, hundredths of a space
    std::int32_t m_repel[NUM_ROWS];             // 192: extra room above each row (row 0's: above the staff)
    std::int32_t m_clefs[NUM_CLEF_ROWS];        // 224: clef index (0-13) of rows 0-2 at the system's start
    std::uint8_t m_staffHidden[NUM_ROWS];       // 240: non-zero = the row is hidden
    std::int32_t m_tuningLabelOffset[2];        // 248: tablature tuning label, page units
    std::uint8_t m_rowMarks[20];                // 256: guide line of each text row drawn
    std::int32_t m_labelRect[4];                // 276: tuning label as last drawn, view units
    std::int32_t m_spaceOverride;               // 292: space in 4 % units of the normal space; 0 = none
    std::int32_t m_reserved2;                   // 296: carried
    std::uint8_t m_pad3[4];                     // 300
    TLockedStaffRect* m_pLockedList;            // 304: owned list, or null
    std::int32_t m_numLocked;                   // 312
    std::int32_t m_reserved3;                   // 316

    // An empty staff: type 2, length 320, every field 0, no locked list.
    CStaff() noexcept;
    // Copies every field and gives the copy its own locked list; throws
    // TError 2 when memory runs out.
    CStaff (const CStaff& other);
    CStaff& operator= (const CStaff& other);
    // Takes the other staff's fields and list; the other keeps no list.
    CStaff (CStaff&& other) noexcept;
    CStaff& operator= (CStaff&& other) noexcept;
    // Frees the locked list.
    ~CStaff();

    // Clears the record and sets the defaults; vOffset is the engraver's
    // distance between staves (staffSpace, page units) + 400.
    void SetDefaults (int staffSpace = DEFAULT_STAFF_SPACE);
    // SetDefaults, then the staff's y and type.
    void Reset (int staffY, int staffType, int staffSpace = DEFAULT_STAFF_SPACE);

    void SetPointSize (int pointSize);          // also spaceSize and fontSize
    // The staff's y (page units below the top margin), set by the layout.
    void SetStaffY (int staffY) { m_staffY = staffY; }
    // The track's staff type (0-2 one to three staves, higher one staff).
    void SetStaffType (int staffType) { m_staffType = staffType; }
    // The left indent and the length of the lines, page units.
    void SetIndent (int indent, int length);
    // The scale percent, kept to 0-250.
    void SetScale (int percent);

    // The clef index of a staff row (3: row 0's, 5: the last track staff's).
    int GetClef (int row) const;
    // Sets the clef of rows 0-2; other indexes are ignored.
    void SetClef (int clef, int index);
    // The key index at the system's start (0-15).
    int GetKey() const { return m_key; }
    // The number of accidentals of the key at the system's start.
    int GetKeyAccidentals() const;
    // Stores the key index at the system's start.
    void SetKey (int key) { m_key = static_cast<std::int16_t> (key); }
    // Sets a row distance, at least 100.
    void SetDistance (int row, int distance);
    // The row distance, 0 for a hidden row.
    int GetDistance (int row) const;
    void SetRepel (int row, int repel);
    bool IsRowHidden (int row) const;
    // The guide-line mark of a text row (0-17); 0 for other rows.
    int GetRowMark (int textRow) const;
    void SetRowMark (int textRow, int mark);
    // The first real bracket (type neither 0 nor 7) gives the number of the
    // last staff it reaches; false when there is none.
    bool GetBracketEnd (int& lastStaff) const;

    // The number of entries of the locked-staff list.
    int GetNumLocked() const { return m_pLockedList != nullptr ? m_numLocked : 0; }
    // Entry i (0 <= i < GetNumLocked()) of the locked-staff list.
    const TLockedStaffRect& GetLocked (int i) const { return m_pLockedList[i]; }
    // Appends an entry; false when memory runs out.
    bool AddLocked (const TLockedStaffRect& rect);
    // Empties the locked-staff list.
    void ClearLocked();

    // Whether the staff is shown (bVisible).
    bool IsVisible() const { return (m_flagsA & FLAGA_VISIBLE) != 0; }
    // Whether the user fixed the staff's distance (bLocked).
    bool IsLocked() const { return (m_flagsA & FLAGA_LOCKED) != 0; }

    // --- Geometry (view units unless said otherwise) ---

    // The font unit of a row: one staff space of an unscaled staff, at least 1.
    float GetFontSize (int row) const;
    // The staff's music-font unit at a zoom (percent): 25 while printing,
    // else (zoom + 25) × 100 / 1600, through the staff's scale and point
    // size, at least 1. The music font is three times it.
    float GetZoomFontSize (int zoom) const;
    // The staff space of a row, with the space override; at least 1.
    float GetSpaceSize (int row) const;
    // A length in hundredths of a space as view units on a row.
    float HundredthsOfSpace (int row, float hundredths) const { return GetSpaceSize (row) * hundredths / 100.0f; }
    // The space rounded to whole view units: int(space + 0.499).
    float GetRoundedSpace (int row) const;
    // A length in item units (1/75 inch) scaled for the staff and the view.
    float Scale (float length, int row) const;
    // The dispatched Scale (value) stays reachable beside the staff's own.
    using CScoreItem::Scale;
    // A page length scaled for the staff and the view: Scale × 1/16.
    float PageToViewScaled (int pageLength, int row) const;
    // A music-font size scaled for the row (small rows 0.5625 in all).
    int ScaleFont (int size, int row) const;
    // A page length scaled by the staff's scale and point size, in page units.
    float ScaleValue (float pageLength) const;
    // The size at which the music font is chosen for the row: 3 font units.
    float GetMusicFontSize (int row) const;
    // A quarter of the font unit, rounded up from the whole unit.
    int GetQuarterUnit() const;
    // n half spaces in view units.
    int HalfSpacesToView (int halfSpaces, int row) const;
    // A view length in quarters of the font unit, rounded.
    int ViewToQuarterUnits (int length) const;

    // The y of a row's middle line; a negative row asks for the base of the
    // staff that many places earlier in the system's staff array.
    int GetTop (int row) const;
    int GetTopLineIndex() const;
    int GetBottomLineIndex() const;
    int GetTopLineY (int row) const;             // row -1: row 0
    int GetBottomLineY (int row) const;          // row -1: the last track staff
    int GetHeight (int row) const;               // row -1: the whole track
    int GetRowCount() const;                     // track staves, 1-3

    // The y of a scale position, with a fine offset in page units.
    int PosToY (int scalePos, int row, int fineOffset) const;
    // The line or space nearest to a y (a fifth of a space decides).
    int YToPos (int y, int row) const;
    // YToPos, with the page units between the position and the y.
    int YToPosClamped (int y, int row, std::int16_t& fineOffset) const;
    // The offset that lands on a scale position.
    int PosToOffset (int scalePos, int row) const;
    int OffsetToY (int offset, int row) const;
    // The offset of a verse row as drawn: its stored offset and the drop
    // that takes the verses under the marks below the staff.
    int GetVerseRowOffset (int verse) const;
    int YToOffset (int y, int row) const;
    // An offset moved by steps until it lands one view unit further.
    int NudgeOffset (int offset, int step) const;

    int GetLeftX() const;
    int GetRightX() const;
    int GetLineLength() const;

    // Whether a point hits a shown track staff (its row goes out) or the
    // tuning label (hitPart 1, row unchanged); hitPart 0 for a staff row.
    bool HitStaff (juce::Point<int> point, int& row, int* hitPart = nullptr) const;
    // The shown row whose middle line is nearest to the point; 0 when none.
    int NearestStaffRow (juce::Point<int> point) const;

    // Page-unit values, without the zoom.
    float GetPageSpace() const;
    int GetTopLinePageY() const;
    float GetBottomPageY() const;
    int GetSpaceValue() const;
    // The stored music-font size in points.
    int GetFontSizeValue() const { return m_fontSize; }
    // The stored staff size in points.
    int GetPointSize() const { return m_pointSize; }

    // --- Drawing, through gArtist (view units) ---

    // The staff lines of every shown track staff over the whole line length.
    void DrawLines() const;
    // The same from x1 to x2.
    void DrawLinesBetween (int x1, int x2) const;
    // A small five-line segment with end bars from x1 to x2 on row n + 2
    // (above) or n + 4 (below): rows 3 and 5 for n = 1.
    void DrawOssiaStaff (int x1, int x2, int n, bool above) const;
    // The clef of a row (3: row 0's, 5: the last track staff's) at x.
    void DrawClef (int x, int row) const;
    // A key signature with cancelling naturals. Keys 0-15; cancel 0 ignores
    // the previous key, 1 cancels all of it; style 0 naturals only, 1 the
    // accidentals only, 2 both; before: the naturals stand before x1 and the
    // accidentals start at x2; colour: palette index, negative none.
    void DrawKeySig (int x1, int x2, int key, int previous, int clef, int cancel, int style, bool before,
                     int row, int colour) const;
    // The handle rectangle of a text row (0-17); returns its top.
    int GetRowHandleRect (int textRow, juce::Rectangle<int>& out) const;
    // Whether the point lies on the row's handle (right and bottom edges outside).
    bool HitRowHandle (juce::Point<int> point, int textRow) const;
    // The handle of a text row and, when the row is marked, its guide line.
    void DrawRowHandle (int textRow) const;
    // A meter at x on a row (CStaffMeter does the work); returns its width
    // and stores its middle x in the record when one is given.
    int DrawMeter (int x, int row, const TMeter& meter, TBarMeter* record);
    // The meter's height for the layout.
    int MeasureMeter (const TMeter& meter);
    // The row a large meter stands on: the track's last staff for two and
    // three staves, else row 0.
    int GetLargeMeterRow() const;
    // A large meter reaches its meter height above row 0's middle line and
    // below its own row's: sets that height as the meter position and
    // returns it.
    int SetMeterPosition (const TMeter& meter);
    // The view y of the upper or lower end of the large meter, from the
    // meter position last set.
    int GetMeterEnd (bool lower) const;
    // The y above or below the meter of the track's last staff.
    int GetMeterLabelY (const TBarMeter& record, bool above);
    // The tuning label of a tablature staff (strings, "=" and their names).
    void DrawTabLabel (const CTrack& track);
    // The chord legend's area outlined for the chord rows' handles.
    void DrawLegendGuide() const;
    // The ledger lines a note at a scale position needs (none inside -5..5).
    void DrawLedgerLines (float x, int scalePos, int row) const;
    // Whether a head at a scale position stands on or beyond ledger lines.
    static bool NeedsLedgerLines (int scalePos) { return scalePos < -5 || scalePos > 5; }
    // The left and right ends of the ledger lines of a head whose left edge
    // is at x (view units).
    std::pair<float, float> LedgerLineEnds (float x, int row) const;

    // The staff's behaviour in the class table.
    struct Ops : CArrayItem::Ops
    {
        static void ReviveFields (CStaff& self);
        static void ReleaseData (CStaff& self);
        // Lines, start-of-system clef and key, lock marks and row handles.
        static void Draw (CStaff& self);
        static bool CopyTo (const CStaff& self, CScoreItem& target);
        static void GetBounds (const CStaff& self, juce::Rectangle<int>& bounds);
        static int GetVOffset (const CStaff& self);
        static void SetVOffset (CStaff& self, int value);
        static int GetSize (const CStaff& self);
        // Adds a "Staff" child to the element.
        static void WriteXml (const CStaff& self, juce::XmlElement& element);
        // Reads the "Staff" element itself.
        static void ReadXml (CStaff& self, const juce::XmlElement& element);
        // Reads the old Mac "STAF" record (tagged or bare) from the stream
        // into the staff's own fields (the score is not used); storage of
        // fewer than RECORD_SIZE bytes throws TError 10, reading nothing.
        static void ReadMac (CStaff& self, CScore* score, CBinStream& stream, int capacity);
    };

private:
    // The old Mac "STAF" record's reader.
    void ReadMacStaff (CBinStream& stream);
    // View length of a page length: / 4 printing, (zoom + 25) / 1600 on screen.
    static float PageToViewF (float pageLength);
    static int PageToView (int pageLength);
    // Applies the staff's scale percent, point size and row size to u.
    float ApplyStaffScale (float u, int row) const;
    // The base y of this staff: the page's top margin plus its y.
    int GetBase() const;
    // Takes a deep copy of another staff's locked list; false when memory runs out.
    bool CopyLockedFrom (const CStaff& other);
};

#pragma pack(pop)

static_assert (sizeof (TBracket) == 10);
static_assert (sizeof (TLockedStaffRect) == 16);
static_assert (sizeof (CStaff) == CStaff::RECORD_SIZE);
STAVERLY_ASSERT_OFFSET (CStaff, m_flagsA, 16)
STAVERLY_ASSERT_OFFSET (CStaff, m_lyricOffsets, 20)
STAVERLY_ASSERT_OFFSET (CStaff, m_dynamicOffsets, 38)
STAVERLY_ASSERT_OFFSET (CStaff, m_chordVOffsets, 46)
STAVERLY_ASSERT_OFFSET (CStaff, m_key, 62)
STAVERLY_ASSERT_OFFSET (CStaff, m_brackets, 64)
STAVERLY_ASSERT_OFFSET (CStaff, m_staffY, 108)
STAVERLY_ASSERT_OFFSET (CStaff, m_pointSize, 120)
STAVERLY_ASSERT_OFFSET (CStaff, m_lineMap, 152)
STAVERLY_ASSERT_OFFSET (CStaff, m_numChordRows, 156)
STAVERLY_ASSERT_OFFSET (CStaff, m_distance, 160)
STAVERLY_ASSERT_OFFSET (CStaff, m_clefs, 224)
STAVERLY_ASSERT_OFFSET (CStaff, m_staffHidden, 240)
STAVERLY_ASSERT_OFFSET (CStaff, m_rowMarks, 256)
STAVERLY_ASSERT_OFFSET (CStaff, m_spaceOverride, 292)
STAVERLY_ASSERT_OFFSET (CStaff, m_pLockedList, 304)
