// A file's glissando, slide, rolled chords and grace notes as the player
// sends them and the MIDI export writes them: the glissando and the slide
// sound every semitone between their notes through the first note's time,
// a rolled chord spreads from its lowest note (or its highest, rolling
// down) a 32nd apart, and grace notes sound on their main note's beat,
// the main note after them.

#include "audio/CMidiFileWriter.h"
#include "audio/CScorePlayer.h"
#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/CCaptureMidi.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlExportFixture.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    using TPlayedOnsets = std::vector<std::pair<int, int>>;   // tick (480 a quarter), pitch

    class MusicXmlPlayedOrnamentsTest : public MusicXmlFixture::Test
    {
    protected:
        void TearDown() override
        {
            gScorePlayer.Reset();
            gPlayState = 0;
            MusicXmlFixture::Test::TearDown();
        }

        // The note-ons of the MIDI file the export writes, in time order.
        TPlayedOnsets Exported()
        {
            const juce::File target = m_folder.getChildFile ("ornaments.mid");
            EXPECT_TRUE (ExportMidiFile (*m_score, target));
            auto notes = MidiFileNotes::AllNoteOns (MidiFileNotes::ReadTracks (target));
            std::sort (notes.begin(), notes.end());
            return notes;
        }

        // The note-ons the player sends over its first steps (one a clock),
        // each at the step that sent it, in time order.
        TPlayedOnsets Played (int steps)
        {
            gPlayState = 1;
            CTrack* track = m_score->GetTrack (0);
            track->m_flags |= CTrack::PLAY;
            for (auto& voice : track->m_voices)
                voice.playFlag = 1;
            CCaptureMidi hub;
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
            TPlayedOnsets ons;
            for (int step = 0; step < steps; ++step)
            {
                const std::size_t before = hub.sent.size();
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
                for (std::size_t i = before; i < hub.sent.size(); ++i)
                    if ((hub.sent[i].bytes[0] & 0xF0) == 0x90 && hub.sent[i].bytes[2] > 0)
                        ons.emplace_back (step, hub.sent[i].bytes[1]);
            }
            gScorePlayer.Reset();
            std::sort (ons.begin(), ons.end());
            return ons;
        }
    };
}

// The real-file case: a wavy glissando C4 to G4 over a half note, a rolled
// C major chord and a D minor one rolled down, a slashed grace before C5
// and an unslashed eighth grace before E5, and a slide from E4 to A4.
TEST_F (MusicXmlPlayedOrnamentsTest, GlissandoSlideRollsAndGracesSoundAsTheFileMeansThem)
{
    const juce::File file = TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases").getChildFile ("glissando-roll-graces.musicxml");
    ASSERT_EQ (MusicXmlExportFixture::SchemaErrors (file.loadFileAsString()), "");
    ASSERT_EQ (Import (file), 0);
    const TPlayedOnsets meant {
        // The glissando: seven semitones through the half note, then G4.
        { 0, 60 }, { 137, 61 }, { 274, 62 }, { 411, 63 }, { 548, 64 }, { 686, 65 }, { 823, 66 }, { 960, 67 },
        // The chords, rolled a 32nd (60 clocks) apart.
        { 1920, 60 }, { 1980, 64 }, { 2040, 67 }, { 2100, 72 }, { 2880, 69 }, { 2940, 65 }, { 3000, 62 },
        // The slashed grace for a 32nd on the beat, the unslashed for its eighth.
        { 3840, 74 }, { 3900, 72 }, { 4320, 77 }, { 4560, 76 }, { 4800, 74 },
        // The slide: five semitones through the quarter, then A4.
        { 5760, 64 }, { 5856, 65 }, { 5952, 66 }, { 6048, 67 }, { 6144, 68 }, { 6240, 69 },
    };
    EXPECT_EQ (Exported(), meant);
    EXPECT_EQ (Played (7680), meant);
}
