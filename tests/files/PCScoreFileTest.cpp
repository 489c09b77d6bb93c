// The version-2 score files, built byte by byte from their record layouts:
// a whole file opened through LoadScoreFile and saved again, the item
// conversions case by case, and damaged files that must fail cleanly.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "app/StartupFonts.h"
#include "files/CPCBarArray.h"
#include "files/CPCTrkBarArray.h"
#include "files/PCItemConversions.h"
#include "files/PCScoreFile.h"
#include "files/ScoreFileLinks.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "items/CDynamic.h"
#include "items/CEnding.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "items/CTextJumper.h"
#include "items/CTieType.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CBeam.h"
#include "model/score/CBeatChart.h"
#include "notation/CNote.h"
#include "notation/CRest.h"
#include "notation/TNoteMark.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ItemPicture.h"
#include "support/RawItems.h"
#include "support/StoredLyricLine.h"
#include "support/TestEnvironment.h"
#include "support/TrackBarContents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <tuple>
#include <vector>

namespace
{
    // The bytes of a version-2 file: little-endian values appended in order.
    struct TLittleEndianBytes
    {
        std::vector<std::uint8_t> bytes;

        TLittleEndianBytes& Byte (int v) { bytes.push_back (static_cast<std::uint8_t> (v)); return *this; }
        TLittleEndianBytes& Short (int v) { Byte (v); return Byte (v >> 8); }
        TLittleEndianBytes& Long (int v) { Short (v); return Short (v >> 16); }
        TLittleEndianBytes& Text (const char* t) { while (*t != 0) Byte (*t++); return *this; }
        TLittleEndianBytes& Zeros (int n) { bytes.insert (bytes.end(), static_cast<std::size_t> (n), 0); return *this; }
        // A text in a field of n bytes, zero-filled.
        TLittleEndianBytes& Field (const char* t, int n)
        {
            const std::size_t end = bytes.size() + static_cast<std::size_t> (n);
            Text (t);
            bytes.resize (end, 0);
            return *this;
        }
        TLittleEndianBytes& Append (const TLittleEndianBytes& other)
        {
            bytes.insert (bytes.end(), other.bytes.begin(), other.bytes.end());
            return *this;
        }
        int Size() const { return static_cast<int> (bytes.size()); }
    };

    // A stored length that is the body's own.
    constexpr int OWN_LENGTH = std::numeric_limits<int>::min();

    // A chunk: tag, 32-bit length (the body's own unless given), body.
    TLittleEndianBytes Chunk (const char* tag, const TLittleEndianBytes& body, int length = OWN_LENGTH)
    {
        TLittleEndianBytes c;
        c.Text (tag).Long (length != OWN_LENGTH ? length : body.Size());
        return c.Append (body);
    }

    // A list or section header: tag, a value, the count, a 32-bit value.
    TLittleEndianBytes ListHeader (int count, int size = 0)
    {
        TLittleEndianBytes h;
        return h.Text ("LIST").Short (0).Short (count).Long (size);
    }

    // An item record of the old layout: length, type, a byte, flags (bit 1
    // mute), the voice byte (bit 4 hidden, bits 5-7 voice), clock, slot, body.
    TLittleEndianBytes OldItem (int type, int clock, int slot, const TLittleEndianBytes& body, int flags = 0, int voiceByte = 0)
    {
        TLittleEndianBytes r;
        r.Short (10 + body.Size()).Byte (type).Byte (0).Byte (flags).Byte (voiceByte).Short (clock).Short (slot);
        return r.Append (body);
    }

    // Old mark records of the given codes.
    TLittleEndianBytes OldMarks (const std::vector<int>& codes)
    {
        TLittleEndianBytes marks;
        for (int code : codes)
            marks.Short (TNoteMark::FIXED_SIZE).Byte (code).Byte (0).Short (0).Short (0).Zeros (TNoteMark::FIXED_SIZE - 8);
        return marks;
    }

    // A quarter note of one head at a pitch, with old mark records behind it.
    TLittleEndianBytes OldNote (int clock, int pitch, const std::vector<int>& markCodes = {}, int slot = 0)
    {
        TLittleEndianBytes body;
        // Rhythm bytes in the old bit order: the value 3 in the low nibble,
        // the mark count in bits 4-6.
        body.Byte (0).Byte (0).Byte (0).Byte (3 | (static_cast<int> (markCodes.size()) << 4));
        body.Byte (0).Byte (0).Byte (0).Byte (1);
        body.Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (0).Byte (pitch);
        body.Byte (64).Byte (64).Byte (0).Byte (0).Short (480).Short (0);
        body.Append (OldMarks (markCodes));
        return OldItem (ItemTypeCode (NOTE_OBJ), clock, slot, body);
    }

    // A quarter rest of the old layout at a clock: its position, the byte of
    // link bits (0-4) and staff (5-7), a padding byte, then its marks.
    TLittleEndianBytes OldRest (int clock, int position = 0, int linksAndStaff = 0, const std::vector<int>& markCodes = {})
    {
        TLittleEndianBytes body;
        body.Byte (0).Byte (0).Byte (0).Byte (3 | (static_cast<int> (markCodes.size()) << 4));
        body.Short (position).Byte (linksAndStaff).Byte (0).Append (OldMarks (markCodes));
        return OldItem (ItemTypeCode (REST_OBJ), clock, 256, body);
    }

    // A lyric naming a line of the file's lyric lines and a syllable of it.
    TLittleEndianBytes V2Lyric (int clock, int slot, int line, int syllable)
    {
        TLittleEndianBytes body;
        body.Byte (0).Zeros (7).Short (line).Short (syllable).Short (0).Zeros (CLyric::RECORD_LENGTH - 20 - 14);
        return OldItem (ItemTypeCode (LYRIC_OBJ), clock, slot, body);
    }

    // A lyric line as the file stores it: the current record without its
    // class slot, its length counting from the length field.
    TLittleEndianBytes V2LyricLine()
    {
        const RawItems::TBytes bytes = StoredLyricLine::SunShine();
        TLittleEndianBytes stored;
        stored.Short (static_cast<int> (bytes.size()) - 8);
        stored.bytes.insert (stored.bytes.end(), bytes.begin() + 10, bytes.end());
        return stored;
    }

    // The end item of a track-bar.
    TLittleEndianBytes OldEnd()
    {
        return OldItem (255, 0, 0, {});
    }

    // What the tests vary in a file.
    struct TFileValues
    {
        int tracks = 3;
        int pages = 1;
        int systems = 1;
        int bars = 12;
        int staffTop = 600;
        int firstVolume = 255;
        int footerStated = 200;    // the first footer's stated text length
        int footerStored = 200;    // and the bytes of it in the file
        int trkBarSize = OWN_LENGTH;   // the stored size of track-bar (0, 0)
        int junkLength = OWN_LENGTH;   // the stored length of the chunk before "TITL"
        bool withTitles = true;
        // Counts "SCOR" states instead of those of the records written.
        int statedBars = OWN_LENGTH;
        int statedSystems = OWN_LENGTH;
        int systemBars = OWN_LENGTH;   // the system record's measure count
        int paperWidth = 10200;
    };

    // A track record of 240 bytes.
    TLittleEndianBytes TrackRecord (const char* name, int volume, int clef, int key)
    {
        TLittleEndianBytes r;
        r.Long (0).Long (0).Field (name, 32).Field ("", 32);
        r.Short (0).Short (0).Short (0).Short (0);
        r.Byte (0).Byte (0).Short ((2 << 1) << 8);          // two voices, a one-staff track
        r.Byte (0).Byte (0).Byte (96).Byte (36);
        r.Byte (clef).Byte (clef).Byte (key).Byte (100);
        r.Short (0x3F).Short (0).Zeros (8);                // the drawing flags of a new track
        for (int v = 0; v < 8; ++v)
            r.Short (0).Short (1).Byte (0).Byte (v).Byte (0).Byte (v == 0 ? volume : 100).Byte (0).Byte (0).Long (40);
        r.Zeros (8).Byte (36).Byte (5).Byte (2).Byte (0);  // stems; the first drum part, old head 5
        r.Short (0).Short (0).Byte (0).Zeros (3).Long (0);
        return r;
    }

    // A system record of 90 bytes and its staff records of 102 bytes.
    TLittleEndianBytes SystemRecord (int staves, int bars, int top)
    {
        TLittleEndianBytes r;
        r.Long (0).Long (0).Short (0).Short (0).Short (bars).Short (staves);
        r.Zeros (6).Short (120).Short (0).Short (-60).Zeros (6).Short (0).Zeros (16 + 4 + 2);
        r.Short (240).Zeros (6 + 16 + 4 + 4);
        for (int s = 0; s < staves; ++s)
        {
            r.Long (0).Long (s).Short (0).Byte (0).Byte (0).Byte (0).Byte (0).Short (0).Short (0).Short (0);
            r.Short (0).Short (0).Zeros (16);
            r.Zeros (40);                                    // no brackets
            for (int i = 0; i < 8; ++i)
                r.Short (500);
            r.Short (top).Long (0);
        }
        return r;
    }

    // A bar record of 114 bytes with a meter, then its bar-level items.
    TLittleEndianBytes BarRecord (int top, int bottom, const TLittleEndianBytes& items, int itemCount)
    {
        TLittleEndianBytes r;
        r.Long (0).Long (0).Short (0);
        r.Byte (top).Byte (bottom).Short (0).Short (0).Short (0).Short (0).Short (0);
        r.Byte (0).Byte (TMeter::FLAG2_SHOW_MAIN).Zeros (12);
        r.Short (120).Short (0).Short (0).Short (0).Short (0).Short (0).Zeros (12).Long (0).Zeros (12).Short (0);
        r.Byte (0).Byte (0).Short (0).Short (0).Zeros (28).Short (0);
        return r.Short (itemCount).Long (items.Size()).Append (items);
    }

    // An old jump of a kind with its target and text.
    TLittleEndianBytes OldJump (int kind, int target, const char* text)
    {
        TLittleEndianBytes body;
        body.Byte (kind).Byte (1).Byte (0).Byte (0).Short (0).Short (target).Short (0);
        body.Zeros (14).Short (3).Short (12).Byte (0).Byte (0).Zeros (4).Field (text, 32);
        return OldItem (ItemTypeCode (JUMPER_OBJ), 0, 0, body);
    }

    // The "TITL" chunk body: four blocks (the first titled), two headers and
    // two footers (the first with a text of a stated length, of which the
    // chunk holds the stored bytes; it ends there when they differ).
    TLittleEndianBytes TitleBody (int footerStated, int footerStored)
    {
        TLittleEndianBytes b;
        for (int block = 0; block < 4; ++block)
        {
            b.Byte (1).Byte (0).Short (0).Short (0).Short (0);
            for (int line = 0; line < 4; ++line)
            {
                if (block == 0 && line == 0)
                    b.Short (6).Text ("Sonata");
                else
                    b.Short (0);
                b.Short (3).Short (20).Byte (0).Byte (0);
            }
        }
        for (int text = 0; text < 4; ++text)
        {
            b.Byte (0).Byte (0).Short (1).Short (0).Short (0).Short (1).Short (0).Short (0);
            b.Short (text == 2 ? footerStated : 0);
            for (int i = 0; i < (text == 2 ? footerStored : 0); ++i)
                b.Byte ('a' + i % 26);
            if (text == 2 && footerStored != footerStated)
                break;
            b.Short (3).Short (10).Byte (0).Byte (0);
        }
        return b;
    }

    // A whole file: header, "SCOR", the lists, the sections, a chunk to skip
    // and the titles.
    TLittleEndianBytes WholeFile (const TFileValues& v)
    {
        TLittleEndianBytes header;
        header.Short (0x0210).Short (0x0200).Short (3).Short (150).Short (1).Zeros (8).Long (v.paperWidth).Long (13200).Zeros (4);
        TLittleEndianBytes file = Chunk ("STP1", header);

        TLittleEndianBytes score;
        score.Byte (0).Byte (1).Byte (0).Byte (0).Byte (1).Byte (0).Byte (2).Byte (0);
        score.Byte (0).Byte (0).Byte (0).Byte (100).Byte (0).Byte (0).Byte (0).Byte (0);
        score.Short (v.tracks).Short (v.pages).Short (v.statedSystems != OWN_LENGTH ? v.statedSystems : v.systems)
             .Short (v.statedBars != OWN_LENGTH ? v.statedBars : v.bars);
        file.Append (Chunk ("SCOR", score));

        file.Append (ListHeader (v.tracks));
        for (int t = 0; t < v.tracks; ++t)
            file.Append (TrackRecord (t == 0 ? "Fl\xfbte" : "Cello", t == 0 ? v.firstVolume : 100, t == 0 ? 0 : 1, 2));
        file.Append (ListHeader (v.pages));
        for (int p = 0; p < v.pages; ++p)
            file.Append (TLittleEndianBytes().Long (0).Long (p).Short (0).Short (v.systems).Zeros (64 - 12));
        file.Append (ListHeader (v.systems));
        for (int s = 0; s < v.systems; ++s)
            file.Append (SystemRecord (std::min (v.tracks, 3), v.systemBars != OWN_LENGTH ? v.systemBars : v.bars, v.staffTop));
        file.Append (ListHeader (v.bars));
        for (int b = 0; b < v.bars; ++b)
        {
            TLittleEndianBytes items;
            int count = 0;
            if (b == 0)
            {
                items.Append (OldItem (ItemTypeCode (BARNUMBER_OBJ), 0, 0, TLittleEndianBytes().Zeros (36)));
                items.Append (OldJump (3, 5, "Coda\xe9"));
                count = 2;
            }
            else if (b == 1)
            {
                items.Append (OldJump (8, 0, ""));
                count = 1;
            }
            file.Append (BarRecord (b == 0 ? 3 : 4, 4, items, count));
        }
        for (int t = 0; t < v.tracks; ++t)
        {
            file.Append (ListHeader (v.bars));
            for (int b = 0; b < v.bars; ++b)
            {
                TLittleEndianBytes items;
                if (t == 0 && b == 0)
                {
                    items.Append (OldNote (0, 60)).Append (OldRest (480));
                    // A clef record is not carried over.
                    items.Append (OldItem (ItemTypeCode (CLEF_OBJ), 960, 700, TLittleEndianBytes().Zeros (10)));
                    items.Append (OldNote (960, 64, {}, 512));
                    items.Append (V2Lyric (960, 512, 0, 2));
                }
                items.Append (OldEnd());
                file.Append (TLittleEndianBytes().Short (4).Short (0).Long (t == 0 && b == 0 && v.trkBarSize != OWN_LENGTH ? v.trkBarSize : items.Size()));
                file.Append (items);
            }
        }

        file.Append (ListHeader (0, 0));                     // page items
        const TLittleEndianBytes lyricLine = V2LyricLine();
        file.Append (ListHeader (1, lyricLine.Size())).Append (lyricLine);
        TLittleEndianBytes font;
        font.Short (3).Field ("Times", 32);
        file.Append (ListHeader (1, font.Size())).Append (font);
        file.Append (ListHeader (0, 0)).Append (ListHeader (0, 4)).Long (0);

        TLittleEndianBytes junk;
        junk.Long (0x01020304).Long (0x05060708);
        file.Append (Chunk ("JUNK", junk, v.junkLength));
        if (v.withTitles)
            file.Append (Chunk ("TITL", TitleBody (v.footerStated, v.footerStored)));
        return file;
    }

    class PCScoreFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            // The files hold no font set: the scores take a new score's,
            // whose text font the start-up finds.
            SetUpFirstFonts();
            CAlert::StartRecording();
            CAlert::SetRecordedAnswer (1);
            gScoreFileLinks.askYesCancel = [] (const juce::String& title, const juce::String& line, const juce::String& line2) {
                return CAlert::AskYesCancel (title, line, line2);
            };
            m_folder = TestEnvironment::MakeTempFolder ("pcscore");
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The bytes opened as a ".stv" file through the open operation.
        TErrorCode Open (CScore& score, const TLittleEndianBytes& bytes)
        {
            const juce::File file = m_folder.getChildFile ("old.stv");
            file.replaceWithData (bytes.bytes.data(), bytes.bytes.size());
            TestEnvironment::KeepOpenedFile (file, "version2-");
            return LoadScoreFile (score, file);
        }

        // The type code, clock and first pitch of each item of a track-bar.
        static std::vector<std::tuple<int, int, int>> Items (CScore& score, int t, int b)
        {
            return TrackBarContents::Items (score, t, b);
        }

        // The bar-level items of a measure other than its beat chart: type
        // code and text (jumps) or "" .
        static std::vector<std::pair<int, juce::String>> BarItems (CScore& score, int b)
        {
            std::vector<std::pair<int, juce::String>> out;
            for (CBarItem* item : score.GetBar (b)->GetItems()->GetLiveRecords())
            {
                const TItemType type = item->GetType();
                if (type == EOB_OBJ || type == BEATCHART_OBJ)
                    continue;
                juce::String text;
                if (type == TEXTJUMPER_OBJ)
                    text = static_cast<CTextJumper&> (*item).GetText();
                else if (type == ENDING_OBJ)
                    text = static_cast<CEnding&> (*item).GetText();
                out.emplace_back (ItemTypeCode (type), text);
            }
            return out;
        }

        juce::File m_folder;
    };
}

// A whole file opens with its structure, tracks, staves, meters, notes, bar
// items and titles; saved in the native format it opens again the same.
TEST_F (PCScoreFileTest, WholeFileOpensAndSurvivesASave)
{
    CScore score;
    ASSERT_EQ (Open (score, WholeFile ({})), ERROR_NONE);
    EXPECT_EQ (score.GetNumTracks(), 3);
    EXPECT_EQ (score.GetNumBars(), 12);
    EXPECT_EQ (gFileVersion, 0);                 // the reading context is cleared
    EXPECT_FALSE (gReadingPcFile);

    const CScore::TSettings& s = score.m_settings;
    EXPECT_TRUE (s.showMargins);
    EXPECT_TRUE (s.leftEdge);                    // stored 0: inverted
    EXPECT_TRUE (s.doubleBarAtEnd);              // stored 0: inverted
    EXPECT_TRUE (s.playRepeats);
    EXPECT_FALSE (s.separations);                // 2: the divider at the right
    EXPECT_TRUE (s.separationsRight);
    EXPECT_EQ (score.m_pageScale, 100);
    EXPECT_EQ (score.m_paper.width, 10200);

    const CTrack& flute = *score.GetTrack (0);
    EXPECT_STREQ (flute.m_name, "Fl\xc3\xbbte");  // 8-bit text made UTF-8
    EXPECT_EQ (flute.m_voices[0].volume, 96);    // 255 as stored
    EXPECT_EQ (score.GetTrack (1)->m_voices[0].volume, 100);
    EXPECT_EQ (flute.m_voices[1].channel, 1);
    EXPECT_EQ (flute.m_voices[0].pan, 64);
    EXPECT_EQ (flute.m_voices[0].patchId, -216); // program 40 with the upper bits set
    EXPECT_EQ (flute.m_numVoices, 2);
    EXPECT_EQ (flute.m_clef, 0);
    EXPECT_EQ (score.GetTrack (1)->m_clef, 1);
    EXPECT_EQ (flute.m_key, 2);
    EXPECT_EQ (flute.m_staffSize, 24);
    EXPECT_EQ (flute.m_drumMap[0].head, 10);     // old head 5
    EXPECT_NE (flute.m_uniqueId, score.GetTrack (1)->m_uniqueId);

    // The staff top of 600 is 500 now; the rows follow 600 apart.
    const CStaff& staff = (*score.GetLine (0)->GetStaves())[0];
    EXPECT_EQ (std::vector<int> (std::begin (staff.m_chordVOffsets), std::end (staff.m_chordVOffsets)),
               (std::vector<int> { 500, -100, -700, -1300 }));
    EXPECT_EQ (staff.m_lyricOffsets[0], 100);
    // The staves open with their track's clef and key.
    const CStaff& cello = (*score.GetLine (0)->GetStaves())[1];
    EXPECT_EQ (staff.m_clefs[0], 0);
    EXPECT_EQ (cello.m_clefs[0], 1);
    EXPECT_EQ (cello.m_key, 2);

    EXPECT_EQ (score.GetBar (0)->m_meter.m_topNum, 3);
    EXPECT_EQ (score.GetBar (1)->m_meter.m_topNum, 4);
    // The signature shows where it changes (the first measure's at the
    // system's opening).
    for (const int b : { 1, 2 })
        EXPECT_EQ (score.GetBar (b)->IsShowMeter(), b == 1) << b;
    EXPECT_EQ (score.GetBar (0)->m_tempo, 12000);

    using TItem = std::tuple<int, int, int>;
    EXPECT_EQ (Items (score, 0, 0), (std::vector<TItem> { TItem (ItemTypeCode (NOTE_OBJ), 0, 60),
                                                         TItem (ItemTypeCode (REST_OBJ), 480, 0),
                                                         TItem (ItemTypeCode (LYRIC_OBJ), 960, 0),
                                                         TItem (ItemTypeCode (NOTE_OBJ), 960, 64) }));
    // The lyric takes its syllable from the file's lyric line.
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
    {
        if (item->GetType() == LYRIC_OBJ)
        {
            EXPECT_EQ (static_cast<CLyric&> (*item).GetText(), juce::String::fromUTF8 ("shin\xc3\xa9"));
        }
    }
    using TBarItem = std::pair<int, juce::String>;
    EXPECT_EQ (BarItems (score, 0), (std::vector<TBarItem> { TBarItem (ItemTypeCode (TEXTJUMPER_OBJ), juce::String::fromUTF8 ("Coda\xc3\xa9")),
                                                             TBarItem (ItemTypeCode (BARNUMBER_OBJ), "") }));
    EXPECT_EQ (BarItems (score, 1), (std::vector<TBarItem> { TBarItem (ItemTypeCode (JUMPER_OBJ), "") }));
    EXPECT_NE (flute.m_staffFlags2 & CTrack::DRAW_BAR_NUMBERS, 0);
    // The marker's signs, which the old record has no font for, take a new
    // marker's music font.
    for (CBarItem* item : score.GetBar (0)->GetItems()->GetLiveRecords())
    {
        if (item->GetType() == TEXTJUMPER_OBJ)
        {
            EXPECT_EQ (static_cast<CTextJumper&> (*item).m_charFont.m_size, gMusicFont.m_size);
            EXPECT_GT (static_cast<CTextJumper&> (*item).m_charFont.m_size, 0);
        }
    }

    // The titles come from the chunk after the skipped one; the long footer
    // keeps 127 bytes.
    EXPECT_STREQ (score.m_titles[0].m_lines[0], "Sonata");
    EXPECT_EQ (std::strlen (score.m_footers[0].m_text), 127u);
    EXPECT_EQ (score.m_footers[0].m_font.m_size, 7);   // the binary files' fonts: 10 × 0.7

    const juce::File saved = m_folder.getChildFile (juce::String ("again") + NATIVE_EXTENSION);
    ASSERT_EQ (SaveScoreFile (score, saved), ERROR_NONE);
    CScore again;
    ASSERT_EQ (LoadScoreFile (again, saved), ERROR_NONE);
    EXPECT_EQ (again.GetNumTracks(), 3);
    EXPECT_EQ (again.GetNumBars(), 12);
    EXPECT_EQ (Items (again, 0, 0), Items (score, 0, 0));
    EXPECT_EQ (BarItems (again, 0), BarItems (score, 0));
    EXPECT_EQ (again.GetBar (0)->m_meter.m_topNum, 3);
    EXPECT_STREQ (again.m_titles[0].m_lines[0], "Sonata");
    EXPECT_STREQ (again.GetTrack (0)->m_name, flute.m_name);
    EXPECT_EQ (again.GetTrack (0)->m_voices[0].volume, 96);
}

// The open warns once before reading and builds the score's audio graph;
// while the file is only previewed it asks nothing and builds no graph.
TEST_F (PCScoreFileTest, PreviewAsksNothingAndBuildsNoGraph)
{
    int graphs = 0;
    gScoreFileLinks.showScoreGraph = [&graphs] (CScore&) { ++graphs; };
    for (const bool preview : { false, true })
    {
        SCOPED_TRACE (preview ? "preview" : "open");
        CAlert::Reset();
        CAlert::StartRecording();
        CAlert::SetRecordedAnswer (1);
        graphs = 0;
        gPreviewOpen = preview;
        CScore score;
        EXPECT_EQ (Open (score, WholeFile ({})), ERROR_NONE);
        gPreviewOpen = false;
        EXPECT_EQ (CAlert::GetRecorded().size(), preview ? 0 : 1);
        EXPECT_EQ (graphs, preview ? 0 : 1);
        EXPECT_EQ (score.GetNumBars(), 12);
    }
}

// The opened file draws: its systems, measures and the converted items of
// the first track (a picture beside the test program, looked at by hand).
TEST_F (PCScoreFileTest, OpenedFileDraws)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    SetUpFirstFonts();
    CAlert::StartRecording();
    CAlert::SetRecordedAnswer (1);
    CScore score;
    ASSERT_EQ (Open (score, WholeFile ({})), ERROR_NONE);
    gScore = &score;
    EXPECT_TRUE (ItemPicture::PaintFirstSystems (score, "version2_score.png", [] (CBarItem& item) { item.Draw(); }));
    gScore = nullptr;
}

// The item conversions: the header fields, the kinds carried over and
// those passed over, and each kind's own step.
TEST_F (PCScoreFileTest, ItemConversions)
{
    std::vector<std::uint8_t> room (CItemArray::LEGACY_SCRATCH_SIZE);
    auto& item = *reinterpret_cast<CBarItem*> (room.data());
    const auto convert = [&] (const TLittleEndianBytes& old) {
        std::fill (room.begin(), room.end(), std::uint8_t { 0 });
        return ConvertV2Item (old.bytes.data(), old.Size(), item, static_cast<int> (room.size()));
    };

    // Header: mute from bit 1 of the flag byte, hidden from bit 4 and the
    // voice from bits 5-7 of the next.
    ASSERT_TRUE (convert (OldItem (ItemTypeCode (DYNAMIC_OBJ), 240, 300, TLittleEndianBytes().Zeros (6).Short (402).Zeros (16), 0x02, 0x10 | (3 << 5))));
    EXPECT_EQ (item.GetClock(), 240);
    EXPECT_EQ (item.GetSlot(), 300);
    EXPECT_TRUE (item.IsMuted());
    EXPECT_TRUE (item.IsHidden());
    EXPECT_EQ (item.GetVoice(), 3);
    EXPECT_EQ (static_cast<CDynamic&> (item).m_index, 2);   // 402 − 400
    EXPECT_EQ (item.m_length, CDynamic::RECORD_LENGTH);

    struct TKind
    {
        const char* what;
        TLittleEndianBytes old;
        bool carried;
    };
    const TKind kinds[] = {
        { "clef", OldItem (ItemTypeCode (CLEF_OBJ), 0, 0, TLittleEndianBytes().Zeros (10)), false },
        { "key signature", OldItem (ItemTypeCode (KEYSIG_OBJ), 0, 0, TLittleEndianBytes().Zeros (10)), false },
        { "dynamic of no mark", OldItem (ItemTypeCode (DYNAMIC_OBJ), 0, 0, TLittleEndianBytes().Zeros (6).Short (430).Zeros (16)), false },
        { "record shorter than its header", TLittleEndianBytes().Short (6).Byte (ItemTypeCode (NOTE_OBJ)).Zeros (3), false },
        { "note", OldNote (0, 62), true },
        { "rest", OldRest (0), true },
    };
    for (const TKind& k : kinds)
        EXPECT_EQ (convert (k.old), k.carried) << k.what;

    // Marks: 48 becomes 7, 10 becomes 11, a jazz mark 80 becomes 70.
    ASSERT_TRUE (convert (OldNote (0, 60, { 48, 10, 80 })));
    CNote& note = static_cast<CNote&> (item);
    ASSERT_EQ (note.GetNumMarks(), 3);
    EXPECT_EQ (note.GetMark (0)->m_code, 7);
    EXPECT_EQ (note.GetMark (1)->m_code, 11);
    EXPECT_EQ (note.GetMark (2)->m_code, 70);
    EXPECT_EQ (note.GetValueIndex(), 3);
    EXPECT_EQ (note.m_length, note.GetMarksEnd());

    // A rest: its position, links and staff, and its marks where the
    // current rest keeps them (the old fermata 38 is 39 now).
    ASSERT_TRUE (convert (OldRest (0, -4, (2 << 5) | 0x03, { 38 })));
    CRest& rest = static_cast<CRest&> (item);
    EXPECT_EQ (rest.m_sPos, -4);
    EXPECT_EQ (rest.m_links, 0x03);
    EXPECT_EQ (rest.GetStaff(), 2);
    ASSERT_EQ (rest.GetNumMarks(), 1);
    EXPECT_EQ (rest.GetMark (0)->m_code, 39);
    EXPECT_EQ (rest.m_length, CRest::FIXED_SIZE + TNoteMark::FIXED_SIZE);

    // A mark count the record cannot hold drops the note.
    TLittleEndianBytes lying = OldNote (0, 60, { 48 });
    lying.bytes[13] = static_cast<std::uint8_t> (3 | (5 << 4));
    EXPECT_FALSE (convert (lying));

    // Spanners: a tie waits for its end slot, a glissando takes its curve.
    ASSERT_TRUE (convert (OldItem (ItemTypeCode (TIE_OBJ), 0, 0, TLittleEndianBytes().Zeros (32))));
    EXPECT_EQ (static_cast<CTieType&> (item).m_endSlot, 4096);
    ASSERT_TRUE (convert (OldItem (ItemTypeCode (GLISSANDO_OBJ), 0, 0, TLittleEndianBytes().Zeros (40))));
    const CTieType& gliss = static_cast<CTieType&> (item);
    EXPECT_EQ (std::vector<int> ({ gliss.m_startHOffset, gliss.m_startVOffset, gliss.m_endHOffset, gliss.m_endVOffset }),
               (std::vector<int> { 200, 50, -50, 50 }));

    // A beam's length comes from its levels, never more than the record holds.
    const auto beam = [] (int levels) {
        TLittleEndianBytes body;
        body.Zeros (2).Byte (levels).Zeros (CBeam::FIXED_SIZE + CBeam::LEVEL_SIZE - 20 - 3);
        return OldItem (ItemTypeCode (BEAM_OBJ), 0, 0, body);
    };
    for (const int levels : { 1, 5 })
    {
        ASSERT_TRUE (convert (beam (levels))) << levels;
        EXPECT_EQ (item.m_length, CBeam::FIXED_SIZE + CBeam::LEVEL_SIZE) << levels;
        EXPECT_EQ (static_cast<CBeam&> (item).m_numLevels, 1) << levels;
    }

    // An expression's vertical offset moves 100 toward zero, never past it.
    struct TShift { int stored; int expected; };
    for (const TShift s : { TShift { 150, 50 }, TShift { -130, -30 }, TShift { 40, 0 }, TShift { -60, 0 } })
    {
        TLittleEndianBytes body;
        body.Short (0).Short (s.stored).Zeros (60);
        ASSERT_TRUE (convert (OldItem (ItemTypeCode (EXPRESSION_OBJ), 0, 0, body))) << s.stored;
        EXPECT_EQ (static_cast<CExpression&> (item).m_vOffset, s.expected) << s.stored;
    }
}

// The bar-level items of a measure: the beat chart takes the place of the
// measure's own with its spaces rescaled, jumps become repeats, endings and
// markers by their kind with their texts made UTF-8, other kinds and
// records that cannot be are passed over.
TEST_F (PCScoreFileTest, BarItems)
{
    TLittleEndianBytes chart;
    chart.Short (2).Short (0).Short (512).Short (600).Short (0).Short (512).Short (512).Short (120).Short (960);
    TLittleEndianBytes lyingChart;
    lyingChart.Short (400).Zeros (8);
    TLittleEndianBytes chartPastTheBar;
    chartPastTheBar.Short (1).Short (30000).Short (512).Short (600).Short (0);
    struct TCase
    {
        const char* what;
        TLittleEndianBytes items;
        std::vector<std::pair<int, juce::String>> expected;
    };
    const auto item = [] (int type, const TLittleEndianBytes& body) { return OldItem (type, 0, 0, body); };
    const auto append = [] (TLittleEndianBytes a, const TLittleEndianBytes& b) { return a.Append (b); };
    const TCase cases[] = {
        { "repeat", OldJump (8, 0, ""), { { ItemTypeCode (JUMPER_OBJ), "" } } },
        { "first ending", OldJump (9, 1, "1.\xe9"), { { ItemTypeCode (ENDING_OBJ), juce::String::fromUTF8 ("1.\xc3\xa9") } } },
        { "final ending", OldJump (10, 1, "2."), { { ItemTypeCode (ENDING_OBJ), "2." } } },
        { "marker", OldJump (4, 7, "D.C."), { { ItemTypeCode (TEXTJUMPER_OBJ), "D.C." } } },
        { "a tempo mark is passed over", item (ItemTypeCode (TEMPO_OBJ), TLittleEndianBytes().Zeros (20)), {} },
        { "beat chart with more pulses than bytes", item (ItemTypeCode (BEATCHART_OBJ), lyingChart), {} },
        { "beat chart with a pulse past the bar", item (ItemTypeCode (BEATCHART_OBJ), chartPastTheBar), {} },
        { "odd length ends the walk", append (TLittleEndianBytes().Short (11).Byte (ItemTypeCode (JUMPER_OBJ)).Zeros (8), OldJump (8, 0, "")), {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        ASSERT_TRUE (score.BuildStructure (1, 2, 0));
        CPCBarArray::ConvertBarItems (score, *score.GetBar (0), c.items.bytes.data(), c.items.Size());
        EXPECT_EQ (BarItems (score, 0), c.expected);
    }

    CScore score;
    ASSERT_TRUE (score.BuildStructure (1, 2, 0));
    const TLittleEndianBytes items = append (item (ItemTypeCode (BEATCHART_OBJ), chart), OldJump (9, 1, "1."));
    EXPECT_EQ (CPCBarArray::ConvertBarItems (score, *score.GetBar (0), items.bytes.data(), items.Size()), 2);
    CBar& bar = *score.GetBar (0);
    bar.LinkItems();
    const CBeatChart* beats = bar.m_pBeatChart;
    ASSERT_NE (beats, nullptr);
    ASSERT_EQ (beats->GetNumPulses(), 2);
    EXPECT_EQ (beats->GetPulse (0).space, 500);   // 600 × 500 / 120 / 5
    EXPECT_EQ (beats->GetPulse (1).space, 100);
    EXPECT_EQ (beats->GetPulse (1).clock, 960);
    int charts = 0;
    for (CBarItem* record : bar.GetItems()->GetLiveRecords())
        charts += record->GetType() == BEATCHART_OBJ ? 1 : 0;
    EXPECT_EQ (charts, 1);
    const CBarItem* ending = bar.m_pEndingItem;
    ASSERT_NE (ending, nullptr);
    EXPECT_EQ (static_cast<const CEnding&> (*ending).m_targetBar, 1);
}

// Damaged files fail with 3 or 10 or open what they hold, and never crash:
// every cut of the file, counts and lengths that cannot be, and walks that
// must stop at the end of their bytes.
TEST_F (PCScoreFileTest, DamagedFiles)
{
    TFileValues small;
    small.tracks = 1;
    small.bars = 2;
    const TLittleEndianBytes whole = WholeFile (small);
    for (int cut = 1; cut < whole.Size(); ++cut)
    {
        TLittleEndianBytes part;
        part.bytes.assign (whole.bytes.begin(), whole.bytes.begin() + cut);
        CScore score;
        const TErrorCode code = Open (score, part);
        EXPECT_TRUE (code == ERROR_NONE || code == ERROR_INVALID_FILE || code == ERROR_CORRUPTED_FILE) << cut << " " << code;
        EXPECT_EQ (gFileVersion, 0) << cut;
    }

    struct TCase
    {
        const char* what;
        TFileValues values;
        TErrorCode code;
        int itemsInFirstBar;   // -1: not looked at
    };
    const auto with = [] (auto change) { TFileValues v; v.tracks = 1; v.bars = 2; change (v); return v; };
    const TCase cases[] = {
        { "track count -1", with ([] (TFileValues& v) { v.tracks = -1; }), ERROR_CORRUPTED_FILE, -1 },
        { "track count 30000", with ([] (TFileValues& v) { v.tracks = 30000; }), ERROR_CORRUPTED_FILE, -1 },
        { "bar count -1", with ([] (TFileValues& v) { v.bars = -1; }), ERROR_CORRUPTED_FILE, -1 },
        { "bar count 30000", with ([] (TFileValues& v) { v.statedBars = 30000; }), ERROR_CORRUPTED_FILE, -1 },
        { "page count -1", with ([] (TFileValues& v) { v.pages = -1; }), ERROR_CORRUPTED_FILE, -1 },
        { "system count 30000", with ([] (TFileValues& v) { v.statedSystems = 30000; }), ERROR_CORRUPTED_FILE, -1 },
        { "track-bar size past the end", with ([] (TFileValues& v) { v.trkBarSize = 0x7FFFFFFF; }), ERROR_INVALID_FILE, -1 },
        { "track-bar size -2", with ([] (TFileValues& v) { v.trkBarSize = -2; }), ERROR_INVALID_FILE, -1 },
        { "chunk length past the end", with ([] (TFileValues& v) { v.junkLength = 0x7FFFFFFF; }), ERROR_NONE, 4 },
        { "chunk length -5", with ([] (TFileValues& v) { v.junkLength = -5; }), ERROR_NONE, 4 },
        { "no titles", with ([] (TFileValues& v) { v.withTitles = false; }), ERROR_NONE, 4 },
        { "footer stated past the chunk", with ([] (TFileValues& v) { v.footerStated = 30000; v.footerStored = 10; }), ERROR_NONE, 4 },
        // The layout walks measures by a system's count and lays pages out by
        // the paper: a count below 0 fails the list, a sheet of 2^30 units is
        // not taken.
        { "system of -1 measures", with ([] (TFileValues& v) { v.systemBars = -1; }), ERROR_INVALID_FILE, -1 },
        { "system of more measures than the score", with ([] (TFileValues& v) { v.systemBars = 3; }), ERROR_INVALID_FILE, -1 },
        { "paper of 2^30 units", with ([] (TFileValues& v) { v.paperWidth = 1 << 30; }), ERROR_NONE, 4 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        EXPECT_EQ (Open (score, WholeFile (c.values)), c.code);
        if (c.code == ERROR_NONE && c.itemsInFirstBar >= 0)
        {
            EXPECT_EQ (static_cast<int> (Items (score, 0, 0).size()), c.itemsInFirstBar);
        }
    }

    // Item walks stop at a record whose length is odd, 0 or above 4096, and
    // at the end of their block: the items before are kept.
    struct TWalk
    {
        const char* what;
        int badLength;     // a bad record's length before the second note; -1: none
        int blockSize;     // the bytes the walk is given; -1 all
        int kept;
    };
    const TWalk walks[] = {
        { "length 0", 0, -1, 1 }, { "odd length", 7, -1, 1 }, { "length 5000", 5000, -1, 1 },
        { "block ends inside the second note", -1, 50, 1 }, { "whole block", -1, -1, 2 },
    };
    for (const TWalk& w : walks)
    {
        SCOPED_TRACE (w.what);
        TLittleEndianBytes items = OldNote (0, 60);
        if (w.badLength >= 0)
            items.Short (w.badLength).Byte (ItemTypeCode (NOTE_OBJ)).Zeros (7);
        items.Append (OldNote (480, 62)).Append (OldEnd());
        CScore score;
        ASSERT_TRUE (score.BuildStructure (1, 1, 0));
        const int size = w.blockSize >= 0 ? w.blockSize : items.Size();
        EXPECT_EQ (CPCTrkBarArray::ConvertTrkBarItems (*score.GetTrkBar (0, 0), items.bytes.data(), size), w.kept);
    }

    // The header and the score chunk must be there.
    TLittleEndianBytes noScore;
    noScore.Append (Chunk ("STP0", TLittleEndianBytes().Zeros (30))).Append (Chunk ("XXXX", TLittleEndianBytes().Zeros (30)));
    CScore score;
    EXPECT_EQ (Open (score, noScore), ERROR_INVALID_FILE);
    TLittleEndianBytes shortHeader = Chunk ("STP0", TLittleEndianBytes().Zeros (10));
    EXPECT_EQ (Open (score, shortHeader), ERROR_INVALID_FILE);
}

// Copies of a whole file with a few bytes replaced, drawn from a fixed seed
// of the framework's own generator (the same copies on every run): each
// opens with 0, 3 or 10 and no sanitizer report, and the reading context
// is cleared after it.
TEST_F (PCScoreFileTest, DamagedCopies)
{
    TFileValues small;
    small.tracks = 2;
    small.bars = 3;
    const TLittleEndianBytes whole = WholeFile (small);
    juce::Random random (1234);
    for (int round = 0; round < 1500; ++round)
    {
        TLittleEndianBytes bytes = whole;
        const int replaced = 1 + random.nextInt (6);
        for (int i = 0; i < replaced; ++i)
            bytes.bytes[static_cast<std::size_t> (random.nextInt (bytes.Size()))] = static_cast<std::uint8_t> (random.nextInt (256));
        CScore score;
        const TErrorCode code = Open (score, bytes);
        EXPECT_TRUE (code == ERROR_NONE || code == ERROR_INVALID_FILE || code == ERROR_CORRUPTED_FILE) << round << " " << code;
        EXPECT_EQ (gFileVersion, 0) << round;
    }
}
