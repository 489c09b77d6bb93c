// Hairpins around a dynamic in a score brought in through File > Import and
// played into a MIDI file through File > Export MIDI File: a crescendo over
// beats 1-2, a forte and a diminuendo from beat 3 opened before the
// crescendo is closed send one rise and one fall of the volume controller,
// never two ramps' values interleaved.

#include "app/CommandIds.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
    using HairpinScenariosTest = ProgramFixture;

    juce::String Quarter (const char* step)
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>";
    }

    juce::String Below (const juce::String& type)
    {
        return "<direction placement=\"below\"><direction-type>" + type + "</direction-type></direction>";
    }

    // One part of two 4/4 measures: the hairpins and the forte in the first.
    juce::String HairpinsDocument()
    {
        const juce::String first = "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                                   "<clef><sign>G</sign><line>2</line></clef></attributes>"
                                 + Below ("<wedge type=\"crescendo\"/>") + Quarter ("C") + Quarter ("D")
                                 + "<direction placement=\"below\"><direction-type><dynamics><f/></dynamics></direction-type>"
                                   "<direction-type><wedge type=\"diminuendo\" number=\"2\"/></direction-type></direction>"
                                 + Quarter ("E") + Below ("<wedge type=\"stop\"/>") + Quarter ("F") + Below ("<wedge type=\"stop\" number=\"2\"/>");
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
               "<part-name>Flute</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
               + first + "</measure><measure number=\"2\">" + Quarter ("G") + Quarter ("A") + Quarter ("B") + Quarter ("C")
               + "</measure></part></score-partwise>";
    }
}

TEST_F (HairpinScenariosTest, ImportedHairpinsAroundADynamicExportOneRiseAndOneFall)
{
    const auto source = m_root.getChildFile ("Hairpins.xml");
    ASSERT_TRUE (source.replaceWithText (HairpinsDocument()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    RunLoopUntil ([] { return Score() != nullptr; });
    ASSERT_NE (Score(), nullptr);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-hairpins.png");

    const auto midi = m_root.getChildFile ("Hairpins.mid");
    AnswerFileChooser (midi);
    ASSERT_TRUE (Perform (CMD_EXPORT_MIDI));
    ASSERT_TRUE (midi.existsAsFile());
    juce::MidiFile file;
    juce::FileInputStream in (midi);
    ASSERT_TRUE (file.readFrom (in));
    std::vector<std::pair<int, int>> volumes;
    for (int t = 0; t < file.getNumTracks(); ++t)
        for (const auto* event : *file.getTrack (t))
            if (event->message.isController() && event->message.getControllerNumber() == 7)
                volumes.emplace_back (juce::roundToInt (event->message.getTimeStamp()), event->message.getControllerValue());
    ASSERT_GT (volumes.size(), 20u);
    // The first value is the track's volume set at the start; the hairpins'
    // values follow it in time order.
    int jumps = 0, atBeat3 = -1;
    for (size_t i = 2; i < volumes.size(); ++i)
    {
        const auto [tick, value] = volumes[i];
        const int before = volumes[i - 1].second;
        EXPECT_GE (tick, volumes[i - 1].first);
        if (tick < 960)
        {
            EXPECT_GE (value, before) << "at " << tick;
        }
        else if (tick > 960)
        {
            EXPECT_LE (value, before) << "at " << tick;
        }
        jumps += std::abs (value - before) > 2 ? 1 : 0;
        if (tick == 960)
            atBeat3 = value;
    }
    // At beat 3 the crescendo has reached about 82 and the forte sets 96:
    // the one step up there, then the diminuendo falls from the forte to the barline.
    EXPECT_LE (jumps, 1);
    EXPECT_EQ (atBeat3, 96);
    EXPECT_EQ (volumes.back().first, 1920);
    EXPECT_EQ (volumes.back().second, 50);
}
