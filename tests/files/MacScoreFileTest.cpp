// The old Mac score files, built byte by byte: the header with its
// rectangles and flags, the track records, the items stored past the end of
// their bar, the Mac font scale, and whole files opened through the open
// operation with their systems, bars, items, page texts and lyrics.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "files/ScoreFileOpen.h"
#include "model/score/CStaff.h"
#include "model/items/TemplatePreview.h"
#include "files/ScoreFileLinks.h"
#include "items/CDynamic.h"
#include "items/CEnding.h"
#include "items/CHairpin.h"
#include "items/CLyric.h"
#include "items/CText.h"
#include "model/items/CPageItemArray.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "notation/CBarNumber.h"
#include "model/score/CBeatChart.h"
#include "notation/CMultiRest.h"
#include "notation/CNote.h"
#include "support/TestEnvironment.h"
#include "files/CMacTrackArray.h"
#include "files/MacScoreFile.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

namespace
{
    // Top, left, bottom, right.
    void MacRect (TBigEndianBytes& b, int top, int left, int bottom, int right)
    {
        b.Short (top).Short (left).Short (bottom).Short (right);
    }

    // "STDC" and a header of the counts and option byte; length -1 is the
    // body's own.
    TBigEndianBytes MacHeader (int tracks, int bars, int option, const char* magic = "STDC", int length = -1)
    {
        TBigEndianBytes body;
        body.Short (0x0300).Short (0x0300).Short (tracks).Short (1).Short (1).Short (bars);
        body.Byte (0x70).Byte (0).Short (150).Short (0).Byte (option).Byte (0);
        for (int i = 0; i < 5; ++i)
            body.Short (0);
        MacRect (body, 0, 0, 0, 0);
        MacRect (body, 36, 36, 756, 576);
        MacRect (body, 0, 0, 792, 612);
        for (int i = 0; i < 5; ++i)
            body.Short (3).Short (12).Byte (0).Byte (0);
        TBigEndianBytes file;
        file.Text (magic).Long (length >= 0 ? length : static_cast<int> (body.bytes.size()));
        return file.Append (body);
    }

    // One Mac track record of a name, kind byte, first voice's volume, pan
    // and patch, and first drum head.
    TBigEndianBytes MacTrack (const char* name, int kind, int volume, int pan, int patch, int drumHead)
    {
        TBigEndianBytes b;
        b.Short (0).Short (0).Byte (0).Byte (100).Short (0).Short (0);
        for (int field = 0; field < 2; ++field)
        {
            const char* text = field == 0 ? name : "";
            int i = 0;
            for (; text[i] != 0; ++i)
                b.Byte (static_cast<std::uint8_t> (text[i]));
            for (; i < 32; ++i)
                b.Byte (0);
        }
        b.Short (0).Short (0).Short (0).Short (0).Byte (0).Byte (0);
        b.Byte (0x80).Byte (kind);                       // flags: the first bit shows the name
        b.Byte (0).Byte (0).Byte (84).Byte (36);
        b.Byte (0).Byte (0).Byte (0).Byte (75).Byte (0).Byte (0x26).Short (0x07C0);
        for (int i = 0; i < 8; ++i)
            b.Byte (40 + i);
        for (int v = 0; v < 8; ++v)
            b.Short (0).Short (0x0105).Byte (0).Byte (v).Byte (0).Byte (v == 0 ? volume : 90).Byte (0).Byte (v == 0 ? pan : 0).Long (v == 0 ? patch : 0);
        for (int i = 0; i < 8; ++i)
            b.Byte (0);
        for (int part = 0; part < 4; ++part)
            for (int i = 0; i < 16; ++i)
                b.Byte (part == 1 && i == 0 ? drumHead : 0);
        for (int i = 0; i < 16; ++i)
            b.Byte (0);
        return b;
    }

    // A chunk of a tag and the body's length.
    TBigEndianBytes MacChunk (const char* tag, const TBigEndianBytes& body)
    {
        TBigEndianBytes chunk;
        chunk.Text (tag).Long (static_cast<int> (body.bytes.size()));
        return chunk.Append (body);
    }

    // A list chunk: version, count and size, then the elements.
    TBigEndianBytes MacList (const char* tag, int count, const TBigEndianBytes& elements)
    {
        TBigEndianBytes body;
        body.Short (0).Short (count).Long (static_cast<int> (elements.bytes.size())).Append (elements);
        return MacChunk (tag, body);
    }

    // Flag bits of a stored item record's flag byte.
    constexpr int STORED_DELETED = 0x40;

    // A stored bar item: its header (track 0) and body.
    TBigEndianBytes MacItem (TItemType type, int clock, int slot, const TBigEndianBytes& body, int flags = 0)
    {
        TBigEndianBytes b;
        b.Short (0).Short (12 + static_cast<int> (body.bytes.size())).Byte (static_cast<int> (type)).Byte (0).Byte (0).Byte (flags);
        return b.Short (clock).Short (slot).Append (body);
    }

    // A quarter note of one head at pitch 60: tuplet bytes, rhythm flags,
    // the value index, stem, flags, links, one head.
    TBigEndianBytes MacNoteBody (int pitch)
    {
        TBigEndianBytes body;
        body.Byte (0).Byte (0).Byte (0).Byte (3).Byte (0).Byte (0).Byte (0).Byte (1);
        body.Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (pitch);
        body.Byte (64).Byte (64).Byte (0).Byte (0).Short (480).Short (0);
        return body;
    }

    // A stored text body of one style run and one line: flags A and B, the
    // vertical offset in the old unit, the text and its font size.
    TBigEndianBytes MacTextBody (int flagsA, int flagsB, int vOffset, const std::string& text, int size)
    {
        TBigEndianBytes body;
        body.Byte (flagsA).Byte (flagsB).Short (240).Short (48);
        body.Short (1).Short (12).Short (12).Short (12).Short (12).Short (18);
        body.Short (24).Short (vOffset).Short (0).Long (0);
        const int length = static_cast<int> (text.size()) + static_cast<int> (text.size()) % 2;
        body.Short (length);
        for (char c : text)
            body.Byte (static_cast<std::uint8_t> (c));
        if (text.size() % 2 != 0)
            body.Byte (0);
        body.Short (1).Long (0).Short (16).Short (12).Short (3).Byte (1).Byte (0).Short (size).Short (0).Short (0).Short (0);
        body.Short (1).Short (0).Short (200).Short (16).Short (12);
        return body;
    }

    // A lyric body naming line 0 and a syllable, with the stored flags.
    TBigEndianBytes MacLyricBody (int syllable, int flags)
    {
        TBigEndianBytes body;
        return body.Byte (flags).Byte (0).Short (0).Short (24).Short (0).Short (0).Short (syllable).Short (0);
    }

    // One lyric line of the syllables "Hel", "-" and "lo" with one font of
    // 10 points.
    TBigEndianBytes MacLyricLine()
    {
        TBigEndianBytes data;
        data.Byte (3).Text ("Hel").Byte (1).Text ("-").Byte (2).Text ("lo");   // 9 bytes
        data.Byte (13);                                                        // a carriage return
        data.Short (1).Long (0).Short (12).Short (10).Short (3).Byte (0).Byte (0).Short (10).Short (0).Short (0).Short (0);
        for (const int pos : { 0, 4, 6 })
            data.Short (pos).Short (0).Byte (0).Byte (0);
        TBigEndianBytes line;
        line.Short (0).Short (48 + static_cast<int> (data.bytes.size())).Byte (13).Byte (100).Byte (0).Byte (0);
        line.Short (0).Byte (0).Byte (0);
        for (int i = 0; i < 32; ++i)
            line.Byte (0);
        line.Short (3).Short (10);
        return line.Append (data);
    }

    // What a test file holds besides its fixed parts.
    struct TMacFileParts
    {
        bool trailing = true;          // the "PACH" and "PRNT" records
        int bars = 5;
        int lateNoteBar = 2;           // the bar holding a note at slot 1100
        int multiBarAmount = 0;        // bar 1 stands for this many bars
    };

    // A whole old Mac file of one track: one page, one system, its bars; bar
    // 0 holds a note, a deleted note, an ottava, a dynamic, a hairpin, a
    // system text and two lyrics, a beat chart, a bar number and two jump
    // items; page texts and a lyric line.
    TBigEndianBytes MacFile (const TMacFileParts& parts)
    {
        TBigEndianBytes file = MacHeader (1, parts.bars, 0x40);
        TBigEndianBytes tracks;
        file.Append (MacList ("TRAK", 1, tracks.Append (MacTrack ("Voice", 0, 90, 64, 0, 0))));

        TBigEndianBytes page;
        page.Short (0).Short (0).Byte (0).Byte (100).Short (0).Short (0).Short (0).Short (1).Short (0).Short (0);
        for (int i = 0; i < 8; ++i)
            page.Short (0);
        page.Short (0).Short (0).Short (0).Short (parts.bars).Short (1).Short (0).Long (0);
        file.Append (MacList ("PAGE", 1, page));

        TBigEndianBytes none;
        file.Append (MacList ("LINL", 1, none));
        TBigEndianBytes line;
        line.Short (0).Byte (0).Byte (100).Short (0).Short (0).Short (0).Short (0).Short (parts.bars).Short (1);
        line.Short (0).Short (0).Short (240).Short (0).Short (-48).Short (0).Short (0).Short (0).Short (0).Short (24);
        for (int i = 0; i < 7; ++i)
            line.Short (0);
        line.Short (120).Short (0).Short (0).Short (0).Long (0).Long (0).Long (0);
        file.Append (MacChunk ("LINE", line));
        TBigEndianBytes staves;
        staves.Short (0).Short (0).Long (0);
        staves.Short (0).Short (0).Byte (0).Byte (100).Short (0).Byte (0).Byte (0).Short (0).Byte (0);
        staves.Byte (24).Byte (0).Byte (0).Byte (0).Byte (0).Short (0x07C0).Byte (0x40).Byte (0).Short (0).Short (0);
        for (int i = 0; i < 4; ++i)
            staves.Short (0);
        for (int i = 0; i < 4; ++i)
            staves.Byte (0).Byte (0).Long (0).Short (0);
        for (int i = 0; i < 8; ++i)
            staves.Short (48);
        staves.Short (-96).Long (0);
        file.Append (MacChunk ("STAF", staves));

        file.Append (MacList ("BARL", parts.bars, none));
        for (int b = 0; b < parts.bars; ++b)
        {
            const bool first = b == 0;
            TBigEndianBytes bar;
            bar.Short (0).Byte (0).Byte (100).Short (b).Short (0).Byte (0x40).Byte (0x01);
            bar.Byte (4).Byte (4).Short (480).Short (1920).Short (1920).Short (480).Byte (10).Byte (4).Byte (0x20).Byte (0x80);
            bar.Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (4).Byte (0).Byte (0).Byte (0).Byte (4).Byte (0);
            bar.Short (120).Short (4).Short (0).Short (288).Short (0).Short (0);
            for (int i = 0; i < 6; ++i)
                bar.Short (0);
            bar.Long (0).Short (b + 1).Short (0).Short (0).Short (b + 1).Short (b == 1 ? parts.multiBarAmount : 0).Short (-1).Short (1200);
            bar.Byte (0).Byte (0).Short (0).Short (0).Long (0).Long (0).Long (0);
            bar.Long (first ? 1 : 0).Long (first ? 1 : 0).Long (first ? 1 : 0).Long (0);
            file.Append (MacChunk ("BAR ", bar));

            TBigEndianBytes items;
            if (first)
            {
                TBigEndianBytes dynamic, hairpin, ottava, graphic, chord;
                items.Append (MacItem (NOTE_OBJ, 0, 0, MacNoteBody (60)));
                items.Append (MacItem (NOTE_OBJ, 480, 256, MacNoteBody (62), STORED_DELETED));
                items.Append (MacItem (OTTAVA_OBJ, 0, 0, ottava.Short (0).Short (0).Short (0).Short (0)));
                items.Append (MacItem (GRAPHIC_OBJ, 0, 0, graphic.Short (0).Short (0).Short (0).Short (0)));
                items.Append (MacItem (CHORD_OBJ, 0, 512, chord.Byte (0).Byte (0).Short (0).Short (0x91).Byte (4).Byte (255)));
                items.Append (MacItem (DYNAMIC_OBJ, 0, 0, dynamic.Short (96).Byte (0x05).Byte (80).Short (0)));
                items.Append (MacItem (HAIRPIN_OBJ, 0, 0, hairpin.Byte (0x60).Byte (0).Short (96).Short (24).Short (24).Short (1).Short (-512)));
                items.Append (MacItem (TEXT_OBJ, 0, 0, MacTextBody (0x01, 0, 0, "Allegro", 12)));
                items.Append (MacItem (LYRIC_OBJ, 0, 0, MacLyricBody (0, 0x80)));
                items.Append (MacItem (LYRIC_OBJ, 480, 256, MacLyricBody (1, 0x80)));
                items.Append (MacItem (LYRIC_OBJ, 960, 512, MacLyricBody (2, 0)));
            }
            if (b == parts.lateNoteBar)
                items.Append (MacItem (NOTE_OBJ, 0, 1100, MacNoteBody (64)));
            items.Short (0).Short (12).Byte (255).Byte (0).Long (0).Long (0);
            file.Append (MacChunk ("ITMS", items));
            if (! first)
                continue;

            TBigEndianBytes chart;
            chart.Short (0).Short (24).Short (0).Short (2);
            chart.Short (0).Short (512).Short (120).Short (0).Short (512).Short (512).Short (120).Short (960);
            file.Append (MacChunk ("BCHT", chart));
            TBigEndianBytes number;
            number.Short (0).Short (42).Short (0);
            number.Byte (0).Byte (0).Byte (0).Byte (0).Short (0).Short (50);
            for (int i = 0; i < 14; ++i)
                number.Short (0);
            file.Append (MacChunk ("BNUM", number));
            TBigEndianBytes jumps;
            jumps.Short (0).Short (16).Byte (48).Byte (0).Byte (8).Byte (0).Short (0).Short (0).Short (0).Short (0);
            jumps.Short (0).Short (100).Byte (50).Byte (0).Byte (9).Byte (1);
            for (int i = 2; i < 30; ++i)
                jumps.Byte (0);
            jumps.Text ("1.");
            while (jumps.bytes.size() < 116)
                jumps.Byte (0);
            file.Append (MacList ("BJMP", 2, jumps));
        }

        TBigEndianBytes texts;
        texts.Append (MacItem (PAGETEXT_OBJ, 0, 0, MacTextBody (0x03, 0x40, 480, "Sonata", 24)));
        for (int i = 0; i < 3; ++i)
            texts.Append (MacItem (PAGETEXT_OBJ, 0, 0, MacTextBody (0x03, 0x40, 144, "Page #P", 10)));
        file.Append (MacList ("PGTX", 4, texts));
        file.Append (MacList ("LYRC", 1, MacLyricLine()));
        file.Append (MacList ("FNTS", 0, none));
        file.Append (MacList ("ODEV", 0, none));
        if (parts.trailing)
        {
            TBigEndianBytes zero;
            zero.Long (0);
            file.Append (MacChunk ("PACH", zero)).Append (MacChunk ("PRNT", zero));
        }
        return file;
    }

    class MacScoreFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            CAlert::SetRecordedAnswer (1);
            m_folder = TestEnvironment::MakeTempFolder ("macscore");
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The bytes opened as a ".stv" file through the open operation, the
        // warning answered "Yes".
        TErrorCode Open (CScore& score, const TBigEndianBytes& bytes)
        {
            const juce::File file = m_folder.getChildFile ("old.stv");
            file.replaceWithData (bytes.bytes.data(), bytes.bytes.size());
            TestEnvironment::KeepOpenedFile (file, "mac-");
            return LoadScoreFile (score, file);
        }

        // The live items of a track-bar other than its end item.
        static std::vector<CBarItem*> Items (CScore& score, int t, int b)
        {
            std::vector<CBarItem*> out;
            for (CBarItem* item : score.GetTrkBar (t, b)->GetItems()->GetLiveRecords())
                if (item->GetType() != EOB_OBJ)
                    out.push_back (item);
            return out;
        }

        // The first live item of a type in a list; null when none.
        static CBarItem* Find (const std::vector<CBarItem*>& items, TItemType type)
        {
            for (CBarItem* item : items)
                if (item->GetType() == type)
                    return item;
            return nullptr;
        }

        juce::File m_folder;

        // The header read from its bytes: the answer or the code thrown.
        int ReadHeader (CScore& score, const TBigEndianBytes& bytes)
        {
            auto stream = bytes.MakeStream();
            try
            {
                return ReadMacScoreHeader (score, *stream);
            }
            catch (const TError& e)
            {
                return e.m_code;
            }
        }
    };
}

// The page and paper rectangles give the paper and four margins of 600;
// option bit 6 hides the left edge; another magic or an empty header is
// not such a file; a negative count is damage.
TEST_F (MacScoreFileTest, Header)
{
    struct TCase
    {
        const char* what;
        TBigEndianBytes bytes;
        int code;
        bool leftEdge;
    };
    const TCase cases[] = {
        { "left edge off", MacHeader (2, 5, 0x40), ERROR_NONE, false },
        { "left edge on", MacHeader (2, 5, 0x00), ERROR_NONE, true },
        { "another magic", MacHeader (2, 5, 0, "STSC"), ERROR_INVALID_FILE, false },
        { "empty header", MacHeader (2, 5, 0, "STDC", 0), ERROR_INVALID_FILE, false },
        { "negative count", MacHeader (-1, 5, 0), ERROR_CORRUPTED_FILE, false },
        { "200 tracks", MacHeader (200, 5, 0), ERROR_CORRUPTED_FILE, false },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        ASSERT_EQ (ReadHeader (score, c.bytes), c.code);
        if (c.code != ERROR_NONE)
            continue;
        EXPECT_EQ (score.m_settings.leftEdge, c.leftEdge);
        EXPECT_EQ (score.m_paper.width, 10200);
        EXPECT_EQ (score.m_paper.height, 13200);
        EXPECT_EQ (score.m_paper.topMargin, 600);
        EXPECT_EQ (score.m_paper.leftMargin, 600);
        EXPECT_EQ (score.m_paper.rightMargin, 600);
        EXPECT_EQ (score.m_paper.bottomMargin, 600);
        EXPECT_EQ (score.GetNumTracks(), 2);
        EXPECT_EQ (score.GetNumBars(), 5);
        EXPECT_TRUE (score.m_settings.showMargins);
        EXPECT_EQ (gFileVersion, 0x0300);
        EXPECT_EQ (score.m_settings.version[0], 0x0300);
        EXPECT_TRUE (gReadingMacFile);
    }
}

// The kind byte gives the track type and its voices, the pan is centred on
// 64, the patch keeps its program without bank bytes, a volume of -1 is 96,
// old drum heads are mapped and 8-bit names become UTF-8.
TEST_F (MacScoreFileTest, TrackRecords)
{
    CScore score;
    ASSERT_EQ (ReadHeader (score, MacHeader (3, 1, 0)), ERROR_NONE);
    TBigEndianBytes body;
    body.Short (0).Short (3).Long (0);
    body.Append (MacTrack ("Fl\xFBte", 0x11, 0xFF, 0, 40, 5));
    body.Append (MacTrack ("Guitar", 0x22, 80, 10, 0x12C, 15));
    body.Append (MacTrack ("Oboe", 0x08, 80, 0, 0, 0));
    TBigEndianBytes list;
    list.Text ("TRAK").Long (static_cast<int> (body.bytes.size())).Append (body);
    auto stream = list.MakeStream();
    ASSERT_TRUE (CMacTrackArray().ReadList (score, *stream));

    const CTrack& drums = *score.GetTrack (0);
    EXPECT_EQ (drums.m_trackType, CTrack::TYPE_DRUM);
    EXPECT_EQ (drums.m_numVoices, 2);
    EXPECT_EQ (juce::String::fromUTF8 (drums.m_name), juce::String::fromUTF8 ("Fl\xC3\xBBte"));
    EXPECT_EQ (drums.m_voices[0].pan, 64);
    EXPECT_EQ (drums.m_voices[0].patchId, -216);
    EXPECT_EQ (drums.m_voices[0].volume, 96);
    EXPECT_EQ (drums.m_voices[0].deviceId, 5);
    EXPECT_EQ (drums.m_drumMap[0].head, 10);
    EXPECT_EQ (drums.m_staffSize, 18);
    EXPECT_EQ (drums.m_numStrings, 6);
    EXPECT_EQ (drums.m_capo, 2);
    const CTrack& guitar = *score.GetTrack (1);
    EXPECT_EQ (guitar.m_trackType, CTrack::TYPE_TABLATURE);
    EXPECT_EQ (guitar.m_numVoices, 4);
    EXPECT_EQ (guitar.m_voices[0].pan, 74);
    EXPECT_EQ (guitar.m_voices[0].patchId, -212);
    EXPECT_EQ (guitar.m_voices[0].volume, 80);
    EXPECT_EQ (guitar.m_drumMap[0].head, 14);
    EXPECT_EQ (score.GetTrack (2)->m_trackType, 0);
    EXPECT_EQ (score.GetTrack (2)->m_numVoices, 1);

    TBigEndianBytes wrong;
    wrong.Text ("PAGE").Long (8).Long (0).Long (0);
    auto other = wrong.MakeStream();
    EXPECT_FALSE (CMacTrackArray().ReadList (score, *other));
}

// A note stored at slot 1100 in bar 3 of five starts bar 4 at slot and
// clock 0 with offset clock -100; in the last bar it stays.
TEST_F (MacScoreFileTest, LateItemsMoveToTheNextBar)
{
    CScore score;
    ScoreFixture::Build (score, 1, 5, 5, 1);
    RawItems::Fill (*score.GetTrkBar (0, 2)->GetItems(), { RawItems::Note (0, 1100, 3) });
    RawItems::Fill (*score.GetTrkBar (0, 4)->GetItems(), { RawItems::Note (0, 1100, 3) });
    MoveLateItems (score);

    auto notes = [&score] (int bar) {
        std::vector<std::tuple<int, int, int>> out;   // slot, clock, offset clock
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            if (item->GetType() == NOTE_OBJ)
                out.emplace_back (item->m_slot, item->m_clock, item->m_offsetClock);
        return out;
    };
    using TNote = std::tuple<int, int, int>;
    EXPECT_TRUE (notes (2).empty());
    EXPECT_EQ (notes (3), std::vector<TNote> { TNote (0, 0, -100) });
    ASSERT_EQ (notes (4).size(), 1u);
    EXPECT_EQ (std::get<0> (notes (4)[0]), 1100);
}

// Five fonts of the first set grow by 1.4, truncated.
TEST_F (MacScoreFileTest, MacFontScale)
{
    CScore score;
    TFontInfo* fonts = score.m_fontSets[0].m_fonts;
    fonts[TFontSet::LYRIC].m_size = 10;
    fonts[TFontSet::GUITAR].m_size = 9;
    fonts[TFontSet::BAR_NUM].m_size = 10;
    ScaleMacFonts (score);
    EXPECT_EQ (fonts[TFontSet::LYRIC].m_size, 14);
    EXPECT_EQ (fonts[TFontSet::GUITAR].m_size, 12);
    EXPECT_EQ (fonts[TFontSet::BAR_NUM].m_size, 10);
}

// A whole file opens: the system and staff, the bar with its meter, beat
// chart, bar number and jumps, the track items converted (a deleted note
// and an ottava left out), the lyrics with their syllables, the page texts
// turned into a title line and headers, the note stored late moved on.
TEST_F (MacScoreFileTest, WholeFileOpens)
{
    CScore score;
    ASSERT_EQ (Open (score, MacFile ({})), ERROR_NONE);
    ASSERT_EQ (score.GetNumTracks(), 1);
    ASSERT_EQ (score.GetNumBars(), 5);
    EXPECT_FALSE (score.m_settings.leftEdge);
    const CLine& line = *score.GetLine (0);
    EXPECT_EQ (line.m_numBars, 5);
    EXPECT_EQ (line.m_numStaves, 1);
    EXPECT_EQ (score.GetPage (0)->m_numLines, 1);
    EXPECT_EQ (score.GetPage (0)->m_barsPerLine, 5);
    const CStaff& staff = *line.GetStaff (0);
    EXPECT_NE (staff.m_flagsA & CStaff::FLAGA_VISIBLE, 0);   // stored bit 6
    EXPECT_EQ (staff.m_lyricOffsets[7], 200);
    EXPECT_EQ (staff.m_chordVOffsets[0], -400);
    EXPECT_EQ (staff.m_chordVOffsets[3], -2200);
    EXPECT_EQ (staff.m_brackets[0].hOffset, 75);
    EXPECT_EQ (staff.m_numChordRows, 1);

    CBar& bar = *score.GetBar (0);
    EXPECT_EQ (bar.m_meter.m_topNum, 4);
    EXPECT_EQ (bar.GetRightType(), 1);
    EXPECT_EQ (bar.m_tempo, 12000);
    EXPECT_EQ (bar.m_firstSlotSpace, 100);
    EXPECT_EQ (score.GetBar (2)->m_userWidth, 1200);
    EXPECT_EQ (bar.m_bcWidth, 1000);
    ASSERT_NE (bar.GetBeatChart(), nullptr);
    EXPECT_EQ (bar.GetBeatChart()->m_numPulses, 2);
    std::vector<TItemType> barItems;
    const CBarNumber* number = nullptr;
    const CEnding* ending = nullptr;
    for (CBarItem* item : bar.GetItems()->GetLiveRecords())
    {
        barItems.push_back (item->GetType());
        if (item->GetType() == BARNUMBER_OBJ)
            number = static_cast<const CBarNumber*> (item);
        if (item->GetType() == ENDING_OBJ)
            ending = static_cast<const CEnding*> (item);
    }
    EXPECT_NE (std::find (barItems.begin(), barItems.end(), TEXT_OBJ), barItems.end());
    EXPECT_NE (std::find (barItems.begin(), barItems.end(), JUMPER_OBJ), barItems.end());
    ASSERT_NE (number, nullptr);
    EXPECT_EQ (number->m_vOffset, 350);
    ASSERT_NE (ending, nullptr);
    EXPECT_STREQ (ending->m_text, "1.");

    const std::vector<CBarItem*> items = Items (score, 0, 0);
    std::vector<TItemType> types;
    for (const CBarItem* item : items)
        types.push_back (item->GetType());
    EXPECT_EQ (std::count (types.begin(), types.end(), NOTE_OBJ), 1);
    EXPECT_EQ (std::count (types.begin(), types.end(), OTTAVA_OBJ), 0);
    EXPECT_EQ (std::count (types.begin(), types.end(), GRAPHIC_OBJ), 0);
    const CBarItem* frame = Find (items, GUITARFRAME_OBJ);
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (frame->GetRecordByte (20), 7);   // the root G
    const int frameClock = frame->m_clock;
    EXPECT_EQ (frameClock, 960);
    const auto* note = static_cast<CNote*> (Find (items, NOTE_OBJ));
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->GetPart (0)->m_pitch, 60);
    const auto* dynamic = static_cast<CDynamic*> (Find (items, DYNAMIC_OBJ));
    ASSERT_NE (dynamic, nullptr);
    EXPECT_EQ (dynamic->m_index, 5);
    EXPECT_EQ (dynamic->m_value, 80);
    EXPECT_EQ (dynamic->m_vOffset, 0);
    const auto* hairpin = static_cast<CHairpin*> (Find (items, HAIRPIN_OBJ));
    ASSERT_NE (hairpin, nullptr);
    EXPECT_STREQ (hairpin->m_text, "decresc.");
    EXPECT_EQ (hairpin->m_endSlot, 512);

    // "Hel" takes the hyphen of the lone "-" after it, which is dropped.
    std::vector<juce::String> lyrics;
    for (const CBarItem* item : items)
        if (item->GetType() == LYRIC_OBJ)
        {
            const auto& lyric = static_cast<const CLyric&> (*item);
            lyrics.push_back (lyric.GetText());
            EXPECT_EQ (lyric.HasFlag (CLyric::IS_DASH), lyric.GetText() == "Hel");
            const int size = lyric.m_font.m_size;
            EXPECT_EQ (size, 8);   // the line's 10 points read as 12, then the old files' 0.7
        }
    EXPECT_EQ (lyrics, (std::vector<juce::String> { "Hel", "lo" }));

    EXPECT_EQ (Items (score, 0, 2).size(), 0u);
    const std::vector<CBarItem*> moved = Items (score, 0, 3);
    ASSERT_EQ (moved.size(), 1u);
    EXPECT_EQ (moved[0]->m_slot, 0);
    EXPECT_EQ (moved[0]->m_offsetClock, -100);

    TTextBlock title;
    score.GetTitleText (0, title);
    EXPECT_EQ (GetScoreInfoText (title, 0), "Sonata");
    EXPECT_EQ (score.m_headers[0].GetText(), "Page #P");
    EXPECT_EQ (score.m_headers[1].GetText(), "Page #P");
    int pageTexts = 0;
    for (CBarItem* item : score.m_pPageItems->GetLiveRecords())
        if (item->GetType() == PAGETEXT_OBJ)
        {
            ++pageTexts;
            EXPECT_EQ (static_cast<CText&> (*item).GetText(), "Page #P");
        }
    EXPECT_EQ (pageTexts, 1);
    EXPECT_EQ (gFileVersion, 0);
    EXPECT_FALSE (gReadingMacFile);
}

// An opened old Mac score saves as a native file that opens again with the
// same items in every bar, texts and lyrics included.
TEST_F (MacScoreFileTest, SavedAsNativeFileAndOpenedAgain)
{
    CScore score;
    ASSERT_EQ (Open (score, MacFile ({})), ERROR_NONE);
    const juce::File saved = m_folder.getChildFile (juce::String ("again") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (score, saved), ERROR_NONE);
    CScore again;
    ASSERT_EQ (LoadScoreFile (again, saved), ERROR_NONE);
    ASSERT_EQ (again.GetNumBars(), 5);
    const auto kinds = [] (const std::vector<CBarItem*>& items) {
        std::vector<int> out;
        for (const CBarItem* item : items)
            out.push_back (static_cast<int> (item->GetType()));
        return out;
    };
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (kinds (Items (again, 0, b)), kinds (Items (score, 0, b))) << b;
    TTextBlock title;
    again.GetTitleText (0, title);
    EXPECT_EQ (GetScoreInfoText (title, 0), "Sonata");
    const auto* lyric = static_cast<const CLyric*> (Find (Items (again, 0, 0), LYRIC_OBJ));
    ASSERT_NE (lyric, nullptr);
    EXPECT_EQ (lyric->GetText(), "Hel");
}

// A note stored past the end of the last bar stays in it, at its last slot.
TEST_F (MacScoreFileTest, LateItemOfTheLastBarStays)
{
    CScore score;
    ASSERT_EQ (Open (score, MacFile ({ .lateNoteBar = 4 })), ERROR_NONE);
    const std::vector<CBarItem*> items = Items (score, 0, 4);
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0]->m_slot, MAX_SLOT);
}

// Without the trailing "PACH" and "PRNT" records the file reads the same.
TEST_F (MacScoreFileTest, TrailingRecordsAreOptional)
{
    CScore with;
    CScore without;
    ASSERT_EQ (Open (with, MacFile ({})), ERROR_NONE);
    ASSERT_EQ (Open (without, MacFile ({ .trailing = false })), ERROR_NONE);
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (Items (with, 0, b).size(), Items (without, 0, b).size());
}

// A file cut at any length opens what it can or fails with 3 or 10, never
// reading outside what it holds.
TEST_F (MacScoreFileTest, CutFilesFailCleanly)
{
    const TBigEndianBytes whole = MacFile ({ .bars = 2, .lateNoteBar = 1 });
    for (std::size_t length = 4; length < whole.bytes.size(); ++length)
    {
        TBigEndianBytes cut;
        cut.bytes.assign (whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t> (length));
        CScore score;
        const TErrorCode code = Open (score, cut);
        EXPECT_TRUE (code == ERROR_NONE || code == ERROR_INVALID_FILE || code == ERROR_CORRUPTED_FILE) << length << ": " << code;
    }
}

namespace
{
    // The file with a big-endian value written over the bytes at an offset
    // from the first occurrence of a tag; width 2 or 4.
    TBigEndianBytes Patched (const TBigEndianBytes& file, const char* tag, int offset, int width, int value)
    {
        TBigEndianBytes out = file;
        const std::string text (out.bytes.begin(), out.bytes.end());
        const std::size_t at = text.find (tag) + static_cast<std::size_t> (offset);
        for (int i = 0; i < width; ++i)
            out.bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * (width - 1 - i)));
        return out;
    }
}

// Damaged counts and lengths: list counts of -1 and 30000 read the elements
// there are; a bar number's stored length past its chunk is cut to it; an
// item chunk longer than the file, an empty bar chunk, a wrong page tag or
// a header asking for more measures or pages than the rest of the file has
// room for (which built them all before reading a record) fail with 10; a
// wrong system tag ends the systems and the load goes on.
TEST_F (MacScoreFileTest, DamagedFiles)
{
    const TBigEndianBytes whole = MacFile ({});
    struct TCase
    {
        const char* what;
        TBigEndianBytes bytes;
        TErrorCode code;
    };
    const TCase cases[] = {
        { "track count -1", Patched (whole, "TRAK", 10, 2, -1), ERROR_NONE },
        { "track count 30000", Patched (whole, "TRAK", 10, 2, 30000), ERROR_NONE },
        { "bar count 30000", Patched (whole, "BARL", 10, 2, 30000), ERROR_NONE },
        { "bar number length 30000", Patched (whole, "BNUM", 10, 2, 30000), ERROR_NONE },
        { "beat chart length -6", Patched (whole, "BCHT", 10, 2, -6), ERROR_NONE },
        { "item chunk past the end", Patched (whole, "ITMS", 4, 4, 0x7FFFFFF0), ERROR_CORRUPTED_FILE },
        { "empty bar chunk", Patched (whole, "BAR ", 4, 4, 0), ERROR_CORRUPTED_FILE },
        { "wrong page tag", Patched (whole, "PAGE", 0, 4, 0x50414758), ERROR_CORRUPTED_FILE },
        { "empty lyric chunk", Patched (whole, "LYRC", 4, 4, 0), ERROR_CORRUPTED_FILE },
        { "header bar count 20000", Patched (whole, "STDC", 18, 2, 20000), ERROR_CORRUPTED_FILE },
        { "header page count 20000", Patched (whole, "STDC", 14, 2, 20000), ERROR_CORRUPTED_FILE },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        EXPECT_EQ (Open (score, c.bytes), c.code);
        if (c.code == ERROR_NONE)
        {
            EXPECT_EQ (score.GetNumBars(), 5);
        }
    }
    CScore score;
    const TErrorCode code = Open (score, Patched (whole, "LINE", 0, 4, 0x4C494E58));
    EXPECT_TRUE (code == ERROR_NONE || code == ERROR_CORRUPTED_FILE) << code;
}

// A bar that stands for three gets a multi-measure rest in each track-bar,
// at the score's width percent and an inset of 200.
TEST_F (MacScoreFileTest, MultiBarRests)
{
    CScore score;
    ASSERT_EQ (Open (score, MacFile ({ .multiBarAmount = 3 })), ERROR_NONE);
    const std::vector<CBarItem*> items = Items (score, 0, 1);
    const auto* rest = static_cast<CMultiRest*> (Find (items, MULTIREST_OBJ));
    ASSERT_NE (rest, nullptr);
    EXPECT_EQ (rest->m_pctWidth, score.m_settings.multiRestPct & 0xFF);
    EXPECT_EQ (rest->m_hOffset, 200);
    EXPECT_EQ (score.GetBar (1)->m_multiBarAmount, 3);
    EXPECT_EQ (Find (Items (score, 0, 2), MULTIREST_OBJ), nullptr);
}

// Opened for a preview, the file is read without the question, without an
// audio graph and without sending to the outputs; opened for real the
// score's graph is asked for once.
TEST_F (MacScoreFileTest, PreviewReadsQuietly)
{
    static int graphs = 0;
    graphs = 0;
    gScoreFileLinks.showScoreGraph = [] (CScore&) { ++graphs; };
    CAlert::Reset();
    CAlert::StartRecording();
    CAlert::SetRecordedAnswer (0);
    gPreviewOpen = true;
    CScore preview;
    EXPECT_EQ (Open (preview, MacFile ({})), ERROR_NONE);
    gPreviewOpen = false;
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
    EXPECT_EQ (graphs, 0);
    EXPECT_EQ (preview.GetNumBars(), 5);

    CAlert::SetRecordedAnswer (1);
    CScore opened;
    EXPECT_EQ (Open (opened, MacFile ({})), ERROR_NONE);
    EXPECT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_EQ (graphs, 1);
}

// A file with any one byte damaged (set to 0xFF, then to 0x80) opens what
// it can or fails with 3 or 10, never reading outside what it holds.
TEST_F (MacScoreFileTest, DamagedBytesFailCleanly)
{
    const TBigEndianBytes whole = MacFile ({ .bars = 2, .lateNoteBar = 1 });
    for (const int value : { 0xFF, 0x80 })
        for (std::size_t at = 4; at < whole.bytes.size(); ++at)
        {
            TBigEndianBytes damaged = whole;
            damaged.bytes[at] = static_cast<std::uint8_t> (value);
            CScore score;
            const TErrorCode code = Open (score, damaged);
            EXPECT_TRUE (code == ERROR_NONE || code == ERROR_INVALID_FILE || code == ERROR_CORRUPTED_FILE) << at << ": " << code;
        }
}
