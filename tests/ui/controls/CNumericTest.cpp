// The numeric field: formats, reading typed numbers (clamped before any
// conversion), drag and wheel stepping with one notification per gesture.

#include "app/ProgramGlobals.h"
#include "support/LoopUntil.h"
#include "ui/controls/CNumeric.h"

#include <gtest/gtest.h>

namespace
{
    class CNumericTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    // Counts the notifications of a field.
    struct TCountingListener : juce::Label::Listener
    {
        int count = 0;
        void labelTextChanged (juce::Label*) override { ++count; }
    };

    // A mouse event on the field at (x, y), pressed at (x, pressY).
    juce::MouseEvent EventAt (juce::Component& field, int x, int y, int pressY)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, juce::Point<float> (static_cast<float> (x), static_cast<float> (y)),
                                 juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &field, &field,
                                 juce::Time::getCurrentTime(),
                                 juce::Point<float> (static_cast<float> (x), static_cast<float> (pressY)),
                                 juce::Time::getCurrentTime(), 1, y != pressY);
    }

    // A field typed into.
    int ValueOfText (CNumeric& field, const juce::String& text)
    {
        field.setText (text, juce::dontSendNotification);
        return field.GetValue();
    }
}

// Typed texts in each format, the range clamping them; a huge number is
// clamped before it is converted (no undefined conversion).
TEST_F (CNumericTest, TypedTextsReadAsClampedValues)
{
    struct TCase
    {
        bool hundredths;
        int min, max;
        const char* text;
        int expected;
    };

    for (const auto& entry : { TCase { true, 0, 32767, "1.25", 125 }, TCase { true, -1000, 1000, "-0.5", -50 },
                               TCase { true, 0, 32767, "-0.5", 0 }, TCase { true, 0, 32767, "abc", 0 },
                               TCase { true, 0, 32767, "1e30", 32767 }, TCase { true, 0, 32767, "-1e30", 0 },
                               TCase { true, -5000, 32767, "-1e30", -5000 }, TCase { true, 0, 32767, "0.07", 7 },
                               TCase { false, 0, 32767, "99999999999", 32767 },
                               TCase { false, 0, 32767, "12abc", 12 }, TCase { false, -50, 50, "-99999999999999999999", -50 },
                               TCase { false, 0, 32767, "", 0 } })
    {
        CNumeric field;
        field.m_bHundredths = entry.hundredths;
        field.SetMinMax (entry.min, entry.max);
        EXPECT_EQ (ValueOfText (field, entry.text), entry.expected) << entry.text;
    }
}

// Shown texts: hundredths with two decimals, empty at the minimum when
// asked, clamped; the rounded form divides by a hundred.
TEST_F (CNumericTest, ValuesShowInTheirFormat)
{
    CNumeric field;
    field.SetRoundedValue (7);
    EXPECT_EQ (field.getText(), "7");
    field.SetRange (0, 100, 250);
    EXPECT_EQ (field.getText(), "100");

    field.m_bHundredths = true;
    field.SetRange (0, 32767, 125);
    EXPECT_EQ (field.getText(), "1.25");
    EXPECT_EQ (field.GetRoundedValue(), 125);

    CNumeric empty;
    empty.SetFormat (0x01000000u);
    empty.SetRange (3, 20, 3);
    EXPECT_EQ (empty.getText(), "");
    empty.SetValue (4);
    EXPECT_EQ (empty.getText(), "4");
    empty.SetValue (-100);
    EXPECT_EQ (empty.getText(), "");
}

// Up by more than 2 pixels or down by 3 steps once; 2 up does nothing; the
// left half of a hundredths field steps by 10; a drag from 5 to 9 notifies
// once on release.
TEST_F (CNumericTest, DraggingStepsAndNotifiesOnce)
{
    struct TCase
    {
        bool hundredths;
        int x, dy, expected;
    };

    for (const auto& entry : { TCase { false, 30, -2, 5 }, TCase { false, 30, -3, 6 }, TCase { false, 30, 3, 4 },
                               TCase { false, 30, 2, 5 }, TCase { true, 10, -3, 15 }, TCase { true, 30, -3, 6 } })
    {
        CNumeric field;
        field.setBounds (0, 0, 40, 20);
        field.m_bHundredths = entry.hundredths;
        field.SetRange (0, 100, 5);
        field.mouseDown (EventAt (field, entry.x, 10, 10));
        field.mouseDrag (EventAt (field, entry.x, 10 + entry.dy, 10));
        EXPECT_EQ (field.GetValue(), entry.expected) << entry.hundredths << " " << entry.x << " " << entry.dy;
    }

    CNumeric field;
    TCountingListener listener;
    field.addListener (&listener);
    field.setBounds (0, 0, 40, 20);
    field.SetRange (0, 100, 5);
    field.mouseDown (EventAt (field, 30, 10, 10));
    for (int i = 0; i < 4; ++i)
        field.mouseDrag (EventAt (field, 30, 5, 10));
    EXPECT_EQ (field.GetValue(), 9);
    EXPECT_EQ (listener.count, 0);
    field.mouseUp (EventAt (field, 30, 5, 10));
    EXPECT_EQ (listener.count, 1);
    EXPECT_EQ (field.getText(), "9");
}

// The wheel steps silently and notifies once when it rests; nothing beyond
// the range; a disabled field ignores it.
TEST_F (CNumericTest, WheelStepsWithinTheRange)
{
    CNumeric field;
    TCountingListener listener;
    field.addListener (&listener);
    field.setBounds (0, 0, 40, 20);
    field.SetRange (0, 6, 5);

    juce::MouseWheelDetails up {};
    up.deltaY = 1.0f;
    field.mouseWheelMove (EventAt (field, 30, 10, 10), up);
    field.mouseWheelMove (EventAt (field, 30, 10, 10), up);
    EXPECT_EQ (field.getText(), "6");
    EXPECT_EQ (listener.count, 0);

    // The rest is a quarter of a second, which a loaded machine stretches;
    // the timer stops before it notifies, so nothing but a message already
    // posted could notify again.
    LoopUntil::Holds ([&listener] { return listener.count > 0; });
    ASSERT_TRUE (LoopUntil::MessagesDelivered());
    EXPECT_EQ (listener.count, 1);

    field.setEnabled (false);
    juce::MouseWheelDetails down {};
    down.deltaY = -1.0f;
    field.mouseWheelMove (EventAt (field, 30, 10, 10), down);
    EXPECT_EQ (field.getText(), "6");
}
