// The dynamic, hairpin, expression and glissando edits through the command
// router, the dialogs answered by the test as their controls would, and the
// item edits replayed on an item of another type.

#include "app/CommandIds.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CBarre.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CGlissando.h"
#include "items/CHairpin.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/CCaptureMidi.h"
#include "support/NoteItemEditing.h"
#include "support/PlayingScore.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CAddOttavaTask.h"
#include "tasks/edit/CDynamicTask.h"
#include "tasks/edit/CEditBarreTask.h"
#include "tasks/edit/CEditExprTask.h"
#include "tasks/edit/CEditGlissTask.h"
#include "tasks/edit/CHairpinTask.h"
#include "tasks/edit/NoteItemDialogLinks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    constexpr int EDIT_DYNAMIC = 0x3303;
    constexpr int EDIT_HAIRPIN = 0x3309;
    constexpr int EDIT_EXPRESSION = 0x3305;
    constexpr int EDIT_GLISSANDO = 0x3306;
    constexpr int GLISSANDO = 0x2576;
    constexpr int GLISSANDO_WAVY = 0x2577;
    constexpr int FF = 7;
    constexpr int MF = 5;
    constexpr int P = 3;

    using NoteItemEditing::Insert;
    using NoteItemEditing::ItemsOf;
    using NoteItemEditing::MakeCurrent;

    // Quarters on every beat of the measures of the tracks.
    void BuildQuarterBars (CScore& score, int tracks, int bars)
    {
        std::vector<TaskFixture::TNote> notes;
        for (int t = 0; t < tracks; ++t)
            for (int bar = 0; bar < bars; ++bar)
                for (int beat = 0; beat < 4; ++beat)
                    notes.push_back ({ t, bar, beat * 480, QUARTER_NOTE_INDEX, beat % 2 == 0 ? 72 : 76 });
        TaskFixture::Build (score, tracks, bars, notes);
    }

    // A velocity dynamic of a kind.
    CDynamic& AddDynamic (CScore& score, int track, int bar, int clock, int kind, int value)
    {
        return static_cast<CDynamic&> (Insert (score, track, bar, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, clock, clock / 2, [&] (CBarItem& item) {
            auto& d = static_cast<CDynamic&> (item);
            d.m_index = static_cast<std::int16_t> (kind);
            d.m_value = static_cast<std::int16_t> (value);
            d.m_playType = CDynamic::PLAY_VELOCITY;
            d.m_ctrl = CDynamic::DEFAULT_CONTROLLER;
        }));
    }

    CDynamic& DynamicAt (CScore& score, int track, int bar, int clock)
    {
        for (CBarItem* item : ItemsOf (score, track, bar, DYNAMIC_OBJ))
            if (item->m_clock == clock)
                return *static_cast<CDynamic*> (item);
        throw std::runtime_error ("no dynamic there");
    }

    // A hairpin of a direction over a half measure, its values a ramp.
    CHairpin& AddHairpin (CScore& score, int track, int bar, int clock, int type, int channel)
    {
        return static_cast<CHairpin&> (Insert (score, track, bar, HAIRPIN_OBJ, CHairpin::RECORD_LENGTH, clock, clock / 2, [&] (CBarItem& item) {
            auto& h = static_cast<CHairpin&> (item);
            h.m_hairpinType = static_cast<std::int16_t> (type);
            h.m_endSlot = static_cast<std::int16_t> (clock / 2 + 200);
            h.m_channelNum = static_cast<std::uint8_t> (channel);
            h.m_font.m_size = 10;
            h.SetDefaultValues();
        }));
    }

    class DynamicsGlissandiTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// "Change all of this type" with ff changed to mf: "In this track" reaches
// every ff of the track and no other kind, "In entire score" every track;
// the value follows only with "Include values"; opacity, parentheses and
// "On all voices" stay; one Undo turns them all back.
TEST_F (DynamicsGlissandiTasksTest, DynamicChangeAllOfThisType)
{
    struct TCase
    {
        bool inTrack;
        bool inScore;
        bool values;
    };
    const TCase cases[] = { { false, false, true }, { true, false, false }, { true, false, true }, { false, true, true } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "track " << c.inTrack << " score " << c.inScore << " values " << c.values);
        CScore score;
        BuildQuarterBars (score, 2, 2);
        AddDynamic (score, 0, 1, 0, FF, 100);
        CDynamic& shaped = DynamicAt (score, 0, 1, 0);
        shaped.m_opaque = 1;
        shaped.m_enclosure = CDynamic::ENCLOSURE_PARENS;
        shaped.m_allVoices = 1;
        AddDynamic (score, 0, 1, 960, P, 40);
        AddDynamic (score, 1, 0, 0, FF, 100);
        MakeCurrent (score, 0, 0, AddDynamic (score, 0, 0, 0, FF, 100));

        gNoteItemDialogLinks.runDynamicDlg = [&] (CDynamicTask& task) {
            task.m_dynamic.m_index = MF;
            task.m_dynamic.m_value = 70;
            gDynChangeInTrack = c.inTrack;
            gDynChangeInScore = c.inScore;
            gDynChangeValues = c.values;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_DYNAMIC, -1); });
        EXPECT_EQ (score.GetUndoText(), "Undo Edit Dynamic");

        EXPECT_EQ (DynamicAt (score, 0, 0, 0).m_index, MF);
        EXPECT_EQ (DynamicAt (score, 0, 0, 0).m_value, 70);
        const CDynamic& other = DynamicAt (score, 0, 1, 0);
        const bool trackReached = c.inTrack || c.inScore;
        EXPECT_EQ (other.m_index, trackReached ? MF : FF);
        EXPECT_EQ (other.m_value, trackReached && c.values ? 70 : 100);
        EXPECT_EQ (other.m_opaque, 1);
        EXPECT_EQ (other.m_enclosure, CDynamic::ENCLOSURE_PARENS);
        EXPECT_EQ (other.m_allVoices, 1);
        EXPECT_EQ (DynamicAt (score, 0, 1, 960).m_index, P);
        EXPECT_EQ (DynamicAt (score, 1, 0, 0).m_index, c.inScore ? MF : FF);
    }
}

// A controller dynamic turned into a velocity one spreads play type 0 and
// controller 7 to the others of its kind, with the mute and the channel.
TEST_F (DynamicsGlissandiTasksTest, VelocityDynamicStoresControllerSeven)
{
    CScore score;
    BuildQuarterBars (score, 1, 2);
    const auto controllerDynamic = [] (CBarItem& item) {
        auto& d = static_cast<CDynamic&> (item);
        d.m_index = FF;
        d.m_playType = CDynamic::PLAY_CONTROLLER;
        d.m_ctrl = 11;
        d.m_value = 90;
    };
    Insert (score, 0, 1, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, 0, controllerDynamic);
    MakeCurrent (score, 0, 0, Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, 0, controllerDynamic));

    gNoteItemDialogLinks.runDynamicDlg = [] (CDynamicTask& task) {
        task.m_dynamic.m_playType = CDynamic::PLAY_VELOCITY;
        task.m_dynamic.SetData1 (-1);
        task.m_dynamic.m_channelNum = 4;
        task.m_dynamic.m_flags |= BAR_ITEM_MUTE;
        gDynChangeInTrack = true;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_DYNAMIC, -1); });
    for (const int bar : { 0, 1 })
    {
        const CDynamic& d = DynamicAt (score, 0, bar, 0);
        EXPECT_EQ (d.m_playType, CDynamic::PLAY_VELOCITY) << bar;
        EXPECT_EQ (d.m_ctrl, 7) << bar;
        EXPECT_EQ (d.m_channelNum, 4) << bar;
        EXPECT_NE (d.m_flags & BAR_ITEM_MUTE, 0) << bar;
    }
}

// The edited dynamics play as changed: the notes after each ff sound at the
// new velocity.
TEST_F (DynamicsGlissandiTasksTest, EditedDynamicsPlayAsChanged)
{
    CScore score;
    BuildQuarterBars (score, 1, 2);
    AddDynamic (score, 0, 1, 0, FF, 100);
    MakeCurrent (score, 0, 0, AddDynamic (score, 0, 0, 0, FF, 100));
    gNoteItemDialogLinks.runDynamicDlg = [] (CDynamicTask& task) {
        task.m_dynamic.m_index = MF;
        task.m_dynamic.m_value = 64;
        gDynChangeInTrack = true;
        return true;
    };
    DoCommand (gOpenScores, EDIT_DYNAMIC, -1);

    score.m_settings.playStyle = 2;
    PlayingScore::TimeBars (score, 12000);
    PlayingScore::PlayTrack (*score.GetTrack (0), 2, 0);
    gPlayState = 1;
    CCaptureMidi hub;
    gScorePlayer.StartAt (&score, TPlayerRange {}, 0, 0, 0, false, true);
    for (int t = 0; t < 3840; ++t)
    {
        gScorePlayer.Pack (480);
        gScorePlayer.PlayDueEvents();
    }
    gScorePlayer.Reset();
    const auto noteOns = hub.WithStatus (0x90, true);
    ASSERT_EQ (noteOns.size(), 8u);
    for (const auto& on : noteOns)
        EXPECT_EQ (on.bytes[2], 64) << "tick " << on.tick;
}

// Editing a crescendo with "In this track": the decrescendos stay; the
// other crescendos take the font, mute, play type and controller, the
// values (filled by the hairpin's own ramp) only with "Include values",
// never the channel.
TEST_F (DynamicsGlissandiTasksTest, HairpinChangeAllOfThisDirection)
{
    for (const bool values : { false, true })
    {
        CScore score;
        BuildQuarterBars (score, 1, 2);
        AddHairpin (score, 0, 1, 0, CHairpin::CRESCENDO, 3);
        AddHairpin (score, 0, 1, 960, CHairpin::DECRESCENDO, 0);
        MakeCurrent (score, 0, 0, AddHairpin (score, 0, 0, 0, CHairpin::CRESCENDO, 0));
        const CHairpin untouched = *static_cast<CHairpin*> (ItemsOf (score, 0, 1, HAIRPIN_OBJ)[1]);

        gNoteItemDialogLinks.runHairpinDlg = [&] (CHairpinTask& task) {
            CHairpin& h = task.m_hairpin;
            h.m_values[0] = 20;
            h.m_values[CHairpin::NUM_VALUES - 1] = 80;
            h.InterpolateValues();
            h.m_font.m_size = 14;
            h.m_flags |= BAR_ITEM_MUTE;
            h.m_playType = CHairpin::PLAY_CONTROLLER;
            h.m_controller = 11;
            h.m_channelNum = 9;
            gHairpinChangeInTrack = true;
            gHairpinChangeValues = values;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_HAIRPIN, -1); });

        const auto hairpins = ItemsOf (score, 0, 1, HAIRPIN_OBJ);
        ASSERT_EQ (hairpins.size(), 2u);
        const auto& crescendo = *static_cast<CHairpin*> (hairpins[0]);
        EXPECT_EQ (crescendo.m_font.m_size, 14);
        EXPECT_NE (crescendo.m_flags & BAR_ITEM_MUTE, 0);
        EXPECT_EQ (crescendo.m_playType, CHairpin::PLAY_CONTROLLER);
        EXPECT_EQ (crescendo.m_controller, 11);
        EXPECT_EQ (crescendo.m_channelNum, 3) << "the channel is never spread";
        EXPECT_EQ (crescendo.m_values[0], values ? 20 : 50);
        EXPECT_EQ (crescendo.m_values[3], values ? 50 : 80);
        EXPECT_EQ (std::memcmp (hairpins[1], &untouched, sizeof (CHairpin)), 0) << "the decrescendo stays";
    }
}

// A new glissando: offsets 175, -50 and 50, thickness 16, "gliss." in the
// text font at 12; end bar 3 for notes three measures apart, 0 in one; it
// starts at the earlier note whatever the order of selection; the wavy
// command gives wavy; the heads carry the start and end marks.
TEST_F (DynamicsGlissandiTasksTest, GlissandoJoinsTwoNotes)
{
    struct TCase
    {
        int firstBar, firstClock, secondBar, secondClock;
        int command;
        int endBar;
    };
    const TCase cases[] = {
        { 0, 0, 3, 480, GLISSANDO, 3 },
        { 1, 960, 1, 0, GLISSANDO_WAVY, 0 },
    };
    for (const TCase& c : cases)
    {
        CScore score;
        BuildQuarterBars (score, 1, 4);
        TaskFixture::Select (score, 0, c.firstBar, c.firstClock);
        TaskFixture::Select (score, 0, c.secondBar, c.secondClock);
        const bool reversed = c.secondBar * 4000 + c.secondClock < c.firstBar * 4000 + c.firstClock;
        const int startBar = reversed ? c.secondBar : c.firstBar;
        const int startClock = reversed ? c.secondClock : c.firstClock;
        const int endBar = reversed ? c.firstBar : c.secondBar;
        const int endClock = reversed ? c.firstClock : c.secondClock;

        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, c.command, 0); });
        EXPECT_EQ (score.GetUndoText(), "Undo Add Glissando");

        const auto glissandi = ItemsOf (score, 0, startBar, GLISSANDO_OBJ);
        ASSERT_EQ (glissandi.size(), 1u);
        const auto& g = *static_cast<CGlissando*> (glissandi[0]);
        auto* first = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, startBar, startClock));
        auto* second = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, endBar, endClock));
        EXPECT_EQ (g.m_clock, startClock);
        EXPECT_EQ (g.m_endBar, c.endBar);
        EXPECT_EQ (g.m_endSlot, second->m_slot);
        EXPECT_EQ (g.GetPitch(), first->GetPart (0)->m_pitch);
        EXPECT_EQ (g.m_startSPos, first->GetPart (0)->m_sPos);
        EXPECT_EQ (g.m_endSPos, second->GetPart (0)->m_sPos);
        EXPECT_EQ (g.m_startHOffset, 175);
        EXPECT_EQ (g.m_endHOffset, -50);
        EXPECT_EQ (g.m_endVOffset, 50);
        EXPECT_EQ (g.m_lineThickness, 16);
        EXPECT_EQ (g.m_style, c.command == GLISSANDO_WAVY ? CGlissando::WAVY : CGlissando::STRAIGHT);
        EXPECT_EQ (g.GetText(), "gliss.");
        EXPECT_EQ (g.m_font.m_size, 12);
        EXPECT_NE (first->GetPart (0)->m_links & THeadPart::GLISS_OUT, 0);
        EXPECT_NE (second->GetPart (0)->m_links & THeadPart::GLISS_IN, 0);
    }
}

// A chord's selected head is the one joined; a single note joins the next
// note of its voice, and the last note of its voice adds nothing and files
// nothing.
TEST_F (DynamicsGlissandiTasksTest, GlissandoHeadsAndSingleNotes)
{
    {
        CScore score;
        TaskFixture::Build (score, 1, 1,
                            { { 0, 0, 0, QUARTER_NOTE_INDEX, 67 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 76, true },
                              { 0, 0, 480, QUARTER_NOTE_INDEX, 72 } });
        CBarItem* chord = TaskFixture::HeadAt (score, 0, 0, 0);
        auto* raw = static_cast<CRawNote*> (chord);
        ASSERT_EQ (raw->m_numParts, 2);
        int upper = raw->GetPart (0)->m_pitch == 76 ? 0 : 1;
        CSelect::Of (score).AddItem (chord, upper, score.GetTrkBar (0, 0), false);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, GLISSANDO, 0); });
        const auto glissandi = ItemsOf (score, 0, 0, GLISSANDO_OBJ);
        ASSERT_EQ (glissandi.size(), 1u);
        EXPECT_EQ (static_cast<CGlissando*> (glissandi[0])->GetPitch(), 76);
        raw = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
        upper = raw->GetPart (0)->m_pitch == 76 ? 0 : 1;
        EXPECT_NE (raw->GetPart (upper)->m_links & THeadPart::GLISS_OUT, 0);
        EXPECT_EQ (raw->GetPart (1 - upper)->m_links & THeadPart::GLISS_OUT, 0);
    }
    {
        CScore score;
        BuildQuarterBars (score, 1, 1);
        TaskFixture::Select (score, 0, 0, 1440);
        const TaskFixture::TState before = TaskFixture::CaptureUnselected (score);
        DoCommand (gOpenScores, GLISSANDO, 0);
        EXPECT_EQ (score.GetNumUndoTasks(), 0);
        EXPECT_EQ (TaskFixture::CaptureUnselected (score), before);
        EXPECT_TRUE (ItemsOf (score, 0, 0, GLISSANDO_OBJ).empty());
    }
}

// The glissando dialog changes the glissando live; Cancel after several
// changes gives it back byte for byte and files nothing, Done files it.
TEST_F (DynamicsGlissandiTasksTest, GlissandoEditIsLiveAndCancelRestores)
{
    CScore score;
    BuildQuarterBars (score, 1, 1);
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    DoCommand (gOpenScores, GLISSANDO, 0);
    auto* glissando = static_cast<CGlissando*> (ItemsOf (score, 0, 0, GLISSANDO_OBJ).at (0));
    MakeCurrent (score, 0, 0, *glissando);
    const std::vector<std::uint8_t> kept (reinterpret_cast<std::uint8_t*> (glissando),
                                          reinterpret_cast<std::uint8_t*> (glissando) + sizeof (CGlissando));

    bool answer = false;
    gNoteItemDialogLinks.runGlissDlg = [&] (CGlissando& live, CEditGlissTask& task) {
        EXPECT_EQ (&live, glissando);
        live.SetWavy (CGlissando::WAVY);
        live.m_scaleType = 2;
        live.SetText ("port.");
        live.m_flags |= BAR_ITEM_MUTE;
        task.FinishTask();
        return answer;
    };
    const int filed = score.GetNumUndoTasks();
    DoCommand (gOpenScores, EDIT_GLISSANDO, -1);
    EXPECT_EQ (score.GetNumUndoTasks(), filed);
    EXPECT_EQ (std::memcmp (glissando, kept.data(), kept.size()), 0);

    answer = true;
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_GLISSANDO, -1); });
    glissando = static_cast<CGlissando*> (ItemsOf (score, 0, 0, GLISSANDO_OBJ).at (0));
    EXPECT_EQ (glissando->m_style, CGlissando::WAVY);
    EXPECT_EQ (glissando->GetText(), "port.");
}

// An expression changed to play on all tracks moves to the measure's
// bar-level items; the old one stays behind, marked deleted; Undo brings it
// back at its old level.
TEST_F (DynamicsGlissandiTasksTest, ExpressionMovesBetweenLevels)
{
    CScore score;
    BuildQuarterBars (score, 1, 1);
    CBarItem& expression = Insert (score, 0, 0, EXPRESSION_OBJ, CExpression::RECORD_LENGTH, 480, 240, [] (CBarItem& item) {
        auto& e = static_cast<CExpression&> (item);
        e.SetExprKind (CExpression::NO_PLAYBACK);
        e.m_font.m_size = 10;
    });
    MakeCurrent (score, 0, 0, expression);
    gNoteItemDialogLinks.runEditExprDlg = [] (CEditExprTask& task) {
        task.m_attributes.allTracks = 1;
        task.m_attributes.hasText = 1;
        std::strcpy (task.m_attributes.text, "espr.");
        return true;
    };
    const auto barLevel = [&] {
        int count = 0;
        for (CBarItem* item : score.GetBar (0)->GetItems()->GetLiveRecords())
            count += item->m_type == EXPRESSION_OBJ ? 1 : 0;
        return count;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_EXPRESSION, -1); });
    EXPECT_EQ (barLevel(), 1);
    EXPECT_TRUE (ItemsOf (score, 0, 0, EXPRESSION_OBJ).empty()) << "the track's one is marked deleted";

    score.Undo();
    EXPECT_EQ (barLevel(), 0);
    ASSERT_EQ (ItemsOf (score, 0, 0, EXPRESSION_OBJ).size(), 1u);
}

// Each item edit replayed on a note (as "Repeat Last Command" does on
// whatever is current) opens no dialog, changes nothing and files nothing.
TEST_F (DynamicsGlissandiTasksTest, ItemEditsOnANoteDoNothing)
{
    int dialogs = 0;
    gNoteItemDialogLinks.runOttavaDlg = [&] (CAddOttavaTask&) { return ++dialogs > 0; };
    gNoteItemDialogLinks.runGlissDlg = [&] (CGlissando&, CEditGlissTask&) { return ++dialogs > 0; };
    gNoteItemDialogLinks.runBarreDlg = [&] (TBarreSettings&, bool) { return ++dialogs > 0; };
    gNoteItemDialogLinks.runHairpinDlg = [&] (CHairpinTask&) { return ++dialogs > 0; };
    gNoteItemDialogLinks.runDynamicDlg = [&] (CDynamicTask&) { return ++dialogs > 0; };
    gNoteItemDialogLinks.runEditExprDlg = [&] (CEditExprTask&) { return ++dialogs > 0; };

    for (const int command : { CAddOttavaTask::EDIT_OTTAVA_COMMAND, EDIT_GLISSANDO, CBarre::EDIT_BARRE_COMMAND, EDIT_HAIRPIN, EDIT_DYNAMIC, EDIT_EXPRESSION })
    {
        CScore score;
        BuildQuarterBars (score, 1, 1);
        MakeCurrent (score, 0, 0, *TaskFixture::HeadAt (score, 0, 0, 480));
        const TaskFixture::TState before = TaskFixture::Capture (score);
        DoCommand (gOpenScores, command, -1);
        EXPECT_EQ (score.GetNumUndoTasks(), 0) << std::hex << command;
        EXPECT_EQ (TaskFixture::Capture (score), before) << std::hex << command;
    }
    EXPECT_EQ (dialogs, 0);

    // "Repeat Last Command" after a done dynamic edit, with a note current,
    // replays the edit on the note: nothing.
    {
        CScore score;
        BuildQuarterBars (score, 1, 1);
        MakeCurrent (score, 0, 0, AddDynamic (score, 0, 0, 0, FF, 100));
        DoCommand (gOpenScores, EDIT_DYNAMIC, -1);
        ASSERT_EQ (score.GetNumUndoTasks(), 1);
        MakeCurrent (score, 0, 0, *TaskFixture::HeadAt (score, 0, 0, 960));
        const TaskFixture::TState before = TaskFixture::Capture (score);
        DoCommand (gOpenScores, CMD_REPEAT_LAST, -1);
        EXPECT_EQ (score.GetNumUndoTasks(), 1);
        EXPECT_EQ (TaskFixture::Capture (score), before);
        // With the dynamic current again the repeat edits it.
        MakeCurrent (score, 0, 0, DynamicAt (score, 0, 0, 0));
        DoCommand (gOpenScores, CMD_REPEAT_LAST, -1);
        EXPECT_EQ (score.GetNumUndoTasks(), 2);

        // A current item that is no record of the score (a copy, or a
        // record an undo took away) is never taken.
        CDynamic loose = DynamicAt (score, 0, 0, 0);
        score.GetContext().m_pItem = &loose;
        DoCommand (gOpenScores, EDIT_DYNAMIC, -1);
        EXPECT_EQ (score.GetNumUndoTasks(), 2);
    }
    EXPECT_EQ (dialogs, 2) << "only the edits of the real dynamic asked";

    // A dynamic record longer than the edit's copy is refused as well.
    CScore score;
    BuildQuarterBars (score, 1, 1);
    MakeCurrent (score, 0, 0, Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH + 14, 0, 0, [] (CBarItem& item) {
        static_cast<CDynamic&> (item).m_index = FF;
    }));
    const TaskFixture::TState before = TaskFixture::Capture (score);
    DoCommand (gOpenScores, EDIT_DYNAMIC, -1);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TaskFixture::Capture (score), before);
    EXPECT_EQ (dialogs, 2);
}
