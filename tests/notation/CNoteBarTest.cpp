// Notes inside a score's track-bar: a spelled head makes the bar work its
// accidentals out again and lays out the voice's notes that follow.

#include "notation/CTrkBarKeys.h"
#include "model/items/TrkBarFixture.h"
#include "notation/CNote.h"
#include "music/PitchTables.h"

namespace
{
    using TrkBarFixture::Note;

    class CNoteBarTest : public TrkBarFixture::Test
    {
    };
}

// C sharp spelled on the first C of the bar: it shows its sharp, the later
// C of the voice shows a natural and is laid out again (its hand-set
// accidental offset goes); the other voice's C keeps no sign.
TEST_F (CNoteBarTest, SpellingRedoesTheBarsAccidentals)
{
    Build (1, 1);
    CTrkBar& trkBar = TrkBar (0, 0);
    auto items = Fill (trkBar, { Note (0, 0, 3, 0, { { -6, 60 } }), Note (480, 256, 3, 0, { { -6, 60 } }),
                                 Note (480, 256, 3, 1, { { -6, 60 } }) });
    ASSERT_EQ (items.size(), 3u);
    trkBar.LinkChain();
    auto* first = static_cast<CNote*> (items[0]);
    auto* later = static_cast<CNote*> (items[1]);
    later->GetPart (0)->m_accOffset = 99;

    first->SpellHead (0, ACC_SHARP, false, 0, 0);
    EXPECT_EQ (first->GetPart (0)->m_pitch, 61);
    EXPECT_EQ (first->GetPart (0)->GetAccidental(), ACC_SHARP);
    EXPECT_TRUE (first->GetPart (0)->ShowsAccidental());
    EXPECT_EQ (later->GetPart (0)->GetAccidental(), ACC_NATURAL);
    EXPECT_TRUE (later->GetPart (0)->ShowsAccidental());
    EXPECT_EQ (later->GetPart (0)->m_accOffset, 0) << "laid out again";

    // Back to the key's C: no sign anywhere.
    first->SpellHead (0, -1, false, 0, 0);
    EXPECT_EQ (first->GetPart (0)->m_pitch, 60);
    EXPECT_FALSE (first->GetPart (0)->ShowsAccidental());
    EXPECT_FALSE (later->GetPart (0)->ShowsAccidental());
}
