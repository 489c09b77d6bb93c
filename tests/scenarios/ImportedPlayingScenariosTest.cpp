// Scores brought in through File > Import and written out through File >
// Export MIDI File, the file read back: a pickup that begins with an eighth
// rest keeps the rest's time (its notes an eighth after the start, not on
// it), ties that the file writes only as the sound's "tie" hold their
// notes instead of striking them again, and glissandi, slides, rolled
// chords and grace notes sound as a player plays them.

#include "app/CommandIds.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MidiFileNotes.h"
#include "support/MusicXmlFixture.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
    using TPairs = std::vector<std::pair<int, int>>;   // tick (480 a quarter), pitch

    class ImportedPlayingScenariosTest : public ProgramFixture
    {
    protected:
        // File > Import of a real-file case copied into the user's folder;
        // true when the imported score is the current one.
        bool ImportCase (const char* name) { return ImportCopy (MusicXmlFixture::RealFileCase (name)); }

        // File > Export MIDI File to a file of the user's folder, read back:
        // its note-ons in time order.
        TPairs ExportedNoteOns (const char* name)
        {
            const auto midi = m_root.getChildFile (name);
            EXPECT_TRUE (ExportMidi (midi));
            auto notes = MidiFileNotes::AllNoteOns (MidiFileNotes::ReadTracks (midi));
            std::sort (notes.begin(), notes.end());
            return notes;
        }
    };
}

TEST_F (ImportedPlayingScenariosTest, APickupRestAndSoundOnlyTiesKeepTheirTimeInTheExportedFile)
{
    ASSERT_TRUE (ImportCase ("pickup-leading-rest.musicxml"));
    EXPECT_TRUE (Score()->GetBar (0)->IsPickup());
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-pickup-leading-rest.png");
    EXPECT_EQ (ExportedNoteOns ("Pickup.mid"), (TPairs { { 240, 64 }, { 480, 67 }, { 960, 72 } }));

    ASSERT_TRUE (ImportCase ("tie-without-tied.musicxml"));
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-tie-without-tied.png");
    EXPECT_EQ (ExportedNoteOns ("Tied.mid"), (TPairs { { 0, 72 }, { 960, 64 }, { 960, 67 } }));
}

// A file's glissando, rolled chords, grace notes and slide, imported and
// exported as MIDI: the glissando and the slide fill every semitone through
// the first note's time, the chords roll a 32nd a note (the second one
// down), and the grace notes sound on their main notes' beats.
TEST_F (ImportedPlayingScenariosTest, AGlissandoRollsGracesAndASlideSoundInTheExportedFile)
{
    ASSERT_TRUE (ImportCase ("glissando-roll-graces.musicxml"));
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-glissando-roll-graces.png");
    EXPECT_EQ (ExportedNoteOns ("Ornaments.mid"),
               (TPairs { { 0, 60 }, { 137, 61 }, { 274, 62 }, { 411, 63 }, { 548, 64 }, { 686, 65 }, { 823, 66 }, { 960, 67 },
                         { 1920, 60 }, { 1980, 64 }, { 2040, 67 }, { 2100, 72 }, { 2880, 69 }, { 2940, 65 }, { 3000, 62 },
                         { 3840, 74 }, { 3900, 72 }, { 4320, 77 }, { 4560, 76 }, { 4800, 74 },
                         { 5760, 64 }, { 5856, 65 }, { 5952, 66 }, { 6048, 67 }, { 6144, 68 }, { 6240, 69 } }));
}
