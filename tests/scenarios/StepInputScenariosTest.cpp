// Step input in the running program: in a new Piano score the note box's
// step-input button switches it on, the eighth note is chosen by its key,
// note letters and Return typed on the computer keyboard enter notes at
// the cursor, and notes played on a MIDI keyboard (handed to the program's
// MIDI input path as a device would hand them) are entered by the tool
// panel's timer, a chord played together as one chord; the "Input
// Settings" pop-over, opened with its button, switches "Record Both
// Hands" on, and a chord of both hands then lands on both staves. The
// Tool Panels command switches step input off again. The score saved and
// opened again holds exactly those notes.

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "audio/CMidi.h"
#include "audio/CMidiInputCallback.h"
#include "audio/CQueue.h"
#include "commands/EditKeys.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/palettes/CInputPane.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class StepInputScenariosTest : public ProgramFixture
    {
    protected:
        // The notes of voice 0 of the first track in a measure, in time
        // order: "clock staff:pitch/pitch.. v<value>".
        static juce::String Notes (CScore& score, int measure)
        {
            juce::StringArray notes;
            for (CBarItem* item : score.GetTrkBar (0, measure)->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ || item->GetVoice() != 0)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                juce::StringArray pitches;
                for (int n = 0; n < note.m_numParts; ++n)
                    pitches.add (juce::String (note.GetPart (n)->m_pitch));
                notes.add (juce::String (item->GetClock()) + " " + juce::String (item->GetStaff()) + ":"
                           + pitches.joinIntoString ("/") + " v" + juce::String (note.GetValueIndex()));
            }
            return notes.joinIntoString (", ");
        }

        // Keys pressed together on a MIDI keyboard and let go, through the
        // program's MIDI input entry; then the loop runs until the tool
        // panel's timer has taken them.
        static testing::AssertionResult Play (std::initializer_list<int> pitches)
        {
            for (const int pitch : pitches)
                OnMidiInput ({}, juce::MidiMessage::noteOn (1, pitch, static_cast<juce::uint8> (100)));
            for (const int pitch : pitches)
                OnMidiInput ({}, juce::MidiMessage::noteOff (1, pitch, static_cast<juce::uint8> (64)));
            if (! RunLoopUntil ([] { return gMidiInQueue->GetCount() == 0; }))
                return testing::AssertionFailure() << "the played notes were not taken";
            RunPostedMessages();
            return testing::AssertionSuccess();
        }
    };
}

TEST_F (StepInputScenariosTest, TypedAndPlayedNotesAreEnteredAtTheCursor)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& notes = *gSymbolPanel->GetNoteBox();
    ASSERT_EQ (&notes, gPaletteNoteTools);
    ASSERT_TRUE (notes.m_stepInputBtn.isShowing());
    EXPECT_FALSE (notes.m_stepInputBtn.getToggleState());

    ASSERT_TRUE (ClickNow (notes.m_stepInputBtn));
    ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
    EXPECT_TRUE (notes.m_stepInputBtn.getToggleState());
    EXPECT_EQ (gToolState.m_tool, TToolState::INSERT_TOOL);
    EXPECT_EQ (Score()->GetContext().m_measure, 0);

    ASSERT_TRUE (PressKey ("8"));
    EXPECT_EQ (gToolState.m_noteCell, 4);

    // Letters choose the pitch nearest the last one, Return enters it.
    for (const char* key : { "c", "Return", "e", "Return", "g", "Return" })
        ASSERT_TRUE (PressKey (juce::String (key))) << key;
    RunPostedMessages();
    EXPECT_EQ (Notes (*Score(), 0), "0 0:60 v4, 240 0:64 v4, 480 0:67 v4");
    EXPECT_EQ (Score()->GetUndoText(), "Undo Insert Note");

    // A note and then a chord played on the MIDI keyboard.
    ASSERT_TRUE (Play ({ 72 }));
    ASSERT_TRUE (Play ({ 60, 64, 67 }));
    EXPECT_EQ (Notes (*Score(), 0), "0 0:60 v4, 240 0:64 v4, 480 0:67 v4, 720 0:72 v4, 960 0:60/64/67 v4");

    // "Record Both Hands" from the pop-over; its picture is kept.
    const juce::File picture ("/tmp/step-input-settings.png");
    picture.deleteFile();
    AnswerModal ("Input Settings", [picture] (juce::Component& modal) {
        CInputPane* pane = nullptr;
        for (auto* child : modal.getChildren())
            if (auto* found = dynamic_cast<CInputPane*> (child))
                pane = found;
        if (pane == nullptr)
        {
            FailAndDismiss (modal, "the Input Settings pop-over");
            return;
        }
        EXPECT_EQ (pane->getName(), "Input Settings");
        EXPECT_TRUE (RunLoopUntil ([pane] { return InkedOnScreen (*pane) > 0; })) << "the pop-over never showed on the screen";
        Screenshot (picture);
        TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-step-input-settings.png");
        EXPECT_TRUE (ClickNow (pane->m_splitStaves));
        EXPECT_TRUE (gPrefs.m_splitStaves);
        ScenarioClicks::ClickWithPointer (pane->m_done, [] {});
    });
    ScenarioClicks::ClickWithPointer (notes.m_settingsBtn, [] {});
    ASSERT_TRUE (RunLoopUntil ([] { return gPrefs.m_splitStaves && NoModal(); }));
    EXPECT_TRUE (picture.existsAsFile());

    ASSERT_TRUE (Play ({ 72, 67, 64, 48 }));
    EXPECT_EQ (Notes (*Score(), 0), "0 0:60 v4, 240 0:64 v4, 480 0:67 v4, 720 0:72 v4, 960 0:60/64/67 v4, "
                                    "1200 0:64/67/72 v4, 1200 1:48 v4");

    // The Tool Panels command switches it off again; the button follows, and
    // what is played from then on is dropped.
    const juce::String written = Notes (*Score(), 0);
    ASSERT_TRUE (Perform (CMD_STEP_INPUT));
    EXPECT_FALSE (gStepInputOn);
    EXPECT_FALSE (notes.m_stepInputBtn.getToggleState());
    EXPECT_TRUE (notes.m_stepInputBtn.getTooltip().startsWith ("Enable Step Input"));
    ASSERT_TRUE (Play ({ 60 }));
    EXPECT_EQ (Notes (*Score(), 0), written);

    const juce::File file = m_root.getChildFile ("Steps.stvx");
    ASSERT_TRUE (SaveAsCloseAndOpen (file));
    EXPECT_EQ (Notes (*Score(), 0), written);
}
