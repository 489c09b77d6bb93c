// Notes of real files read as the file means them: a voice that crosses to
// the other staff of its part, a tie beside another voice, staves holding
// only rests, typeless rests, an octave shift on one staff of a piano part,
// hidden notes and note types beyond the table; each then exported again.

#include "interchange/MusicXmlChordKinds.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/COttava.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CNote.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "music/PitchTables.h"
#include "render/ChordTables.h"
#include "model/score/CPage.h"
#include "render/PageViewGlobals.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <tuple>

namespace NotesAsMeant
{
    using MusicXmlFixture::Items;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::TextAt;

    class Test : public MusicXmlExportFixture::Test
    {
    protected:
        void SetUp() override
        {
            MusicXmlExportFixture::Test::SetUp();
            gGuitarLib.ClearChords();
        }

        // A one-part document of measures with two staves (treble and bass).
        int ImportPiano (const juce::String& measures) { return ImportMeasures (measures); }

        // The live notes of a measure as (clock, pitch, staff of the head, voice).
        std::vector<std::tuple<int, int, int, int>> Notes (int measure)
        {
            std::vector<std::tuple<int, int, int, int>> notes;
            for (CBarItem* item : Items (*m_score->GetTrkBar (0, measure), NOTE_OBJ))
            {
                const auto& note = static_cast<CRawNote&> (*item);
                notes.emplace_back (item->GetClock(), note.m_firstPart.m_pitch, note.m_firstPart.GetStaff(), item->GetVoice());
            }
            std::sort (notes.begin(), notes.end());
            return notes;
        }

        // The live rests of a measure as (staff, clock, value index).
        std::vector<std::tuple<int, int, int>> Rests (int measure)
        {
            std::vector<std::tuple<int, int, int>> rests;
            for (CBarItem* item : Items (*m_score->GetTrkBar (0, measure), REST_OBJ))
                if (! item->IsHidden())
                    rests.emplace_back (item->GetStaff(), item->GetClock(), static_cast<CRest&> (*item).GetValueIndex());
            std::sort (rests.begin(), rests.end());
            return rests;
        }
    };

    // The opening attributes of a piano part: divisions 1, 4/4, two staves.
    const char* const PIANO = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                              "<staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                              "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";

    // A pitched note of a step, octave, duration in quarters, type, voice and staff, with more children after "staff".
    juce::String MeantNote (const char* step, int octave, int quarters, const char* type, int voice, int staff,
                          const juce::String& more = {}, const juce::String& attributes = {})
    {
        return "<note" + attributes + "><pitch><step>" + step + "</step><octave>" + juce::String (octave) + "</octave></pitch><duration>"
               + juce::String (quarters) + "</duration><voice>" + juce::String (voice) + "</voice>"
               + (type != nullptr ? "<type>" + juce::String (type) + "</type>" : juce::String()) + "<staff>" + juce::String (staff)
               + "</staff>" + more + "</note>";
    }

    // A rest of a duration in quarters, type (null: none), voice and staff.
    juce::String MeantRest (int quarters, const char* type, int voice, int staff, const char* restAttributes = "")
    {
        return "<note><rest" + juce::String (restAttributes) + "/><duration>" + juce::String (quarters) + "</duration><voice>"
               + juce::String (voice) + "</voice>" + (type != nullptr ? "<type>" + juce::String (type) + "</type>" : juce::String())
               + "<staff>" + juce::String (staff) + "</staff></note>";
    }

    juce::String MeantBackup (int quarters) { return "<backup><duration>" + juce::String (quarters) + "</duration></backup>"; }

    juce::String MeantMeasure (int number, const juce::String& content)
    {
        return "<measure number=\"" + juce::String (number) + "\">" + content + "</measure>";
    }

    juce::String MeantShift (const char* type, int staff)
    {
        return "<direction placement=\"below\"><direction-type><octave-shift type=\"" + juce::String (type)
               + "\" size=\"8\"/></direction-type><staff>" + juce::String (staff) + "</staff></direction>";
    }
}

namespace NotesAsMeant
{
using NotesAsMeantTest = Test;

TEST_F (NotesAsMeantTest, AVoiceCrossingToTheOtherStaffGoesOnInTime)
{
    // Voice 1 plays two quarters in the treble staff and two in the bass
    // staff without a backup; voice 5 holds a whole note in the bass.
    ASSERT_EQ (ImportPiano (MeantMeasure (1, juce::String (PIANO) + MeantNote ("C", 5, 1, "quarter", 1, 1) + MeantNote ("D", 5, 1, "quarter", 1, 1)
                                            + MeantNote ("E", 3, 1, "quarter", 1, 2) + MeantNote ("F", 3, 1, "quarter", 1, 2) + MeantBackup (4)
                                            + MeantNote ("C", 3, 4, "whole", 5, 2))),
               0);
    std::vector<std::tuple<int, int, int, int>> voiceOne;
    for (const auto& note : Notes (0))
        if (std::get<3> (note) == 0)
            voiceOne.push_back (note);
    // One run of four quarters; the last two heads stand on the bass staff.
    EXPECT_EQ (voiceOne, (std::vector<std::tuple<int, int, int, int>> { { 0, 72, 0, 0 }, { 480, 74, 0, 0 }, { 960, 52, 1, 0 }, { 1440, 53, 1, 0 } }));
    // It needs no rests to fill it, on neither staff.
    for (CBarItem* rest : Items (*m_score->GetTrkBar (0, 0), REST_OBJ))
        EXPECT_NE (rest->GetVoice(), 0);
    // The crossing notes' stems stand on the staff of their heads.
    std::vector<int> stemRows;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        if (item->GetVoice() == 0)
            stemRows.push_back (static_cast<CNote&> (*item).GetStemRow());
    EXPECT_EQ (stemRows, (std::vector<int> { 0, 0, 1, 1 }));

    // The export writes the crossing notes on the bass staff at their time.
    const auto root = Export();
    ASSERT_NE (root, nullptr);
    juce::StringArray written;
    for (auto* note : Descendants (*PartMeasure (*root, "P1", 1), "note"))
        if (TextAt (*note, "voice") == "1")
            written.add (TextAt (*note, "pitch/step") + TextAt (*note, "staff"));
    EXPECT_EQ (written.joinIntoString (" "), "C1 D1 E2 F2");
}

TEST_F (NotesAsMeantTest, AVoiceStartingAgainOnTheOtherStaffIsARunOfThatStaff)
{
    // Voice 1 fills the treble staff, then after a backup the bass staff:
    // two runs at the same time, each on its own staff.
    ASSERT_EQ (ImportPiano (MeantMeasure (1, juce::String (PIANO) + MeantNote ("C", 5, 2, "half", 1, 1) + MeantNote ("D", 5, 2, "half", 1, 1)
                                                 + MeantBackup (4) + MeantNote ("C", 3, 2, "half", 1, 2) + MeantNote ("D", 3, 2, "half", 1, 2))),
               0);
    std::vector<std::pair<int, int>> staves;
    for (CBarItem* item : Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ))
        staves.emplace_back (item->GetStaff(), static_cast<CRawNote&> (*item).m_firstPart.GetStaff());
    std::sort (staves.begin(), staves.end());
    EXPECT_EQ (staves, (std::vector<std::pair<int, int>> { { 0, 0 }, { 0, 0 }, { 1, 1 }, { 1, 1 } }));
    EXPECT_EQ (Notes (0), (std::vector<std::tuple<int, int, int, int>> { { 0, 48, 1, 0 }, { 0, 72, 0, 0 }, { 960, 50, 1, 0 }, { 960, 74, 0, 0 } }));
}

TEST_F (NotesAsMeantTest, ATieOverTheBarLineBesideAnotherVoiceKeepsItsMarks)
{
    const juce::String tieStart = "<notations><tied type=\"start\"/></notations>";
    const juce::String tieStop = "<notations><tied type=\"stop\"/></notations>";
    const juce::String first = MeantMeasure (1, juce::String (PIANO) + MeantNote ("C", 5, 4, "whole", 1, 1, tieStart)
                                               + MeantBackup (4) + MeantNote ("E", 4, 2, "half", 2, 1) + MeantNote ("E", 4, 2, "half", 2, 1)
                                               + MeantBackup (4) + MeantNote ("C", 3, 4, "whole", 5, 2));
    const juce::String second = MeantMeasure (2, MeantNote ("C", 5, 4, "whole", 1, 1, tieStop) + MeantBackup (4) + MeantNote ("G", 4, 4, "whole", 2, 1)
                                                + MeantBackup (4) + MeantNote ("C", 3, 4, "whole", 5, 2));
    ASSERT_EQ (ImportPiano (first + second), 0);

    const auto tieBits = [this] (int measure) {
        int bits = 0;
        for (CBarItem* item : Items (*m_score->GetTrkBar (0, measure), NOTE_OBJ))
            if (item->GetVoice() == 0 && item->GetStaff() == 0)
                bits |= static_cast<CRawNote&> (*item).m_firstPart.m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT);
        return bits;
    };
    EXPECT_EQ (tieBits (0), THeadPart::TIE_OUT);
    EXPECT_EQ (tieBits (1), THeadPart::TIE_IN);
    EXPECT_EQ (Items (*m_score->GetTrkBar (0, 0), TIE_OBJ).size(), 1u);

    // Exported, the tie has its start and its stop, and it comes back.
    const juce::String text = ExportText();
    const auto root = juce::XmlDocument::parse (text);
    ASSERT_NE (root, nullptr);
    juce::StringArray tied;
    for (auto* element : Descendants (*root, "tied"))
        tied.add (element->getStringAttribute ("type"));
    EXPECT_EQ (tied.joinIntoString (" "), "start stop");
    ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
    EXPECT_EQ (tieBits (0), THeadPart::TIE_OUT);
    EXPECT_EQ (Items (*m_score->GetTrkBar (0, 0), TIE_OBJ).size(), 1u);
}

TEST_F (NotesAsMeantTest, AStaffOfOnlyRestsKeepsThemAndWritesThem)
{
    // The bass staff holds a quarter, a quarter and a half rest; in the
    // second measure a whole-measure rest without a type.
    ASSERT_EQ (ImportPiano (MeantMeasure (1, juce::String (PIANO) + MeantNote ("C", 5, 4, "whole", 1, 1) + MeantBackup (4) + MeantRest (1, "quarter", 5, 2)
                                            + MeantRest (1, "quarter", 5, 2) + MeantRest (2, "half", 5, 2))
                            + MeantMeasure (2, MeantNote ("C", 5, 4, "whole", 1, 1) + MeantBackup (4) + MeantRest (4, nullptr, 5, 2, " measure=\"yes\""))),
               0);
    EXPECT_EQ (Rests (0), (std::vector<std::tuple<int, int, int>> { { 1, 0, QUARTER_NOTE_INDEX }, { 1, 480, QUARTER_NOTE_INDEX }, { 1, 960, HALF_NOTE_INDEX } }));
    EXPECT_EQ (Rests (1), (std::vector<std::tuple<int, int, int>> { { 1, 0, WHOLE_NOTE_INDEX } }));

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    for (int number : { 1, 2 })
    {
        SCOPED_TRACE (number);
        int bassRests = 0;
        for (auto* note : Descendants (*PartMeasure (*root, "P1", number), "note"))
            if (note->getChildByName ("rest") != nullptr && TextAt (*note, "staff") == "2")
                ++bassRests;
        EXPECT_EQ (bassRests, number == 1 ? 3 : 1);
    }
}

TEST_F (NotesAsMeantTest, TypelessRestsOfTheSuiteAreRead)
{
    // The pickup's bass staff holds a quarter rest without a type, at the
    // pickup's one beat before the bar line.
    ASSERT_EQ (Import (SuiteFile ("02e-Rests-NoType.xml")), 0);
    std::vector<std::tuple<int, int, int>> bass;
    for (const auto& rest : Rests (0))
        if (std::get<0> (rest) == 1)
            bass.push_back (rest);
    EXPECT_EQ (bass, (std::vector<std::tuple<int, int, int>> { { 1, 1440, QUARTER_NOTE_INDEX } }));
    // The second measure's voice 2 note without a staff stands in the treble staff.
    EXPECT_EQ (Notes (1), (std::vector<std::tuple<int, int, int, int>> { { 0, 52, 0, 1 }, { 0, 69, 0, 0 } }));
}

TEST_F (NotesAsMeantTest, AnOctaveShiftOnTheBassStaffShiftsOnlyThatStaff)
{
    // An 8vb opens on the bass staff in measure 1 and stops in measure 2;
    // the treble staff's notes read meanwhile are not shifted.
    const juce::String first = MeantMeasure (1, juce::String (PIANO) + MeantNote ("C", 5, 4, "whole", 1, 1) + MeantBackup (4) + MeantShift ("up", 2)
                                               + MeantNote ("C", 2, 4, "whole", 5, 2));
    const juce::String second = MeantMeasure (2, MeantNote ("D", 5, 4, "whole", 1, 1) + MeantBackup (4) + MeantNote ("D", 2, 4, "whole", 5, 2)
                                                + MeantShift ("stop", 2));
    ASSERT_EQ (ImportPiano (first + second), 0);
    // The bass notes are written an octave higher (the ottava plays them down again).
    EXPECT_EQ (Notes (0), (std::vector<std::tuple<int, int, int, int>> { { 0, 48, 1, 4 }, { 0, 72, 0, 0 } }));
    EXPECT_EQ (Notes (1), (std::vector<std::tuple<int, int, int, int>> { { 0, 50, 1, 4 }, { 0, 74, 0, 0 } }));

    const auto ottavas = Items (*m_score->GetTrkBar (0, 0), OTTAVA_OBJ);
    ASSERT_EQ (ottavas.size(), 1u);
    const auto& ottava = static_cast<COttava&> (*ottavas[0]);
    EXPECT_EQ (ottava.GetStaff(), 1);
    EXPECT_EQ (ottava.GetOttavaType(), COttava::OTTAVA_BASSA);
    // Its line hangs below its own staff, as an 8vb's does.
    EXPECT_GT (ottava.m_vOffset, 100);
}

TEST_F (NotesAsMeantTest, HiddenNotesAreReadHiddenAndKeepTheirTiesAndLyrics)
{
    const juce::String hidden = " print-object=\"no\"";
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
                               + MeantNote ("C", 5, 2, "half", 1, 1, "<notations><tied type=\"start\"/></notations><lyric><text>la</text></lyric>", hidden)
                               + MeantNote ("C", 5, 2, "half", 1, 1, "<notations><tied type=\"stop\"/></notations>", hidden) + "</measure>"),
               0);
    const auto notes = Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ);
    ASSERT_EQ (notes.size(), 2u);
    for (CBarItem* note : notes)
    {
        EXPECT_TRUE (note->IsHidden());
        EXPECT_EQ (static_cast<CRawNote&> (*note).m_firstPart.m_pitch, 72);
    }
    EXPECT_EQ (notes[1]->GetClock(), 960);
    EXPECT_EQ (Items (*m_score->GetTrkBar (0, 0), TIE_OBJ).size(), 1u);
    EXPECT_EQ (Items (*m_score->GetTrkBar (0, 0), LYRIC_OBJ).size(), 1u);

    // Written back hidden, with their tie.
    const auto root = Export();
    ASSERT_NE (root, nullptr);
    const auto written = Descendants (*root, "note");
    ASSERT_EQ (written.size(), 2u);
    for (auto* note : written)
        EXPECT_EQ (note->getStringAttribute ("print-object"), "no");
}

TEST_F (NotesAsMeantTest, NoteTypesBeyondTheTableMoveTheClockByTheirDuration)
{
    struct TCase
    {
        const char* type;
        int divisions;
        int duration;       // in divisions
        int clocks;         // the note's length as it plays
        int next;           // the next note's clock: where the note's duration ends, fractions of a clock dropped
    };
    const TCase cases[] = {
        { "long", 1, 16, 7680, 7680 },
        { "maxima", 1, 32, 15360, 15360 },
        { "256th", 64, 1, 7, 7 },
        { "512th", 128, 1, 3, 3 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.type);
        // The strange note, then a quarter: the quarter starts where the
        // strange note's duration ends.
        const int beats = std::max (4, (c.clocks + 480 + 479) / 480);
        const juce::String measure = "<measure number=\"1\"><attributes><divisions>" + juce::String (c.divisions) + "</divisions><time><beats>"
                                     + juce::String (beats) + "</beats><beat-type>4</beat-type></time></attributes>"
                                     "<note><pitch><step>C</step><octave>5</octave></pitch><duration>" + juce::String (c.duration)
                                     + "</duration><type>" + c.type + "</type></note>"
                                     "<note><pitch><step>D</step><octave>5</octave></pitch><duration>" + juce::String (c.divisions)
                                     + "</duration><type>quarter</type></note></measure>";
        ASSERT_EQ (ImportMeasures (measure), 0);
        const auto notes = Items (*m_score->GetTrkBar (0, 0), NOTE_OBJ);
        ASSERT_EQ (notes.size(), 2u);
        EXPECT_EQ (static_cast<CRawNote&> (*notes[0]).m_firstPart.m_clocks, c.clocks);
        EXPECT_EQ (notes[1]->GetClock(), c.next);
    }
}
}

namespace NotesAsMeant
{
    // The pitch class of a step and alteration.
    int MeantPitchClass (const juce::String& step, int alter)
    {
        static const int SEMITONES[] = { 9, 11, 0, 2, 4, 5, 7 };
        const int letter = step.isNotEmpty() ? std::clamp (static_cast<int> (step[0]) - 'A', 0, 6) : 2;
        return ((SEMITONES[letter] + alter) % 12 + 12) % 12;
    }

    // The kind of a harmony as the schema names it, with the spellings of the
    // chord tables taken to the schema's.
    juce::String SchemaKindOf (const juce::String& kind)
    {
        if (kind == "minor-eleventh")
            return "minor-11th";
        if (kind == "major-thirteenth")
            return "major-13th";
        if (kind == "aug-seventh")
            return "augmented-seventh";
        return kind;
    }

    // What a harmony says: root, kind, bass (the root's class without one).
    struct THarmony
    {
        int root = 0;
        juce::String kind;
        int bass = 0;

        bool operator< (const THarmony& other) const
        {
            return std::tie (root, kind, bass) < std::tie (other.root, other.kind, other.bass);
        }
    };

    // The harmonies in one order, whatever order the parts and staves gave them.
    std::vector<THarmony> Sorted (std::vector<THarmony> harmonies)
    {
        std::sort (harmonies.begin(), harmonies.end());
        return harmonies;
    }

    THarmony MeantHarmony (juce::XmlElement& harmony)
    {
        THarmony h;
        h.root = MeantPitchClass (TextAt (harmony, "root/root-step"), TextAt (harmony, "root/root-alter").getIntValue());
        h.kind = TextAt (harmony, "kind").trim();
        h.bass = TextAt (harmony, "bass/bass-step").isEmpty()
                     ? h.root
                     : MeantPitchClass (TextAt (harmony, "bass/bass-step"), TextAt (harmony, "bass/bass-alter").getIntValue());
        return h;
    }

    // The kind a frame stands for: the one it remembers from its file, else its row's.
    juce::String FrameKindOf (const CGuitarFrame& frame)
    {
        const juce::String remembered = RememberedHarmonyKind (frame);
        const int type = std::clamp (static_cast<int> (frame.m_chordType), 0, NUM_CHORD_SUFFIXES - 1);
        return remembered.isNotEmpty() ? remembered : SchemaKindOf (gChordXmlKinds[static_cast<std::size_t> (type)].kind);
    }

// Whatever the chord library holds: with none, and with the plain major
// chord of every root (a harmony whose kind names no text is looked up by
// its root alone, and the library's G major must not stand for G minor).
TEST_F (NotesAsMeantTest, ChordSymbolsOfTheSuiteComeInWithTheirKindAndGoBackOut)
{
    for (const bool triads : { false, true })
    for (const char* name : { "71a-Chordnames.xml", "71b-Chordnames-Kinds.xml", "71c-ChordsFrets.xml", "71d-ChordsFrets-Multistaff.xml",
                              "71f-AllChordTypes.xml", "71g-MultipleChordnames.xml" })
    {
        SCOPED_TRACE (juce::String (name) + (triads ? " with a library of major chords" : " with no library"));
        gGuitarLib.ClearChords();
        if (triads)
            for (int root = 0; root < 12; ++root)
            {
                CGuitarFrame record;
                std::memset (static_cast<void*> (&record), 0, sizeof (record));
                record.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
                record.m_root = record.m_bass = static_cast<std::uint8_t> (root);
                record.m_numStrings = 6;
                record.m_uniqueID = static_cast<std::int16_t> (root + 1);
                gGuitarLib.AddChord (record);
            }
        const auto file = juce::XmlDocument::parse (SuiteFile (name));
        ASSERT_NE (file, nullptr);
        std::vector<THarmony> expected;
        for (auto* harmony : Descendants (*file, "harmony"))
            expected.push_back (MeantHarmony (*harmony));

        ASSERT_EQ (Import (SuiteFile (name)), 0);
        std::vector<THarmony> imported;
        for (int t = 0; t < m_score->GetNumTracks(); ++t)
            for (int b = 0; b < m_score->GetNumBars(); ++b)
                for (CBarItem* item : Items (*m_score->GetTrkBar (t, b), GUITARFRAME_OBJ))
                {
                    const auto& frame = static_cast<CGuitarFrame&> (*item);
                    imported.push_back ({ frame.m_root, FrameKindOf (frame), frame.m_bass });
                }
        // Frames of several parts and staves come in their parts' order.
        expected = Sorted (expected);
        imported = Sorted (imported);
        ASSERT_EQ (imported.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE (expected[i].kind);
            EXPECT_EQ (imported[i].root, expected[i].root);
            EXPECT_EQ (imported[i].kind, expected[i].kind);
            EXPECT_EQ (imported[i].bass, expected[i].bass);
        }

        const auto root = Export();
        ASSERT_NE (root, nullptr);
        std::vector<THarmony> written;
        for (auto* harmony : Descendants (*root, "harmony"))
            written.push_back (MeantHarmony (*harmony));
        written = Sorted (written);
        ASSERT_EQ (written.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (written[i].kind, expected[i].kind);
            EXPECT_EQ (written[i].root, expected[i].root);
            EXPECT_EQ (written[i].bass, expected[i].bass);
        }
    }
}

TEST_F (NotesAsMeantTest, ChordSymbolsOfOtherProgramsAreRecognisedByKindAndDegrees)
{
    struct TCase
    {
        const char* what;
        const char* harmony;     // the kind and degrees of a harmony on D
        const char* suffix;      // the suffix of the chord tables it becomes
        const char* kind;        // the kind written back
    };
    const auto degree = [] (int value, int alter, const char* type) {
        return "<degree><degree-value>" + juce::String (value) + "</degree-value><degree-alter>" + juce::String (alter)
               + "</degree-alter><degree-type>" + type + "</degree-type></degree>";
    };
    const juce::String sevenSus = "<kind text=\"7sus\">suspended-fourth</kind>" + degree (7, -1, "add");
    const juce::String nineSus = "<kind text=\"9sus\">suspended-fourth</kind>" + degree (7, -1, "add") + degree (9, 0, "add");
    const juce::String minorSevenFlatFive = "<kind text=\"mi7b5\">minor-seventh</kind>" + degree (5, -1, "alter");
    const TCase cases[] = {
        { "mi7", "<kind text=\"mi7\">minor-seventh</kind>", "minor7", "minor-seventh" },
        { "mi7b5", minorSevenFlatFive.toRawUTF8(), "minor7 b5", "minor-seventh" },
        { "half-diminished", "<kind text=\"mi7b5\">half-diminished</kind>", "half-dim", "half-diminished" },
        { "7sus", sevenSus.toRawUTF8(), "7 sus4", "suspended-fourth" },
        { "9sus", nineSus.toRawUTF8(), "9 sus4", "suspended-fourth" },
        { "7(#9)", "<kind text=\"7(#9)\">dominant</kind><degree><degree-value>9</degree-value><degree-alter>1</degree-alter><degree-type>add</degree-type></degree>",
          "7 #9", "dominant" },
        { "maj9", "<kind>major-ninth</kind>", "major9", "major-ninth" },
        { "m13", "<kind>minor-13th</kind>", "minor13", "minor-13th" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::String measure = "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>"
                                     "<harmony><root><root-step>D</root-step></root>" + juce::String (c.harmony) + "</harmony>"
                                     "<note><pitch><step>D</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>";
        ASSERT_EQ (ImportMeasures (measure), 0);
        const auto frames = Items (*m_score->GetTrkBar (0, 0), GUITARFRAME_OBJ);
        ASSERT_EQ (frames.size(), 1u);
        const auto& frame = static_cast<CGuitarFrame&> (*frames[0]);
        EXPECT_EQ (frame.m_root, 2);
        EXPECT_EQ (frame.m_bass, 2);
        EXPECT_EQ (GetChordSuffixName (frame.m_chordType), c.suffix);
        const auto root = Export();
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (TextAt (*root, "part/measure/harmony/kind"), c.kind);
    }
}

// The page of a piano part drawn and written beside the test program for a
// person to look at (musicxml-notes-as-meant.png): in measure 1 voice 1 goes
// from two treble quarters down to two bass quarters, a whole rest in no
// voice; in measure 2 a "Dm7" over a hidden treble note and an 8vb line under
// the bass staff's notes, the treble staff's D5 unshifted.
TEST_F (NotesAsMeantTest, APianoPageOfCrossingVoiceAndBassOttavaIsDrawn)
{
    const juce::String first = MeantMeasure (1, juce::String (PIANO) + MeantNote ("C", 5, 1, "quarter", 1, 1) + MeantNote ("D", 5, 1, "quarter", 1, 1)
                                                    + MeantNote ("E", 3, 1, "quarter", 1, 2) + MeantNote ("F", 3, 1, "quarter", 1, 2) + MeantBackup (4)
                                                    + MeantNote ("C", 3, 4, "whole", 5, 2));
    const juce::String second = MeantMeasure (2, "<harmony><root><root-step>D</root-step></root><kind text=\"m7\">minor-seventh</kind></harmony>"
                                                     + MeantNote ("D", 5, 2, "half", 1, 1) + MeantNote ("E", 5, 2, "half", 1, 1, {}, " print-object=\"no\"")
                                                     + MeantBackup (4) + MeantShift ("up", 2) + MeantNote ("D", 2, 4, "whole", 5, 2)
                                                     + MeantShift ("stop", 2));
    ASSERT_EQ (ImportPiano (first + second), 0);
    CScore& score = *m_score;
    const juce::Image image = PaintFirstPage (score);
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, "musicxml-notes-as-meant.png"));
}
}
