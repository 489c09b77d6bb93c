#pragma once

// An expression (type 37, 84 bytes, then its text): a direction such as
// "pizz." or "rit." in a track-bar, optionally followed by a line to a later
// position, optionally enclosed, with a playback effect by its kind: none, a
// tempo change (at once, or gradual over the line's length), or a MIDI
// playback event (TExprPlayback). A tempo change of the top staff stands on
// the system's first shown staff.

#include "model/items/CBarItem.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TEnclosure.h"
#include "model/items/TExprPlayback.h"
#include "model/items/TExpressionDef.h"
#include "render/TFontInfo.h"

#include <juce_graphics/juce_graphics.h>

class CItemArray;
class CScore;
struct CTrack;
struct TTempoMap;

#pragma pack(push, 1)

// What the expression dialog edits (GetAttributes fills it, SetAttributes
// takes it back).
struct TExprAttributes
{
    static constexpr int TEXT_SIZE = 64;

    std::uint8_t hasText;
    std::uint8_t kind;
    std::uint8_t allTracks;
    std::uint8_t printText;
    std::uint8_t lineType;
    std::uint8_t endCap;
    std::uint8_t opaque;
    std::uint8_t playAllVoices;
    std::uint8_t unisonType;
    char text[TEXT_SIZE];         // up to 63 bytes of whole characters, terminated
    std::int16_t startTempo;
    std::int16_t endTempo;
    std::int16_t endBar;
    TFontInfo font;
    TExprPlayback playback;
};

struct CExpression : CBarItem
{
    static constexpr int RECORD_LENGTH = 84;
    // The longest text, in bytes without its terminator.
    static constexpr int MAX_TEXT_BYTES = 255;
    // Bits of the first flag byte; the kind is its high nibble.
    static constexpr std::uint8_t SHOW_ENCLOSURE = 0x01;
    static constexpr std::uint8_t PLAY_ALL_VOICES = 0x02;
    static constexpr std::uint8_t TOP_STAFF = 0x04;
    static constexpr std::uint8_t HAS_TEXT = 0x08;
    static constexpr int KIND_SHIFT = 4;
    // Bits of the second flag byte; the line type is bits 2-4, the end cap 5-7.
    static constexpr std::uint8_t ALL_TRACKS = 0x01;
    static constexpr std::uint8_t PRINT_TEXT = 0x02;
    static constexpr int LINE_SHIFT = 2;
    static constexpr int CAP_SHIFT = 5;
    // Kinds.
    static constexpr int NO_PLAYBACK = 0;
    static constexpr int TEMPO_CHANGE = 1;
    static constexpr int PLAYBACK_EVENT = 2;
    // Line types (the artist's line style is the type - 1) and end caps.
    static constexpr int LINE_NONE = 0;
    static constexpr int LINE_SOLID = 1;
    static constexpr int LINE_DASHED = 2;
    static constexpr int LINE_DOTTED = 3;
    static constexpr int CAP_UP = 1;
    static constexpr int CAP_DOWN = 2;
    static constexpr int CAP_BOTH = 3;
    // Added to an end cap: the line's start takes the same cap, and the
    // line starts at the item's place (a bracket; no text before it).
    static constexpr int CAP_AT_START = 4;
    // The line's end handle.
    static constexpr int END_HANDLE = 100;
    // The command of the expression dialog ("Edit Expression").
    static constexpr int EDIT_EXPRESSION_COMMAND = 13061;
    // Files before this version (5.0) stored font sizes that read at 0.7.
    static constexpr int OLD_FONT_SIZE_VERSION = 1280;
    // Tempos in hundredths of a beat per minute.
    static constexpr int MIN_TEMPO = 1000;
    static constexpr int MAX_TEMPO = 30000;

    std::int16_t m_hOffset;         // 20: sixteenths of a scaled unit from the slot
    std::int16_t m_vOffset;         // 22: hundredths of the staff's music-font size
    std::int16_t m_endBar;          // 24: bars on to the line's end
    std::int16_t m_endSlot;         // 26
    std::int16_t m_endHOffset;      // 28
    std::int16_t m_endVOffset;      // 30: relative to the text
    std::uint8_t m_flags;           // 32: SHOW_ENCLOSURE ... HAS_TEXT, kind
    std::uint8_t m_flags2;          // 33: ALL_TRACKS, PRINT_TEXT, line type, end cap
    std::uint8_t m_opaque;          // 34
    std::uint8_t m_unisonType;      // 35: parts: 0 none, solo, unison or tutti
    std::int16_t m_repelHOffset;    // 36
    std::int16_t m_repelVOffset;    // 38
    TFontInfo m_font;               // 40
    std::int16_t m_startTempo;      // 46: hundredths of a beat per minute
    std::int16_t m_endTempo;        // 48
    TExprPlayback m_playback;       // 50
    TEnclosure m_enclosure;         // 66
    std::int16_t m_mainHOffset;     // 78: the main score's offsets while a part's are applied
    std::int16_t m_mainVOffset;     // 80
    std::int16_t m_mainEndHOffset;  // 82

    // The flag fields.
    int GetExprKind() const { return m_flags >> KIND_SHIFT; }
    void SetExprKind (int kind);
    bool HasFlag (std::uint8_t bit) const { return (m_flags & bit) != 0; }
    void SetFlag (std::uint8_t bit, bool on);
    bool HasFlag2 (std::uint8_t bit) const { return (m_flags2 & bit) != 0; }
    void SetFlag2 (std::uint8_t bit, bool on);
    int GetLineType() const { return (m_flags2 >> LINE_SHIFT) & 7; }
    void SetLineType (int type);
    // The line type drawn: while it is dragged a line-less expression shows
    // a dotted line, its stored type untouched.
    int GetShownLineType() const;
    int GetEndCap() const { return (m_flags2 >> CAP_SHIFT) & 7; }
    void SetEndCap (int cap);
    // The cap at the line's end (CAP_UP ... CAP_BOTH, 0 none), and whether
    // the line's start has it too.
    int GetEndHook() const { return GetEndCap() & CAP_BOTH; }
    bool HasStartHook() const { return (GetEndCap() & CAP_AT_START) != 0; }

    // The record length a text of n bytes asks for: 84, or 84 + n + 1
    // rounded up to even.
    // The box of the line after the text (text's right edge in view units).
    juce::Rectangle<int> LineBox (int textRight) const;
    static int LengthForText (int textBytes);
    // The text (empty without one); never read past the record.
    juce::String GetText() const;
    // The font the text is drawn in: the item's font (size 0 as 12), the
    // groove text font one point larger under music-font set 1.
    TFontInfo GetTextFont() const;
    // Stores a text behind the fixed record in whole characters (at most
    // 255 bytes and what the record holds), terminated; the record's length
    // is not changed: the caller sizes it first.
    void SetText (const juce::String& text);
    // The dialog's record of this expression.
    void GetAttributes (TExprAttributes& out) const;
    // Takes the dialog's record back into the expression of a buffer,
    // resizing it for the new text; answers the record where it now lies,
    // null (unchanged) when the buffer cannot grow.
    static CExpression* SetAttributes (CItemArray& items, CExpression& item, const TExprAttributes& in);
    // The dialog's record of an entry of the expression library: its kind,
    // flags, voices and parts usage, name as the text, tempos, length, font
    // and playback.
    static TExprAttributes AttributesOf (const TExpressionDef& entry);
    // Turns a new item into a text expression that plays a record.
    void InitTextExpression (const TExprPlayback& playback);

    // Adds the tempo change of a kind-1 expression standing in a measure to
    // the tempo map (at once, or a step every 120 clocks along its line);
    // false when the map cannot grow.
    // The measure is the score's barIndex-th; the beat is a note value
    // (an index of gNoteDurations), dotted or not.
    bool AddTempoChanges (TTempoMap& map, CScore& score, int barIndex, int noteValue, bool dotted) const;
    // The playback record of the track's technique named like the text;
    // nothing changes when there is none.
    void SetPlaybackFromTrack (const CTrack& track);
    // A channel that held a voice number (files older than 1360) becomes
    // that voice's channel plus 1.
    void ConvertVoiceSlot (const CTrack& track);
    // Whether it is laid out on its own track's staff (a top-staff tempo
    // change stands on the system's first shown staff).
    bool UsesOwnStaff() const;

    // The text's anchor on the current staff (view units).
    juce::Point<int> GetAnchor() const;
    // The line's start and end; an end bar past the score is clamped and
    // stored so. The text's right end is noted for the drawing.
    void GetLinePoints (juce::Point<int>& start, juce::Point<int>& end);

    // Remembers the offsets as the main score's, then takes an alteration's
    // three values.
    void ApplyPartAlteration (const CItemAltered* altered);
    // In a part score, records the three offsets in the main score's
    // alteration item of this expression (gItemLinks.storeAlteration).
    void StorePartAlteration() const;

    struct Ops : CBarItem::Ops
    {
        static int GetSize (const CExpression& self);
        static int GetKind (const CExpression& self);
        static void SetKind (CExpression& self, int kind);
        static void EditAction (CExpression& self);
        static void GetBounds (const CExpression& self, juce::Rectangle<int>& bounds);
        static int GetHOffset (const CExpression& self);
        static int GetVOffset (const CExpression& self);
        static void SetHOffset (CExpression& self, int value);
        static void SetVOffset (CExpression& self, int value);
        static int GetBarSpan (const CExpression& self);
        static void SetBarSpan (CExpression& self, int value);
        static int GetEndSlot (const CExpression& self);
        static void SetEndSlot (CExpression& self, int value);
        static int GetEndHOffset (const CExpression& self);
        static void SetEndHOffset (CExpression& self, int value);
        static void SetEnd (CExpression& self, int barSpan, int endSlot);
        static bool HasEndPoint (const CExpression& self);
        static void SetOptionFlag (CExpression& self, bool on);
        static bool GetOptionFlag (const CExpression& self);
        static int GetPlayController (const CExpression& self, int index);
        static int GetPlayControllerValue (const CExpression& self, int index);
        static void SetPlayValue (CExpression& self, int index, int value);
        static void SetPlayValue2 (CExpression& self, int index, int value);
        static void GetTextBlock (const CExpression& self, std::uint8_t* block);
        static void SetTextBlock (CExpression& self, const std::uint8_t* block);
        static void SetTextFlag (CExpression& self, int value);
        static void ApplyAlteredOffsets (CExpression& self, const CItemAltered& altered);
        static void ClearRepel (CExpression& self);
        static void Repel (CExpression& self, int dx, int dy);
        static void StoreFont (CExpression& self, const TFontInfo& font);
        static void UpdatePlayback (CExpression& self, int track);
        static int GetPlaybackEvent (CExpression& self, CTrkBar& trkBar, TPlaybackRequest& request);
        static void DrawBody (CExpression& self, bool continuation);
        static bool HitTestPart (CExpression& self, juce::Point<int> point);
        static void BeginDrag (CExpression& self, const TDragInfo& press);
        static void MoveTo (CExpression& self, const TDragInfo& step);
        static void Drop (CExpression& self, TDropState& drop);
        static CBarItem* PlaceAt (CExpression& self, TScoreContext& start, TScoreContext& end, const TDropState& drop);
        static void SyncFromPart (CExpression& self, const CBarItem& partItem);
        static void ConvertVoiceToChannel (CExpression& self, const CTrack& track);
        static void ConvertOldFont (CExpression& self, std::span<const TFontStorage> fontTable);
        static void ConvertOldVersion (CExpression& self, int version, int build);
        static void SwapMacFields (CExpression& self, int fileVersion, int capacity);
        static void WriteXml (const CExpression& self, juce::XmlElement& element);
        static void ReadXml (CExpression& self, const juce::XmlElement& element);
    };

private:
    // The text font (GetTextFont) selected in the artist at the view's zoom
    // and the current staff's size, as words are.
    void SelectTextFont() const;
    // Whether the text is drawn in the groove text font.
    bool UsesGrooveFont() const;
    // The bytes the record holds for a text.
    int TextRoom() const;
};

#pragma pack(pop)

// The expression being dragged is gDraggedItem; its start and end drag
// totals are gSpanStartDrag and gSpanEndDrag (model/items/HitState). While
// it is dragged a line-less expression shows a dotted line (drawn only:
// see GetShownLineType); the drawing notes the text's right end and the
// line's end for the drag feedback.
extern bool gExprDragWhole;
extern int gExprTextEndX;
extern int gExprLineEndX;

// Forgets the expression drag and the drawing's notes.
void ResetExpressionDrag();

static_assert (sizeof (TExprAttributes) == 9 + 64 + 6 + 6 + 16);
static_assert (sizeof (CExpression) == CExpression::RECORD_LENGTH);
static_assert (std::is_trivially_copyable_v<CExpression>);
STAVERLY_ASSERT_OFFSET (CExpression, m_hOffset, ExpressionField::H_OFFSET)
STAVERLY_ASSERT_OFFSET (CExpression, m_vOffset, ExpressionField::V_OFFSET)
STAVERLY_ASSERT_OFFSET (CExpression, m_endBar, ExpressionField::BAR_SPAN)
STAVERLY_ASSERT_OFFSET (CExpression, m_endSlot, ExpressionField::END_SLOT)
STAVERLY_ASSERT_OFFSET (CExpression, m_endHOffset, ExpressionField::END_H_OFFSET)
STAVERLY_ASSERT_OFFSET (CExpression, m_flags, ExpressionField::FLAGS)
STAVERLY_ASSERT_OFFSET (CExpression, m_flags2, ExpressionField::PRINT_OPTIONS)
STAVERLY_ASSERT_OFFSET (CExpression, m_font, ExpressionField::FONT)
STAVERLY_ASSERT_OFFSET (CExpression, m_startTempo, 46)
STAVERLY_ASSERT_OFFSET (CExpression, m_playback, 50)
STAVERLY_ASSERT_OFFSET (CExpression, m_enclosure, ExpressionField::TEXT_BLOCK)
STAVERLY_ASSERT_OFFSET (CExpression, m_mainHOffset, 78)
