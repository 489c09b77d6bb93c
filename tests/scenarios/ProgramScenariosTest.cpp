// The program's scenarios: the assembled program started through its own
// start-up, driven by key presses and menu commands through its main window
// as a user drives it, and judged by the score and the view it shows.

#include "app/CMainView.h"
#include "app/CScoreView.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "commands/OpenScores.h"
#include "commands/PlayFollower.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "platform/CPrintDestinations.h"
#include "support/MusicXmlExportFixture.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/core/CSelect.h"
#include "ui/dialogs/CPrintDialog.h"
#include "ui/dialogs/CTransposeDlg.h"
#include "ui/palettes/CToolPanel.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    class ProgramScenariosTest : public ProgramFixture
    {
    protected:
        // The pane pixel of a slot and staff position (half spaces from the
        // middle line, up positive) of a measure of a track.
        static juce::Point<int> StaffPoint (int bar, int slot, int staffPos, int track = 0)
        {
            CScore& score = *Score();
            CBar& measure = *score.GetBar (bar);
            const CStaff& staff = *score.GetLine (measure.m_lineIndex)->GetStaff (track);
            return { measure.PosToX (slot), staff.PosToY (staffPos, 0, 0) };
        }

        // The place of a clock of a measure.
        static juce::Point<int> ClockPoint (int bar, int clock, int staffPos, int track = 0)
        {
            return StaffPoint (bar, Score()->GetBar (bar)->ClockToPos (clock, true), staffPos, track);
        }

        // The notes of a measure of a track in buffer order: "clock:pitch"
        // with a chord's pitches joined by "+".
        static juce::StringArray Notes (int bar, int track = 0)
        {
            juce::StringArray notes;
            CTrkBar* trkBar = Score()->GetTrkBar (track, bar);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return notes;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                juce::StringArray pitches;
                for (int part = 0; part < note.m_numParts; ++part)
                    pitches.add (juce::String (note.GetPart (part)->m_pitch));
                notes.add (juce::String (item->GetClock()) + ":" + pitches.joinIntoString ("+"));
            }
            return notes;
        }

        // Quarter notes C5 and D5 in measure 0 and E5 in measure 1, entered
        // with the insert tool.
        void EnterTwoMeasures()
        {
            // The tool panel the new score opens slides in over the page's
            // left side: the clicks wait until it stands in its place.
            ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gToolPanelPane); })) << "the tool panel never came";
            ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
            ClickPage (0, ClockPoint (0, 0, 1));
            ClickPage (0, ClockPoint (0, 480, 2));
            ClickPage (0, ClockPoint (1, 0, 3));
            ASSERT_EQ (Notes (0), juce::StringArray ({ "0:72", "480:74" }));
            ASSERT_EQ (Notes (1), juce::StringArray ({ "0:76" }));
        }

        // Measures 0 and 1 of the upper staff selected with the selection
        // tool: Ctrl and a double click on an empty place of measure 0
        // selects the measure, a Shift click in measure 1 extends it.
        void SelectTwoMeasures()
        {
            ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
            ClickPage (0, ClockPoint (0, 1800, 6), juce::ModifierKeys::ctrlModifier, 2);
            ClickPage (0, ClockPoint (1, 1800, 6), juce::ModifierKeys::shiftModifier);
        }

        // Every measure's notes of every track, one line a measure that has any.
        static juce::String AllNotes()
        {
            juce::StringArray lines;
            for (int track = 0; track < Score()->GetNumTracks(); ++track)
                for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                    if (const auto notes = Notes (bar, track); ! notes.isEmpty())
                        lines.add (juce::String (track) + "/" + juce::String (bar) + " " + notes.joinIntoString (" "));
            return lines.joinIntoString ("\n");
        }
    };
}

// File > New on the Piano template: the program's New Score dialog makes an
// untitled one-track score of the template's 32 measures on two pages,
// shows it in the score view with the window titled after it, and leaves
// nothing to undo.
TEST_F (ProgramScenariosTest, NewScoreFromThePianoTemplate)
{
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));

    CScore& score = *Score();
    EXPECT_EQ (score.GetNumTracks(), 1);
    EXPECT_EQ (score.GetNumBars(), 32);
    EXPECT_EQ (score.GetNumPages(), 2);
    EXPECT_EQ (score.GetFilePath(), juce::File()) << "a new score has no file yet";
    EXPECT_EQ (gMainView->GetViewMode(), CMainView::SCORE_VIEW_MODE);
    EXPECT_NE (PagePane (0), nullptr);
    EXPECT_TRUE (PagePane (0)->isShowing());
    EXPECT_EQ (UndoState().count, 0);
    EXPECT_EQ (gMainWindow->getName(), "Staverly 5 - [" + score.GetDocumentName (-1) + "]");
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-new-piano.png");
}

// The main window with a note selected and its Edit, then its Notes menu
// opened with Alt+E and Alt+N, kept as pictures beside the test program
// (scenario-edit-menu.png, scenario-notes-menu.png) for a look: each menu
// is a window of its own in front of the main window while it is open.
TEST_F (ProgramScenariosTest, MenusOpenOverASelectedNote)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    ClickPage (0, ClockPoint (0, 0, 1));
    ASSERT_EQ (Selection().m_numSelected, 1);

    const struct
    {
        const char* key;
        int menu;
        const char* picture;
    } menus[] = { { "Alt+e", 1, "scenario-edit-menu.png" }, { "Alt+n", 5, "scenario-notes-menu.png" } };

    for (const auto& menu : menus)
    {
        EXPECT_TRUE (OpenMenuByKey (menu.key, menu.menu));
        TestEnvironment::WritePictureBesideProgram (Screenshot(), menu.picture);
        CloseMenus();
    }
}

// Notes from the keyboard: the insert tool chosen by its command, a click
// on the staff puts a quarter note that stays selected, the interval keys
// build a chord on it, Select Previous Note goes back to it over a newer
// note, and Down an Octave moves the selected note; each edit is one step
// of the undo list and Ctrl+Z takes the last back.
TEST_F (ProgramScenariosTest, NotesEnteredWithTheKeyboard)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
    EXPECT_EQ (gToolState.m_tool, 1);

    ClickPage (0, ClockPoint (0, 0, 1));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:72" }));
    EXPECT_EQ (Selection().m_numSelected, 1);
    EXPECT_TRUE (PressKey ("Shift+3"));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:76+72" })) << "a third above C5";

    ClickPage (0, ClockPoint (0, 480, 2));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:76+72", "480:74" }));
    EXPECT_TRUE (PressKey ("Alt+Left"));
    EXPECT_EQ (Selection().m_firstClock, 0);
    EXPECT_TRUE (PressKey ("Shift+5"));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:83+76+72", "480:74" })) << "a fifth above the chord's top";

    EXPECT_TRUE (PressKey ("Alt+Right"));
    EXPECT_TRUE (PressKey ("Shift+O"));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:83+76+72", "480:62" }));
    EXPECT_EQ (UndoState().done, 5);
    EXPECT_EQ (UndoState().count, 5);

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:83+76+72", "480:74" }));
    EXPECT_EQ (UndoState().done, 4);
    TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-notes.png");
}

// Two measures selected, copied with Ctrl+C and pasted with Ctrl+V at
// measure 2: measures 2 and 3 then hold the same notes; Undo takes the
// paste back to the rests, Redo brings it again.
TEST_F (ProgramScenariosTest, CopyPasteTwoMeasuresLaterUndoRedo)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    EnterTwoMeasures();
    SelectTwoMeasures();
    EXPECT_EQ (Selection().m_firstBar, 0);
    EXPECT_EQ (Selection().m_lastBar, 1);
    ASSERT_TRUE (IsCommandEnabled (0x2111)) << "Copy with two measures selected";
    EXPECT_TRUE (PressKey ("Ctrl+c"));

    // Paste goes to the cursor: the start of measure 2, clicked above the staff.
    ClickPage (0, ClockPoint (2, 0, 6));
    EXPECT_EQ (GetCurrentBarNumber(), 2);
    EXPECT_EQ (Selection().m_numSelected, 0);
    const auto before = UndoState();
    EXPECT_TRUE (PressKey ("Ctrl+v"));
    EXPECT_EQ (Notes (2), Notes (0));
    EXPECT_EQ (Notes (3), Notes (1));
    EXPECT_EQ (UndoState().count, before.count + 1);
    const auto pasted = SavedText();

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_TRUE (Notes (2).isEmpty());
    EXPECT_TRUE (Notes (3).isEmpty());
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:72", "480:74" })) << "the copied measures stay";

    EXPECT_TRUE (PressKey ("Ctrl+Shift+z"));
    EXPECT_EQ (Notes (2), Notes (0));
    EXPECT_EQ (Notes (3), Notes (1));
    EXPECT_EQ (SavedText(), pasted) << "Redo gives back the pasted score";
}

// The same copy and paste with the X server's keyboard, as a person types
// them: the page on the screen shows the pasted notes after Ctrl+V with no
// other event between (no menu opened, no click).
TEST_F (ProgramScenariosTest, PasteByTheKeyboardRedrawsThePage)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    EnterTwoMeasures();
    SelectTwoMeasures();
    ASSERT_TRUE (XScreen::StrikeKeys ({ "Control_L", "c" }));
    ASSERT_TRUE (RunLoopUntil ([this] { return IsCommandEnabled (CMD_PASTE); }));
    ClickPage (0, ClockPoint (2, 0, 6));
    ASSERT_EQ (Selection().m_numSelected, 0);

    auto* pane = PagePane (0);
    ASSERT_NE (pane, nullptr);
    const auto area = pane->getScreenBounds().getIntersection (gScoreView->getScreenBounds());
    // The screen settles on the click's cursor first.
    auto shown = XScreen::Grab (area);
    ASSERT_TRUE (RunLoopUntil ([&shown, &area] {
        auto now = XScreen::Grab (area);
        const bool settled = XScreen::DifferingShare (now, shown, 8) == 0.0;
        shown = now;
        return settled;
    }));
    const int before = UndoState().count;
    ASSERT_TRUE (XScreen::StrikeKeys ({ "Control_L", "v" }));
    ASSERT_TRUE (RunLoopUntil ([before] { return UndoState().count == before + 1; }));
    EXPECT_EQ (Notes (2), Notes (0));
    EXPECT_TRUE (RunLoopUntil ([&shown, &area] { return XScreen::DifferingShare (XScreen::Grab (area), shown, 8) > 0.0005; }))
        << "the page on the screen stays as it was before the paste";
    TestEnvironment::WritePictureBesideProgram (XScreen::Grab (gMainWindow->getScreenBounds()), "scenario-paste-by-keys.png");
}

// Transpose... (Ctrl+T) on two selected measures, answered in its dialog
// with a diatonic second up: C D | E become D E | F, and Undo takes it back.
TEST_F (ProgramScenariosTest, TransposeASelection)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    EnterTwoMeasures();
    SelectTwoMeasures();

    bool answered = false;
    AnswerDialog<CTransposeDlg> ("Transpose", [&answered] (CTransposeDlg& dialog) {
        answered = true;
        for (juce::Button* radio : { static_cast<juce::Button*> (&dialog.m_diatonicBtn), static_cast<juce::Button*> (&dialog.m_upBtn) })
            EXPECT_TRUE (TickNow (*radio)) << radio->getButtonText();
        EXPECT_TRUE (ChooseNow (dialog.m_intervalCombo, dialog.m_intervalCombo.getItemText (1)));
        ScenarioClicks::ClickWithPointer (dialog.m_done, [] {});
    });
    EXPECT_TRUE (PressKey ("Ctrl+t"));
    ASSERT_TRUE (RunLoopUntil ([&answered] { return answered && NoModal(); }));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:74", "480:76" }));
    EXPECT_EQ (Notes (1), juce::StringArray ({ "0:77" }));

    EXPECT_TRUE (PressKey ("Ctrl+z"));
    EXPECT_EQ (Notes (0), juce::StringArray ({ "0:72", "480:74" }));
    EXPECT_EQ (Notes (1), juce::StringArray ({ "0:76" }));
}

// A file of the MusicXML test suite imported through File > Import...,
// saved in the native format, closed and opened again with the same notes,
// then exported as MusicXML that the schema accepts and as a MIDI file
// that sounds the score's pitches for its three measures.
TEST_F (ProgramScenariosTest, MusicXmlImportSaveReopenExport)
{
    const auto suiteFile = TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-suite").getChildFile ("21b-Chords-TwoNotes.xml");
    ASSERT_TRUE (suiteFile.existsAsFile());
    const auto source = m_root.getChildFile ("Chords.xml");
    ASSERT_TRUE (suiteFile.copyFileTo (source));

    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    RunLoopUntil ([] { return gScore != nullptr; });
    ASSERT_NE (Score(), nullptr);
    const juce::String imported = AllNotes();
    EXPECT_TRUE (imported.isNotEmpty());

    const auto native = m_root.getChildFile ("Chords.stvx");
    AnswerFileChooser (native);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (native.existsAsFile());
    EXPECT_FALSE (Score()->m_bModified);

    ASSERT_TRUE (Perform (CMD_CLOSE));
    EXPECT_EQ (gOpenScores.GetOpenScoreCount(), 0);
    ASSERT_TRUE (OpenScore (native));
    EXPECT_EQ (AllNotes(), imported);

    const auto xml = m_root.getChildFile ("Chords export.xml");
    AnswerFileChooser (xml);
    ASSERT_TRUE (Perform (CMD_EXPORT_MUSICXML));
    ASSERT_TRUE (xml.existsAsFile());
    EXPECT_EQ (MusicXmlExportFixture::SchemaErrors (xml.loadFileAsString()), "");

    const auto midi = m_root.getChildFile ("Chords.mid");
    ASSERT_TRUE (ExportMidi (midi));
    juce::MidiFile file;
    juce::FileInputStream in (midi);
    ASSERT_TRUE (file.readFrom (in));
    // Tied heads sound as one note, so the file is judged by its pitches,
    // its first chord and its length: three measures of 4/4 at 480 a quarter.
    std::set<int> filePitches, scorePitches;
    int firstChord = 0;
    double end = 0.0;
    for (int t = 0; t < file.getNumTracks(); ++t)
        for (const auto* event : *file.getTrack (t))
        {
            if (event->message.isNoteOn())
            {
                filePitches.insert (event->message.getNoteNumber());
                firstChord += event->message.getTimeStamp() == 0.0 ? 1 : 0;
            }
            if (event->message.isNoteOff())
                end = std::max (end, event->message.getTimeStamp());
        }
    for (const auto& measure : juce::StringArray::fromLines (imported))
        for (const auto& note : juce::StringArray::fromTokens (measure.fromFirstOccurrenceOf (" ", false, false), " ", {}))
            for (const auto& pitch : juce::StringArray::fromTokens (note.fromFirstOccurrenceOf (":", false, false), "+", {}))
                scorePitches.insert (pitch.getIntValue());
    EXPECT_EQ (filePitches, scorePitches);
    EXPECT_EQ (firstChord, 2);
    EXPECT_EQ (end, 3 * 1920.0);
}

// Print... (Ctrl+P) to the PDF file destination: the Piano template's two
// pages become a two-page PDF.
TEST_F (ProgramScenariosTest, PrintedToAPdfFile)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const auto pdf = m_root.getChildFile ("Piano.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    EXPECT_EQ (PdfTools::Info (pdf, "Pages"), "2");
}

// Play on the silent device: the play position runs through the first two
// measures, the play line stands in the score view and moves with it, and
// Stop ends playback.
TEST_F (ProgramScenariosTest, PlayedForTwoBars)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    EnterTwoMeasures();
    ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
    ASSERT_TRUE (StartAudioClock());
    PlayTwoMeasuresWithTheViewFollowing();
}

// Two scores open (Piano, then Guitar): the Windows menu's first score
// item brings the Piano score back as the shown one, the second the Guitar
// score.
TEST_F (ProgramScenariosTest, TwoScoresSwitchedThroughTheWindowsMenu)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    CScore* piano = Score();
    ASSERT_TRUE (NewScoreFromTemplate ("Guitar"));
    CScore* guitar = Score();
    ASSERT_NE (piano, guitar);
    ASSERT_EQ (gOpenScores.GetOpenScoreCount(), 2);

    ASSERT_TRUE (Perform (CMD_SCORE_FIRST));
    EXPECT_EQ (Score(), piano);
    EXPECT_EQ (gMainView->GetShownScore(), piano);
    ASSERT_TRUE (Perform (CMD_SCORE_FIRST + 1));
    EXPECT_EQ (Score(), guitar);
    EXPECT_EQ (gMainView->GetShownScore(), guitar);
}

// Move to Next Page scrolls the score view to the Piano score's second
// page; Move to Previous Page scrolls back.
TEST_F (ProgramScenariosTest, NextPageScrollsTheView)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const auto start = ViewPosition();
    ASSERT_TRUE (Perform (0x3708));
    RunLoopUntil ([start] { return ViewPosition() != start; });
    EXPECT_NE (ViewPosition(), start);
    EXPECT_EQ (GetCurrentPage(), 1);
    ASSERT_TRUE (Perform (0x3709));
    RunLoopUntil ([start] { return ViewPosition() == start; });
    EXPECT_EQ (ViewPosition(), start);
}

// The transport's tool buttons and the selection tool's key in the running
// program: with a new piano score, the pencil's button clicked, then the
// selection tool's lit button clicked twice, the key sends the selection
// tool's command while its tool is in hand and goes back to the pencil,
// the tool before it; pressed again it takes the selection tool. A click on
// the button of the tool in hand changes nothing, the tool to go back to
// included.
TEST_F (ProgramScenariosTest, ToolKeyGoesBackToTheToolBeforeAfterTheLitButtonIsClicked)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    ASSERT_NE (gTransport, nullptr);
    const auto keys = gCommandManager->getKeyMappings()->getKeyPressesAssignedToCommand (CMD_SELECTION_TOOL);
    ASSERT_FALSE (keys.isEmpty()) << "the selection tool has a key";

    int clicks = 0;
    auto click = [&clicks] (juce::Component& button) {
        const int before = clicks;
        ScenarioClicks::ClickThroughPeer (button, [&clicks] { ++clicks; });
        return RunLoopUntil ([&clicks, before] { return clicks > before; });
    };
    ASSERT_TRUE (click (gTransport->m_insertBtn));
    ASSERT_EQ (gToolState.m_tool, 1) << "the pencil";
    ASSERT_TRUE (click (gTransport->m_selectBtn));
    ASSERT_EQ (gToolState.m_tool, 0);
    ASSERT_TRUE (click (gTransport->m_selectBtn));
    EXPECT_EQ (gToolState.m_tool, 0) << "the lit button clicked again";

    ASSERT_TRUE (PressKey (keys[0]));
    EXPECT_EQ (gToolState.m_tool, 1) << "back to the pencil";
    EXPECT_TRUE (gTransport->m_insertBtn.getToggleState());
    ASSERT_TRUE (PressKey (keys[0]));
    EXPECT_EQ (gToolState.m_tool, 0);
    EXPECT_TRUE (gTransport->m_selectBtn.getToggleState());
}
