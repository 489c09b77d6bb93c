// "Set Key Signature" under Xvfb, opened by the key signature task through
// the command router and worked from a timer inside its modal loop (the key
// chooser from a timer inside its own): what it shows of the measure, what
// Done, a refused Done and Cancel leave in the score and in the options.

#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CKeySig.h"
#include "support/CFontTestSetup.h"
#include "support/LoopUntil.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CKeySigTask.h"
#include "tasks/edit/KeySigName.h"
#include "tasks/edit/LayoutDialogLinks.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"
#include "ui/itemdialogs/MeasureDialogsTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace
{
    constexpr int KEY_SIG_DLG_COMMAND = CKeySigTask::CMD_SET_KEY_SIGNATURE;
    constexpr int KEY_SIG_DLG_KEY_D = 9;      // two sharps
    constexpr int KEY_SIG_DLG_KEY_E_FLAT = 3; // three flats

    int gKeySigDlgAlerts = 0;

    class CKeySigDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();
            gKeySigDlgAlerts = 0;
            gAlertLinks.playSound = [] { ++gKeySigDlgAlerts; };
            gLayoutDialogLinks.runKeySigDlg = RunKeySigDlg;
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // Puts a key on a measure of every track through the task, the
        // dialog answered without being shown.
        void PutKey (int bar, int key)
        {
            gLayoutDialogLinks.runKeySigDlg = [key] (CKeySigTask&) {
                gKeySigOptions.key = key;
                gKeySigOptions.noKey = false;
                return true;
            };
            m_score.SetCurPosition (0, 0, bar, 0);
            DoCommand (gOpenScores, KEY_SIG_DLG_COMMAND, -1);
            gLayoutDialogLinks.runKeySigDlg = RunKeySigDlg;
        }

        // The first key signature of a track-bar.
        CKeySig* KeySigIn (int track, int bar)
        {
            for (CBarItem* item : m_score.GetTrkBar (track, bar)->m_pItems->GetLiveRecords())
                if (item->m_type == KEYSIG_OBJ)
                    return static_cast<CKeySig*> (item);
            return nullptr;
        }

        // The key signatures of the first track: "<measure>:<key>", "n" for
        // "No Key".
        std::string KeySigs()
        {
            std::ostringstream text;
            for (int b = 0; b < m_score.GetNumBars(); ++b)
                for (CBarItem* item : m_score.GetTrkBar (0, b)->m_pItems->GetLiveRecords())
                    if (item->m_type == KEYSIG_OBJ)
                    {
                        const auto& sig = *static_cast<CKeySig*> (item);
                        text << (text.tellp() > 0 ? " " : "") << b << ':' << int (sig.m_concertKey)
                             << (sig.m_atonal != 0 ? "n" : "");
                    }
            return text.str();
        }

        // The command run with the step on its dialog.
        static void Open (const std::function<void (CKeySigDlg&)>& step)
        {
            MeasureDialogs::Perform<CKeySigDlg> (KEY_SIG_DLG_COMMAND, step);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
    };
}

// The key in effect shows where the measure has no key signature of its
// own; one of its own shows with its cancel type, courtesy, opaque flag,
// colour and "No Key". The region runs from the measure to the one before
// the next change.
TEST_F (CKeySigDlgTest, ShowsTheKeyInEffectOrTheMeasuresOwnSignature)
{
    TaskFixture::Build (m_score, 1, 8, {});
    PutKey (2, KEY_SIG_DLG_KEY_D);
    PutKey (6, KEY_SIG_DLG_KEY_E_FLAT);
    CKeySig& own = *KeySigIn (0, 6);
    own.SetCancelType (0);
    own.SetFlag (CKeySig::COURTESY, true);
    own.SetFlag (CKeySig::OPAQUE, true);
    own.m_color = 5;   // palette colour 4
    const struct
    {
        const char* name;
        int bar;
        bool atonal;
        int choice;
        const char* buttonText;
        int first;
        int last;
        bool none;
        bool changed;
        bool courtesy;
        bool opaque;
        int colour;
    } cases[] = {
        { "in effect", 4, false, KEY_SIG_DLG_KEY_D + 1, "", 5, 6, false, true, false, false, 0 },
        { "own", 6, false, KEY_SIG_DLG_KEY_E_FLAT, "Eb Major/C Minor", 7, 8, true, false, true, true, 4 },
        { "own, no key", 6, true, NO_KEY_CHOICE, "No Key", 7, 8, true, false, true, true, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetKeySigOptions();
        own.m_atonal = c.atonal ? 1 : 0;
        m_score.SetCurPosition (0, 0, c.bar, 0);
        Open ([&] (CKeySigDlg& dialog) {
            EXPECT_EQ (dialog.m_frame.getName(), "Set Key Signature");
            EXPECT_EQ (dialog.m_frame.getWidth(), CKeySigDlg::WIDTH);
            EXPECT_EQ (dialog.m_keyPane.m_keyIndex, c.choice);
            EXPECT_EQ (dialog.m_keyButton.getButtonText(), GetKeySigName (c.choice));
            if (*c.buttonText != 0)
            {
                EXPECT_EQ (dialog.m_keyButton.getButtonText(), c.buttonText);
            }
            EXPECT_EQ (dialog.m_first.getText(), juce::String (c.first));
            EXPECT_EQ (dialog.m_last.getText(), juce::String (c.last));
            EXPECT_EQ (dialog.m_last.m_max, 8);
            EXPECT_EQ (dialog.m_cancelNone.getToggleState(), c.none);
            EXPECT_EQ (dialog.m_cancelChanged.getToggleState(), c.changed);
            EXPECT_FALSE (dialog.m_cancelAll.getToggleState());
            EXPECT_EQ (dialog.m_courtesy.getToggleState(), c.courtesy);
            EXPECT_EQ (dialog.m_opaque.getToggleState(), c.opaque);
            EXPECT_EQ (dialog.m_colour.m_colour, c.colour);
            EXPECT_TRUE (dialog.m_afterBar.getToggleState());
            EXPECT_TRUE (dialog.m_allStaves.getToggleState());
            EXPECT_TRUE (dialog.m_up.getToggleState());
            dialog.buttonClicked (&dialog.m_cancel);
        });
    }
}

// The key chooser opens from the key button at the shown key; its arrows
// stop at the grid's edges and move between the rows; "No Key" taken there
// shows an empty staff and "No Key" on the button; Done puts "No Key" on the
// region in one step named as the command, which undoes exactly.
TEST_F (CKeySigDlgTest, KeyChosenInTheChooserGoesOnTheRegion)
{
    TaskFixture::Build (m_score, 1, 4, {});
    m_score.SetCurPosition (0, 0, 1, 0);
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Open ([&] (CKeySigDlg& dialog) {
            EXPECT_EQ (dialog.m_keyPane.m_keyIndex, 0);
            int seenIndex = -1;
            juce::Timer::callAfterDelay (60, [&seenIndex] {
                auto* chooser = dynamic_cast<CChooseKeyDlg*> (gOpenDialogs.getLast());
                ASSERT_NE (chooser, nullptr);
                seenIndex = chooser->m_selected;
                const auto press = [chooser] (int code) { chooser->keyPressed (juce::KeyPress (code)); };
                const struct
                {
                    int key;
                    int expected;
                } moves[] = {
                    { juce::KeyPress::leftKey, 0 },  { juce::KeyPress::upKey, 0 },    { juce::KeyPress::downKey, 8 },
                    { juce::KeyPress::downKey, 8 },  { juce::KeyPress::rightKey, 9 }, { juce::KeyPress::upKey, 1 },
                    { juce::KeyPress::downKey, 9 },  { juce::KeyPress::leftKey, 8 },
                };
                for (const auto& m : moves)
                {
                    press (m.key);
                    EXPECT_EQ (chooser->m_selected, m.expected);
                    EXPECT_TRUE (chooser->m_panes[static_cast<std::size_t> (m.expected)].m_bSelected);
                }
                chooser->PressDone();
            });
            dialog.buttonClicked (&dialog.m_keyButton);
            EXPECT_EQ (seenIndex, 0);
            EXPECT_EQ (dialog.m_keyPane.m_keyIndex, NO_KEY_CHOICE);
            EXPECT_EQ (dialog.m_keyPane.GetNumAccidentals(), 0);
            EXPECT_EQ (dialog.m_keyButton.getButtonText(), "No Key");
            dialog.buttonClicked (&dialog.m_done);
        });
    });
    EXPECT_EQ (KeySigs(), "1:0n");
    EXPECT_TRUE (gKeySigOptions.noKey);
    EXPECT_EQ (m_score.GetUndoTask (m_score.GetUndoIndex() - 1)->GetName(), "Set Key Signature");
}

// Done with the last measure before the first plays the alert, sets the
// last to the first and keeps the dialog open; the end-of-score button
// reaches the last measure. Cancel changes nothing and files nothing, but
// "Transpose" clicked before it is still on at the next opening.
TEST_F (CKeySigDlgTest, RefusedRangeAndChoicesKeptPastCancel)
{
    TaskFixture::Build (m_score, 1, 6, {});
    m_score.SetCurPosition (0, 0, 3, 0);
    const TaskFixture::TState before = TaskFixture::Capture (m_score);
    const int filed = m_score.GetUndoIndex();
    Open ([] (CKeySigDlg& dialog) {
        MeasureDialogs::Type (dialog.m_last, "2");
        EXPECT_EQ (dialog.m_last.getText(), "2");
        dialog.buttonClicked (&dialog.m_done);
        EXPECT_EQ (gKeySigDlgAlerts, 1);
        EXPECT_EQ (dialog.m_last.getText(), "4");
        EXPECT_TRUE (dialog.m_frame.isVisible());
        dialog.m_endOfScore.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_EQ (dialog.m_last.getText(), "6");
        MeasureDialogs::Type (dialog.m_first, "9");
        EXPECT_EQ (dialog.m_first.getText(), "6");

        EXPECT_FALSE (dialog.m_transpose.getToggleState());
        dialog.m_transpose.triggerClick();
        dialog.m_down.triggerClick();
        dialog.m_cancelAll.triggerClick();
        ASSERT_TRUE (LoopUntil::MessagesDelivered());
        EXPECT_TRUE (dialog.m_transpose.getToggleState());
        EXPECT_TRUE (dialog.m_down.getToggleState());
        EXPECT_FALSE (dialog.m_up.getToggleState());
        EXPECT_TRUE (dialog.m_up.isEnabled());
        EXPECT_TRUE (dialog.m_cancelAll.getToggleState());
        EXPECT_FALSE (dialog.m_cancelChanged.getToggleState());
        dialog.buttonClicked (&dialog.m_cancel);
    });
    EXPECT_EQ (m_score.GetUndoIndex(), filed);
    EXPECT_EQ (TaskFixture::Describe (before, TaskFixture::Capture (m_score)), "");
    EXPECT_TRUE (gKeySigOptions.transpose);
    EXPECT_FALSE (gKeySigOptions.transposeUp);
    EXPECT_EQ (gKeySigOptions.previousKeyMode, 1);
    Open ([] (CKeySigDlg& dialog) {
        EXPECT_TRUE (dialog.m_transpose.getToggleState());
        EXPECT_TRUE (dialog.m_down.getToggleState());
        EXPECT_TRUE (dialog.m_cancelAll.getToggleState());
        dialog.buttonClicked (&dialog.m_cancel);
    });
}

// The dialog and its chooser drawn while the chooser is open, for a person
// to look at: the dialog shows its four groups and the key's picture, the
// chooser the sixteen keys with the shown one framed.
TEST_F (CKeySigDlgTest, PicturesOfTheDialogWithItsChooser)
{
    TaskFixture::Build (m_score, 1, 4, {});
    PutKey (0, KEY_SIG_DLG_KEY_E_FLAT);
    m_score.SetCurPosition (0, 0, 0, 0);
    Open ([] (CKeySigDlg& dialog) {
        juce::Timer::callAfterDelay (60, [&dialog] {
            auto* chooser = dynamic_cast<CChooseKeyDlg*> (gOpenDialogs.getLast());
            ASSERT_NE (chooser, nullptr);
            EXPECT_TRUE (chooser->m_panes[KEY_SIG_DLG_KEY_E_FLAT].m_bSelected);
            const auto snap = [] (juce::Component& frame, const char* file) {
                const juce::Image picture = frame.createComponentSnapshot (frame.getLocalBounds(), true, 1.0f);
                EXPECT_TRUE (picture.isValid());
                TestEnvironment::WritePictureBesideProgram (picture, file);
            };
            snap (dialog.m_frame, "KeySigDialog.png");
            snap (chooser->m_frame, "KeySigChooser.png");
            chooser->EndDialog (0);
        });
        dialog.buttonClicked (&dialog.m_keyButton);
        EXPECT_EQ (dialog.m_keyPane.m_keyIndex, KEY_SIG_DLG_KEY_E_FLAT);
        dialog.buttonClicked (&dialog.m_cancel);
    });
}
