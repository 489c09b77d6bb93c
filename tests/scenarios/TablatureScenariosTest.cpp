// Notes > Notes to Tablature... in the running program, on a measure of
// quarters brought in through File > Import with every note selected:
// without a tablature track below, the question "Problem" offers to make
// one (Yes clicked), and the "Tablature Settings" dialog is answered as a
// person answers it (a capo of 2 typed, Done clicked). A six-line
// tablature track comes below with the guitar's strings and the capo, each
// selected note copied onto it as a fret number on a string that plays its
// pitch, as one undo step: Edit > Undo gives the score back byte for byte,
// Edit > Redo the tablature again.

#include "app/CommandIds.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/ProgramFixture.h"
#include "support/QuarterPieces.h"
#include "support/ScenarioClicks.h"
#include "support/ScenarioKeys.h"
#include "support/TestEnvironment.h"
#include "tasks/edit/CTablatureTask.h"
#include "ui/controls/CYesNoCancel.h"
#include "ui/dialogs/CTabDlg.h"

#include <gtest/gtest.h>

namespace
{
    class TablatureScenariosTest : public ProgramFixture
    {
    protected:
        // The live notes of a track's first measure.
        static std::vector<CRawNote*> NotesOf (int track)
        {
            std::vector<CRawNote*> notes;
            for (CBarItem* item : Score()->GetTrkBar (track, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ)
                    notes.push_back (reinterpret_cast<CRawNote*> (item));
            return notes;
        }

        // Each tablature note as "clock:string/fret", the string found
        // from its staff position (six lines, the highest string on the
        // top line at position 4).
        static juce::String Frets()
        {
            juce::StringArray frets;
            for (CRawNote* note : NotesOf (1))
            {
                const THeadPart& head = *note->GetPart (0);
                frets.add (juce::String (note->m_clock) + ":" + juce::String ((4 - head.m_sPos) / 2 + 1) + "/"
                           + juce::String (head.GetHeadType() - THeadPart::FRET_HEAD));
            }
            return frets.joinIntoString (" ");
        }
    };
}

TEST_F (TablatureScenariosTest, NotesToTablatureMakesTheTrackAndUndoRedoIsExact)
{
    const auto source = m_root.getChildFile ("Quarters.xml");
    ASSERT_TRUE (source.replaceWithText (QuarterPieces::Document ("Guitar", { { {}, { "C", "E", "G", "E" } } })));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);
    ASSERT_EQ (Score()->GetNumTracks(), 1);
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_TRUE (IsCommandEnabled (CTablatureTask::COMMAND));
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    bool made = false;
    AnswerDialog<CYesNoCancel> ("Problem", [&made] (CYesNoCancel& box) {
        EXPECT_EQ (box.m_frame.getName(), "Problem");
        EXPECT_EQ (box.m_lines.joinIntoString ("|"), "There is no tablature track below current track!|Do you want to create one now?");
        ScenarioClicks::ClickWithPointer (box.m_yes, [&made] { made = true; });
    });
    bool done = false;
    AnswerDialog<CTabDlg> ("Tablature Settings", [&done] (CTabDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Tablature Settings");
        EXPECT_TRUE (dialog.m_instrument.isShowing()) << "a new track offers the instruments";
        ScenarioKeys::TypeIntoField (dialog.m_capo, "2", [&dialog, &done] {
            EXPECT_EQ (dialog.m_capo.GetValue(), 2);
            TestEnvironment::WritePictureBesideProgram (dialog.m_frame.createComponentSnapshot (dialog.m_frame.getLocalBounds()),
                                                        "scenario-tablature-settings.png");
            ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
        });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+n", 5, "Notes to Tablature..."));
    ASSERT_TRUE (RunLoopUntil ([&] { return made && done && gOpenDialogs.isEmpty(); }));
    RunPostedMessages();

    // The tablature track below, with the guitar's strings and the capo.
    ASSERT_EQ (Score()->GetNumTracks(), 2);
    const CTrack& tab = *Score()->GetTrack (1);
    EXPECT_TRUE (tab.IsTablature());
    EXPECT_EQ (juce::String::fromUTF8 (tab.m_name), "Tablature");
    EXPECT_EQ (tab.m_capo, 2);
    // The guitar's strings as written, an octave above their sound.
    const int guitar[] = { 76, 71, 67, 62, 57, 52 };
    for (int s = 0; s < 6; ++s)
        EXPECT_EQ (tab.GetTuning (s), guitar[s]) << "string " << s + 1;

    // Every note on a string that plays it, at the lowest fret above the
    // capo, the capo's two frets taken off the number shown: C5 on the
    // third string, E5 on the second, G5 on the first.
    const std::vector<CRawNote*> written = NotesOf (0);
    const std::vector<CRawNote*> copies = NotesOf (1);
    ASSERT_EQ (copies.size(), written.size());
    for (std::size_t k = 0; k < copies.size(); ++k)
    {
        const THeadPart& head = *copies[k]->GetPart (0);
        const int string = (4 - head.m_sPos) / 2;
        ASSERT_TRUE (string >= 0 && string < 6) << head.m_sPos;
        EXPECT_EQ (copies[k]->m_clock, written[k]->m_clock);
        EXPECT_EQ (head.m_pitch, written[k]->GetPart (0)->m_pitch);
        EXPECT_EQ (head.m_pitch, tab.GetTuning (string) + tab.m_capo + head.GetHeadType() - THeadPart::FRET_HEAD)
            << "the fret of note " << k << " does not sound its pitch on string " << string + 1;
    }
    EXPECT_EQ (Frets(), "0:3/3 480:2/3 960:1/1 1440:2/3");
    EXPECT_EQ (UndoState().done, undoBefore.done + 1);
    EXPECT_EQ (UndoState().count, undoBefore.count + 1);
    EXPECT_EQ (UndoState().undoText, "Undo Tablature Settings");
    const juce::String after = SavedText();
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-tablature-made.png");
    const TUndoState undoAfter = UndoState();

    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Undo Tablature Settings"));
    RunPostedMessages();
    EXPECT_EQ (Score()->GetNumTracks(), 1);
    EXPECT_EQ (SavedText(), before);
    EXPECT_EQ (UndoState().done, undoBefore.done);
    EXPECT_EQ (UndoState().redoText, "Redo Tablature Settings");

    // Redo lays the score out afresh: the same bytes as the task made,
    // the systems' indent for the new track's name included.
    ASSERT_TRUE (PickMenuItem ("Alt+e", 1, "Redo Tablature Settings"));
    RunPostedMessages();
    ASSERT_EQ (Score()->GetNumTracks(), 2);
    EXPECT_EQ (Frets(), "0:3/3 480:2/3 960:1/1 1440:2/3");
    EXPECT_EQ (SavedText(), after);
    EXPECT_EQ (UndoState(), undoAfter);
}
