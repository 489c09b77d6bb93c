// Rolled chords of a MusicXML file as the page draws them: `<arpeggiate/>`
// on the heads of a chord is a wavy line just left of the chord from its
// lowest head to its highest, with an arrow at its lower end for a roll
// "down" and at its upper end for one "up"; `<non-arpeggiate/>` draws no
// wave. The import used to give the mark none of the offsets a new
// arpeggio gets, so the wave was drawn under the heads, hidden by them.

#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "support/CRecordingArtist.h"
#include "support/DrawnGlyphBoxes.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <map>

namespace
{
    using MusicXmlArpeggioPageTest = MusicXmlFixture::Test;

    constexpr std::uint16_t kWave = 0xEAA9;
    constexpr std::uint16_t kArrowUp = 0xEB78;
    constexpr std::uint16_t kArrowDown = 0xEB7C;

    // A wave drawn along a line: its x and its lower and upper ends.
    struct TWave
    {
        double x = 0.0;
        double lowY = 0.0;
        double highY = 0.0;
    };
}

TEST_F (MusicXmlArpeggioPageTest, ARolledChordHasAWaveLeftOfItsHeadsWithTheArrowOfItsDirection)
{
    ASSERT_EQ (Import (TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases/arpeggio-chords.musicxml")), 0);
    CRecordingArtist artist;
    const float musicSize = m_score->GetLine (0)->GetStaff (0)->GetMusicFontSize (0);
    DrawnGlyphBoxes::UseRealWidths (artist, musicSize, DrawnGlyphBoxes::NoteheadGlyphs());
    DrawnGlyphBoxes::UseRealWidths (artist, musicSize, { kArrowUp, kArrowDown });
    artist.RecordPage (*m_score, 0);
    const float space = m_score->GetLine (0)->GetStaff (0)->GetSpaceSize (0);

    // The chords by the left edge of their heads, left to right.
    std::map<float, std::vector<juce::Rectangle<float>>> chords;
    for (const auto& head : DrawnGlyphBoxes::Boxes (artist, DrawnGlyphBoxes::NoteheadGlyphs()))
        chords[std::round (head.box.getX())].push_back (head.box);
    ASSERT_EQ (chords.size(), 4u);
    std::vector<TWave> waves;
    for (const auto& call : artist.Named ("DrawGlyphLine"))
        if (static_cast<std::uint16_t> (call.m_args[4]) == kWave)
            waves.push_back ({ call.m_args[0], std::max (call.m_args[1], call.m_args[3]), std::min (call.m_args[1], call.m_args[3]) });
    const auto arrows = DrawnGlyphBoxes::Boxes (artist, { kArrowUp, kArrowDown });

    struct TChord
    {
        const char* name;
        bool rolled;
        int arrow;        // the arrow's glyph; 0 none
    };
    const TChord expected[] = {
        { "C E G C rolled", true, 0 },
        { "D F A rolled down", true, kArrowDown },
        { "E G B rolled up", true, kArrowUp },
        { "F A C not rolled", false, 0 },
    };
    ASSERT_EQ (waves.size(), 3u);
    ASSERT_EQ (arrows.size(), 2u);
    std::size_t wave = 0;
    std::size_t arrow = 0;
    float previousRight = 0.0f;
    int n = 0;
    for (const auto& [left, heads] : chords)
    {
        const TChord& chord = expected[n++];
        SCOPED_TRACE (chord.name);
        float top = heads.front().getCentreY(), bottom = top;
        for (const auto& head : heads)
        {
            top = std::min (top, head.getCentreY());
            bottom = std::max (bottom, head.getCentreY());
        }
        if (! chord.rolled)
        {
            EXPECT_TRUE (wave == waves.size() || waves[wave].x > left) << "a wave before the chord not rolled";
            continue;
        }
        ASSERT_LT (wave, waves.size());
        const TWave& w = waves[wave++];
        // Left of the heads, with room for its wiggle, and right of the
        // chord before.
        EXPECT_LT (w.x, left - space / 4.0f);
        EXPECT_GT (w.x, left - 2.5f * space);
        EXPECT_GT (w.x, previousRight);
        // From the lowest head to the highest.
        EXPECT_GE (w.lowY, bottom);
        EXPECT_LE (w.highY, top + 1.0f);
        if (chord.arrow != 0)
        {
            ASSERT_LT (arrow, arrows.size());
            const auto& a = arrows[arrow++];
            EXPECT_EQ (a.code, chord.arrow);
            // At the wave's end the roll runs to, clear of the heads.
            const double end = chord.arrow == kArrowDown ? w.lowY : w.highY;
            EXPECT_LE (std::abs (a.box.getCentreY() - end), space) << DrawnGlyphBoxes::Describe (a);
            for (const auto& head : heads)
                EXPECT_FALSE (a.box.intersects (head)) << DrawnGlyphBoxes::Describe (a);
        }
        previousRight = heads.front().getRight();
    }
    EXPECT_EQ (arrow, arrows.size());
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "musicxml-arpeggio-chords.png");
}
