// The score templates the program ships in data/Templates, which the New
// Score dialog lists. Each is made from the table below: its parts written
// as a partwise MusicXML document, read by the program's own importer and
// saved by its own native writer, so that a template holds only what the
// program itself would make. When the table or the native format changes
// on purpose, rewrite the files with
//     STAVERLY_REGENERATE_TEMPLATES=1 make test FILTER='ShippedTemplatesTest.*'
// and look at the result in the New Score dialog before committing them.
//
// The tests read the committed files back against the table, and check
// that the build puts the data tree beside the program, where the shared
// data folder is looked for.

#include "app/ProgramGlobals.h"
#include "files/FileResult.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "interchange/CMusicXmlImport.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "render/InstrumentList.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace
{
    // One part of a template: its names, its clef (MusicXML sign, line and
    // octave change), its staves, its General MIDI program (1-128) and, for
    // a transposing instrument, the semitones from written to sounding.
    struct TTemplatePart
    {
        const char* name;
        const char* abbreviation;
        const char* sign;
        int line;
        int octave;
        int staves;       // 2: a second staff in the bass clef
        int program;
        int transpose;
    };

    // A bracket over parts first..last (zero-based).
    struct TPartBracket
    {
        int first;
        int last;
    };

    struct TShippedTemplate
    {
        const char* folder;
        const char* name;
        std::vector<TTemplatePart> parts;
        std::vector<TPartBracket> brackets;
    };

    constexpr int TEMPLATE_MEASURES = 32;

    const TTemplatePart kPiano { "Piano", "Pno.", "G", 2, 0, 2, 1, 0 };
    const TTemplatePart kViolin1 { "Violin I", "Vln. I", "G", 2, 0, 1, 41, 0 };
    const TTemplatePart kViolin2 { "Violin II", "Vln. II", "G", 2, 0, 1, 41, 0 };
    const TTemplatePart kViola { "Viola", "Vla.", "C", 3, 0, 1, 42, 0 };
    const TTemplatePart kCello { "Violoncello", "Vc.", "F", 4, 0, 1, 43, 0 };
    const TTemplatePart kBass { "Contrabass", "Cb.", "F", 4, -1, 1, 44, 0 };

    // Every shipped template: folder, name, parts and brackets.
    const std::vector<TShippedTemplate>& ShippedTemplates()
    {
        static const std::vector<TShippedTemplate> templates = {
            { "Basic", "Piano", { kPiano }, {} },
            { "Basic", "Choir",
              { { "Soprano", "S.", "G", 2, 0, 1, 53, 0 },
                { "Alto", "A.", "G", 2, 0, 1, 53, 0 },
                { "Tenor", "T.", "G", 2, -1, 1, 53, 0 },
                { "Bass", "B.", "F", 4, 0, 1, 53, 0 } },
              { { 0, 3 } } },
            { "Basic", "Voice and Piano", { { "Voice", "V.", "G", 2, 0, 1, 54, 0 }, kPiano }, {} },
            { "Basic", "Lead Sheet", { { "Melody", "Mel.", "G", 2, 0, 1, 1, 0 } }, {} },
            { "Basic", "Guitar", { { "Guitar", "Gtr.", "G", 2, -1, 1, 25, 0 } }, {} },
            { "Chamber", "String Quartet", { kViolin1, kViolin2, kViola, kCello }, { { 0, 3 } } },
            { "Chamber", "Piano Trio",
              { { "Violin", "Vln.", "G", 2, 0, 1, 41, 0 }, { "Violoncello", "Vc.", "F", 4, 0, 1, 43, 0 }, kPiano },
              {} },
            { "Chamber", "Flute and Piano", { { "Flute", "Fl.", "G", 2, 0, 1, 74, 0 }, kPiano }, {} },
            { "Orchestral", "String Orchestra", { kViolin1, kViolin2, kViola, kCello, kBass }, { { 0, 4 } } },
            { "Orchestral", "Orchestra",
              { { "Flute", "Fl.", "G", 2, 0, 1, 74, 0 },
                { "Oboe", "Ob.", "G", 2, 0, 1, 69, 0 },
                { "Clarinet in Bb", "Cl.", "G", 2, 0, 1, 72, -2 },
                { "Bassoon", "Bsn.", "F", 4, 0, 1, 71, 0 },
                { "Horn in F", "Hn.", "G", 2, 0, 1, 61, -7 },
                { "Trumpet in Bb", "Tpt.", "G", 2, 0, 1, 57, -2 },
                { "Trombone", "Tbn.", "F", 4, 0, 1, 58, 0 },
                { "Timpani", "Timp.", "F", 4, 0, 1, 48, 0 },
                kViolin1, kViolin2, kViola, kCello, kBass },
              { { 0, 3 }, { 4, 6 }, { 8, 12 } } },
        };
        return templates;
    }

    // The committed "Templates" tree of the source.
    juce::File CommittedTemplates()
    {
        return TestEnvironment::SourceFolder().getChildFile ("data/Templates");
    }

    juce::File CommittedFile (const TShippedTemplate& entry)
    {
        return CommittedTemplates().getChildFile (entry.folder).getChildFile (juce::String (entry.name) + NATIVE_EXTENSION);
    }

    // The partwise document of a template: its part list with names,
    // programs and brackets, and every part's measures, the first with the
    // divisions, C major, 4/4, the staves and their clefs.
    juce::String TemplateDocument (const TShippedTemplate& entry)
    {
        juce::String list;
        juce::String parts;
        for (int i = 0; i < static_cast<int> (entry.parts.size()); ++i)
        {
            const TTemplatePart& part = entry.parts[static_cast<std::size_t> (i)];
            const juce::String id = "P" + juce::String (i + 1);
            for (int g = 0; g < static_cast<int> (entry.brackets.size()); ++g)
                if (entry.brackets[static_cast<std::size_t> (g)].first == i)
                    list << "<part-group type=\"start\" number=\"" << juce::String (g + 1)
                         << "\"><group-symbol>bracket</group-symbol></part-group>";
            list << "<score-part id=\"" << id << "\"><part-name>" << part.name << "</part-name><part-abbreviation>"
                 << part.abbreviation << "</part-abbreviation><midi-instrument id=\"" << id << "-I1\"><midi-channel>"
                 << juce::String (i % 15 + 1) << "</midi-channel><midi-program>" << juce::String (part.program)
                 << "</midi-program></midi-instrument></score-part>";
            for (int g = 0; g < static_cast<int> (entry.brackets.size()); ++g)
                if (entry.brackets[static_cast<std::size_t> (g)].last == i)
                    list << "<part-group type=\"stop\" number=\"" << juce::String (g + 1) << "\"/>";

            juce::String clefs;
            clefs << "<clef number=\"1\"><sign>" << part.sign << "</sign><line>" << juce::String (part.line) << "</line>";
            if (part.octave != 0)
                clefs << "<clef-octave-change>" << juce::String (part.octave) << "</clef-octave-change>";
            clefs << "</clef>";
            if (part.staves == 2)
                clefs << "<clef number=\"2\"><sign>F</sign><line>4</line></clef>";
            juce::String transpose;
            if (part.transpose != 0)
                transpose << "<transpose><chromatic>" << juce::String (part.transpose) << "</chromatic></transpose>";

            parts << "<part id=\"" << id << "\"><measure number=\"1\"><attributes><divisions>1</divisions>"
                  << "<key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                  << (part.staves > 1 ? "<staves>" + juce::String (part.staves) + "</staves>" : juce::String())
                  << clefs << transpose << "</attributes></measure>";
            for (int m = 2; m <= TEMPLATE_MEASURES; ++m)
                parts << "<measure number=\"" << juce::String (m) << "\"/>";
            parts << "</part>";
        }
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.0\"><part-list>" + list
               + "</part-list>" + parts + "</score-partwise>";
    }

    // Whether this run rewrites the committed templates from the table.
    bool RegenerateTemplatesRequested()
    {
        const char* value = std::getenv ("STAVERLY_REGENERATE_TEMPLATES");
        return value != nullptr && *value != '\0' && std::string (value) != "0";
    }

    // The clef code the importer gives a MusicXML clef.
    int ExpectedClef (const TTemplatePart& part)
    {
        const juce::String sign (part.sign);
        if (sign == "C")
            return 2;
        if (sign == "F")
            return part.octave == -1 ? 10 : 1;
        return part.octave == -1 ? 9 : 0;
    }

    class ShippedTemplatesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_fonts = std::make_unique<CFontTestSetup>();
            CopyInstrumentTable();
            m_folder = TestEnvironment::MakeTempFolder ("templates");
            static bool regenerated = false;
            if (RegenerateTemplatesRequested() && ! regenerated)
            {
                regenerated = true;
                for (const TShippedTemplate& entry : ShippedTemplates())
                    Make (entry, CommittedFile (entry));
            }
        }

        void TearDown() override
        {
            m_fonts.reset();
            CSystemFolders::Reset();
            ResetProgramGlobals();
        }

        // Imports the template's document and saves it natively to the target.
        void Make (const TShippedTemplate& entry, const juce::File& target)
        {
            const juce::File source = m_folder.getChildFile (juce::String (entry.name) + ".musicxml");
            ASSERT_TRUE (source.replaceWithText (TemplateDocument (entry)));
            CScore score;
            ASSERT_EQ (ImportMusicXmlFile (score, source), 0) << entry.name;
            ASSERT_TRUE (target.getParentDirectory().createDirectory());
            ASSERT_EQ (WriteScoreFile (score, target), ERROR_NONE) << entry.name;
            std::cout << "[ REGENERATED ] " << target.getFullPathName() << std::endl;
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        juce::File m_folder;
    };
}

// Every committed template opens as a score of 32 empty 4/4 measures with
// its table's parts (names, staves, clefs, programs, transpositions) and
// its brackets in every system.
TEST_F (ShippedTemplatesTest, EachTemplateOpensWithItsParts)
{
    for (const TShippedTemplate& entry : ShippedTemplates())
    {
        SCOPED_TRACE (std::string (entry.folder) + "/" + entry.name);
        CScore score;
        ASSERT_EQ (LoadScoreFile (score, CommittedFile (entry)), ERROR_NONE);
        ASSERT_EQ (score.GetNumTracks(), static_cast<int> (entry.parts.size()));
        ASSERT_EQ (score.GetNumBars(), TEMPLATE_MEASURES);
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            EXPECT_EQ (score.GetBar (b)->m_meter.m_topNum, 4) << "measure " << b;
            EXPECT_EQ (score.GetBar (b)->m_meter.m_botNum, 4) << "measure " << b;
        }
        for (int l = 0; l < score.GetNumLines(); ++l)
            for (const TPartBracket& bracket : entry.brackets)
            {
                const CStaff& first = *score.GetLine (l)->GetStaff (bracket.first);
                const auto* end = first.m_brackets + CStaff::NUM_BRACKETS;
                EXPECT_NE (std::find_if (first.m_brackets, end, [&] (const TBracket& b) {
                               return b.type == TBracket::HOOKED && b.staffSpan == bracket.last - bracket.first;
                           }), end) << "system " << l << ", bracket from staff " << bracket.first;
            }
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            const TTemplatePart& part = entry.parts[static_cast<std::size_t> (t)];
            const CTrack& track = *score.GetTrack (t);
            EXPECT_STREQ (track.m_name, part.name) << "track " << t;
            EXPECT_STREQ (track.m_abbr, part.abbreviation) << "track " << t;
            EXPECT_EQ (track.GetNumStaves(), part.staves) << "track " << t;
            EXPECT_EQ (track.GetClef(), ExpectedClef (part)) << "track " << t;
            EXPECT_EQ (track.m_voices[0].patchId, part.program - 1) << "track " << t;
            EXPECT_EQ (track.m_transposeSteps, -part.transpose) << "track " << t;
            for (int b = 0; b < score.GetNumBars(); ++b)
            {
                CBarItem* cursor = nullptr;
                EXPECT_FALSE (score.GetTrkBar (t, b)->GetNextNote (cursor, { -1, -1 }))
                    << "a note in track " << t << ", measure " << b;
            }
        }
    }
}

// The committed tree holds exactly the table's files, each in its folder,
// and nothing directly in "Templates" (which the dialog would not list).
TEST_F (ShippedTemplatesTest, CommittedTreeIsTheTable)
{
    juce::StringArray expected;
    for (const TShippedTemplate& entry : ShippedTemplates())
        expected.add (CommittedFile (entry).getRelativePathFrom (CommittedTemplates()));
    juce::StringArray committed;
    for (const auto& found : juce::RangedDirectoryIterator (CommittedTemplates(), true, "*", juce::File::findFiles))
        committed.add (found.getFile().getRelativePathFrom (CommittedTemplates()));
    expected.sort (false);
    committed.sort (false);
    EXPECT_EQ (committed.joinIntoString ("\n"), expected.joinIntoString ("\n"));
}

// The build copies the data tree beside the test program, as beside the
// program itself: the machine's shared data folder holds every template
// with the committed bytes.
TEST_F (ShippedTemplatesTest, BuildPutsTheTemplatesWhereTheProgramLooks)
{
    CSystemFolders::Reset();
    SetProgramNames ("Kestrelbay", "Staverly 5");
    const juce::File installed = GetSharedDataFolder ("Templates");
    ASSERT_TRUE (installed.isDirectory()) << installed.getFullPathName();
    for (const TShippedTemplate& entry : ShippedTemplates())
    {
        const juce::File file = installed.getChildFile (entry.folder).getChildFile (juce::String (entry.name) + NATIVE_EXTENSION);
        juce::MemoryBlock installedBytes, committedBytes;
        ASSERT_TRUE (file.loadFileAsData (installedBytes)) << file.getFullPathName();
        ASSERT_TRUE (CommittedFile (entry).loadFileAsData (committedBytes));
        EXPECT_TRUE (installedBytes == committedBytes) << file.getFullPathName();
    }
}
