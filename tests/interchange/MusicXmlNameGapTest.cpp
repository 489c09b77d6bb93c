// The instrument names of an imported quartet end the bracket-to-name gap
// left of the system's start line: the widest name exactly there, the
// others inside it, on the first system (full names) and on the next
// (short names). Laid out and drawn for the printer through the recording
// artist, so that the column is measured as the names are drawn.

#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "prefs/TEngraverSettings.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>

namespace
{
    using MusicXmlNameGapTest = MusicXmlFixture::Test;
}

// Full names on the first system, short ones on the second, none of them
// reaching into the gap and the widest one ending at it.
TEST_F (MusicXmlNameGapTest, NamesEndTheGapLeftOfTheSystem)
{
    ASSERT_EQ (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("quartet-sketch.xml")), 0);
    CScore& score = *m_score;
    ASSERT_GE (score.GetNumLines(), 2);
    const struct
    {
        int system;
        std::vector<juce::String> names;
    } cases[] = {
        { 0, { "Violin I", "Violin II", "Viola", "Violoncello" } },
        { 1, { "Vln. I", "Vln. II", "Vla.", "Vc." } },
    };

    CRecordingArtist artist;
    CArtist* const before = gArtist;
    gArtist = &artist;
    gPrinting = true;
    gScore = gChainScore = &score;
    for (int l = 0; l < score.GetNumLines(); ++l)
        score.GetLine (l)->UpdateLayout();
    artist.Clear();
    score.GetPage (0)->Draw();

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("system " + juce::String (c.system));
        CLine& line = *score.GetLine (c.system);
        line.LinkChain();
        const int gap = line.ToViewUnits (gEngraver.bracketToName);
        const double end = line.GetLeft() - gap;
        double widest = -1.0e9;
        for (const juce::String& name : c.names)
        {
            int drawn = 0;
            for (const auto& call : artist.Named ("TextLeft"))
                // This system's name, not the same text on another system.
                if (call.m_text == name && std::abs (call.m_args[0] - line.GetLeft()) < 4 * gap + artist.GetStringWidth (name))
                {
                    ++drawn;
                    const double right = call.m_args[0] + artist.GetStringWidth (name);
                    EXPECT_LE (right, end + 1.0) << name;
                    widest = std::max (widest, right);
                }
            EXPECT_EQ (drawn, 1) << name;
        }
        EXPECT_NEAR (widest, end, 1.0) << "the widest name ends the gap left of the system";
    }
    gScore = gChainScore = nullptr;
    gPrinting = false;
    gArtist = before;
}
