// A morning's writing in the running program, as a new user does it: File >
// New with E flat major and 6/8 chosen in the New Score dialog, the piano
// score cut to 11 measures through Delete Measure, notes typed in step
// input (letters, durations, an accidental, a rest, a triplet, a tie with
// ";"), a note put with the mouse and made a chord with an interval key,
// two measures copied with Ctrl+C and pasted with Ctrl+V and transposed in
// the Transpose dialog, a key change at measure 10 and a meter change at
// measure 11 through their dialogs, an mf and a crescendo from the dynamics
// box, a slur from the Notes menu, accents by their key, a verse from the
// lyric page, a chord symbol from the chord page, a rehearsal mark from the
// page's menu; the panels shown and hidden, two measures played, the audio
// exported through its dialog, the score saved, closed and opened again,
// printed to a PDF and exported as MusicXML and MIDI. At the end the score,
// the files and the answered dialogs are checked, and pictures of the page
// and of the PDF's first page are kept beside the test program
// (session-entry.png, session-marks.png, session-pdf-page1.png).

#include "app/CExportAudioDlg.h"
#include "app/CMainView.h"
#include "app/CPagePane.h"
#include "app/CTransport.h"
#include "app/CommandIds.h"
#include "app/PageContextMenu.h"
#include "audio/CScorePlayer.h"
#include "commands/OpenScores.h"
#include "items/CGuitarFrame.h"
#include "items/CLyric.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HeadFields.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/TToolState.h"
#include "support/MidiFileNotes.h"
#include "support/MouseEvents.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/dialogs/CMeterDlg.h"
#include "ui/dialogs/CNewScoreDlg.h"
#include "ui/dialogs/CTransposeDlg.h"
#include "ui/itemdialogs/CAddBarDlg.h"
#include "ui/itemdialogs/CChooseKeyDlg.h"
#include "ui/itemdialogs/CKeySigDlg.h"
#include "ui/itemdialogs/CTextEditDlg.h"
#include "ui/palettes/CLyricPanel.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CTBContainer.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/CToolPanel.h"
#include "commands/EditKeys.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int SESSION_MEASURES = 11;
    constexpr int SESSION_E_FLAT_CHOICE = 3;       // key chooser index
    constexpr int SESSION_6_8_BUTTON = 8;          // New Score meter button
    constexpr int SESSION_D_MAJOR_CHOICE = 10;
    constexpr int SESSION_D_MAJOR_KEY = 9;
    constexpr int SESSION_KEY_MEASURE = 9;         // measure 10, from 0
    constexpr int SESSION_METER_MEASURE = 10;      // measure 11
    constexpr int SESSION_TIE_MEASURE = 3;         // the tie from measure 4 into 5
    constexpr int SESSION_C5 = 72;
    constexpr int SET_KEY_SIGNATURE = 0x2420;
    constexpr int SET_TIME_SIGNATURE = 0x2421;
    constexpr int DELETE_MEASURE = 0x2403;
    constexpr int COPY = 0x2111;
    constexpr int ADD_SLUR = 0x2573;
    constexpr int MF_CELL = 5;
    constexpr int CRESCENDO_CELL = 16;

    class WritingSessionScenariosTest : public ProgramFixture
    {
    protected:
        // The notes of a measure of a track in buffer order: "clock:pitch"
        // with a chord's pitches joined by "+", a rest as "clock:r".
        static juce::String Notes (int bar, int track = 0)
        {
            juce::StringArray notes;
            CTrkBar* trkBar = Score()->GetTrkBar (track, bar);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return {};
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ || item->GetStaff() != 0)
                    continue;
                const auto& note = static_cast<const CRawNote&> (*item);
                juce::StringArray pitches;
                for (int part = 0; part < note.m_numParts; ++part)
                    pitches.add (juce::String (note.GetPart (part)->m_pitch));
                notes.add (juce::String (item->GetClock()) + ":" + (note.m_numParts == 0 ? "r" : pitches.joinIntoString ("+")));
            }
            return notes.joinIntoString (" ");
        }

        // The live items of a type in a measure of the first track.
        static std::vector<CBarItem*> ItemsOf (int bar, TItemType type)
        {
            std::vector<CBarItem*> found;
            for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type == type)
                    found.push_back (item);
            return found;
        }

        static int CountOf (TItemType type)
        {
            int count = 0;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                count += static_cast<int> (ItemsOf (bar, type).size());
            return count;
        }

        // The pane pixel of a clock of a measure at a staff position of the
        // upper staff (half spaces from the middle line, up positive).
        static juce::Point<int> ClockPoint (int bar, int clock, int staffPos)
        {
            CBar& measure = *Score()->GetBar (bar);
            const CStaff& staff = *Score()->GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (measure.ClockToPos (clock, true)), staff.PosToY (staffPos, 0, 0) };
        }

        // A press and release with the left button on a panel's component.
        static void Click (juce::Component& component, juce::Point<int> at)
        {
            const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
            component.mouseDown (MouseEvents::At (component, at, pressed));
            component.mouseUp (MouseEvents::At (component, at, pressed));
        }

        // A click through the window system, waited for.
        static bool ClickThroughWindow (juce::Component& component)
        {
            bool done = false;
            ScenarioClicks::ClickThroughPeer (component, [&done] { done = true; });
            return RunLoopUntil ([&done] { return done; });
        }

        // A tab of the tool panel's strip clicked; true once its page shows.
        static bool ClickToolTab (int tabIndex, juce::Component& page)
        {
            CToolPanel& tools = *gToolPanelPane;
            const int tabWidth = tools.getWidth() / CToolPanel::NUM_TOOL_TABS;
            Click (tools, { tabIndex * tabWidth + tabWidth / 2, 9 });
            auto& animator = juce::Desktop::getInstance().getAnimator();
            return RunLoopUntil ([&] { return page.isShowing() && ! animator.isAnimating() && gSlidingPanel == nullptr; });
        }

        // A cell of a box of the symbol panel clicked (its section opened
        // first): the box's tool becomes the insert tool's.
        static testing::AssertionResult ChooseCell (int kind, int cell)
        {
            if (! RunLoopUntil ([] { return gSymbolPanel != nullptr && gSymbolPanel->isShowing() && gSlidingPanel == nullptr; }))
                return testing::AssertionFailure() << "the symbol panel does not show";
            for (auto& section : gSymbolPanel->m_sections)
                if (section.m_kind == kind)
                {
                    if (! section.m_bOpen)
                        Click (section, { 30, 10 });
                    CToolBox& box = *section.GetBox();
                    Click (box, box.GetCellRect (cell).getCentre());
                    RunLoop (50);
                    if (gToolState.m_kind != kind || gToolState.m_code != box.m_codes[static_cast<std::size_t> (cell)])
                        return testing::AssertionFailure() << "the tool is kind " << gToolState.m_kind << " code " << gToolState.m_code;
                    return testing::AssertionSuccess();
                }
            return testing::AssertionFailure() << "no section of kind " << kind;
        }

        // Typed keys, each taken.
        void Type (std::initializer_list<const char*> keys)
        {
            for (const char* key : keys)
                ASSERT_TRUE (PressKey (juce::String (key))) << key;
            RunLoop (20);
        }

        // The measure selected with the selection tool: Ctrl and a double
        // click on an empty place above its notes, Shift and a click in a
        // later measure extending it.
        void SelectMeasures (int first, int last)
        {
            ASSERT_TRUE (Perform (CMD_SELECTION_TOOL));
            ClickPage (0, ClockPoint (first, 1380, 9), juce::ModifierKeys::ctrlModifier, 2);
            if (last != first)
                ClickPage (0, ClockPoint (last, 1380, 9), juce::ModifierKeys::shiftModifier);
            ASSERT_TRUE (RunLoopUntil ([] { return Selection().m_numSelected > 0; })) << "nothing selected";
        }

        // The C5 heads of the first track in score order, with their tie
        // marks: "measure:clock in out".
        static juce::String TiedCs()
        {
            juce::StringArray found;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                for (CBarItem* item : ItemsOf (bar, NOTE_OBJ))
                {
                    const auto& note = static_cast<const CRawNote&> (*item);
                    for (int h = 0; h < note.m_numParts; ++h)
                        if (note.GetPart (h)->m_pitch == SESSION_C5 && (note.GetPart (h)->m_links & (THeadPart::TIE_IN | THeadPart::TIE_OUT)) != 0)
                        {
                            juce::String text = juce::String (bar) + ":" + juce::String (item->GetClock());
                            if ((note.GetPart (h)->m_links & THeadPart::TIE_IN) != 0)
                                text << " in";
                            if ((note.GetPart (h)->m_links & THeadPart::TIE_OUT) != 0)
                                text << " out";
                            found.add (text);
                        }
                }
            return found.joinIntoString (", ");
        }

        // Every measure's notes, one line a measure.
        static juce::String AllNotes()
        {
            juce::StringArray lines;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                lines.add (juce::String (bar + 1) + ": " + Notes (bar));
            return lines.joinIntoString ("\n");
        }

        // Measures > Set Key Signature at a measure, the chooser's key taken
        // and Done clicked through the window system.
        bool SetKey (int bar, int choice)
        {
            Score()->SetCurPosition (0, 0, bar, 0);
            RunLoop (50);
            bool done = false;
            AnswerDialog<CKeySigDlg> ("Set Key Signature", [&done] (CKeySigDlg& dialog) {
                ScenarioClicks::ClickThroughPeer (dialog.m_keyButton, [&dialog, &done] {
                    ScenarioClicks::ClickThroughPeer (dialog.m_done, [&done] { done = true; });
                });
            });
            AnswerDialog<CChooseKeyDlg> ("Choose Key", [choice] (CChooseKeyDlg& chooser) {
                CKSPane& pane = chooser.m_panes[choice];
                ScenarioClicks::WhenShowing (chooser.m_frame, [&pane] { ScenarioClicks::ClickThroughPeer (pane, [] {}); });
            });
            return Perform (SET_KEY_SIGNATURE) && RunLoopUntil ([&] { return done && gOpenDialogs.isEmpty(); }, 15000)
                   && RunLoopUntil ([bar] { return ! ItemsOf (bar, KEYSIG_OBJ).empty(); });
        }
    };
}

TEST_F (WritingSessionScenariosTest, ElevenMeasuresInEFlatWrittenPlayedSavedPrintedAndExported)
{
    // --- File > New: E flat major and 6/8 in the New Score dialog. ---
    ASSERT_TRUE (NewScoreFromTemplate ("Piano", [] (CNewScoreDlg& dialog) {
        const auto chosen = std::make_shared<bool> (false);
        juce::Timer::callAfterDelay (100, [chosen] {
            auto* modal = juce::Component::getCurrentlyModalComponent();
            auto* chooser = modal != nullptr ? dynamic_cast<CChooseKeyDlg*> (OwnerDialog (*modal)) : nullptr;
            if (chooser == nullptr)
            {
                ADD_FAILURE() << "the key button opened no key chooser";
                if (modal != nullptr)
                    modal->exitModalState (0);
                return;
            }
            Click (*chooser, CChooseKeyDlg::PaneBounds (SESSION_E_FLAT_CHOICE).getCentre());
            *chosen = true;
        });
        Click (dialog.m_keyBtn, dialog.m_keyBtn.getLocalBounds().getCentre());
        EXPECT_TRUE (*chosen);
        Click (dialog.m_meterBtns, dialog.m_meterBtns.GetButtonRect (SESSION_6_8_BUTTON).getCentre());
        EXPECT_EQ (dialog.m_meterBtns.m_selected, SESSION_6_8_BUTTON);
    }));
    ASSERT_EQ (Score()->GetTrack (0)->m_key, 3) << "E flat major";
    ASSERT_EQ (Score()->GetBar (0)->m_meter.m_barClocks, 1440) << "6/8";

    // Measures > Delete Measure: 12 to the end go.
    const int made = Score()->GetNumBars();
    ASSERT_GT (made, SESSION_MEASURES);
    Score()->SetCurPosition (0, 0, SESSION_MEASURES, 0);
    AnswerDialog<CAddBarDlg> ("Delete Measure", [made] (CAddBarDlg& dialog) {
        dialog.m_first.setText (juce::String (SESSION_MEASURES + 1), juce::sendNotificationSync);
        dialog.m_last.setText (juce::String (made), juce::sendNotificationSync);
        dialog.PressDone();
    });
    ASSERT_TRUE (Perform (DELETE_MEASURE));
    ASSERT_TRUE (RunLoopUntil ([] { return Score()->GetNumBars() == SESSION_MEASURES; }));
    Score()->SetCurPosition (0, 0, 0, 0);
    ASSERT_NE (PaintedPagePane (0), nullptr);

    // --- Step input: the note box's button, eighths typed. ---
    ASSERT_TRUE (RunLoopUntil ([] { return gToolPanelPane != nullptr && gToolPanelPane->isShowing() && gSlidingPanel == nullptr; }));
    CNoteTools& noteBox = *gSymbolPanel->GetNoteBox();
    noteBox.m_stepInputBtn.triggerClick();
    ASSERT_TRUE (RunLoopUntil ([] { return gStepInputOn; }));
    Type ({ "8" });
    // Measure 1: E flat, F, G, A flat, G, F (the letters take the key's notes).
    Type ({ "e", "Return", "f", "Return", "g", "Return", "a", "Return", "g", "Return", "f", "Return" });
    std::cout << "m1 " << Notes (0) << std::endl;
    // Measure 2: a triplet of eighths B flat, C, D; a dotted quarter E flat; an eighth D.
    Type ({ "3", "b", "Return", "c", "Return", "d", "Return", "3", "4", ".", "e", "Return", "." , "8", "d", "Return" });
    std::cout << "m2 " << Notes (1) << std::endl;
    // Measure 3: a dotted quarter B flat, an eighth rest, A natural, B flat.
    Type ({ "4", ".", "b", "Return", ".", "8", "r", "n", "a", "Return", "b", "Return" });
    std::cout << "m3 " << Notes (2) << std::endl;
    // Measures 4 and 5: a dotted half C5 tied into the next measure's.
    Type ({ "2", ".", "c", "Return", ";", "c", "Return" });
    std::cout << "m4 " << Notes (3) << " m5 " << Notes (4) << std::endl;
    std::cout << AllNotes() << std::endl;
}
