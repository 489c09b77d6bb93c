// Chord symbols of a lead sheet come in as the file writes them: flat roots
// and basses keep their flats whether or not the chord library holds a
// chord of the same pitches, alterations given as degrees stay, and a
// harmony moved by an offset stands at its own beat. Exported, the
// symbols go out with their degrees and come back the same.

#include "interchange/CMusicXmlHarmonyWriter.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"

#include <cstring>

namespace
{
    using MusicXmlFixture::Items;

    juce::File LeadSheetFile()
    {
        return MusicXmlFixture::RealFileCase ("lead-sheet-chord-symbols.musicxml");
    }

    class MusicXmlChordSymbolsTest : public MusicXmlExportFixture::Test
    {
    protected:
        void SetUp() override
        {
            MusicXmlExportFixture::Test::SetUp();
            gGuitarLib.ClearChords();
        }

        void TearDown() override
        {
            gGuitarLib.ClearChords();
            MusicXmlExportFixture::Test::TearDown();
        }

        // Every chord symbol of the first part as "bar@clock name".
        juce::String Symbols() const
        {
            juce::StringArray symbols;
            for (int b = 0; b < m_score->GetNumBars(); ++b)
                for (CBarItem* item : Items (*m_score->GetTrkBar (0, b), GUITARFRAME_OBJ))
                    symbols.add (juce::String (b + 1) + "@" + juce::String (item->GetClock()) + " "
                                 + static_cast<CGuitarFrame*> (item)->BuildChordName());
            return symbols.joinIntoString (" | ");
        }
    };

    // A library chord of a root, type and bass, spelled in the first (sharp) column.
    void AddLibraryChord (int root, int type, int bass, int id)
    {
        CGuitarFrame record;
        std::memset (static_cast<void*> (&record), 0, sizeof (record));
        record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        record.m_root = static_cast<std::uint8_t> (root);
        record.m_bass = static_cast<std::uint8_t> (bass);
        record.m_chordType = static_cast<std::uint8_t> (type);
        record.m_numStrings = 6;
        record.m_uniqueID = static_cast<std::int16_t> (id);
        gGuitarLib.AddChord (record);
    }
}

TEST_F (MusicXmlChordSymbolsTest, TheLeadSheetsSymbolsComeInAsWrittenAtTheirBeats)
{
    for (const bool library : { false, true })
    {
        SCOPED_TRACE (library ? "with a library of sharp-spelled chords" : "without a library");
        gGuitarLib.ClearChords();
        if (library)
        {
            AddLibraryChord (3, 58, 3, 1);    // D#maj7
            AddLibraryChord (10, 16, 10, 2);  // A#7
            AddLibraryChord (1, 58, 8, 3);    // C#maj7/G#
            AddLibraryChord (3, 14, 3, 4);    // D#6
            AddLibraryChord (7, 16, 7, 5);    // G7, without the file's flat ninth
        }
        ASSERT_EQ (Import (LeadSheetFile()), 0);
        // The names in the score's spellings ("ma7"); degrees no row of
        // the chord tables holds follow the kind's suffix as written.
        EXPECT_EQ (Symbols(), "1@0 Ebma7 | 1@960 Bb7 | 2@0 Dbma7/Ab | 2@960 Eb6 | 3@0 G7 b9 | 3@960 C7 #11b13 | "
                             "4@0 F7 b13 | 4@960 Bbm7 b5 | 4@1440 D7 omit5 | 5@0 Abadd9");
    }
}

// The lead sheet exported and read back: every symbol comes back as it
// was and at its beat (B♭7 at beat 3 of a whole note by an offset), the
// degrees no chord type holds (C7 #11b13, F7 b13, D7 omit5) written as the
// file wrote them; the export is valid.
TEST_F (MusicXmlChordSymbolsTest, TheLeadSheetsSymbolsGoOutWithTheirDegrees)
{
    ASSERT_EQ (Import (LeadSheetFile()), 0);
    const juce::String before = Symbols();
    const juce::String exported = ExportText();
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (exported), "");
    const auto root = juce::XmlDocument::parse (exported);
    ASSERT_NE (root, nullptr);
    juce::StringArray degrees;
    for (auto* harmony : MusicXmlExportFixture::Descendants (*root, "harmony"))
    {
        juce::String written = MusicXmlExportFixture::TextAt (*harmony, "root/root-step") + ":";
        for (auto* degree : MusicXmlExportFixture::Children (*harmony, "degree"))
            written << " " << MusicXmlExportFixture::TextAt (*degree, "degree-type") << MusicXmlExportFixture::TextAt (*degree, "degree-value") << "/"
                    << MusicXmlExportFixture::TextAt (*degree, "degree-alter");
        degrees.add (written);
    }
    EXPECT_EQ (degrees.joinIntoString (" | "), "E: | B: | D: | E: | G: add9/-1 | C: add11/1 add13/-1 | F: add13/-1 | B: add5/-1 | D: subtract5/0 | A: add9/0");
    ASSERT_EQ (Import (WriteFile ("again.musicxml", exported)), 0);
    EXPECT_EQ (Symbols(), before);
}

// The degrees a chord symbol's own name shows after its kind.
TEST_F (MusicXmlChordSymbolsTest, DegreesReadFromTheShownName)
{
    const struct
    {
        const char* name;
        const char* degrees;   // type value/alter, one a degree
    } cases[] = {
        { "C7 #11b13", "add11/1 add13/-1" },
        { "D7 omit5", "subtract5/0" },
        { "D7 no5", "subtract5/0" },
        { "Bbm7 b5", "alter5/-1" },
        { "Ab add9", "add9/0" },
        { "G7 bb9", "add9/-2" },
        { "C7 #11/E", "add11/1" },
        { "C7", "" },                 // no degrees shown
        { "C7 sus", "" },             // not of the degrees' form
        { "C7 #", "" },
        { "C7 b99", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CGuitarFrame frame;
        std::memset (static_cast<void*> (&frame), 0, sizeof (frame));
        frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        frame.m_bass = juce::String (c.name).containsChar ('/') ? 4 : 0;
        frame.SetName (c.name);
        frame.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, true);
        juce::StringArray read;
        for (const auto& d : CMusicXmlHarmonyWriter::ShownDegrees (frame))
            read.add (d.type + juce::String (d.value) + "/" + juce::String (d.alter));
        EXPECT_EQ (read.joinIntoString (" "), c.degrees);
    }
}

// A kind without a text (as the export writes it) names the chord by its
// root alone; the library's triad of that name does not take its place.
TEST_F (MusicXmlChordSymbolsTest, AKindWithoutATextKeepsItsType)
{
    AddLibraryChord (3, 0, 3, 1);   // D#, the major triad
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
                               "<harmony><root><root-step>E</root-step><root-alter>-1</root-alter></root><kind>major-seventh</kind></harmony>"
                               "<harmony><root><root-step>E</root-step><root-alter>-1</root-alter></root><kind>major</kind><offset>2</offset></harmony>"
                               "<note><pitch><step>G</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>"),
               0);
    EXPECT_EQ (Symbols(), "1@0 Ebma7 | 1@960 Eb");
}
