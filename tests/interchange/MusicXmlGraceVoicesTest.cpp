// Grace notes of several voices that sound at the same time (each voice
// starting with its own grace note or run of grace notes at one clock) are
// written back by the MusicXML export, each in its own voice and staff, and
// read back the same; the MIDI export sounds every one of them, the grace
// notes of a second voice before beat one included.

#include "audio/CMidiFileWriter.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlExportFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
    using MusicXmlGraceVoicesTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::TextAt;

    // The grace notes of every part of a document, by part, staff and voice:
    // "P1 staff 2 voice 2: G5 16th, A5 16th", one line each, in order.
    juce::String GracesByVoice (juce::XmlElement& root)
    {
        std::map<juce::String, juce::StringArray> voices;
        for (auto* part : Children (root, "part"))
            for (auto* measure : Children (*part, "measure"))
                for (auto* note : Children (*measure, "note"))
                {
                    if (note->getChildByName ("grace") == nullptr)
                        continue;
                    const juce::String key = part->getStringAttribute ("id") + " staff " + note->getChildElementAllSubText ("staff", "1")
                                             + " voice " + note->getChildElementAllSubText ("voice", "1");
                    voices[key].add (TextAt (*note, "pitch/step") + TextAt (*note, "pitch/octave") + " "
                                     + note->getChildElementAllSubText ("type", {}));
                }
        juce::StringArray lines;
        for (const auto& [key, notes] : voices)
            lines.add (key + ": " + notes.joinIntoString (", "));
        return lines.joinIntoString ("\n");
    }

    // The grace notes of a track-bar as "staff/voice clock pitch" in buffer order.
    juce::String ImportedGraces (CTrkBar& trkBar)
    {
        juce::StringArray graces;
        for (CBarItem* item : MusicXmlFixture::Heads (trkBar))
            if (item->IsGrace())
                graces.add (juce::String (item->GetStaff()) + "/" + juce::String (item->GetVoice()) + " " + juce::String (item->GetClock())
                            + " " + juce::String (static_cast<const CRawNote&> (*item).m_firstPart.m_pitch));
        return graces.joinIntoString (", ");
    }
}

// The suite's file of simultaneous grace notes: in the first part a single
// grace note on staff 1 and a beamed pair on staff 2 stand at the measure's
// start in voices 1 and 2; in the second part a grace quarter in voice 1
// beside a measure rest of voice 2. Each is written back in its own part,
// staff and voice, with its pitch and value, and read back the same.
TEST_F (MusicXmlGraceVoicesTest, SimultaneousGraceNotesOfTwoVoicesAreWrittenBack)
{
    const juce::File file = SuiteFile ("24h-GraceNote-Simultaneous.xml");
    const auto original = juce::parseXML (file);
    ASSERT_NE (original, nullptr);
    const juce::String expected = GracesByVoice (*original);
    ASSERT_EQ (expected, juce::String ("P1 staff 1 voice 1: G5 16th\nP1 staff 2 voice 2: G5 16th, A5 16th\nP2 staff 1 voice 1: G5 quarter"));

    ASSERT_EQ (Import (file), 0);
    const juce::String imported[] = { ImportedGraces (*m_score->GetTrkBar (0, 0)), ImportedGraces (*m_score->GetTrkBar (1, 0)) };

    const auto root = Export();
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (GracesByVoice (*root), expected) << ExportText();

    ASSERT_EQ (Import (WriteFile ("again.xml", ExportText())), 0);
    EXPECT_EQ (ImportedGraces (*m_score->GetTrkBar (0, 0)), imported[0]);
    EXPECT_EQ (ImportedGraces (*m_score->GetTrkBar (1, 0)), imported[1]);
}

namespace
{
    // The note-ons of a MIDI file, per file track: (tick, pitch) in tick order.
    std::vector<std::vector<std::pair<int, int>>> NoteOnsByTrack (const juce::File& file)
    {
        std::vector<std::vector<std::pair<int, int>>> tracks;
        for (const auto& track : MidiFileNotes::ReadTracks (file))
        {
            auto& notes = tracks.emplace_back();
            for (const auto& note : track.noteOns)
                notes.emplace_back (note.tick, note.pitch);
            std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
        }
        return tracks;
    }
}

// The same file through the MIDI export: every grace note sounds, each
// voice's on beat one in their order and its main note after them. The
// unslashed 16ths take a 16th each (the first voice's E5 at 120, the second
// voice's A5 at 120 and E5 at 240; the third voice's E5 on beat two keeps
// its time), the second part's unslashed quarter a quarter, half its half
// note.
TEST_F (MusicXmlGraceVoicesTest, SimultaneousGraceNotesOfTwoVoicesAllSoundInTheMidiExport)
{
    ASSERT_EQ (Import (SuiteFile ("24h-GraceNote-Simultaneous.xml")), 0);
    m_score->m_settings.playRepeats = false;
    const juce::File target = m_folder.getChildFile ("graces.mid");
    ASSERT_TRUE (ExportMidiFile (*m_score, target));
    auto tracks = NoteOnsByTrack (target);
    ASSERT_EQ (tracks.size(), 3u) << "the conductor and one track per part";

    // Pitches: G5 79, A5 81, E5 76.
    for (auto& notes : tracks)
        std::sort (notes.begin(), notes.end());
    EXPECT_EQ (tracks[1], (std::vector<std::pair<int, int>> { { 0, 79 }, { 0, 79 }, { 120, 76 }, { 120, 81 }, { 240, 76 }, { 480, 76 } }));
    EXPECT_EQ (tracks[2], (std::vector<std::pair<int, int>> { { 0, 79 }, { 480, 76 } }));
}
