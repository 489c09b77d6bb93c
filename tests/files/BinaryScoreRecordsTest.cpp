// The score-level chunks of the older binary score files, built byte by
// byte: output devices in their three forms, the title chunk with its
// headers and footers, plug-in states handed to a recording stand-in of the
// engine, the devices rebound after reading, and the title lines' order.

#include "app/ProgramGlobals.h"
#include "files/BinaryScoreRecords.h"
#include "files/ScoreFileLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "model/items/TemplatePreview.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScore.h"
#include "prefs/TNoteSpacing.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "support/TBigEndianBytes.h"

#include <gtest/gtest.h>

namespace
{
    // The bytes as a chunk of the tag.
    TBigEndianBytes RecordChunk (const char* tag, const TBigEndianBytes& body)
    {
        TBigEndianBytes chunk;
        chunk.Text (tag).Long (static_cast<int> (body.bytes.size()));
        return chunk.Append (body);
    }

    // A zero-padded 8-bit text field of n bytes.
    TBigEndianBytes& Field (TBigEndianBytes& b, const char* text, int n)
    {
        int i = 0;
        for (; text[i] != 0 && i < n; ++i)
            b.Byte (static_cast<std::uint8_t> (text[i]));
        for (; i < n; ++i)
            b.Byte (0);
        return b;
    }

    // Runs a reader; answers the code it threw, or 0.
    template <typename F>
    int CodeOf (F&& read)
    {
        try
        {
            read();
            return 0;
        }
        catch (const TError& e)
        {
            return e.m_code;
        }
    }

    class BinaryScoreRecordsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
        CScore m_score;
    };
}

// The device list in the form of each version: 32-byte names, 128-byte
// names, count-prefixed strings and the Mac records; 8-bit names become
// UTF-8; counts the chunk cannot hold fail as damaged.
TEST_F (BinaryScoreRecordsTest, OutputDevices)
{
    struct TCase
    {
        const char* what;
        int version;
        int release;
        bool mac;
        TBigEndianBytes body;
        int code;
        std::vector<std::pair<int, juce::String>> devices;
    };
    TBigEndianBytes v3;
    v3.Short (2).Short (5);
    Field (v3, "Synth \xE9", 32).Short (6);
    Field (v3, "Port B", 32);
    TBigEndianBytes v4;
    v4.Short (1).Short (7);
    Field (v4, "Long Name", 128);
    TBigEndianBytes v5;
    v5.Short (2).Short (8).Byte (3).Text ("abc").Short (9).Byte (2).Text ("de").Byte (0);
    TBigEndianBytes mac;
    mac.Short (0).Short (1).Long (0).Short (0x0104).Short (0).Short (0);
    Field (mac, "Mac Out", 32);
    TBigEndianBytes negative;
    negative.Short (-1);
    TBigEndianBytes tooMany;
    tooMany.Short (30000).Short (5).Byte (0).Byte (0);
    const TCase cases[] = {
        { "3.x, 32-byte names", 0x0300, 0, false, v3, 0, { { 5, juce::String::fromUTF8 ("Synth \xC3\xA9") }, { 6, "Port B" } } },
        { "4.x, 128-byte names", 0x0402, 0, false, v4, 0, { { 7, "Long Name" } } },
        { "4.16 release 1, 128-byte names", 0x0410, 1, false, v4, 0, { { 7, "Long Name" } } },
        { "5.x, counted strings", 0x0500, 0, false, v5, 0, { { 8, "abc" }, { 9, "de" } } },
        { "Mac form", 0x0300, 0, true, mac, 0, { { 4, "Mac Out" } } },
        { "count -1", 0x0500, 0, false, negative, ERROR_CORRUPTED_FILE, {} },
        { "count 30000", 0x0500, 0, false, tooMany, ERROR_CORRUPTED_FILE, {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        BeginBinaryRead (c.version, c.release, c.mac);
        m_score.m_outputDevices.clear();
        auto stream = RecordChunk ("ODEV", c.body).MakeStream();
        EXPECT_EQ (CodeOf ([&] { c.mac ? ReadMacOutputDevices (m_score, *stream) : ReadOutputDevicesChunk (m_score, *stream); }), c.code);
        std::vector<std::pair<int, juce::String>> read;
        for (const TOutputDevice& d : m_score.m_outputDevices)
            read.emplace_back (d.port, d.name);
        EXPECT_EQ (read, c.devices);
    }
}

namespace
{
    // One header or footer record in its "TITL" frame.
    TBigEndianBytes HeaderFooter (const std::string& text, int size)
    {
        TBigEndianBytes body;
        body.Short (0).Short (2).Short (120).Short (24).Short (1).Short (2).Short (3).Short (static_cast<int> (text.size()));
        for (char ch : text)
            body.Byte (static_cast<std::uint8_t> (ch));
        body.Short (3).Short (size).Byte (1).Byte (0);
        return RecordChunk ("TITL", body);
    }

    // One title block in its "TITL" frame: all pages, kind, offsets, then
    // four lines of text and font.
    TBigEndianBytes StoredTitleBlock (const char* first, int size)
    {
        TBigEndianBytes body;
        body.Byte (1).Byte (0).Short (0).Short (0).Short (0);
        for (int line = 0; line < 4; ++line)
        {
            const std::string text = line == 0 ? first : "";
            body.Short (static_cast<int> (text.size()));
            for (char ch : text)
                body.Byte (static_cast<std::uint8_t> (ch));
            body.Short (3).Short (size).Byte (0).Byte (0);
        }
        return RecordChunk ("TITL", body);
    }
}

// The eight records land in the four blocks, two headers and two footers; a
// text longer than its field keeps 127 bytes and the records after it read
// right; a 4.x title font of 20 points ends at 15 (22 after the title
// reader's step, then × 0.7 when the fonts are mapped).
TEST_F (BinaryScoreRecordsTest, TitleChunk)
{
    BeginBinaryRead (0x0420, 0, false);
    TBigEndianBytes bytes;
    bytes.Append (StoredTitleBlock ("Sonata", 20)).Append (StoredTitleBlock ("Slowly", 12)).Append (StoredTitleBlock ("J. Doe", 12)).Append (StoredTitleBlock ("", 10));
    const std::string longText (200, 'x');
    bytes.Append (HeaderFooter ("Caf\xE9", 10)).Append (HeaderFooter (longText, 10));
    bytes.Append (HeaderFooter ("Page #P", 14)).Append (HeaderFooter ("Last", 10));
    bytes.Text ("NEXT");
    auto stream = bytes.MakeStream();
    ReadTitleChunk (m_score, *stream);

    EXPECT_STREQ (m_score.m_titles[0].m_lines[0], "Sonata");
    EXPECT_STREQ (m_score.m_titles[2].m_lines[0], "J. Doe");
    EXPECT_EQ (m_score.m_headers[0].GetText(), juce::String::fromUTF8 ("Caf\xC3\xA9"));
    EXPECT_EQ (m_score.m_headers[0].m_justification, 2);
    EXPECT_EQ (m_score.m_headers[0].m_xOffset, 500);
    EXPECT_EQ (m_score.m_headers[0].m_allPages, 1);
    EXPECT_EQ (m_score.m_headers[0].m_startingPage, 2);
    EXPECT_EQ (m_score.m_headers[0].m_pageOffset, 3);
    EXPECT_EQ (m_score.m_headers[1].GetText(), juce::String (longText.substr (0, 127)));
    EXPECT_EQ (m_score.m_footers[0].GetText(), "Page #P");
    EXPECT_EQ (m_score.m_footers[0].m_font.m_size, 14);
    EXPECT_EQ (m_score.m_footers[1].GetText(), "Last");
    EXPECT_EQ (stream->ReadTag(), CBinStream::MakeTag ('N', 'E', 'X', 'T'));

    m_score.RemapBinaryFonts ({});
    EXPECT_EQ (m_score.m_titles[0].m_fonts[0].m_size, 15);
    EXPECT_EQ (m_score.m_footers[0].m_font.m_size, 10);
}

// A title font grows by a tenth as it is read, and a stored size whose
// tenth more leaves the 16-bit field keeps to the field's nearest end.
TEST_F (BinaryScoreRecordsTest, TitleFontSizesKeepToTheirField)
{
    struct TCase { int stored; int read; };
    const TCase cases[] = { { 20, 22 }, { 29788, 32766 }, { 32000, 32767 }, { -32000, -32768 }, { 32767, 32767 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.stored);
        CScore score;
        BeginBinaryRead (0x0420, 0, false);
        TBigEndianBytes bytes;
        for (int block = 0; block < 4; ++block)
            bytes.Append (StoredTitleBlock ("Sonata", c.stored));
        auto stream = bytes.MakeStream();
        ReadTitleChunk (score, *stream);
        EXPECT_EQ (score.m_titles[0].m_fonts[0].m_size, c.read);
        EXPECT_EQ (score.m_titles[3].m_fonts[0].m_size, c.read);
    }
}

// The lines of a block end ordered from the largest font down; empty lines
// stay where they are.
TEST_F (BinaryScoreRecordsTest, SortLinesBySize)
{
    struct TCase
    {
        std::vector<std::pair<const char*, int>> lines;
        std::vector<const char*> sorted;
    };
    const TCase cases[] = {
        { { { "a", 10 }, { "b", 12 }, { "c", 14 }, { "d", 16 } }, { "d", "c", "b", "a" } },
        { { { "a", 10 }, { "b", 20 }, { "", 30 }, { "d", 40 } }, { "b", "a", "", "d" } },
        { { { "a", 20 }, { "b", 20 }, { "c", 10 }, { "", 0 } }, { "a", "b", "c", "" } },
    };
    for (const TCase& c : cases)
    {
        TTextBlock block;
        for (int i = 0; i < 4; ++i)
        {
            std::strcpy (block.m_lines[i], c.lines[static_cast<std::size_t> (i)].first);
            block.m_fonts[i].m_size = static_cast<std::int16_t> (c.lines[static_cast<std::size_t> (i)].second);
        }
        block.SortLinesBySize();
        // Each line keeps its own font.
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_STREQ (block.m_lines[i], c.sorted[static_cast<std::size_t> (i)]) << i;
            for (const auto& [text, size] : c.lines)
                if (std::string (text) == block.m_lines[i])
                {
                    EXPECT_EQ (block.m_fonts[i].m_size, size) << i;
                }
        }
    }
}

// Tracks on an output this machine lacks play through port 0, keep their
// programs without bank bytes and lose their bank selects (controllers 0
// and 32, other controllers stay); tracks on a found output follow it;
// every track then sends its voice set-up; without a device list every
// track plays through port 0.
TEST_F (BinaryScoreRecordsTest, RebindDevices)
{
    ScoreFixture::Build (m_score, 3, 1, 1, 1);
    m_score.GetTrack (0)->SetVoiceDevices (5);
    m_score.GetTrack (1)->SetVoiceDevices (6);
    m_score.GetTrack (2)->SetVoiceDevices (5);
    m_score.GetTrack (0)->m_voices[0].patchId = 0x0102 << 8 | 40;
    m_score.GetTrack (1)->m_voices[0].patchId = 0x0102 << 8 | 40;
    auto controller = [] (int number) {
        auto record = RawItems::Record (CONTROLLER_OBJ, 20, 0, number, 0, 0);
        return record;
    };
    RawItems::Fill (*m_score.GetTrkBar (0, 0)->GetItems(), { controller (0), controller (32), controller (7) });
    m_score.m_outputDevices = { { 5, "Gone Synth" }, { 6, "Here Synth" } };
    static std::vector<std::pair<int, int>> sentPatches;   // device, patch
    sentPatches.clear();
    gTrackOutputLinks.sendPatch = [] (int device, int, int, int patchId) { sentPatches.emplace_back (device, patchId); };
    m_score.RebindBinaryDevices ([] (const juce::String& name) { return name == "Here Synth" ? 3 : -1; });
    // Each track then sends its voices' programs to where it now plays.
    EXPECT_NE (std::find (sentPatches.begin(), sentPatches.end(), std::make_pair (0, -216)), sentPatches.end());
    EXPECT_NE (std::find (sentPatches.begin(), sentPatches.end(), std::make_pair (3, 0x0102 << 8 | 40)), sentPatches.end());

    EXPECT_EQ (m_score.GetTrack (0)->m_voices[0].deviceId, 0);
    EXPECT_EQ (m_score.GetTrack (2)->m_voices[7].deviceId, 0);
    EXPECT_EQ (m_score.GetTrack (1)->m_voices[0].deviceId, 3);
    EXPECT_EQ (m_score.GetTrack (0)->m_voices[0].patchId, -216);           // program 40, bank bits all set
    EXPECT_EQ (m_score.GetTrack (1)->m_voices[0].patchId, 0x0102 << 8 | 40);
    std::vector<int> controllers;
    for (CBarItem* item : m_score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->GetType() == CONTROLLER_OBJ)
            controllers.push_back (item->m_slot);
    EXPECT_EQ (controllers, std::vector<int> { 7 });
    EXPECT_EQ (m_score.m_outputDevices[0].port, 0);
    EXPECT_EQ (m_score.m_outputDevices[1].port, 3);

    CScore bare;
    ScoreFixture::Build (bare, 2, 1, 1, 1);
    bare.GetTrack (1)->SetVoiceDevices (9);
    bare.RebindBinaryDevices ({});
    EXPECT_EQ (bare.GetTrack (1)->m_voices[0].deviceId, 0);
}

namespace
{
    // What the recording stand-in of the engine was asked.
    struct TPluginCalls
    {
        std::vector<std::tuple<int, int, bool>> bound;     // track number, port, replace
        std::vector<std::pair<int, juce::MemoryBlock>> states;   // node, bytes
    };
    TPluginCalls gPluginCalls;

    // The plug-in port's node: 40 + the plug-in index.
    int RecordBind (CTrack& track, int port, bool replace)
    {
        gPluginCalls.bound.emplace_back (track.m_number, port, replace);
        return port - 2000 + 40;
    }

    // A "VSTD" chunk of the tags, each followed by its bytes.
    TBigEndianBytes PluginChunk (const std::vector<std::pair<std::string, int>>& tags)
    {
        TBigEndianBytes body;
        for (const auto& [tag, bytes] : tags)
        {
            body.Text (tag.c_str());
            for (int i = 0; i < bytes; ++i)
                body.Byte (i + 1);
        }
        return RecordChunk ("VSTD", body);
    }
}

// A state after a "<VSTI" naming a known plug-in in slot 3 goes whole to
// the plug-in now feeding the track on port 2003; escapes in names are
// replaced; a first tag without its slot or length is passed over, and so
// is what a tag holds past 255 characters; a length past the body is cut
// to it; while previewing nothing happens.
TEST_F (BinaryScoreRecordsTest, PluginStates)
{
    gScoreFileLinks.findPluginByName = [] (const juce::String& name) { return name == "Piano" ? 5 : name == "A&B" ? 6 : -1; };
    gScoreFileLinks.setPluginNodeState = [] (int node, const juce::MemoryBlock& state) {
        gPluginCalls.states.emplace_back (node, state);
        return true;
    };
    gTrackOutputLinks.bindPort = RecordBind;

    struct TCase
    {
        const char* what;
        std::vector<std::pair<std::string, int>> tags;
        bool preview;
        std::vector<std::tuple<int, int, bool>> bound;
        std::vector<std::pair<int, int>> states;   // node, bytes given
    };
    const TCase cases[] = {
        { "piano in slot 3",
          { { "<Instruments Count=\"1\">", 0 }, { "<VSTI Name=\"Piano\" ID=\"9\" Slot=\"3\" Mute=\"0\">", 0 }, { "<Chunk Length=\"100\">", 100 } },
          false, { { 1, 2005, true } }, { { 45, 100 } } },
        { "escaped name", { { "<vsti Name=\"A&amp;B\" Slot=\"4\">", 0 }, { "<CHUNK Length=\"3\">", 3 } }, false, { { 2, 2006, true } }, { { 46, 3 } } },
        { "no slot, no length first", { { "<VSTI Name=\"Piano\">", 0 }, { "<Chunk>", 0 }, { "<VSTI Name=\"Piano\" Slot=\"3\">", 0 }, { "<Chunk>", 4 } },
          false, {}, {} },
        { "length past the body", { { "<VSTI Name=\"Piano\" Slot=\"3\">", 0 }, { "<Chunk Length=\"5000\">", 10 } }, false, { { 1, 2005, true } }, { { 45, 10 } } },
        // The tag stops at 255 characters, before its slot: a first "<VSTI"
        // without a slot names no track.
        { "a tag past 255 characters", { { "<VSTI Name=\"Piano\" ID=\"" + std::string (300, 'x') + "\" Slot=\"3\">", 0 }, { "<Chunk Length=\"4\">", 4 } },
          false, {}, {} },
        { "unknown plug-in", { { "<VSTI Name=\"Organ\" Slot=\"3\">", 0 }, { "<Chunk Length=\"4\">", 4 } }, false, {}, {} },
        { "previewing", { { "<VSTI Name=\"Piano\" Slot=\"3\">", 0 }, { "<Chunk Length=\"4\">", 4 } }, true, {}, {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        ScoreFixture::Build (score, 3, 1, 1, 1);
        score.GetTrack (1)->SetVoiceDevices (2003);
        score.GetTrack (2)->SetVoiceDevices (2004);
        gPluginCalls = {};
        gPreviewOpen = c.preview;
        TBigEndianBytes bytes = PluginChunk (c.tags);
        bytes.Text ("NEXT");
        auto stream = bytes.MakeStream();
        ReadPluginChunk (score, *stream);
        gPreviewOpen = false;
        EXPECT_EQ (stream->ReadTag(), CBinStream::MakeTag ('N', 'E', 'X', 'T'));
        EXPECT_EQ (gPluginCalls.bound, c.bound);
        std::vector<std::pair<int, int>> states;
        for (const auto& [node, block] : gPluginCalls.states)
            states.emplace_back (node, static_cast<int> (block.getSize()));
        EXPECT_EQ (states, c.states);
        if (! gPluginCalls.states.empty())
        {
            const auto* data = static_cast<const std::uint8_t*> (gPluginCalls.states[0].second.getData());
            EXPECT_EQ (data[0], 1);
            EXPECT_EQ (data[gPluginCalls.states[0].second.getSize() - 1], gPluginCalls.states[0].second.getSize());
        }
    }
}

// The note-spacing chunk: each width × 5; a short chunk leaves the rest.
TEST_F (BinaryScoreRecordsTest, NoteSpacing)
{
    TBigEndianBytes body;
    body.Short (20).Short (30);
    TNoteSpacing spacing;
    const std::int16_t kept = spacing.m_widths[0][2];
    auto stream = RecordChunk ("ALOT", body).MakeStream();
    ReadNoteSpacingChunk (spacing, *stream);
    EXPECT_EQ (spacing.m_widths[0][0], 100);
    EXPECT_EQ (spacing.m_widths[0][1], 150);
    EXPECT_EQ (spacing.m_widths[0][2], kept);
}
