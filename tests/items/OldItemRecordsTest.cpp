// Item records of the binary score files read through the bar item's
// ReadMac, byte by byte as the files store them: the class conversions of
// spanners, tempo marks, symbols, dynamics, guitar frames, texts and the
// marks of notes and rests; hostile records; and a loop that flips and cuts
// bytes of every record built here and reads the results.
#include "app/ProgramGlobals.h"
#include "items/CDynamic.h"
#include "items/CGuitarFrame.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/CTie.h"
#include "items/CTuplet.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "notation/CBarNumber.h"
#include "notation/CRest.h"
#include "notation/TNoteMark.h"
#include "support/OldItemRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace
{
    // The error code a read throws; 0 when it throws none.
    int ThrownCode (const std::function<void()>& read)
    {
        try
        {
            read();
        }
        catch (const TError& e)
        {
            return e.m_code;
        }
        return 0;
    }

    // The stored spanner line part (record bytes 20-37): staff byte, pitch
    // byte, positions, end bar and slot, the four offsets.
    TBigEndianBytes StoredLinePart (int staffByte = 0)
    {
        TBigEndianBytes b;
        b.Byte (staffByte).Byte (60).Short (2).Short (-2).Short (0).Short (512);
        return b.Short (0).Short (0).Short (0).Short (0);
    }

    // A stored tuplet (old length 62): the line part, the flag byte, the
    // height and the numbers, the number's offsets.
    TBigEndianBytes StoredTuplet (int flags, int height, int numberV)
    {
        TBigEndianBytes body = StoredLinePart();
        body.Byte (flags).Byte (0).Short (height).Byte (3).Byte (2).Short (0).Short (numberV);
        while (body.bytes.size() < 42)
            body.Byte (0);
        return body;
    }

    // A stored tempo mark (122 bytes): flag bytes, value, offsets, fonts,
    // the metronome text as 8-bit characters and the value text.
    TBigEndianBytes StoredTempo (int value, int flags2, const std::string& metroText)
    {
        TBigEndianBytes body;
        body.Byte (0).Byte (0).Short (0).Short (value).Short (24).Short (-24).Short (3).Short (12).Short (0);
        body.Short (0).Short (0).Short (4).Short (10).Short (0);
        for (int i = 0; i < CTempo::TEXT_FIELD_SIZE; ++i)
            body.Byte (i < static_cast<int> (metroText.size()) ? static_cast<std::uint8_t> (metroText[static_cast<std::size_t> (i)]) : 0);
        body.Byte (flags2).Text ("=").Byte (0);
        while (body.bytes.size() < 90)
            body.Byte (0);
        body.Short (0x1111).Short (0x1111);   // the automatic displacement, cleared
        while (body.bytes.size() < CTempo::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE)
            body.Byte (0);
        return body;
    }

    // A stored rest of a quarter with its mark records behind it.
    TBigEndianBytes StoredRest (int rhythmFlags, int markCount, const TBigEndianBytes& marks)
    {
        TBigEndianBytes body;
        body.Byte (0).Byte (0).Byte (rhythmFlags).Byte ((markCount << 4) | 3).Byte (0).Byte (0);
        return body.Append (marks);
    }

    // One stored mark: its length, code, flag byte (below: 0x10 in the old
    // order), offsets in the old unit, then zeros to its length.
    TBigEndianBytes StoredMark (int length, int code, bool below, int h, int v, int bytes = -1)
    {
        TBigEndianBytes mark;
        mark.Short (length).Byte (code).Byte (below ? 0x10 : 0).Short (h).Short (v);
        while (static_cast<int> (mark.bytes.size()) < (bytes < 0 ? length : bytes))
            mark.Byte (0);
        return mark;
    }

    // A stored text body (current binary format) with one font behind the text.
    TBigEndianBytes StoredTextBody (int textLength, const std::string& text, int pageNumber = 0, int kind = 0,
                                    bool wholeText = true)
    {
        TBigEndianBytes body;
        body.Byte (0x20 | kind).Byte (0);               // no styles; kind in the low bits
        body.Long (120).Long (24).Long (240).Long (0);   // offsets: 500, 100 (+50), 1000 (-50)
        body.Byte (1).Byte (0).Short (24).Short (24).Short (24).Short (24).Short (18);
        body.Short (pageNumber).Short (textLength);
        for (char c : text)
            body.Byte (static_cast<std::uint8_t> (c));
        while (wholeText && static_cast<int> (body.bytes.size()) < 34 + std::max (0, textLength))
            body.Byte (0);
        return body.Short (2).Short (14).Byte (1).Byte (0);
    }

    // A stored guitar frame (120 bytes): root, kind, bass, strings and the name.
    TBigEndianBytes StoredFrame (int root, int kind, int bass, const char* name, int bodyBytes = 100)
    {
        TBigEndianBytes body;
        body.Byte (root).Byte (kind).Byte (bass).Byte (0).Byte (6).Byte (4).Byte (1).Byte (0);
        while (body.bytes.size() < 24)
            body.Byte (0);
        for (int i = 0; i < 16; ++i)
            body.Byte (5);                               // finger rows counted from 4
        body.Byte (0).Byte (0);
        for (int i = 0; i < 16; ++i)
            body.Byte (i < static_cast<int> (std::strlen (name)) ? name[i] : 0);
        while (static_cast<int> (body.bytes.size()) < bodyBytes)
            body.Byte (0);
        return body;
    }

    class OldItemRecordsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // Reads a stored record of the current binary format of a version.
        RawItems::TBytes ReadRecord (int version, TItemType type, const TBigEndianBytes& body, int release = 0)
        {
            BeginBinaryRead (version, release, false);
            return OldItemRecord::Read (OldItemRecord::Stored (type, body, gOldBinaryHeader));
        }

        template <class T>
        static T& As (RawItems::TBytes& room) { return reinterpret_cast<T&> (room[0]); }
    };
}

// Every read starts from a context of its own: the release of the file
// read before never reaches an old Mac file.
TEST_F (OldItemRecordsTest, EachBinaryReadStartsAFreshContext)
{
    BeginBinaryRead (0x0402, 9, false);
    EXPECT_EQ (gBinaryRelease, 9);
    EXPECT_FALSE (gOldBinaryHeader);
    BeginBinaryRead (0x0300, 7, true);
    EXPECT_EQ (gFileVersion, 0x0300);
    EXPECT_EQ (gBinaryRelease, 0);
    EXPECT_TRUE (gReadingMacFile);
    EXPECT_FALSE (gOldBinaryHeader);
    BeginBinaryRead (0x0320, 3, false);
    EXPECT_FALSE (gReadingMacFile);
    EXPECT_TRUE (gOldBinaryHeader);
}

// Codes that cannot stand in a bar are refused with 10; the end-of-bar
// record is the bare header.
TEST_F (OldItemRecordsTest, CodesOutsideTheBarItemsAreRefused)
{
    const std::pair<int, int> cases[] = { { 0, ERROR_CORRUPTED_FILE }, { 176, ERROR_CORRUPTED_FILE }, { 255, 0 } };
    for (const auto& [code, error] : cases)
    {
        RawItems::TBytes room;
        const auto type = static_cast<TItemType> (code);
        EXPECT_EQ (ThrownCode ([&] { room = ReadRecord (0x0410, type, TBigEndianBytes {}); }), error) << code;
        if (error == 0)
        {
            EXPECT_EQ (As<CBarItem> (room).m_length, BAR_ITEM_HEADER_SIZE);
        }
    }
}

// A tie's arc grows by 15 % (120 old units are 500, then 575).
TEST_F (OldItemRecordsTest, TieHeightGrows)
{
    TBigEndianBytes body = StoredLinePart();
    body.Short (120);
    while (body.bytes.size() < 30)
        body.Byte (0);
    auto room = ReadRecord (0x0410, TIE_OBJ, body);
    const CTie& tie = As<CTie> (room);
    EXPECT_EQ (tie.m_height, 575);
    EXPECT_EQ (tie.m_length, CTie::RECORD_LENGTH);
    EXPECT_EQ (tie.m_startSPos, 2);
    EXPECT_EQ (tie.m_endSlot, 512);
}

// A tuplet's flags come from the top bit down; its number moves by where
// the old one stood: a bare number 50 further from the notes, a bracket or
// curve 87 up or 84 down, a broken one not at all.
TEST_F (OldItemRecordsTest, TupletNumberMoves)
{
    struct TCase
    {
        int flags;
        int height;
        std::uint8_t converted;
        int numberV;
    };
    const TCase cases[] = {
        { 0x00, 24, 0, -50 + 500 },
        { 0x00, -24, 0, 50 + 500 },
        { 0x80, 24, CTuplet::HAS_BRACKET, 87 + 500 },
        { 0x40, -24, CTuplet::HAS_SLUR, -84 + 500 },
        { 0xA0, 24, CTuplet::HAS_BRACKET | CTuplet::BREAK_IT, 500 },
        { 0x07, 0, CTuplet::FORCE_BRACKET | CTuplet::ALWAYS_ABOVE | CTuplet::ALWAYS_BELOW, -50 + 500 },
    };
    for (const TCase& c : cases)
    {
        auto room = ReadRecord (0x0410, TUPLET_OBJ, StoredTuplet (c.flags, c.height, 120));
        const CTuplet& tuplet = As<CTuplet> (room);
        EXPECT_EQ (tuplet.m_tupletFlags, c.converted) << c.flags;
        EXPECT_EQ (tuplet.m_height, CBinStream::ScaleOldCoord (c.height)) << c.flags;
        EXPECT_EQ (tuplet.m_numberVOffset, c.numberV) << c.flags << " " << c.height;
        EXPECT_EQ (tuplet.m_tupletTop, 3);
        EXPECT_EQ (tuplet.m_length, CTuplet::RECORD_LENGTH);
    }
}

// Tempo marks: before 1024 whole beats (held at the largest tempo instead
// of wrapping), no value text and the metronome kind from the end-note
// bit; the metronome text becomes UTF-8 and the displacement is cleared.
TEST_F (OldItemRecordsTest, TempoMarks)
{
    struct TCase
    {
        int version;
        int value;
        int flags2;
        int displayed;
        int metroType;
        std::uint8_t flags2After;
    };
    const TCase cases[] = {
        { 0x03F0, 120, 0x20, 12000, 1, 0 },
        { 0x03F0, 700, 0x00, CTempo::MAX_VALUE, 0, 0 },
        { 0x0410, 12000, 0x20, 12000, 0, CTempo::USE_END_NOTE },
    };
    for (const TCase& c : cases)
    {
        auto room = ReadRecord (c.version, TEMPO_OBJ, StoredTempo (c.value, c.flags2, "Allegro \xE9"));
        const CTempo& tempo = As<CTempo> (room);
        EXPECT_EQ (tempo.m_displayedValue, c.displayed) << c.version << " " << c.value;
        EXPECT_EQ (tempo.m_showMetroType, c.metroType) << c.version;
        EXPECT_EQ (tempo.m_flags2, c.flags2After) << c.version;
        EXPECT_EQ (std::string (tempo.m_metroText), "Allegro \xC3\xA9") << c.version;
        EXPECT_EQ (tempo.m_valueText[0], c.version < 1024 ? 0 : '=') << c.version;
        EXPECT_EQ (tempo.m_hOffset, 100);
        EXPECT_EQ (tempo.m_vOffset, -100);
        EXPECT_EQ (tempo.m_font.m_id, 3);
        EXPECT_EQ (tempo.m_font.m_size, 12);
        EXPECT_EQ (tempo.m_metroFont.m_size, 10);
        EXPECT_EQ (tempo.m_repelHOffset, 0);
        EXPECT_EQ (tempo.m_repelVOffset, 0);
    }
}

// A symbol read by the binary reader: the old music character becomes its
// code point, a fermata up to 1024 gets its pause (10 tenths when none was
// stored), a text character keeps its low byte; the playback record is
// swapped from 1024 on.
TEST_F (OldItemRecordsTest, SymbolsThroughTheReader)
{
    struct TCase
    {
        int version;
        int flags;
        int character;
        int value;
        int data;
        int pause;
    };
    const TCase cases[] = {
        { 0x0410, 0x40, 178, 0, 0xE4C0, 10 },
        { 0x0410, 0x40, 178, 25, 0xE4C0, 25 },
        { 0x0320, 0x40, 179, 0, 0xE4C1, 10 },
        { 0x0410, 0x00, 'P', 7, 'P', 0 },
    };
    for (const TCase& c : cases)
    {
        TBigEndianBytes body;
        body.Short (24).Short (48).Byte (c.flags).Byte (0).Byte (c.character).Byte (c.value).Short (9).Short (18).Short (0);
        body.Short (0).Short (0);
        if (c.version >= 1024)
        {
            while (body.bytes.size() < 38)
                body.Byte (0);
            body.Short (0x0102);
            while (body.bytes.size() < 50)
                body.Byte (0);
        }
        auto room = ReadRecord (c.version, SYMBOL_OBJ, body);
        const CSymbol& symbol = As<CSymbol> (room);
        EXPECT_EQ (symbol.m_data, c.data) << c.version << " " << c.character;
        EXPECT_EQ (symbol.m_spare25, c.pause) << c.character << " " << c.value;
        EXPECT_EQ (symbol.m_hOffset, 100);
        EXPECT_EQ (symbol.m_vOffset, 200);
        EXPECT_EQ (symbol.m_font.m_size, 18);
        EXPECT_EQ (symbol.m_length, CSymbol::RECORD_LENGTH);
        if (c.version >= 1024)
        {
            EXPECT_EQ (room[58], 0x02);   // the first playback value in host order
        }
    }
}

// A dynamic of a file before 1024 plays its velocity and takes the
// controller of its old code; a code above 12 of a file before 1026 is
// raised, once, by the reader's conversion.
TEST_F (OldItemRecordsTest, DynamicsThroughTheReader)
{
    struct TCase
    {
        int version;
        int release;
        int playCode;
        int code;
        int ctrl;
        int index;
    };
    const TCase cases[] = {
        { 1000, 0, 0, 13, 7, 14 },
        { 1000, 0, 1, 5, 7, 5 },
        { 1000, 0, 2, 5, 1, 5 },
        { 1000, 0, 3, 5, 11, 5 },
        { 0x0320, 0, 0, 15, 7, 16 },
    };
    for (const TCase& c : cases)
    {
        TBigEndianBytes body;
        // The play code's two bits are the second and third fields of the flag byte.
        const int playBits = ((c.playCode & 1) << 6) | (((c.playCode >> 1) & 1) << 5);
        body.Short (120).Byte (playBits | c.code).Byte (90).Short (24);
        auto room = ReadRecord (c.version, DYNAMIC_OBJ, body, c.release);
        const CDynamic& dynamic = As<CDynamic> (room);
        EXPECT_EQ (dynamic.m_index, c.index) << c.version << " " << c.code;
        EXPECT_EQ (dynamic.m_playType, 0) << c.playCode;
        EXPECT_EQ (dynamic.m_ctrl, c.ctrl) << c.playCode;
        EXPECT_EQ (dynamic.m_value, 90);
        EXPECT_EQ (dynamic.m_length, CDynamic::RECORD_LENGTH);
    }

    // From 1026 release 7 on the code stands as stored.
    TBigEndianBytes current;
    current.Short (120).Byte (0x0D).Byte (90).Short (24).Byte (7).Byte (1);
    while (current.bytes.size() < CDynamic::RECORD_LENGTH - BAR_ITEM_HEADER_SIZE)
        current.Byte (0);
    auto room = ReadRecord (1026, DYNAMIC_OBJ, current, 7);
    EXPECT_EQ (As<CDynamic> (room).m_index, 13);
}

// Guitar frames: the thirteen old kinds become suffixes before 1024, the
// eighteen old note names pitch classes (flats spell with flats) before
// 1280, the finger rows count from 0, and a name "/..." shows as stored;
// any other frame hides the frames of the score being read.
TEST_F (OldItemRecordsTest, GuitarFrames)
{
    struct TCase
    {
        int version;
        int root;
        int kind;
        int bass;
        const char* name;
        int newRoot;
        int newKind;
        int newBass;
        int enharmonic;
        bool internalText;
    };
    const TCase cases[] = {
        { 0x0320, 5, 4, 17, "Eb", 3, 14, 11, 1, false },
        { 0x0410, 1, 2, 1, "Cb", 1, 2, 1, 1, false },
        { 0x0410, 8, 3, 8, "/F", 6, 3, 6, 0, true },
        { 0x0410, 30, 3, 40, "x", 0, 3, 0, 0, false },   // no old name: mended
    };
    for (const TCase& c : cases)
    {
        auto room = ReadRecord (c.version, GUITARFRAME_OBJ, StoredFrame (c.root, c.kind, c.bass, c.name));
        const CGuitarFrame& frame = As<CGuitarFrame> (room);
        EXPECT_EQ (frame.m_root, c.newRoot) << c.root;
        EXPECT_EQ (frame.m_chordType, c.newKind) << c.kind;
        EXPECT_EQ (frame.m_bass, c.newBass) << c.bass;
        EXPECT_EQ (frame.m_enharmonic, c.enharmonic) << c.root << " " << c.name;
        EXPECT_EQ (frame.UsesInternalText(), c.internalText) << c.name;
        EXPECT_EQ (frame.m_fretPos[0], 1);
        EXPECT_EQ (frame.m_fretPos[6], 0);   // past the six strings
        EXPECT_EQ (frame.m_pageNumber, -1);
        EXPECT_EQ (frame.m_minNumFrets, 4);
        EXPECT_EQ (frame.m_length, CGuitarFrame::RECORD_LENGTH);
        if (c.version < 1024)
        {
            EXPECT_EQ (frame.m_duration, 480);
        }
    }
}

// The marks of a rest: codes renumbered (48 is 7, 7-47 move up one), offsets
// placed by code, side and the old placement bit; marks of files before
// 1024 widened to their code's length.
TEST_F (OldItemRecordsTest, NoteMarks)
{
    struct TCase
    {
        int version;
        int rhythmFlags;
        int storedLength;
        int code;
        bool below;
        int newCode;
        int h;
        int v;
    };
    // Offsets stored as 24 (100) and 72 (300) old units.
    const TCase cases[] = {
        { 0x0410, 0x00, 40, 10, false, 11, 88, 200 },
        { 0x0410, 0x00, 40, 10, true, 11, 88, 275 },
        { 0x0410, 0x10, 40, 10, false, 11, 88, 288 },
        { 0x0410, 0x10, 40, 10, true, 11, 88, 300 },
        { 0x0410, 0x10, 40, 48, true, 7, 88, 350 },
        { 0x0410, 0x00, 40, 48, false, 7, 88, 200 },
        { 0x0410, 0x00, 40, 3, true, 3, 100, 350 },
        { 0x0410, 0x00, 40, 20, true, 21, 100, 0 },
        { 0x0320, 0x00, 8, 10, false, 11, 88, 200 },
        { 0x0410, 0x00, 46, 79, false, 74, -50, 300 },
        { 0x0410, 0x00, 46, 80, false, 70, 125, 300 },
    };
    for (const TCase& c : cases)
    {
        auto room = ReadRecord (c.version, REST_OBJ, StoredRest (c.rhythmFlags, 1, StoredMark (c.storedLength, c.code, c.below, 24, 72)));
        CRest& rest = As<CRest> (room);
        ASSERT_FALSE (rest.IsMarkedDeleted()) << c.code;
        ASSERT_EQ (rest.GetNumMarks(), 1);
        const TNoteMark* mark = rest.GetMark (0);
        ASSERT_NE (mark, nullptr) << c.version << " " << c.code;
        EXPECT_EQ (mark->m_code, c.newCode) << c.code;
        EXPECT_EQ (mark->m_length, TNoteMark::GetLengthForCode (c.newCode)) << c.code;
        EXPECT_EQ (mark->m_hOffset, c.h) << c.code << " " << c.rhythmFlags << " " << c.below;
        EXPECT_EQ (mark->m_vOffset, c.v) << c.code << " " << c.rhythmFlags << " " << c.below;
        EXPECT_EQ (rest.m_length, CRest::FIXED_SIZE + mark->m_length);
    }
}

// A bar number's body is read field by field: the option bytes become its
// switches and choices, the offsets and the enclosure come from the old
// unit (the frame's shift is not kept), the pen from ninths, and an
// interval of 0 means every bar.
TEST_F (OldItemRecordsTest, BarNumbers)
{
    TBigEndianBytes body;
    body.Byte (1).Byte (0).Byte (1).Byte (2).Byte (1).Byte (3).Short (0).Byte (2).Byte ('A');
    body.Short (24).Short (48).Short (5).Short (0).Short (0).Byte (0).Byte (0);
    body.Short (4).Short (10).Byte (1).Byte (0).Byte (1).Byte (0).Short (24).Short (24).Short (24).Short (24).Short (18);
    auto room = ReadRecord (0x0410, BARNUMBER_OBJ, body);
    const CBarNumber& number = As<CBarNumber> (room);
    EXPECT_EQ (number.m_options, CBarNumber::SHOW_ENCLOSURE | CBarNumber::DOUBLE_UP | (2 << CBarNumber::JUSTIFY_SHIFT)
                                     | (1 << CBarNumber::POSITION_SHIFT));
    EXPECT_EQ (number.m_track, 3);
    EXPECT_EQ (number.m_kind, 2);
    EXPECT_EQ (number.m_startChar, 'A');
    EXPECT_EQ (number.m_hOffset, 100);
    EXPECT_EQ (number.m_vOffset, 200);
    EXPECT_EQ (number.m_numberOffset, 5);
    EXPECT_EQ (number.m_interval, 1);
    EXPECT_EQ (number.m_font.m_id, 4);
    EXPECT_EQ (number.m_font.m_size, 10);
    EXPECT_EQ (number.m_enclosure.enclType, 1);
    EXPECT_EQ (number.m_enclosure.hMargin, 100);
    EXPECT_EQ (number.m_enclosure.hShift, 0);
    EXPECT_EQ (number.m_enclosure.vShift, 0);
    EXPECT_EQ (number.m_enclosure.enclThickness, 2);
    EXPECT_EQ (number.m_length, CBarNumber::RECORD_LENGTH);
}

// A text of a Mac file before 768 is widened at the colour position; from
// 768 on it is not.
TEST_F (OldItemRecordsTest, MacTextsBefore768AreWidened)
{
    for (const int version : { 700, 800 })
    {
        RawItems::TBytes bytes = RawItems::Record (TEXT_OBJ, CText::RECORD_LENGTH, 0, 0);
        bytes.resize (200, 0);
        bytes[18] = 0xAA;
        bytes[19] = 0xBB;
        BeginBinaryRead (version, 0, true);
        RawItems::Item (bytes).SwapMacFields (version, 200);
        const bool widened = version < 768;
        EXPECT_EQ (RawItems::Item (bytes).m_length, CText::RECORD_LENGTH + (widened ? 2 : 0)) << version;
        EXPECT_EQ (bytes[18], widened ? 0 : 0xAA) << version;
        EXPECT_EQ (bytes[20], widened ? 0xAA : 0) << version;
    }
}

// A text body: its flag bytes, 32-bit offsets, enclosure and page, the
// text and its font behind the fixed record, laid out as the current record.
TEST_F (OldItemRecordsTest, TextBodies)
{
    auto room = ReadRecord (0x0410, TEXT_OBJ, StoredTextBody (6, "Hello"));
    const CText& text = As<CText> (room);
    ASSERT_FALSE (text.IsMarkedDeleted());
    EXPECT_EQ (text.GetText(), juce::String ("Hello"));
    EXPECT_EQ (text.m_noStyles, 1);
    EXPECT_EQ (text.m_hOffset, 500);
    EXPECT_EQ (text.m_vOffset, 150);
    EXPECT_EQ (text.m_boxWidth, 950);
    EXPECT_EQ (text.m_boxHeight, 0);
    EXPECT_EQ (text.m_enclosure.enclType, 1);
    EXPECT_EQ (text.m_enclosure.hMargin, 100);
    EXPECT_EQ (text.m_enclosure.hShift, 0);
    EXPECT_EQ (text.m_enclosure.enclThickness, 2);
    EXPECT_EQ (text.m_lineSpacing, 100);
    EXPECT_EQ (text.m_sequenceStart, -1);
    ASSERT_NE (text.GetSingleFont(), nullptr);
    EXPECT_EQ (text.GetSingleFont()->m_id, 2);
    EXPECT_EQ (text.GetSingleFont()->m_size, 14);
    EXPECT_EQ (text.m_length, CText::RECORD_LENGTH + 6 + 6);
}

// Hostile records: each is refused with the code the format gives, or
// read and dropped, and no byte is written past its room.
TEST_F (OldItemRecordsTest, HostileRecords)
{
    struct TCase
    {
        const char* what;
        TBigEndianBytes stored;
        int version;
        int error;
        bool dropped;
    };
    const auto withLength = [] (int length, TItemType type, int bodyBytes) {
        TBigEndianBytes b;
        b.Short (length).Byte (static_cast<int> (type)).Byte (0).Byte (0).Byte (0).Short (0).Short (0).Byte (0).Byte (0);
        for (int i = 0; i < bodyBytes; ++i)
            b.Byte (0);
        return b;
    };
    const auto beam = [] {
        TBigEndianBytes body;
        body.Byte (0).Byte (0).Byte (200).Byte (0);
        while (body.bytes.size() < 30)
            body.Byte (0x7F);
        return OldItemRecord::Stored (BEAM_OBJ, body);
    };
    const auto rest = [] (int count, int markLength) {
        return OldItemRecord::Stored (REST_OBJ, StoredRest (0, count, StoredMark (markLength, 10, false, 0, 0, 40)));
    };
    TCase cases[] = {
        // Bar-item records shorter than the common header (0 or less
        // among them) or than their own header are damaged (10).
        { "length -4", withLength (-4, SUFFIX_OBJ, 0), 0x0410, ERROR_CORRUPTED_FILE, false },
        { "length 0 (4 bytes)", withLength (0, SUFFIX_OBJ, 0), 0x0410, ERROR_CORRUPTED_FILE, false },
        { "length 1", withLength (1, SUFFIX_OBJ, 0), 0x0410, ERROR_CORRUPTED_FILE, false },
        { "length 15 (19 bytes)", withLength (15, SUFFIX_OBJ, 0), 0x0410, ERROR_CORRUPTED_FILE, false },
        { "odd length", withLength (43, SUFFIX_OBJ, 27), 0x0410, 0, false },
        { "past the block", withLength (200, SUFFIX_OBJ, 10), 0x0410, 0, true },
        { "text of 4131", withLength (4127, TEXT_OBJ, 40), 0x0410, 0, true },
        { "odd text length", OldItemRecord::Stored (TEXT_OBJ, StoredTextBody (5, "Hell")), 0x0410, 0, true },
        { "text past its body", OldItemRecord::Stored (TEXT_OBJ, StoredTextBody (4000, "x", 0, 0, false)), 0x0410, 0, true },
        { "page text on no page", OldItemRecord::Stored (PAGETEXT_OBJ, StoredTextBody (2, "x", -1, 3)), 0x0410, 0, true },
        { "frame of 130 bytes", OldItemRecord::Stored (GUITARFRAME_OBJ, StoredFrame (0, 0, 0, "C", 110)), 0x0320, 0, false },
        { "beam of 200 levels", beam(), 0x0410, 0, false },
        { "marks past the record", rest (3, 40), 0x0410, 0, true },
        { "mark longer than the record", rest (1, 400), 0x0410, 0, true },
        { "mark too short", rest (1, 4), 0x0410, 0, true },
    };
    constexpr int HOSTILE_ROOM = 8196;   // the readers' scratch record
    for (TCase& c : cases)
    {
        BeginBinaryRead (c.version, 0, false);
        RawItems::TBytes room;
        const int error = ThrownCode ([&] { room = OldItemRecord::Read (c.stored, HOSTILE_ROOM); });
        EXPECT_EQ (error, c.error) << c.what;
        if (error != 0)
            continue;
        const CBarItem& item = As<CBarItem> (room);
        EXPECT_LE (item.m_length, HOSTILE_ROOM) << c.what;
        EXPECT_GE (item.m_length, BAR_ITEM_HEADER_SIZE) << c.what;
        if (c.dropped)
        {
            EXPECT_TRUE (item.IsMarkedDeleted()) << c.what;
        }
    }
}

// Every record built above, its bytes flipped one at a time and cut at
// every length, read in the contexts of an old and a current file: each
// read ends with a record inside its room or a refusal, and the sanitizers
// see no access past any record.
TEST_F (OldItemRecordsTest, FlippedAndCutRecordsNeverCrash)
{
    std::vector<TBigEndianBytes> fixtures;
    const auto add = [&fixtures] (TItemType type, const TBigEndianBytes& body) {
        fixtures.push_back (OldItemRecord::Stored (type, body));
        fixtures.push_back (OldItemRecord::Stored (type, body, true));
    };
    TBigEndianBytes tie = StoredLinePart (0x40);
    tie.Short (120).Short (0).Short (0).Short (0).Short (0).Short (0);
    add (TIE_OBJ, tie);
    add (TUPLET_OBJ, StoredTuplet (0x80, 24, 120));
    add (TEMPO_OBJ, StoredTempo (120, 0x20, "Allegro \xE9"));
    add (REST_OBJ, StoredRest (0x10, 2, StoredMark (40, 10, true, 24, 72).Append (StoredMark (46, 81, false, 24, 72))));
    add (REST_OBJ, StoredRest (0, 1, StoredMark (8, 0, false, 24, 72)));
    add (TEXT_OBJ, StoredTextBody (6, "Hello"));
    add (GUITARFRAME_OBJ, StoredFrame (5, 4, 17, "/b"));
    TBigEndianBytes symbol;
    symbol.Short (24).Short (48).Byte (0x40).Byte (0).Byte (178).Byte (0).Short (9).Short (18).Short (0).Short (0).Short (0);
    add (SYMBOL_OBJ, symbol);
    TBigEndianBytes dynamic;
    dynamic.Short (120).Byte (0x4D).Byte (90).Short (24).Byte (7).Byte (1);
    add (DYNAMIC_OBJ, dynamic);
    TBigEndianBytes styled;
    styled.Byte (0).Byte (0).Long (0).Long (0).Long (0).Long (0);
    styled.Byte (0).Byte (0).Short (0).Short (0).Short (0).Short (0).Short (0).Short (0).Short (2).Byte ('a').Byte (0);
    styled.Short (1).Short (0).Short (2).Short (12).Byte (0).Byte (0).Short (1).Short (0).Short (100).Short (50).Short (40);
    add (TEXT_OBJ, styled);

    int reads = 0;
    const auto readAll = [&reads] (const TBigEndianBytes& stored) {
        for (const int version : { 0x0320, 0x0410 })
        {
            BeginBinaryRead (version, 0, false);
            try
            {
                auto room = OldItemRecord::Read (stored);
                const auto& item = reinterpret_cast<const CBarItem&> (room[0]);
                ASSERT_GE (item.m_length, BAR_ITEM_HEADER_SIZE);
                ASSERT_LE (item.m_length, 1024);
            }
            catch (const TError&)
            {
            }
            ++reads;
        }
    };
    for (const TBigEndianBytes& fixture : fixtures)
    {
        for (std::size_t at = 0; at < fixture.bytes.size(); ++at)
            for (const std::uint8_t flip : { 0xFF, 0x80, 0x01 })
            {
                TBigEndianBytes mutated = fixture;
                mutated.bytes[at] ^= flip;
                readAll (mutated);
            }
        for (std::size_t cut = 0; cut < fixture.bytes.size(); ++cut)
        {
            TBigEndianBytes shorter;
            shorter.bytes.assign (fixture.bytes.begin(), fixture.bytes.begin() + static_cast<std::ptrdiff_t> (cut));
            readAll (shorter);
        }
    }
    EXPECT_GT (reads, 1000);
}
