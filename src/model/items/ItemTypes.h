#pragma once

// Item type codes, the record layout rules shared by every score record, and
// the table of what each code stands for (class name, default record length,
// kind name).

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert (std::endian::native == std::endian::little,
               "score records are stored little-endian in host order");

// Checks at compile time that a record field lies at its byte position. Item
// classes derive from one another, which makes them non-standard-layout; the
// compiler still lays packed single-inheritance records out in order, and
// the check below is what guarantees it.
#define STAVERLY_ASSERT_OFFSET(Record, field, offset)                                   \
    _Pragma ("GCC diagnostic push")                                                     \
    _Pragma ("GCC diagnostic ignored \"-Winvalid-offsetof\"")                           \
    static_assert (offsetof (Record, field) == (offset), #Record "::" #field " moved"); \
    _Pragma ("GCC diagnostic pop")

// The 8-bit kind of a record (XML attribute "status"): the record's type
// byte. Codes follow MIDI status bytes where they can. A byte read from a
// file may hold a code not named here; GetItemTypeInfo answers it as unknown.
enum class TItemType : std::uint8_t
{
    PAGE_OBJ = 0,
    LINE_OBJ = 1,               // a system
    STAFF_OBJ = 2,
    TRACK_OBJ = 3,
    TRKBAR_OBJ = 4,
    BAR_OBJ = 8,                // a measure
    BEATCHART_OBJ = 9,
    BARNUMBER_OBJ = 10,
    OLD_JUMPER_OBJ = 11,        // older files; revived as 48, 49 or 50
    PAGETEXT_OBJ = 12,
    LYRICLINE_OBJ = 13,
    SUFFIX_OBJ = 14,
    METER_OBJ = 15,             // never revived
    BEAM_OBJ = 16,
    CHORD_OBJ = 17,
    CLEF_OBJ = 18,
    HAIRPIN_OBJ = 19,
    DYNAMIC_OBJ = 20,
    GLISSANDO_OBJ = 21,
    SYMBOL_OBJ = 22,
    KEYSIG_OBJ = 23,
    LYRIC_OBJ = 24,
    OTTAVA_OBJ = 25,
    PICTURE_OBJ = 26,           // never revived
    SLUR_OBJ = 27,
    TEMPO_OBJ = 28,
    TEXT_OBJ = 29,
    TIE_OBJ = 30,
    TUPLET_OBJ = 31,
    OLD_GRAPHIC_OBJ = 32,       // older files; revived as 64-69
    BEND_OBJ = 33,
    BARRE_OBJ = 34,
    PEDAL_OBJ = 35,
    GROUP_OBJ = 36,
    EXPRESSION_OBJ = 37,
    HARPPED_OBJ = 38,
    MULTIREST_OBJ = 39,
    GUITARFRAME_OBJ = 40,
    JUMPER_OBJ = 48,
    TEXTJUMPER_OBJ = 49,
    ENDING_OBJ = 50,
    HITPOINT_OBJ = 51,
    GRAPHIC_OBJ = 64,
    GR_RECT_OBJ = 65,
    GR_RNDRECT_OBJ = 66,
    GR_OVAL_OBJ = 67,
    GR_LINE_OBJ = 68,
    GR_CURVE_OBJ = 69,
    GR_WEDGE_OBJ = 70,
    GRAPHICIMAGE_OBJ = 80,
    RAWNOTE_OBJ = 112,
    REST_OBJ = 128,
    NOTE_OBJ = 144,
    AFTERTOUCH_OBJ = 170,
    CONTROLLER_OBJ = 171,
    PATCHCHANGE_OBJ = 172,
    CHANNELPRESSURE_OBJ = 173,
    PITCHBEND_OBJ = 174,
    DATA_LAST_OBJ = 175,
    ITEMALTERED_OBJ = 224,
    LINEBREAK_OBJ = 228,
    EOB_OBJ = 255,              // end of a track-bar's items
};

// The codes are spelled unqualified everywhere (NOTE_OBJ, not TItemType::NOTE_OBJ).
using enum TItemType;

// A search filter's "every type" (no bar item is a page).
constexpr TItemType ANY_ITEM_TYPE = PAGE_OBJ;

// The code as a plain number (XML "status", table indexes).
constexpr int ItemTypeCode (TItemType type) { return static_cast<int> (type); }

// Sizes of the record headers in bytes (counting the 8-byte class slot).
constexpr int SCORE_ITEM_HEADER_SIZE = 12;
constexpr int BAR_ITEM_HEADER_SIZE   = 20;
constexpr int ARRAY_ITEM_HEADER_SIZE = 16;

// The part number that stands for the whole item.
constexpr int WHOLE_ITEM_PART = -32767;

// Which base a code's records stand on; it picks the behaviour of codes whose
// own class is not there.
enum class TItemFamily : std::uint8_t
{
    NONE,       // unknown or never revived: plain score item, marked deleted
    STRUCTURE,  // pages, systems, staves, tracks, track-bars, measures
    BAR_ITEM    // every item that stands in a bar
};

// What one type code stands for.
struct TItemTypeInfo
{
    const char* className;   // the class revived for the code ("" for none)
    std::int16_t length;     // default record length in bytes; -1: by kind (codes 11, 32, 64)
    const char* name;        // kind name (GetTypeName); by kind for 11, 19, 32
    TItemFamily family;
    std::uint8_t traits = 0; // ITEM_TRAIT_ bits
};

// What a code's records share beyond their family.
constexpr std::uint8_t ITEM_TRAIT_VOICE = 0x01;          // bound to a voice (IsVoiceItem)
constexpr std::uint8_t ITEM_TRAIT_SPANNER_BLOCK = 0x02;  // the record begins with the spanner block

namespace ItemTypesDetail
{
    // Builds the table entry of one code; every named code has its case.
    constexpr TItemTypeInfo MakeInfo (int code)
    {
        using F = TItemFamily;
        constexpr std::uint8_t V = ITEM_TRAIT_VOICE;
        constexpr std::uint8_t S = ITEM_TRAIT_SPANNER_BLOCK;
        switch (static_cast<TItemType> (code))
        {
            case PAGE_OBJ:              return { "CPage", 200, "CPage", F::STRUCTURE };
            case LINE_OBJ:              return { "CLine", 140, "System", F::STRUCTURE };
            case STAFF_OBJ:             return { "CStaff", 320, "CStaff", F::STRUCTURE };
            case TRACK_OBJ:             return { "CTrack", 11488, "CTrack", F::STRUCTURE };
            case TRKBAR_OBJ:            return { "CTrkBar", 84, "CTrkBar", F::STRUCTURE };
            case BAR_OBJ:               return { "CBar", 236, "Bar", F::STRUCTURE };
            case BEATCHART_OBJ:         return { "CBeatChart", 30, "BeatChart", F::BAR_ITEM };
            case BARNUMBER_OBJ:         return { "CBarNumber", 56, "BarNumber", F::BAR_ITEM };
            case OLD_JUMPER_OBJ:        return { "", -1, "Jumper", F::BAR_ITEM };
            case PAGETEXT_OBJ:          return { "CPageText", 80, "PageText", F::BAR_ITEM };
            case LYRICLINE_OBJ:         return { "CLyricLine", 54, "", F::BAR_ITEM };
            case SUFFIX_OBJ:            return { "CSuffix", 66, "Suffix", F::BAR_ITEM };
            case METER_OBJ:             return { "", 28, "Meter", F::NONE };
            case BEAM_OBJ:              return { "CBeam", 50, "Beam", F::BAR_ITEM, V };
            case CHORD_OBJ:             return { "CChord", 36, "Chord", F::BAR_ITEM };
            case CLEF_OBJ:              return { "CClef", 24, "Clef", F::BAR_ITEM };
            case HAIRPIN_OBJ:           return { "CHairpin", 132, "Crescendo", F::BAR_ITEM, V };
            case DYNAMIC_OBJ:           return { "CDynamic", 46, "Dynamic", F::BAR_ITEM };
            case GLISSANDO_OBJ:         return { "CGlissando", 102, "Glissando", F::BAR_ITEM, V | S };
            case SYMBOL_OBJ:            return { "CSymbol", 70, "Symbol", F::BAR_ITEM };
            case KEYSIG_OBJ:            return { "CKeySig", 32, "KeySignature", F::BAR_ITEM };
            case LYRIC_OBJ:             return { "CLyric", 44, "Lyric", F::BAR_ITEM, V };
            case OTTAVA_OBJ:            return { "COttava", 98, "Ottava", F::BAR_ITEM };
            case PICTURE_OBJ:           return { "", 0, "Picture", F::NONE };
            case SLUR_OBJ:              return { "CSlur", 106, "Slur", F::BAR_ITEM, V | S };
            case TEMPO_OBJ:             return { "CTempo", 122, "Tempo", F::BAR_ITEM };
            case TEXT_OBJ:              return { "CText", 80, "Text", F::BAR_ITEM };
            case TIE_OBJ:               return { "CTie", 52, "Tie", F::BAR_ITEM, V | S };
            case TUPLET_OBJ:            return { "CTuplet", 64, "Tuplet", F::BAR_ITEM, V | S };
            case OLD_GRAPHIC_OBJ:       return { "", -1, "Graphic", F::BAR_ITEM };
            case BEND_OBJ:              return { "CBend", 90, "Bend", F::BAR_ITEM, S };
            case BARRE_OBJ:             return { "CBarre", 92, "Barre", F::BAR_ITEM, S };
            case PEDAL_OBJ:             return { "CPedal", 90, "Pedal", F::BAR_ITEM, S };
            case GROUP_OBJ:             return { "CGroup", 90, "Group", F::BAR_ITEM, S };
            case EXPRESSION_OBJ:        return { "CExpression", 84, "Expression", F::BAR_ITEM };
            case HARPPED_OBJ:           return { "CHarpPed", 50, "HarpPedal", F::BAR_ITEM };
            case MULTIREST_OBJ:         return { "CMultiRest", 26, "MultiRest", F::BAR_ITEM };
            case GUITARFRAME_OBJ:       return { "CGuitarFrame", 120, "GuitarFrame", F::BAR_ITEM };
            case JUMPER_OBJ:            return { "CJumper", 30, "Jumper", F::BAR_ITEM };
            case TEXTJUMPER_OBJ:        return { "CTextJumper", 86, "TextJumper", F::BAR_ITEM };
            case ENDING_OBJ:            return { "CEnding", 114, "Ending", F::BAR_ITEM };
            case HITPOINT_OBJ:          return { "CHitPoint", 120, "HitPoint", F::BAR_ITEM };
            case GRAPHIC_OBJ:           return { "CGraphic", -1, "Graphic", F::BAR_ITEM };
            case GR_RECT_OBJ:           return { "CGrRect", 76, "GraphicRect", F::BAR_ITEM };
            case GR_RNDRECT_OBJ:        return { "CGrRndRect", 78, "GraphicRoundRect", F::BAR_ITEM };
            case GR_OVAL_OBJ:           return { "CGrOval", 76, "GraphicOval", F::BAR_ITEM };
            case GR_LINE_OBJ:           return { "CGrLine", 76, "GraphicLine", F::BAR_ITEM };
            case GR_CURVE_OBJ:          return { "CGrCurve", 84, "GraphicCurve", F::BAR_ITEM };
            case GR_WEDGE_OBJ:          return { "CGrWedge", 76, "GraphicWedge", F::BAR_ITEM };
            case GRAPHICIMAGE_OBJ:      return { "CGraphicImage", 36, "GraphicImage", F::BAR_ITEM };
            case RAWNOTE_OBJ:           return { "CRawNote", 44, "RawNote", F::BAR_ITEM, V };
            case REST_OBJ:              return { "CRest", 26, "Rest", F::BAR_ITEM, V };
            case NOTE_OBJ:              return { "CNote", 44, "Note", F::BAR_ITEM, V };
            case AFTERTOUCH_OBJ:        return { "CData", 20, "AfterTouch", F::BAR_ITEM };
            case CONTROLLER_OBJ:        return { "CData", 20, "Controller", F::BAR_ITEM };
            case PATCHCHANGE_OBJ:       return { "CData", 20, "PatchChange", F::BAR_ITEM };
            case CHANNELPRESSURE_OBJ:   return { "CData", 20, "ChannelPressure", F::BAR_ITEM };
            case PITCHBEND_OBJ:         return { "CData", 20, "PitchBend", F::BAR_ITEM };
            case DATA_LAST_OBJ:         return { "CData", 20, "", F::BAR_ITEM };
            case ITEMALTERED_OBJ:       return { "CItemAltered", 58, "PartAlter", F::BAR_ITEM };
            case LINEBREAK_OBJ:         return { "CLineBreak", 28, "LineBreak", F::BAR_ITEM };
            case EOB_OBJ:               return { "CBarItem", 20, "EOB", F::BAR_ITEM };
        }
        // A byte that names no code.
        return { "", 0, "", F::NONE };
    }

    // Builds the table of all 256 codes.
    constexpr std::array<TItemTypeInfo, 256> MakeTable()
    {
        std::array<TItemTypeInfo, 256> table {};
        for (int code = 0; code < 256; ++code)
            table[static_cast<std::size_t> (code)] = MakeInfo (code);
        return table;
    }

    inline constexpr std::array<TItemTypeInfo, 256> TABLE = MakeTable();
}

// The table entry of a type code.
constexpr const TItemTypeInfo& GetItemTypeInfo (TItemType code)
{
    return ItemTypesDetail::TABLE[static_cast<std::size_t> (code)];
}

// Whether the code's records have a trait (ITEM_TRAIT_ bits).
constexpr bool HasItemTrait (TItemType code, std::uint8_t trait)
{
    return (GetItemTypeInfo (code).traits & trait) != 0;
}

// The default record length of a graphic of a shape kind (codes 32 and 64).
constexpr int GetGraphicLength (int shapeKind)
{
    return shapeKind == 1 ? 78 : (shapeKind == 4 ? 84 : 76);
}
