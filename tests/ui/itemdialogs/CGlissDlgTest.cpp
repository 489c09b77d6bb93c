// "Edit Glissando" under Xvfb, opened by the glissando task through the
// command router and worked from a timer inside its modal loop: every
// change reaches the glissando in the score at once, Cancel gives its
// bytes back, Done files them.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CGlissando.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CEditGlissTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "ui/controls/CFontListBox.h"
#include "ui/itemdialogs/CGlissDlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int GLISS_DLG_ADD = 0x2576;
    constexpr int GLISS_DLG_EDIT = 0x3306;

    class CGlissDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
            gNoteItemDialogLinks.runGlissDlg = RunGlissDlg;
            std::vector<TaskFixture::TNote> notes;
            for (int beat = 0; beat < 4; ++beat)
                notes.push_back ({ 0, 0, beat * 480, QUARTER_NOTE_INDEX, beat % 2 == 0 ? 67 : 72 });
            TaskFixture::Build (m_score, 1, 1, notes);
            TaskFixture::Select (m_score, 0, 0, 0);
            TaskFixture::Select (m_score, 0, 0, 480);
            DoCommand (gOpenScores, GLISS_DLG_ADD, 0);
            NoteItemEditing::MakeCurrent (m_score, 0, 0, Only());
            std::memcpy (m_before.data(), &Only(), m_before.size());
        }

        void TearDown() override
        {
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        CGlissando& Only()
        {
            return *static_cast<CGlissando*> (NoteItemEditing::ItemsOf (m_score, 0, 0, GLISSANDO_OBJ).at (0));
        }

        bool Untouched() { return std::memcmp (&Only(), m_before.data(), m_before.size()) == 0; }

        // The edit with the dialog worked by the step once it is open.
        static void Edit (std::function<void (CGlissDlg&)> step)
        {
            DialogWork::WhenOpen<CGlissDlg> (std::move (step));
            DoCommand (gOpenScores, GLISS_DLG_EDIT, -1);
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
        CScore m_score;
        std::array<std::uint8_t, CGlissando::RECORD_LENGTH> m_before {};
    };
}

// The thickness typed as 0.05 is kept as 10 and 0.75 as 50; "Wavy" greys
// the field, "Solid" brings it back with the value it had; the scale and
// "Play" go to the glissando as they are clicked; Done files it all as one
// undo step, Cancel after the same clicks leaves the bytes as they were.
TEST_F (CGlissDlgTest, LineAndPlaybackGoLiveIntoTheGlissando)
{
    for (const bool done : { false, true })
    {
        SCOPED_TRACE (done ? "Done" : "Cancel");
        const int filed = m_score.GetNumUndoTasks();
        std::vector<int> thicknesses;
        std::vector<bool> enabled;
        int shownAfterSolid = 0;
        const auto work = [&] {
            Edit ([&] (CGlissDlg& dialog) {
                const auto picture = dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds(), true, 1.0f);
                TestEnvironment::WritePictureBesideProgram (picture, "EditGlissandoDialog.png");
                CGlissando& live = Only();
                EXPECT_EQ (&dialog.m_glissando, &live);
                for (const char* typed : { "0.05", "0.75", "0.3" })
                {
                    DialogWork::Type (dialog.m_thickness, typed);
                    thicknesses.push_back (live.m_lineThickness);
                }
                DialogWork::Click (dialog, dialog.m_lineTypes[CGlissDlg::WAVY]);
                enabled.push_back (dialog.m_thickness.isEnabled());
                enabled.push_back (live.m_style == CGlissando::WAVY);
                DialogWork::Click (dialog, dialog.m_lineTypes[CGlissDlg::SOLID]);
                enabled.push_back (dialog.m_thickness.isEnabled());
                enabled.push_back (live.m_style == CGlissando::WAVY);
                shownAfterSolid = dialog.m_thickness.GetValue();
                DialogWork::Click (dialog, dialog.m_lineTypes[CGlissDlg::WAVY]);
                DialogWork::Click (dialog, dialog.m_scales[2]);
                DialogWork::Click (dialog, dialog.m_boxes[CGlissDlg::PLAY]);
                DialogWork::Click (dialog, dialog.m_boxes[CGlissDlg::HAS_TEXT]);
                EXPECT_EQ (live.m_scaleType, 2);
                EXPECT_NE (live.m_flags & BAR_ITEM_MUTE, 0);
                EXPECT_EQ (dialog.m_scales[2].getToggleState(), true);
                EXPECT_EQ (dialog.m_scales[0].getToggleState(), false);
                DialogWork::Click (dialog, done ? dialog.m_done : dialog.m_cancel);
            });
        };
        if (done)
            TaskFixture::ExpectUndoRedoExact (m_score, work);
        else
            work();
        EXPECT_EQ (thicknesses, (std::vector<int> { 10, 50, 30 }));
        EXPECT_EQ (enabled, (std::vector<bool> { false, true, true, false }));
        EXPECT_EQ (shownAfterSolid, 30);
        if (! done)
        {
            EXPECT_TRUE (Untouched());
            EXPECT_EQ (m_score.GetNumUndoTasks(), filed);
            continue;
        }
        const CGlissando& after = Only();
        EXPECT_EQ (after.m_lineThickness, 30);
        EXPECT_EQ (after.m_style, CGlissando::WAVY);
        EXPECT_EQ (after.m_scaleType, 2);
        EXPECT_NE (after.m_flags & BAR_ITEM_MUTE, 0);
        EXPECT_EQ (after.m_hasText != 0, m_before[42] == 0);
        EXPECT_EQ (m_score.GetUndoText(), "Undo Edit Glissando");
    }
}

// Each character typed into the text field is in the glissando at once;
// Cancel gives the old text back. A text of 40 bytes whose two-byte
// character starts at byte 31 keeps the 31 bytes before it and the
// terminator.
TEST_F (CGlissDlgTest, TextTypedLiveAndCutOnWholeCharacters)
{
    const juce::String old = Only().GetText();
    std::vector<juce::String> seen;
    std::function<void (int)> typeNext;
    Edit ([this, &seen, &typeNext] (CGlissDlg& dialog) {
        dialog.m_text.showEditor();
        juce::TextEditor* editor = dialog.m_text.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->selectAll();
        // One key at a time, each looked at after the editor has told its
        // listeners (it tells them from the message loop).
        typeNext = [this, &seen, &dialog, editor, &typeNext] (int k) {
            const juce::String keys = "port";
            if (k == keys.length())
            {
                DialogWork::Click (dialog, dialog.m_cancel);
                return;
            }
            editor->keyPressed (juce::KeyPress (keys[k], {}, keys[k]));
            // Behind the editor's posted message to its listeners, and
            // behind what they post in turn.
            juce::MessageManager::callAsync ([this, &seen, &typeNext, k] {
                juce::MessageManager::callAsync ([this, &seen, &typeNext, k] {
                    seen.push_back (Only().GetText());
                    typeNext (k + 1);
                });
            });
        };
        typeNext (0);
    });
    EXPECT_EQ (seen, (std::vector<juce::String> { "p", "po", "por", "port" }));
    EXPECT_EQ (Only().GetText(), old);
    EXPECT_TRUE (Untouched());

    const juce::String text = juce::String::repeatedString ("a", 31) + juce::String::charToString (0xe9)
                              + juce::String::repeatedString ("b", 7);
    ASSERT_EQ (text.getNumBytesAsUTF8(), 40u);
    Edit ([text] (CGlissDlg& dialog) {
        dialog.m_text.setText (text, juce::sendNotificationSync);
        DialogWork::Click (dialog, dialog.m_done);
    });
    EXPECT_EQ (Only().GetText(), juce::String::repeatedString ("a", 31));
    EXPECT_EQ (Only().m_text[31], '\0');
}

// The font list under the font button: Escape leaves the font and the
// dialog open; a row then chosen becomes the font and the button's
// caption. The list reaches down to the dialog's bottom edge in whole rows.
TEST_F (CGlissDlgTest, FontListEscapeKeepsTheFont)
{
    ASSERT_GT (gFontNames.size(), 1);
    const int oldFont = Only().m_font.m_id;
    const int other = oldFont == 0 ? 1 : 0;
    std::vector<bool> openAfter;
    Edit ([&] (CGlissDlg& dialog) {
        EXPECT_EQ (dialog.FontListHeight() % CFontListBox::ROW_HEIGHT, 0);
        EXPECT_GT (dialog.FontListHeight() + dialog.m_fontBtn.getBottom(), dialog.getHeight() - CFontListBox::ROW_HEIGHT);
        const auto answerList = [] (std::function<void (CFontListBox&)> answer) {
            juce::Timer::callAfterDelay (60, [answer] {
                auto* list = dynamic_cast<CFontListBox*> (juce::Component::getCurrentlyModalComponent());
                ASSERT_NE (list, nullptr) << "no font list runs";
                answer (*list);
            });
        };
        answerList ([] (CFontListBox& list) { list.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); });
        DialogWork::Click (dialog, dialog.m_fontBtn);
        openAfter.push_back (gOpenDialogs.contains (&dialog) && dialog.isShowing());
        EXPECT_EQ (Only().m_font.m_id, oldFont);
        EXPECT_EQ (dialog.m_fontBtn.getButtonText(), GetFontName (oldFont));

        answerList ([other] (CFontListBox& list) {
            list.selectRow (other);
            list.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        });
        DialogWork::Click (dialog, dialog.m_fontBtn);
        openAfter.push_back (gOpenDialogs.contains (&dialog) && dialog.isShowing());
        EXPECT_EQ (Only().m_font.m_id, other);
        EXPECT_EQ (dialog.m_fontBtn.getButtonText(), GetFontName (other));
        DialogWork::Click (dialog, dialog.m_done);
    });
    EXPECT_EQ (openAfter, (std::vector<bool> { true, true }));
    EXPECT_EQ (Only().m_font.m_id, other);
}
