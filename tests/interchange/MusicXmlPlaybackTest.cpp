// Imported scores as they play: repeats with endings, D.S. al Coda and D.C.
// al Fine from "sound", pickups, decimal tempos and sounds without a tempo.
// Each case checks the imported notes (clock and pitch in their measure)
// and the note-ons of the MIDI file written with repeats played, through
// the real interpreter.

#include "audio/CMidiFileWriter.h"
#include "items/CTextJumper.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlExportFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    using TPairs = std::vector<std::pair<int, int>>;

    const juce::String PLAY_HEAD = "<attributes><divisions>1</divisions><key><fifths>0</fifths></key>"
                              "<time><beats>4</beats><beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";

    juce::String PlayNote (const char* step, int octave, int beats = 4)
    {
        static const char* const TYPES[] = { "", "quarter", "half", "half", "whole" };
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>" + juce::String (octave) + "</octave></pitch><duration>"
               + juce::String (beats) + "</duration><type>" + TYPES[beats] + "</type>" + (beats == 3 ? "<dot/>" : "") + "</note>";
    }

    juce::String PlayMeasure (const juce::String& number, const juce::String& content, const juce::String& attributes = {})
    {
        return "<measure number=\"" + number + "\"" + attributes + ">" + content + "</measure>";
    }

    // A direction of words (or none) and signs that carries a sound.
    juce::String Jump (const juce::String& words, const juce::String& sound, const juce::String& sign = {})
    {
        juce::String types;
        if (words.isNotEmpty())
            types += "<direction-type><words>" + words + "</words></direction-type>";
        if (sign.isNotEmpty())
            types += "<direction-type><" + sign + "/></direction-type>";
        return "<direction placement=\"above\">" + types + "<sound " + sound + "/></direction>";
    }

    // What a written file holds, read back by our reader.
    struct TWritten
    {
        TPairs notes;              // of the music tracks: note-on tick, pitch, in order
        TPairs tempos;             // conductor: tick, hundredths of a quarter per minute
        std::vector<int> ends;     // tick of each track's end, the conductor first
    };

    TWritten ReadBack (const juce::File& file)
    {
        TWritten written;
        const auto tracks = MidiFileNotes::ReadTracks (file);
        written.notes = MidiFileNotes::AllNoteOns (tracks);
        for (const auto& track : tracks)
        {
            for (const auto& change : track.tempos)
                written.tempos.emplace_back (change.tick, 600000000 / change.microsPerQuarter * 10);
            written.ends.push_back (track.endTick);
        }
        std::sort (written.notes.begin(), written.notes.end());
        return written;
    }

    class MusicXmlPlaybackTest : public MusicXmlExportFixture::Test
    {
    protected:
        // Imports one part of measures.
        void Load (const juce::String& measures) { ASSERT_EQ (ImportMeasures (measures), 0); }

        // The notes of a measure: clock, pitch, in order.
        TPairs Notes (int bar)
        {
            TPairs notes;
            for (CBarItem* item : MusicXmlFixture::Items (*m_score->GetTrkBar (0, bar), NOTE_OBJ))
                notes.emplace_back (item->GetClock(), static_cast<CRawNote&> (*item).GetPart (0)->m_pitch);
            std::sort (notes.begin(), notes.end());
            return notes;
        }

        // The MIDI file written with repeats played.
        TWritten ExportMidi()
        {
            m_score->m_settings.playRepeats = true;
            const juce::File target = m_folder.getChildFile ("played.mid");
            EXPECT_TRUE (ExportMidiFile (*m_score, target));
            return ReadBack (target);
        }

        // The jump marks of a measure, by kind.
        std::vector<int> JumpKinds (int bar)
        {
            std::vector<int> kinds;
            for (int n = 0; CBarItem* jump = m_score->GetBar (bar)->GetJump (n); ++n)
                kinds.push_back (static_cast<CJumper&> (*jump).m_kind);
            return kinds;
        }

        // Whole notes one a measure, in 4/4 at 120: pitch p at tick 1920 x i.
        static TPairs Wholes (std::initializer_list<int> pitches)
        {
            TPairs notes;
            for (int p : pitches)
                notes.emplace_back (1920 * static_cast<int> (notes.size()), p);
            return notes;
        }
    };
}

// First and second endings with a backward repeat: measures 1, 2, 1, 3;
// the music track ends with the conductor at the end of the last bar.
TEST_F (MusicXmlPlaybackTest, RepeatWithFirstAndSecondEndings)
{
    const juce::String ending1 = "<barline location=\"left\"><ending number=\"1\" type=\"start\"/></barline>";
    const juce::String close1 = "<barline location=\"right\"><bar-style>light-heavy</bar-style><ending number=\"1\" type=\"stop\"/>"
                                "<repeat direction=\"backward\"/></barline>";
    const juce::String ending2 = "<barline location=\"left\"><ending number=\"2\" type=\"start\"/></barline>";
    const juce::String close2 = "<barline location=\"right\"><ending number=\"2\" type=\"discontinue\"/></barline>";
    Load (PlayMeasure ("1", PLAY_HEAD + PlayNote ("C", 4)) + PlayMeasure ("2", ending1 + PlayNote ("D", 4) + close1)
          + PlayMeasure ("3", ending2 + PlayNote ("E", 4) + close2));
    ASSERT_EQ (m_score->GetNumBars(), 3);
    EXPECT_EQ (Notes (0), (TPairs { { 0, 60 } }));
    EXPECT_EQ (Notes (1), (TPairs { { 0, 62 } }));
    EXPECT_EQ (Notes (2), (TPairs { { 0, 64 } }));

    const TWritten written = ExportMidi();
    EXPECT_EQ (written.notes, Wholes ({ 60, 62, 60, 64 }));
    ASSERT_EQ (written.ends.size(), 2u);
    EXPECT_EQ (written.ends[0], 4 * 1920);
    EXPECT_EQ (written.ends[1], written.ends[0]);
    // Written twice, the file is the same: the first writing leaves no pass counted.
    EXPECT_EQ (ExportMidi().notes, written.notes);
}

// D.S. al Coda (segno, To Coda, coda) and D.C. al Fine as their sounds say
// them: the jump marks and the measures in the order they are played.
TEST_F (MusicXmlPlaybackTest, DalSegnoAlCodaAndDaCapoAlFine)
{
    Load (PlayMeasure ("1", PLAY_HEAD + PlayNote ("C", 4)) + PlayMeasure ("2", Jump ({}, "segno=\"s\"", "segno") + PlayNote ("D", 4))
          + PlayMeasure ("3", PlayNote ("E", 4) + Jump ("To Coda", "tocoda=\"c\"", "coda"))
          + PlayMeasure ("4", PlayNote ("F", 4) + Jump ("D.S. al Coda", "dalsegno=\"s\""))
          + PlayMeasure ("5", Jump ({}, "coda=\"c\"", "coda") + PlayNote ("G", 4)));
    ASSERT_EQ (m_score->GetNumBars(), 5);
    EXPECT_EQ (JumpKinds (1), std::vector<int> { CJumper::SEGNO });
    EXPECT_EQ (JumpKinds (2), std::vector<int> { CJumper::TO_CODA });
    EXPECT_EQ (JumpKinds (3), std::vector<int> { CJumper::DS_AL_CODA });
    EXPECT_EQ (JumpKinds (4), std::vector<int> { CJumper::CODA });
    EXPECT_EQ (static_cast<CTextJumper&> (*m_score->GetBar (2)->GetJump (0)).GetText(), "To Coda #2");
    // The signs are drawn: a marker draws its text, and "#1" is the segno.
    {
        CRecordingArtist artist;
        CArtist* const shown = gArtist;
        gArtist = &artist;
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 1);
        trkBar.LinkChain();
        gCurStaff = trkBar.GetStaff();
        static_cast<CTextJumper&> (*m_score->GetBar (1)->GetJump (0)).DrawBody (false);
        gArtist = shown;
        const auto glyphs = artist.Named ("DrawGlyph");
        ASSERT_EQ (glyphs.size(), 1u) << artist.Dump();
        EXPECT_EQ (glyphs[0].m_args[2], CTextJumper::SEGNO_GLYPH);
    }
    // The words went into the marks, not into texts beside them.
    EXPECT_TRUE (MusicXmlFixture::Items (*m_score->GetTrkBar (0, 3), TEXT_OBJ).empty());
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ (Notes (b).size(), 1u);
    EXPECT_EQ (ExportMidi().notes, Wholes ({ 60, 62, 64, 65, 62, 64, 67 }));

    Load (PlayMeasure ("1", PLAY_HEAD + PlayNote ("C", 4)) + PlayMeasure ("2", PlayNote ("D", 4) + Jump ("Fine", "fine=\"yes\""))
          + PlayMeasure ("3", PlayNote ("E", 4) + Jump ("D.C. al Fine", "dacapo=\"yes\"")));
    EXPECT_EQ (JumpKinds (1), std::vector<int> { CJumper::FINE });
    EXPECT_EQ (JumpKinds (2), std::vector<int> { CJumper::DC_AL_FINE });
    EXPECT_EQ (ExportMidi().notes, Wholes ({ 60, 62, 64, 60, 62 }));
}

// A pickup of one quarter in 4/4: its note lies at the end of the measure
// with no rest before it, and the next measure's first note sounds one
// quarter after it.
TEST_F (MusicXmlPlaybackTest, APickupPlaysOnlyItsOwnBeats)
{
    Load (PlayMeasure ("0", PLAY_HEAD + PlayNote ("G", 4, 1), " implicit=\"yes\"") + PlayMeasure ("1", PlayNote ("C", 5, 3) + PlayNote ("B", 4, 1)));
    ASSERT_EQ (m_score->GetNumBars(), 2);
    EXPECT_TRUE (m_score->GetBar (0)->IsPickup());
    EXPECT_EQ (m_score->GetBar (0)->m_actualLength, 480);
    EXPECT_EQ (Notes (0), (TPairs { { 1440, 67 } }));
    EXPECT_TRUE (MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), REST_OBJ).empty());
    EXPECT_EQ (Notes (1), (TPairs { { 0, 72 }, { 1440, 71 } }));
    EXPECT_EQ (ExportMidi().notes, (TPairs { { 0, 67 }, { 480, 72 }, { 1920, 71 } }));

    // A second part that rests in the pickup (by a quarter rest, or by a
    // whole-measure rest as some programs write it) comes in with the first.
    for (const juce::String rest : { "<note><rest/><duration>1</duration><type>quarter</type></note>",
                                     "<note><rest measure=\"yes\"/><duration>4</duration></note>" })
    {
        const juce::String list = "<score-part id=\"P1\"><part-name>One</part-name></score-part>"
                                  "<score-part id=\"P2\"><part-name>Two</part-name></score-part>";
        const juce::String upper = PlayMeasure ("0", PLAY_HEAD + PlayNote ("G", 4, 1), " implicit=\"yes\"") + PlayMeasure ("1", PlayNote ("C", 5));
        const juce::String lower = PlayMeasure ("0", PLAY_HEAD + rest, " implicit=\"yes\"") + PlayMeasure ("1", PlayNote ("E", 3));
        ASSERT_EQ (ImportParts (list, "<part id=\"P1\">" + upper + "</part><part id=\"P2\">" + lower + "</part>"), 0);
        EXPECT_TRUE (m_score->GetBar (0)->IsPickup()) << rest;
        EXPECT_EQ (m_score->GetBar (0)->m_actualLength, 480) << rest;
        EXPECT_EQ (ExportMidi().notes, (TPairs { { 0, 67 }, { 480, 52 }, { 480, 72 } })) << rest;
    }
}

// Which measures are pickups: one marked implicit, a short one numbered 0;
// a full one numbered 0 is not, nor are the measures after it, nor a
// short one later in the score.
TEST_F (MusicXmlPlaybackTest, OnlyAShortOrImplicitMeasureIsAPickup)
{
    struct TCase
    {
        const char* name;
        juce::String measures;
        std::vector<bool> pickups;
        TPairs played;
    };
    const TCase cases[] = {
        { "full measure 0", PlayMeasure ("0", PLAY_HEAD + PlayNote ("C", 4)) + PlayMeasure ("1", PlayNote ("D", 4)) + PlayMeasure ("2", PlayNote ("E", 4)),
          { false, false, false }, Wholes ({ 60, 62, 64 }) },
        { "short measure 0", PlayMeasure ("0", PLAY_HEAD + PlayNote ("C", 4, 2)) + PlayMeasure ("1", PlayNote ("D", 4)), { true, false },
          { { 0, 60 }, { 960, 62 } } },
        { "marked full measure", PlayMeasure ("1", PLAY_HEAD + PlayNote ("C", 4), " implicit=\"yes\"") + PlayMeasure ("2", PlayNote ("D", 4)),
          { true, false }, Wholes ({ 60, 62 }) },
        { "short later measure", PlayMeasure ("1", PLAY_HEAD + PlayNote ("C", 4)) + PlayMeasure ("2", PlayNote ("D", 4, 2)) + PlayMeasure ("3", PlayNote ("E", 4)),
          { false, false, false }, { { 0, 60 }, { 1920, 62 }, { 3840, 64 } } },
    };
    for (const TCase& c : cases)
    {
        Load (c.measures);
        ASSERT_EQ (m_score->GetNumBars(), static_cast<int> (c.pickups.size())) << c.name;
        for (int b = 0; b < m_score->GetNumBars(); ++b)
            EXPECT_EQ (m_score->GetBar (b)->IsPickup(), c.pickups[static_cast<size_t> (b)]) << c.name << " measure " << b;
        EXPECT_EQ (ExportMidi().notes, c.played) << c.name;
    }
}

// "70.9998" is 7100 hundredths; a sound without a tempo (as a dynamic or
// a sign carries) leaves the tempo as it is and its words stay words.
TEST_F (MusicXmlPlaybackTest, DecimalTemposAndSoundsWithoutTempo)
{
    const juce::String tempo = "<direction placement=\"above\"><direction-type><words>Adagio</words></direction-type>"
                               "<sound tempo=\"70.9998\"/></direction>";
    const juce::String dolce = "<direction placement=\"above\"><direction-type><words>dolce</words></direction-type>"
                               "<sound dynamics=\"80\"/></direction>";
    Load (PlayMeasure ("1", PLAY_HEAD + tempo + PlayNote ("C", 4)) + PlayMeasure ("2", dolce + PlayNote ("D", 4)));
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (m_score->GetBar (0)->FindItemAt (cursor, TEMPO_OBJ));
    EXPECT_EQ (static_cast<CTempo&> (*cursor).m_displayedValue, 7100);
    cursor = nullptr;
    EXPECT_FALSE (m_score->GetBar (1)->FindItemAt (cursor, TEMPO_OBJ));
    EXPECT_EQ (MusicXmlFixture::Items (*m_score->GetTrkBar (0, 1), TEXT_OBJ).size(), 1u);

    const TWritten written = ExportMidi();
    EXPECT_EQ (written.tempos, (TPairs { { 0, 7100 } }));
    EXPECT_EQ (written.notes, Wholes ({ 60, 62 }));
}

// A metronome mark counts its own beat: a half note at 60 is a quarter at 120.
TEST_F (MusicXmlPlaybackTest, AMetronomeMarkCountsItsBeatUnit)
{
    const juce::String mark = "<direction placement=\"above\"><direction-type><metronome><beat-unit>half</beat-unit>"
                              "<per-minute>60</per-minute></metronome></direction-type></direction>";
    Load (PlayMeasure ("1", PLAY_HEAD + mark + PlayNote ("C", 4)));
    CBarItem* cursor = nullptr;
    ASSERT_TRUE (m_score->GetBar (0)->FindItemAt (cursor, TEMPO_OBJ));
    EXPECT_EQ (static_cast<CTempo&> (*cursor).m_displayedValue, 6000);
    EXPECT_EQ (ExportMidi().tempos, (TPairs { { 0, 12000 } }));
}

// Written back to MusicXML and read again, a pickup keeps its content at the
// measure's start (no forward over the beats it lacks) and its place at the
// barline, and the jump marks keep their kinds, texts and order of play.
TEST_F (MusicXmlPlaybackTest, PickupsAndJumpsComeBackFromTheirExport)
{
    const juce::String piano = "<direction placement=\"below\"><direction-type><dynamics><p/></dynamics></direction-type></direction>";
    const juce::String lower = "<backup><duration>1</duration></backup>" + PlayNote ("E", 4, 1).replace ("</duration>", "</duration><voice>2</voice>");
    Load (PlayMeasure ("0", PLAY_HEAD + piano + PlayNote ("G", 4, 1) + lower, " implicit=\"yes\"") + PlayMeasure ("1", PlayNote ("C", 4))
          + PlayMeasure ("2", Jump ({}, "segno=\"s\"", "segno") + PlayNote ("D", 4))
          + PlayMeasure ("3", PlayNote ("E", 4) + Jump ("To Coda", "tocoda=\"c\"", "coda"))
          + PlayMeasure ("4", PlayNote ("F", 4) + Jump ("D.S. al Coda", "dalsegno=\"s\""))
          + PlayMeasure ("5", Jump ({}, "coda=\"c\"", "coda") + PlayNote ("A", 4)));
    const TPairs played { { 0, 64 }, { 0, 67 }, { 480, 60 }, { 2400, 62 }, { 4320, 64 }, { 6240, 65 }, { 8160, 62 }, { 10080, 64 }, { 12000, 69 } };
    ASSERT_EQ (ExportMidi().notes, played);

    const juce::String text = ExportText();
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (text), "");
    const auto root = juce::XmlDocument::parse (text);
    ASSERT_NE (root, nullptr);
    // The pickup's voices and its dynamic stay within its one beat.
    int divisions = 1, position = 0, lowest = 0, highest = 0;
    for (auto* child : MusicXmlExportFixture::PartMeasure (*root, "P1", 1)->getChildIterator())
    {
        const int duration = child->getChildElementAllSubText ("duration", "0").getIntValue();
        if (child->hasTagName ("attributes") && child->getChildByName ("divisions") != nullptr)
            divisions = child->getChildElementAllSubText ("divisions", "1").getIntValue();
        else if (child->hasTagName ("backup"))
            position -= duration;
        else if (child->hasTagName ("forward") || (child->hasTagName ("note") && child->getChildByName ("chord") == nullptr))
            position += duration;
        lowest = std::min (lowest, position);
        highest = std::max (highest, position);
    }
    EXPECT_EQ (lowest, 0);
    EXPECT_EQ (highest, divisions);

    ASSERT_EQ (Import (WriteFile ("again.xml", text)), 0);
    EXPECT_TRUE (m_score->GetBar (0)->IsPickup());
    EXPECT_EQ (Notes (0), (TPairs { { 1440, 64 }, { 1440, 67 } }));
    EXPECT_EQ (JumpKinds (3), std::vector<int> { CJumper::TO_CODA });
    EXPECT_EQ (JumpKinds (4), std::vector<int> { CJumper::DS_AL_CODA });
    EXPECT_EQ (static_cast<CTextJumper&> (*m_score->GetBar (3)->GetJump (0)).GetText(), "To Coda #2");
    EXPECT_EQ (ExportMidi().notes, played);
}
