// Imported suite files drawn as exported pages and written beside the test
// program for a person to look at: musicxml-01a.png shows five systems of
// pitches from G2 to C7 with their accidentals;
// musicxml-41c.png one system of 25 staves, its groups joined by barlines
// and brackets; musicxml-43a.png a piano staff with a brace, treble and
// bass; musicxml-32a.png the notations file's fermatas (the inverted one
// below), accents, staccatos, tenutos, breath marks, caesuras, tremolos and
// chords; musicxml-notations.png (imported-notations.xml) a chord symbol,
// a metronome mark, p and f, a hairpin, a slur over four beamed eighths,
// a tie over the barline, a bracketed triplet, an 8va line, a pedal line and
// pedal signs, two verses of lyrics with hyphens and an extender, and first
// and second endings around a repeat; musicxml-31a.png the directions
// file's texts, rehearsal marks left out, dynamics, wedges, pedals, octave
// shifts and tempo marks; musicxml-46d.png a pickup, then F G A B in two
// short measures split by an invisible barline, no rest between them;
// musicxml-45h.png a repeat that ends after three beats of measure 2 and
// starts again on its fourth, each half of the measure without a rest.

#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/PageViewGlobals.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

namespace
{
    using MusicXmlPictureTest = MusicXmlFixture::Test;

    // Whether the picture has dark pixels inside the rectangle.
    bool HasDarkPixels (const juce::Image& image, int x, int y, int w, int h)
    {
        for (int j = std::max (0, y); j < std::min (image.getHeight(), y + h); ++j)
            for (int i = std::max (0, x); i < std::min (image.getWidth(), x + w); ++i)
                if (image.getPixelAt (i, j).getBrightness() < 0.5f)
                    return true;
        return false;
    }
}

TEST_F (MusicXmlPictureTest, ImportedFilesDrawTheirFirstPage)
{
    // The chord symbol's frame comes from a library holding C major.
    gGuitarLib.ClearChords();
    CGuitarFrame chord;
    std::memset (static_cast<void*> (&chord), 0, sizeof (chord));
    chord.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    chord.m_numStrings = 6;
    chord.m_numFrets = 4;
    chord.m_fretPos[0] = CGuitarFrame::MUTED;
    chord.m_fretPos[1] = 3;
    chord.m_fretPos[2] = 2;
    chord.m_fretPos[4] = 1;
    gGuitarLib.AddChord (chord);
    const std::pair<const char*, const char*> files[] = {
        { "01a-Pitches-Pitches.xml", "musicxml-01a.png" },
        { "41c-StaffGroups.xml", "musicxml-41c.png" },
        { "43a-PianoStaff.xml", "musicxml-43a.png" },
        { "32a-Notations.xml", "musicxml-32a.png" },
        { "../imported-notations.xml", "musicxml-notations.png" },
        { "31a-Directions.xml", "musicxml-31a.png" },
        { "46d-PickupMeasure-ImplicitMeasures.xml", "musicxml-46d.png" },
        { "45h-Repeats-Partial.xml", "musicxml-45h.png" },
    };
    for (const auto& [file, picture] : files)
    {
        ASSERT_EQ (Import (SuiteFile (file)), 0) << file;
        CScore& score = *m_score;
        const juce::Image image = PaintFirstPage (score);
        CPage& page = *score.GetPage (0);
        EXPECT_TRUE (TestEnvironment::WritePictureBesideProgram (image, picture)) << file;
        CLine& line = *score.GetLine (page.m_topLine);
        line.LinkChain();
        EXPECT_TRUE (HasDarkPixels (image, line.GetLeft(), line.GetTop(), 400, line.GetBottom() - line.GetTop())) << file;
    }
}
