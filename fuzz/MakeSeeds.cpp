// The seed maker: builds a few scores with the program's own operations,
// saves them, and writes the seeds of the harnesses:
//   OUT/native/   the saved ".stvx" files (fuzz_native_open)
//   OUT/text/     their inflated text (fuzz_inflated_text)
//   OUT/records/  each record of each text, with its target's byte in front
//                 (fuzz_record_readers)
//   OUT/musicxml/ the scores exported as MusicXML (fuzz_musicxml_import)
//   OUT/mxl/      each of those in a container (fuzz_mxl_import)
// Native files named after OUT join the seeds the same way (the reference
// file and the hostile-file cases of the tests, for instance); MusicXML
// files (".xml", ".musicxml": the conformance suite) join the MusicXML
// seeds and, each in a container, the container seeds; containers (".mxl")
// join the container seeds.
//
//   fuzz_make_seeds OUT [file.stvx|file.xml|file.mxl ...]

#include "FuzzSupport.h"

#include "files/BuildNewScore.h"
#include "platform/CSafeXmlReader.h"
#include "files/ScoreXmlFile.h"
#include "interchange/CMusicXmlExport.h"
#include "model/score/CScore.h"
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
    juce::Array<juce::File> BuildScores (juce::Array<juce::File>& exported)
    {
        juce::Array<juce::File> files;
        {
            CScore score;
            ReferenceScore::Build (score);
            files.add (Save (score, "reference"));
            exported.add (Export (score, "reference"));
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
    for (const char* kind : { "native", "text", "records", "musicxml", "mxl" })
        out.getChildFile (kind).createDirectory();

    juce::Array<juce::File> musicXml;
    juce::Array<juce::File> files = BuildScores (musicXml);
    for (int i = 2; i < argc; ++i)
    {
        const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
        (file.hasFileExtension ("xml;musicxml;mxl") ? musicXml : files).add (file);
    }
    for (const juce::File& file : files)
        WriteSeeds (file, out);
    for (const juce::File& file : musicXml)
        WriteMusicXmlSeeds (file, out);
    std::printf ("seeds of %d native and %d MusicXML files in %s\n", files.size(), musicXml.size(),
                 out.getFullPathName().toRawUTF8());
    return 0;
}
