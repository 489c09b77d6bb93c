// Scores brought in through File > Import and written out through File >
// Export MIDI File, the file read back: a pickup that begins with an eighth
// rest keeps the rest's time (its notes an eighth after the start, not on
// it), and ties that the file writes only as the sound's "tie" hold their
// notes instead of striking them again.

#include "app/CommandIds.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "support/MidiFileNotes.h"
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
        bool ImportCase (const char* name)
        {
            const auto source = m_root.getChildFile (name);
            if (! TestEnvironment::DataFolder ("interchange").getChildFile ("real-file-cases").getChildFile (name).copyFileTo (source))
                return false;
            CScore* before = Score();
            AnswerFileChooser (source);
            if (! Perform (CMD_IMPORT))
                return false;
            return RunLoopUntil ([before] { return Score() != nullptr && Score() != before; });
        }

        // File > Export MIDI File to a file of the user's folder, read back:
        // its note-ons in time order.
        TPairs ExportedNoteOns (const char* name)
        {
            const auto midi = m_root.getChildFile (name);
            midi.deleteFile();
            AnswerFileChooser (midi);
            EXPECT_TRUE (Perform (CMD_EXPORT_MIDI));
            EXPECT_TRUE (midi.existsAsFile());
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
