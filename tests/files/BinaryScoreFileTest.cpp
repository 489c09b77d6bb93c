// The earlier binary score files, built byte by byte: the header field by
// field and by version, a whole minimal file opened through LoadScoreFile
// and saved again, and damaged files that must fail cleanly.

#include "app/ProgramGlobals.h"
#include "files/BinaryScoreFile.h"
#include "items/CText.h"
#include "notation/CNote.h"
#include "model/items/CPageItemArray.h"
#include "files/FileResult.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreXmlFile.h"
#include "model/items/TemplatePreview.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/score/CScore.h"
#include "support/OldItemRecord.h"
#include "support/TestEnvironment.h"
#include "support/TrackBarContents.h"
#include "app/CAlert.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // The header values the tests vary; the rest are fixed.
    struct THeaderValues
    {
        int version = 0x0420;
        int minVersion = 0x0400;
        int multiRestPct = 100;
        int printPct = 100;
        int counts[4] = { 1, 1, 1, 1 };
        int page[6] = { 720, 720, 720, 720, 15840, 12240 };   // margins, width, height
        int timeCodeType = 0;
        int frames = 29;
        int videoAtTime = 0x00012345;
    };

    // Four six-byte font records of one size.
    void Fonts (TBigEndianBytes& b, int n, int size)
    {
        for (int i = 0; i < n; ++i)
            b.Short (3).Short (size).Byte (1).Byte (0);
    }

    // The "STSC" chunk of the values; length -1 gives the body's own length.
    TBigEndianBytes Header (const THeaderValues& v, int length = -1)
    {
        TBigEndianBytes body;
        body.Short (v.version).Short (v.minVersion).Byte (2).Byte (0).Byte (0);
        body.Byte (1).Byte (0).Byte (1).Byte (1).Byte (2).Byte (0).Byte (1).Byte (0).Byte (0).Byte (0);   // showMargins .. doubleBarAtEnd
        body.Byte (v.multiRestPct).Byte (3).Byte (1).Byte (0).Byte (0);
        body.Short (150).Short (2).Short (v.printPct);
        for (int i = 0; i < 5; ++i)
            body.Short (0);
        for (int c : v.counts)
            body.Short (c);
        for (int p : v.page)
            body.Long (p);
        Fonts (body, 4, 10);
        if (v.multiRestPct != 0)
            Fonts (body, 1, 18);
        if (v.version >= 0x0400)
        {
            body.Byte (1).Byte (0).Byte (v.timeCodeType).Byte (0).Byte (0).Byte (1).Byte (0).Byte (0);
            body.Long (v.videoAtTime).Long (7).Short (v.frames).Long (3600);
            Fonts (body, 1, 12);
        }
        if (v.version >= 0x0410)
        {
            Fonts (body, 1, 14);
            body.Short (20).Short (1).Short (2).Short (3).Short (4);
        }
        TBigEndianBytes chunk;
        chunk.Text ("STSC").Long (length >= 0 ? length : static_cast<int> (body.bytes.size()));
        return chunk.Append (body);
    }

    // A meter of 4/4 in the old layout.
    TBigEndianBytes Meter()
    {
        TBigEndianBytes meter;
        meter.Byte (4).Byte (4).Byte (10).Byte (4).Short (480).Short (1920);
        meter.Short (1920).Short (0).Byte (0).Byte (0).Byte (0).Byte (0);
        meter.Byte (1).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0);
        for (int i = 0; i < 12; ++i)
            meter.Byte (0);
        return meter;
    }

    // A record body of two zero bytes (its fields read as 0).
    TBigEndianBytes Zeros()
    {
        TBigEndianBytes zeros;
        return zeros.Short (0);
    }

    // A tagged record of the body.
    TBigEndianBytes Tagged (const char* tag, const TBigEndianBytes& body)
    {
        TBigEndianBytes record;
        record.Text (tag).Long (static_cast<int> (body.bytes.size()));
        return record.Append (body);
    }

    // A stored page text of one font (14 points) on the first page.
    TBigEndianBytes PageText (const std::string& text)
    {
        const int length = static_cast<int> (text.size()) + 2 - static_cast<int> (text.size()) % 2;
        TBigEndianBytes body;
        body.Byte (0x20).Byte (0);
        body.Long (120).Long (24).Long (240).Long (0);
        body.Byte (1).Byte (0).Short (24).Short (24).Short (24).Short (24).Short (18);
        body.Short (0).Short (length);
        for (char c : text)
            body.Byte (static_cast<std::uint8_t> (c));
        while (static_cast<int> (body.bytes.size()) < 34 + length)
            body.Byte (0);
        body.Short (2).Short (14).Byte (1).Byte (0);
        return OldItemRecord::Stored (PAGETEXT_OBJ, body);
    }

    // A quarter note of one head at MIDI pitch 60 in the old layout: tuplet
    // bytes, rhythm flags, the value index, stem, flags, links, one head.
    TBigEndianBytes StoredNote()
    {
        TBigEndianBytes body;
        body.Byte (0).Byte (0).Byte (0).Byte (3).Byte (0).Byte (0).Byte (0).Byte (1);
        body.Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (60);
        body.Byte (64).Byte (64).Byte (0).Byte (0).Short (480).Short (0);
        return OldItemRecord::Stored (NOTE_OBJ, body);
    }

    // Everything after the header of a one-track, one-measure file whose
    // track-bar holds a note; the list counts can be damaged, and the page
    // and measure records can be stored empty.
    TBigEndianBytes Body (int trackCount = 1, int barCount = 1, bool emptyRecords = false)
    {
        const TBigEndianBytes none;
        TBigEndianBytes b;
        TBigEndianBytes track;
        track.Text ("Flute");
        while (track.bytes.size() < 64)
            track.Byte (0);
        b.Text ("TRKL").Short (trackCount).Append (Tagged ("TRAK", track));
        b.Text ("PAGL").Short (1).Append (Tagged ("PAGE", emptyRecords ? none : Zeros()));
        TBigEndianBytes line;
        line.Short (0).Short (0).Short (1).Short (1);
        for (int i = 0; i < 7; ++i)
            line.Short (0);
        b.Text ("LINL").Short (1).Append (Tagged ("LINE", line)).Append (Tagged ("STAF", Zeros()));
        b.Text ("BARL").Short (barCount).Append (Tagged ("MEAS", emptyRecords ? none : Zeros()));
        TBigEndianBytes cond;
        cond.Short (0).Append (Meter());
        b.Append (Tagged ("COND", cond));
        TBigEndianBytes items;
        items.Short (1).Append (StoredNote());
        b.Append (Tagged ("BDAT", items));
        TBigEndianBytes pageItems;
        pageItems.Long (0).Short (2).Append (PageText ("Page #P")).Append (PageText ("Act #x"));
        b.Append (Tagged ("PGTX", pageItems));
        // The title chunk: four blocks (the first titled), two headers and
        // two footers, all empty but the title.
        for (int block = 0; block < 4; ++block)
        {
            TBigEndianBytes lines;
            lines.Byte (1).Byte (0).Short (0).Short (0).Short (0);
            for (int line = 0; line < 4; ++line)
            {
                if (block == 0 && line == 0)
                    lines.Short (6).Text ("Sonata");
                else
                    lines.Short (0);
                lines.Short (3).Short (20).Byte (0).Byte (0);
            }
            b.Append (Tagged ("TITL", lines));
        }
        for (int text = 0; text < 4; ++text)
        {
            TBigEndianBytes record;
            record.Short (0).Short (1).Short (0).Short (0).Short (0).Short (1).Short (0).Short (0);
            record.Short (3).Short (10).Byte (0).Byte (0);
            b.Append (Tagged ("TITL", record));
        }
        // Fonts, glyph map, spacing, devices and plug-ins, one entry each.
        TBigEndianBytes fonts;
        fonts.Short (1).Short (3).Text ("Times");
        while (fonts.bytes.size() < 4 + 32)
            fonts.Byte (0);
        b.Append (Tagged ("FNTS", fonts));
        TBigEndianBytes glyphs;
        glyphs.Short (3).Short (24).Short (0);
        for (int code = 0; code < 65; ++code)
            glyphs.Byte (code == 64 ? 1 : 0).Byte (20).Short (0x41).Short (3).Short (12).Short (0);
        b.Append (Tagged ("FMAP", glyphs));
        TBigEndianBytes spacing;
        spacing.Short (30).Short (40);
        b.Append (Tagged ("ALOT", spacing));
        TBigEndianBytes devices;
        devices.Short (1).Short (4).Byte (9).Text ("Old Synth");   // a counted name from 4.17 on
        b.Append (Tagged ("ODEV", devices));
        TBigEndianBytes plugins;
        plugins.Text ("<Instruments Count=\"0\">");
        b.Append (Tagged ("VSTD", plugins));
        TBigEndianBytes unknown;
        unknown.Long (0x01020304).Long (0x05060708);
        b.Append (Tagged ("ZZZZ", unknown));
        b.Long (-1);
        return b;
    }

    // The position of a chunk's tag in the body.
    std::size_t TagAt (const TBigEndianBytes& body, const char* tag)
    {
        const auto found = std::search (body.bytes.begin(), body.bytes.end(), tag, tag + 4);
        return static_cast<std::size_t> (found - body.bytes.begin());
    }

    // The body with a chunk's length replaced.
    TBigEndianBytes WithChunkLength (const char* tag, int length)
    {
        TBigEndianBytes body = Body();
        const std::size_t at = TagAt (body, tag) + 4;
        for (int i = 0; i < 4; ++i)
            body.bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (length >> (24 - 8 * i));
        return body;
    }

    // The body with the 16-bit count that opens a chunk's body replaced.
    TBigEndianBytes WithChunkCount (const char* tag, int count)
    {
        TBigEndianBytes body = Body();
        const std::size_t at = TagAt (body, tag) + 8;
        body.bytes[at] = static_cast<std::uint8_t> (count >> 8);
        body.bytes[at + 1] = static_cast<std::uint8_t> (count);
        return body;
    }

    class BinaryScoreFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_folder = TestEnvironment::MakeTempFolder ("binaryscore");
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The header read from its bytes; the score keeps what was read.
        int ReadHeader (const TBigEndianBytes& bytes)
        {
            auto stream = bytes.MakeStream();
            return RunScoreReader ([&] { return static_cast<TErrorCode> (ReadBinaryHeader (m_score, *stream)); });
        }

        // The bytes opened as a ".stv" file through the open operation.
        TErrorCode Open (CScore& score, const TBigEndianBytes& bytes)
        {
            const juce::File file = m_folder.getChildFile ("score.stv");
            file.replaceWithData (bytes.bytes.data(), bytes.bytes.size());
            TestEnvironment::KeepOpenedFile (file, "binary-");
            return LoadScoreFile (score, file);
        }

        // The type code, clock and first pitch of each item of a track-bar.
        static std::vector<std::tuple<int, int, int>> Items (CScore& score, int t, int b)
        {
            return TrackBarContents::Items (score, t, b);
        }

        CScore m_score;
        juce::File m_folder;
    };
}

// The header's fields land in the settings, with the rules of each version.
TEST_F (BinaryScoreFileTest, HeaderFields)
{
    ASSERT_EQ (ReadHeader (Header ({})), ERROR_NONE);
    const CScore::TSettings& s = m_score.m_settings;
    EXPECT_EQ (gFileVersion, 0x0420);
    EXPECT_EQ (gBinaryRelease, 2);
    EXPECT_TRUE (s.showMargins);
    EXPECT_TRUE (s.leftEdge);          // stored 0: inverted
    EXPECT_TRUE (s.transposed);
    EXPECT_EQ (s.playStyle, 2);
    EXPECT_TRUE (s.doubleBarAtEnd);    // stored 0: inverted
    EXPECT_EQ (s.multiRestPct, 100);
    EXPECT_EQ (s.capoPos, 3);
    EXPECT_EQ (m_score.m_zoom, 150);
    EXPECT_EQ (m_score.m_linearZoom, 150);
    EXPECT_EQ (s.viewType, 1);         // stored 2
    EXPECT_EQ (m_score.m_fontSets[0].m_fonts[TFontSet::MULTI_REST].m_size, 18);
    EXPECT_EQ (s.timeCode.type, 1);     // counted from 0 in the file
    EXPECT_EQ (s.timeCode.frames, 30);
    EXPECT_EQ (s.timeCode.videoAtTime, 0x00012345);
    EXPECT_EQ (s.timeCode.start, 3600);
    EXPECT_TRUE (s.timeCode.centerText);
    EXPECT_FALSE (s.showFrames);
    EXPECT_EQ (m_score.m_hollywood.lineWidth, 20);
    EXPECT_EQ (m_score.m_hollywood.bottomGap, 4);
}

// The version tests, the page values and the multi-rest part, case by case.
TEST_F (BinaryScoreFileTest, HeaderCases)
{
    struct TCase
    {
        const char* what;
        THeaderValues values;
        int length;
        int code;
        int fileVersion;
        int leftMargin;
        int width;
        int height;
        bool landScape;
        int multiRestPct;
    };
    THeaderValues empty;
    THeaderValues newer;
    newer.minVersion = 0x0553;
    THeaderValues current;
    current.minVersion = 0x0552;
    THeaderValues marked50;
    marked50.version = 0x0500;
    THeaderValues v3;
    v3.version = 0x0300;
    v3.page[0] = 120;
    v3.page[4] = 1000;
    v3.page[5] = 1320;
    THeaderValues upright;
    upright.page[4] = 12240;
    upright.page[5] = 15840;
    THeaderValues noMultiRest;
    noMultiRest.multiRestPct = 0;
    THeaderValues negative;
    negative.counts[2] = -1;
    THeaderValues tooManyTracks;
    tooManyTracks.counts[0] = 30000;
    const TCase cases[] = {
        { "empty header", empty, 0, ERROR_INVALID_FILE, 0, 0, 0, 0, false, 0 },
        { "newer file", newer, -1, ERROR_NEWER_VERSION, 0, 0, 0, 0, false, 0 },
        { "5.82 file", current, -1, ERROR_NONE, 0x0420, 600, 10200, 13200, true, 100 },
        { "marked 5.0", marked50, -1, ERROR_NONE, 0x0420, 600, 10200, 13200, true, 100 },
        { "version 3", v3, -1, ERROR_NONE, 0x0300, 500, 4166, 5500, false, 100 },
        { "upright paper", upright, -1, ERROR_NONE, 0x0420, 600, 10200, 13200, false, 100 },
        { "no multi-rest font", noMultiRest, -1, ERROR_NONE, 0x0420, 600, 10200, 13200, true, 90 },
        { "negative count", negative, -1, ERROR_CORRUPTED_FILE, 0, 0, 0, 0, false, 0 },
        { "30000 tracks", tooManyTracks, -1, ERROR_CORRUPTED_FILE, 0, 0, 0, 0, false, 0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        m_score.m_settings = {};
        EXPECT_EQ (ReadHeader (Header (c.values, c.length)), c.code);
        if (c.code != ERROR_NONE)
            continue;
        EXPECT_EQ (gFileVersion, c.fileVersion);
        EXPECT_EQ (m_score.m_paper.leftMargin, c.leftMargin);
        EXPECT_EQ (m_score.m_paper.width, c.width);
        EXPECT_EQ (m_score.m_paper.height, c.height);
        EXPECT_EQ (m_score.m_settings.landScape, c.landScape);
        EXPECT_EQ (m_score.m_settings.multiRestPct, c.multiRestPct);
        // The bytes after the absent multi-rest font are the time code's.
        EXPECT_EQ (m_score.m_settings.timeCode.frames, c.fileVersion >= 0x0400 ? 30 : 1);
    }
}

// A whole minimal file opens with its structure and its note, and saved in
// the native format it opens again the same.
TEST_F (BinaryScoreFileTest, MinimalFileOpensAndSurvivesASave)
{
    TBigEndianBytes file = Header ({});
    file.Append (Body());
    {
        CScore score;
        ASSERT_EQ (Open (score, file), ERROR_NONE);
        EXPECT_EQ (score.m_settings.version[0], CScore::PROGRAM_VERSION);   // the 4.32 file is ours now
        EXPECT_EQ (score.m_settings.version[2], CScore::PROGRAM_RELEASE);
        EXPECT_EQ (score.GetNumTracks(), 1);
        EXPECT_EQ (score.GetNumPages(), 1);
        EXPECT_GE (score.GetNumLines(), 1);   // the layout may add systems
        EXPECT_EQ (score.GetNumBars(), 1);
        using TItem = std::tuple<int, int, int>;
        EXPECT_EQ (Items (score, 0, 0), std::vector<TItem> { TItem (ItemTypeCode (NOTE_OBJ), 0, 60) });
        EXPECT_EQ (score.m_footers[0].GetText(), "Page #P");
        EXPECT_EQ (score.m_footers[0].m_font.m_size, 10);   // 14 points of a 4.x file: × 0.7
        std::vector<juce::String> pageTexts;
        for (CBarItem* item : score.m_pPageItems->GetLiveRecords())
            if (item->GetType() == PAGETEXT_OBJ)
                pageTexts.push_back (static_cast<CText&> (*item).GetText());
        EXPECT_EQ (pageTexts, std::vector<juce::String> { "Act #x" });
        EXPECT_STREQ (score.m_titles[0].m_lines[0], "Sonata");
        EXPECT_EQ (score.m_titles[0].m_fonts[0].m_size, 15);   // 20 × 1.1, then × 0.7
        ASSERT_EQ (score.m_outputDevices.size(), 1u);
        EXPECT_EQ (score.m_outputDevices[0].name, "Old Synth");
        EXPECT_EQ (score.m_noteSpacing.m_widths[0][0], 150);
        ASSERT_EQ (score.m_fontMap.size(), 1u);                // code 64 of the old music font
        EXPECT_EQ (score.m_fontMap[0].m_char, 0x41);
        EXPECT_EQ (score.m_fontMap[0].m_xOffset, 50);
        EXPECT_EQ (gFileVersion, 0);          // the reading context is cleared
        EXPECT_FALSE (gReadingMacFile);

        const juce::File saved = m_folder.getChildFile (juce::String ("again") + NATIVE_EXTENSION);
        ASSERT_EQ (SaveScoreFile (score, saved), ERROR_NONE);
        CScore again;
        ASSERT_EQ (LoadScoreFile (again, saved), ERROR_NONE);
        EXPECT_EQ (again.GetNumTracks(), 1);
        EXPECT_EQ (again.GetNumBars(), 1);
        EXPECT_EQ (Items (again, 0, 0), Items (score, 0, 0));
        EXPECT_STREQ (again.m_titles[0].m_lines[0], "Sonata");
    }
}

// Damaged files fail with 3 or 10 or open what they hold, and never crash:
// every cut of the file, damaged list counts (also counts of more records
// than the file holds), and a file that ends where its chunks should.
TEST_F (BinaryScoreFileTest, DamagedFiles)
{
    TBigEndianBytes whole = Header ({});
    whole.Append (Body());
    for (std::size_t cut = 1; cut < whole.bytes.size(); ++cut)
    {
        TBigEndianBytes part;
        part.bytes.assign (whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t> (cut));
        CScore score;
        const TErrorCode code = Open (score, part);
        EXPECT_TRUE (code == ERROR_NONE || code == ERROR_INVALID_FILE || code == ERROR_CORRUPTED_FILE) << cut << " " << code;
    }

    struct TCase
    {
        const char* what;
        TBigEndianBytes body;
        TErrorCode code;
    };
    TBigEndianBytes noEnd = Body();
    noEnd.bytes.resize (noEnd.bytes.size() - 4);
    TBigEndianBytes wrongTag = Body();
    wrongTag.bytes[0] = 'X';
    const TCase cases[] = {
        { "track count -1", Body (-1), ERROR_CORRUPTED_FILE },
        { "track count 30000", Body (30000), ERROR_CORRUPTED_FILE },
        { "bar count -1", Body (1, -1), ERROR_CORRUPTED_FILE },
        // Counts whose records, measure contents and track-bars the rest of
        // the file cannot hold: a few bytes never make thousands of measures.
        { "bar count 30000", Body (1, 30000), ERROR_CORRUPTED_FILE },
        { "bar count 100", Body (1, 100), ERROR_CORRUPTED_FILE },
        { "wrong list tag", wrongTag, ERROR_INVALID_FILE },
        { "no end tag", noEnd, ERROR_NONE },
        { "chunk length past the end", WithChunkLength ("ZZZZ", 0x7FFFFFFF), ERROR_NONE },
        { "negative chunk length", WithChunkLength ("ZZZZ", -5), ERROR_NONE },
        { "font count 30000", WithChunkCount ("FNTS", 30000), ERROR_NONE },   // entries past the chunk are cleared
        { "font count -1", WithChunkCount ("FNTS", -1), ERROR_CORRUPTED_FILE },
        { "device count 30000", WithChunkCount ("ODEV", 30000), ERROR_CORRUPTED_FILE },
        { "device count -1", WithChunkCount ("ODEV", -1), ERROR_CORRUPTED_FILE },
        // Empty records read as nothing, not as the records after them.
        { "empty page and measure records", Body (1, 1, true), ERROR_NONE },
    };
    for (const TCase& c : cases)
    {
        TBigEndianBytes file = Header ({});
        file.Append (c.body);
        CScore score;
        EXPECT_EQ (Open (score, file), c.code) << c.what;
    }

    TBigEndianBytes notBinary;
    notBinary.Text ("STXX").Long (0);
    CScore score;
    EXPECT_EQ (Open (score, notBinary), ERROR_INVALID_FILE);
}

// The old Mac and version-2 files ask first: "Cancel" answers 1 and reads
// nothing, "Yes" goes on (to 3 for these files of an empty header), and
// while a file is only previewed nothing is asked.
TEST_F (BinaryScoreFileTest, WarningsBeforePartialReaders)
{
    gScoreFileLinks.askYesCancel = [] (const juce::String& title, const juce::String& line, const juce::String& line2) {
        return CAlert::AskYesCancel (title, line, line2);
    };
    const juce::String mac = "Warning: Opening old Mac files is not complete and only basic symbols can be read.\n"
                             "Staverly may even crash! Do you wish to continue?";
    const juce::String v2 = "Warning: Opening old version 2 files is not complete and only basic symbols can be read. ";
    struct TCase
    {
        const char* magic;
        int answer;
        bool preview;
        TErrorCode code;
        juce::StringArray asked;
    };
    const TCase cases[] = {
        { "STDC", 0, false, ERROR_CANCELLED, { mac } },
        { "STDC", 1, false, ERROR_INVALID_FILE, { mac } },
        { "STDC", 0, true, ERROR_INVALID_FILE, {} },
        { "STP0", 0, false, ERROR_CANCELLED, { v2 } },
        { "STP1", -1, false, ERROR_CANCELLED, { v2 } },
        { "STP1", 1, false, ERROR_INVALID_FILE, { v2 } },
        { "STP0", 0, true, ERROR_INVALID_FILE, {} },
        { "STSC", 0, false, ERROR_INVALID_FILE, {} },   // a header of length 0: no question
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (juce::String (c.magic) + " " + juce::String (c.answer) + (c.preview ? " preview" : ""));
        CAlert::Reset();
        CAlert::StartRecording();
        CAlert::SetRecordedAnswer (c.answer);
        gPreviewOpen = c.preview;
        TBigEndianBytes bytes;
        bytes.Text (c.magic).Long (0);
        CScore score;
        EXPECT_EQ (Open (score, bytes), c.code);
        gPreviewOpen = false;
        EXPECT_EQ (CAlert::GetRecorded(), c.asked);
        EXPECT_EQ (score.GetNumTracks(), 0);
    }
}
