// The clef chooser under Xvfb: its title and size, the clefs a drum track
// may choose (the others grey), a double click that takes a clef, "Done";
// and the note-value menu, whose dismissal changes nothing.

#include "app/ProgramGlobals.h"
#include "support/CFontTestSetup.h"
#include "ui/dialogs/CChooseClef.h"
#include "ui/dialogs/NoteValueMenu.h"

#include <gtest/gtest.h>

namespace
{
    class CChooseClefTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // A mouse press on a cell's centre with a number of clicks.
        static juce::MouseEvent PressOn (juce::Component& target, int clef, int clicks)
        {
            const auto point = CChooseClef::CellBounds (clef).getCentre().toFloat();
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), point,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &target, &target, now, point, now, clicks, false);
        }

        // Counts the pixels of a colour inside a cell of the painted chooser.
        static int CountColour (const juce::Image& image, int clef, juce::Colour colour)
        {
            int count = 0;
            const auto cell = CChooseClef::CellBounds (clef);
            for (int y = cell.getY() + 1; y < cell.getBottom() - 1; ++y)
                for (int x = cell.getX() + 1; x < cell.getRight() - 1; ++x)
                    if (image.getPixelAt (x, y).getARGB() == colour.getARGB())
                        ++count;
            return count;
        }
    };
}

// The chooser runs as a call-out titled "Choose Clef", 470 x 230, and "Done"
// answers the selected clef.
TEST_F (CChooseClefTest, OpensTitledAndSizedAndTakesTheSelection)
{
    int clef = 3;
    juce::String title;
    juce::Rectangle<int> frame;
    juce::Timer::callAfterDelay (50, [&] {
        ASSERT_NE (gCurDlgFrame, nullptr);
        title = gCurDlgFrame->getName();
        frame = gCurDlgFrame->getBounds();
        auto* chooser = static_cast<CChooseClef*> (gCurDlgFrame->m_pOwner);
        chooser->m_clef = 6;
        chooser->buttonClicked (&chooser->m_done);
    });
    EXPECT_TRUE (RunChooseClefDlg ({ 300, 300 }, clef, true));
    EXPECT_EQ (title, "Choose Clef");
    EXPECT_EQ (frame.getWidth(), 470);
    EXPECT_EQ (frame.getHeight(), 230);
    EXPECT_EQ (clef, 6);

    juce::Timer::callAfterDelay (50, [] {
        ASSERT_NE (gCurDlgFrame, nullptr);
        gCurDlgFrame->m_pOwner->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    });
    EXPECT_FALSE (RunChooseClefDlg ({ 300, 300 }, clef, true));
    EXPECT_EQ (clef, 6);
}

// On a drum track only the percussion clefs react to a click, and only they
// are drawn in the text colour; the others are grey.
TEST_F (CChooseClefTest, ADrumTrackMayOnlyChooseThePercussionClefs)
{
    CFontTestSetup fonts;
    CChooseClef chooser;
    chooser.m_allowAll = false;
    chooser.m_clef = 11;
    chooser.mouseDown (PressOn (chooser, 0, 1));
    EXPECT_EQ (chooser.m_clef, 11);
    chooser.mouseDown (PressOn (chooser, 12, 1));
    EXPECT_EQ (chooser.m_clef, 12);

    const juce::Image picture = chooser.createComponentSnapshot (chooser.getLocalBounds());
    const juce::Colour grey (CChooseClef::GREY_CLEF_COLOUR);
    EXPECT_GT (CountColour (picture, 0, grey), 0);
    EXPECT_GT (CountColour (picture, 1, grey), 0);
    EXPECT_EQ (CountColour (picture, 11, grey), 0);
    EXPECT_EQ (CountColour (picture, 12, grey), 0);
    EXPECT_GT (CountColour (picture, 0, juce::Colour (CChooseClef::CELL_COLOUR)), 0);
}

// A double click on the bass clef's cell closes the chooser with clef 1.
TEST_F (CChooseClefTest, ADoubleClickTakesTheClef)
{
    int clef = 0;
    juce::Timer::callAfterDelay (50, [] {
        ASSERT_NE (gCurDlgFrame, nullptr);
        auto* chooser = static_cast<CChooseClef*> (gCurDlgFrame->m_pOwner);
        chooser->mouseDown (PressOn (*chooser, 1, 2));
    });
    EXPECT_TRUE (RunChooseClefDlg ({ 200, 200 }, clef, true));
    EXPECT_EQ (clef, 1);
}

// The note-value menu lists the half to the hundred-twenty-eighth note with
// the value indexes as ids and the current one ticked; dismissing it answers
// false and keeps the value.
TEST_F (CChooseClefTest, TheNoteValueMenuKeepsTheValueWhenDismissed)
{
    const juce::PopupMenu menu = MakeNoteValueMenu (4);
    std::vector<std::pair<int, juce::String>> items;
    int ticked = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        items.emplace_back (it.getItem().itemID, it.getItem().text);
        if (it.getItem().isTicked)
            ticked = it.getItem().itemID;
    }
    ASSERT_EQ (items.size(), 7u);
    EXPECT_EQ (items.front(), (std::pair<int, juce::String> { 2, "Half Note" }));
    EXPECT_EQ (items.back(), (std::pair<int, juce::String> { 8, "One Twenty Eighth Note" }));
    EXPECT_EQ (ticked, 4);

    int value = 5;
    // A timer of this test's own, so that none is left pending (and reported
    // as a leak) when the menu closes before it fires.
    struct TDismissMenus : juce::Timer
    {
        void timerCallback() override
        {
            stopTimer();
            juce::PopupMenu::dismissAllActiveMenus();
        }
    } dismiss;
    dismiss.startTimer (100);
    EXPECT_FALSE (ChooseNoteValue ({ 300, 300 }, value));
    dismiss.stopTimer();
    EXPECT_EQ (value, 5);
    EXPECT_TRUE (TakeNoteValueChoice (7, value));
    EXPECT_EQ (value, 7);
}
