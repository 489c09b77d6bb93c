// The playback-edit dialogs from their menu items, answered as a person
// answers them: the item clicked in its menu with the X server's pointer,
// the dialog's boxes and buttons clicked with the pointer, numbers typed
// into its fields (with Return, or left for the click on Done). Each edit
// changes the score as the dialog was set, is one step that Edit > Undo
// takes back to the exact state before and Edit > Redo gives back exactly
// (a random edit included: redo repeats the draws it made, it does not
// draw again). Each dialog is kept as a picture beside the test program.
//
// Set Playback Time (Edit): 25 clocks late, played. Quantize (Notes): notes
// played 10 late, an eighth grid at strength 50 and lengths left alone
// moves them half-way back. Humanize (Notes): starts within 20 clocks and
// velocities within 5 of where they were, lengths never reaching the next
// note; with only its tempos, the measures take the drawn tempo's times.
// Modify Controller (Edit): pedal signs moved from controller 64 to 66 with
// 27 taken off their values. Cancel in any of the four changes nothing.

#include "app/CommandIds.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "support/ComponentPicture.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/CModifyCtrlTask.h"
#include "tasks/edit/COffsetTimeTask.h"
#include "tasks/edit/CQuantizeTask.h"
#include "ui/palettes/CToolPanel.h"
#include "ui/dialogs/CHumanizeDlg.h"
#include "ui/dialogs/CModifyCtrlDlg.h"
#include "ui/dialogs/COffsetDlg.h"
#include "ui/dialogs/CQuantizeDlg.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int EDIT_MENU = 1;
    constexpr int NOTES_MENU = 5;

    class PlaybackDialogMenuScenariosTest : public ProgramFixture
    {
    protected:
        // The pane pixel of a clock of the first measure at a staff
        // position of the first track.
        static juce::Point<int> FirstMeasurePoint (int clock, int staffPos)
        {
            CScore& score = *Score();
            CBar& measure = *score.GetBar (0);
            const CStaff& staff = *score.GetLine (measure.m_lineIndex)->GetStaff (0);
            return { measure.PosToX (measure.ClockToPos (clock, true)), staff.PosToY (staffPos, 0, 0) };
        }

        // Four quarters entered with the insert tool in a new piano score,
        // then selected with the selection tool (Ctrl and a double click on
        // the measure).
        void FourSelectedQuarters()
        {
            ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
            // The tool panel the new score opens slides in over the page's
            // left side: the clicks wait until it stands in its place.
            ASSERT_TRUE (RunLoopUntil ([] { return PanelInPlace (gToolPanelPane); })) << "the tool panel never came";
            ASSERT_TRUE (ChooseTool (CMD_PENCIL_TOOL));
            for (int beat = 0; beat < 4; ++beat)
                ClickPage (0, FirstMeasurePoint (beat * 480, beat + 1));
            ASSERT_EQ (Notes().size(), 4u);
            ASSERT_TRUE (ChooseTool (CMD_SELECTION_TOOL));
            ClickPage (0, FirstMeasurePoint (1800, 8));
            ClickPage (0, FirstMeasurePoint (1800, 8), juce::ModifierKeys::ctrlModifier, 2);
            ASSERT_GE (Selection().m_numSelected, 4);
        }

        // Imported through File > Import: a piano part of four quarters, a
        // pedal pressed on the first beat and let go on the fourth (two
        // signs that play controller 64 at 127 and 0).
        void PedalScore()
        {
            const auto source = m_root.getChildFile ("Pedal.xml");
            const juce::String quarter = "<note><pitch><step>C</step><octave>4</octave></pitch><duration>1</duration><type>quarter</type></note>";
            const auto pedal = [] (const char* type) {
                return juce::String ("<direction placement=\"below\"><direction-type><pedal type=\"") + type
                       + "\"/></direction-type></direction>";
            };
            ASSERT_TRUE (source.replaceWithText (
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                "<part-name>Piano</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\"><attributes>"
                "<divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                "<clef><sign>G</sign><line>2</line></clef></attributes>"
                + pedal ("start") + quarter + quarter + quarter + pedal ("stop") + quarter + "</measure></part></score-partwise>"));
            AnswerFileChooser (source);
            ASSERT_TRUE (Perform (CMD_IMPORT));
            ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
            ASSERT_NE (PaintedPagePane (0), nullptr);
        }

        // The items of a type of the first track's measures, in buffer order.
        static std::vector<CBarItem*> ItemsOf (TItemType type)
        {
            std::vector<CBarItem*> items;
            for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
                for (CBarItem* item : Score()->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                    if (item->m_type == type)
                        items.push_back (item);
            return items;
        }

        static std::vector<CRawNote*> Notes()
        {
            std::vector<CRawNote*> notes;
            for (CBarItem* item : ItemsOf (NOTE_OBJ))
                notes.push_back (static_cast<CRawNote*> (item));
            return notes;
        }

        // The notes' written clocks and their first heads' played starts,
        // lengths, velocities and mutes, "clock+offset/length@velocity" each
        // ("m" after a muted one).
        static juce::String Played()
        {
            juce::StringArray words;
            for (const CRawNote* note : Notes())
            {
                const THeadPart& head = *note->GetPart (0);
                words.add (juce::String (note->m_clock) + "+" + juce::String (head.m_offsetTime) + "/" + juce::String (head.m_clocks)
                           + "@" + juce::String (head.m_onVelocity) + (note->IsMuted() ? "m" : ""));
            }
            return words.joinIntoString (" ");
        }

        // The dialog's frame as its components paint it, kept beside the
        // test program under the name.
        static void KeepPicture (CDialog& dialog, const juce::String& name)
        {
            juce::Component& frame = dialog.m_frame;
            juce::Image picture (juce::Image::RGB, std::max (1, frame.getWidth()), std::max (1, frame.getHeight()), true);
            juce::Graphics g (picture);
            PaintAt (g, frame, 0, 0);
            TestEnvironment::WritePictureBesideProgram (picture, name);
        }

        // The steps in turn, each once the one before has ended (a click
        // waits for its release; typing needs the dialog settled, which the
        // first click waits for).
        using TStep = std::function<void (std::function<void()> next)>;
        static void InTurn (std::vector<TStep> steps, std::function<void()> last, std::size_t next = 0)
        {
            if (next == steps.size())
            {
                last();
                return;
            }
            steps[next] ([steps, last, next] { InTurn (steps, last, next + 1); });
        }

        // A click with the pointer.
        static TStep Click (juce::Button& button)
        {
            return [target = &button] (std::function<void()> next) { ScenarioClicks::ClickWithPointer (*target, next); };
        }

        // A box brought to a state, clicked only when it shows the other.
        static TStep Tick (juce::Button& box, bool on)
        {
            return [target = &box, on] (std::function<void()> next) {
                if (target->getToggleState() == on)
                    next();
                else
                    ScenarioClicks::ClickWithPointer (*target, [target, on, next] {
                        EXPECT_EQ (target->getToggleState(), on) << target->getButtonText() << ": the click was lost";
                        next();
                    });
            };
        }

        // Keys typed into a field.
        TStep Type (juce::Label& field, const juce::String& text)
        {
            return [target = &field, text] (std::function<void()> next) {
                TypeInto (*target, text);
                next();
            };
        }

        // Keys typed into a field and left there: the click that follows
        // (on Done) takes the keyboard from it, as a person leaves a field
        // without Return.
        static TStep TypeAndLeave (juce::Label& field, const juce::String& text)
        {
            return [target = &field, text] (std::function<void()> next) {
                target->showEditor();
                if (auto* editor = target->getCurrentTextEditor())
                {
                    editor->selectAll();
                    for (auto c : text)
                        editor->getPeer()->handleKeyPress (juce::KeyPress (c, 0, c));
                }
                else
                    ADD_FAILURE() << "no editor opened for " << target->getName();
                next();
            };
        }

        // The dialog's settings once its steps are done, its picture, then
        // Done clicked with the pointer.
        static void ThenDone (CDialog& dialog, const juce::String& picture, bool& done, std::function<void()> check)
        {
            check();
            KeepPicture (dialog, picture);
            ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; });
        }

        // Edit > Undo takes the score back to what before reads, Edit >
        // Redo gives after back; both picked in the Edit menu by the names
        // it shows for the edit.
        void UndoAndRedoThroughTheEditMenu (const juce::String& editName, const std::function<juce::String()>& read,
                                            const juce::String& before, const juce::String& after)
        {
            const TUndoState done = UndoState();
            ASSERT_EQ (done.undoText, "Undo " + editName);
            ASSERT_TRUE (PickMenuItem ("Alt+e", EDIT_MENU, "Undo " + editName));
            ASSERT_TRUE (RunLoopUntil ([&done] { return UndoState().done == done.done - 1; }));
            EXPECT_EQ (read(), before) << "undo";
            EXPECT_EQ (UndoState().redoText, "Redo " + editName);
            ASSERT_TRUE (PickMenuItem ("Alt+e", EDIT_MENU, "Redo " + editName));
            ASSERT_TRUE (RunLoopUntil ([&done] { return UndoState().done == done.done; }));
            EXPECT_EQ (read(), after) << "redo";
            EXPECT_EQ (UndoState(), done);
        }
    };
}

TEST_F (PlaybackDialogMenuScenariosTest, SetPlaybackTimeFromTheEditMenu)
{
    FourSelectedQuarters();
    ASSERT_FALSE (HasFatalFailure());
    const juce::String entered = Played();
    const TUndoState before = UndoState();

    bool done = false;
    AnswerDialog<COffsetDlg> ("Set Playback Time", [this, &done] (COffsetDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Set Playback Time");
        InTurn ({ Tick (dialog.m_offsetOn, true), Tick (dialog.m_play, true), Type (dialog.m_offset, "25") }, [&dialog, &done] {
            ThenDone (dialog, "scenario-set-playback-time-dialog.png", done, [&dialog] {
                EXPECT_TRUE (dialog.m_settings.offsetOn);
                EXPECT_TRUE (dialog.m_settings.play);
                EXPECT_EQ (dialog.m_settings.offset, 25);
            });
        });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+e", EDIT_MENU, "Set Playback Time..."));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    ASSERT_EQ (UndoState().done, before.done + 1);

    int beat = 0;
    for (const CRawNote* note : Notes())
    {
        EXPECT_EQ (note->m_clock, beat++ * 480) << "the written note stays";
        EXPECT_EQ (note->GetPart (0)->m_offsetTime, 25);
        EXPECT_FALSE (note->IsMuted());
    }
    UndoAndRedoThroughTheEditMenu ("Edit Playback Time", Played, entered, Played());
}

TEST_F (PlaybackDialogMenuScenariosTest, QuantizeFromTheNotesMenu)
{
    FourSelectedQuarters();
    ASSERT_FALSE (HasFatalFailure());

    // Played 10 clocks late first, through the same dialog.
    bool late = false;
    AnswerDialog<COffsetDlg> ("Set Playback Time", [this, &late] (COffsetDlg& dialog) {
        InTurn ({ Tick (dialog.m_offsetOn, true), Tick (dialog.m_play, true), Type (dialog.m_offset, "10") },
                [&dialog, &late] { ScenarioClicks::ClickWithPointer (dialog.m_done, [&late] { late = true; }); });
    });
    ASSERT_TRUE (Perform (0x2172));
    ASSERT_TRUE (RunLoopUntil ([&late] { return late && gOpenDialogs.isEmpty(); }));
    for (const CRawNote* note : Notes())
        ASSERT_EQ (note->GetPart (0)->m_offsetTime, 10);
    const juce::String playedLate = Played();
    std::vector<int> lengths;
    for (const CRawNote* note : Notes())
        lengths.push_back (note->GetPart (0)->m_clocks);
    if (Selection().m_numSelected < 4)
    {
        ClickPage (0, FirstMeasurePoint (1800, 8));
        ClickPage (0, FirstMeasurePoint (1800, 8), juce::ModifierKeys::ctrlModifier, 2);
    }

    // An eighth grid, half-way, the lengths left alone.
    bool done = false;
    AnswerDialog<CQuantizeDlg> ("Quantize", [this, &done] (CQuantizeDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Quantize");
        InTurn ({ Click (dialog.m_resolutions[2]), Tick (dialog.m_startTimes, true), Tick (dialog.m_durations, false),
                  Type (dialog.m_fields[0], "50") },
                [&dialog, &done] {
                    ThenDone (dialog, "scenario-quantize-dialog.png", done, [&dialog] {
                        EXPECT_TRUE (dialog.m_resolutions[2].getToggleState());
                        EXPECT_FALSE (dialog.m_resolutions[3].getToggleState()) << "one grid at a time";
                        EXPECT_EQ (dialog.m_settings.resolution, 2);
                        EXPECT_EQ (dialog.m_settings.strength, 50);
                        EXPECT_FALSE (dialog.m_settings.durations);
                    });
                });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+n", NOTES_MENU, "Quantize..."));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));

    std::size_t n = 0;
    for (const CRawNote* note : Notes())
    {
        EXPECT_EQ (note->GetPart (0)->m_offsetTime, 5) << "half of the 10 clocks to the beat";
        EXPECT_EQ (note->GetPart (0)->m_clocks, lengths[n++]) << "the lengths stay";
    }
    UndoAndRedoThroughTheEditMenu ("Quantize Notes", Played, playedLate, Played());
}

TEST_F (PlaybackDialogMenuScenariosTest, HumanizeFromTheNotesMenu)
{
    FourSelectedQuarters();
    ASSERT_FALSE (HasFatalFailure());
    const juce::String entered = Played();
    struct THead
    {
        int offset, length, velocity;
    };
    std::vector<THead> heads;
    for (const CRawNote* note : Notes())
        heads.push_back ({ note->GetPart (0)->m_offsetTime, note->GetPart (0)->m_clocks, note->GetPart (0)->m_onVelocity });

    // Starts by up to 20, velocities by up to 5; lengths and tempos stay.
    bool done = false;
    AnswerDialog<CHumanizeDlg> ("Humanize", [this, &done] (CHumanizeDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Humanize");
        InTurn ({ Tick (dialog.m_boxes[0], true), Tick (dialog.m_boxes[1], false), Tick (dialog.m_boxes[2], true),
                  Tick (dialog.m_boxes[3], false), Type (dialog.m_fields[0], "20"), TypeAndLeave (dialog.m_fields[2], "5") },
                [&dialog, &done] { ThenDone (dialog, "scenario-humanize-dialog.png", done, [] {}); });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+n", NOTES_MENU, "Humanize..."));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    EXPECT_EQ (gHumanizeAmounts.start, 20);
    EXPECT_EQ (gHumanizeAmounts.end, 0);
    EXPECT_EQ (gHumanizeAmounts.velocity, 5);
    EXPECT_EQ (gHumanizeAmounts.tempo, 0);

    // Every draw within its amount; four starts all left where they were
    // would be one chance in 40 to the fourth.
    const auto notes = Notes();
    ASSERT_EQ (notes.size(), heads.size());
    bool moved = false;
    for (std::size_t n = 0; n < notes.size(); ++n)
    {
        const THeadPart& head = *notes[n]->GetPart (0);
        EXPECT_GE (head.m_offsetTime, heads[n].offset - 20) << n;
        EXPECT_LT (head.m_offsetTime, heads[n].offset + 20) << n;
        EXPECT_GE (head.m_onVelocity, heads[n].velocity - 5) << n;
        EXPECT_LT (head.m_onVelocity, heads[n].velocity + 5) << n;
        EXPECT_LE (head.m_clocks, heads[n].length) << n;
        EXPECT_LE (notes[n]->m_clock + head.m_offsetTime + head.m_clocks,
                   n + 1 < notes.size() ? notes[n + 1]->m_clock + notes[n + 1]->GetPart (0)->m_offsetTime : 1 << 20)
            << n << ": reaches the next note";
        moved = moved || head.m_offsetTime != heads[n].offset;
    }
    EXPECT_TRUE (moved);
    UndoAndRedoThroughTheEditMenu ("Humanize", Played, entered, Played());
}

TEST_F (PlaybackDialogMenuScenariosTest, ModifyControllerFromTheEditMenu)
{
    PedalScore();
    ASSERT_FALSE (HasFatalFailure());
    const auto signs = [] {
        juce::StringArray words;
        for (CBarItem* item : ItemsOf (SYMBOL_OBJ))
        {
            const auto& sign = *static_cast<CSymbol*> (item);
            words.add (juce::String (CSymbol::Ops::GetPlayController (sign, 0)) + "=" + juce::String (sign.m_playback.m_ctrlValue[0]));
        }
        return words.joinIntoString (" ");
    };
    ASSERT_EQ (signs(), "64=127 64=0");
    const juce::String before = signs();
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    for (CBarItem* item : ItemsOf (SYMBOL_OBJ))
        ASSERT_TRUE (item->IsSelected());

    // Reassigned from 64 to 66, 27 subtracted.
    bool done = false;
    AnswerDialog<CModifyCtrlDlg> ("Modify Controller", [this, &done] (CModifyCtrlDlg& dialog) {
        EXPECT_EQ (dialog.m_frame.getName(), "Modify Controller");
        InTurn ({ Tick (dialog.m_reassign, true), Type (dialog.m_from, "64"), Type (dialog.m_toController, "66"),
                  Click (dialog.m_operations[TModifyCtrlSettings::SUBTRACT_AMOUNT]),
                  TypeAndLeave (dialog.m_values[TModifyCtrlSettings::SUBTRACT_AMOUNT], "27") },
                [&dialog, &done] {
                    ThenDone (dialog, "scenario-modify-controller-dialog.png", done, [&dialog] {
                        EXPECT_TRUE (dialog.m_modifyValue.getToggleState()) << "an operation turns Modify Value on";
                        EXPECT_TRUE (dialog.m_operations[TModifyCtrlSettings::SUBTRACT_AMOUNT].getToggleState());
                    });
                });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+e", EDIT_MENU, "Modify Controller..."));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));

    EXPECT_EQ (signs(), "66=100 66=0");
    UndoAndRedoThroughTheEditMenu ("Modify Controller", signs, before, signs());
}

// The four commands are disabled while nothing is selected. Each dialog
// from its menu item over a selection of notes and pedal signs,
// a number typed, Cancel clicked with the pointer: the score is as it was
// (its saved bytes) and nothing is filed; the dialogs that write their
// settings at once keep the typed number for their next opening, Humanize
// (which stores only on Done) does not.
TEST_F (PlaybackDialogMenuScenariosTest, CancelLeavesTheScoreAsItWas)
{
    PedalScore();
    ASSERT_FALSE (HasFatalFailure());
    // With nothing selected there is nothing to change: no dialog opens.
    for (const int command : { 0x2172, 0x2173, 0x2504, 0x2505 })
        EXPECT_FALSE (IsCommandEnabled (command)) << juce::String::toHexString (command) << " with nothing selected";
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    const juce::String before = SavedText();
    const TUndoState undoBefore = UndoState();

    const struct
    {
        const char* key;
        int menu;
        const char* item;
        std::function<juce::Label& (CDialog&)> field;
        const char* typed;
        std::function<int()> setting;
        int kept;
    } cases[] = {
        { "Alt+e", EDIT_MENU, "Set Playback Time...", [] (CDialog& d) -> juce::Label& { return static_cast<COffsetDlg&> (d).m_offset; },
          "40", [] { return gOffsetSettings.offset; }, 40 },
        { "Alt+n", NOTES_MENU, "Quantize...", [] (CDialog& d) -> juce::Label& { return static_cast<CQuantizeDlg&> (d).m_fields[0]; },
          "30", [] { return gQuantizeSettings.strength; }, 30 },
        { "Alt+n", NOTES_MENU, "Humanize...", [] (CDialog& d) -> juce::Label& { return static_cast<CHumanizeDlg&> (d).m_fields[0]; },
          "99", [] { return gHumanizeAmounts.start; }, THumanizeAmounts().start },
        { "Alt+e", EDIT_MENU, "Modify Controller...",
          [] (CDialog& d) -> juce::Label& { return static_cast<CModifyCtrlDlg&> (d).m_values[TModifyCtrlSettings::SCALE_VALUE]; },
          "200", [] { return gModifyCtrlSettings.scalePercent; }, 200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        bool cancelled = false;
        AnswerModal (c.item, [this, &c, &cancelled] (juce::Component& modal) {
            CDialog* dialog = OwnerDialog (modal);
            if (dialog == nullptr)
            {
                FailAndDismiss (modal, juce::String ("the dialog of ") + c.item);
                cancelled = true;
                return;
            }
            EXPECT_EQ (dialog->m_frame.getName() + "...", c.item);
            InTurn ({ Type (c.field (*dialog), c.typed), Click (dialog->m_cancel) }, [&cancelled] { cancelled = true; });
        });
        ASSERT_TRUE (PickMenuItem (c.key, c.menu, c.item));
        ASSERT_TRUE (RunLoopUntil ([&cancelled] { return cancelled && gOpenDialogs.isEmpty(); }));
        EXPECT_EQ (UndoState(), undoBefore);
        EXPECT_EQ (SavedText(), before);
        EXPECT_EQ (c.setting(), c.kept);
    }
}

// Humanize with only "Randomize tempos" ticked (4 typed) over a score whose
// first measure carries quarter = 120: the mark moves by whole beats per
// minute within 4 of 120 and the measures last as the new tempo says; Edit >
// Undo gives back 120 and the measures' times exactly, Redo the drawn tempo.
TEST_F (PlaybackDialogMenuScenariosTest, HumanizedTempoTimesTheMeasures)
{
    const auto source = m_root.getChildFile ("Tempo.xml");
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                        "<part-name>Violin</part-name></score-part></part-list><part id=\"P1\">";
    for (int m = 1; m <= 3; ++m)
    {
        text << "<measure number=\"" << m << "\">";
        if (m == 1)
            text << "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type>"
                    "</time><clef><sign>G</sign><line>2</line></clef></attributes><direction placement=\"above\"><direction-type>"
                    "<metronome><beat-unit>quarter</beat-unit><per-minute>120</per-minute></metronome></direction-type>"
                    "<sound tempo=\"120\"/></direction>";
        text << "<note><pitch><step>A</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>";
    }
    ASSERT_TRUE (source.replaceWithText (text + "</part></score-partwise>"));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    ASSERT_TRUE (RunLoopUntil ([] { return Score() != nullptr; }));
    ASSERT_NE (PaintedPagePane (0), nullptr);

    // The mark's tempo (hundredths of a beat per minute) and the times of
    // the measures' starts, milliseconds.
    const auto tempo = [] {
        for (CBarItem* item : Score()->GetBar (0)->GetItems()->GetLiveRecords())
            if (item->m_type == TEMPO_OBJ && ! item->IsMarkedDeleted())
                return static_cast<int> (static_cast<CTempo*> (item)->m_displayedValue);
        return -1;
    };
    const auto timed = [&tempo] {
        juce::String words = juce::String (tempo());
        for (int bar = 0; bar < Score()->GetNumBars(); ++bar)
            words << " " << Score()->GetBar (bar)->m_smpteTime;
        return words;
    };
    ASSERT_EQ (tempo(), 12000);
    const int measureMs = Score()->GetBar (1)->m_smpteTime - Score()->GetBar (0)->m_smpteTime;
    ASSERT_EQ (measureMs, 2000);
    const juce::String before = SavedText();
    const juce::String timedBefore = timed();
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));

    bool done = false;
    AnswerDialog<CHumanizeDlg> ("Humanize", [this, &done] (CHumanizeDlg& dialog) {
        InTurn ({ Tick (dialog.m_boxes[0], false), Tick (dialog.m_boxes[1], false), Tick (dialog.m_boxes[2], false),
                  Tick (dialog.m_boxes[3], true), Type (dialog.m_fields[3], "4") },
                [&dialog, &done] { ScenarioClicks::ClickWithPointer (dialog.m_done, [&done] { done = true; }); });
    });
    ASSERT_TRUE (PickMenuItem ("Alt+n", NOTES_MENU, "Humanize..."));
    ASSERT_TRUE (RunLoopUntil ([&done] { return done && gOpenDialogs.isEmpty(); }));
    ASSERT_EQ (UndoState().undoText, "Undo Humanize");

    const int varied = tempo();
    EXPECT_EQ (varied % 100, 0) << varied;
    EXPECT_GE (varied, 12000 - 400);
    EXPECT_LT (varied, 12000 + 400);
    ASSERT_EQ (Score()->GetNumBars(), 3);
    for (int bar = 0; bar < 2; ++bar)
        EXPECT_NEAR (Score()->GetBar (bar + 1)->m_smpteTime - Score()->GetBar (bar)->m_smpteTime, 2000.0 * 12000 / varied, 1.0)
            << "measure " << bar + 1 << " at " << varied;
    const juce::String timedAfter = timed();
    UndoAndRedoThroughTheEditMenu ("Humanize", timed, timedBefore, timedAfter);
    ASSERT_TRUE (PickMenuItem ("Alt+e", EDIT_MENU, "Undo Humanize"));
    ASSERT_TRUE (RunLoopUntil ([] { return UndoState().redoText == "Redo Humanize"; }));
    EXPECT_EQ (SavedText(), before);
}
