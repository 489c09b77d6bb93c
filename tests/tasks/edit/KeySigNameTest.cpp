// The names of the key choices: both tonics spelled in the key (flats in
// the flat keys, sharps in the sharp keys, Cb and C# at the ends), "No Key"
// in the middle, the preferred note-name style, and nothing outside 0-15.

#include "app/ProgramGlobals.h"
#include "music/NoteNames.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/KeySigName.h"

#include <gtest/gtest.h>

namespace
{
    class KeySigNameTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

TEST_F (KeySigNameTest, NamesOfTheChoices)
{
    struct TCase
    {
        int index;
        int style;
        const char* name;
    };
    const TCase cases[] = {
        { 0, NOTE_NAMES_STANDARD, "C Major/A Minor" },
        { 1, NOTE_NAMES_STANDARD, "F Major/D Minor" },
        { 3, NOTE_NAMES_STANDARD, "Eb Major/C Minor" },
        { 6, NOTE_NAMES_STANDARD, "Gb Major/Eb Minor" },
        { 7, NOTE_NAMES_STANDARD, "Cb Major/Ab Minor" },
        { 8, NOTE_NAMES_STANDARD, "No Key" },
        { 9, NOTE_NAMES_STANDARD, "G Major/E Minor" },
        { 11, NOTE_NAMES_STANDARD, "A Major/F# Minor" },
        { 15, NOTE_NAMES_STANDARD, "C# Major/A# Minor" },
        { 2, NOTE_NAMES_B_IS_H, "B Major/G Minor" },
        { 13, NOTE_NAMES_B_IS_H, "H Major/G# Minor" },
        { 3, NOTE_NAMES_SOLFEGE, "mib Major/do Minor" },
        { -1, NOTE_NAMES_STANDARD, "" },
        { 16, NOTE_NAMES_STANDARD, "" },
    };
    for (const TCase& c : cases)
    {
        gPrefs.m_noteNameType = c.style;
        EXPECT_EQ (GetKeySigName (c.index), c.name) << "index " << c.index << ", style " << c.style;
    }
}

// Choice 8 is C major without a key; the choices above it are one higher
// than their keys.
TEST_F (KeySigNameTest, KeysOfTheChoices)
{
    const int keys[NUM_KEY_CHOICES] = { 0, 1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13, 14 };
    for (int i = 0; i < NUM_KEY_CHOICES; ++i)
    {
        EXPECT_EQ (KeyOfChoice (i), keys[i]) << "choice " << i;
        // And back: the key with the no-key flag of choice 8.
        EXPECT_EQ (ChoiceOfKey (keys[i], i == NO_KEY_CHOICE), i) << "choice " << i;
    }
}
