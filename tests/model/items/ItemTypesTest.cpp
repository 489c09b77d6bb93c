// The type-code table, the factory and the type predicates, code by code.

#include "app/ProgramGlobals.h"
#include "items/ItemClassList.h"
#include "model/items/ItemFactory.h"
#include "model/items/ItemOps.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
    // One row of expectations for a type code. The length and name are those of a record whose
    // other bytes are zero, which is why 11 stands here with 86 and "Jumper" although some of its
    // kinds give 114 or 30. The class name is the one in the type information; it is empty for
    // codes such as 15, which have a length but no class name there.
    struct TExpectedCode
    {
        int code;
        const char* className;
        int length;
        const char* name;
    };

    // Every code that stands for something, as the record format defines it.
    const std::vector<TExpectedCode> KNOWN_CODES = {
        { 0, "CPage", 200, "CPage" }, { 1, "CLine", 140, "System" }, { 2, "CStaff", 320, "CStaff" },
        { 3, "CTrack", 11488, "CTrack" }, { 4, "CTrkBar", 84, "CTrkBar" }, { 8, "CBar", 236, "Bar" },
        { 9, "CBeatChart", 30, "BeatChart" }, { 10, "CBarNumber", 56, "BarNumber" },
        { 11, "", 86, "Jumper" }, { 12, "CPageText", 80, "PageText" }, { 13, "CLyricLine", 54, "" },
        { 14, "CSuffix", 66, "Suffix" }, { 15, "", 28, "Meter" }, { 16, "CBeam", 50, "Beam" },
        { 17, "CChord", 36, "Chord" }, { 18, "CClef", 24, "Clef" }, { 19, "CHairpin", 132, "Crescendo" },
        { 20, "CDynamic", 46, "Dynamic" }, { 21, "CGlissando", 102, "Glissando" },
        { 22, "CSymbol", 70, "Symbol" }, { 23, "CKeySig", 32, "KeySignature" }, { 24, "CLyric", 44, "Lyric" },
        { 25, "COttava", 98, "Ottava" }, { 26, "", 0, "Picture" }, { 27, "CSlur", 106, "Slur" },
        { 28, "CTempo", 122, "Tempo" }, { 29, "CText", 80, "Text" }, { 30, "CTie", 52, "Tie" },
        { 31, "CTuplet", 64, "Tuplet" }, { 32, "", 76, "GraphicRect" }, { 33, "CBend", 90, "Bend" },
        { 34, "CBarre", 92, "Barre" }, { 35, "CPedal", 90, "Pedal" }, { 36, "CGroup", 90, "Group" },
        { 37, "CExpression", 84, "Expression" }, { 38, "CHarpPed", 50, "HarpPedal" },
        { 39, "CMultiRest", 26, "MultiRest" }, { 40, "CGuitarFrame", 120, "GuitarFrame" },
        { 48, "CJumper", 30, "Jumper" }, { 49, "CTextJumper", 86, "TextJumper" }, { 50, "CEnding", 114, "Ending" },
        { 51, "CHitPoint", 120, "HitPoint" }, { 64, "CGraphic", 76, "Graphic" }, { 65, "CGrRect", 76, "GraphicRect" },
        { 66, "CGrRndRect", 78, "GraphicRoundRect" }, { 67, "CGrOval", 76, "GraphicOval" },
        { 68, "CGrLine", 76, "GraphicLine" }, { 69, "CGrCurve", 84, "GraphicCurve" },
        { 70, "CGrWedge", 76, "GraphicWedge" }, { 80, "CGraphicImage", 36, "GraphicImage" },
        { 112, "CRawNote", 44, "RawNote" }, { 128, "CRest", 26, "Rest" }, { 144, "CNote", 44, "Note" },
        { 170, "CData", 20, "AfterTouch" }, { 171, "CData", 20, "Controller" }, { 172, "CData", 20, "PatchChange" },
        { 173, "CData", 20, "ChannelPressure" }, { 174, "CData", 20, "PitchBend" }, { 175, "CData", 20, "" },
        { 224, "CItemAltered", 58, "PartAlter" }, { 228, "CLineBreak", 28, "LineBreak" }, { 255, "CBarItem", 20, "EOB" },
    };

    // The classes that are built, from the one class list.
    std::map<int, std::string> BuiltClasses()
    {
        // The class list applies the macro it is given to its code and class pairs, so here each
        // pair becomes an assignment: the code turns into the integer key and # turns the class
        // into a string. A class added to the list is therefore expected in the dispatch table
        // without an edit here. If a code were listed twice, the later class would win.
        std::map<int, std::string> built;
#define STAVERLY_TEST_COLLECT(code, Class) built[ItemTypeCode (code)] = #Class;
        STAVERLY_ITEM_CLASSES (STAVERLY_TEST_COLLECT)
#undef STAVERLY_TEST_COLLECT
        return built;
    }

    // A zeroed record of a code and length in a buffer big enough for any test.
    struct TRawRecord
    {
        // Aligned to eight bytes because the 64-bit class slot is written through a CBarItem laid
        // over this array. Large table lengths such as CTrack's 11488 are only compared as
        // numbers; the records made in these tests claim 114 bytes at most.
        alignas (8) std::array<std::uint8_t, 256> bytes {};

        TRawRecord (int code, int length)
        {
            Item().m_type = static_cast<TItemType> (code);
            Item().m_length = static_cast<std::int16_t> (length);
            // The slot must start non-zero, or the revive test's check that it was cleared would
            // pass even if nothing had cleared it.
            Item().m_classSlot = 0x1122334455667788ull;   // garbage from a raw copy
        }
        // A view of the same bytes, not a copy: a test may set a byte by its offset and then ask
        // the item about it.
        CBarItem& Item() { return *reinterpret_cast<CBarItem*> (bytes.data()); }
    };

    class ItemTypesTest : public testing::Test
    {
    protected:
        // Runs before each test, so results do not depend on globals changed by tests that ran
        // earlier in the same process.
        void SetUp() override { ResetProgramGlobals(); }
    };
}

// Every code has its default length, kind name, class and class-table row.
TEST_F (ItemTypesTest, EveryCodeHasItsLengthNameAndClass)
{
    std::map<int, TExpectedCode> expected;
    for (const auto& e : KNOWN_CODES)
        expected[e.code] = e;
    const auto built = BuiltClasses();

    // Runs through all values of a byte, so the gaps between known codes are checked as well as
    // the codes themselves.
    for (int code = 0; code < 256; ++code)
    {
        SCOPED_TRACE ("code " + std::to_string (code));
        const auto it = expected.find (code);
        // A code absent from the table, such as 99, must report length 0 and empty names.
        const TExpectedCode e = it != expected.end() ? it->second : TExpectedCode { code, "", 0, "" };

        // The record claims 40 bytes whatever its code, so the expected length has to come from
        // the code: 8 must answer 236, not 40.
        TRawRecord raw (code, 40);
        EXPECT_EQ (GetItemLength (raw.Item()), e.length);
        EXPECT_EQ (raw.Item().GetTypeName(), juce::String (e.name));
        EXPECT_STREQ (GetItemTypeInfo (static_cast<TItemType> (code)).className, e.className);

        // The row that dispatches the code: the class its line in the class
        // list names (notes stand on the raw note's class until their own
        // is built), else its family's base.
        std::string row;
        const auto family = GetItemTypeInfo (static_cast<TItemType> (code)).family;
        // The class list is asked first and the family only decides for codes it lacks. This row
        // can differ from the class name checked above: a code with an empty class name still
        // needs a row to dispatch it, so it falls back to its family's base.
        if (built.count (code) != 0)
            row = built.at (code);
        else if (family == TItemFamily::STRUCTURE)
            row = "CArrayItem";
        else if (family == TItemFamily::BAR_ITEM)
            row = "CBarItem";
        else
            row = "CScoreItem";
        EXPECT_EQ (std::string (GetItemOps (static_cast<TItemType> (code)).className), row);
    }
}

// Reviving keeps the length, clears the class slot and maps the legacy codes
// by their subtype byte; codes that are not revived become deleted.
TEST_F (ItemTypesTest, ReviveMapsLegacyCodesAndMarksUnknownOnesDeleted)
{
    // The length is the one stored in the record, and it need not be the code's default: 144 comes
    // with 76 where the table says 44, so reviving must not reset it. The last three cases, 15, 26
    // and 99, keep their code and gain the deleted flag.
    struct TCase { int code; int subtype; int length; int newCode; bool deleted; };
    const TCase cases[] = {
        { 11, 9, 114, 50, false }, { 11, 10, 114, 50, false }, { 11, 8, 30, 48, false }, { 11, 3, 86, 49, false },
        { 32, 0, 76, 65, false }, { 32, 1, 78, 66, false }, { 32, 2, 76, 67, false }, { 32, 3, 76, 68, false },
        { 32, 4, 84, 69, false }, { 32, 7, 76, 64, false },
        { 173, 0, 20, 173, false }, { 144, 0, 76, 144, false }, { 255, 0, 20, 255, false },
        { 15, 0, 28, 15, true }, { 26, 0, 40, 26, true }, { 99, 0, 40, 99, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("code " + std::to_string (c.code) + " subtype " + std::to_string (c.subtype));
        TRawRecord raw (c.code, c.length);
        // The subtype is passed in m_color here, while the test of lengths and names sets the byte
        // at offset 20 instead. With code 11, subtype 9 becomes 50, 8 becomes 48 and 3 becomes 49;
        // with code 32, subtype 7 falls to the general graphic, 64.
        raw.Item().m_color = static_cast<std::uint8_t> (c.subtype);
        CScoreItem* revived = ReviveItem (static_cast<TItemType> (c.code), &raw.Item());
        // Reviving works in place, so the pointer returned must be the record passed in.
        EXPECT_EQ (revived, &raw.Item());
        EXPECT_EQ (ItemTypeCode (revived->m_type), c.newCode);
        EXPECT_EQ (revived->m_length, c.length);
        EXPECT_EQ (revived->m_classSlot, 0u);
        // Only the deleted bit is looked at, and in both directions: a known code that gets marked
        // fails just as an unknown one that does not.
        EXPECT_EQ ((raw.Item().m_flags & BAR_ITEM_DELETED) != 0, c.deleted);
    }
}

// The kind byte of jumpers and graphics picks their length and name.
TEST_F (ItemTypesTest, JumperAndGraphicKindsPickLengthAndName)
{
    // For code 64 the kind changes the length but not the name: kind 4 gives 84, still "Graphic".
    // The legacy code 32 takes its name from the kind too, and spells kind 1 "GraphicRndRect"
    // where code 66 has "GraphicRoundRect".
    struct TCase { int code; int kind; int length; const char* name; };
    const TCase cases[] = {
        { 11, 9, 114, "FirstEnding" }, { 11, 10, 114, "FinalEnding" }, { 11, 8, 30, "Repeat" }, { 11, 2, 86, "Jumper" },
        { 32, 0, 76, "GraphicRect" }, { 32, 1, 78, "GraphicRndRect" }, { 32, 2, 76, "GraphicOval" },
        { 32, 3, 76, "GraphicLine" }, { 32, 4, 84, "GraphicCurve" }, { 32, 5, 76, "Graphic" },
        { 64, 1, 78, "Graphic" }, { 64, 4, 84, "Graphic" }, { 66, 1, 78, "GraphicRoundRect" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("code " + std::to_string (c.code) + " kind " + std::to_string (c.kind));
        // No case expects 90, so an answer that merely repeated the stored length would fail.
        TRawRecord raw (c.code, 90);
        // Kinds without a meaning of their own fall back to a general answer: 2 under code 11
        // gives 86 and "Jumper", 5 under code 32 gives 76 and "Graphic".
        raw.bytes[20] = static_cast<std::uint8_t> (c.kind);
        EXPECT_EQ (GetItemLength (raw.Item()), c.length);
        EXPECT_EQ (raw.Item().GetTypeName(), juce::String (c.name));
    }
}

// Each predicate is true for exactly its codes.
TEST_F (ItemTypesTest, PredicatesAnswerForExactlyTheirCodes)
{
    using TPredicate = bool (CScoreItem::*)() const;
    // The predicates are held as member pointers so that one loop can call them all; codes lists
    // where the answer is true, and any code left out must answer false.
    struct TCase { const char* name; TPredicate predicate; std::set<int> codes; };
    // The graphics are 64 to 70 only: the legacy code 32 and the image code 80 must not count as
    // graphics.
    std::set<int> graphics, data;
    for (int c = 64; c <= 70; ++c) graphics.insert (c);
    for (int c = 170; c <= 175; ++c) data.insert (c);

    const std::vector<TCase> cases = {
        { "IsVoiceItem", &CScoreItem::IsVoiceItem, { 16, 19, 21, 24, 27, 30, 31, 112, 128, 144 } },
        { "IsRawHeadItem", &CScoreItem::IsRawHeadItem, { 112, 128, 144 } },
        { "IsNoteOrRest", &CScoreItem::IsNoteOrRest, { 128, 144 } },
        { "IsNoteOrRawNote", &CScoreItem::IsNoteOrRawNote, { 112, 144 } },
        { "IsNote", &CScoreItem::IsNote, { 144 } }, { "IsRawNote", &CScoreItem::IsRawNote, { 112 } },
        { "IsRest", &CScoreItem::IsRest, { 128 } }, { "IsJumper", &CScoreItem::IsJumper, { 48, 49, 50 } },
        { "IsGraphic", &CScoreItem::IsGraphic, graphics }, { "IsData", &CScoreItem::IsData, data },
        { "IsText", &CScoreItem::IsText, { 12, 29 } }, { "IsNonCourtesyKeySig", &CScoreItem::IsNonCourtesyKeySig, { 23 } },
        { "IsLine", &CScoreItem::IsLine, { 1 } }, { "IsStaff", &CScoreItem::IsStaff, { 2 } },
        { "IsTrack", &CScoreItem::IsTrack, { 3 } }, { "IsBar", &CScoreItem::IsBar, { 8 } },
        { "IsBeatChart", &CScoreItem::IsBeatChart, { 9 } }, { "IsBarNumber", &CScoreItem::IsBarNumber, { 10 } },
        { "IsPageText", &CScoreItem::IsPageText, { 12 } }, { "IsBeam", &CScoreItem::IsBeam, { 16 } },
        { "IsChord", &CScoreItem::IsChord, { 17 } }, { "IsClef", &CScoreItem::IsClef, { 18 } },
        { "IsHairpin", &CScoreItem::IsHairpin, { 19 } }, { "IsDynamic", &CScoreItem::IsDynamic, { 20 } },
        { "IsGlissando", &CScoreItem::IsGlissando, { 21 } }, { "IsSymbol", &CScoreItem::IsSymbol, { 22 } },
        { "IsKeySig", &CScoreItem::IsKeySig, { 23 } }, { "IsLyric", &CScoreItem::IsLyric, { 24 } },
        { "IsOttava", &CScoreItem::IsOttava, { 25 } }, { "IsPicture", &CScoreItem::IsPicture, { 26 } },
        { "IsSlur", &CScoreItem::IsSlur, { 27 } }, { "IsTempo", &CScoreItem::IsTempo, { 28 } },
        { "IsTie", &CScoreItem::IsTie, { 30 } }, { "IsTuplet", &CScoreItem::IsTuplet, { 31 } },
        { "IsBend", &CScoreItem::IsBend, { 33 } }, { "IsBarre", &CScoreItem::IsBarre, { 34 } },
        { "IsPedal", &CScoreItem::IsPedal, { 35 } }, { "IsGroup", &CScoreItem::IsGroup, { 36 } },
        { "IsExpression", &CScoreItem::IsExpression, { 37 } }, { "IsHarpPed", &CScoreItem::IsHarpPed, { 38 } },
        { "IsMultiRest", &CScoreItem::IsMultiRest, { 39 } }, { "IsGuitarFrame", &CScoreItem::IsGuitarFrame, { 40 } },
        { "IsEnding", &CScoreItem::IsEnding, { 50 } }, { "IsHitPoint", &CScoreItem::IsHitPoint, { 51 } },
        { "IsGraphicImage", &CScoreItem::IsGraphicImage, { 80 } }, { "IsAfterTouch", &CScoreItem::IsAfterTouch, { 170 } },
        { "IsController", &CScoreItem::IsController, { 171 } }, { "IsPatchChange", &CScoreItem::IsPatchChange, { 172 } },
        { "IsChannelPressure", &CScoreItem::IsChannelPressure, { 173 } },
        { "IsPitchBend", &CScoreItem::IsPitchBend, { 174 } }, { "IsItemAltered", &CScoreItem::IsItemAltered, { 224 } },
        { "IsLineBreak", &CScoreItem::IsLineBreak, { 228 } },
    };

    // Each predicate meets all 256 codes, so one that accepts too much fails like one that misses
    // a code. The records are zeroed apart from their header, which leaves the courtesy bit clear
    // and lets 23 pass as a plain key signature.
    for (const auto& c : cases)
        for (int code = 0; code < 256; ++code)
        {
            TRawRecord raw (code, 32);
            EXPECT_EQ ((raw.Item().*c.predicate)(), c.codes.count (code) != 0) << c.name << " code " << code;
        }

    // The records that begin with the spanner block (the span searches read it).
    const std::set<int> spanners = { 21, 27, 30, 31, 33, 34, 35, 36 };
    // The trait is looked up by code alone, without a record. Membership follows the record layout
    // and not the look of the item: hairpins (19) and ottavas (25) are expected not to have it.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ (HasItemTrait (static_cast<TItemType> (code), ITEM_TRAIT_SPANNER_BLOCK), spanners.count (code) != 0)
            << "code " << code;
}

// A key signature with its courtesy flag (byte 23, bit 6) is not a plain one.
TEST_F (ItemTypesTest, CourtesyKeySignatureIsNotNonCourtesy)
{
    TRawRecord raw (ItemTypeCode (KEYSIG_OBJ), 32);
    // 0x40 sets bit 6 alone, which must be enough to make the signature a courtesy one.
    raw.bytes[23] = 0x40;
    EXPECT_FALSE (raw.Item().IsNonCourtesyKeySig());
    // 0xBF is the complement, with every bit but 6 set, so the predicate fails here if it tests
    // the whole byte or a neighbouring bit.
    raw.bytes[23] = 0xBF;
    EXPECT_TRUE (raw.Item().IsNonCourtesyKeySig());
}
