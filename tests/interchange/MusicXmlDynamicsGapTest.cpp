// Two dynamics at one spot of an imported score ("fp" then "ppp"), drawn
// through a recording artist that answers the music font's real glyph
// widths: the second stands a word's gap right of the first, on its
// baseline, whether the file gives them as two directions or as one
// dynamics element of two marks.

#include "items/CDynamic.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlDynamicsGapTest = MusicXmlFixture::Test;

    // A 4/4 measure of quarters, the marks at the first.
    juce::String MeasureMarkedWith (const juce::String& marks)
    {
        const juce::String quarter = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>";
        return "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
               "<clef><sign>G</sign><line>2</line></clef></attributes>"
               + quarter + marks + quarter + quarter + quarter + "</measure>";
    }

    // A below-placed direction of dynamics marks.
    juce::String Below (const juce::String& marks)
    {
        return "<direction placement=\"below\"><direction-type><dynamics>" + marks + "</dynamics></direction-type></direction>";
    }

    // A glyph's advance in the real artist at a music size.
    int RealGlyphWidth (float size, std::uint16_t code)
    {
        CMeasureGraphics::Scope measuring;
        gArtist->PushFont();
        gArtist->SetMusicFont (size, 0);
        const int width = gArtist->GetGlyphWidth (code);
        gArtist->PopFont();
        return width;
    }

    // The glyph calls of a code, in drawing order.
    std::vector<CRecordingArtist::TCall> Glyphs (const CRecordingArtist& artist, std::uint16_t code)
    {
        std::vector<CRecordingArtist::TCall> found;
        for (const auto& call : artist.Named ("DrawGlyph"))
            if (static_cast<std::uint16_t> (call.m_args.at (2)) == code)
                found.push_back (call);
        return found;
    }
}

// Pairs of marks of different widths, each given both ways: the drawn
// glyphs, as wide as the music font makes them, leave at least half a
// staff space between them (a word's gap; pdftotext reads them as two
// words then), the second right of the first.
TEST_F (MusicXmlDynamicsGapTest, TwoMarksAtOneSpotLeaveAWordGap)
{
    const struct
    {
        const char* first;
        const char* second;
        std::uint16_t firstGlyph;
        std::uint16_t secondGlyph;
    } pairs[] = {
        { "<fp/>", "<ppp/>", 0xE534, 0xE52A },
        { "<sfz/>", "<p/>", 0xE539, 0xE520 },
        { "<mf/>", "<sfpp/>", 0xE52D, 0xE538 },
    };
    for (const auto& pair : pairs)
        for (const bool oneElement : { false, true })
        {
            SCOPED_TRACE (juce::String (pair.first) + pair.second + (oneElement ? " in one element" : " in two directions"));
            const juce::String marks = oneElement ? Below (juce::String (pair.first) + pair.second)
                                                  : Below (pair.first) + Below (pair.second);
            ASSERT_EQ (ImportMeasures (MeasureMarkedWith (marks)), 0);
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 100;
            CPage& page = *score.GetPage (0);
            page.Relayout();
            CLine& line = *score.GetLine (0);
            line.LinkChain();
            const CStaff& staff = *line.GetStaff (0);
            const float size = staff.GetMusicFontSize (0);
            const double space = staff.GetFontSize (0);

            CRecordingArtist artist;
            artist.SetCharWidth (pair.firstGlyph, static_cast<float> (RealGlyphWidth (size, pair.firstGlyph)));
            artist.SetCharWidth (pair.secondGlyph, static_cast<float> (RealGlyphWidth (size, pair.secondGlyph)));
            artist.RecordPage (score, 0, false);
            gScore = nullptr;

            const auto first = Glyphs (artist, pair.firstGlyph);
            const auto second = Glyphs (artist, pair.secondGlyph);
            ASSERT_EQ (first.size(), 1u);
            ASSERT_EQ (second.size(), 1u);
            const double firstRight = first[0].m_args[0] + RealGlyphWidth (size, pair.firstGlyph);
            EXPECT_GE (second[0].m_args[0] - firstRight, 0.5 * space) << artist.Dump();
            EXPECT_EQ (second[0].m_args[1], first[0].m_args[1]);
        }
}
