// The expression dialog: built on records and worked by its handlers, run by
// its three openers under Xvfb (the edit command on an expression of the
// score, the library editor) and answered from a timer inside the modal run.

#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "commands/PanelItemCommands.h"
#include "devices/DeviceLookups.h"
#include "items/CExpression.h"
#include "model/items/ExpressionLibrary.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/DialogWork.h"
#include "support/LoopUntil.h"
#include "support/NoteItemEditing.h"
#include "support/ScenarioClicks.h"
#include "support/TaskFixture.h"
#include "support/TestEnvironment.h"
#include "support/XScreen.h"
#include "tasks/edit/NoteItemDialogLinks.h"
#include "ui/itemdialogs/CEditExprDlg.h"


#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace
{
    constexpr int EDIT_EXPRESSION = CExpression::EDIT_EXPRESSION_COMMAND;

    class CEditExprDlgTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_fonts = std::make_unique<CFontTestSetup>();   // resets the globals again
        }

        void TearDown() override
        {
            // The steps' last checks run before anything is torn down: what
            // a step posted, and what that posted in turn.
            EXPECT_TRUE (LoopUntil::MessagesDelivered());
            EXPECT_TRUE (LoopUntil::MessagesDelivered());
            m_fonts.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // The next dialog that opens is worked by the step, which closes
        // it; with leftOpen, whether it still runs once what the step posted
        // has been delivered is noted there, and one still open cancelled.
        static void WhenOpen (const std::function<void (CEditExprDlg&)>& step, bool* leftOpen = nullptr)
        {
            DialogWork::CWhenReady::Start (
                [] { return DialogWork::RunningDialog<CEditExprDlg>() != nullptr; },
                [step, leftOpen] {
                    CEditExprDlg* dialog = DialogWork::RunningDialog<CEditExprDlg>();
                    juce::Component::SafePointer<CDialog> opened (dialog);
                    step (*dialog);
                    if (leftOpen == nullptr)
                        return;
                    // Whether the dialog still runs once what the step
                    // posted has been delivered; then it is closed.
                    juce::MessageManager::callAsync ([opened, leftOpen] {
                        juce::MessageManager::callAsync ([opened, leftOpen] {
                            const bool open = opened != nullptr && gOpenDialogs.contains (opened.getComponent());
                            if (leftOpen != nullptr)
                                *leftOpen = open;
                            if (open)
                                opened->EndDialog (0);
                        });
                    });
                },
                "the expression dialog does not open");
        }

        std::unique_ptr<CFontTestSetup> m_fonts;
    };

    // A new library record named as given.
    TExpressionDef NewRecord (const char* name)
    {
        TExpressionDef record;
        record.Init();
        record.SetName (name);
        return record;
    }

    // A bench: the dialog built on a record (port 1, device 0, channel 0).
    struct TExprDlgBench
    {
        explicit TExprDlgBench (const TExpressionDef& start, bool span = true)
            : record (start), dialog (1, 0, 0, TPatchContext {}, record, span)
        {
        }

        TExpressionDef record;
        CEditExprDlg dialog;
    };

    // Banks 0 and 5 on port 1: bank 0 has "A0" to "A2", bank 5 "B0" to "B3".
    void InstallTwoBankDevice()
    {
        gDeviceLookups.getProgramPatch = [] (int port, int, int number, int& value, juce::String& name) {
            if (port != 1 || (number != 0 && number != 5))
                return false;
            value = number << 8;
            name = "Bank " + juce::String (number);
            return true;
        };
        gDeviceLookups.countBankPatches = [] (int, int, int, int bank) { return bank == (5 << 8) ? 4 : 3; };
        gDeviceLookups.getPatchName = [] (int, int, int, int bank, int program, juce::String& name, juce::String&) {
            name = (bank == (5 << 8) ? "B" : "A") + juce::String (program);
            return true;
        };
    }
}

// What a record opens as: an empty text as "New Expression" (box and
// preview), a velocity byte of -20 as -20, the stored list bytes selecting
// their entries ("Unison Off" is 128, past a signed byte), the pitch change
// and a bar count of 0 shown as 1.
TEST_F (CEditExprDlgTest, OpensFromTheRecord)
{
    TExpressionDef start = NewRecord ("");
    start.m_playback.m_velType = 1;
    start.m_playback.m_velValue = static_cast<std::uint8_t> (-20);
    start.m_playback.m_ksPitch = TExprPlayback::KS_UNISON_OFF;
    start.m_playback.m_ctrlNum = 128;      // controller 127
    start.m_playback.m_pitchOffset = -12;
    start.m_playback.m_channelNum = 16;
    start.m_numBars = 0;
    TExprDlgBench bench (start);
    CEditExprDlg& d = bench.dialog;
    EXPECT_EQ (d.m_text.getText(), "New Expression");
    EXPECT_EQ (d.m_preview.m_expression.GetName(), "New Expression");
    EXPECT_EQ (d.m_velocity.GetValue(), -20);
    EXPECT_EQ (d.m_velocity.getText(), "-20");
    EXPECT_EQ (d.m_keySwitches.getText(), "Unison Off");
    EXPECT_TRUE (d.m_controllers.getText().startsWith ("127")) << d.m_controllers.getText();
    EXPECT_EQ (d.m_pitchChange.getText(), "-12");
    EXPECT_EQ (d.m_channels.getText(), "Channel 16");
    EXPECT_EQ (d.m_bars.GetValue(), 1);
    EXPECT_TRUE (d.m_boxes[CEditExprDlg::VELOCITY].getToggleState());
    EXPECT_TRUE (d.m_velRadios[CEditExprDlg::VEL_ADD].getToggleState());
    EXPECT_TRUE (d.m_done.isEnabled());

    // Without the tempo span the end tempo and the bars are not shown.
    TExprDlgBench plain (NewRecord ("rit."), false);
    EXPECT_EQ (plain.dialog.m_endTempo.getParentComponent(), nullptr);
    EXPECT_EQ (plain.dialog.m_bars.getParentComponent(), nullptr);
    EXPECT_EQ (bench.dialog.m_endTempo.getParentComponent(), &bench.dialog);
}

// Typing into a tempo field: clamped, shown again, and the playback kind
// becomes "Tempo"; the bars field likewise.
TEST_F (CEditExprDlgTest, TempoFieldsClampAndChooseTempo)
{
    struct TCase
    {
        const char* field;
        const char* typed;
        int start, end, bars;
        const char* shown;
    };
    const TCase cases[] = {
        { "start", "500.00", 30000, 12000, 0, "300.00" },
        { "start", "5", 1000, 12000, 0, "10.00" },
        { "end", "72.50", 12000, 7250, 0, "72.50" },
        { "bars", "250", 12000, 12000, 100, "100" },
    };
    for (const TCase& c : cases)
    {
        TExprDlgBench bench (NewRecord ("accel."));
        CEditExprDlg& d = bench.dialog;
        CNumeric& field = juce::String (c.field) == "start" ? d.m_startTempo : juce::String (c.field) == "end" ? d.m_endTempo : d.m_bars;
        field.setText (c.typed, juce::sendNotificationSync);
        EXPECT_EQ (d.m_expr.m_tempos[0], c.start) << c.typed;
        EXPECT_EQ (d.m_expr.m_tempos[1], c.end) << c.typed;
        EXPECT_EQ (d.m_expr.m_numBars, c.bars) << c.typed;
        EXPECT_EQ (field.getText(), c.shown) << c.typed;
        EXPECT_EQ (d.m_expr.m_type, CExpression::TEMPO_CHANGE);
        EXPECT_TRUE (d.m_playRadios[CEditExprDlg::PLAY_TEMPO].getToggleState()) << c.typed;
        EXPECT_FALSE (d.m_playRadios[CEditExprDlg::PLAY_NONE].getToggleState()) << c.typed;
    }
}

// "Velocity with" and "Duration to" switched on make the expression send and
// take the first mode; switched off they clear only the mode. A velocity
// radio sets its mode; the velocity field keeps its sign.
TEST_F (CEditExprDlgTest, AlterationsSwitchTheKind)
{
    TExprDlgBench bench (NewRecord ("pizz."));
    CEditExprDlg& d = bench.dialog;
    TExprPlayback& p = d.m_expr.m_playback;
    d.buttonClicked (&d.m_boxes[CEditExprDlg::VELOCITY]);
    EXPECT_EQ (p.m_velType, 1);
    EXPECT_EQ (d.m_expr.m_type, CExpression::PLAYBACK_EVENT);
    EXPECT_TRUE (d.m_playRadios[CEditExprDlg::PLAY_SEND].getToggleState());
    EXPECT_TRUE (d.m_velRadios[CEditExprDlg::VEL_ADD].getToggleState());
    EXPECT_TRUE (d.m_boxes[CEditExprDlg::VELOCITY].getToggleState());

    d.buttonClicked (&d.m_velRadios[CEditExprDlg::VEL_SCALE]);
    EXPECT_EQ (p.m_velType, 3);
    EXPECT_FALSE (d.m_velRadios[CEditExprDlg::VEL_ADD].getToggleState());
    d.m_velocity.setText ("-35", juce::sendNotificationSync);
    EXPECT_EQ (static_cast<std::int8_t> (p.m_velValue), -35);
    d.m_velocity.setText ("-300", juce::sendNotificationSync);
    EXPECT_EQ (static_cast<std::int8_t> (p.m_velValue), -127);

    d.buttonClicked (&d.m_playRadios[CEditExprDlg::PLAY_NONE]);
    d.buttonClicked (&d.m_boxes[CEditExprDlg::VELOCITY]);
    EXPECT_EQ (p.m_velType, 0);
    EXPECT_EQ (d.m_expr.m_type, CExpression::NO_PLAYBACK) << "switching off leaves the kind";

    d.buttonClicked (&d.m_boxes[CEditExprDlg::DURATION]);
    EXPECT_EQ (p.m_durType, 1);
    EXPECT_EQ (d.m_expr.m_type, CExpression::PLAYBACK_EVENT);
    d.m_duration.setText ("300", juce::sendNotificationSync);
    EXPECT_EQ (p.m_durValue, 100);

    d.buttonClicked (&d.m_unisonRadios[4]);
    EXPECT_EQ (d.m_expr.m_unisonType, 4);
    for (int k = 0; k < CEditExprDlg::NUM_UNISON_TYPES; ++k)
        EXPECT_EQ (d.m_unisonRadios[static_cast<std::size_t> (k)].getToggleState(), k == 4) << k;
}

// The MIDI lists store id - 1 and make the expression send: another bank
// refills the programs and keeps the old program's position; "None" in
// "Pitch Change" stores 0, "-12" stores -12; "Unison Off" stores 128, which
// the next opening selects again.
TEST_F (CEditExprDlgTest, MidiListsStoreTheirChoices)
{
    InstallTwoBankDevice();
    TExpressionDef start = NewRecord ("con sord.");
    start.m_playback.m_bank = 1;      // bank 0
    start.m_playback.m_prgChg = 3;    // its third program, "A2"
    TExprDlgBench bench (start);
    CEditExprDlg& d = bench.dialog;
    const TExprPlayback& p = d.m_expr.m_playback;
    ASSERT_EQ (d.m_programs.getNumItems(), 4);
    EXPECT_EQ (d.m_programs.getText(), "A2");

    d.m_banks.setSelectedId (3, juce::sendNotificationSync);   // bank 5
    EXPECT_EQ (p.m_bank, 2);
    ASSERT_EQ (d.m_programs.getNumItems(), 5);
    EXPECT_EQ (d.m_programs.getItemText (1), "B0");
    EXPECT_EQ (d.m_programs.getText(), "B2");
    EXPECT_EQ (p.m_prgChg, 3);
    EXPECT_EQ (d.m_expr.m_type, CExpression::PLAYBACK_EVENT);

    d.m_pitchChange.setSelectedId (-12, juce::sendNotificationSync);
    EXPECT_EQ (p.m_pitchOffset, -12);
    d.m_pitchChange.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (p.m_pitchOffset, 0);

    d.m_keySwitches.setSelectedId (129, juce::sendNotificationSync);
    EXPECT_EQ (p.m_ksPitch, TExprPlayback::KS_UNISON_OFF);
    d.m_channels.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (p.m_channelNum, 3);
    EXPECT_EQ (d.m_channel, 2);

    d.buttonClicked (&d.m_done);
    EXPECT_EQ (bench.record.m_playback.m_ksPitch, TExprPlayback::KS_UNISON_OFF);
    TExprDlgBench again (bench.record);
    EXPECT_EQ (again.dialog.m_keySwitches.getText(), "Unison Off");
    EXPECT_EQ (again.dialog.m_programs.getText(), "B2");
}

// Done clears the factory mark and copies the record; an empty text turns
// Done off and, should Done still be reached, leaves the opener's record;
// Cancel leaves it too.
TEST_F (CEditExprDlgTest, DoneCopiesOnlyANamedRecord)
{
    {
        TExprDlgBench bench (NewRecord ("dolce"));
        ASSERT_EQ (bench.record.m_default, 1);
        bench.dialog.m_text.setText ("dolciss.", juce::sendNotificationSync);
        EXPECT_EQ (bench.record.GetName(), "dolce") << "nothing reaches the opener before Done";
        bench.dialog.buttonClicked (&bench.dialog.m_done);
        EXPECT_EQ (bench.record.GetName(), "dolciss.");
        EXPECT_EQ (bench.record.m_default, 0);
    }
    {
        TExprDlgBench bench (NewRecord ("dolce"));
        bench.dialog.m_text.setText ("", juce::sendNotificationSync);
        EXPECT_FALSE (bench.dialog.m_done.isEnabled());
        bench.dialog.buttonClicked (&bench.dialog.m_done);
        EXPECT_EQ (bench.record.GetName(), "dolce");
        EXPECT_EQ (bench.record.m_default, 1);
    }
    {
        TExprDlgBench bench (NewRecord ("dolce"));
        bench.dialog.buttonClicked (&bench.dialog.m_boxes[CEditExprDlg::EXTRACT]);
        bench.dialog.buttonClicked (&bench.dialog.m_cancel);
        EXPECT_EQ (bench.record.m_extract, 0);
    }
    {
        // A text longer than the field keeps whole characters in 63 bytes.
        TExprDlgBench bench (NewRecord ("x"));
        bench.dialog.m_text.setText (juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 40),
                                     juce::sendNotificationSync);
        bench.dialog.buttonClicked (&bench.dialog.m_done);
        EXPECT_EQ (std::strlen (bench.record.m_name), 62u);
        EXPECT_EQ (bench.record.GetName().length(), 31);
    }
}

// The library editor: Return on a new entry presses Done, so the entry
// loses the factory mark and is saved to the user library (found again
// after a fresh load); Return with an empty text is refused and the dialog
// stays open; Escape leaves the library's entry as it was; Done on a
// factory entry clears its mark.
TEST_F (CEditExprDlgTest, LibraryEditorKeysFollowDone)
{
    LoadExpressionLibrary();
    const int count = CountExpressions();
    ASSERT_GT (count, 0);
    const juce::KeyPress returnKey (juce::KeyPress::returnKey), enterKey (0x50003),
        escapeKey (juce::KeyPress::escapeKey);

    WhenOpen ([&] (CEditExprDlg& d) {
        d.m_text.setText ("sul tasto", juce::sendNotificationSync);
        d.keyPressed (enterKey);
    });
    const int stored = EditLibraryExpression (nullptr, -1);
    ASSERT_GE (stored, 0);
    EXPECT_EQ (CountExpressions(), count + 1);
    EXPECT_EQ (GetExpression (stored).GetName(), "sul tasto");
    EXPECT_EQ (GetExpression (stored).m_default, 0);
    LoadExpressionLibrary();
    EXPECT_GE (FindExpressionByName ("sul tasto"), 0) << "saved to the user library";

    bool stillOpen = false;
    WhenOpen (
        [&] (CEditExprDlg& d) {
            d.m_text.setText ("", juce::sendNotificationSync);
            d.keyPressed (returnKey);
        },
        &stillOpen);
    EXPECT_EQ (EditLibraryExpression (nullptr, -1), -1);
    EXPECT_TRUE (stillOpen) << "Return with an empty text is refused";
    EXPECT_EQ (FindExpressionByName (""), -1);

    int factory = -1;
    for (int i = 0; i < CountExpressions() && factory < 0; ++i)
        if (GetExpression (i).m_default == 1)
            factory = i;
    ASSERT_GE (factory, 0);
    const TExpressionDef before = GetExpression (factory);
    WhenOpen ([&] (CEditExprDlg& d) {
        EXPECT_EQ (d.m_endTempo.getParentComponent(), nullptr) << "no tempo span for the library";
        d.buttonClicked (&d.m_boxes[CEditExprDlg::OPAQUE]);
        d.keyPressed (escapeKey);
    });
    EXPECT_EQ (EditLibraryExpression (nullptr, factory), -1);
    const TExpressionDef kept = GetExpression (factory);
    EXPECT_EQ (std::memcmp (&kept, &before, sizeof (before)), 0);

    WhenOpen ([&] (CEditExprDlg& d) {
        juce::Component::SafePointer<CDialog> shown (&d);
        // The dialog drawn on the screen, then its picture.
        ScenarioClicks::WhenTrue ([shown] { return shown == nullptr || XScreen::InkedIn (shown->m_frame.getScreenBounds()) > 200; }, [shown] {
            if (shown == nullptr)
                return;
            TestEnvironment::WritePictureBesideProgram (XScreen::Grab (shown->m_frame.getScreenBounds()),
                                                        "ExpressionDialogOnLibraryEntry.png");
            shown->PressDone();
        });
    });
    const int updated = EditLibraryExpression (nullptr, factory);
    ASSERT_GE (updated, 0);
    EXPECT_EQ (GetExpression (updated).GetName(), before.GetName());
    EXPECT_EQ (GetExpression (updated).m_default, 0);
}

// The edit command on an expression of the score: Done without an edit
// gives the copy exactly the settings the old one had; an edit files one
// undo step that Undo and Redo take back and forth; Cancel files nothing.
TEST_F (CEditExprDlgTest, EditCommandRoundTripsTheItem)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 } });
    CBarItem& item = NoteItemEditing::Insert (score, 0, 0, EXPRESSION_OBJ, CExpression::RECORD_LENGTH, 0, 0, [] (CBarItem& made) {
        auto& e = static_cast<CExpression&> (made);
        e.m_font = gFallbackFont;
        e.m_font.m_style = 2;
        e.SetExprKind (CExpression::PLAYBACK_EVENT);
        e.m_opaque = 1;
        e.m_unisonType = 3;
        e.SetFlag (CExpression::PLAY_ALL_VOICES, true);
        e.m_startTempo = 9000;
        e.m_endTempo = 11000;
        e.m_playback.Init();
        e.m_playback.m_ksPitch = TExprPlayback::KS_UNISON_OFF;
        e.m_playback.m_velType = 2;
        e.m_playback.m_velValue = static_cast<std::uint8_t> (-20);
        e.m_playback.m_pitchOffset = 5;
    });
    NoteItemEditing::MakeCurrent (score, 0, 0, item);
    {
        // The text makes the item grow: set it through the item's own setter.
        TExprAttributes named {};
        static_cast<CExpression&> (item).GetAttributes (named);
        named.hasText = 1;
        std::strcpy (named.text, "pizz.");
        CExpression::SetAttributes (*score.GetTrkBar (0, 0)->GetItems(), static_cast<CExpression&> (item), named);
    }
    auto* current = static_cast<CExpression*> (NoteItemEditing::ItemsOf (score, 0, 0, EXPRESSION_OBJ).at (0));
    NoteItemEditing::MakeCurrent (score, 0, 0, *current);
    TExprAttributes before {};
    current->GetAttributes (before);
    gNoteItemDialogLinks.runEditExprDlg = RunEditExprDlg;

    WhenOpen ([] (CEditExprDlg& d) { d.PressDone(); });
    DoCommand (gOpenScores, EDIT_EXPRESSION, -1);
    ASSERT_EQ (score.GetNumUndoTasks(), 1);
    auto* copy = static_cast<CExpression*> (NoteItemEditing::ItemsOf (score, 0, 0, EXPRESSION_OBJ).at (0));
    TExprAttributes after {};
    copy->GetAttributes (after);
    const auto same = [] (const TExprAttributes& a, const TExprAttributes& b) {
        return a.hasText == b.hasText && a.kind == b.kind && a.allTracks == b.allTracks && a.printText == b.printText
               && a.lineType == b.lineType && a.endCap == b.endCap && a.opaque == b.opaque
               && a.playAllVoices == b.playAllVoices && a.unisonType == b.unisonType
               && std::strcmp (a.text, b.text) == 0 && a.startTempo == b.startTempo && a.endTempo == b.endTempo
               && a.endBar == b.endBar && std::memcmp (&a.font, &b.font, sizeof (a.font)) == 0
               && std::memcmp (&a.playback, &b.playback, sizeof (a.playback)) == 0;
    };
    EXPECT_TRUE (same (before, after));

    NoteItemEditing::MakeCurrent (score, 0, 0, *copy);
    TaskFixture::ExpectUndoRedoExact (score, [] {
        WhenOpen ([] (CEditExprDlg& d) {
            d.m_text.setText ("arco", juce::sendNotificationSync);
            d.m_lineType.setSelectedItemIndex (2, juce::sendNotificationSync);
            d.PressDone();
        });
        DoCommand (gOpenScores, EDIT_EXPRESSION, -1);
    });
    auto* edited = static_cast<CExpression*> (NoteItemEditing::ItemsOf (score, 0, 0, EXPRESSION_OBJ).at (0));
    EXPECT_EQ (edited->GetText(), "arco");
    EXPECT_EQ (edited->GetLineType(), CExpression::LINE_DASHED);

    NoteItemEditing::MakeCurrent (score, 0, 0, *edited);
    const int filed = score.GetNumUndoTasks();
    WhenOpen ([] (CEditExprDlg& d) {
        d.m_text.setText ("col legno", juce::sendNotificationSync);
        d.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    });
    DoCommand (gOpenScores, EDIT_EXPRESSION, -1);
    EXPECT_EQ (score.GetNumUndoTasks(), filed);
    EXPECT_EQ (static_cast<CExpression*> (NoteItemEditing::ItemsOf (score, 0, 0, EXPRESSION_OBJ).at (0))->GetText(), "arco");
}
