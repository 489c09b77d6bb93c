// The MIDI file writer: header, conductor and track bytes, lyrics and long
// names, mute and solo, repeats unfolded, the round trip through our own
// reader, and the failures that must keep the old file.
//
// Scores are made by our MIDI import; the tracks are played by the real
// interpreter, except where a stand-in plays a fixed list of messages
// (the byte forms of lyrics and the failure paths).

#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CMidiFileWriter.h"
#include "devices/DevicePortLinks.h"
#include "audio/CScorePlayer.h"
#include "items/CTempo.h"
#include "interchange/MidiFileImport.h"
#include "interchange/MidiTrackConversion.h"
#include "model/items/AlertLinks.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/InstrumentList.h"
#include "support/CFontTestSetup.h"
#include "support/MidiFileBytes.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    juce::StringArray gWriterAlerts;

    // A note as the file holds it.
    struct TFileNote
    {
        int tick, pitch, length;
        bool operator== (const TFileNote& o) const { return tick == o.tick && pitch == o.pitch && length == o.length; }
    };

    // What one track of a written file holds, read back by our reader.
    struct TFileTrack
    {
        std::vector<TFileNote> notes;
        std::vector<std::pair<int, int>> tempos;       // tick, hundredths of a quarter per minute
        std::vector<std::pair<int, int>> meters;       // tick, numerator * 100 + denominator
        std::vector<std::pair<int, int>> keys;         // tick, sharps
        std::vector<std::pair<int, juce::String>> lyrics;
        juce::String name;
        bool runningStatus = false;                    // an event without its status byte
        bool ended = false;                            // FF 2F 00 last
    };

    std::vector<TFileTrack> ReadBack (const std::vector<std::uint8_t>& bytes)
    {
        std::vector<TFileTrack> tracks;
        CMidiFileReader reader;
        reader.InitMidiReader (nullptr);
        reader.SetMidiFileData (bytes.data(), bytes.size());
        TMidiFileHeader header;
        if (! reader.OpenMidiReader (header))
            return tracks;
        for (int n = 0; n < header.numTracks; ++n)
        {
            TFileTrack track;
            if (reader.SeekMidiTrack (n) == nullptr)
                break;
            TMIDIEvent event;
            event.Reset (1920);
            std::map<int, int> sounding;
            for (;;)
            {
                const std::uint8_t* before = reader.m_readPos;
                const bool more = reader.ReadMidiEvent (event);
                if (! more)
                {
                    const std::uint8_t* end = reader.m_readPos;
                    track.ended = event.IsEndOfTrack() && end - before >= 4 && end[-3] == 0xFF && end[-2] == 0x2F && end[-1] == 0;
                    break;
                }
                if (event.status >= 0x80 && event.status <= 0xEF)
                {
                    track.runningStatus = track.runningStatus || (event.data[-1] & 0x80) == 0;
                    const int kind = event.status & 0xF0;
                    if (kind == 0x90 && event.data2 > 0)
                        sounding[event.data1] = event.tick;
                    else if ((kind == 0x80 || kind == 0x90) && sounding.count (event.data1) != 0)
                    {
                        track.notes.push_back ({ sounding[event.data1], event.data1, event.tick - sounding[event.data1] });
                        sounding.erase (event.data1);
                    }
                }
                else if (event.status == 0xFF)
                {
                    if (event.metaType == 0x51 && event.length == 3)
                        track.tempos.emplace_back (event.tick, 600000000 / ((event.data[0] << 16) | (event.data[1] << 8) | event.data[2]) * 10);
                    else if (event.metaType == 0x58 && event.length == 4)
                        track.meters.emplace_back (event.tick, event.data[0] * 100 + (1 << event.data[1]));
                    else if (event.metaType == 0x59 && event.length == 2)
                        track.keys.emplace_back (event.tick, static_cast<std::int8_t> (event.data[0]));
                    else if (event.metaType == 0x05)
                        track.lyrics.emplace_back (event.tick, MidiTextToString (event));
                    else if (event.metaType == 0x03)
                        track.name = MidiTextToString (event);
                }
            }
            std::sort (track.notes.begin(), track.notes.end(),
                       [] (const TFileNote& a, const TFileNote& b) { return a.tick != b.tick ? a.tick < b.tick : a.pitch < b.pitch; });
            tracks.push_back (track);
        }
        return tracks;
    }

    // Whether the bytes appear in the data in this order, next to each other.
    bool Contains (const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& bytes)
    {
        return std::search (data.begin(), data.end(), bytes.begin(), bytes.end()) != data.end();
    }

    class MidiFileWriterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_fonts = std::make_unique<CFontTestSetup>();
            CopyInstrumentTable();
            gWriterAlerts.clear();
            gAlertLinks.showTitled = [] (const juce::String& title, const juce::String& text) { gWriterAlerts.add (title + ": " + text); };
            m_folder = TestEnvironment::MakeTempFolder ("midiwriter");
            m_target = m_folder.getChildFile ("out.mid");
        }
        void TearDown() override
        {
            CRawMemory::Reset();
            m_score.reset();
            m_fonts.reset();
            ResetProgramGlobals();
        }

        // A score made by importing the bytes (no dialog).
        void MakeScore (const std::vector<std::uint8_t>& bytes)
        {
            m_score = std::make_unique<CScore>();
            CMidiFileReader reader;
            reader.InitMidiReader (m_score.get());
            reader.SetMidiFileData (bytes.data(), bytes.size());
            auto import = std::make_unique<TMidiImport>();
            ASSERT_EQ (ImportMidiFile (*import, reader, "made.mid", false), 0);
        }

        std::vector<std::uint8_t> Written() const
        {
            juce::MemoryBlock block;
            m_target.loadFileAsData (block);
            const auto* p = static_cast<const std::uint8_t*> (block.getData());
            return std::vector<std::uint8_t> (p, p + block.getSize());
        }

        // Files of the folder other than the target.
        int StrayFiles() const
        {
            int n = 0;
            for (const auto& f : m_folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
                n += f != m_target ? 1 : 0;
            return n;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        std::unique_ptr<CScore> m_score;
        juce::File m_folder, m_target;
    };

    TMidiTrackBytes Conductor34()
    {
        return TMidiTrackBytes().Meta (0, 0x58, { 3, 2, 24, 8 }).Meta (0, 0x51, { 0x07, 0xA1, 0x20 }).End();
    }

    TMidiTrackBytes Melody (int channel, int first)
    {
        TMidiTrackBytes t;
        t.Event (0, { 0xC0 | channel, 0 });
        for (int i = 0; i < 3; ++i)
            t.NoteOn (0, channel, first + i).NoteOff (480, channel, first + i);
        return t.End();
    }

    // The stand-in interpreter: on its tick the scripted messages go to the hub.
    struct TScripted
    {
        int tick;
        std::function<void()> send;
    };
    std::vector<TScripted> gScript;
    int gScriptTick = 0;
    int gScriptEnd = 0;

    void InstallScriptedPlayer (int endTick)
    {
        gScriptEnd = endTick;
        gMidiExportPlayer.start = [] (CScore&, int) { gScriptTick = 0; };
        gMidiExportPlayer.atEnd = [] (CScore&) { return gScriptTick >= gScriptEnd; };
        gMidiExportPlayer.pack = [] {};
        gMidiExportPlayer.playDueEvents = [] {
            for (const auto& s : gScript)
                if (s.tick == gScriptTick)
                    s.send();
            ++gScriptTick;
        };
        gMidiExportPlayer.silence = [] (int) {};
    }
}

// The header, the conductor's meter and tempo, the instrument name of a
// track with a port, the end of every track, and no running status
// anywhere (real interpreter).
TEST_F (MidiFileWriterTest, HeaderConductorAndTrackBytes)
{
    MakeScore (MidiFileBytes (1, 480, { Conductor34(), Melody (0, 60), Melody (1, 48) }));
    m_score->GetTrack (0)->m_voices[0].deviceId = 0;
    m_score->GetTrack (1)->m_voices[0].deviceId = -1;
    gDevicePortLinks.getMidiOutputName = [] (int port, bool) { return "Port " + juce::String (port); };
    ASSERT_TRUE (ExportMidiFile (*m_score, m_target));
    const auto bytes = Written();
    EXPECT_TRUE (Contains (bytes, { 0xFF, 0x04, 0x06, 'P', 'o', 'r', 't', ' ', '0' }));
    int instrumentNames = 0;   // only the track with a port has one
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        instrumentNames += bytes[i] == 0xFF && bytes[i + 1] == 0x04 ? 1 : 0;
    EXPECT_EQ (instrumentNames, 1);
    const std::vector<std::uint8_t> header { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 3, 0x01, 0xE0 };
    ASSERT_GE (bytes.size(), header.size());
    EXPECT_TRUE (std::equal (header.begin(), header.end(), bytes.begin()));
    EXPECT_TRUE (Contains (bytes, { 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08 }));
    EXPECT_TRUE (Contains (bytes, { 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 }));

    const auto tracks = ReadBack (bytes);
    ASSERT_EQ (tracks.size(), 3u);
    for (const auto& track : tracks)
    {
        EXPECT_TRUE (track.ended);
        EXPECT_FALSE (track.runningStatus);
    }
    const std::vector<TFileNote> melody { { 0, 60, 480 }, { 480, 61, 480 }, { 960, 62, 480 } };
    EXPECT_EQ (tracks[1].notes, melody);
    EXPECT_EQ (tracks[2].notes.size(), 3u);
    EXPECT_TRUE (gWriterAlerts.isEmpty());
    EXPECT_EQ (StrayFiles(), 0);
}

// Muted tracks are not written; with all muted there is no file and no
// message; a soloed track is the only one written.
TEST_F (MidiFileWriterTest, MuteAndSoloChooseTheTracks)
{
    MakeScore (MidiFileBytes (1, 480, { Conductor34(), Melody (0, 60), Melody (1, 48) }));
    for (int t = 0; t < 2; ++t)
        m_score->GetTrack (t)->m_flags |= CTrack::MUTE;
    EXPECT_TRUE (ExportMidiFile (*m_score, m_target));
    EXPECT_FALSE (m_target.exists());
    EXPECT_TRUE (gWriterAlerts.isEmpty());

    m_score->GetTrack (0)->m_flags &= static_cast<std::uint8_t> (~CTrack::MUTE);
    m_score->GetTrack (1)->m_flags &= static_cast<std::uint8_t> (~CTrack::MUTE);
    m_score->GetTrack (1)->m_flags |= CTrack::SOLO;
    ASSERT_TRUE (ExportMidiFile (*m_score, m_target));
    const auto bytes = Written();
    EXPECT_EQ (bytes[11], 2);
    const auto tracks = ReadBack (bytes);
    ASSERT_EQ (tracks.size(), 2u);
    EXPECT_EQ (tracks[1].notes.front().pitch, 48);
}

// A repeated bar is written twice, at the same ticks in the conductor and
// the music track.
TEST_F (MidiFileWriterTest, RepeatsAreUnfolded)
{
    TMidiTrackBytes conductor;
    conductor.Meta (0, 0x58, { 4, 2, 24, 8 }).Meta (0, 0x51, { 0x07, 0xA1, 0x20 }).Meta (1920, 0x51, { 0x06, 0x1A, 0x80 }).End();
    TMidiTrackBytes music;
    music.NoteOn (0, 0, 60).NoteOff (960, 0, 60).NoteOn (960, 0, 62).NoteOff (960, 0, 62).End (960);
    MakeScore (MidiFileBytes (1, 480, { conductor, music }));
    ASSERT_EQ (m_score->GetNumBars(), 2);
    m_score->GetBar (1)->AddRepeat();   // an end repeat after bar 2: bars 1, 2, 1, 2
    m_score->m_settings.playRepeats = true;
    ASSERT_TRUE (ExportMidiFile (*m_score, m_target));
    const auto tracks = ReadBack (Written());
    ASSERT_EQ (tracks.size(), 2u);
    const std::vector<TFileNote> notes { { 0, 60, 960 }, { 1920, 62, 960 }, { 3840, 60, 960 }, { 5760, 62, 960 } };
    EXPECT_EQ (tracks[1].notes, notes);
    const std::vector<std::pair<int, int>> tempos { { 0, 12000 }, { 1920, 15000 }, { 3840, 12000 }, { 5760, 15000 } };
    EXPECT_EQ (tracks[0].tempos, tempos);
}

// Lyrics: joined and separate syllables and a word's end, a name of 300
// characters cut to 255 bytes with a two-byte length (stand-in interpreter).
TEST_F (MidiFileWriterTest, LyricsAndLongNames)
{
    MakeScore (MidiFileBytes (1, 480, { Conductor34(), Melody (0, 60) }));
    const std::string longName (300, 'n');
    gScript = {
        { 0, [] { gMidi->Lyric ("ab", true, false); } },
        { 10, [] { gMidi->Lyric ("ab", false, false); } },
        { 20, [] { gMidi->Lyric ("cd", true, true); } },
        { 30, [] { gMidi->SendShortMessage (0, 0, 0x90, 60, 100); } },
        { 40, [] { gMidi->SendShortMessage (0, 0, 0x80, 60, 0); } },
    };
    InstallScriptedPlayer (50);
    ASSERT_TRUE (ExportMidiFile (*m_score, m_target));
    const auto bytes = Written();
    EXPECT_TRUE (Contains (bytes, { 0x00, 0xFF, 0x05, 0x02, 'a', 'b', 0x0A, 0xFF, 0x05, 0x03, 'a', 'b', ' ' }));
    EXPECT_TRUE (Contains (bytes, { 0x0A, 0xFF, 0x05, 0x02, 'c', 'd', 0x00, 0xFF, 0x05, 0x00 }));
    const auto tracks = ReadBack (bytes);
    ASSERT_EQ (tracks.size(), 2u);
    const std::vector<TFileNote> note { { 30, 60, 10 } };
    EXPECT_EQ (tracks[1].notes, note);
    ASSERT_EQ (tracks[1].lyrics.size(), 4u);
    EXPECT_EQ (tracks[1].lyrics[1].second, "ab ");

    // A track name is at most 63 bytes in the score; the writer's own limit
    // for names is 255 bytes, written with a var-len length.
    CMidiFileWriter writer (*m_score);
    writer.WriteMidiText (0x03, juce::String (longName), CMidiFileWriter::MAX_NAME_BYTES);
    TMidiTrackBytes named;
    named.bytes = writer.GetEventBytes();
    EXPECT_TRUE (Contains (named.bytes, { 0x00, 0xFF, 0x03, 0x81, 0x7F, 'n' }));
    EXPECT_EQ (named.bytes.size(), 5u + 255u);
    const auto back = ReadBack (MidiFileBytes (1, 480, { named.End() }));
    ASSERT_EQ (back.size(), 1u);
    EXPECT_EQ (back[0].name, juce::String (longName.substr (0, 255)));
}

// Our writer and our reader agree: notes and a chord, a tempo change, 3/4,
// a key change, lyrics joined and not (real interpreter).
TEST_F (MidiFileWriterTest, RoundTripThroughOurReader)
{
    TMidiTrackBytes conductor;
    conductor.Meta (0, 0x58, { 3, 2, 24, 8 }).Meta (0, 0x51, { 0x07, 0xA1, 0x20 }).Meta (1440, 0x51, { 0x06, 0x1A, 0x80 });
    conductor.Meta (0, 0x59, { 1, 0 }).End (1440);
    TMidiTrackBytes upper;
    upper.Text (0, 0x03, "Upper").Text (0, 0x05, "Hel").NoteOn (0, 0, 72).NoteOn (0, 0, 76).NoteOff (960, 0, 72).NoteOff (0, 0, 76);
    upper.Text (480, 0x05, "lo ").NoteOn (0, 0, 79).NoteOff (1440, 0, 79).End();
    TMidiTrackBytes lower;
    lower.Text (0, 0x03, "Lower").Event (0, { 0xC1, 0 }).NoteOn (0, 1, 48).NoteOff (1440, 1, 48).NoteOn (0, 1, 50).NoteOff (1440, 1, 50).End();
    MakeScore (MidiFileBytes (1, 480, { conductor, upper, lower }));
    ASSERT_TRUE (ExportMidiFile (*m_score, m_target));
    const auto tracks = ReadBack (Written());
    ASSERT_EQ (tracks.size(), 3u);
    const std::vector<TFileNote> upperNotes { { 0, 72, 960 }, { 0, 76, 960 }, { 1440, 79, 1440 } };
    const std::vector<TFileNote> lowerNotes { { 0, 48, 1440 }, { 1440, 50, 1440 } };
    EXPECT_EQ (tracks[1].notes, upperNotes);
    EXPECT_EQ (tracks[2].notes, lowerNotes);
    EXPECT_EQ (tracks[1].name, "Upper");
    const std::vector<std::pair<int, int>> tempos { { 0, 12000 }, { 1440, 15000 } };
    EXPECT_EQ (tracks[0].tempos, tempos);
    ASSERT_FALSE (tracks[0].meters.empty());
    EXPECT_EQ (tracks[0].meters[0], std::make_pair (0, 304));
    ASSERT_FALSE (tracks[1].keys.empty());
    EXPECT_EQ (tracks[1].keys.back(), std::make_pair (1440, 1));
    const std::vector<std::pair<int, juce::String>> lyrics { { 0, "Hel" }, { 1440, "lo " } };
    EXPECT_EQ (tracks[1].lyrics, lyrics);
    EXPECT_TRUE (tracks[2].lyrics.empty());
}

// A target that cannot be replaced, or a folder that cannot be written,
// keeps the old file and leaves no temporary file; a refused buffer shows
// "Memory Error"; the hub, the playback mode, the play flags and "SendSync"
// are back as they were.
TEST_F (MidiFileWriterTest, FailuresKeepTheOldFileAndRestoreState)
{
    MakeScore (MidiFileBytes (1, 480, { Conductor34(), Melody (0, 60) }));
    gPrefs.m_sendSync = true;
    CMidi* hub = gMidi;
    const std::uint8_t flags = m_score->GetTrack (0)->m_flags;

    const juce::File folderTarget = m_folder.getChildFile ("folder.mid");
    ASSERT_TRUE (folderTarget.createDirectory());
    const juce::File blocker = m_folder.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("old"));
    struct TCase
    {
        const char* what;
        juce::File target;
        bool refuseMemory;
        const char* alert;
    };
    const TCase cases[] = {
        { "target is a folder", folderTarget, false, "File Write Error: Unknown Error" },
        { "folder is a file", blocker.getChildFile ("out.mid"), false, "File Write Error: Unknown Error" },
        { "buffer refused", m_target, true, "File Write Error: Memory Error" },
    };
    ASSERT_TRUE (m_target.replaceWithText ("old contents"));
    for (const TCase& c : cases)
    {
        gWriterAlerts.clear();
        if (c.refuseMemory)
            CRawMemory::FailAfter (0);
        EXPECT_FALSE (ExportMidiFile (*m_score, c.target)) << c.what;
        CRawMemory::Reset();
        EXPECT_EQ (gWriterAlerts, juce::StringArray (c.alert)) << c.what;
        EXPECT_TRUE (folderTarget.isDirectory());
        EXPECT_EQ (blocker.loadFileAsString(), "old");
        EXPECT_EQ (m_target.loadFileAsString(), "old contents");
        EXPECT_EQ (m_folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3) << c.what;
        EXPECT_EQ (gMidi, hub);
        EXPECT_EQ (gPlaybackMode, 0);
        EXPECT_TRUE (gPrefs.m_sendSync);
        EXPECT_EQ (m_score->GetTrack (0)->m_flags & ~CTrack::PLAY, flags & ~CTrack::PLAY);
        EXPECT_NE (m_score->GetTrack (0)->m_flags & CTrack::PLAY, 0);
    }
}

// Meters with their clicks, and a tempo mark of another beat converted to
// quarters: 6/8 with 60 dotted quarters is 9000, written as 666660 us.
TEST_F (MidiFileWriterTest, MetersAndTempoMarksOfOtherBeats)
{
    struct TCase
    {
        std::vector<int> meter;
        std::vector<std::uint8_t> bytes;
    };
    const TCase cases[] = { { { 3, 2 }, { 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08 } },
                            { { 6, 3 }, { 0xFF, 0x58, 0x04, 0x06, 0x03, 0x24, 0x08 } },
                            { { 2, 1 }, { 0xFF, 0x58, 0x04, 0x02, 0x01, 0x30, 0x08 } } };
    for (const TCase& c : cases)
    {
        TMidiTrackBytes conductor;
        conductor.Meta (0, 0x58, { static_cast<std::uint8_t> (c.meter[0]), static_cast<std::uint8_t> (c.meter[1]), 24, 8 }).End();
        MakeScore (MidiFileBytes (1, 480, { conductor, Melody (0, 60) }));
        ASSERT_TRUE (ExportMidiFile (*m_score, m_target));
        EXPECT_TRUE (Contains (Written(), c.bytes)) << c.meter[0] << "/" << (1 << c.meter[1]);
    }

    // A 6/8 bar whose tempo mark is changed to 60 dotted quarters.
    TMidiTrackBytes conductor;
    conductor.Meta (0, 0x58, { 6, 3, 36, 8 }).Meta (0, 0x51, { 0x07, 0xA1, 0x20 }).End();
    MakeScore (MidiFileBytes (1, 480, { conductor, Melody (0, 60) }));
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (m_score->GetBar (0)->FindItemAt (cursor, TEMPO_OBJ));
    auto& mark = static_cast<CTempo&> (*cursor);
    mark.m_displayedValue = 6000;
    mark.SetNoteHead (3);
    mark.SetFlag1 (CTempo::HAS_DOT, true);
    ASSERT_TRUE (ExportMidiFile (*m_score, m_target));
    EXPECT_TRUE (Contains (Written(), { 0xFF, 0x51, 0x03, 0x0A, 0x2C, 0x24 }));   // 666660
    const auto tracks = ReadBack (Written());
    ASSERT_FALSE (tracks[0].tempos.empty());
    EXPECT_EQ (tracks[0].tempos[0], std::make_pair (0, 9000));
}
