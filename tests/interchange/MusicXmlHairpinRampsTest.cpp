// Imported hairpins around a dynamic, as the interpreter plays them: a
// crescendo on beats 1-2, then a dynamic and a diminuendo from beat 3 (the
// wedge without a default-x of its own, in the dynamic's direction, in a
// direction of its own, or written at the measure's start with an offset,
// or opened before the crescendo is closed) gives one rise and one fall of
// controller 7 with no interleaved values, the fall going from the forte
// to the barline.

#include "items/CHairpin.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "support/MusicXmlFixture.h"

#include <cstdlib>
#include <vector>

namespace
{
    using MusicXmlHairpinRampsTest = MusicXmlFixture::Test;

    const juce::String RAMP_MEASURE_HEAD = "<attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time></attributes>";

    juce::String RampQuarter (const char* step)
    {
        return "<note><pitch><step>" + juce::String (step) + "</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>";
    }

    // A direction below the staff of direction-types' inner elements ("|"
    // between them), with more children after them.
    juce::String RampDirection (const juce::String& types, const juce::String& more = {})
    {
        juce::StringArray parts;
        parts.addTokens (types, "|", {});
        juce::String text = "<direction placement=\"below\">";
        for (const auto& part : parts)
            text += "<direction-type>" + part + "</direction-type>";
        return text + more + "</direction>";
    }

    const juce::String CRESC = "<wedge type=\"crescendo\" default-y=\"-70\"/>";
    const juce::String DIM = "<wedge type=\"diminuendo\" default-y=\"-70\"/>";
    const juce::String STOP = "<wedge type=\"stop\"/>";
    const juce::String FORTE = "<dynamics default-x=\"6\"><f/></dynamics>";
}

TEST_F (MusicXmlHairpinRampsTest, ADynamicAndADiminuendoAfterACrescendoPlayOneRiseAndOneFall)
{
    struct TCase
    {
        const char* what;
        juce::String measure;
    };
    const TCase cases[] = {
        { "the dynamic and the wedge in one direction",
          RampDirection (CRESC) + RampQuarter ("C") + RampQuarter ("D") + RampDirection (STOP) + RampDirection (FORTE + "|" + DIM) + RampQuarter ("E") + RampQuarter ("F") + RampDirection (STOP) },
        { "the wedge in a direction of its own",
          RampDirection (CRESC) + RampQuarter ("C") + RampQuarter ("D") + RampDirection (STOP) + RampDirection (FORTE) + RampDirection (DIM) + RampQuarter ("E") + RampQuarter ("F") + RampDirection (STOP) },
        { "everything at the measure's start, placed by offsets",
          RampDirection (CRESC) + RampDirection (STOP, "<offset>2</offset>") + RampDirection (FORTE + "|" + DIM, "<offset>2</offset>")
              + RampDirection (STOP, "<offset>4</offset>") + RampQuarter ("C") + RampQuarter ("D") + RampQuarter ("E") + RampQuarter ("F") },
        { "the diminuendo opened before the crescendo is closed",
          RampDirection (CRESC) + RampQuarter ("C") + RampQuarter ("D") + RampDirection (FORTE + "|" + "<wedge type=\"diminuendo\" number=\"2\"/>")
              + RampQuarter ("E") + RampDirection (STOP) + RampQuarter ("F") + RampDirection ("<wedge type=\"stop\" number=\"2\"/>") },
    };
    for (const TCase& c : cases)
    {
        ASSERT_EQ (ImportMeasures ("<measure number=\"1\" width=\"300\">" + RAMP_MEASURE_HEAD + c.measure + "</measure>"
                                   + "<measure number=\"2\" width=\"300\">" + RampQuarter ("G") + RampQuarter ("A") + RampQuarter ("B") + RampQuarter ("C") + "</measure>"),
                   0)
            << c.what;
        // The diminuendo starts on beat 3, where it was written.
        std::vector<int> starts;
        for (CBarItem* item : MusicXmlFixture::Items (*m_score->GetTrkBar (0, 0), HAIRPIN_OBJ))
            starts.push_back (item->GetClock() + item->GetOffsetClock());
        EXPECT_EQ (starts, (std::vector<int> { 0, 960 })) << c.what;

        CCaptureMidi hub;
        PlayFirstTrack (2 * 1920, 0, false);
        std::vector<std::pair<int, int>> volumes;
        for (const auto& s : hub.WithStatus (0xB0, true))
            if (s.bytes[1] == 7)
                volumes.emplace_back (s.tick, s.bytes[2]);
        ASSERT_GT (volumes.size(), 20u) << c.what;
        // Up to beat 3 the values rise, from there they fall, by one or two
        // from one value to the next.
        int jumps = 0;
        for (size_t i = 1; i < volumes.size(); ++i)
        {
            const auto [tick, value] = volumes[i];
            const int before = volumes[i - 1].second;
            if (tick < 960)
            {
                EXPECT_GE (value, before) << c.what << " at " << tick;
            }
            else if (tick > 960)
            {
                EXPECT_LE (value, before) << c.what << " at " << tick;
            }
            if (std::abs (value - before) > 2)
                ++jumps;
            EXPECT_GE (tick, volumes[i - 1].first) << c.what;
        }
        // Only at beat 3 itself, from the crescendo's end (110) to the
        // forte (96) on one tick; the diminuendo goes on from the forte.
        EXPECT_LE (jumps, 1) << c.what;
        int atBeat3 = -1;
        for (const auto& [tick, value] : volumes)
            if (tick == 960)
                atBeat3 = value;
        EXPECT_EQ (atBeat3, 96) << c.what;
        EXPECT_EQ (volumes.back().first, 1920) << c.what;
        EXPECT_EQ (volumes.back().second, 50) << c.what;
    }
}
