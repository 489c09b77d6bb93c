// A slur of an imported score from the last notes of a system to the first
// note of the next, drawn through a recording artist: its second half is a
// curve of its own from the next system's start (after the opening clef and
// key) to the end note, as thick as the first half.

#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlSlurAcrossSystemsTest = MusicXmlFixture::Test;

    // A quarter note, with a slur's start or stop when asked.
    juce::String SlurredQuarter (const char* step, const char* slur = nullptr)
    {
        juce::String note = "<note><pitch><step>" + juce::String (step) + "</step><octave>5</octave></pitch>"
                            "<duration>1</duration><type>quarter</type><stem>down</stem>";
        if (slur != nullptr)
            note << "<notations><slur type=\"" << slur << "\" number=\"1\" placement=\"above\"/></notations>";
        return note + "</note>";
    }

    // Four measures in G major, the third starting a system; the slur from
    // the third note of measure 2 to the first of measure 3.
    juce::String SlurOverTheBreak()
    {
        juce::String measures;
        for (int m = 1; m <= 4; ++m)
        {
            measures << "<measure number=\"" << m << "\">";
            if (m == 1)
                measures << "<attributes><divisions>1</divisions><key><fifths>1</fifths></key><time><beats>4</beats>"
                            "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef></attributes>";
            if (m == 3)
                measures << "<print new-system=\"yes\"/>";
            measures << SlurredQuarter ("B", m == 3 ? "stop" : nullptr) << SlurredQuarter ("C")
                     << SlurredQuarter ("D", m == 2 ? "start" : nullptr) << SlurredQuarter ("E") << "</measure>";
        }
        return measures;
    }
}

// The two halves as drawn: the second starts within a space after the
// system's opening clef and key signature and runs at least a space and a
// half to its note, bows upward by at least half a space (a curve
// a player sees, not a sliver on the heads) and has the first half's
// thickness.
TEST_F (MusicXmlSlurAcrossSystemsTest, SecondHalfIsACurveFromTheSystemsStart)
{
    ASSERT_EQ (ImportMeasures (SlurOverTheBreak()), 0);
    CScore& score = *m_score;
    ASSERT_EQ (score.GetNumLines(), 2);
    gScore = &score;
    score.m_zoom = 100;
    CPage& page = *score.GetPage (0);
    page.Relayout();
    CRecordingArtist artist;
    CArtist* const real = gArtist;
    gArtist = &artist;
    page.Draw();
    gArtist = real;
    CLine& next = *score.GetLine (1);
    next.LinkChain();
    const int openingEnd = next.GetKeyEndX();
    const double space = next.GetStaff (0)->GetSpaceSize (0);
    gScore = nullptr;

    const auto curves = artist.Named ("DrawCurve");
    ASSERT_EQ (curves.size(), 2u) << artist.Dump();
    const auto& first = curves[0].m_args;
    const auto& second = curves[1].m_args;
    // x0 y0 x1 y1 x2 y2 x3 y3 thickness ...
    EXPECT_GE (second[0], openingEnd);
    EXPECT_LE (second[0], openingEnd + space);
    EXPECT_GE (second[6] - second[0], 1.5 * space);
    EXPECT_LE (std::max (second[3], second[5]), std::min (second[1], second[7]) - static_cast<int> (space) / 2);
    EXPECT_EQ (second[8], first[8]);
}
