// The cursor table: the made slots, their pictures and hot spots, and what
// SetCursor remembers.

#include "app/ProgramGlobals.h"
#include "render/BundledResources.h"
#include "render/Cursors.h"

#include <gtest/gtest.h>

namespace
{
    class CursorsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// The picture slots draw existing pictures with the hot spot inside them;
// the cross-hair's is (9, 7).
TEST_F (CursorsTest, PictureSlotsHaveTheirHotSpots)
{
    const auto crossHair = GetCursorPicture (2);
    EXPECT_STREQ (crossHair.picture, "CrossHairCursor_png");
    EXPECT_EQ (crossHair.hotSpotX, 9);
    EXPECT_EQ (crossHair.hotSpotY, 7);

    int pictures = 0;

    for (int slot = 0; slot < NUM_CURSOR_SLOTS; ++slot)
    {
        const auto entry = GetCursorPicture (slot);

        if (entry.picture == nullptr)
            continue;

        ++pictures;
        const auto image = LoadResourceImage (entry.picture);
        ASSERT_TRUE (image.isValid()) << entry.picture;
        EXPECT_TRUE (image.getBounds().contains (entry.hotSpotX, entry.hotSpotY)) << entry.picture;
        EXPECT_LT (slot, NUM_MADE_CURSORS);
    }

    EXPECT_EQ (pictures, 9);
}

// Slots 0-11 are made and released; the others stay the default arrow.
TEST_F (CursorsTest, MadeSlotsAreReleased)
{
    CreateCursors();
    EXPECT_EQ (gCursors[0], juce::MouseCursor (juce::MouseCursor::NoCursor));
    EXPECT_EQ (gCursors[8], juce::MouseCursor (juce::MouseCursor::IBeamCursor));
    EXPECT_NE (gCursors[2], juce::MouseCursor());
    EXPECT_EQ (gCursors[12], juce::MouseCursor());

    CreateCursors();
    ReleaseCursors();

    for (const auto& cursor : gCursors)
        EXPECT_EQ (cursor, juce::MouseCursor());
}

// A made slot goes on the component; slot 12 only records the component and
// the cursor it keeps.
TEST_F (CursorsTest, SetCursorRecordsTheComponent)
{
    CreateCursors();
    juce::Component view;

    SetCursor (&view, 3);
    EXPECT_EQ (view.getMouseCursor(), gCursors[3]);
    EXPECT_EQ (gCursorComponent.getComponent(), &view);
    EXPECT_EQ (gCurrentCursor, gCursors[3]);

    juce::Component other;
    other.setMouseCursor (juce::MouseCursor::CrosshairCursor);
    SetCursor (&other, 12);
    EXPECT_EQ (gCursorComponent.getComponent(), &other);
    EXPECT_EQ (other.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
    EXPECT_EQ (gCurrentCursor, juce::MouseCursor (juce::MouseCursor::CrosshairCursor));
}
