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

// The 8-bit kind of a record (XML attribute "status").
using TItemType = std::uint8_t;

// Type codes. They follow MIDI status bytes where they can.
constexpr TItemType PAGE_OBJ            = 0;
constexpr TItemType LINE_OBJ            = 1;   // a system
constexpr TItemType STAFF_OBJ           = 2;
constexpr TItemType TRACK_OBJ           = 3;
constexpr TItemType TRKBAR_OBJ          = 4;
constexpr TItemType BAR_OBJ             = 8;   // a measure
constexpr TItemType BEATCHART_OBJ       = 9;
constexpr TItemType BARNUMBER_OBJ       = 10;
constexpr TItemType OLD_JUMPER_OBJ      = 11;  // older files; revived as 48, 49 or 50
constexpr TItemType PAGETEXT_OBJ        = 12;
constexpr TItemType LYRICLINE_OBJ       = 13;
constexpr TItemType SUFFIX_OBJ          = 14;
constexpr TItemType METER_OBJ           = 15;  // never revived
constexpr TItemType BEAM_OBJ            = 16;
constexpr TItemType CHORD_OBJ           = 17;
constexpr TItemType CLEF_OBJ            = 18;
constexpr TItemType HAIRPIN_OBJ         = 19;
constexpr TItemType DYNAMIC_OBJ         = 20;
constexpr TItemType GLISSANDO_OBJ       = 21;
constexpr TItemType SYMBOL_OBJ          = 22;
constexpr TItemType KEYSIG_OBJ          = 23;
constexpr TItemType LYRIC_OBJ           = 24;
constexpr TItemType OTTAVA_OBJ          = 25;
constexpr TItemType PICTURE_OBJ         = 26;  // never revived
constexpr TItemType SLUR_OBJ            = 27;
constexpr TItemType TEMPO_OBJ           = 28;
constexpr TItemType TEXT_OBJ            = 29;
constexpr TItemType TIE_OBJ             = 30;
constexpr TItemType TUPLET_OBJ          = 31;
constexpr TItemType OLD_GRAPHIC_OBJ     = 32;  // older files; revived as 64-69
constexpr TItemType BEND_OBJ            = 33;
constexpr TItemType BARRE_OBJ           = 34;
constexpr TItemType PEDAL_OBJ           = 35;
constexpr TItemType GROUP_OBJ           = 36;
constexpr TItemType EXPRESSION_OBJ      = 37;
constexpr TItemType HARPPED_OBJ         = 38;
constexpr TItemType MULTIREST_OBJ       = 39;
constexpr TItemType GUITARFRAME_OBJ     = 40;
constexpr TItemType JUMPER_OBJ          = 48;
constexpr TItemType TEXTJUMPER_OBJ      = 49;
constexpr TItemType ENDING_OBJ          = 50;
constexpr TItemType HITPOINT_OBJ        = 51;
constexpr TItemType GRAPHIC_OBJ         = 64;
constexpr TItemType GR_RECT_OBJ         = 65;
constexpr TItemType GR_RNDRECT_OBJ      = 66;
constexpr TItemType GR_OVAL_OBJ         = 67;
constexpr TItemType GR_LINE_OBJ         = 68;
constexpr TItemType GR_CURVE_OBJ        = 69;
constexpr TItemType GR_WEDGE_OBJ        = 70;
constexpr TItemType GRAPHICIMAGE_OBJ    = 80;
constexpr TItemType RAWNOTE_OBJ         = 112;
constexpr TItemType REST_OBJ            = 128;
constexpr TItemType NOTE_OBJ            = 144;
constexpr TItemType AFTERTOUCH_OBJ      = 170;
constexpr TItemType CONTROLLER_OBJ      = 171;
constexpr TItemType PATCHCHANGE_OBJ     = 172;
constexpr TItemType CHANNELPRESSURE_OBJ = 173;
constexpr TItemType PITCHBEND_OBJ       = 174;
constexpr TItemType DATA_LAST_OBJ       = 175;
constexpr TItemType ITEMALTERED_OBJ     = 224;
constexpr TItemType LINEBREAK_OBJ       = 228;
constexpr TItemType EOB_OBJ             = 255; // end of a track-bar's items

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
};

namespace ItemTypesDetail
{
    // Builds the table entry of one code.
    constexpr TItemTypeInfo MakeInfo (int code)
    {
        using F = TItemFamily;
        switch (code)
        {
            case 0:   return { "CPage", 200, "CPage", F::STRUCTURE };
            case 1:   return { "CLine", 140, "System", F::STRUCTURE };
            case 2:   return { "CStaff", 320, "CStaff", F::STRUCTURE };
            case 3:   return { "CTrack", 11488, "CTrack", F::STRUCTURE };
            case 4:   return { "CTrkBar", 84, "CTrkBar", F::STRUCTURE };
            case 8:   return { "CBar", 236, "Bar", F::STRUCTURE };
            case 9:   return { "CBeatChart", 30, "BeatChart", F::BAR_ITEM };
            case 10:  return { "CBarNumber", 56, "BarNumber", F::BAR_ITEM };
            case 11:  return { "", -1, "Jumper", F::BAR_ITEM };
            case 12:  return { "CPageText", 80, "PageText", F::BAR_ITEM };
            case 13:  return { "CLyricLine", 54, "", F::BAR_ITEM };
            case 14:  return { "CSuffix", 66, "CSuffix", F::BAR_ITEM };
            case 15:  return { "", 28, "Meter", F::NONE };
            case 16:  return { "CBeam", 50, "Beam", F::BAR_ITEM };
            case 17:  return { "CChord", 36, "Chord", F::BAR_ITEM };
            case 18:  return { "CClef", 24, "Clef", F::BAR_ITEM };
            case 19:  return { "CHairpin", 132, "Crescendo", F::BAR_ITEM };
            case 20:  return { "CDynamic", 46, "Dynamic", F::BAR_ITEM };
            case 21:  return { "CGlissando", 102, "Glissando", F::BAR_ITEM };
            case 22:  return { "CSymbol", 70, "Symbol", F::BAR_ITEM };
            case 23:  return { "CKeySig", 32, "KeySignature", F::BAR_ITEM };
            case 24:  return { "CLyric", 44, "Lyric", F::BAR_ITEM };
            case 25:  return { "COttava", 98, "Ottava", F::BAR_ITEM };
            case 26:  return { "", 0, "Picture", F::NONE };
            case 27:  return { "CSlur", 106, "Slur", F::BAR_ITEM };
            case 28:  return { "CTempo", 122, "Tempo", F::BAR_ITEM };
            case 29:  return { "CText", 80, "Text", F::BAR_ITEM };
            case 30:  return { "CTie", 52, "Tie", F::BAR_ITEM };
            case 31:  return { "CTuplet", 64, "Tuplet", F::BAR_ITEM };
            case 32:  return { "", -1, "Graphic", F::BAR_ITEM };
            case 33:  return { "CBend", 90, "Bend", F::BAR_ITEM };
            case 34:  return { "CBarre", 92, "Barre", F::BAR_ITEM };
            case 35:  return { "CPedal", 90, "Pedal", F::BAR_ITEM };
            case 36:  return { "CGroup", 90, "Group", F::BAR_ITEM };
            case 37:  return { "CExpression", 84, "Expression", F::BAR_ITEM };
            case 38:  return { "CHarpPed", 50, "HarpPedal", F::BAR_ITEM };
            case 39:  return { "CMultiRest", 26, "MultiRest", F::BAR_ITEM };
            case 40:  return { "CGuitarFrame", 120, "GuitarFrame", F::BAR_ITEM };
            case 48:  return { "CJumper", 30, "Jumper", F::BAR_ITEM };
            case 49:  return { "CTextJumper", 86, "TextJumper", F::BAR_ITEM };
            case 50:  return { "CEnding", 114, "Ending", F::BAR_ITEM };
            case 51:  return { "CHitPoint", 120, "HitPoint", F::BAR_ITEM };
            case 64:  return { "CGraphic", -1, "Graphic", F::BAR_ITEM };
            case 65:  return { "CGrRect", 76, "GraphicRect", F::BAR_ITEM };
            case 66:  return { "CGrRndRect", 78, "GraphicRoundRect", F::BAR_ITEM };
            case 67:  return { "CGrOval", 76, "GraphicOval", F::BAR_ITEM };
            case 68:  return { "CGrLine", 76, "GraphicLine", F::BAR_ITEM };
            case 69:  return { "CGrCurve", 84, "GraphicCurve", F::BAR_ITEM };
            case 70:  return { "CGrWedge", 76, "GraphicWedge", F::BAR_ITEM };
            case 80:  return { "CGraphicImage", 36, "GraphicImage", F::BAR_ITEM };
            case 112: return { "CRawNote", 44, "RawNote", F::BAR_ITEM };
            case 128: return { "CRest", 26, "Rest", F::BAR_ITEM };
            case 144: return { "CNote", 44, "Note", F::BAR_ITEM };
            case 170: return { "CData", 20, "AfterTouch", F::BAR_ITEM };
            case 171: return { "CData", 20, "Controller", F::BAR_ITEM };
            case 172: return { "CData", 20, "PatchChange", F::BAR_ITEM };
            case 173: return { "CData", 20, "ChannelPressure", F::BAR_ITEM };
            case 174: return { "CData", 20, "PitchBend", F::BAR_ITEM };
            case 175: return { "CData", 20, "", F::BAR_ITEM };
            case 224: return { "CItemAltered", 58, "PartAlter", F::BAR_ITEM };
            case 228: return { "CLineBreak", 28, "LineBreak", F::BAR_ITEM };
            case 255: return { "CBarItem", 20, "EOB", F::BAR_ITEM };
            default:  return { "", 0, "", F::NONE };
        }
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
    return ItemTypesDetail::TABLE[code];
}

// The default record length of a graphic of a shape kind (codes 32 and 64).
constexpr int GetGraphicLength (int shapeKind)
{
    return shapeKind == 1 ? 78 : (shapeKind == 4 ? 84 : 76);
}
