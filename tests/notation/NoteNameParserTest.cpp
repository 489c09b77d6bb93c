#include "music/NoteNames.h"
#include "notation/NoteNameParser.h"

#include <gtest/gtest.h>

// Typed note names, numbers and texts that are neither.
TEST (NoteNameParser, ParseNoteName)
{
    const struct { const char* text; int middleC; int pitch; } cases[] = {
        { "Bb4", MIDDLE_C_IS_C3, 82 },
        { "c", MIDDLE_C_IS_C4, 0 },
        { "e", MIDDLE_C_IS_C4, 4 },
        { "200", MIDDLE_C_IS_C4, 200 },     // numbers are not limited
        { "-5", MIDDLE_C_IS_C4, -5 },
        { "C#-1", MIDDLE_C_IS_C4, 1 },
        { "C4", MIDDLE_C_IS_C4, 60 },
        { "C4", MIDDLE_C_IS_C3, 72 },
        { "c5", MIDDLE_C_IS_C5, 60 },
        { "G9", MIDDLE_C_IS_C4, 127 },
        { "B9", MIDDLE_C_IS_C4, 127 },      // note names are limited to 0-127
        { "Cb", MIDDLE_C_IS_C4, 0 },
        { "C-9", MIDDLE_C_IS_C4, 0 },
        { "A99999999999", MIDDLE_C_IS_C4, 127 },
        { "xyz", MIDDLE_C_IS_C4, 0 },
        { "", MIDDLE_C_IS_C4, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (ParseNoteName (c.text, c.middleC), c.pitch);
    }

    // A name written with the program's own names parses back to its pitch.
    for (int pitch = 0; pitch < 128; ++pitch)
        for (int middleC : { MIDDLE_C_IS_C3, MIDDLE_C_IS_C4, MIDDLE_C_IS_C5 })
            ASSERT_EQ (ParseNoteName (GetPitchName (pitch, 3, NOTE_NAMES_STANDARD, middleC), middleC), pitch)
                << GetPitchName (pitch, 3, NOTE_NAMES_STANDARD, middleC);
}
