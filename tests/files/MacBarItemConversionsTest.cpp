// The body converters of the old Mac item records, each fed a stored body
// built byte by byte; and the page-text and lyric-line lists they serve.

#include "app/ProgramGlobals.h"
#include "files/CMacLyricArray.h"
#include "files/CMacTextArray.h"
#include "files/MacBarItemConversions.h"
#include "items/CDynamic.h"
#include "items/CEnding.h"
#include "items/CGuitarFrame.h"
#include "items/CHairpin.h"
#include "items/CJumper.h"
#include "items/CLyricLine.h"
#include "items/CText.h"
#include "items/CTextJumper.h"
#include "model/items/CLyricArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/FileVersion.h"
#include "model/items/ItemFactory.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/ScoreFixture.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    // A zeroed scratch record of a type, as the bar reader gives it.
    struct TScratchItem
    {
        std::vector<std::uint8_t> bytes = std::vector<std::uint8_t> (MAC_SCRATCH_SIZE, 0);

        explicit TScratchItem (TItemType type)
        {
            Item().Init (type, BAR_ITEM_HEADER_SIZE);
            ReviveItem (type, &Item());
        }
        CBarItem& Item() { return *reinterpret_cast<CBarItem*> (bytes.data()); }
        template <typename T> T& As() { return *reinterpret_cast<T*> (bytes.data()); }
    };

    // A stored text body: flags, offsets, the text, then the style runs
    // (font sizes) and line records (line start positions) given.
    TBigEndianBytes StoredTextBody (int flagsA, int flagsB, int vOffset, const std::string& text,
                                    const std::vector<int>& runSizes, const std::vector<int>& lineStarts)
    {
        TBigEndianBytes body;
        body.Byte (flagsA).Byte (flagsB).Short (240).Short (48);
        body.Short (2).Short (12).Short (12).Short (12).Short (12).Short (90);
        body.Short (24).Short (vOffset).Short (3).Long (0);
        const int padded = static_cast<int> (text.size() + text.size() % 2);
        body.Short (padded);
        for (char c : text)
            body.Byte (static_cast<std::uint8_t> (c));
        if (text.size() % 2 != 0)
            body.Byte (0);
        body.Short (static_cast<int> (runSizes.size()));
        for (std::size_t i = 0; i < runSizes.size(); ++i)
            body.Long (static_cast<int> (i) * 2).Short (16).Short (12).Short (3).Byte (2).Byte (0).Short (runSizes[i]).Short (0).Short (0).Short (0);
        body.Short (static_cast<int> (lineStarts.size()));
        for (const int start : lineStarts)
            body.Short (start).Short (100).Short (16).Short (12);
        return body;
    }

    // A stored page-text record (12-byte header) of a body.
    TBigEndianBytes StoredPageText (const TBigEndianBytes& body)
    {
        TBigEndianBytes b;
        b.Short (0).Short (12 + static_cast<int> (body.bytes.size())).Byte (12).Byte (0).Byte (0).Byte (0).Short (0).Short (0);
        return b.Append (body);
    }

    class MacBarItemConversionsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// One run and one line give a single font; two runs a style table of two
// entries and a break table of the lines that move on inside the text; a
// page text takes its alignment from the page alignment; location codes
// 0-2 become 1-3; a text longer than its body is refused.
TEST_F (MacBarItemConversionsTest, Texts)
{
    struct TCase
    {
        const char* what;
        TBigEndianBytes body;
        bool converted;
        bool singleFont;
        int styles;
        int breaks;
    };
    const TCase cases[] = {
        { "one run", StoredTextBody (0x03, 0x81, 144, "Coda", { 10 }, { 0 }), true, true, 0, 0 },
        { "two runs", StoredTextBody (0x03, 0x81, 144, "Coda", { 10, 14 }, { 0, 2, 2, 9 }), true, false, 2, 2 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        TScratchItem scratch (PAGETEXT_OBJ);
        CText& text = scratch.As<CText>();
        ASSERT_EQ (ConvertMacText (text, c.body.bytes.data(), static_cast<int> (c.body.bytes.size())), c.converted);
        EXPECT_EQ (text.GetText(), "Coda");
        EXPECT_EQ (text.m_textKind, CText::PAGE_TEXT);
        EXPECT_EQ (text.m_pageAlign, 2);
        EXPECT_EQ (text.m_align, 2);
        EXPECT_EQ (text.m_location, 2);
        EXPECT_EQ (text.m_vOffset, 600);
        EXPECT_EQ (text.m_enclosure.enclThickness, 10);
        EXPECT_EQ (text.m_sequenceStart, -1);
        EXPECT_EQ (text.m_lineSpacing, 100);
        EXPECT_EQ (text.GetSingleFont() != nullptr, c.singleFont);
        if (c.singleFont)
        {
            const int size = text.GetSingleFont()->m_size;
            EXPECT_EQ (size, 10);
        }
        EXPECT_EQ (text.GetNumStyles(), c.styles);
        EXPECT_EQ (text.GetNumBreaks(), c.breaks);
        if (c.breaks > 0)
        {
            const int height = text.GetBreak (1)->height;
            EXPECT_EQ (height, 256);
        }
        EXPECT_EQ (text.m_length, text.GetSize());
    }

    TBigEndianBytes cut = StoredTextBody (0x03, 0, 0, "Coda", { 10 }, { 0 });
    cut.bytes.resize (32);
    TScratchItem scratch (TEXT_OBJ);
    EXPECT_FALSE (ConvertMacText (scratch.As<CText>(), cut.bytes.data(), static_cast<int> (cut.bytes.size())));
}

// The dynamic's code from the flags' high nibble, one more above 12 in
// files before 4.2 release 7; its play type from bit 2.
TEST_F (MacBarItemConversionsTest, Dynamics)
{
    struct TCase
    {
        int flags;
        int version;
        int release;
        int index;
        int playType;
    };
    const TCase cases[] = {
        { 0x05, 0x0300, 0, 5, 1 },
        { 0x0D, 0x0300, 0, 14, 1 },
        { 0x0D, 1026, 7, 13, 1 },
        { 0x0D, 1026, 6, 14, 1 },
        { 0x25, 0x0300, 0, 5, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.flags << " " << c.version << " " << c.release);
        BeginBinaryRead (c.version, 0, true);
        gBinaryRelease = c.release;
        TBigEndianBytes body;
        body.Short (144).Byte (c.flags).Byte (90).Short (0);
        TScratchItem scratch (DYNAMIC_OBJ);
        CDynamic& dynamic = scratch.As<CDynamic>();
        ConvertMacDynamic (dynamic, body.bytes.data(), static_cast<int> (body.bytes.size()));
        EXPECT_EQ (dynamic.m_index, c.index);
        EXPECT_EQ (dynamic.m_playType, c.playType);
        EXPECT_EQ (dynamic.m_vOffset, 200);
        EXPECT_EQ (dynamic.m_value, 90);
        EXPECT_EQ (dynamic.m_ctrl, 7);
        EXPECT_EQ (dynamic.m_length, CDynamic::RECORD_LENGTH);
    }
}

// A hairpin of the text flag without text says "cresc." or "decresc.";
// the old play codes give play type and controller; the font is the
// tempo font of the score read, at 14 points bold italic.
TEST_F (MacBarItemConversionsTest, Hairpins)
{
    struct TCase
    {
        int flags;
        const char* text;
        int playType;
        int controller;
    };
    const TCase cases[] = {
        { 0x22, "cresc.", CHairpin::PLAY_VELOCITY, 7 },      // play code 1
        { 0x60, "decresc.", CHairpin::PLAY_CONTROLLER, 7 },  // play code 0
        { 0x44, "", CHairpin::PLAY_CONTROLLER, 1 },          // no text, play code 2
        { 0x06, "", CHairpin::PLAY_CONTROLLER, 11 },
    };
    CScore score;
    score.m_fontSets[0].m_fonts[TFontSet::TEMPO].m_id = 7;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.flags);
        TBigEndianBytes body;
        body.Byte (c.flags).Byte (0).Short (96).Short (24).Short (24).Short (2).Short (-700);
        TScratchItem scratch (HAIRPIN_OBJ);
        CHairpin& hairpin = scratch.As<CHairpin>();
        ConvertMacHairpin (hairpin, body.bytes.data(), static_cast<int> (body.bytes.size()), score);
        EXPECT_STREQ (hairpin.m_text, c.text);
        EXPECT_EQ (hairpin.m_playType, c.playType);
        EXPECT_EQ (hairpin.m_controller, c.controller);
        EXPECT_EQ (hairpin.m_vOffset, 0);
        EXPECT_EQ (hairpin.m_topVOffset, 100);
        EXPECT_EQ (hairpin.m_endBar, 2);
        EXPECT_EQ (hairpin.m_endSlot, 700);
        EXPECT_EQ (hairpin.m_endHOffset, 100);
        const TFontInfo font = hairpin.m_font;
        EXPECT_EQ (font.m_id, 7);
        EXPECT_EQ (font.m_size, 14);
        EXPECT_EQ (font.m_style, 3);
    }
    TScratchItem empty (HAIRPIN_OBJ);
    empty.As<CHairpin>().m_endBar = 5;
    ConvertMacHairpin (empty.As<CHairpin>(), nullptr, 0, score);
    EXPECT_EQ (empty.As<CHairpin>().m_endBar, 5);
}

// Kind 8 is a jumper, 9 and 10 endings with their text, others text jumpers.
TEST_F (MacBarItemConversionsTest, Jumps)
{
    struct TCase
    {
        int kind;
        TItemType type;
        int length;
    };
    const TCase cases[] = {
        { 8, JUMPER_OBJ, CJumper::RECORD_LENGTH },
        { 9, ENDING_OBJ, CEnding::RECORD_LENGTH },
        { 10, ENDING_OBJ, CEnding::RECORD_LENGTH },
        { 3, TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.kind);
        TBigEndianBytes body;
        body.Byte (c.kind).Byte (1).Byte (0).Byte (0).Short (0).Short (4).Short (0);   // 20-29
        for (int at = 30; at < 50; at += 2)
            body.Short (at == 42 ? 144 : 24);
        body.Text ("D.C. al Fine\xE9");                                              // at 50
        while (body.bytes.size() < 94)
            body.Byte (0);
        TScratchItem scratch (TEXTJUMPER_OBJ);
        ConvertMacJumper (scratch.Item(), body.bytes.data(), static_cast<int> (body.bytes.size()));
        EXPECT_EQ (scratch.Item().GetType(), c.type);
        EXPECT_EQ (scratch.Item().m_length, c.length);
        EXPECT_EQ (scratch.As<CJumper>().m_targetBar, 4);
        if (c.type == ENDING_OBJ)
        {
            const CEnding& ending = scratch.As<CEnding>();
            EXPECT_EQ (ending.m_startHOffset, 100);
            EXPECT_EQ (ending.m_textVOffset, 100);
            EXPECT_EQ (juce::String::fromUTF8 (ending.m_text), juce::String::fromUTF8 ("D.C. al Fine\xC3\xA9"));
        }
        if (c.type == TEXTJUMPER_OBJ)
        {
            EXPECT_EQ (scratch.As<CTextJumper>().m_textHOffset, 100);
        }
    }
}

// A chord symbol becomes the library's frame of its code at the clock its
// slot gives: root and bass from the letters and accidentals (255: the
// root), spelled with flats for a flat root.
TEST_F (MacBarItemConversionsTest, ChordsBecomeFrames)
{
    CScore score;
    ScoreFixture::Build (score, 1, 1, 1, 1);
    CBar& bar = *score.GetBar (0);
    struct TCase
    {
        int flags;
        int root;
        int bassLetter;
        int rootClass;
        int bassClass;
        int enharmonic;
    };
    const TCase cases[] = {
        { 0x00, 0, 255, 0, 0, 0 },     // C
        { 0x10, 1, 4, 1, 7, 1 },       // Db / G
        { 0x08, 3, 255, 6, 6, 0 },     // F#
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.root);
        TBigEndianBytes body;
        body.Byte (c.flags).Byte (1).Short (24).Short (0x91).Byte (c.root).Byte (c.bassLetter);
        TScratchItem scratch (CHORD_OBJ);
        scratch.Item().m_slot = 512;
        ASSERT_TRUE (ConvertMacChord (scratch.Item(), bar, body.bytes.data(), static_cast<int> (body.bytes.size())));
        const CGuitarFrame& frame = scratch.As<CGuitarFrame>();
        EXPECT_EQ (frame.m_type, GUITARFRAME_OBJ);
        EXPECT_EQ (frame.m_length, CGuitarFrame::RECORD_LENGTH);
        EXPECT_EQ (frame.m_root, c.rootClass);
        EXPECT_EQ (frame.m_bass, c.bassClass);
        EXPECT_EQ (frame.m_enharmonic, c.enharmonic);
        EXPECT_EQ (frame.m_clock, 960);
        EXPECT_EQ (frame.m_hOffset, 100);
        EXPECT_TRUE (frame.ShowsParens());
    }
}

// Page texts: a "#P" text near the top fills the two headers and a third
// stays; low on the page it is a footer; "#D" a header; centred texts fill
// four title lines and a fifth stays; left and right texts become
// instruction and composer lines; a centred text at the foot a copyright
// line.
TEST_F (MacBarItemConversionsTest, PageTextRules)
{
    CScore score;
    ScoreFixture::Build (score, 1, 1, 1, 1);
    score.m_paper.height = 13200;
    TBigEndianBytes records;
    int count = 0;
    const auto add = [&] (int flagsB, int vOffset, const std::string& text) {
        records.Append (StoredPageText (StoredTextBody (0x03, flagsB, vOffset, text, { 10 }, { 0 })));
        ++count;
    };
    for (int i = 0; i < 3; ++i)
        add (0x40, 144, "Page #P");
    add (0x40, 2400, "Page #p");          // 10000: a footer
    for (int i = 0; i < 5; ++i)
        add (0x40, 480, "Title " + std::to_string (i));
    add (0x00, 480, "Andante");
    add (0x80, 480, "Composer");
    add (0x40, 3000, "Copyright");        // 12500
    add (0x00, 3000, "Left at the foot");
    TBigEndianBytes body;
    body.Short (0).Short (count).Long (static_cast<int> (records.bytes.size())).Append (records);
    TBigEndianBytes chunk;
    chunk.Text ("PGTX").Long (static_cast<int> (body.bytes.size())).Append (body);
    auto stream = chunk.MakeStream();
    ASSERT_TRUE (CMacTextArray().ReadList (score, *stream));

    EXPECT_EQ (score.m_headers[0].GetText(), "Page #P");
    EXPECT_EQ (score.m_headers[1].GetText(), "Page #P");
    EXPECT_EQ (score.m_footers[0].GetText(), "Page #p");
    const int headerSize = score.m_headers[0].m_font.m_size;
    EXPECT_EQ (headerSize, 8);
    TTextBlock block;
    score.GetTitleText (0, block);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE (GetScoreInfoText (block, i).startsWith ("Title "));
    score.GetTitleText (1, block);
    EXPECT_EQ (GetScoreInfoText (block, 0), "Andante");
    score.GetTitleText (2, block);
    EXPECT_EQ (GetScoreInfoText (block, 0), "Composer");
    score.GetTitleText (3, block);
    EXPECT_EQ (GetScoreInfoText (block, 0), "Copyright");
    std::vector<juce::String> left;
    for (CBarItem* item : score.m_pPageItems->GetLiveRecords())
        if (item->GetType() == PAGETEXT_OBJ)
            left.push_back (static_cast<CText&> (*item).GetText());
    EXPECT_EQ (left, (std::vector<juce::String> { "Page #P", "Title 4", "Left at the foot" }));

    TBigEndianBytes empty;
    empty.Text ("PGTX").Long (0);
    auto emptyStream = empty.MakeStream();
    EXPECT_FALSE (CMacTextArray().ReadList (score, *emptyStream));
}

// Lyric lines: fonts of 10 points read as 12 and the first one becomes the
// score's lyric font; a carriage return in the text reads as a space; the
// font byte of each syllable is rotated; a line whose table lies outside
// it keeps its place without syllables; a flag byte whose bit would mark
// the line deleted does not hide it; an empty chunk fails.
TEST_F (MacBarItemConversionsTest, LyricLines)
{
    const auto line = [] (int tableOffset, int fontByte) {
        TBigEndianBytes data;
        data.Byte (2).Text ("La").Byte (13);
        data.Short (1).Long (0).Short (12).Short (10).Short (5).Byte (2).Byte (0).Short (10).Short (0).Short (0).Short (0);
        data.Short (0).Short (0).Byte (2).Byte (fontByte);
        TBigEndianBytes b;
        b.Short (0).Short (48 + static_cast<int> (data.bytes.size())).Byte (13).Byte (100).Byte (0).Byte (0x42);
        b.Short (0).Byte (0).Byte (1);
        for (int i = 0; i < 32; ++i)
            b.Byte (0);
        b.Short (1).Short (tableOffset);
        return b.Append (data);
    };
    TBigEndianBytes lines;
    lines.Append (line (4, 0xC1)).Append (line (100, 0xC1));
    TBigEndianBytes body;
    body.Short (0).Short (2).Long (static_cast<int> (lines.bytes.size())).Append (lines);
    TBigEndianBytes chunk;
    chunk.Text ("LYRC").Long (static_cast<int> (body.bytes.size())).Append (body);

    CScore score;
    CLyricArray array;
    auto stream = chunk.MakeStream();
    ASSERT_TRUE (CMacLyricArray (array).ReadList (score, *stream));
    std::vector<CLyricLine*> read;
    for (CBarItem* record : array.GetLiveRecords())
        if (record->GetType() == LYRICLINE_OBJ)
            read.push_back (reinterpret_cast<CLyricLine*> (record));
    ASSERT_EQ (read.size(), 2u);
    EXPECT_FALSE (read[1]->HasTable());
    ASSERT_TRUE (read[0]->HasTable());
    const int textLength = read[0]->m_textLength;
    EXPECT_EQ (textLength, 4);
    EXPECT_EQ (read[0]->GetBytes()[CLyricLine::RECORD_LENGTH + 3], ' ');
    const int size = read[0]->GetRun (0)->font.m_size;
    EXPECT_EQ (size, 12);
    EXPECT_EQ (read[0]->GetSyllable (0)->runBits, 0x07);
    const int lyricSize = score.m_fontSets[0].m_fonts[TFontSet::LYRIC].m_size;
    EXPECT_EQ (lyricSize, 12);

    TBigEndianBytes empty;
    empty.Text ("LYRC").Long (0);
    auto emptyStream = empty.MakeStream();
    EXPECT_FALSE (CMacLyricArray (array).ReadList (score, *emptyStream));
}
