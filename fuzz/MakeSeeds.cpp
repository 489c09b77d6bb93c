// The seed maker: builds a few scores with the program's own operations,
// saves them, and writes the seeds of the three harnesses:
//   OUT/native/   the saved ".stvx" files (fuzz_native_open)
//   OUT/text/     their inflated text (fuzz_inflated_text)
//   OUT/records/  each record of each text, with its target's byte in front
//                 (fuzz_record_readers)
// Native files named after OUT join the seeds the same way (the reference
// file and the hostile-file cases of the tests, for instance).
//
//   fuzz_make_seeds OUT [file.stvx ...]

#include "FuzzSupport.h"

#include "files/BuildNewScore.h"
#include "platform/CSafeXmlReader.h"
#include "files/ScoreXmlFile.h"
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
    juce::Array<juce::File> BuildScores()
    {
        juce::Array<juce::File> files;
        {
            CScore score;
            ReferenceScore::Build (score);
            files.add (Save (score, "reference"));
            score.m_bLinearView = true;
            files.add (Save (score, "reference-linear"));
        }
        {
            CScore score;
            ScoreFixture::Build (score, 4, 12, 3, 2);
            files.add (Save (score, "empty-structure"));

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
    for (const char* kind : { "native", "text", "records" })
        out.getChildFile (kind).createDirectory();

    juce::Array<juce::File> files = BuildScores();
    for (int i = 2; i < argc; ++i)
        files.add (juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]));
    for (const juce::File& file : files)
        WriteSeeds (file, out);
    std::printf ("seeds of %d files in %s\n", files.size(), out.getFullPathName().toRawUTF8());
    return 0;
}
