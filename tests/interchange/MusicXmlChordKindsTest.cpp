// Every kind of chord symbol a MusicXML file may name comes in as a chord
// of the tables (its own row, or the built chord that sounds nearest with
// the name the file shows) and goes back out as the same kind; suspensions
// written with their seventh keep their kind and degrees.

#include "interchange/MusicXmlChordKinds.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/ChordTables.h"
#include "support/MusicXmlExportFixture.h"

#include <cstring>
#include <tuple>

namespace
{
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::TextAt;

    using TDegrees = std::vector<std::tuple<int, int, juce::String>>;

    // Each test runs the same round trip. ImportHarmony loads a one-measure score into m_score and
    // hands back its only chord frame, the test checks that frame, then Export writes the score
    // and WrittenDegrees reads the degrees back. The tests also share gGuitarLib, which outlives
    // any single test.
    class MusicXmlChordKindsTest : public MusicXmlExportFixture::Test
    {
    protected:
        void SetUp() override
        {
            MusicXmlExportFixture::Test::SetUp();
            // The library is a global, and the last test adds a chord to it. Without this, a chord
            // left there could be taken in place of one built from the tables.
            gGuitarLib.ClearChords();
        }

        // A measure of one whole note under a harmony on D of the given
        // kind element, degrees and bass; the one frame it made.
        const CGuitarFrame* ImportHarmony (const juce::String& harmonyContent)
        {
            // With divisions of 1, a duration of 4 is four quarters, so the single whole note
            // fills the 4/4 measure. The harmony comes before the note and so falls on the first
            // beat.
            const juce::String measure = "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
                                         "<harmony><root><root-step>D</root-step></root>" + harmonyContent + "</harmony>"
                                         "<note><pitch><step>D</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>";
            // This can't be an ASSERT, because gtest's fatal assertions need a function returning
            // void. A failed import is recorded here and the helper runs on.
            EXPECT_EQ (ImportMeasures (measure), 0);
            const auto frames = MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), GUITARFRAME_OBJ);
            // No frame, or more than one, gives null, so each caller asserts on the pointer before
            // using it. The frame belongs to the current score's bar, and the tests fetch a new
            // one after every import.
            return frames.size() == 1 ? static_cast<const CGuitarFrame*> (frames[0]) : nullptr;
        }

        // The degrees of the written harmony as (value, alter, type).
        static TDegrees WrittenDegrees (juce::XmlElement& harmony)
        {
            // Degrees keep the order of the file, so comparing two lists also checks the order
            // they were written in.
            TDegrees degrees;
            for (auto* degree : Children (harmony, "degree"))
                degrees.emplace_back (TextAt (*degree, "degree-value").getIntValue(), TextAt (*degree, "degree-alter").getIntValue(),
                                      TextAt (*degree, "degree-type"));
            return degrees;
        }
    };

    juce::String Degree (int value, int alter, const char* type)
    {
        return "<degree><degree-value>" + juce::String (value) + "</degree-value><degree-alter>" + juce::String (alter)
               + "</degree-alter><degree-type>" + type + "</degree-type></degree>";
    }
}

TEST_F (MusicXmlChordKindsTest, EveryKindOfTheSchemaComesInAndGoesBackOutAsItself)
{
    struct TCase
    {
        // Used three times: as the imported kind, as the kind expected after export, and as this
        // row's entry in the list checked against HarmonyKindValues.
        const char* kind;
        const char* suffix;   // the chord-table suffix of the imported type
        const char* shown;    // the name a stand-in shows without a text; null for a kind of its own row
    };
    // Several kinds share one table type: dominant, Italian and German all come in as "7", and
    // major, Neapolitan, other and none as "major". The type alone therefore can't give the kind
    // back on export. The rows must stay in the order of HarmonyKindValues.
    const TCase cases[] = {
        { "major", "major", nullptr },
        { "minor", "minor", nullptr },
        { "augmented", "aug", nullptr },
        { "diminished", "dim", nullptr },
        { "dominant", "7", nullptr },
        { "major-seventh", "major7", nullptr },
        { "minor-seventh", "minor7", nullptr },
        { "diminished-seventh", "dim7", nullptr },
        { "augmented-seventh", "aug7", nullptr },
        { "half-diminished", "half-dim", nullptr },
        { "major-minor", "minor maj7", nullptr },
        { "major-sixth", "6", nullptr },
        { "minor-sixth", "minor6", nullptr },
        { "dominant-ninth", "9", nullptr },
        { "major-ninth", "major9", nullptr },
        { "minor-ninth", "minor9", nullptr },
        { "dominant-11th", "11", nullptr },
        { "major-11th", "major9 sus4", "Dmaj11" },
        { "minor-11th", "minor11", nullptr },
        { "dominant-13th", "13", nullptr },
        { "major-13th", "major13", nullptr },
        { "minor-13th", "minor13", nullptr },
        { "suspended-second", "sus2", nullptr },
        { "suspended-fourth", "sus4", nullptr },
        { "Neapolitan", "major", "DN6" },
        { "Italian", "7", "DIt6" },
        { "French", "7 b5", "DFr6" },
        { "German", "7", "DGer6" },
        { "pedal", "5", "Dped" },
        { "power", "5", nullptr },
        { "Tristan", "half-dim", "DTristan" },
        { "other", "major", "D" },
        { "none", "major", "N.C." },
    };
    // The table holds the schema's whole list.
    juce::StringArray listed;
    for (const TCase& c : cases)
        listed.add (c.kind);
    // Compares count, order and spelling, so a kind added to HarmonyKindValues fails here until it
    // has a row above.
    EXPECT_EQ (listed, HarmonyKindValues());

    for (const TCase& c : cases)
    {
        for (const bool withText : { false, true })
        {
            SCOPED_TRACE (juce::String (c.kind) + (withText ? " with text and bass" : ""));
            // A made-up text, different for each kind ("q0" for major, "q24" for Neapolitan),
            // resembles no chord name, so the kind can't be worked out from it.
            const juce::String text = "q" + juce::String (listed.indexOf (c.kind));
            const CGuitarFrame* frame = ImportHarmony (withText ? "<kind text=\"" + text + "\">" + c.kind + "</kind><bass><bass-step>A</bass-step></bass>"
                                                                : "<kind>" + juce::String (c.kind) + "</kind>");
            ASSERT_NE (frame, nullptr);
            EXPECT_EQ (frame->m_root, 2);
            // Pitches count semitones up from C: D is 2, A is 9. Without a bass element the bass
            // equals the root.
            EXPECT_EQ (frame->m_bass, withText ? 9 : 2);
            EXPECT_EQ (GetChordSuffixName (frame->m_chordType), c.suffix);
            const bool standIn = c.shown != nullptr;
            EXPECT_EQ (frame->UsesInternalText(), standIn);
            if (standIn)
            {
                const juce::String none = juce::String (c.kind) == "none" ? text : "D" + text + "/A";
                EXPECT_EQ (frame->BuildChordName(), withText ? none : juce::String (c.shown));
            }

            const auto root = Export();
            ASSERT_NE (root, nullptr);
            const auto harmonies = Descendants (*root, "harmony");
            ASSERT_EQ (harmonies.size(), 1u);
            EXPECT_EQ (TextAt (*harmonies[0], "kind"), c.kind);
            EXPECT_EQ (WrittenDegrees (*harmonies[0]), TDegrees {}) << "no degree the file did not have";
            const juce::XmlElement* kind = harmonies[0]->getChildByName ("kind");
            ASSERT_NE (kind, nullptr);
            EXPECT_EQ (kind->getStringAttribute ("text"), standIn && withText ? text : juce::String());
            // A bass equal to the root is not written, so the bare run finds no bass step.
            EXPECT_EQ (TextAt (*harmonies[0], "bass/bass-step"), withText ? "A" : "");
        }
    }
}

TEST_F (MusicXmlChordKindsTest, SuspensionsWithTheirSeventhGoBackOutAsTheFileWroteThem)
{
    struct TCase
    {
        const char* what;
        juce::String harmony;
        const char* suffix;
        TDegrees degrees;
    };
    // The first two rows differ only in the seventh's alter, -1 or 0, yet both come in as "7
    // sus4". The type can't tell them apart, so the export has to give back the degrees as they
    // were read.
    const TCase cases[] = {
        { "7sus, seventh a semitone down", "<kind text=\"7sus\">suspended-fourth</kind>" + Degree (7, -1, "add"), "7 sus4", { { 7, -1, "add" } } },
        { "7sus, dominant's seventh", "<kind text=\"7sus4\">suspended-fourth</kind>" + Degree (7, 0, "add"), "7 sus4", { { 7, 0, "add" } } },
        { "9sus", "<kind text=\"9sus\">suspended-fourth</kind>" + Degree (7, -1, "add") + Degree (9, 0, "add"), "9 sus4",
          { { 7, -1, "add" }, { 9, 0, "add" } } },
        { "sus4 alone", "<kind>suspended-fourth</kind>", "sus4", {} },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const CGuitarFrame* frame = ImportHarmony (c.harmony);
        ASSERT_NE (frame, nullptr);
        EXPECT_EQ (GetChordSuffixName (frame->m_chordType), c.suffix);
        const auto root = Export();
        ASSERT_NE (root, nullptr);
        const auto harmonies = Descendants (*root, "harmony");
        ASSERT_EQ (harmonies.size(), 1u);
        // The kind stays the plain suspension in every row; the seventh and ninth show only in the
        // degrees.
        EXPECT_EQ (TextAt (*harmonies[0], "kind"), "suspended-fourth");
        EXPECT_EQ (WrittenDegrees (*harmonies[0]), c.degrees);
    }
}

// A chord edited after the import forgets the kind it came in as: its new
// type's row is written.
TEST_F (MusicXmlChordKindsTest, AnEditedChordIsWrittenByItsNewType)
{
    const CGuitarFrame* frame = ImportHarmony ("<kind>French</kind>");
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (RememberedHarmonyKind (*frame), "French");
    // The frame is changed in place inside the score, so the Export below sees the edit.
    auto& edited = const_cast<CGuitarFrame&> (*frame);
    edited.m_chordType = 42;   // "minor7"
    edited.SetFrameFlag (CGuitarFrame::FLAG_USE_INTERNAL_TEXT, false);
    // Both the type and the flag have changed by now, so this check doesn't tell which of the two
    // is enough to forget the kind.
    EXPECT_EQ (RememberedHarmonyKind (edited), "");
    const auto root = Export();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (TextAt (*root, "part/measure/harmony/kind"), "minor-seventh");
}

// With a chord library loaded, a kind of its own row takes the library's
// chord of its name only when that chord is the one standing in for it.
TEST_F (MusicXmlChordKindsTest, AStandInTakesTheLibraryChordOnlyOfItsOwnType)
{
    CGuitarFrame record;
    std::memset (static_cast<void*> (&record), 0, sizeof (record));
    // Init has to follow the memset, which would otherwise wipe what it sets.
    record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    record.m_root = record.m_bass = 2;   // D major
    record.m_numStrings = 6;
    // Any nonzero ID would do: a chord built from the tables has 0, so the ID tells where an
    // imported frame came from.
    record.m_uniqueID = 7;
    gGuitarLib.AddChord (record);

    struct TCase
    {
        const char* kind;
        int uniqueID;        // 7: the library's D major; 0: built from the tables
        const char* suffix;
        const char* shown;
    };
    // Neapolitan stands in as D major, so it takes the library's chord but still shows "DN6".
    // Italian stands in as D7, which the library lacks, so it is built from the tables with ID 0.
    const TCase cases[] = {
        { "Neapolitan", 7, "major", "DN6" },
        { "Italian", 0, "7", "DIt6" },
        { "major", 7, "major", nullptr },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.kind);
        const CGuitarFrame* frame = ImportHarmony ("<kind>" + juce::String (c.kind) + "</kind>");
        ASSERT_NE (frame, nullptr);
        EXPECT_EQ (frame->m_uniqueID, c.uniqueID);
        EXPECT_EQ (GetChordSuffixName (frame->m_chordType), c.suffix);
        EXPECT_EQ (frame->UsesInternalText(), c.shown != nullptr);
        if (c.shown != nullptr)
        {
            EXPECT_EQ (frame->BuildChordName(), c.shown);
        }
        const auto root = Export();
        ASSERT_NE (root, nullptr);
        // Neapolitan and major now share the same library chord, yet each must go back out as its
        // own kind.
        EXPECT_EQ (TextAt (*root, "part/measure/harmony/kind"), c.kind);
    }
}
