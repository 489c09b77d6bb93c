// The seed maker: builds a few scores with the program's own operations,
// saves them, and writes the seeds of the harnesses:
//   OUT/native/   the saved ".stvx" files (fuzz_native_open)
//   OUT/text/     their inflated text (fuzz_inflated_text)
//   OUT/records/  each record of each text, with its target's byte in front
//                 (fuzz_record_readers)
//   OUT/musicxml/ the scores exported as MusicXML (fuzz_musicxml_import)
//   OUT/mxl/      each of those in a container (fuzz_mxl_import)
//   OUT/midi/     the scores written as Standard MIDI Files, and a few
//                 files built event by event (fuzz_midi_import)
//   OUT/old/      nothing of its own: old binary files named after OUT
//                 (fuzz_old_score_open)
//   OUT/soundfont/ small SoundFont 2 banks written byte by byte
//                 (fuzz_soundfont)
//   OUT/style/    the reference score's style (fuzz_score_style)
//   OUT/preset/   the reference score's tracks as presets, all in one file
//                 and each alone (fuzz_track_preset)
//   OUT/chords/   nothing of its own: chord libraries named after OUT, cut
//                 to their first chord types (fuzz_chord_library)
//   OUT/devices/  nothing of its own: device definitions named after OUT
//                 (fuzz_device_definitions)
// Native files named after OUT join the seeds the same way (the reference
// file and the hostile-file cases of the tests, for instance); MusicXML
// files (".xml", ".musicxml": the conformance suite) join the MusicXML
// seeds and, each in a container, the container seeds; containers (".mxl")
// join the container seeds; ".mid" files join the MIDI seeds and ".stv"
// or ".lrw" files the old binary seeds. An ".xml" file is sorted by its
// outer element: a "ChordLibrary", "ScoreStyle" or "Patches" joins the
// seeds of its harness, one with a "VSTNameDocument" or "Device" tag the
// device definition seeds, anything else the MusicXML seeds.
//
//   fuzz_make_seeds OUT [file.stvx|file.xml|file.mxl|file.mid|file.stv ...]

#include "FuzzSupport.h"

#include "audio/CMidiFileWriter.h"
#include "commands/CTrackPresets.h"
#include "commands/ScoreStyleFile.h"
#include "files/BuildNewScore.h"
#include "platform/CSafeXmlReader.h"
#include "files/ScoreXmlFile.h"
#include "interchange/CMusicXmlExport.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "support/MidiFileBytes.h"
#include "support/ReferenceScore.h"
#include "support/ScoreFixture.h"
#include "support/Sf2Builder.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace
{
    // The inflated text of a native file; empty when it is not one.
    juce::MemoryBlock InflatedText (const juce::File& file)
    {
        juce::MemoryBlock text;
        juce::FileInputStream in (file);
        if (! in.openedOk())
            return text;
        juce::GZIPDecompressorInputStream zip (&in, false, juce::GZIPDecompressorInputStream::zlibFormat);
        juce::MemoryOutputStream out (text, false);
        out.writeFromInputStream (zip, 64 * 1024 * 1024);
        out.flush();
        return text;
    }

    // The record seeds of one text: every target that is in the document.
    void WriteRecordSeeds (const juce::MemoryBlock& text, const juce::File& folder, const juce::String& stem)
    {
        const std::unique_ptr<juce::XmlElement> root = CSafeXmlReader::Parse (text);
        if (root == nullptr)
            return;
        const auto& targets = FuzzSupport::RecordTargets();
        for (size_t i = 0; i < targets.size(); ++i)
            if (const juce::XmlElement* record = FuzzSupport::FindRecord (*root, targets[i]))
            {
                juce::MemoryOutputStream seed;
                seed.writeByte (static_cast<char> (i));
                seed << record->toString (juce::XmlElement::TextFormat().withoutHeader());
                folder.getChildFile (stem + "-" + juce::String (static_cast<int> (i))).replaceWithData (seed.getData(), seed.getDataSize());
            }
    }

    // The three kinds of seed of one native file.
    void WriteSeeds (const juce::File& native, const juce::File& out)
    {
        const juce::String stem = native.getFileNameWithoutExtension();
        native.copyFileTo (out.getChildFile ("native").getChildFile (native.getFileName()));
        const juce::MemoryBlock text = InflatedText (native);
        out.getChildFile ("text").getChildFile (stem + ".xml").replaceWithData (text.getData(), text.getSize());
        WriteRecordSeeds (text, out.getChildFile ("records"), stem);
    }

    // A MusicXML text in a container of its own, as the containers of other
    // programs hold it.
    void WriteContainer (const juce::File& musicXml, const juce::File& container)
    {
        static const juce::String description = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<container>"
                                                "<rootfiles><rootfile full-path=\"score.xml\"/></rootfiles></container>\n";
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream (description.toRawUTF8(), description.getNumBytesAsUTF8(), true), 9,
                          "META-INF/container.xml", juce::Time());
        builder.addFile (musicXml, 9, "score.xml");
        container.deleteFile();
        juce::FileOutputStream out (container);
        builder.writeToStream (out, nullptr);
    }

    // The seeds of a MusicXML file or container.
    void WriteMusicXmlSeeds (const juce::File& file, const juce::File& out)
    {
        if (file.hasFileExtension ("mxl"))
        {
            file.copyFileTo (out.getChildFile ("mxl").getChildFile (file.getFileName()));
            return;
        }
        file.copyFileTo (out.getChildFile ("musicxml").getChildFile (file.getFileName()));
        WriteContainer (file, out.getChildFile ("mxl").getChildFile (file.getFileNameWithoutExtension() + ".mxl"));
    }

    // Exports a score as MusicXML into the scratch folder.
    juce::File Export (CScore& score, const juce::String& name)
    {
        const juce::File file = FuzzSupport::ScratchFile (name + ".musicxml");
        if (! ExportMusicXmlScore (score, file))
            std::fprintf (stderr, "could not export %s\n", name.toRawUTF8());
        return file;
    }

    // Writes a score as a Standard MIDI File among the MIDI seeds.
    void WriteMidi (CScore& score, const juce::File& out, const juce::String& name)
    {
        CMidiFileWriter writer (score);
        if (writer.WriteMidiFile (out.getChildFile ("midi").getChildFile (name + ".mid")) != 0)
            std::fprintf (stderr, "could not write %s as MIDI\n", name.toRawUTF8());
    }

    // Files the program's writer never makes: format 0 with running status
    // and every kind of meta event the import reads; format 1 of a
    // conductor track and two instruments, one of them drums, with a pick-up
    // and notes that overlap; a track that ends without its end event.
    void WriteBuiltMidi (const juce::File& out)
    {
        auto write = [&out] (const char* name, const std::vector<std::uint8_t>& bytes) {
            out.getChildFile ("midi").getChildFile (name).replaceWithData (bytes.data(), bytes.size());
        };

        TMidiTrackBytes single;
        single.Text (0, 0x03, "Seed").Text (0, 0x02, "Maker").Meta (0, 0x51, { 0x07, 0xA1, 0x20 })
            .Meta (0, 0x58, { 6, 3, 24, 8 }).Meta (0, 0x59, { 0xFD, 1 }).Event (0, { 0xC0, 24 })
            .NoteOn (0, 0, 60).Raw ({ 0x00, 64, 90 }).Text (0, 0x05, "la")
            .Event (240, { 0x80, 60, 0 }).Raw ({ 0x00, 64, 0 }).Event (0, { 0xB0, 7, 100 })
            .Event (0, { 0xE0, 0, 0x50 }).NoteOn (0, 0, 67).NoteOff (720, 0, 67).End();
        write ("format0-running-status.mid", MidiFileBytes (0, 240, { single }));

        TMidiTrackBytes conductor;
        conductor.Meta (0, 0x51, { 0x09, 0x27, 0xC0 }).Meta (0, 0x58, { 4, 2, 24, 8 })
            .Meta (1920, 0x51, { 0x06, 0x1A, 0x80 }).Meta (0, 0x58, { 3, 2, 24, 8 }).End();
        TMidiTrackBytes piano;
        piano.Text (0, 0x03, "Piano").Event (0, { 0xC0, 0 }).NoteOn (1440, 0, 72).NoteOn (240, 0, 76)
            .NoteOff (240, 0, 72).NoteOff (480, 0, 76).NoteOn (0, 0, 48, 40).NoteOff (1440, 0, 48).End();
        TMidiTrackBytes drums;
        drums.Text (0, 0x03, "Drums").NoteOn (1440, 9, 36).NoteOff (120, 9, 36).NoteOn (360, 9, 38)
            .NoteOff (120, 9, 38).NoteOn (0, 9, 42).NoteOff (60, 9, 42).End();
        write ("format1-three-tracks.mid", MidiFileBytes (1, 480, { conductor, piano, drums }));

        TMidiTrackBytes unended;
        unended.NoteOn (0, 1, 55).NoteOff (96, 1, 55).NoteOn (0, 1, 57);
        write ("track-without-end.mid", MidiFileBytes (1, 96, { unended }));
    }

    // Banks the built-in player must read: the looped sine alone; a bank of
    // two melodic presets and a drum kit over two samples, with global zones,
    // key and velocity ranges, an unlooped sample, envelopes, filter, pan,
    // tuning, an exclusive class and a root key override.
    void WriteSoundFonts (const juce::File& out)
    {
        using namespace Sf2Builder;
        auto write = [&out] (const char* name, const Bytes& bytes) {
            out.getChildFile ("soundfont").getChildFile (name).replaceWithData (bytes.data(), bytes.size());
        };
        write ("sine.sf2", SineBank().Build());

        TBank bank = SineBank();
        bank.name = "Seed Bank";
        for (int i = 0; i < 64; ++i)
            bank.data.push_back (static_cast<std::int16_t> ((i % 16 - 8) * 2000));
        TSample saw;
        saw.name = "Saw";
        saw.start = 100;
        saw.end = 164;
        saw.loopStart = 116;
        saw.loopEnd = 164;
        saw.rate = 22050;
        saw.key = 72;
        saw.correction = -12;
        bank.samples.push_back (saw);

        TInstrument split;
        split.name = "Split";
        split.zones.push_back ({ { Gen (8, 9000), Gen (9, 60), Gen (34, -6000), Gen (36, 1200), Gen (37, 200), Gen (38, -2400) } });
        split.zones.push_back ({ { Range (43, 0, 59), Range (44, 1, 90), Gen (17, -250), Gen (54, 1), Gen (53, 0) } });
        split.zones.push_back ({ { Range (43, 60, 127), Gen (51, -1), Gen (52, 37), Gen (58, 60), Gen (54, 3), Gen (53, 1) } });
        bank.instruments.push_back (split);
        TInstrument hit;
        hit.name = "Hit";
        hit.zones.push_back ({ { Range (43, 35, 40), Gen (57, 1), Gen (56, 0), Gen (48, 60), Gen (54, 0), Gen (53, 1) } });
        hit.zones.push_back ({ { Range (43, 41, 46), Gen (57, 1), Gen (46, 42), Gen (47, 100), Gen (53, 0) } });
        bank.instruments.push_back (hit);

        TPreset layered;
        layered.name = "Layered";
        layered.program = 5;
        layered.zones.push_back ({ { Gen (48, 30), Gen (17, 100) } });
        layered.zones.push_back ({ { Range (43, 0, 100), Gen (51, 12), Gen (41, 1) } });
        layered.zones.push_back ({ { Gen (41, 0) } });
        bank.presets.push_back (layered);
        TPreset split2;
        split2.name = "Split";
        split2.program = 40;
        split2.bank = 8;
        split2.zones.push_back ({ { Range (44, 64, 127), Gen (41, 1) } });
        bank.presets.push_back (split2);
        TPreset kit;
        kit.name = "Kit";
        kit.bank = 128;
        kit.zones.push_back ({ { Gen (41, 2) } });
        bank.presets.push_back (kit);
        write ("two-samples-ranges-kit.sf2", bank.Build());
    }

    // The reference score's style, and its tracks as presets: all in one
    // file, then the first two alone.
    void WriteStyleAndPresets (const juce::File& out)
    {
        CScore score;
        ReferenceScore::Build (score);
        if (const auto style = WriteScoreStyle (score, score))
            style->writeTo (out.getChildFile ("style").getChildFile ("reference.xml"));
        juce::Array<CTrack*> tracks;
        for (int t = 0; t < score.GetNumTracks(); ++t)
            tracks.add (score.GetTrack (t));
        const juce::File presets = out.getChildFile ("preset");
        if (! CTrackPresets::WritePresetFile (presets.getChildFile ("reference-all.xml"), tracks))
            std::fprintf (stderr, "could not write the reference score's presets\n");
        for (int t = 0; t < std::min (2, tracks.size()); ++t)
            CTrackPresets::WritePresetFile (presets.getChildFile ("reference-" + juce::String (t) + ".xml"), { tracks[t] });
    }

    // A chord library cut to its first three chord types of each tuning and
    // their first two chords, so that a mutation reaches every kind of
    // element within the harness's length.
    void WriteChordSeed (const juce::XmlElement& library, const juce::File& file)
    {
        juce::XmlElement cut (library);
        for (auto* tuning : cut.getChildWithTagNameIterator ("Tuning"))
            if (auto* chords = tuning->getChildByName ("Chords"))
            {
                while (chords->getNumChildElements() > 3)
                    chords->removeChildElement (chords->getChildElement (3), true);
                for (auto* type : chords->getChildIterator())
                    while (type->getNumChildElements() > 2)
                        type->removeChildElement (type->getChildElement (2), true);
            }
        cut.writeTo (file);
    }

    // Sorts an ".xml" file by its outer element into the seeds of the other
    // files' harnesses; false when it is none of theirs.
    bool WriteOtherFileSeeds (const juce::File& file, const juce::File& out)
    {
        // Device definitions are not parsed as XML, and the hostile ones
        // are not well-formed: their outer tag is found in their bytes.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const std::string_view text (static_cast<const char*> (bytes.getData()), bytes.getSize());
        if (text.find ("<VSTNameDocument") != text.npos || text.find ("<Device ") != text.npos)
            return file.copyFileTo (out.getChildFile ("devices").getChildFile (file.getFileName()));
        const auto root = CSafeXmlReader::ParseFile (file);
        if (root == nullptr)
            return false;
        const juce::String name = file.getFileName();
        if (root->hasTagName ("ChordLibrary"))
            WriteChordSeed (*root, out.getChildFile ("chords").getChildFile (name));
        else if (root->hasTagName ("ScoreStyle"))
            file.copyFileTo (out.getChildFile ("style").getChildFile (name));
        else if (root->hasTagName ("Patches"))
            file.copyFileTo (out.getChildFile ("preset").getChildFile (name));
        else
            return false;
        return true;
    }

    // Saves a score as a native file of the scratch folder.
    juce::File Save (CScore& score, const juce::String& name)
    {
        const juce::File file = FuzzSupport::ScratchFile (name + NATIVE_EXTENSION);
        if (WriteScoreFile (score, file) != ERROR_NONE)
            std::fprintf (stderr, "could not save %s\n", name.toRawUTF8());
        return file;
    }

    // The scores: the reference score, in page and in linear view; an empty
    // structure; a new score made from it with titles, a pick-up measure, a
    // key of three flats and another tempo.
    juce::Array<juce::File> BuildScores (juce::Array<juce::File>& exported, const juce::File& out)
    {
        juce::Array<juce::File> files;
        {
            CScore score;
            ReferenceScore::Build (score);
            files.add (Save (score, "reference"));
            exported.add (Export (score, "reference"));
            WriteMidi (score, out, "reference");
            score.m_bLinearView = true;
            files.add (Save (score, "reference-linear"));
        }
        {
            CScore score;
            ScoreFixture::Build (score, 4, 12, 3, 2);
            files.add (Save (score, "empty-structure"));
            exported.add (Export (score, "empty-structure"));

            NewScoreChoices choices;
            choices.title = "Seed";
            choices.composer = "Maker";
            choices.tempoBpm = 72;
            choices.pickup = true;
            choices.keyIndex = 3;
            gScore = &score;
            BuildNewScore (choices);
            gScore = nullptr;
            files.add (Save (score, "new-score"));
            exported.add (Export (score, "new-score"));
            WriteMidi (score, out, "new-score");
        }
        return files;
    }
}

// Scores built and saved, then every native file's seeds.
int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s OUT [file.stvx ...]\n", argv[0]);
        return 2;
    }
    FuzzSupport::StartProgram();
    const juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    for (const char* kind : { "native", "text", "records", "musicxml", "mxl", "midi", "old", "soundfont", "style", "preset", "chords", "devices" })
        out.getChildFile (kind).createDirectory();

    juce::Array<juce::File> musicXml;
    juce::Array<juce::File> files = BuildScores (musicXml, out);
    WriteBuiltMidi (out);
    WriteSoundFonts (out);
    WriteStyleAndPresets (out);
    int others = 0;
    for (int i = 2; i < argc; ++i)
    {
        const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
        if (file.hasFileExtension ("mid;stv;lrw"))
        {
            file.copyFileTo (out.getChildFile (file.hasFileExtension ("mid") ? "midi" : "old").getChildFile (file.getFileName()));
            ++others;
            continue;
        }
        if (file.hasFileExtension ("xml") && WriteOtherFileSeeds (file, out))
        {
            ++others;
            continue;
        }
        (file.hasFileExtension ("xml;musicxml;mxl") ? musicXml : files).add (file);
    }
    for (const juce::File& file : files)
        WriteSeeds (file, out);
    for (const juce::File& file : musicXml)
        WriteMusicXmlSeeds (file, out);
    std::printf ("seeds of %d native, %d MusicXML and %d other files in %s\n", files.size(), musicXml.size(),
                 others, out.getFullPathName().toRawUTF8());
    return 0;
}
