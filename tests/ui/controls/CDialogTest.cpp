// The dialog base under the X server: placement beside a target, the two
// buttons, the keys that end a modal run, the list of open dialogs and the
// frame's paint.

#include "app/ProgramGlobals.h"
#include "prefs/TPrefs.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/ControlFonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class CDialogTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A dialog whose buttons end it the conventional way.
    class CTestDialog : public CDialog
    {
    public:
        CTestDialog() : CDialog ("Test")
        {
            m_frame.centreWithSize (400, 300);
            BuildControls();
        }

        void buttonClicked (juce::Button* button) override { EndDialog (button == &m_done ? 1 : 0); }
    };

    // Inside a modal run: the action at the first tick, then, when the run
    // is still going a second later by the clock (a press posts its click,
    // which a loaded machine delivers late), the end with 7.
    class CModalScript : public juce::Timer
    {
    public:
        CModalScript (CDialog& dialog, std::function<void()> action) : m_dialog (dialog), m_action (std::move (action)) {}

        void timerCallback() override
        {
            if (m_actedAt == 0)
            {
                m_actedAt = juce::Time::getMillisecondCounter();
                m_action();
            }
            else if (juce::Time::getMillisecondCounter() - m_actedAt > 1000)
            {
                stopTimer();
                if (m_dialog.m_frame.isCurrentlyModal (false))
                    m_dialog.EndDialog (7);
            }
        }

    private:
        CDialog& m_dialog;
        std::function<void()> m_action;
        juce::uint32 m_actedAt = 0;
    };

    // Runs the dialog modally with the action scripted inside the loop.
    int RunWith (CDialog& dialog, std::function<void()> action)
    {
        CModalScript script (dialog, std::move (action));
        script.startTimer (30);
        return dialog.RunModal();
    }
}

// Beside the target on a 1920 x 1080 area: above at the bottom edge, below
// on a tie, the nearest clamped place when every candidate lies outside,
// left near the right edge.
TEST_F (CDialogTest, FrameIsPlacedBesideItsTarget)
{
    struct TCase
    {
        const char* what;
        juce::Rectangle<int> target;
        int w, h;
        juce::Rectangle<int> bounds;
        juce::Point<float> tip;
    };

    const juce::Rectangle<int> area (0, 0, 1920, 1080);
    for (const auto& entry : {
             TCase { "bottom edge", { 900, 1050, 40, 20 }, 300, 200, { 770, 841, 300, 200 }, { 920.0f, 1050.0f } },
             TCase { "tie", { 900, 500, 100, 100 }, 200, 200, { 850, 609, 200, 200 }, { 950.0f, 600.0f } },
             TCase { "all outside", { -100, -100, 2200, 1300 }, 300, 200, { 850, 0, 300, 200 }, { 1000.0f, -100.0f } },
             TCase { "right edge", { 1880, 500, 30, 30 }, 300, 200, { 1571, 415, 300, 200 }, { 1880.0f, 515.0f } },
             TCase { "point", { 500, 500, 10, 10 }, 300, 200, { 355, 519, 300, 200 }, { 505.0f, 510.0f } } })
    {
        const auto placement = PlaceFrame (entry.target, area, entry.w, entry.h);
        EXPECT_EQ (placement.bounds, entry.bounds) << entry.what;
        EXPECT_EQ (placement.tip, entry.tip) << entry.what;
    }
}

// "Done" and "Cancel" at the dialog's right, sized from the wider text.
TEST_F (CDialogTest, DoneAndCancelSitAtTheRight)
{
    CTestDialog dialog;
    const auto font = InterfaceFont (15.0f);
    const int W = std::max (juce::roundToInt (font.getStringWidthFloat ("Done")),
                            juce::roundToInt (font.getStringWidthFloat ("Cancel")));

    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (10, 34, 380, 256));
    EXPECT_EQ (dialog.m_done.getBounds(), juce::Rectangle<int> (380 - (W + 30), 10, W + 20, 22));
    EXPECT_EQ (dialog.m_cancel.getBounds(), juce::Rectangle<int> (380 - (W + 30), 36, W + 20, 21));
    EXPECT_EQ (dialog.m_done.getButtonText(), "Done");
    EXPECT_TRUE (dialog.m_done.m_bDefault);
    EXPECT_FALSE (dialog.m_cancel.m_bDefault);
    EXPECT_TRUE (dialog.m_cancel.getWantsKeyboardFocus());
}

// Hiding "Done" and "Cancel" leaves a dialog with neither button shown.
TEST_F (CDialogTest, DoneAndCancelCanBeHidden)
{
    CTestDialog dialog;
    ASSERT_TRUE (dialog.m_done.isVisible() && dialog.m_cancel.isVisible());
    dialog.HideDone();
    EXPECT_FALSE (dialog.m_done.isVisible());
    EXPECT_TRUE (dialog.m_cancel.isVisible());
    dialog.HideCancel();
    EXPECT_FALSE (dialog.m_done.isVisible() || dialog.m_cancel.isVisible());
}

// Escape ends with 0, Return and the keypad Enter press "Done" (1); with
// Shift, Ctrl or Alt nothing happens.
TEST_F (CDialogTest, KeysEndTheModalRun)
{
    struct TCase
    {
        int key;
        juce::ModifierKeys mods;
        int result;
    };

    for (const auto& entry : { TCase { juce::KeyPress::escapeKey, {}, 0 },
                               TCase { juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 7 },
                               TCase { juce::KeyPress::returnKey, {}, 1 }, TCase { 0x50003, {}, 1 },
                               TCase { juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 7 },
                               TCase { juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 7 } })
    {
        CTestDialog dialog;
        const int result = RunWith (dialog, [&dialog, entry] {
            EXPECT_FALSE (dialog.m_frame.keyPressed (juce::KeyPress (entry.key, entry.mods, 0)));
        });
        EXPECT_EQ (result, entry.result) << entry.key << " " << entry.mods.getRawFlags();
        EXPECT_EQ (gCurDlgFrame, &dialog.m_frame);
    }

    EXPECT_EQ (gCurDlgFrame, nullptr);
}

// A target beyond the main display's width is moved left before the run;
// RunAtPoint aims at a 10 x 10 target.
TEST_F (CDialogTest, RunMovesATargetBackOntoTheMainDisplay)
{
    CTestDialog dialog;
    gMainDisplayWidth = 600;
    RunWith (dialog, [&dialog] { dialog.EndDialog (0); });
    EXPECT_TRUE (dialog.m_frame.m_target.isEmpty());

    const int result = [&dialog] {
        juce::Timer::callAfterDelay (30, [&dialog] { dialog.EndDialog (3); });
        return dialog.RunAtRect ("Far", { 700, 100, 40, 20 });
    }();
    EXPECT_EQ (result, 3);
    EXPECT_EQ (dialog.m_frame.m_target, juce::Rectangle<int> (560, 100, 40, 20));
    EXPECT_EQ (dialog.m_frame.getName(), "Far");

    gMainDisplayWidth = 0;
    juce::Timer::callAfterDelay (30, [&dialog] { dialog.EndDialog (2); });
    EXPECT_EQ (dialog.RunAtPoint ("Point", { 300, 200 }), 2);
    EXPECT_EQ (dialog.m_frame.m_target, juce::Rectangle<int> (300, 200, 10, 10));
}

// The floating windows stay off top until the first of two dialogs closes.
TEST_F (CDialogTest, FloatingWindowsReturnOnTopAfterTheLastDialog)
{
    juce::Component keyboard;
    keyboard.setAlwaysOnTop (true);
    gKeyboardWindow = &keyboard;

    auto first = std::make_unique<CTestDialog>();
    EXPECT_FALSE (keyboard.isAlwaysOnTop());
    {
        CTestDialog second;
        EXPECT_EQ (gOpenDialogs.size(), 2);
        EXPECT_EQ (gOpenDialogs[1], &second);
    }
    EXPECT_FALSE (keyboard.isAlwaysOnTop());
    EXPECT_EQ (gOpenDialogs.size(), 1);
    first.reset();
    EXPECT_TRUE (keyboard.isAlwaysOnTop());
    EXPECT_TRUE (gOpenDialogs.isEmpty());
}

// Dragging the frame removes its pointer and keeps its size.
TEST_F (CDialogTest, DraggingTheFrameDropsThePointer)
{
    CTestDialog dialog;
    dialog.m_frame.SetTarget ({ 500, 500, 40, 20 }, { 0, 0, 1920, 1080 });
    ASSERT_FALSE (dialog.m_frame.m_target.isEmpty());

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto at = [&dialog, &source] (float x, float y) {
        return juce::MouseEvent (source, { x, y }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &dialog.m_frame, &dialog.m_frame,
                                 juce::Time::getCurrentTime(), { 5.0f, 5.0f }, juce::Time::getCurrentTime(), 1, true);
    };
    const auto before = dialog.m_frame.getBounds();
    dialog.m_frame.mouseDown (at (5.0f, 5.0f));
    dialog.m_frame.mouseDrag (at (25.0f, 15.0f));
    EXPECT_TRUE (dialog.m_frame.m_target.isEmpty());
    EXPECT_EQ (dialog.m_frame.getBounds(), before.translated (20, 10));
}

// The focus timer opens the edit label's editor once, when the dialog is
// on the screen.
TEST_F (CDialogTest, FocusTimerOpensTheEditLabel)
{
    CTestDialog dialog;
    juce::Label label;
    label.setEditable (true);
    label.setBounds (10, 70, 80, 20);
    dialog.addAndMakeVisible (label);
    dialog.m_pEditLabel = &label;
    dialog.startTimer (100);
    // Not on the screen yet: the editor waits (a field off the screen
    // cannot take the keyboard).
    dialog.timerCallback();
    EXPECT_FALSE (label.isBeingEdited());
    EXPECT_TRUE (dialog.isTimerRunning());

    dialog.m_frame.setVisible (true);
    ASSERT_TRUE (dialog.isShowing());
    dialog.timerCallback();
    EXPECT_TRUE (label.isBeingEdited());
    EXPECT_FALSE (dialog.isTimerRunning());
    label.hideEditor (true);
    dialog.m_frame.setVisible (false);
}

// A click outside a dialog that asks for it ends the run with 0.
TEST_F (CDialogTest, OutsideClickCancelsWhenAsked)
{
    CTestDialog dialog;
    dialog.m_frame.m_bCancelOnOutsideClick = true;
    EXPECT_EQ (RunWith (dialog, [&dialog] { dialog.m_frame.inputAttemptWhenModal(); }), 0);
    EXPECT_FALSE (dialog.m_frame.isVisible());
}

// The frame's picture is kept for what it shows: painted again it is the
// same; each change of title, size, background colour or pointer paints a
// different frame, and going back paints the first one again.
TEST_F (CDialogTest, FramePictureFollowsWhatItShows)
{
    CTestDialog dialog;
    auto& frame = dialog.m_frame;
    const auto picture = [&frame] {
        juce::Image image (juce::Image::ARGB, frame.getWidth(), frame.getHeight(), true);
        juce::Graphics g (image);
        frame.paint (g);
        return image;
    };
    const auto unequalPixels = [] (const juce::Image& a, const juce::Image& b) {
        if (a.getBounds() != b.getBounds())
            return a.getWidth() * a.getHeight();
        int unequal = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                unequal += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return unequal;
    };

    const auto bounds = frame.getBounds();
    const juce::String title = frame.getName();
    const auto background = gPrefs.m_theme.dlgBackC;
    struct TChange { const char* what; std::function<void()> make; std::function<void()> undo; };
    const TChange changes[] = {
        { "title", [&] { frame.setName ("Another Title"); }, [&] { frame.setName (title); } },
        { "size", [&] { frame.setSize (bounds.getWidth() + 24, bounds.getHeight()); }, [&] { frame.setBounds (bounds); } },
        { "background", [&] { gPrefs.m_theme.dlgBackC = 0xff204060; }, [&] { gPrefs.m_theme.dlgBackC = background; } },
        { "pointer", [&] { frame.SetTarget ({ 500, 500, 40, 20 }, { 0, 0, 1920, 1080 }); frame.setBounds (bounds); },
          [&] { frame.m_target = {}; } },
    };

    const auto first = picture();
    EXPECT_EQ (unequalPixels (picture(), first), 0);
    EXPECT_NE (first.getPixelAt (20, 20).getAlpha(), 0);

    for (const auto& change : changes)
    {
        change.make();
        EXPECT_GT (unequalPixels (picture(), first), 0) << change.what;
        change.undo();
        EXPECT_EQ (unequalPixels (picture(), first), 0) << change.what;
    }
}
