// How the scenarios' answers reach the program's dialogs: a dialog given an
// answer keeps it while the answer works on the dialog, however long a
// loaded machine makes that work. A field of a dialog is modal while it is
// typed in, and the dialog's frame is modal again once the field closes;
// neither is a new question that would take the next queued answer or be
// dismissed as unanswered.

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CBarNumber.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "ui/controls/CDialog.h"
#include "ui/itemdialogs/CBarNumDlg.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    class ModalAnswerScenariosTest : public ProgramFixture
    {
    protected:
        // Looks of the answerer that a step lets pass: more than the two
        // after which a modal component is taken as a new question.
        static constexpr int LOOKS_STOOD = 5;
    };
}

// "Set Measure Numbers" answered while the answer for its second opening
// waits in the queue: the start-number field stands open over several looks
// of the answerer, 5 is typed and confirmed, the frame stands over several
// more looks, then Done. The first opening ends with Done and sets the
// start number; the queued answer goes to the second opening, which shows
// that number (and nothing is dismissed as unanswered, which the fixture's
// end checks).
TEST_F (ModalAnswerScenariosTest, TheFieldsOfAnAnsweredDialogTakeNoOtherAnswer)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));

    struct TFirst
    {
        bool fieldStood = false;
        bool frameStood = false;
        bool done = false;
    };
    auto first = std::make_shared<TFirst>();
    AnswerDialog<CBarNumDlg> ("Set Measure Numbers, first opening", [this, first] (CBarNumDlg& dialog) {
        juce::Component::SafePointer<CBarNumDlg> safe (&dialog);
        // Deliberately by the field's own editor and the main window's keys,
        // each step timed by the answerer's looks: what is tested is how the
        // answerer takes a field that stands modal while those looks pass.
        ScenarioClicks::WhenShowing (dialog.m_start, [this, first, safe] {
            if (safe == nullptr)
                return;
            safe->m_start.showEditor();
            const int opened = ModalLooks();
            ScenarioClicks::WhenTrue ([this, opened] { return ModalLooks() >= opened + LOOKS_STOOD; }, [this, first, safe] {
                if (safe == nullptr)
                    return;
                first->fieldStood = safe->m_start.isCurrentlyModal (false);
                ASSERT_NE (safe->m_start.getCurrentTextEditor(), nullptr);
                safe->m_start.getCurrentTextEditor()->selectAll();
                PressKey (juce::KeyPress ('5', 0, '5'));
                PressKey (juce::KeyPress (juce::KeyPress::returnKey));
                const int closed = ModalLooks();
                ScenarioClicks::WhenTrue ([this, closed] { return ModalLooks() >= closed + LOOKS_STOOD; }, [first, safe] {
                    if (safe == nullptr)
                        return;
                    first->frameStood = juce::Component::getCurrentlyModalComponent() == &safe->m_frame;
                    first->done = true;
                    ScenarioClicks::ClickWithPointer (safe->m_done, [] {});
                });
            });
        });
    });
    juce::String secondGivenTo;
    juce::String secondShows;
    AnswerModal ("Set Measure Numbers, second opening", [&secondGivenTo, &secondShows] (juce::Component& modal) {
        secondGivenTo = Describe (modal);
        auto* dialog = dynamic_cast<CBarNumDlg*> (OwnerDialog (modal));
        if (dialog == nullptr)
        {
            FailAndDismiss (modal, "the second opening of Set Measure Numbers");
            return;
        }
        secondShows = dialog->m_start.getText();
        ScenarioClicks::ClickWithPointer (dialog->m_cancel, [] {});
    });

    ASSERT_TRUE (Perform (CMD_MEASURE_NUMBERS));
    ASSERT_TRUE (RunLoopUntil ([] { return gOpenDialogs.isEmpty(); }));
    EXPECT_TRUE (first->fieldStood) << "the field was not the modal component after the answerer looked at it";
    EXPECT_TRUE (first->frameStood) << "the frame was not the modal component after the field closed";
    EXPECT_TRUE (first->done) << "the first opening ended before its answer clicked Done";
    EXPECT_EQ (secondGivenTo, "") << "the first opening took the answer queued for the second";
    EXPECT_EQ (Score()->GetUndoText(), "Undo Set Measure Number");
    CBar& measure = *Score()->GetBar (0);
    measure.LinkItems();
    const auto* number = static_cast<const CBarNumber*> (measure.GetBarNumberItem (true));
    ASSERT_NE (number, nullptr);
    EXPECT_EQ (number->GetText (0, measure.m_actualNumber), "5");

    ASSERT_TRUE (Perform (CMD_MEASURE_NUMBERS));
    ASSERT_TRUE (RunLoopUntil ([&secondGivenTo] { return secondGivenTo.isNotEmpty() && gOpenDialogs.isEmpty(); }));
    EXPECT_EQ (secondShows, "5") << "given to " << secondGivenTo;
}

// The menu steps tell a pop-up menu from the main window's menu bar, whose
// titles stand for assistive technology as menu entries too: with no menu
// open nothing counts as shown and Escape is sent nowhere; a menu of the bar
// shows its own entries, and once Escape closes it the step goes on with
// nothing open (not at a wait's limit, with the bar taken for a menu).
TEST_F (ModalAnswerScenariosTest, TheMenuStepsTellAMenuFromTheMenuBar)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (gMainWindow, nullptr);
    ASSERT_NE (gMainWindow->getMenuBarComponent(), nullptr);
    ASSERT_TRUE (gMainWindow->getMenuBarComponent()->isShowing());

    EXPECT_EQ (ScenarioClicks::ShownMenuEntries(), juce::StringArray()) << "no menu is open";
    bool wentOn = false;
    ScenarioClicks::CloseMenuWithEscape ([&wentOn] { wentOn = true; });
    EXPECT_TRUE (wentOn) << "with no menu open the step goes on at once";

    ASSERT_TRUE (OpenMenuByKey ("Alt+e", 1));
    const auto entries = ScenarioClicks::ShownMenuEntries();
    EXPECT_FALSE (entries.isEmpty());
    for (const auto* title : { "File", "Edit", "View" })
        EXPECT_FALSE (entries.contains (title)) << "the bar's title " << title << " among " << entries.joinIntoString (", ");

    bool closed = false;
    ScenarioClicks::CloseMenuWithEscape ([&closed] { closed = true; });
    ASSERT_TRUE (RunLoopUntil ([&closed] { return closed; }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (ScenarioClicks::ShownMenuEntries(), juce::StringArray());
}
