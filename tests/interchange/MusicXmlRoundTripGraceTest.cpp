// Grace notes, the measure rests beside them and tremolos under tuplets
// read from MusicXML are written back with the same meaning: a run of
// beamed grace notes keeps its beams, each grace note its own value, and
// the file read back holds what the first import held.

#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CBeam.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using MusicXmlRoundTripGraceTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlFixture::Heads;
    using MusicXmlFixture::Items;

    // A grace note of voice 1; beams go after the type.
    juce::String BeamedGraceNote (const char* step, const char* type, const juce::String& beams = {})
    {
        return juce::String ("<note><grace/><pitch><step>") + step + "</step><octave>5</octave></pitch><voice>1</voice><type>" + type
               + "</type>" + beams + "</note>";
    }

    juce::String GraceMainQuarter (const char* step)
    {
        return juce::String ("<note><pitch><step>") + step
               + "</step><octave>5</octave></pitch><duration>4</duration><voice>1</voice><type>quarter</type></note>";
    }

    juce::String GraceBeamMark (int number, const char* text)
    {
        return "<beam number=\"" + juce::String (number) + "\">" + text + "</beam>";
    }

    // Each grace beam of a track-bar as "levels L heads H": its level count
    // and how many grace notes its primary level spans, in buffer order.
    juce::String GraceBeams (CTrkBar& trkBar)
    {
        juce::StringArray beams;
        for (CBarItem* item : Items (trkBar, BEAM_OBJ))
        {
            const auto& beam = static_cast<const CBeam&> (*item);
            if (! beam.Has (CBeam::GRACE))
                continue;
            const TBeamLevel& primary = *beam.GetLevel (0);
            int heads = 0;
            for (CBarItem* head : Heads (trkBar))
                if (head->IsGrace() && head->m_slot >= primary.m_startSlot && head->m_slot <= primary.m_endSlot)
                    ++heads;
            beams.add ("levels " + juce::String (beam.GetLevelCount()) + " heads " + juce::String (heads));
        }
        return beams.joinIntoString ("; ");
    }

    // Each grace note of a written measure as its type and its beams' texts.
    juce::String WrittenGraces (juce::XmlElement& measure)
    {
        juce::StringArray notes;
        for (auto* note : Children (measure, "note"))
        {
            if (note->getChildByName ("grace") == nullptr)
                continue;
            juce::String text = note->getChildElementAllSubText ("type", {});
            for (auto* beam : Children (*note, "beam"))
                text << " " << beam->getStringAttribute ("number") << ":" << beam->getAllSubText();
            notes.add (text);
        }
        return notes.joinIntoString (", ");
    }
}

// A single sixteenth grace note, two sixteenths under two beams and three
// eighths under one beam, each run before a quarter. The grace notes of
// one main note share its clock, and the layout sets them left of it one
// by one: the beams must follow the notes they join, so that each run is
// written back as one beam (with its second level for the sixteenths),
// every grace note with its own value, and read back the same.
TEST_F (MusicXmlRoundTripGraceTest, BeamedGraceNotesKeepTheirBeamsAndValuesThroughExportAndImport)
{
    juce::String m1 = "<measure number=\"1\"><attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                      "<clef><sign>G</sign><line>2</line></clef></attributes>";
    m1 << BeamedGraceNote ("D", "16th") << GraceMainQuarter ("C") << BeamedGraceNote ("E", "16th", GraceBeamMark (1, "begin") + GraceBeamMark (2, "begin"))
       << BeamedGraceNote ("D", "16th", GraceBeamMark (1, "end") + GraceBeamMark (2, "end")) << GraceMainQuarter ("C") << BeamedGraceNote ("F", "eighth", GraceBeamMark (1, "begin"))
       << BeamedGraceNote ("E", "eighth", GraceBeamMark (1, "continue")) << BeamedGraceNote ("D", "eighth", GraceBeamMark (1, "end")) << GraceMainQuarter ("C")
       << GraceMainQuarter ("C") << "</measure>";
    const juce::String beams = "levels 2 heads 2; levels 1 heads 3";

    ASSERT_EQ (ImportMeasures (m1), 0);
    EXPECT_EQ (GraceBeams (*m_score->GetTrkBar (0, 0)), beams);

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (WrittenGraces (*PartMeasure (*root, "P1", 1)),
               juce::String ("16th, 16th 1:begin 2:begin, 16th 1:end 2:end, eighth 1:begin, eighth 1:continue, eighth 1:end"));

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (GraceBeams (*m_score->GetTrkBar (0, 0)), beams);
}

namespace
{
    // What each staff of a track-bar holds: the note heads that stand on it
    // (whichever staff their voice belongs to) and its rests, "staff: heads/rests".
    juce::String StaffContent (CTrkBar& trkBar, int staves)
    {
        std::vector<int> heads (static_cast<std::size_t> (staves));
        std::vector<int> rests (static_cast<std::size_t> (staves));
        for (CBarItem* item : Heads (trkBar))
        {
            if (item->IsRest())
                ++rests[static_cast<std::size_t> (std::clamp (item->GetStaff(), 0, staves - 1))];
            else
                for (int h = 0; h < static_cast<const CRawNote&> (*item).m_numParts; ++h)
                    ++heads[static_cast<std::size_t> (std::clamp (static_cast<const CRawNote&> (*item).GetPart (h)->GetStaff(), 0, staves - 1))];
        }
        juce::StringArray parts;
        for (int s = 0; s < staves; ++s)
            parts.add (juce::String (s + 1) + ": " + juce::String (heads[static_cast<std::size_t> (s)]) + "/"
                       + juce::String (rests[static_cast<std::size_t> (s)]));
        return parts.joinIntoString (", ");
    }

    // The same of a written measure: its notes and rests by their staff.
    juce::String WrittenStaffContent (juce::XmlElement& measure, int staves)
    {
        std::vector<int> heads (static_cast<std::size_t> (staves));
        std::vector<int> rests (static_cast<std::size_t> (staves));
        for (auto* note : Children (measure, "note"))
        {
            const int s = std::clamp (note->getChildElementAllSubText ("staff", "1").getIntValue() - 1, 0, staves - 1);
            ++(note->getChildByName ("rest") != nullptr ? rests : heads)[static_cast<std::size_t> (s)];
        }
        juce::StringArray parts;
        for (int s = 0; s < staves; ++s)
            parts.add (juce::String (s + 1) + ": " + juce::String (heads[static_cast<std::size_t> (s)]) + "/"
                       + juce::String (rests[static_cast<std::size_t> (s)]));
        return parts.joinIntoString (", ");
    }
}

// A voice that reaches over to another staff fills that staff: in measure
// 1 the first voice starts with a grace note on the second staff and plays
// its main notes on the first (the second voice rests on the second staff
// through the measure); in measure 2 one chord has a head on each of the
// three staves. No staff those heads stand on is written with a measure
// rest of its own (read back, that rest would stand beside the heads, and
// in the voice the heads belong to it can push them out of the measure); only the empty third staff of
// measure 1 is, and every staff holds the same after reading it back.
TEST_F (MusicXmlRoundTripGraceTest, AStaffAVoiceReachesOverToIsNotWrittenWithAMeasureRest)
{
    const auto note = [] (const char* step, int octave, int staff, const char* type, bool chord = false) {
        const bool grace = juce::String (type) == "16th";
        return juce::String ("<note>") + (grace ? "<grace/>" : "") + (chord ? "<chord/>" : "") + "<pitch><step>" + step
               + "</step><octave>" + juce::String (octave) + "</octave></pitch>"
               + (grace ? juce::String() : "<duration>" + juce::String (juce::String (type) == "half" ? 8 : 16) + "</duration>")
               + "<voice>1</voice><type>" + type + "</type><staff>" + juce::String (staff) + "</staff></note>";
    };
    juce::String measures = "<measure number=\"1\"><attributes><divisions>4</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                            "<staves>3</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>G</sign>"
                            "<line>2</line></clef><clef number=\"3\"><sign>F</sign><line>4</line></clef></attributes>";
    measures << note ("G", 5, 2, "16th") << note ("E", 5, 1, "half") << note ("A", 5, 2, "16th") << note ("G", 5, 2, "16th")
             << note ("E", 5, 1, "half")
             << "<backup><duration>16</duration></backup><note><rest measure=\"yes\"/><duration>16</duration><voice>2</voice>"
                "<staff>2</staff></note></measure>"
             << "<measure number=\"2\">" << note ("C", 6, 1, "whole") << note ("C", 5, 2, "whole", true) << note ("C", 3, 3, "whole", true)
             << "</measure>";
    const std::array<juce::String, 2> held { "1: 2/0, 2: 3/1, 3: 0/0", "1: 1/0, 2: 1/0, 3: 1/0" };

    ASSERT_EQ (ImportMeasures (measures), 0);
    for (int m = 0; m < 2; ++m)
        EXPECT_EQ (StaffContent (*m_score->GetTrkBar (0, m), 3), held[static_cast<std::size_t> (m)]) << "measure " << m + 1;

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (WrittenStaffContent (*PartMeasure (*root, "P1", 1), 3), juce::String ("1: 2/0, 2: 3/1, 3: 0/1"));
    EXPECT_EQ (WrittenStaffContent (*PartMeasure (*root, "P1", 2), 3), juce::String ("1: 1/0, 2: 1/0, 3: 1/0"));

    // The third staff's written measure rest reads back as a rest of its own.
    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (StaffContent (*m_score->GetTrkBar (0, 0), 3), juce::String ("1: 2/0, 2: 3/1, 3: 0/1"));
    EXPECT_EQ (StaffContent (*m_score->GetTrkBar (0, 1), 3), held[1]);
}

// The suite's page of grace notes (single ones, beamed runs of sixteenths
// and eighths, slashed and slurred) drawn as imported and as read back
// from its export, for a person to compare: the beams join the same grace
// notes on both.
TEST_F (MusicXmlRoundTripGraceTest, ThePageOfGraceNotesIsDrawnAlikeAfterExportAndImport)
{
    ASSERT_EQ (Import (SuiteFile ("24a-GraceNotes.xml")), 0);
    const juce::String beams = GraceBeams (*m_score->GetTrkBar (0, 0));
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "musicxml-grace-notes.png"));
    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (GraceBeams (*m_score->GetTrkBar (0, 0)), beams);
    EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "musicxml-grace-notes-again.png"));
}

// Three dotted quarters, each a tremolo under a triplet of its own (3:2 of
// eighths, one beat each): every tuplet stands over its single note, is
// written back as a start and a stop on that note and read back, and the
// notes keep their value and time.
TEST_F (MusicXmlRoundTripGraceTest, ATupletOverASingleTremoloNoteIsWrittenBack)
{
    const juce::String tremolo = "<note><pitch><step>G</step><octave>4</octave></pitch><duration>36</duration><voice>1</voice><type>quarter</type>"
                                 "<dot/><time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes><normal-type>eighth"
                                 "</normal-type></time-modification><notations><tuplet number=\"1\" type=\"start\"/><tuplet number=\"1\" "
                                 "type=\"stop\"/><ornaments><tremolo>1</tremolo></ornaments></notations></note>";
    const auto held = [this] {
        CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
        juce::StringArray notes;
        for (CBarItem* head : Heads (trkBar))
            notes.add (juce::String (head->GetClock()) + " " + juce::String (static_cast<const CRawHead&> (*head).GetDuration()) + " "
                       + juce::String (static_cast<const CRawHead&> (*head).m_tupletTop) + ":"
                       + juce::String (static_cast<const CRawHead&> (*head).m_tupletBot));
        return juce::String (Items (trkBar, TUPLET_OBJ).size()) + " tuplets; " + notes.joinIntoString (", ");
    };
    const juce::String expected = "3 tuplets; 0 480 3:2, 480 480 3:2, 960 480 3:2";
    ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>36</divisions><time><beats>3</beats><beat-type>4</beat-type></time>"
                               "<clef><sign>G</sign><line>2</line></clef></attributes>"
                               + tremolo + tremolo + tremolo + "</measure>"),
               0);
    EXPECT_EQ (held(), expected);

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    juce::StringArray written;
    for (auto* note : Children (*PartMeasure (*root, "P1", 1), "note"))
    {
        juce::StringArray types;
        for (auto* tuplet : MusicXmlExportFixture::Descendants (*note, "tuplet"))
            types.add (tuplet->getStringAttribute ("type"));
        written.add (types.joinIntoString (" "));
    }
    EXPECT_EQ (written.joinIntoString (", "), juce::String ("start stop, start stop, start stop"));

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (held(), expected);
}
