// The keyboard given back after a modal run, under the X server: to the
// component that had it, with its window's input focus, or to the main view
// when that component has gone.

#include "app/ProgramGlobals.h"
#include "support/LoopUntil.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CModalFocus.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class CModalFocusTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // A dialog that ends with Done at its first tick, after an action.
    class CClosingDialog : public CDialog
    {
    public:
        explicit CClosingDialog (std::function<void()> action) : CDialog ("Closing"), m_closer (*this, std::move (action))
        {
            m_frame.centreWithSize (300, 200);
            BuildControls();
        }

        int Run()
        {
            m_closer.startTimer (50);
            return RunModal();
        }

    private:
        struct TCloser : juce::Timer
        {
            TCloser (CDialog& dialog, std::function<void()> action) : m_dialog (dialog), m_action (std::move (action)) {}

            void timerCallback() override
            {
                stopTimer();
                if (m_action)
                    m_action();
                m_dialog.EndDialog (1);
            }

            CDialog& m_dialog;
            std::function<void()> m_action;
        };

        TCloser m_closer;
    };

    // A window on the desktop with a field that takes the keyboard.
    struct TWindowWithField
    {
        TWindowWithField()
        {
            window.setBounds (100, 100, 400, 300);
            field.setBounds (10, 10, 100, 24);
            field.setWantsKeyboardFocus (true);
            window.addAndMakeVisible (field);
            window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            window.setVisible (true);
            // The window system gives the window the input focus once it has
            // mapped it, which a loaded machine does late.
            LoopUntil::Holds ([this] {
                auto* peer = window.getPeer();
                if (peer != nullptr && peer->isFocused() && field.hasKeyboardFocus (false))
                    return true;
                if (peer != nullptr)
                    peer->grabFocus();
                field.grabKeyboardFocus();
                return false;
            });
        }

        juce::Component window;
        juce::Component field;
    };
}

// The field that had the keyboard before the dialog has it again when the
// dialog ends, and its window has the window system's input focus, so the
// keys typed next reach it.
TEST_F (CModalFocusTest, TheFocusOwnerTakesTheKeyboardBack)
{
    TWindowWithField owner;
    ASSERT_TRUE (owner.field.hasKeyboardFocus (false));
    ASSERT_TRUE (owner.window.getPeer()->isFocused());

    CClosingDialog dialog ({});
    EXPECT_EQ (dialog.Run(), 1);

    EXPECT_TRUE (owner.field.hasKeyboardFocus (false));
    EXPECT_TRUE (owner.window.getPeer()->isFocused());
}

// When the focus owner goes while the dialog runs, the main view is asked
// to take the keyboard, once; a focus owner that stays is never replaced by
// it.
TEST_F (CModalFocusTest, TheMainViewTakesTheKeyboardWhenTheOwnerHasGone)
{
    static int calls = 0;
    calls = 0;
    gDialogFocusMainView = [] { ++calls; };

    auto owner = std::make_unique<TWindowWithField>();
    CClosingDialog closing ([&owner] { owner = nullptr; });
    EXPECT_EQ (closing.Run(), 1);
    EXPECT_EQ (calls, 1);

    TWindowWithField stays;
    CClosingDialog dialog ({});
    EXPECT_EQ (dialog.Run(), 1);
    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (stays.field.hasKeyboardFocus (false));
}
