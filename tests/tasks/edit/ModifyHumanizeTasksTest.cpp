// "Modify Notes", "Humanize", "Modify Controller" and "Match Hairpin
// Values" through the command router, their dialogs answered by the test
// as their controls would, and Humanize's random draws known in advance.

#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CData.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/CCaptureMidi.h"
#include "support/NoteItemEditing.h"
#include "support/PlayingScore.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CHumanizeTask.h"
#include "tasks/edit/CModifyCtrlTask.h"
#include "tasks/edit/CModifyTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

namespace
{
    // Command numbers passed to DoCommand. The tests send these through the router instead of
    // creating the tasks themselves, so the path from number to dialog to filed undo step is
    // exercised as a whole.
    constexpr int MODIFY_NOTES_ID = 0x2503;
    constexpr int HUMANIZE_ID = 0x2504;
    constexpr int MODIFY_CONTROLLER_ID = 0x2173;
    constexpr int MATCH_HAIRPINS_ID = 0x2175;

    using Settings = TModifyNoteSettings;

    // Throws when no head lies at that clock, so a wrong position ends the test with an exception
    // instead of a null dereference. Look the note up again after a command, as the tests do,
    // rather than relying on a reference taken before undo and redo.
    CRawNote& NoteOf (CScore& score, int bar, int clock)
    {
        CBarItem* item = TaskFixture::HeadAt (score, 0, bar, clock);
        if (item == nullptr)
            throw std::runtime_error ("no note there");
        return reinterpret_cast<CRawNote&> (*item);
    }

    // Quarters on the four beats of one measure (pitch 72).
    void BuildModifyBar (CScore& score)
    {
        std::vector<TaskFixture::TNote> notes;
        // The notes fall on clocks 0, 480, 960 and 1440, which are the positions the tests use to
        // find and select them.
        for (int beat = 0; beat < 4; ++beat)
            notes.push_back ({ 0, 0, beat * 480, QUARTER_NOTE_INDEX, 72 });
        TaskFixture::Build (score, 1, 1, notes);
    }

    // The dialog's Done with these choices.
    void AnswerModify (int property, int operation, int amount, int units)
    {
        // The choices are captured by value because the lambda runs later, inside DoCommand, after
        // this helper has returned. It writes the shared settings first and then hands them to the
        // task; returning true stands for Done.
        gPlaybackEditDialogLinks.runModifyDlg = [=] (CModifyTask& task) {
            gModifyNoteSettings.property = property;
            gModifyNoteSettings.operation = operation;
            // Amounts are stored per property and operation but units per operation alone, so
            // units written for a duration are also there when the same operation is used on a
            // velocity.
            gModifyNoteSettings.amount[property][operation] = static_cast<std::int16_t> (amount);
            gModifyNoteSettings.units[operation] = static_cast<std::int16_t> (units);
            task.TakeSettings (gModifyNoteSettings);
            return true;
        };
    }

    // Humanize's draws, in order; 0 once the list is used up.
    std::deque<int> gScriptedDraws;
    // The amount passed to each draw, in order, recorded even when the scripted list is already
    // empty. This lets a test see how many draws were made and for which limits.
    std::vector<int> gDrawAmounts;

    // Replaces the random source and clears what an earlier script left behind. The scripted
    // numbers are returned as they are, without being held to the amount asked for, so a test can
    // force results outside the range to reach the clamps.
    void ScriptDraws (std::initializer_list<int> draws)
    {
        gScriptedDraws.assign (draws);
        gDrawAmounts.clear();
        gHumanizeDeviation = [] (int amount) {
            gDrawAmounts.push_back (amount);
            if (gScriptedDraws.empty())
                return 0;
            const int d = gScriptedDraws.front();
            gScriptedDraws.pop_front();
            return d;
        };
    }

    // In the amounts given here the second bounds the change of duration and the fourth the change
    // of tempo. A 0 stands for an unticked box.
    void AnswerHumanize (THumanizeAmounts amounts)
    {
        gPlaybackEditDialogLinks.runHumanizeDlg = [=] (CHumanizeTask&) {
            gHumanizeAmounts = amounts;
            return true;
        };
    }

    class ModifyHumanizeTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// The seven operations on the three properties, each one undo step named
// "Modify Notes" that leaves the notes selected; velocities stay within
// 1-127 and the amount of a duration is quarters x 480 + units.
TEST_F (ModifyHumanizeTasksTest, ModifyNotesOperations)
{
    struct TCase
    {
        const char* name;
        int property;
        int operation;
        // Read according to the operation: a percentage for SCALE and SET_LEGATO, quarters for the
        // other duration operations (with units added), and a plain number for velocities.
        int amount;
        int units;
        int before;         // the first note's field before
        int expected;       // and after
    };
    // Several cases land on a limit: 100 + 64 = 164 is held at 127, 40 - 64 = -24 at 1, and 480 -
    // 960 = -480 also at 1, so a duration never reaches 0. Setting 2 quarters and 10 units gives 2
    // x 480 + 10 = 970. Legato 100 over a distance of 960 gives 959, ending one clock before the
    // next note, and legato 50 gives 479.
    const TCase cases[] = {
        { "key on scale 50 of 1", Settings::KEY_ON_VELOCITY, Settings::SCALE, 50, 0, 1, 1 },
        { "key off add 64 to 100", Settings::KEY_OFF_VELOCITY, Settings::ADD, 64, 0, 100, 127 },
        { "key on subtract 64 from 40", Settings::KEY_ON_VELOCITY, Settings::SUBTRACT, 64, 0, 40, 1 },
        { "subtract 0 quarters 240 units from 480", Settings::DURATION, Settings::SUBTRACT, 0, 240, 480, 240 },
        { "set minimum 1 quarter on 100", Settings::DURATION, Settings::SET_MINIMUM, 1, 0, 100, 480 },
        { "set minimum 1 quarter on 700", Settings::DURATION, Settings::SET_MINIMUM, 1, 0, 700, 700 },
        { "set maximum 0 quarters 240 units on 480", Settings::DURATION, Settings::SET_MAXIMUM, 0, 240, 480, 240 },
        { "set 2 quarters 10 units", Settings::DURATION, Settings::SET, 2, 10, 480, 970 },
        { "scale 150 of 480", Settings::DURATION, Settings::SCALE, 150, 0, 480, 720 },
        { "subtract 2 quarters from 480", Settings::DURATION, Settings::SUBTRACT, 2, 0, 480, 1 },
        { "legato 100, next note 960 on", Settings::DURATION, Settings::SET_LEGATO, 100, 0, 480, 959 },
        { "legato 50, next note 960 on", Settings::DURATION, Settings::SET_LEGATO, 50, 0, 480, 479 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The framework has already run SetUp once for this test, so tearing down first keeps the
        // calls paired, and its own TearDown matches the last SetUp. The score is local to the
        // loop body and is therefore destroyed before the next TearDown.
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        BuildModifyBar (score);
        CRawNote& first = NoteOf (score, 0, 0);
        // The legato cases measure to the note at 960: the one at 480 goes.
        NoteOf (score, 0, 480).MarkDeleted();
        THeadPart& head = *first.GetPart (0);
        // The starting value is written straight into the head, so values such as a velocity of 1
        // or a duration of 700 can be tried on the same quarter note.
        if (c.property == Settings::DURATION)
            head.m_clocks = static_cast<std::uint16_t> (c.before);
        else
            (c.property == Settings::KEY_ON_VELOCITY ? head.m_onVelocity : head.m_offVelocity) = static_cast<std::uint8_t> (c.before);
        // The note at 960 is not selected. Its velocity is kept to show that the command leaves
        // notes outside the selection alone.
        const int otherVelocity = NoteOf (score, 0, 960).GetPart (0)->m_onVelocity;
        TaskFixture::Select (score, 0, 0, 0);
        AnswerModify (c.property, c.operation, c.amount, c.units);

        const auto modify = [&] { DoCommand (gOpenScores, MODIFY_NOTES_ID, -1); };
        // Two cases leave the value as it was: scaling 1 by 50 and a minimum of 480 on 700. They
        // run the command without the undo and redo comparison, but the undo text below is still
        // checked, so a step is expected even when no value changes.
        if (c.before != c.expected)
            TaskFixture::ExpectUndoRedoExact (score, modify);
        else
            modify();
        EXPECT_EQ (score.GetUndoText(), "Undo Modify Notes");
        const THeadPart& after = *NoteOf (score, 0, 0).GetPart (0);
        const int value = c.property == Settings::DURATION ? after.m_clocks
                        : (c.property == Settings::KEY_ON_VELOCITY ? after.m_onVelocity : after.m_offVelocity);
        EXPECT_EQ (value, c.expected);
        EXPECT_TRUE (after.IsSelected());
        EXPECT_EQ (NoteOf (score, 0, 960).GetPart (0)->m_onVelocity, otherVelocity) << "an unselected note changed";
    }
}

// "Set Legato" 999 over a distance of 4000 clocks (in an 8/1 measure)
// would overflow the 16-bit duration: it is held at 32767.
TEST_F (ModifyHumanizeTasksTest, SetLegatoIsHeldWithinTheDuration)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 480, QUARTER_NOTE_INDEX, 74 } });
    // The measure is lengthened to 7680 clocks, sixteen quarters, before the second note is moved,
    // so that its new clock 4000 lies inside the measure.
    score.GetBar (0)->m_meter.m_barClocks = 7680;
    NoteOf (score, 0, 480).m_clock = 4000;
    TaskFixture::Select (score, 0, 0, 0);
    // 999 percent of 4000 is 39960, well above the limit of 32767 expected below.
    AnswerModify (Settings::DURATION, Settings::SET_LEGATO, 999, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, MODIFY_NOTES_ID, -1); });
    EXPECT_EQ (NoteOf (score, 0, 0).GetPart (0)->m_clocks, 32767);
}

// The dialog's amount: quarters and units for a duration, a subtraction
// negated, percentages alone; the start values fill an unused table.
TEST_F (ModifyHumanizeTasksTest, ModifyDialogAmounts)
{
    // A separate settings object is used, so the shared settings that the dialogs write stay
    // untouched.
    TModifyNoteSettings settings;
    settings.FillStartValues();
    EXPECT_EQ (settings.amount[Settings::DURATION][Settings::SCALE], 100);
    EXPECT_EQ (settings.amount[Settings::KEY_ON_VELOCITY][Settings::SET], 80);
    EXPECT_EQ (settings.amount[Settings::KEY_OFF_VELOCITY][Settings::SET], 64);
    EXPECT_EQ (settings.amount[Settings::KEY_OFF_VELOCITY][Settings::SET_MINIMUM], 40);
    settings.property = Settings::DURATION;
    settings.operation = Settings::SUBTRACT;
    settings.amount[Settings::DURATION][Settings::SUBTRACT] = 1;
    // The test sets just the quarters. The 240 units come from the start values, giving 1 x 480 +
    // 240 = 720, negated because the operation is a subtraction.
    EXPECT_EQ (settings.GetTaskAmount(), -(480 + 240));
    settings.operation = Settings::SET_LEGATO;
    // The legato percentage comes back as it is, although the property is still a duration: it is
    // neither multiplied by 480 nor increased by units.
    EXPECT_EQ (settings.GetTaskAmount(), 100);
    settings.property = Settings::KEY_ON_VELOCITY;
    settings.operation = Settings::ADD;
    // For a velocity the start value 64 is returned directly, with no quarters or units involved.
    EXPECT_EQ (settings.GetTaskAmount(), 64);
}

// Without the dialog "Modify Notes" and "Humanize" file nothing.
TEST_F (ModifyHumanizeTasksTest, WithoutTheirDialogsNothingIsFiled)
{
    CScore score;
    BuildModifyBar (score);
    // A note is selected so that an empty selection cannot be the reason why "Modify Notes" and
    // "Humanize" file nothing.
    TaskFixture::Select (score, 0, 0, 0);
    const TaskFixture::TState before = TaskFixture::Capture (score);
    // The entries emptied, as before start-up installs the dialogs.
    gPlaybackEditDialogLinks.runModifyDlg = nullptr;
    gPlaybackEditDialogLinks.runHumanizeDlg = nullptr;
    gPlaybackEditDialogLinks.runModifyCtrlDlg = nullptr;
    // "Modify Controller" is run as well, with its dialog entry emptied like the other two.
    for (const int id : { MODIFY_NOTES_ID, HUMANIZE_ID, MODIFY_CONTROLLER_ID })
        DoCommand (gOpenScores, id, -1);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (before == TaskFixture::Capture (score));
}

// The program's own draw for an amount of 1 gives only -1 and 0, for 3 the
// six values from -3 to 2.
TEST_F (ModifyHumanizeTasksTest, RandomDeviationStaysWithinItsAmount)
{
    for (const int amount : { 1, 3 })
    {
        std::set<int> seen;
        // With at most six possible values, 400 evenly spread draws make it extremely unlikely
        // that one of them stays unseen.
        for (int i = 0; i < 400; ++i)
            seen.insert (RandomDeviation (amount));
        // The set is sorted, so its first and last elements are the extremes. Together with the
        // size of 2 x amount this shows that no value between them is missing: for 3 they are -3,
        // -2, -1, 0, 1 and 2.
        EXPECT_EQ (*seen.begin(), -amount);
        EXPECT_EQ (*seen.rbegin(), amount - 1);
        EXPECT_EQ (seen.size(), static_cast<std::size_t> (2 * amount));
    }
    // An amount of 0 has to be handled apart, since the range from -amount to amount - 1 would be
    // empty.
    EXPECT_EQ (RandomDeviation (0), 0);
}

// Known draws: a duration of 5 with -9 becomes 1, a velocity of 126 with +9
// becomes 127, an offset keeps within its field; each head of a chord gets
// its own draws; an unticked amount draws nothing.
TEST_F (ModifyHumanizeTasksTest, HumanizeHeadsWithKnownDraws)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 76, true } });
    CRawNote& chord = NoteOf (score, 0, 0);
    // The second note was built with the chord flag at the same clock, so both must be heads of
    // one note before GetPart (1) may be used.
    ASSERT_EQ (chord.m_numParts, 2);
    // The first head starts close to its limits so that each draw pushes it over one; the second
    // starts well inside them so that its draws show up unclamped.
    chord.GetPart (0)->m_clocks = 5;
    chord.GetPart (0)->m_onVelocity = 126;
    chord.GetPart (0)->m_offsetTime = 32760;
    chord.GetPart (1)->m_clocks = 300;
    chord.GetPart (1)->m_onVelocity = 60;
    chord.GetPart (1)->m_offsetTime = 0;
    TaskFixture::Select (score, 0, 0, 0);
    AnswerHumanize ({ 10, 10, 10, 0 });
    // The draws are used up head by head, in the order offset, duration, velocity. First head:
    // 32760 + 9 = 32769 is held at 32767, 5 - 9 = -4 at 1, and 126 + 9 = 135 at 127. Second head:
    // 0 - 3 = -3, 300 + 4 = 304 and 60 - 5 = 55. Changing the order of drawing in the task would
    // break these expectations.
    ScriptDraws ({ 9, -9, 9, -3, 4, -5 });

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, HUMANIZE_ID, -1); });
    EXPECT_EQ (score.GetUndoText(), "Undo Humanize");
    const CRawNote& after = NoteOf (score, 0, 0);
    EXPECT_EQ (after.GetPart (0)->m_offsetTime, 32767);
    EXPECT_EQ (after.GetPart (0)->m_clocks, 1);
    EXPECT_EQ (after.GetPart (0)->m_onVelocity, 127);
    EXPECT_EQ (after.GetPart (1)->m_offsetTime, -3);
    EXPECT_EQ (after.GetPart (1)->m_clocks, 304);
    EXPECT_EQ (after.GetPart (1)->m_onVelocity, 55);
    // Three draws for each of the two heads, all with the limit 10. No entry of 0 appears, so the
    // fourth amount asked for no draw.
    EXPECT_EQ (gDrawAmounts, (std::vector<int> { 10, 10, 10, 10, 10, 10 }));
}

// A head humanized past the next note of its staff and voice ends one
// clock before it; the tempo marks of the range's first track move by whole
// beats and stay within 10.00-300.00 beats per minute.
TEST_F (ModifyHumanizeTasksTest, HumanizeClipsHeadsAndBoundsTempos)
{
    struct TCase
    {
        int tempo;
        int draw;
        int expected;
    };
    // Tempos are in hundredths of a beat per minute while draws are whole beats. 12.00 - 4 = 8.00
    // is raised to 10.00, 300.00 + 999 is held at 300.00, and 120.00 + 3 gives 123.00.
    const TCase cases[] = { { 1200, -4, 1000 }, { 30000, 999, 30000 }, { 12000, 3, 12300 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.tempo);
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        BuildModifyBar (score);
        // The tempo item is built inside this byte buffer, so the buffer has to stay alive while
        // the item is filled in and added to the measure.
        RawItems::TBytes record = RawItems::Record (TEMPO_OBJ, CTempo::RECORD_LENGTH, 0, 0);
        auto& made = static_cast<CTempo&> (RawItems::Item (record));
        made.InitTempo (c.tempo, QUARTER_NOTE_INDEX, false);
        made.m_displayedValue = static_cast<std::uint16_t> (c.tempo);
        ASSERT_NE (score.GetBar (0)->AddBarItem (made), nullptr);
        // The note alone is selected. The tempo mark is changed because it lies in the range being
        // humanized, not because it was selected itself.
        TaskFixture::Select (score, 0, 0, 0);
        AnswerHumanize ({ 0, 100, 0, 4 });
        // With the offset and velocity amounts at 0, the head takes one draw, for its duration,
        // and the tempo takes the next. The head comes first: 480 + 90 = 570 would pass the note
        // at 480, so the duration is cut to 479.
        ScriptDraws ({ 90, c.draw });

        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, HUMANIZE_ID, -1); });
        EXPECT_EQ (NoteOf (score, 0, 0).GetPart (0)->m_clocks, 479);
        CTempo* after = nullptr;
        // The mark is searched for among the live records after undo and redo instead of being
        // read through the reference used to build it.
        for (CBarItem* item : score.GetBar (0)->GetItems()->GetLiveRecords())
            if (item->m_type == TEMPO_OBJ)
                after = static_cast<CTempo*> (item);
        ASSERT_NE (after, nullptr);
        EXPECT_EQ (after->m_displayedValue, c.expected);
    }
}

// The controller value change: set, scale rounded, add and subtract, always
// within 0-127.
TEST_F (ModifyHumanizeTasksTest, ControllerValueChange)
{
    struct TCase
    {
        int operation;
        int amount;
        int value;
        int expected;
    };
    // 99 scaled by 150 percent is 148.5 and is held at 127, while 1 scaled the same way is 1.5 and
    // gives 1. Subtracting 20 from 10 and adding -127 to 5 both fall below zero and give 0.
    const TCase cases[] = {
        { TModifyCtrlSettings::SCALE_VALUE, 150, 99, 127 }, { TModifyCtrlSettings::SCALE_VALUE, 150, 1, 1 },
        { TModifyCtrlSettings::SCALE_VALUE, 10, 100, 10 },  { TModifyCtrlSettings::SUBTRACT_AMOUNT, 20, 10, 0 },
        { TModifyCtrlSettings::ADD_AMOUNT, -127, 5, 0 },    { TModifyCtrlSettings::SET_VALUE, 90, 3, 90 },
    };
    for (const TCase& c : cases)
    {
        TModifyCtrlSettings settings;
        settings.operation = c.operation;
        // All four amount fields get the same number, so the operation alone decides how it is
        // applied.
        settings.setValue = settings.addAmount = settings.subtractAmount = settings.scalePercent = c.amount;
        EXPECT_EQ (settings.ChangeValue (c.value), c.expected) << c.operation << " " << c.amount << " on " << c.value;
    }
}

// Controller data, a pedal and a symbol on controller 64 moved to 11 and
// scaled; with neither box ticked nothing changes and nothing is filed
// that differs; a controller dynamic on 64 follows even without
// "Reassign controller".
TEST_F (ModifyHumanizeTasksTest, ModifyControllerOnDataPedalsAndSymbols)
{
    // The second pass leaves both boxes unticked with the same controllers and percentage filled
    // in, which shows that the boxes, and not the numbers, decide what happens to the data, pedal
    // and symbol.
    for (const bool boxes : { true, false })
    {
        SCOPED_TRACE (boxes);
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        BuildModifyBar (score);
        using NoteItemEditing::Insert;
        // The items sit at rising clocks and slots in one measure, and each is set to controller
        // 64, the source controller answered in the dialog below.
        Insert (score, 0, 0, CONTROLLER_OBJ, CData::RECORD_LENGTH, 240, 0, [] (CBarItem& item) {
            static_cast<CData&> (item).SetData (64, 100);
        });
        Insert (score, 0, 0, PEDAL_OBJ, static_cast<int> (sizeof (CPedal)), 480, 256, [] (CBarItem& item) {
            auto& pedal = static_cast<CPedal&> (item);
            CPedal::Ops::SetPlayValue (pedal, 0, 64);
            pedal.m_playback.m_ctrlValue[0] = 80;
        });
        Insert (score, 0, 0, SYMBOL_OBJ, CSymbol::RECORD_LENGTH, 960, 512, [] (CBarItem& item) {
            auto& symbol = static_cast<CSymbol&> (item);
            CSymbol::Ops::SetPlayValue (symbol, 0, 64);
            symbol.m_playback.m_ctrlValue[0] = 2;
        });
        Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 1440, 768, [] (CBarItem& item) {
            auto& dynamic = static_cast<CDynamic&> (item);
            // The play type makes this dynamic act on a controller, which is what brings its
            // m_ctrl within reach of the command.
            dynamic.m_playType = CDynamic::PLAY_CONTROLLER;
            dynamic.m_ctrl = 64;
        });
        // The items are looked up by type after all insertions; at (0) throws if one of them was
        // not inserted.
        for (TItemType type : { CONTROLLER_OBJ, PEDAL_OBJ, SYMBOL_OBJ, DYNAMIC_OBJ })
            CSelect::Of (score).AddItem (NoteItemEditing::ItemsOf (score, 0, 0, type).at (0), CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);

        // The answer is given while the command runs, so the flag is captured by value. The new
        // controller 11 is set even when reassigning is off, and the dynamic still takes it.
        gPlaybackEditDialogLinks.runModifyCtrlDlg = [=] {
            gModifyCtrlSettings.reassign = boxes;
            gModifyCtrlSettings.modifyValue = boxes;
            gModifyCtrlSettings.sourceController = 64;
            gModifyCtrlSettings.newController = 11;
            gModifyCtrlSettings.operation = TModifyCtrlSettings::SCALE_VALUE;
            gModifyCtrlSettings.scalePercent = 150;
            return true;
        };
        // There is a change to undo even with both boxes unticked, because the dynamic moves from
        // 64 to 11 in both passes.
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, MODIFY_CONTROLLER_ID, -1); });
        EXPECT_EQ (score.GetUndoText(), "Undo Modify Controller");

        const auto& items = NoteItemEditing::ItemsOf;
        const auto& d = *static_cast<CData*> (items (score, 0, 0, CONTROLLER_OBJ).at (0));
        const auto& p = *static_cast<CPedal*> (items (score, 0, 0, PEDAL_OBJ).at (0));
        const auto& s = *static_cast<CSymbol*> (items (score, 0, 0, SYMBOL_OBJ).at (0));
        const auto& dyn = *static_cast<CDynamic*> (items (score, 0, 0, DYNAMIC_OBJ).at (0));
        EXPECT_EQ (d.GetData1(), boxes ? 11 : 64);
        // Scaled by 150 percent, 100 becomes 150 and is held at 127. The pedal's 80 becomes 120
        // and the symbol's 2 becomes 3, both within range.
        EXPECT_EQ (d.GetData2Byte(), boxes ? 127 : 100);
        EXPECT_EQ (CPedal::Ops::GetPlayController (p, 0), boxes ? 11 : 64);
        EXPECT_EQ (p.m_playback.m_ctrlValue[0], boxes ? 120 : 80);
        EXPECT_EQ (CSymbol::Ops::GetPlayController (s, 0), boxes ? 11 : 64);
        EXPECT_EQ (s.m_playback.m_ctrlValue[0], boxes ? 3 : 2);
        EXPECT_EQ (dyn.m_ctrl, 11);
        EXPECT_FALSE (d.IsSelected()) << "walked items are deselected";
    }
}

// A selected hairpin between p and ff takes its start and end levels from
// them; the command is enabled only while a hairpin is selected.
TEST_F (ModifyHumanizeTasksTest, MatchHairpinValuesFromTheDynamicsAround)
{
    CScore score;
    BuildModifyBar (score);
    using NoteItemEditing::Insert;
    // Returns a set-up function for Insert that carries its own copies of the kind and level, so
    // one helper serves both dynamics.
    const auto dynamicOf = [] (int kind, int value) {
        return [=] (CBarItem& item) {
            auto& d = static_cast<CDynamic&> (item);
            d.m_index = static_cast<std::int16_t> (kind);
            d.m_value = static_cast<std::int16_t> (value);
            d.m_playType = CDynamic::PLAY_VELOCITY;
            d.m_ctrl = CDynamic::DEFAULT_CONTROLLER;
        };
    };
    Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 0, 0, dynamicOf (3, 40));
    // The hairpin runs from slot 256 to slot 700, between the dynamics at slots 0 and 768, so one
    // lies before its start and the other after its end.
    Insert (score, 0, 0, HAIRPIN_OBJ, CHairpin::RECORD_LENGTH, 480, 256, [] (CBarItem& item) {
        auto& h = static_cast<CHairpin&> (item);
        h.m_hairpinType = CHairpin::CRESCENDO;
        h.m_endSlot = 700;
        h.m_font.m_size = 10;
        // Fills the hairpin's values with defaults, which the command then has to replace with the
        // levels of its neighbours.
        h.SetDefaultValues();
    });
    Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 1440, 768, dynamicOf (7, 110));
    CSelect::Of (score).AddItem (NoteItemEditing::ItemsOf (score, 0, 0, HAIRPIN_OBJ).at (0), CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);

    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, MATCH_HAIRPINS_ID, -1); });
    EXPECT_EQ (score.GetUndoText(), "Undo Match Hairpin Values");
    const auto& after = *static_cast<CHairpin*> (NoteItemEditing::ItemsOf (score, 0, 0, HAIRPIN_OBJ).at (0));
    // The first value is the level at the start and the last the level at the end: 40 from the
    // dynamic before and 110 from the one after. The values between them are not checked here.
    EXPECT_EQ (after.m_values[0], 40);
    EXPECT_EQ (after.m_values[CHairpin::NUM_VALUES - 1], 110);
}

// After "Modify Notes" the notes sound at their new velocity and end at
// their new length.
TEST_F (ModifyHumanizeTasksTest, ModifiedNotesAreHeard)
{
    CScore score;
    BuildModifyBar (score);
    // Selected once for both commands: "Modify Notes" leaves its notes selected, so the second run
    // finds the same four.
    for (const int clock : { 0, 480, 960, 1440 })
        TaskFixture::Select (score, 0, 0, clock);
    AnswerModify (Settings::KEY_ON_VELOCITY, Settings::SET, 33, 0);
    DoCommand (gOpenScores, MODIFY_NOTES_ID, -1);
    // 0 quarters and 120 units make a duration of 120 clocks, while the notes still start 480
    // clocks apart. The gaps keep each note's end clear of the next note's start.
    AnswerModify (Settings::DURATION, Settings::SET, 0, 120);
    DoCommand (gOpenScores, MODIFY_NOTES_ID, -1);

    PlayingScore::TimeBars (score, 12000);
    PlayingScore::PlayTrack (*score.GetTrack (0), 2, 0);
    gPlayState = 1;
    // Set up before the player starts, so that the first events are captured too.
    CCaptureMidi hub;
    gScorePlayer.StartAt (&score, TPlayerRange {}, 0, 0, 0, false, true);
    for (int t = 0; t < 2400; ++t)
    {
        // Events are packed ahead before the due ones are played; in the opposite order a turn
        // could find nothing prepared yet.
        gScorePlayer.Pack (480);
        gScorePlayer.PlayDueEvents();
    }
    // The global player was given the address of this test's local score, so it is reset before
    // that score goes out of scope.
    gScorePlayer.Reset();
    const auto ons = hub.WithStatus (0x90, true);
    ASSERT_EQ (ons.size(), 4u);
    // In a note-on message the third byte is the velocity, which must be the 33 set by the first
    // command.
    for (const auto& on : ons)
        EXPECT_EQ (on.bytes[2], 33) << "tick " << on.tick;
    const auto offs = hub.WithStatus (0x80, true);
    // Guards the call to front () below, which must not be made on an empty list.
    ASSERT_GE (offs.size(), 1u);
    // The first note ends long before the second begins, so the earliest note-off belongs to the
    // earliest note-on and their distance is the length heard.
    EXPECT_EQ (offs.front().tick - ons.front().tick, 120);
}
