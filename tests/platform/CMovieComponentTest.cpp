// Films played through GStreamer into the movie component: loading, the
// picture's size and frames, seeking, playing to the end, the volume and
// files that are no films. The films are made by the test, the sound goes
// to a fake sink.

#include "app/ProgramGlobals.h"
#include "platform/CMovieComponent.h"
#include "support/LoopUntil.h"
#include "support/TestEnvironment.h"
#include "support/TestMovie.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    class CMovieComponentTest : public testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            gFolder = TestEnvironment::MakeTempFolder ("movies");
            gFilm = TestMovie::MakeFilm (gFolder, 640, 480, 50);
        }

        void SetUp() override
        {
            gMovieAudioSink = "fakesink";
            ASSERT_TRUE (gFilm.existsAsFile());
        }

        void TearDown() override { ResetProgramGlobals(); }

        static inline juce::File gFolder;
        static inline juce::File gFilm;
    };
}

// A film opens paused at its start with its own size, its length and its
// first frame, which the component paints scaled into its bounds.
TEST_F (CMovieComponentTest, LoadsAFilmPausedOnItsFirstFrame)
{
    CMovieComponent movie;
    movie.setSize (320, 240);
    ASSERT_TRUE (movie.LoadMovie (gFilm));
    EXPECT_TRUE (movie.IsMovieOpen());
    EXPECT_EQ (movie.GetMovieFile(), gFilm);
    EXPECT_FALSE (movie.IsPlaying());
    int width = 0, height = 0;
    movie.GetMovieSize (width, height);
    EXPECT_EQ (width, 640);
    EXPECT_EQ (height, 480);
    EXPECT_NEAR (movie.GetDuration(), 2.0, 0.05);
    EXPECT_NEAR (movie.GetPosition(), 0.0, 0.01);

    ASSERT_TRUE (movie.HasFrame());
    const juce::Image frame = movie.GetFrame();
    EXPECT_EQ (frame.getWidth(), 640);
    EXPECT_EQ (frame.getHeight(), 480);
    // The colour bars start with a light grey bar at the left.
    EXPECT_GT (frame.getPixelAt (10, 10).getBrightness(), 0.5f);

    const juce::Image painted = movie.createComponentSnapshot (movie.getLocalBounds());
    EXPECT_GT (painted.getPixelAt (5, 5).getBrightness(), 0.5f);

    movie.CloseMovie();
    EXPECT_FALSE (movie.IsMovieOpen());
    EXPECT_FALSE (movie.HasFrame());
    EXPECT_EQ (movie.GetPosition(), 0.0);
}

// Seeks land where asked within the film: below 0 at 0, past the end at
// the end; the paused film shows the frame there.
TEST_F (CMovieComponentTest, SeeksWithinTheFilm)
{
    CMovieComponent movie;
    ASSERT_TRUE (movie.LoadMovie (gFilm));
    struct TCase { double asked; double expected; };
    for (const TCase c : { TCase { 1.0, 1.0 }, TCase { 0.52, 0.52 }, TCase { -3.0, 0.0 }, TCase { 99.0, 2.0 } })
    {
        movie.SetPosition (c.asked);
        EXPECT_NEAR (movie.GetPosition(), c.expected, 0.05) << c.asked;
    }
    EXPECT_TRUE (movie.HasFrame());
}

// Playing moves the position on; stopping keeps it; a film played to its
// end stops there by itself and starts from its start when played again.
TEST_F (CMovieComponentTest, PlaysStopsAndEnds)
{
    CMovieComponent movie;
    ASSERT_TRUE (movie.LoadMovie (gFilm));
    movie.Play();
    EXPECT_TRUE (movie.IsPlaying());
    // However slowly the machine plays it, the position moves on.
    LoopUntil::Holds ([&movie] { return movie.GetPosition() > 0.1; });
    EXPECT_GT (movie.GetPosition(), 0.1);
    movie.Stop();
    EXPECT_FALSE (movie.IsPlaying());
    const double stopped = movie.GetPosition();
    // While a second copy of the film plays 0.3 s on, through the same
    // message loop, the stopped one stays where it stopped.
    {
        CMovieComponent witness;
        ASSERT_TRUE (witness.LoadMovie (gFilm));
        witness.Play();
        EXPECT_TRUE (LoopUntil::Holds ([&witness] { return witness.GetPosition() > 0.3; }));
        EXPECT_NEAR (movie.GetPosition(), stopped, 0.05);
    }

    movie.SetPosition (1.8);
    movie.Play();
    LoopUntil::Holds ([&movie] { return ! movie.IsPlaying(); });
    EXPECT_FALSE (movie.IsPlaying());
    EXPECT_NEAR (movie.GetPosition(), 2.0, 0.05);
    movie.Play();
    LoopUntil::Holds ([&movie] { return movie.GetPosition() < 1.0; });
    EXPECT_LT (movie.GetPosition(), 1.0);
    movie.Stop();
}

// The volume in hundredths of a decibel stays in -10000...0, is kept across
// films, reads as a linear fraction of that range and reaches the pipeline
// as the decibels' gain.
TEST_F (CMovieComponentTest, VolumeInHundredthsOfADecibel)
{
    CMovieComponent movie;
    struct TCase { int set; int kept; float fraction; };
    for (const TCase c : { TCase { 0, 0, 1.0f }, TCase { -5000, -5000, 0.5f }, TCase { -20000, -10000, 0.0f },
                           TCase { 300, 0, 1.0f } })
    {
        movie.SetVolume (c.set);
        EXPECT_EQ (movie.GetVolume(), c.kept) << c.set;
        EXPECT_FLOAT_EQ (movie.GetMovieVolume(), c.fraction) << c.set;
    }
    movie.SetMovieVolume (0.25f);
    EXPECT_EQ (movie.GetVolume(), -7500);
    ASSERT_TRUE (movie.LoadMovie (gFilm));
    EXPECT_EQ (movie.GetVolume(), -7500);

    // The pipeline plays at the decibels' gain, from loading on.
    EXPECT_NEAR (movie.GetAppliedGain(), std::pow (10.0, -75.0 / 20.0), 1e-9);
    struct TGain { int set; double gain; };
    for (const TGain g : { TGain { 0, 1.0 }, TGain { -2000, 0.1 }, TGain { -600, 0.501187 }, TGain { -10000, 0.0 } })
    {
        movie.SetVolume (g.set);
        EXPECT_NEAR (movie.GetAppliedGain(), g.gain, 1e-6) << g.set;
    }
}

// A sound file opens without a picture (0 x 0); a file that is no film, a
// missing file and a folder do not open and leave nothing loaded.
TEST_F (CMovieComponentTest, SoundFilesAndFilesThatAreNoFilms)
{
    CMovieComponent movie;
    const juce::File sound = TestMovie::MakeSound (gFolder, 500);
    ASSERT_TRUE (sound.existsAsFile());
    ASSERT_TRUE (movie.LoadMovie (sound));
    int width = -1, height = -1;
    movie.GetMovieSize (width, height);
    EXPECT_EQ (width, 0);
    EXPECT_EQ (height, 0);
    EXPECT_NEAR (movie.GetDuration(), 0.5, 0.05);

    const juce::File text = gFolder.getChildFile ("notes.txt");
    ASSERT_TRUE (text.replaceWithText ("This is a list of notes, not a film.\n"));
    for (const juce::File& file : { text, gFolder.getChildFile ("missing.avi"), gFolder })
    {
        EXPECT_FALSE (movie.LoadMovie (file)) << file.getFullPathName();
        EXPECT_FALSE (movie.IsMovieOpen());
        EXPECT_EQ (movie.GetMovieFile(), juce::File());
    }
}
