// Hairpins around a dynamic in a score brought in through File > Import and
// played into a MIDI file through File > Export MIDI File: a crescendo over
// beats 1-2, a forte and a diminuendo from beat 3 opened before the
// crescendo is closed send one rise and one fall of the volume controller,
// never two ramps' values interleaved. Hairpins that begin without a dynamic
// of their own rise from the level in force, and a jump to the coda ends
// the one it crosses.

#include "app/CommandIds.h"
#include "model/score/CScore.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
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

    juce::String Measure (int number, const juce::String& music)
    {
        return "<measure number=\"" + juce::String (number) + "\">" + music + "</measure>";
    }

    // One part of six 4/4 measures played 1 2 3 1 2 4 5 6: a forte, then a
    // crescendo of its own from measure 2 to the end of measure 3, with a
    // To Coda at the end of measure 2 and a D.C. al Coda at the end of
    // measure 3; the coda (measure 4) says mp on beat 3; measure 5 has an
    // sfpp and a crescendo to the ff of measure 6.
    juce::String CodaDocument()
    {
        const juce::String four = Quarter ("C") + Quarter ("D") + Quarter ("E") + Quarter ("F");
        const auto words = [] (const char* text, const char* sound) {
            return "<direction placement=\"above\"><direction-type><words>" + juce::String (text) + "</words></direction-type>"
                   "<sound " + juce::String (sound) + "/></direction>";
        };
        const auto dynamic = [] (const char* mark) { return Below ("<dynamics><" + juce::String (mark) + "/></dynamics>"); };
        const juce::String attributes = "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                                        "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
               "<part-name>Tuba</part-name></score-part></part-list><part id=\"P1\">"
               + Measure (1, attributes + dynamic ("f") + four)
               + Measure (2, Below ("<wedge type=\"crescendo\"/>") + four + words ("To Coda", "tocoda=\"coda\""))
               + Measure (3, four + Below ("<wedge type=\"stop\"/>") + words ("D.C. al Coda", "dacapo=\"yes\""))
               + Measure (4, "<direction placement=\"above\"><direction-type><coda/></direction-type><sound coda=\"coda\"/></direction>"
                                 + Quarter ("C") + Quarter ("D") + dynamic ("mp") + Quarter ("E") + Quarter ("F"))
               + Measure (5, dynamic ("sfpp") + Below ("<wedge type=\"crescendo\"/>") + four + Below ("<wedge type=\"stop\"/>"))
               + Measure (6, dynamic ("ff") + four + "<barline location=\"right\"><bar-style>light-heavy</bar-style></barline>")
               + "</part></score-partwise>";
    }

    // The volume controller's values in a MIDI file, (tick, value) in time order.
    std::vector<std::pair<int, int>> Volumes (const juce::File& midi)
    {
        juce::MidiFile file;
        juce::FileInputStream in (midi);
        std::vector<std::pair<int, int>> volumes;
        if (! file.readFrom (in))
            return volumes;
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (const auto* event : *file.getTrack (t))
                if (event->message.isController() && event->message.getControllerNumber() == 7)
                    volumes.emplace_back (juce::roundToInt (event->message.getTimeStamp()), event->message.getControllerValue());
        std::stable_sort (volumes.begin(), volumes.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
        return volumes;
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
    ASSERT_TRUE (ExportMidi (midi));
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

// Played 1 2 3 1 2 4 5 6 (480 clocks a quarter, a measure 1920): the
// crescendo of measure 2 rises from the forte, not from its own first
// value; on the second time through it ends at the jump to the coda, whose
// first two beats keep the level reached until the mp; the sfpp is held a
// moment, falls back to a soft level and the crescendo rises from there to
// the ff. Before, the crescendo dropped to 50 under the forte, went on
// rising into the coda, and the sfpp fell back to the track's volume.
TEST_F (HairpinScenariosTest, ImportedHairpinsRiseFromTheLevelInForceAndEndAtTheJumpToTheCoda)
{
    const auto source = m_root.getChildFile ("Coda.xml");
    ASSERT_TRUE (source.replaceWithText (CodaDocument()));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    RunLoopUntil ([] { return Score() != nullptr; });
    ASSERT_NE (Score(), nullptr);
    ASSERT_EQ (Score()->GetNumBars(), 6);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-hairpin-levels.png");

    const auto midi = m_root.getChildFile ("Coda.mid");
    ASSERT_TRUE (ExportMidi (midi));
    const auto volumes = Volumes (midi);
    juce::String all;
    for (const auto& [tick, value] : volumes)
        all << tick << ":" << value << " ";
    const auto inForce = [&volumes] (int at) {
        int value = -1;
        for (const auto& [tick, v] : volumes)
            if (tick <= at)
                value = v;
        return value;
    };
    const auto largestStep = [&volumes] (int from, int to) {
        int largest = 0;
        for (size_t i = 1; i < volumes.size(); ++i)
            if (volumes[i].first > from && volumes[i].first <= to)
                largest = std::max (largest, std::abs (volumes[i].second - volumes[i - 1].second));
        return largest;
    };
    constexpr int BAR = 1920;
    // The first time: from the forte up through measures 2 and 3.
    const int forte = inForce (BAR - 1);
    EXPECT_GE (inForce (BAR), forte) << all;
    EXPECT_LE (largestStep (BAR - 1, 3 * BAR - 1), 2) << all;
    EXPECT_GT (inForce (3 * BAR - 1), forte) << all;
    // The second time the jump from measure 2 (at 5 x 1920) ends the
    // crescendo: nothing more until the coda's mp on beat 3.
    const int atJump = inForce (5 * BAR);
    EXPECT_EQ (inForce (5 * BAR + 959), atJump) << all;
    EXPECT_LT (atJump, inForce (3 * BAR - 1)) << all;
    const int mp = inForce (5 * BAR + 960);
    EXPECT_NE (mp, atJump) << all;
    // The sfpp (measure 5, at 6 x 1920) is held, then falls below the mp,
    // and the crescendo rises from there in small steps to the ff.
    const int sfpp = inForce (6 * BAR);
    const int soft = inForce (6 * BAR + 200);
    EXPECT_GT (sfpp, mp) << all;
    EXPECT_LT (soft, mp) << all;
    EXPECT_LE (largestStep (6 * BAR + 200, 7 * BAR - 1), 2) << all;
    EXPECT_GT (inForce (7 * BAR - 1), sfpp) << all;
}
