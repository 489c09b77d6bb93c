// The key pictures and the key chooser under Xvfb: where a picture puts its
// accidentals, what it draws for the keys at both ends and for "No Key";
// the chooser's grid, its arrow keys, a click on a picture, Done and
// Escape through the modal run. The chooser on the last key is written as
// "KeyChooser.png" beside the test program.

#include "app/ProgramGlobals.h"
#include "support/CFontTestSetup.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/KeySigName.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"

#include <gtest/gtest.h>

namespace
{
    class CChooseKeyDlgTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A left-button release at a point of a component, with the
        // component as where it happened.
        static juce::MouseEvent ReleaseAt (juce::Component& target, juce::Point<int> point)
        {
            const auto at = point.toFloat();
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(), 1.0f,
                                     0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, at, now, 1, false);
        }

        // Pixels of a picture in columns from..to (inside the bevel's rows)
        // that differ from the panel at (4, 4); the staff lines count too.
        static int Ink (const juce::Image& image, int from, int to)
        {
            const juce::Colour back = image.getPixelAt (4, 4);
            int count = 0;
            for (int y = 3; y < image.getHeight() - 3; ++y)
                for (int x = from; x < to; ++x)
                    if (image.getPixelAt (x, y) != back)
                        ++count;
            return count;
        }
    };
}

// The accidentals start 4.25 staff spaces in, one staff space apart, at
// their places in half staff spaces (rounded toward the middle line).
TEST_F (CChooseKeyDlgTest, AccidentalPlaces)
{
    struct TCase
    {
        int index;
        int staffSpace;
        int count;
        int i;       // which accidental
        int x;
        int y;       // with the middle line at 45
    };
    const TCase cases[] = {
        { 3, 6, 3, 0, 25, 45 },     // Bb on the middle line
        { 3, 6, 3, 1, 31, 36 },     // Eb 3 half spaces up
        { 3, 6, 3, 2, 37, 48 },     // Ab 1 half space down
        { 9, 6, 1, 0, 25, 33 },     // F# 4 half spaces up
        { 15, 6, 7, 6, 61, 45 },    // B# of C# major on the middle line
        { 7, 7, 7, 6, 71, 55 },     // Fb 3 half spaces down: 45 + 10 (21 / 2 toward zero), not 56
        { 13, 7, 5, 4, 57, 48 },    // A# 1 half space down: 45 + 3 (7 / 2 toward zero), not 49
        { 0, 6, 0, 0, 0, 0 },
        { 8, 6, 0, 0, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        CKSPane pane;
        pane.setSize (88, 90);
        pane.m_staffSpace = c.staffSpace;
        pane.SetKey (c.index);
        ASSERT_EQ (pane.GetNumAccidentals(), c.count) << "index " << c.index;
        if (c.count > 0)
        {
            EXPECT_EQ (pane.GetAccidentalPosition (c.i), juce::Point<int> (c.x, c.y)) << "index " << c.index;
        }
    }
}

// C major and "No Key" draw nothing right of the clef; seven sharps draw
// more there than one; the selection frame changes the picture.
TEST_F (CChooseKeyDlgTest, PicturesOfTheKeys)
{
    CFontTestSetup fonts;
    ASSERT_TRUE (fonts.HasMusicFont());
    const auto paint = [] (int index, bool selected) {
        CKSPane pane;
        pane.setSize (130, 80);
        pane.m_bSelected = selected;
        pane.SetKey (index);
        return pane.createComponentSnapshot (pane.getLocalBounds());
    };
    const int right = static_cast<int> (4.25 * 10);
    const int staffOnly = Ink (paint (0, false), right, 126);
    EXPECT_EQ (Ink (paint (8, false), right, 126), staffOnly);
    const int oneSharp = Ink (paint (9, false), right, 126);
    const int sevenSharps = Ink (paint (15, false), right, 126);
    const int sevenFlats = Ink (paint (7, false), right, 126);
    EXPECT_GT (oneSharp, staffOnly);
    EXPECT_GT (sevenSharps, oneSharp);
    EXPECT_GT (sevenFlats, staffOnly);
    EXPECT_GT (Ink (paint (0, false), 3, right), 5 * (right - 3)) << "the clef beside the staff lines";
    EXPECT_NE (paint (0, true).getPixelAt (2, 10), paint (0, false).getPixelAt (2, 10)) << "the selection frame";
}

// Sixteen pictures of 88 x 90 with a staff space of 6 in two rows; the one
// of the given index alone highlighted; Done alone.
TEST_F (CChooseKeyDlgTest, TheGrid)
{
    CChooseKeyDlg chooser;
    chooser.BuildKeyGrid (5);
    EXPECT_EQ (chooser.m_frame.getWidth(), CChooseKeyDlg::FRAME_WIDTH);
    EXPECT_EQ (chooser.m_frame.getHeight(), CChooseKeyDlg::FRAME_HEIGHT);
    EXPECT_FALSE (chooser.m_cancel.isVisible());
    const std::pair<int, juce::Rectangle<int>> places[] = {
        { 0, { 10, 10, 88, 90 } }, { 7, { 640, 10, 88, 90 } }, { 8, { 10, 130, 88, 90 } }, { 15, { 640, 130, 88, 90 } },
    };
    for (const auto& [index, bounds] : places)
        EXPECT_EQ (chooser.m_panes[static_cast<size_t> (index)].getBounds(), bounds) << "picture " << index;
    for (int i = 0; i < NUM_KEY_CHOICES; ++i)
    {
        const CKSPane& pane = chooser.m_panes[static_cast<size_t> (i)];
        EXPECT_EQ (pane.m_keyIndex, i);
        EXPECT_EQ (pane.m_staffSpace, 6);
        EXPECT_EQ (pane.m_bSelected, i == 5) << "picture " << i;
        EXPECT_EQ (pane.getParentComponent(), &chooser);
    }
}

// The arrow keys within the grid, modified arrows left to the dialog base.
TEST_F (CChooseKeyDlgTest, ArrowKeys)
{
    struct TCase
    {
        int from;
        int key;
        juce::ModifierKeys modifiers;
        int to;
    };
    const juce::ModifierKeys none;
    const TCase cases[] = {
        { 5, juce::KeyPress::leftKey, none, 4 },   { 0, juce::KeyPress::leftKey, none, 0 },
        { 7, juce::KeyPress::rightKey, none, 8 },  { 15, juce::KeyPress::rightKey, none, 15 },
        { 3, juce::KeyPress::downKey, none, 11 },  { 11, juce::KeyPress::downKey, none, 11 },
        { 11, juce::KeyPress::upKey, none, 3 },    { 3, juce::KeyPress::upKey, none, 3 },
        { 5, juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 5 },
        { 5, juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 5 },
    };
    for (const TCase& c : cases)
    {
        CChooseKeyDlg chooser;
        chooser.BuildKeyGrid (c.from);
        chooser.keyPressed (juce::KeyPress (c.key, c.modifiers, 0));
        EXPECT_EQ (chooser.m_selected, c.to) << "from " << c.from << ", key " << c.key;
        for (int i = 0; i < NUM_KEY_CHOICES; ++i)
            EXPECT_EQ (chooser.m_panes[static_cast<size_t> (i)].m_bSelected, i == c.to);
    }
}

// Through the modal run: a release on a picture answers its index at once,
// Done the highlighted one after an arrow key, Escape -1; the call-out is
// titled "Choose Key".
TEST_F (CChooseKeyDlgTest, RunAnswersTheChoice)
{
    CFontTestSetup fonts;
    juce::String title;
    juce::Timer::callAfterDelay (50, [&] {
        ASSERT_NE (gCurDlgFrame, nullptr);
        title = gCurDlgFrame->getName();
        auto* chooser = static_cast<CChooseKeyDlg*> (gCurDlgFrame->m_pOwner);
        CKSPane& pane = chooser->m_panes[12];
        pane.mouseUp (ReleaseAt (pane, { 40, 40 }));
    });
    EXPECT_EQ (RunChooseKeyDlg ({ 300, 300 }, 0), 12);
    EXPECT_EQ (title, "Choose Key");

    juce::Timer::callAfterDelay (50, [] {
        auto* chooser = static_cast<CChooseKeyDlg*> (gCurDlgFrame->m_pOwner);
        chooser->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
        auto picture = chooser->m_frame.createComponentSnapshot (chooser->m_frame.getLocalBounds(), true, 1.0f);
        TestEnvironment::WritePictureBesideProgram (picture, "KeyChooser.png");
        chooser->buttonClicked (&chooser->m_done);
    });
    EXPECT_EQ (RunChooseKeyDlg ({ 300, 300 }, 14), 15);

    juce::Timer::callAfterDelay (50, [] {
        gCurDlgFrame->m_pOwner->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    });
    EXPECT_EQ (RunChooseKeyDlg ({ 300, 300 }, 3), -1);
}
