// The in-place editors: the question box's results and layout, the text
// box's finish codes, the dynamic chooser's cells and the numeric field's
// editor stepping.

#include "app/ProgramGlobals.h"
#include "support/LoopUntil.h"
#include "ui/controls/CChooseDynamic.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CNumericTextEditor.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/controls/CYesNoCancel.h"

#include <gtest/gtest.h>

namespace
{
    class InPlaceEditorsTest : public testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }
    };

    struct TTyped
    {
        juce::String text;
        int code = 0;
    };

    // A mouse event on a component at (x, y).
    juce::MouseEvent MouseAt (juce::Component& component, int x, int y)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at (static_cast<float> (x), static_cast<float> (y));
        return juce::MouseEvent (source, at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                 juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    }
}

// Yes 1, no -1, cancel 0; with an empty cancel text the two buttons are
// centred at one third and two thirds of the width.
TEST_F (InPlaceEditorsTest, QuestionBoxAnswersAndLaysOutItsButtons)
{
    struct TCase
    {
        int button;
        int result;
    };

    for (const auto& entry : { TCase { 0, 1 }, TCase { 1, -1 }, TCase { 2, 0 } })
    {
        CYesNoCancel box ("Save your changes to", "Score before closing?", "No", "Yes", "Cancel");
        CButton* buttons[] = { &box.m_yes, &box.m_no, &box.m_cancelButton };
        juce::Timer::callAfterDelay (30, [&box, &buttons, entry] { box.buttonClicked (buttons[entry.button]); });
        EXPECT_EQ (box.RunModal(), entry.result) << entry.button;
    }

    CYesNoCancel three ("One", "Two", "No", "Yes", "Cancel");
    EXPECT_EQ (three.getWidth(), 440);
    EXPECT_EQ (three.m_yes.getBounds().getCentreX(), 110);
    EXPECT_EQ (three.m_cancelButton.getBounds().getCentreX(), 330);
    EXPECT_EQ (three.m_yes.getY(), 110 + 40 - 40);

    CYesNoCancel two ("One", {}, "No", "Yes", {});
    EXPECT_FALSE (two.m_cancelButton.isVisible());
    EXPECT_EQ (two.m_yes.getBounds().getCentreX(), 440 / 3);
    EXPECT_EQ (two.m_no.getBounds().getCentreX(), 2 * (440 / 3));
    EXPECT_EQ (two.m_yes.getHeight(), 24);
}

// The finishing keys of a lyric box and their codes; a space is not kept,
// a hyphen is; other keys type.
TEST_F (InPlaceEditorsTest, TextBoxFinishesWithItsCodes)
{
    std::vector<TTyped> typed;
    gTextInputLinks.lyricTyped = [&typed] (const juce::String& text, int code) { typed.push_back ({ text, code }); };

    struct TCase
    {
        juce::KeyPress key;
        juce::String text;
        int code;
    };

    for (const auto& entry : { TCase { juce::KeyPress (' ', {}, ' '), "la", 3 },
                               TCase { juce::KeyPress ('-', {}, '-'), "la-", 4 },
                               TCase { juce::KeyPress (juce::KeyPress::escapeKey), "la", 1 },
                               TCase { juce::KeyPress (juce::KeyPress::returnKey), "la", 2 },
                               TCase { juce::KeyPress (juce::KeyPress::tabKey), "la", 6 } })
    {
        typed.clear();
        auto* box = new CTextInputBox ({ 0, 12, 0, 0 }, true);
        gTextInputBox = box;
        box->setBounds (100, 10, 40, 20);
        box->setText ("la");
        box->moveCaretToEnd();
        EXPECT_TRUE (box->keyPressed (entry.key));
        ASSERT_EQ (typed.size(), 1u) << entry.code;
        EXPECT_EQ (typed[0].text, entry.text);
        EXPECT_EQ (typed[0].code, entry.code);
        CloseTextInputBox();
        EXPECT_EQ (gTextInputBox, nullptr);
    }

    // Backspace at the start finishes with 7; elsewhere it deletes.
    auto* box = new CTextInputBox ({ 0, 12, 0, 0 }, true);
    gTextInputBox = box;
    box->setText ("ab");
    box->moveCaretToEnd();
    typed.clear();
    box->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_TRUE (typed.empty());
    box->setCaretPosition (0);
    box->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    ASSERT_EQ (typed.size(), 1u);
    EXPECT_EQ (typed[0].code, 7);
    CloseTextInputBox();
}

// The box grows about its centre, never narrower than 1.5 font heights; a
// chord box reports to the chord receiver only.
TEST_F (InPlaceEditorsTest, TextBoxGrowsAboutItsCentre)
{
    int chords = 0, lyrics = 0;
    gTextInputLinks.chordTyped = [&chords] (const juce::String&, int) { ++chords; };
    gTextInputLinks.lyricTyped = [&lyrics] (const juce::String&, int) { ++lyrics; };
    // The box lives on the stack here: its tool stays chosen, so that its
    // check never closes (and deletes) it.
    gTextInputLinks.toolChosen = [] (bool) { return true; };

    CTextInputBox box ({ 0, 20, 0, 0 }, false);
    gTextInputBox = &box;
    box.setBounds (100, 10, 40, 30);
    box.FitToText();
    EXPECT_EQ (box.getWidth(), 30);
    EXPECT_EQ (box.getX(), 120 - 15);

    box.setText ("Cmaj7 add9 sus4");
    LoopUntil::Holds ([&box] { return box.getWidth() > 40; });
    const int wide = box.getWidth();
    EXPECT_GT (wide, 40);
    EXPECT_NEAR (box.getX() + wide / 2, 120, 1);

    box.returnPressed();
    EXPECT_EQ (chords, 1);
    EXPECT_EQ (lyrics, 0);
    gTextInputBox = nullptr;
}

// The check closes the box when its tool is not chosen, showing its item
// again and forgetting the global pointer.
TEST_F (InPlaceEditorsTest, TextBoxClosesWhenTheToolChanges)
{
    bool chosen = true;
    gTextInputLinks.toolChosen = [&chosen] (bool isLyric) { return chosen && isLyric; };

    auto* box = new CTextInputBox ({ 0, 12, 0, 0 }, true);
    gTextInputBox = box;
    box->timerCallback();
    EXPECT_EQ (gTextInputBox, box);

    chosen = false;
    box->timerCallback();
    EXPECT_EQ (gTextInputBox, nullptr);

    CloseTextInputBox();   // nothing open: nothing happens
}

// Cells lie in two rows of eight from x (width - 280) / 2; a press on a
// cell selects it.
TEST_F (InPlaceEditorsTest, DynamicChooserCells)
{
    CChooseDynamic chooser (true);
    EXPECT_EQ (CChooseDynamic::CellBounds (0, 320), juce::Rectangle<int> (20, 36, 36, 36));
    EXPECT_EQ (CChooseDynamic::CellBounds (9, 320), juce::Rectangle<int> (55, 72, 36, 36));
    EXPECT_EQ (chooser.m_none.getBounds(), juce::Rectangle<int> (130, 116, 70, 21));
    EXPECT_EQ (chooser.m_selected, 4);

    chooser.mouseDown (MouseAt (chooser, 60, 80));
    EXPECT_EQ (chooser.m_selected, 9);
    chooser.mouseDown (MouseAt (chooser, 5, 5));
    EXPECT_EQ (chooser.m_selected, 9);
}

// Dragging over the editor steps its text; at the maximum it stays.
TEST_F (InPlaceEditorsTest, NumericEditorStepsItsText)
{
    CNumeric field;
    field.SetRange (0, 10, 9);
    CNumericTextEditor editor (field);
    editor.setBounds (0, 0, 40, 20);
    editor.setText ("9");

    editor.mouseDown (MouseAt (editor, 30, 10));
    editor.mouseDrag (MouseAt (editor, 30, 7));
    EXPECT_EQ (editor.getText(), "10");
    EXPECT_TRUE (field.m_bChanged);
    editor.mouseDrag (MouseAt (editor, 30, 2));
    EXPECT_EQ (editor.getText(), "10");
    editor.mouseDrag (MouseAt (editor, 30, 10));
    EXPECT_EQ (editor.getText(), "9");
}
