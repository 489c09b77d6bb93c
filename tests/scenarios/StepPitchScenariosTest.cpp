// The typed pitch of step input in the running program: a note letter typed
// after an accidental of the note box enters that letter with that
// accidental, and the note box's pitch field names what Return enters; a
// typed letter takes the pitch nearest the note entered before it, whatever
// was pressed on the page in between (a lyric far below the staff, a dynamic,
// an empty place).

#include "app/CMainView.h"
#include "app/CommandIds.h"
#include "commands/EditKeys.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

namespace
{
    class StepPitchScenariosTest : public ProgramFixture
    {
    protected:
        // A new Piano score with the tool panel shown, step input switched
        // on with its button and the eighth note chosen by its key.
        // keyChoice, when given, is the key chooser's pane picked through
        // the New Score dialog's key button.
        testing::AssertionResult StartStepInput (bool enterTyped, int keyChoice = -1)
        {
            if (! NewScoreFromTemplate ("Piano", [keyChoice] (CNewScoreDlg& dialog) { ChooseKey (dialog, keyChoice); }))
                return testing::AssertionFailure() << "no new score";
            if (! RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "no tool panel";
            gPrefs.m_stepEnterTypedPitch = enterTyped;
            if (! ClickNow (Box().m_stepInputBtn))
                return testing::AssertionFailure() << "the step input button never had the click";
            if (! RunLoopUntil ([] { return gStepInputOn; }))
                return testing::AssertionFailure() << "step input did not come on";
            if (! PressKey ("8"))
                return testing::AssertionFailure() << "the eighth's key was not taken";
            return testing::AssertionSuccess();
        }

        // The New Score dialog's key button pressed and a pane of the key
        // chooser it opens clicked.
        static void ChooseKey (CNewScoreDlg& dialog, int choice)
        {
            if (choice < 0)
                return;
            ChooseKeyInNewScoreDialog (dialog, choice);
        }

        static CNoteTools& Box() { return *gSymbolPanel->GetNoteBox(); }

        // A click of the pointer in the middle of the note box's cell that
        // holds a code (an accidental: CNoteTools::SHARP_CELL + kind - 1).
        static void ClickCode (int code)
        {
            CNoteTools& box = Box();
            const int cell = box.FindCell (code);
            ASSERT_GE (cell, 0) << code;
            ASSERT_TRUE (ClickNow (box, box.GetCellRect (cell).getCentre())) << code;
        }

        // The heads of voice 0 of the first track in measure 0, in time
        // order: "pitch/staff position/accidental".
        static juce::String Heads()
        {
            juce::StringArray heads;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ || item->GetVoice() != 0)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                for (int n = 0; n < note.m_numParts; ++n)
                {
                    const THeadPart& head = *note.GetPart (n);
                    heads.add (juce::String (head.m_pitch) + "/" + juce::String (head.m_sPos) + "/"
                               + juce::String (head.GetAccidental()));
                }
            }
            return heads.joinIntoString (", ");
        }
    };
}

// In C major, with letters only choosing the pitch: the note box's
// accidental chosen before or after the letter spells the entered head on
// that letter (A flat, not G sharp), the pitch field names what Return
// enters, and the accidental serves one note.
TEST_F (StepPitchScenariosTest, TheNoteBoxAccidentalSpellsTheTypedNoteAndThePitchFieldNamesIt)
{
    ASSERT_TRUE (StartStepInput (false));
    const int sharp = CNoteTools::SHARP_CELL;
    const int flat = CNoteTools::SHARP_CELL + ACC_FLAT - 1;
    const int natural = CNoteTools::SHARP_CELL + ACC_NATURAL - 1;

    // Each step: a key or an accidental cell, then the field and the last
    // entered head ("pitch/staff position/accidental"; treble clef, A3 -8).
    struct TStep
    {
        const char* key;
        int cell;
        const char* field;
        const char* lastHead;
    };
    const TStep steps[] = {
        { "a", -1, "A3", "" },
        { nullptr, flat, "Ab3", "" },                   // after the letter
        { "Return", -1, "Ab3", "56/-8/2" },              // A flat entered, named as entered
        { nullptr, natural, "A3", "56/-8/2" },          // the natural names the letter
        { "Return", -1, "A3", "57/-8/3" },
        { nullptr, sharp, "A#3", "57/-8/3" },           // before the letter
        { "c", -1, "C#4", "57/-8/3" },                   // nearest C to A3 is C4, sharpened
        { "Return", -1, "C#4", "61/-6/1" },
        { "a", -1, "A3", "61/-6/1" },                    // the sharp was spent on one note
        { "Return", -1, "A3", "57/-8/0" },
    };
    for (const TStep& step : steps)
    {
        const juce::String what = step.key != nullptr ? juce::String (step.key) : "cell " + juce::String (step.cell);
        if (step.key != nullptr)
            ASSERT_TRUE (PressKey (juce::String (step.key))) << what;
        else
            ClickCode (step.cell);
        RunPostedMessages();
        EXPECT_EQ (Box().GetPitchFieldText(), step.field) << what;
        const juce::StringArray heads = juce::StringArray::fromTokens (Heads(), ", ", "");
        EXPECT_EQ (heads.isEmpty() ? juce::String() : heads[heads.size() - 1], step.lastHead) << what;
    }
    EXPECT_EQ (gToolState.m_accidental, 0);
}

// With "Enter note directly" the flat chosen first and then "a" enters
// A flat at once; the flat cell goes dark and the field reads "Ab3".
TEST_F (StepPitchScenariosTest, AFlatThenATypedEntersAFlatAtOnce)
{
    ASSERT_TRUE (StartStepInput (true));
    ClickCode (CNoteTools::SHARP_CELL + ACC_FLAT - 1);
    ASSERT_EQ (gToolState.m_accidental, ACC_FLAT);
    ASSERT_TRUE (PressKey ("a"));
    RunPostedMessages();
    EXPECT_EQ (Heads(), "56/-8/2");
    EXPECT_EQ (gToolState.m_accidental, 0);
    EXPECT_EQ (Box().GetPitchFieldText(), "Ab3");
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-step-pitch-a-flat.png");
}

// A typed letter takes the pitch nearest the last note entered. Presses on
// the page in between that name no pitch (far below the staff where the
// lyrics go, far above it) leave that reference; a press on an empty
// place of the staff takes its position's pitch.
TEST_F (StepPitchScenariosTest, PressesThatNameNoPitchLeaveTheTypedLettersNearTheLastNote)
{
    ASSERT_TRUE (StartStepInput (false));
    for (const char* key : { "O", "c", "Return" })     // C5, the cursor after it
        ASSERT_TRUE (PressKey (juce::String (key))) << key;
    ASSERT_EQ (Heads(), "72/1/0");

    struct TPress
    {
        const char* what;
        int staffPos;        // of the press, at the first note's clock
        int typedPitch;      // what "g" then gives
    };
    const TPress presses[] = {
        { "far below the staff", -30, 67 },   // nearest G to C5
        { "far above the staff", 30, 67 },
        { "on the staff at G4", -2, 67 },
        { "on the staff at F5 (top line)", 4, 79 },
    };
    for (const TPress& press : presses)
    {
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL)) << press.what;
        gToolState.SetStepPitch (72);
        ClickPage (0, PagePoint (0, 0, press.staffPos));
        ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL)) << press.what;
        ASSERT_TRUE (gStepInputOn) << press.what;
        ASSERT_TRUE (PressKey ("g")) << press.what;
        EXPECT_EQ (gToolState.m_stepPitch, press.typedPitch) << press.what;
    }
}

// In E flat major the pitch field spells a typed letter as the key does
// (A flat, E flat, B flat; never G sharp or D sharp), also after Return
// moved the cursor on and after the octave key; a chosen accidental still
// spells on its own letter.
TEST_F (StepPitchScenariosTest, InAFlatKeyThePitchFieldSpellsTheTypedPitchWithFlats)
{
    constexpr int E_FLAT_CHOICE = 3;
    ASSERT_TRUE (StartStepInput (false, E_FLAT_CHOICE));
    ASSERT_EQ (Score()->GetTrack (0)->m_key, 3) << "E flat major";
    const int sharp = CNoteTools::SHARP_CELL;

    struct TStep
    {
        const char* key;
        int cell;
        const char* field;
    };
    const TStep steps[] = {
        { "O", -1, "C5" },
        { "O", -1, "C6" },
        { "a", -1, "Ab5" },          // the nearest A to C6, flattened by the key
        { "Return", -1, "Ab5" },
        { "g", -1, "G5" },
        { "Return", -1, "G5" },
        { "e", -1, "Eb5" },
        { "Return", -1, "Eb5" },
        { "b", -1, "Bb4" },
        { "Return", -1, "Bb4" },
        { "a", -1, "Ab4" },
        { "O", -1, "Ab5" },          // an octave up keeps the key's spelling
        { "Return", -1, "Ab5" },
        { nullptr, sharp, "A#5" },   // a chosen sharp spells on the letter
        { "Return", -1, "A#5" },
        { "d", -1, "D6" },
        { "Return", -1, "D6" },
    };
    for (const TStep& step : steps)
    {
        const juce::String what = step.key != nullptr ? juce::String (step.key) : "cell " + juce::String (step.cell);
        if (step.key != nullptr)
            ASSERT_TRUE (PressKey (juce::String (step.key))) << what;
        else
            ClickCode (step.cell);
        RunPostedMessages();
        EXPECT_EQ (Box().GetPitchFieldText(), step.field) << what << " (pitch " << gToolState.m_stepPitch << ")";
    }
}

// In E flat major a press with the selection tool on the staff where A flat
// 5 stands (the space above the top line), and a press on an entered A flat
// 5, set the typed pitch; the pitch field names it A flat, as the key does.
TEST_F (StepPitchScenariosTest, InAFlatKeyAPressOnTheStaffNamesThePitchInTheKey)
{
    constexpr int E_FLAT_CHOICE = 3;
    ASSERT_TRUE (StartStepInput (false, E_FLAT_CHOICE));
    for (const char* key : { "O", "O", "a", "Return" })
        ASSERT_TRUE (PressKey (juce::String (key))) << key;
    ASSERT_EQ (Heads(), "80/6/2");

    struct TPress
    {
        const char* what;
        int clock;
        int staffPos;
    };
    const TPress presses[] = {
        { "an empty place at A flat 5", 720, 6 },
        { "the entered A flat 5", 0, 6 },
    };
    for (const TPress& press : presses)
    {
        ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL)) << press.what;
        gToolState.SetStepPitch (60);
        ClickPage (0, PagePoint (0, press.clock, press.staffPos));
        EXPECT_EQ (gToolState.m_stepPitch, 80) << press.what;
        EXPECT_EQ (Box().GetPitchFieldText(), "Ab5") << press.what;
        ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL)) << press.what;
        EXPECT_EQ (Box().GetPitchFieldText(), "Ab5") << press.what;
    }
}
