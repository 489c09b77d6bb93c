// The MIDI file reader and its first pass: rescaling, running status,
// slots with their names, keys, channels and karaoke, and damaged files
// that must be refused or cut without a read outside the data.

#include "interchange/TMidiImport.h"
#include "support/MidiFileBytes.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // A reader and a context over a file's bytes.
    struct TFirstPass
    {
        CMidiFileReader reader;
        std::unique_ptr<TMidiImport> import = std::make_unique<TMidiImport>();
        int result = -1;

        explicit TFirstPass (const std::vector<std::uint8_t>& bytes)
        {
            reader.InitMidiReader (nullptr);
            reader.SetMidiFileData (bytes.data(), bytes.size());
            result = BeginMidiImport (*import, reader);
        }
        const TMidiImportTrack& Slot (int s) const { return import->slots[static_cast<size_t> (s)]; }
    };

    TMidiTrackBytes Conductor() { return TMidiTrackBytes().End(); }

    // A reader over a file's bytes (kept by the caller), its header read and
    // its first track sought; false when either is refused.
    bool OpenFirstTrack (CMidiFileReader& reader, const std::vector<std::uint8_t>& bytes)
    {
        reader.InitMidiReader (nullptr);
        reader.SetMidiFileData (bytes.data(), bytes.size());
        TMidiFileHeader header;
        return reader.OpenMidiReader (header) && reader.SeekMidiTrack (0) != nullptr;
    }
}

// A format 0 file is split into one slot per used channel, named from the
// channel's program, or "Drums", or the drum channel's single key.
TEST (MidiFileReaderTest, FormatZeroSplitsByChannelAndNamesSlots)
{
    struct TCase
    {
        std::vector<int> drumKeys;
        const char* drumName;
    };
    const TCase cases[] = { { { 36, 38 }, "Drums" }, { { 38, 38 }, "Acoustic Snare" } };
    for (const TCase& c : cases)
    {
        TMidiTrackBytes track;
        track.Event (0, { 0xC0, 0 }).Event (0, { 0xC1, 40 });
        track.NoteOn (0, 0, 60).NoteOn (0, 1, 72);
        for (int key : c.drumKeys)
            track.NoteOn (0, 9, key).NoteOff (120, 9, key);
        track.NoteOff (0, 0, 60).NoteOff (0, 1, 72).End();
        TFirstPass pass (MidiFileBytes (0, 480, { track }));
        ASSERT_EQ (pass.result, 0);
        EXPECT_EQ (pass.import->slotCount, 3);
        EXPECT_EQ (pass.import->mapChannelsToStaves, 1);
        const char* names[] = { "Acoustic Grand Piano", "Violin", c.drumName };
        const int channels[] = { 0, 1, 9 };
        for (int s = 0; s < 3; ++s)
        {
            EXPECT_EQ (pass.Slot (s).GetName(), names[s]) << s;
            EXPECT_EQ (pass.Slot (s).channel, channels[s]);
            EXPECT_EQ (pass.Slot (s).sourceTrack, 0);
            EXPECT_EQ (pass.Slot (s).named, 1);
            EXPECT_EQ (pass.Slot (s).channels[0].used, 1);
        }
        EXPECT_EQ (pass.Slot (1).channels[0].program, 40);
        EXPECT_EQ (pass.Slot (0).channels[0].highest, 60);
    }
}

// A format 1 file of one track leaves no slot in use; slot 0 reads track 0.
TEST (MidiFileReaderTest, SingleTrackFormatOneLeavesNoSlot)
{
    TFirstPass pass (MidiFileBytes (1, 480, { TMidiTrackBytes().NoteOn (0, 0, 60).NoteOff (480, 0, 60).End() }));
    ASSERT_EQ (pass.result, 0);
    EXPECT_EQ (pass.import->slotCount, 0);
    EXPECT_EQ (pass.Slot (0).sourceTrack, 0);
}

// Every file tick becomes 480/division ticks, with the remainder carried
// so that no fraction is lost.
TEST (MidiFileReaderTest, RescalesDeltasExactly)
{
    struct TCase
    {
        int division, deltas, expectedTick;
    };
    const TCase cases[] = { { 96, 1, 5 }, { 1000, 1, 0 }, { 1000, 1000, 480 }, { 1000, 3, 1 }, { 7, 7, 480 } };
    for (const TCase& c : cases)
    {
        TMidiTrackBytes track;
        for (int i = 0; i < c.deltas; ++i)
            track.Event (1, { 0xB0, 10, 64 });
        track.End();
        const auto bytes = MidiFileBytes (0, c.division, { track });
        CMidiFileReader reader;
        ASSERT_TRUE (OpenFirstTrack (reader, bytes));
        TMIDIEvent event;
        event.Reset (1920);
        int read = 0;
        while (read < c.deltas && reader.ReadMidiEvent (event))
            ++read;
        EXPECT_EQ (read, c.deltas);
        EXPECT_EQ (event.tick, c.expectedTick) << "division " << c.division << " deltas " << c.deltas;
        EXPECT_FALSE (reader.ReadMidiEvent (event));
        EXPECT_TRUE (event.IsEndOfTrack());
    }
}

// Reading ahead gives the tick of the track's last event (rescaled, or
// where a track without its end runs out) and leaves the reader where it
// stood: the next event read is the one that was due, with the running
// status it was due with, although a status later in the track changed it.
TEST (MidiFileReaderTest, ReadLastTickLeavesPlaceAndRunningStatus)
{
    TMidiTrackBytes first;
    first.NoteOn (0, 1, 60).Event (240, { 62, 0 }).End (240);
    TMidiTrackBytes second;
    second.Event (0, { 64, 90 }).Event (10, { 0xC2, 5 }).Event (1000, { 0xB2, 7, 100 });   // no end: the data runs out
    const auto bytes = MidiFileBytes (1, 240, { first, second });
    CMidiFileReader reader;
    ASSERT_TRUE (OpenFirstTrack (reader, bytes));

    TMIDIEvent event;
    event.Reset (1920);
    ASSERT_TRUE (reader.ReadMidiEvent (event));
    EXPECT_EQ (reader.ReadLastTick(), 960);
    ASSERT_TRUE (reader.ReadMidiEvent (event));
    EXPECT_EQ (event.tick, 480);
    EXPECT_EQ (event.status, 0x91);
    EXPECT_EQ (event.data1, 62);
    EXPECT_FALSE (reader.ReadMidiEvent (event));
    EXPECT_EQ (event.tick, 960);

    ASSERT_NE (reader.SeekMidiTrack (1), nullptr);
    EXPECT_EQ (reader.ReadLastTick(), 2020);
    event.Reset (1920);
    ASSERT_TRUE (reader.ReadMidiEvent (event));
    EXPECT_EQ (event.status, 0x91);
    EXPECT_EQ (event.data1, 64);
    EXPECT_EQ (event.data2, 90);
    int read = 1;
    while (reader.ReadMidiEvent (event))
        ++read;
    EXPECT_EQ (read, 3);
    EXPECT_EQ (event.tick, 2020);
}

// Running status carries from one track of a file into the next, but
// never from one file into another.
TEST (MidiFileReaderTest, RunningStatusSpansTracksOfOneFileOnly)
{
    TMidiTrackBytes first;
    first.NoteOn (0, 1, 60).Event (480, { 62, 0 }).End();
    TMidiTrackBytes second;
    second.Event (0, { 64, 90 }).Event (480, { 64, 0 }).End();
    const auto bytes = MidiFileBytes (1, 480, { Conductor(), first, second });
    TFirstPass pass (bytes);
    ASSERT_EQ (pass.result, 0);
    EXPECT_EQ (pass.Slot (1).channels[1].noteOns, 1);
    EXPECT_EQ (pass.Slot (1).channels[1].highest, 64);
    EXPECT_EQ (pass.Slot (0).channels[1].noteOns, 1);   // 62 rides on the note-on status with velocity 0

    // The same reader given a file whose track starts with a data byte.
    TMidiTrackBytes lone;
    lone.Event (0, { 64, 90 }).End();
    const auto other = MidiFileBytes (0, 480, { lone });
    pass.reader.SetMidiFileData (other.data(), other.size());
    ASSERT_EQ (BeginMidiImport (*pass.import, pass.reader), 0);
    EXPECT_EQ (pass.import->pitchClassCounts[4], 0);
}

// A key signature at tick 0 of the first track is every slot's key.
TEST (MidiFileReaderTest, FirstTrackKeyGivesEverySlotItsCode)
{
    const std::pair<int, int> cases[] = { { -2, 2 }, { 3, 10 }, { 0, 0 }, { 9, 0 }, { -8, 0 } };
    for (const auto& [sharps, code] : cases)
    {
        TMidiTrackBytes conductor;
        conductor.Meta (0, 0x59, { static_cast<std::uint8_t> (sharps), 0 }).End();
        TFirstPass pass (MidiFileBytes (1, 480, { conductor, TMidiTrackBytes().End(), TMidiTrackBytes().End() }));
        ASSERT_EQ (pass.result, 0);
        EXPECT_EQ (pass.Slot (0).key, code) << sharps;
        EXPECT_EQ (pass.Slot (1).key, code) << sharps;
    }
}

// "@K" at tick 0 of a music track starts karaoke: later "@" texts leave the
// name alone and plain texts mark the slot as carrying lyrics.
TEST (MidiFileReaderTest, KaraokeTextsMarkLyricsWithoutRenaming)
{
    TMidiTrackBytes words;
    words.Text (0, 0x01, "@KMIDI KARAOKE FILE").Text (0, 0x01, "@LENGL").Text (0, 0x01, "@TSong");
    words.Text (480, 0x01, "Hel").Text (120, 0x01, "lo").End();
    TMidiTrackBytes melody;
    melody.Text (0, 0x03, "Melody").NoteOn (0, 0, 60).NoteOff (480, 0, 60).End();
    TFirstPass pass (MidiFileBytes (1, 480, { Conductor(), words, melody }));
    ASSERT_EQ (pass.result, 0);
    EXPECT_TRUE (pass.reader.m_karaoke);
    EXPECT_EQ (pass.Slot (0).GetName(), "Lyrics");
    EXPECT_EQ (pass.Slot (0).named, 0);
    EXPECT_EQ (pass.Slot (0).lyrics, 1);
    EXPECT_EQ (pass.Slot (1).GetName(), "Melody");
    EXPECT_EQ (pass.Slot (1).lyrics, 0);
}

// Names: a track name (31 characters at most), a notes-only track keeps
// "Track n", a drum track on channel 10 without a name is "Drums".
TEST (MidiFileReaderTest, SlotNamesFromFileOrChannel)
{
    TMidiTrackBytes named;
    named.Text (0, 0x03, std::string (40, 'x')).NoteOn (0, 0, 60).NoteOff (10, 0, 60).End();
    TMidiTrackBytes plain;
    plain.NoteOn (0, 2, 60).NoteOff (10, 2, 60).End();
    TMidiTrackBytes drums;
    drums.NoteOn (0, 9, 36).NoteOn (0, 9, 42).End();
    TMidiTrackBytes strings;
    strings.Event (0, { 0xC4, 48 }).NoteOn (0, 4, 60).End();
    TFirstPass pass (MidiFileBytes (1, 480, { Conductor(), named, plain, drums, strings }));
    ASSERT_EQ (pass.result, 0);
    EXPECT_EQ (pass.Slot (0).GetName(), juce::String::repeatedString ("x", 31));
    EXPECT_EQ (pass.Slot (1).GetName(), "Track 2");
    EXPECT_EQ (pass.Slot (1).named, 0);
    EXPECT_EQ (pass.Slot (2).GetName(), "Drums");
    EXPECT_EQ (pass.Slot (3).GetName(), "String Ensemble 1");
    EXPECT_EQ (pass.Slot (3).filePosition, 3);
    EXPECT_EQ (pass.Slot (2).sourceTrack, 3);
}

// Bars are counted with the first track's meters; the note list holds the
// first music track's notes with their lengths, those still sounding at the
// end closed there; a longer header moves the first track on.
TEST (MidiFileReaderTest, BarsAndNoteList)
{
    TMidiTrackBytes conductor;
    conductor.Meta (0, 0x58, { 3, 2, 24, 8 }).End();
    TMidiTrackBytes music;
    music.NoteOn (0, 0, 60).NoteOn (0, 0, 64).NoteOff (480, 0, 60).NoteOff (240, 0, 64);
    music.NoteOn (2160, 0, 67).End (1440);
    TFirstPass pass (MidiFileBytes (1, 480, { conductor, music }, 8));
    ASSERT_EQ (pass.result, 0);
    EXPECT_EQ (pass.import->barCount, 3);   // the end at 4320 falls on a barline and opens no bar
    ASSERT_EQ (pass.import->noteList.GetCount(), 3);
    EXPECT_EQ (pass.import->noteList[0].length, 480);
    EXPECT_EQ (pass.import->noteList[1].length, 720);
    EXPECT_EQ (pass.import->noteList[2].tick, 2880);
    EXPECT_EQ (pass.import->noteList[2].bar, 2);
    EXPECT_EQ (pass.import->noteList[2].length, 1440);

    // A note that ends on the barline belongs to its bar; the next note
    // there opens the next one.
    TMidiTrackBytes ending;
    ending.NoteOn (0, 0, 60).NoteOff (1920, 0, 60).Event (0, { 0x90, 62, 0 }).End();
    EXPECT_EQ (TFirstPass (MidiFileBytes (1, 480, { Conductor(), ending })).import->barCount, 1);
    ending = {};
    ending.NoteOn (0, 0, 60).NoteOff (1920, 0, 60).NoteOn (0, 0, 62).End();
    EXPECT_EQ (TFirstPass (MidiFileBytes (1, 480, { Conductor(), ending })).import->barCount, 2);
}

// Damaged files: refused with 3, or cut where their bytes end, and never
// read outside the data (the sanitizers watch the reader's own copy).
TEST (MidiFileReaderTest, DamagedFilesAreRefusedOrCut)
{
    const auto good = MidiFileBytes (1, 480, { Conductor(), TMidiTrackBytes().NoteOn (0, 0, 60).End() });
    auto cut = [] (std::vector<std::uint8_t> b, size_t n) { b.resize (n); return b; };
    auto patched = [] (std::vector<std::uint8_t> b, size_t at, std::uint8_t v) { b[at] = v; return b; };
    struct TCase
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        int result;
    };
    const TCase cases[] = {
        { "shorter than a header", cut (good, 13), 3 },
        { "wrong magic", patched (good, 0, 'X'), 3 },
        { "format 2", patched (good, 9, 2), 3 },
        { "division 0", patched (patched (good, 12, 0), 13, 0), 3 },
        { "time-code division", patched (good, 12, 0xE7), 3 },
        { "format 1 with no tracks", MidiFileBytes (1, 480, {}), 3 },
        { "header only", cut (good, 14), 3 },
        { "first chunk header cut", cut (good, 18), 3 },
        { "second track sought past a cut chunk", cut (good, 22), 3 },
        { "chunk length past the end before a sought track", patched (good, 20, 0x7F), 3 },
        { "header length past the end", patched (good, 6, 0x7F), 3 },
        { "last track cut inside its event", cut (good, good.size() - 4), 0 },
        { "last chunk claims more than the file", patched (good, good.size() - 10, 0x40), 0 },
    };
    for (const TCase& c : cases)
    {
        TFirstPass pass (c.bytes);
        EXPECT_EQ (pass.result, c.result) << c.what;
    }
}

// Events that are too long, too short or out of range are ignored or end
// their track; the rest of the file is still read.
TEST (MidiFileReaderTest, BadEventsAreIgnoredOrEndTheTrack)
{
    struct TCase
    {
        const char* what;
        TMidiTrackBytes conductor;
        TMidiTrackBytes music;
        int barCount, channel, key, noteOns;
    };
    auto notes = [] (TMidiTrackBytes t) { return t.NoteOn (0, 0, 60).NoteOff (2000, 0, 60).End(); };
    const TCase cases[] = {
        { "five-byte var-len", Conductor(), TMidiTrackBytes().Event (0, { 0x90, 60, 90 }).Raw ({ 0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 62, 90 }).End(),
          1, 0, 0, 1 },
        { "short time signature", TMidiTrackBytes().Meta (0, 0x58, { 3, 2 }).End(), notes ({}), 2, 0, 0, 1 },
        { "time signature fourth byte 0", TMidiTrackBytes().Meta (0, 0x58, { 2, 2, 24, 0 }).Event (5760, { 0xB0, 1, 1 }).End(),
          notes ({}), 7, 0, 0, 1 },
        { "denominator power 9", TMidiTrackBytes().Meta (0, 0x58, { 3, 9, 24, 8 }).End(), notes ({}), 2, 0, 0, 1 },
        { "channel prefix 16", Conductor(), notes (TMidiTrackBytes().Meta (0, 0x20, { 16 })), 2, 0, 0, 1 },
        { "channel prefix 5", Conductor(), notes (TMidiTrackBytes().Meta (0, 0x20, { 5 })), 2, 5, 0, 1 },
        { "key of 9 sharps", Conductor(), notes (TMidiTrackBytes().Meta (0, 0x59, { 9, 0 })), 2, 0, 0, 1 },
        { "key meta without data", Conductor(), notes (TMidiTrackBytes().Meta (0, 0x59, {})), 2, 0, 0, 1 },
        { "meta length past the end", Conductor(), TMidiTrackBytes().NoteOn (0, 0, 60).Event (0, { 0xFF, 0x01, 0x7F, 'a' }), 1, 0, 0, 1 },
        { "system exclusive past the end", Conductor(), TMidiTrackBytes().NoteOn (0, 0, 60).Event (0, { 0xF0, 0x83, 0x00, 1 }), 1, 0, 0, 1 },
        { "note cut by the end", Conductor(), TMidiTrackBytes().NoteOn (0, 0, 60).Event (0, { 0x90, 62 }), 1, 0, 0, 1 },
        { "var-len cut by the end", Conductor(), TMidiTrackBytes().Event (0, { 0x90, 60, 90, 0x83 }), 1, 0, 0, 1 },
        { "data byte without a status", Conductor(), TMidiTrackBytes().Event (0, { 60, 90 }).End(), 1, 0, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        // The cut cases end the file with the music track, no end event after it.
        TFirstPass pass (MidiFileBytes (1, 480, { c.conductor, c.music }));
        ASSERT_EQ (pass.result, 0) << c.what;
        EXPECT_EQ (pass.import->barCount, c.barCount) << c.what;
        EXPECT_EQ (pass.Slot (0).channel, c.channel) << c.what;
        EXPECT_EQ (pass.Slot (0).key, c.key) << c.what;
        EXPECT_EQ (pass.Slot (0).channels[0].noteOns, c.noteOns) << c.what;
    }
}

// A huge delta neither overflows nor counts bars without end.
TEST (MidiFileReaderTest, HugeDeltasStayInRange)
{
    TMidiTrackBytes music;
    music.NoteOn (0, 0, 60).NoteOff (0x0FFFFFFF, 0, 60).NoteOn (0x0FFFFFFF, 0, 62).End();
    TFirstPass pass (MidiFileBytes (1, 1, { Conductor(), music }));
    ASSERT_EQ (pass.result, 0);
    EXPECT_LE (pass.import->barCount, 0x7FFF);
    EXPECT_EQ (pass.import->noteList[0].length, 0x7FFF);
}
