// Playback time and quantize in the running program: four quarters entered
// with the insert tool and selected with the selection tool; Edit > Set
// Playback Time... (its dialog: "Offset playback by" 10 typed, "Play"
// ticked, Done) plays them 10 clocks late, Ctrl+Shift+Q (Notes >
// Quantize...: "Sixteenth", both changes ticked, strength 100 typed, Done)
// brings their starts back onto the sixteenth grid and their lengths to
// whole grid steps less a clock. Each is one undo step; the page keeps
// the notes where they are written, and undo and redo give each state
// back.

#include "app/CPagePane.h"
#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/dialogs/COffsetDlg.h"
#include "ui/dialogs/CQuantizeDlg.h"

#include <gtest/gtest.h>

namespace
{
    // Edit > Set Playback Time... and Notes > Quantize....
    constexpr int CMD_EDIT_PLAYBACK_TIME = 0x2172;
    constexpr int CMD_QUANTIZE_NOTES = 0x2505;

    class PlaybackTimingScenariosTest : public ProgramFixture
    {
    protected:
        // The notes of voice 0 of the first measure, in buffer order.
        static std::vector<CRawNote*> TimingNotes()
        {
            std::vector<CRawNote*> notes;
            for (CBarItem* item : Score()->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ && item->GetVoice() == 0)
                    notes.push_back (static_cast<CRawNote*> (item));
            return notes;
        }

        // The notes' written clocks and their first heads' played starts
        // and lengths, "clock+offset/length" each.
        static juce::String Played()
        {
            juce::StringArray words;
            for (const CRawNote* note : TimingNotes())
                words.add (juce::String (note->m_clock) + "+" + juce::String (note->GetPart (0)->m_offsetTime) + "/"
                           + juce::String (note->GetPart (0)->m_clocks));
            return words.joinIntoString (" ");
        }

        // What the first page pane shows.
        static juce::Image TimingPagePicture()
        {
            RunPostedMessages();
            CPagePane* pane = PagePane (0);
            return pane != nullptr ? pane->createComponentSnapshot (pane->getLocalBounds()) : juce::Image();
        }

        // A box brought to a state with a click of the pointer (none when it
        // shows that state), then the next step.
        static void ClickInto (juce::Button& box, bool on, std::function<void()> next)
        {
            if (box.getToggleState() == on)
                return next();
            ScenarioClicks::ClickWithPointer (box, [target = &box, on, next] {
                EXPECT_EQ (target->getToggleState(), on) << target->getButtonText() << ": the click was lost";
                next();
            });
        }

        // The measure's notes selected: Ctrl and a double click on it.
        void SelectTheMeasure()
        {
            ClickPage (0, PagePoint (0, 1800, 8));
            ClickPage (0, PagePoint (0, 1800, 8), juce::ModifierKeys::ctrlModifier, 2);
        }
    };
}

TEST_F (PlaybackTimingScenariosTest, PlayedLateThenQuantizedBackOntoTheGrid)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    for (int beat = 0; beat < 4; ++beat)
        ClickPage (0, PagePoint (0, beat * 480, beat + 1));
    ASSERT_EQ (TimingNotes().size(), 4u);
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    SelectTheMeasure();
    ASSERT_GE (Selection().m_numSelected, 4);

    // Both commands have their dialogs from start-up, answered below as a
    // person answers them: boxes and Done clicked with the X server's
    // pointer, numbers typed (the menus are looked at first, so that their
    // own answers come before).
    EXPECT_TRUE (IsCommandEnabled (CMD_EDIT_PLAYBACK_TIME));
    EXPECT_TRUE (IsCommandEnabled (CMD_QUANTIZE_NOTES));
    const juce::String entered = Played();

    // Edit > Set Playback Time...: every note plays 10 clocks late.
    EXPECT_TRUE (OpenMenuByKey ("Alt+e", 1));
    CloseMenus();
    ASSERT_TRUE (IsCommandEnabled (CMD_EDIT_PLAYBACK_TIME));
    const auto before = UndoState();
    bool offsetDone = false;
    AnswerDialog<COffsetDlg> ("Set Playback Time", [&offsetDone] (COffsetDlg& dialog) {
        ClickInto (dialog.m_offsetOn, true, [&dialog, &offsetDone] {
            ClickInto (dialog.m_play, true, [&dialog, &offsetDone] {
                TypeInto (dialog.m_offset, "10");
                ScenarioClicks::ClickWithPointer (dialog.m_done, [&offsetDone] { offsetDone = true; });
            });
        });
    });
    ASSERT_TRUE (Perform (CMD_EDIT_PLAYBACK_TIME));
    ASSERT_TRUE (RunLoopUntil ([&offsetDone] { return offsetDone && gOpenDialogs.isEmpty(); }));
    EXPECT_EQ (UndoState().done, before.done + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Edit Playback Time");
    int beat = 0;
    for (const CRawNote* note : TimingNotes())
    {
        EXPECT_EQ (note->m_clock, beat++ * 480);
        EXPECT_EQ (note->GetPart (0)->m_offsetTime, 10);
        EXPECT_FALSE (note->IsMuted());
    }
    const juce::String late = Played();
    // The notes are let go once edited; the page shows them where they were
    // written.
    const juce::Image written = TimingPagePicture();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-played-late.png");

    // Ctrl+Shift+Q: the starts back on the grid, the lengths whole steps
    // less a clock; the written notes stay where they are.
    if (Selection().m_numSelected < 4)
        SelectTheMeasure();
    EXPECT_TRUE (OpenMenuByKey ("Alt+n", 5));
    CloseMenus();
    ASSERT_TRUE (IsCommandEnabled (CMD_QUANTIZE_NOTES));
    bool quantizeDone = false;
    AnswerDialog<CQuantizeDlg> ("Quantize", [&quantizeDone] (CQuantizeDlg& dialog) {
        ScenarioClicks::ClickWithPointer (dialog.m_resolutions[3], [&dialog, &quantizeDone] {
            ClickInto (dialog.m_startTimes, true, [&dialog, &quantizeDone] {
                ClickInto (dialog.m_durations, true, [&dialog, &quantizeDone] {
                    TypeInto (dialog.m_fields[0], "100");
                    ScenarioClicks::ClickWithPointer (dialog.m_done, [&quantizeDone] { quantizeDone = true; });
                });
            });
        });
    });
    ASSERT_TRUE (PressKey ("Ctrl+Shift+q"));
    ASSERT_TRUE (RunLoopUntil ([&quantizeDone] { return quantizeDone && gOpenDialogs.isEmpty(); }));
    EXPECT_EQ (UndoState().done, before.done + 2);
    EXPECT_EQ (UndoState().undoText, "Undo Quantize Notes");
    beat = 0;
    for (const CRawNote* note : TimingNotes())
    {
        EXPECT_EQ (note->m_clock, beat++ * 480);
        EXPECT_EQ (note->GetPart (0)->m_offsetTime, 0);
        EXPECT_EQ ((note->GetPart (0)->m_clocks + 1) % 120, 0) << note->GetPart (0)->m_clocks;
    }
    const juce::String quantized = Played();

    EXPECT_EQ (Selection().m_numSelected, 0);
    EXPECT_TRUE (SamePicture (TimingPagePicture(), written)) << "the page keeps the written notes";
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-quantized.png");

    // Undo gives the late starts back, then the entered ones; redo both.
    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Played(), late);
    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Played(), entered);
    EXPECT_TRUE (PressKey ("Ctrl+Shift+z"));
    EXPECT_TRUE (PressKey ("Ctrl+Shift+z"));
    EXPECT_EQ (Played(), quantized);
    EXPECT_TRUE (SamePicture (TimingPagePicture(), written));
}
