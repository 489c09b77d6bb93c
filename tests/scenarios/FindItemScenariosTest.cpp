// Edit > Find Item... in the running program, on two measures of quarters
// brought in through File > Import: the "Find Item" dialog answered as a
// person answers it (the note and pitch boxes clicked, the pitch range
// typed as G5 to G5, Done) selects the first G5 after the cursor and
// nothing else; Find Next (F3) steps to each later one, and at the end of
// the score the question "Continue" answered No leaves nothing selected.
// The search changes nothing in the score: the saved file and the undo
// list stay as they were, and Edit > Undo and Redo find nothing new.

#include "app/CommandIds.h"
#include "app/CMainWindow.h"
#include "commands/FindCommands.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/ProgramFixture.h"
#include "support/QuarterPieces.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "ui/controls/CYesNoCancel.h"
#include "ui/dialogs/CFindDataDlg.h"

#include <gtest/gtest.h>

namespace
{
    class FindItemScenariosTest : public ProgramFixture
    {
    protected:
        // The selected notes of the first track as "measure@clock:pitch",
        // measures from 1, in score order.
        static juce::String SelectedNotes()
        {
            juce::StringArray selected;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                    if (item->m_type == NOTE_OBJ && item->IsSelected())
                        selected.add (juce::String (bar + 1) + "@" + juce::String (item->m_clock) + ":"
                                      + juce::String (reinterpret_cast<CRawNote*> (item)->GetPart (0)->m_pitch));
            return selected.joinIntoString (" ");
        }

        // A check box clicked with the pointer when it is not ticked yet.
        static ScenarioClicks::TStep Tick (juce::Button& box)
        {
            return [&box] (std::function<void()> next) {
                if (box.getToggleState())
                    next();
                else
                    ScenarioClicks::ClickWithPointer (box, next);
            };
        }

        static ScenarioClicks::TStep TypeInto (juce::Label& field, const juce::String& text)
        {
            return [&field, text] (std::function<void()> next) { ScenarioKeys::TypeIntoField (field, text, next); };
        }
    };
}

TEST_F (FindItemScenariosTest, FindItemAndFindNextSelectEachMatchAndChangeNothing)
{
    const auto source = m_root.getChildFile ("Quarters.xml");
    ASSERT_TRUE (source.replaceWithText (
        QuarterPieces::Document ("Flute", { { {}, { "C", "G", "E", "G" } }, { {}, { "D", "G", "A", "B" } } })));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_EQ (Score()->GetNumBars(), 2);
    EXPECT_EQ (SelectedNotes(), "");
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();
    ASSERT_EQ (undoBefore.count, 0);

    // Notes of pitch 79 (G5) to 79, Done.
    bool done = false;
    AnswerDialog<CFindDataDlg> ("Find Item", [&done] (CFindDataDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Find Item");
        EXPECT_TRUE (dialog.m_notesBox.isShowing());
        ScenarioClicks::InTurn ({ Tick (dialog.m_note), Tick (dialog.m_pitch), TypeInto (dialog.m_pitchLow, "79"),
                                  TypeInto (dialog.m_pitchHigh, "79") },
                                [&dialog, &done] {
                                    EXPECT_EQ (dialog.m_record.notes.pitchLow, 79);
                                    EXPECT_EQ (dialog.m_record.notes.pitchHigh, 79);
                                    TestEnvironment::WritePictureBesideProgram (dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds()),
                                                                                "scenario-find-item.png");
                                    ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
                                });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Find Item..."));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();
    EXPECT_EQ (SelectedNotes(), "1@480:79");

    // F3 steps from the item found to the next match, across the bar line.
    ASSERT_TRUE (PressKey ("F3"));
    EXPECT_EQ (SelectedNotes(), "1@1440:79");
    ASSERT_TRUE (PressKey ("F3"));
    EXPECT_EQ (SelectedNotes(), "2@480:79");
    EXPECT_EQ (Score()->GetContext().m_measure, 1);

    // Nothing was changed: the same file, and Edit > Undo and Redo offer
    // what they offered before (nothing after the import).
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState(), undoBefore);
    EXPECT_FALSE (Perform (CMD_UNDO)) << "Edit > Undo takes the search back";
    EXPECT_FALSE (Perform (CMD_REDO));
    EXPECT_EQ (SelectedNotes(), "2@480:79");

    // Past the last match the question; No leaves nothing selected.
    bool asked = false;
    AnswerDialog<CYesNoCancel> ("Continue", [&asked] (CYesNoCancel& box) {
        EXPECT_EQ (box.m_frame.getName(), "Continue");
        EXPECT_EQ (box.m_lines.joinIntoString ("|"), "The end of the score was reached!|Do you want to start at the top?");
        ScenarioClicks::ClickWithPointer (box.m_no, [&asked] { asked = true; });
    });
    ASSERT_TRUE (PressKey ("F3"));
    ASSERT_TRUE (RunLoopUntil ([&asked] { return asked && gOpenDialogs.isEmpty(); }));
    EXPECT_EQ (SelectedNotes(), "");
    EXPECT_EQ (SavedText(), before);
}
