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
// Native files named after OUT join the seeds the same way (the reference
// file and the hostile-file cases of the tests, for instance); MusicXML
// files (".xml", ".musicxml": the conformance suite) join the MusicXML
// seeds and, each in a container, the container seeds; containers (".mxl")
// join the container seeds; ".mid" files join the MIDI seeds and ".stv"
// or ".lrw" files the old binary seeds.
//
//   fuzz_make_seeds OUT [file.stvx|file.xml|file.mxl|file.mid|file.stv ...]

#include "FuzzSupport.h"

#include "audio/CMidiFileWriter.h"
#include "files/BuildNewScore.h"
#include "platform/CSafeXmlReader.h"
#include "files/ScoreXmlFile.h"
#include "interchange/CMusicXmlExport.h"
#include "model/score/CScore.h"
#include "support/MidiFileBytes.h"
#include "support/ReferenceScore.h"
#include "support/ScoreFixture.h"

#include <cstdio>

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
    for (const char* kind : { "native", "text", "records", "musicxml", "mxl", "midi", "old" })
        out.getChildFile (kind).createDirectory();

    juce::Array<juce::File> musicXml;
    juce::Array<juce::File> files = BuildScores (musicXml, out);
    WriteBuiltMidi (out);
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
        (file.hasFileExtension ("xml;musicxml;mxl") ? musicXml : files).add (file);
    }
    for (const juce::File& file : files)
        WriteSeeds (file, out);
    for (const juce::File& file : musicXml)
        WriteMusicXmlSeeds (file, out);
    std::printf ("seeds of %d native, %d MusicXML and %d MIDI or old binary files in %s\n", files.size(), musicXml.size(),
                 others, out.getFullPathName().toRawUTF8());
    return 0;
}
