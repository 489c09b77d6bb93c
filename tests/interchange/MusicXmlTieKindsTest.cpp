// Ties a file writes that do not join a note to the next note of its own
// voice: ties into a chord from notes that ring on across the notes between
// them (arpeggio ties), a tie from one voice to a note of another, and a
// let-ring tie with no note at its end. What the score keeps of each, and
// which heads then sound.

#include "audio/CMidiFileWriter.h"
#include "interchange/CMidiFileReader.h"
#include "items/CTie.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlTieKindsTest = MusicXmlFixture::Test;
    using MusicXmlFixture::Items;

    // A note of a voice: step, octave, duration and type, with a tie of a
    // type (a let-ring one only as a "tied" notation) or none; with chord,
    // the next head of the note before.
    juce::String VoiceNote (const char* step, int octave, int duration, const char* type, const char* tied = nullptr, int voice = 1,
                       bool chord = false)
    {
        juce::String note = "<note>";
        if (chord)
            note << "<chord/>";
        note << "<pitch><step>" << step << "</step><octave>" << octave << "</octave></pitch><duration>" << duration << "</duration>";
        if (tied != nullptr && juce::String (tied) != "let-ring")
            note << "<tie type=\"" << tied << "\"/>";
        note << "<voice>" << voice << "</voice><type>" << type << "</type>";
        if (tied != nullptr)
            note << "<notations><tied type=\"" << tied << "\"/></notations>";
        return note + "</note>";
    }

    // The ties of a track-bar: "pitch>bars:slot" (bars on to the end, its slot).
    juce::String TiesText (CTrkBar& trkBar)
    {
        juce::StringArray texts;
        for (CBarItem* item : Items (trkBar, TIE_OBJ))
        {
            const auto& tie = static_cast<const CTie&> (*item);
            texts.add (juce::String (tie.m_pitchByte >> 1) + ">" + juce::String (tie.m_endBar) + ":" + juce::String (tie.m_endSlot));
        }
        return texts.joinIntoString (" ");
    }

    // The tied-in heads of a track-bar's notes, by pitch.
    juce::String TiedInPitches (CTrkBar& trkBar)
    {
        juce::StringArray pitches;
        for (CBarItem* item : Items (trkBar, NOTE_OBJ))
        {
            const auto& note = static_cast<const CRawNote&> (*item);
            for (int h = 0; h < note.m_numParts; ++h)
                if (const THeadPart* head = note.GetPart (h); head != nullptr && (head->m_links & THeadPart::TIE_IN) != 0)
                    pitches.add (juce::String (head->m_pitch));
        }
        return pitches.joinIntoString (" ");
    }

    // The note-ons of the MIDI file written from a score: "pitch@beat" in
    // quarters from the start, in the file's order within each track.
    juce::StringArray NoteOns (CScore& score, const juce::File& target)
    {
        score.m_settings.playRepeats = false;
        if (! ExportMidiFile (score, target))
            return { "not written" };
        juce::MemoryBlock block;
        target.loadFileAsData (block);
        CMidiFileReader reader;
        reader.InitMidiReader (nullptr);
        reader.SetMidiFileData (block.getData(), block.getSize());
        TMidiFileHeader header;
        if (! reader.OpenMidiReader (header))
            return { "not read" };
        juce::StringArray noteOns;
        for (int n = 0; n < header.numTracks && reader.SeekMidiTrack (n) != nullptr; ++n)
        {
            TMIDIEvent event;
            event.Reset (1920);
            while (reader.ReadMidiEvent (event))
                if ((event.status & 0xF0) == 0x90 && event.data2 > 0)
                    noteOns.add (juce::String (event.data1) + "@" + juce::String (event.tick / static_cast<double> (CMidiFileWriter::DIVISION), 2));
        }
        noteOns.sort (false);
        return noteOns;
    }
}

// Measure 1: a tie from voice 1's G to voice 2's G a beat later. Measure
// 2: E, G and C tied on into the chord of measure 3 (arpeggio ties).
// Measure 4: a let-ring tie on a G.
//
// The arpeggio ties are ties of the score from each note to its head of
// the chord (the notes between, each tied on too, pass under them; a note
// between that is not tied on still ends a tie's reach), so the chord's heads are
// tied in and sound no new attack. A score's tie stays in its voice and the
// let-ring tie has no end note: both start a tie that leaves its note to
// the right, towards the next note of its voice, and no head is tied in,
// so voice 2's G sounds.
TEST_F (MusicXmlTieKindsTest, TiesPastTheNextNoteOfTheirVoice)
{
    const juce::String measures =
        "<measure number=\"1\"><attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
        "<clef><sign>G</sign><line>2</line></clef></attributes>"
        + VoiceNote ("G", 4, 2, "quarter", "start") + VoiceNote ("A", 4, 2, "quarter") + VoiceNote ("B", 4, 4, "half")
        + "<backup><duration>8</duration></backup><forward><duration>2</duration><voice>2</voice></forward>"
        + VoiceNote ("G", 4, 1, "eighth", "stop", 2) + VoiceNote ("F", 4, 1, "eighth", nullptr, 2) + VoiceNote ("E", 4, 4, "half", nullptr, 2)
        + "</measure><measure number=\"2\">" + VoiceNote ("D", 4, 4, "half") + VoiceNote ("E", 4, 1, "eighth", "start")
        + VoiceNote ("G", 4, 1, "eighth", "start") + VoiceNote ("C", 5, 2, "quarter", "start")
        + "</measure><measure number=\"3\">" + VoiceNote ("E", 4, 8, "whole", "stop") + VoiceNote ("G", 4, 8, "whole", "stop", 1, true)
        + VoiceNote ("C", 5, 8, "whole", "stop", 1, true)
        + "</measure><measure number=\"4\">" + VoiceNote ("G", 4, 1, "eighth", "let-ring") + VoiceNote ("A", 4, 1, "eighth")
        + VoiceNote ("B", 4, 6, "half").replace ("<type>half</type>", "<type>half</type><dot/>") + "</measure>";
    ASSERT_EQ (ImportMeasures (measures), 0);
    ASSERT_EQ (m_score->GetNumBars(), 4);

    CTrkBar& chordBar = *m_score->GetTrkBar (0, 2);
    const auto chords = Items (chordBar, NOTE_OBJ);
    ASSERT_EQ (chords.size(), 1u);
    const juce::String chordSlot (chords[0]->m_slot);

    // A tie that leaves its note ends at the next note of its voice.
    const auto slotAt = [this] (int measure, int clock) {
        for (CBarItem* note : Items (*m_score->GetTrkBar (0, measure), NOTE_OBJ))
            if (note->m_clock == clock && note->GetVoice() == 0)
                return juce::String (note->m_slot);
        return juce::String ("none");
    };
    EXPECT_EQ (TiesText (*m_score->GetTrkBar (0, 0)), "67>0:" + slotAt (0, 480));
    EXPECT_EQ (TiedInPitches (*m_score->GetTrkBar (0, 0)), "");
    EXPECT_EQ (TiesText (*m_score->GetTrkBar (0, 1)), "64>1:" + chordSlot + " 67>1:" + chordSlot + " 72>1:" + chordSlot);
    EXPECT_EQ (TiedInPitches (chordBar), "64 67 72");
    EXPECT_EQ (TiesText (*m_score->GetTrkBar (0, 3)), "67>0:" + slotAt (3, 240));

    // Heard: voice 2's G is struck; the chord's heads ring on from the
    // arpeggio and are not struck again.
    const juce::StringArray noteOns = NoteOns (*m_score, m_folder.getChildFile ("ties.mid"));
    EXPECT_TRUE (noteOns.contains ("67@1.00")) << noteOns.joinIntoString (" ");
    for (const char* struck : { "64@8.00", "67@8.00", "72@8.00" })
        EXPECT_FALSE (noteOns.contains (struck)) << struck << " in " << noteOns.joinIntoString (" ");
    for (const char* arpeggio : { "64@6.00", "67@6.50", "72@7.00" })
        EXPECT_TRUE (noteOns.contains (arpeggio)) << arpeggio << " in " << noteOns.joinIntoString (" ");
}
