#pragma once

// The root of every score record. A record is a packed, trivially copyable
// run of bytes that starts with this header; its behaviour is found from its
// type code through the item class table (see ItemOps.h and items/ItemClassList.h).

#include "model/items/ItemTypes.h"
#include "model/items/TItemSV.h"
#include "render/CRect.h"
#include "render/TFontStorage.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <span>

class CBinStream;
class CScore;
struct CItemAltered;
struct TEnclosure;
struct TFontInfo;

// Builds "x, a, b" from x and a parenthesised list "(a, b)", or "x" from "()".
#define STAVERLY_UNPAREN(...) __VA_ARGS__
#define STAVERLY_PREPEND_I(x, ...) x __VA_OPT__(,) __VA_ARGS__
#define STAVERLY_PREPEND_II(x, ...) STAVERLY_PREPEND_I (x, __VA_ARGS__)
#define STAVERLY_PREPEND(x, list) STAVERLY_PREPEND_II (x, STAVERLY_UNPAREN list)

// The operations of every score record that item classes may give their own
// behaviour: X (result, name, (parameters), (arguments), qualifier).
// Points and rectangles are in view units; a part is a sub-part of an item (a
// note's head part), WHOLE_ITEM_PART (-32767) the whole item. The readers of
// the older binary files take capacity, the bytes of storage from the
// record's start: nothing is ever written at or past it.
#define STAVERLY_SCORE_ITEM_OPS(X)                                                         \
    X (void, ReviveFields, (), (), )                   /* after a byte copy: clears owned pointers */ \
    X (void, ReleaseData, (), (), )                    /* structure records free what they own */ \
    X (void, Draw, (), (), )                           /* draws through the current artist */ \
    X (void, DrawDragging, (), (), )                   /* draws while being dragged */      \
    X (void, Select, (), (), )                                                              \
    X (void, SelectPart, (int part), (part), )                                              \
    X (void, DeSelect, (), (), )                                                            \
    X (void, DeSelectPart, (int part), (part), )                                            \
    X (void, EditAction, (), (), )                     /* opens the item's editor */         \
    X (void, SetSelected, (bool selected), (selected), )                                    \
    X (void, SetClock, (int clock), (clock), )         /* clocks, 480 per quarter */         \
    X (bool, IsSelected, (), (), const)                                                     \
    X (bool, IsDeleted, (), (), const)                                                      \
    X (bool, CopyTo, (CScoreItem& target), (target), const)                                 \
    X (bool, HitTest, (juce::Point<int> point, int part), (point, part), )                  \
    X (void, GetBounds, (juce::Rectangle<int>& bounds), (bounds), const)                    \
    X (void, GetPartBounds, (juce::Rectangle<int>& bounds, int part), (bounds, part), const) \
    X (bool, HitsRect, (const juce::Rectangle<int>& rect), (rect), const)                   \
    X (int, GetOutline, (juce::Point<int>* corners), (corners), const) /* number written */ \
    X (bool, OverlapsRect, (const juce::Rectangle<int>& rect), (rect), const)               \
    X (void, AddUpdateRect, (), (), )                  /* queues the item's area for repaint */ \
    X (void, UpdateLinks, (), (), )                                                         \
    X (int, GetSize, (), (), const)                    /* natural record length, bytes */    \
    X (int, GetKind, (), (), const)                    /* subtype of the class, 0 if none */ \
    X (int, GetDataSize, (), (), const)                /* bytes, owned data included */      \
    X (juce::String, GetTypeName, (), (), const)       /* kind name of the type code */      \
    X (int, GetClock, (), (), const)                                                        \
    X (int, GetPlayClock, (), (), const)                                                    \
    X (int, GetSlot, (), (), const)                    /* slot 0-1023 */                     \
    X (int, GetNumParts, (), (), const)                                                     \
    X (int, GetColor, (), (), const)                   /* palette colour number */           \
    X (bool, IsAnySelected, (), (), const)                                                  \
    X (int, GetHOffset, (), (), const)                                                      \
    X (int, GetVOffset, (), (), const)                                                      \
    X (int, GetBarSpan, (), (), const)                 /* bars from the item's bar to its end bar */ \
    X (int, GetEndSlot, (), (), const)                                                      \
    X (int, GetEndHOffset, (), (), const)                                                   \
    X (void, SetHOffset, (int value), (value), )                                            \
    X (void, SetVOffset, (int value), (value), )                                            \
    X (void, SetBarSpan, (int value), (value), )                                            \
    X (void, SetEndSlot, (int value), (value), )                                            \
    X (void, SpareOperation, (), (), )                                                      \
    X (int, SpareQuery, (), (), const)                                                      \
    X (void, SetAuxValue, (int value), (value), )                                           \
    X (void, SetColor, (int color), (color), )         /* 0 = voice colour, else palette + 1 */ \
    X (TItemSV, GetItemSV, (), (), const)                                                   \
    X (int, GetSVCode, (), (), const)                  /* staff x 8 + voice */               \
    X (void, SetKind, (int kind), (kind), )                                                 \
    X (bool, QueryItemOption, (), (), const)                                                \
    X (void, MoveBy, (int dx, int dy), (dx, dy), )                                          \
    X (void, ApplyAlteredOffsets, (const CItemAltered& altered), (altered), )               \
    X (bool, IsCollisionAware, (), (), const)                                               \
    X (bool, IsMuted, (), (), const)                                                        \
    X (void, ReadMacHeader, (CBinStream& stream, int capacity), (stream, capacity), ) /* older binary files */ \
    X (void, ReadMacBody, (CBinStream& stream, int capacity), (stream, capacity), )         \
    X (void, ReadMac, (CScore* score, CBinStream& stream, int capacity), (score, stream, capacity), ) \
    X (void, SwapMacFields, (int fileVersion, int capacity), (fileVersion, capacity), )     \
    X (void, UpgradeMacRecord, (int fileVersion, int capacity), (fileVersion, capacity), )  \
    X (void, WriteXml, (juce::XmlElement& element), (element), const)                       \
    X (void, ReadXml, (const juce::XmlElement& element), (element), )                       \
    X (bool, MatchesController, (int controller), (controller), const)                      \
    X (bool, IsBarAnchored, (), (), const)                                                  \
    X (bool, IsCopyable, (), (), const)                                                     \
    X (bool, IsRehearsalText, (), (), const)                                                \
    X (bool, IsSystemText, (), (), const)                                                   \
    X (bool, IsMovable, (), (), const)                                                      \
    X (bool, IsRangeSelectable, (), (), const)                                              \
    X (bool, IsValid, (), (), const)                                                        \
    X (bool, IsSameKind, (const CScoreItem& other), (other), const)                         \
    X (bool, IsTieType, (), (), const)                                                      \
    X (bool, IsBendType, (), (), const)                                                     \
    X (bool, IsOnPage, (int page), (page), const)                                           \
    X (bool, IsPageAnchored, (), (), const)                                                 \
    X (int, GetPageNumber, (), (), const)                                                   \
    X (void, SetPageNumber, (int page), (page), )                                           \
    X (float, Scale, (float value), (value), const)    /* item units to view units */        \
    X (bool, IsTextOption, (), (), const)                                                   \
    X (void, GetTextBlock, (std::uint8_t* block), (block), const) /* 12 bytes out */        \
    X (int, GetTextWord, (), (), const)                                                     \
    X (void, SetTextBlock, (const std::uint8_t* block), (block), ) /* 12 bytes in */        \
    X (void, SetTextWord, (int value), (value), )                                           \
    X (void, SetTextFlag, (int value), (value), )                                           \
    X (void, SetTextByte, (int value), (value), )                                           \
    X (void, UpdateFonts, (std::span<const TFontStorage> fontTable), (fontTable), ) /* texts and lyrics map their font ids through the score's font table */ \
    X (void, SetScale, (int percent), (percent), )     /* scale percent, 0 = the staff's */ \
    X (void, ConvertOldFont, (std::span<const TFontStorage> fontTable), (fontTable), ) /* after an older file is read (gFileVersion): font ids through the file's font table */

#define STAVERLY_DECLARE_ITEM_OP(Ret, Name, Params, Args, Qual) Ret Name Params Qual;

#pragma pack(push, 1)

// The common record header: 12 bytes.
struct CScoreItem
{
    // The 8 bytes that the record format reserves for its class; kept as a
    // reserved field (0 in our records) and never a C++ vtable.
    std::uint64_t m_classSlot;
    // Record length in bytes, counting the class slot and every variable part;
    // the next record of a buffer starts this many bytes further on.
    std::int16_t m_length;
    // Type code (XML "status").
    TItemType m_type;
    // Size in percent; 0 means unscaled (100).
    std::uint8_t m_scalePct;

    // Zeroes the header: type 0, length 0.
    CScoreItem() noexcept;

    // The dispatched operations, routed by type code (definitions in CScoreItem.cpp).
    STAVERLY_SCORE_ITEM_OPS (STAVERLY_DECLARE_ITEM_OP)

    // The base behaviour of the dispatched operations. A class's own Ops derive
    // from its base class's Ops; the class table calls C::Ops::Name for a class C.
    struct Ops
    {
#define STAVERLY_DECLARE_BASE_OP(Ret, Name, Params, Args, Qual) \
        static Ret Name (STAVERLY_PREPEND (Qual CScoreItem& self, Params));
        STAVERLY_SCORE_ITEM_OPS (STAVERLY_DECLARE_BASE_OP)
#undef STAVERLY_DECLARE_BASE_OP
    };

    // Sets the type code, then the length.
    void Init (TItemType type, int length);
    // Zeroes every byte behind the class slot, keeping type code and length.
    void Clear();
    // The length field: the step to the next record of a buffer.
    int GetRecordSize() const { return m_length; }
    TItemType GetType() const { return m_type; }
    int GetScale() const { return m_scalePct; }
    void AddLength (int delta);
    void SetLength (int length);
    void SetType (TItemType type);

    // A copy of the record on the heap (free it with std::free); null when
    // the heap refuses or the record is shorter than its header.
    CScoreItem* Clone() const;

    // View units back to item units.
    float Unscale (float value) const;
    // Item units to view units for a page zoom (75 gives 100 %) or the
    // printer (4 view units per item unit).
    static float ScaleForView (float value, int zoom, bool printing);
    // The inverse of ScaleForView.
    static float UnscaleForView (float value, int zoom, bool printing);
    // Scale (n / 16) truncated: n is in sixteenths of an item unit.
    int ScaleSixteenths (int sixteenths) const;
    // The number of sixteenths that ScaleSixteenths maps to the value: walked up
    // from the unscaled value while it maps below, then down while it maps above.
    int UnscaleSixteenths (int value) const;
    // Scale (n) / 16 as a floating value.
    float ScaleToSixteenths (int sixteenths) const;

    // Sets the artist's colour for drawing the item, a palette colour number:
    // the selection colour when selected; else the hidden-item colour while
    // hidden items are drawn (gDrawHidden); else, when the score being drawn
    // shows voice colours, the colour of the voice (0-7) or, for any other
    // voice (-1 by convention), the item's own colour (GetColor); else 0.
    void SetDrawColor (bool selected, int voice) const;
    // Sets the artist's colour back to palette colour 0 (black).
    void ResetDrawColor() const;

    // Draws the enclosure of a text whose box runs from topLeft to
    // bottomRight (view units): the frame is the box grown by the margins and
    // moved by the shift, grown again by the pen, and drawn by its type as
    // DrawEnclosureShape draws it, with the item's line unit (one item unit
    // at its scale) and a corner radius of three units. Margins, shift and
    // thickness are in sixteenths of an item unit and go through the item's
    // own scaling; the pen and the line unit are at least 1. The glyph frames
    // (types 4-10) are drawn with music glyphs on the row glyphRowY when
    // onPage is set, else with lines.
    void DrawEnclosure (juce::Point<int> topLeft, juce::Point<int> bottomRight, int glyphRowY, bool onPage,
                        const TEnclosure& enclosure) const;

    // Selects a font record in the artist at the item's scale: its id, its
    // point size scaled and cut to a whole 16-bit number, and its style.
    void SetFont (const TFontInfo& font) const;

    // Writes the header attributes "length" (minus the class slot), "status"
    // and "scalePct" (only when not 0).
    void WriteHeaderXml (juce::XmlElement& element) const;
    // Reads them back: missing "length" or "status" keep the field, missing
    // "scalePct" gives 0.
    void ReadHeaderXml (const juce::XmlElement& element);

    // The type predicates: each tests the type code.
    bool IsVoiceItem() const;
    bool IsRawHeadItem() const { return m_type == RAWNOTE_OBJ || m_type == REST_OBJ || m_type == NOTE_OBJ; }
    bool IsNoteOrRest() const { return m_type == REST_OBJ || m_type == NOTE_OBJ; }
    bool IsNoteOrRawNote() const { return m_type == RAWNOTE_OBJ || m_type == NOTE_OBJ; }
    bool IsNote() const { return m_type == NOTE_OBJ; }
    bool IsRawNote() const { return m_type == RAWNOTE_OBJ; }
    bool IsRest() const { return m_type == REST_OBJ; }
    bool IsJumper() const { return m_type >= JUMPER_OBJ && m_type <= ENDING_OBJ; }
    bool IsGraphic() const { return m_type >= GRAPHIC_OBJ && m_type <= GR_WEDGE_OBJ; }
    bool IsData() const { return m_type >= AFTERTOUCH_OBJ && m_type <= DATA_LAST_OBJ; }
    bool IsText() const { return m_type == PAGETEXT_OBJ || m_type == TEXT_OBJ; }
    // A key signature whose courtesy flag (byte 23, bit 6) is clear.
    bool IsNonCourtesyKeySig() const;
    bool IsLine() const { return m_type == LINE_OBJ; }
    bool IsStaff() const { return m_type == STAFF_OBJ; }
    bool IsTrack() const { return m_type == TRACK_OBJ; }
    bool IsBar() const { return m_type == BAR_OBJ; }
    bool IsBeatChart() const { return m_type == BEATCHART_OBJ; }
    bool IsBarNumber() const { return m_type == BARNUMBER_OBJ; }
    bool IsPageText() const { return m_type == PAGETEXT_OBJ; }
    bool IsBeam() const { return m_type == BEAM_OBJ; }
    bool IsChord() const { return m_type == CHORD_OBJ; }
    bool IsClef() const { return m_type == CLEF_OBJ; }
    bool IsHairpin() const { return m_type == HAIRPIN_OBJ; }
    bool IsDynamic() const { return m_type == DYNAMIC_OBJ; }
    bool IsGlissando() const { return m_type == GLISSANDO_OBJ; }
    bool IsSymbol() const { return m_type == SYMBOL_OBJ; }
    bool IsKeySig() const { return m_type == KEYSIG_OBJ; }
    bool IsLyric() const { return m_type == LYRIC_OBJ; }
    bool IsOttava() const { return m_type == OTTAVA_OBJ; }
    bool IsPicture() const { return m_type == PICTURE_OBJ; }
    bool IsSlur() const { return m_type == SLUR_OBJ; }
    bool IsTempo() const { return m_type == TEMPO_OBJ; }
    bool IsTie() const { return m_type == TIE_OBJ; }
    bool IsTuplet() const { return m_type == TUPLET_OBJ; }
    bool IsBend() const { return m_type == BEND_OBJ; }
    bool IsBarre() const { return m_type == BARRE_OBJ; }
    bool IsPedal() const { return m_type == PEDAL_OBJ; }
    bool IsGroup() const { return m_type == GROUP_OBJ; }
    bool IsExpression() const { return m_type == EXPRESSION_OBJ; }
    bool IsHarpPed() const { return m_type == HARPPED_OBJ; }
    bool IsMultiRest() const { return m_type == MULTIREST_OBJ; }
    bool IsGuitarFrame() const { return m_type == GUITARFRAME_OBJ; }
    bool IsEnding() const { return m_type == ENDING_OBJ; }
    bool IsHitPoint() const { return m_type == HITPOINT_OBJ; }
    bool IsGraphicImage() const { return m_type == GRAPHICIMAGE_OBJ; }
    bool IsAfterTouch() const { return m_type == AFTERTOUCH_OBJ; }
    bool IsController() const { return m_type == CONTROLLER_OBJ; }
    bool IsPatchChange() const { return m_type == PATCHCHANGE_OBJ; }
    bool IsChannelPressure() const { return m_type == CHANNELPRESSURE_OBJ; }
    bool IsPitchBend() const { return m_type == PITCHBEND_OBJ; }
    bool IsItemAltered() const { return m_type == ITEMALTERED_OBJ; }
    bool IsLineBreak() const { return m_type == LINEBREAK_OBJ; }

    // The byte at a record position (counting the class slot), 0 past the record.
    std::uint8_t GetRecordByte (int position) const;
    // The little-endian int16 at a record position, 0 when it is not inside the record.
    std::int16_t GetRecordInt16 (int position) const;
    // Stores a byte or an int16 at a record position; nothing outside the record.
    void SetRecordByte (int position, int value);
    void SetRecordInt16 (int position, int value);
    // The zero-terminated UTF-8 text at a record position; a text without a
    // terminator ends with the record, a character cut there is dropped.
    juce::String GetRecordText (int position) const;
    // The record's bytes.
    const std::uint8_t* GetBytes() const { return reinterpret_cast<const std::uint8_t*> (this); }
    std::uint8_t* GetBytes() { return reinterpret_cast<std::uint8_t*> (this); }
};

#pragma pack(pop)

// Draws the frame of an enclosure type around a frame rectangle (view units)
// with a pen width, as the enclosure pickers show it: 0 rectangle, 1 rounded
// rectangle (corner radius 6), 2 oval (the frame grown by 2 on every side),
// 3 nothing, 4 box, 5-7 brackets open at the bottom, 8-10 brackets open at
// the top; any other type draws nothing. The line unit is 1. With glyphRow
// set, types 4-10 are drawn with music glyphs on the frame's bottom edge
// (a start glyph, a middle glyph repeated every width of music glyph 45, and
// a closing glyph: the box's one unit, the brackets' one such width inside
// the right edge; a width that is not positive repeats nothing), else with
// lines.
void DrawEnclosureShape (int type, const CRect& frame, int pen, bool glyphRow);

static_assert (sizeof (CScoreItem) == SCORE_ITEM_HEADER_SIZE);
static_assert (alignof (CScoreItem) == 1);
static_assert (std::is_trivially_copyable_v<CScoreItem>);
STAVERLY_ASSERT_OFFSET (CScoreItem, m_classSlot, 0)
STAVERLY_ASSERT_OFFSET (CScoreItem, m_length, 8)
STAVERLY_ASSERT_OFFSET (CScoreItem, m_type, 10)
STAVERLY_ASSERT_OFFSET (CScoreItem, m_scalePct, 11)
