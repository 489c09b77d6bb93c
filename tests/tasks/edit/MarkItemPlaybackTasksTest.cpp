// "Edit Mark" and "Edit Playback": the dialogs answered by the test as
// their controls would, the change-all walks over the track and the score,
// the track's default playback table, and the edits replayed on an item
// they do not fit.

#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/NotesMenuDispatch.h"
#include "commands/OpenScores.h"
#include "items/CBend.h"
#include "items/CDynamic.h"
#include "items/CSlur.h"
#include "items/CSymbol.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CAddTieTask.h"
#include "tasks/edit/CEditMarkTask.h"
#include "tasks/edit/CEditPlaybackTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int EDIT_SYMBOL_PLAYBACK = 0x3312;
    constexpr int EDIT_SLUR_PLAYBACK = 0x3310;
    constexpr int EDIT_BEND_PLAYBACK = 0x3302;
    constexpr int STACCATO_LIKE = 20;
    constexpr int OTHER_ARTICULATION = 21;
    constexpr int MARKS_AREA = 3;
    constexpr int FERMATA = 39;

    using NoteItemEditing::Insert;
    using NoteItemEditing::ItemsOf;
    using NoteItemEditing::MakeCurrent;

    // Quarters on beats 1 and 3 of every measure of every track.
    void BuildMarkBars (CScore& score, int tracks, int bars)
    {
        std::vector<TaskFixture::TNote> notes;
        for (int t = 0; t < tracks; ++t)
            for (int b = 0; b < bars; ++b)
                for (const int clock : { 0, 960 })
                    notes.push_back ({ t, b, clock, QUARTER_NOTE_INDEX, 72 });
        TaskFixture::Build (score, tracks, bars, notes);
    }

    CRawHead& MarkedHeadOf (CScore& score, int track, int bar, int clock)
    {
        CBarItem* item = TaskFixture::HeadAt (score, track, bar, clock);
        if (item == nullptr)
            throw std::runtime_error ("no note there");
        return reinterpret_cast<CRawHead&> (*item);
    }

    // A mark of a code added behind the note's marks.
    void AddNoteMark (CScore& score, int track, int bar, int clock, int code, const std::function<void (TNoteMark&)>& shape = {})
    {
        TNoteMark mark = TNoteMark::Make();
        mark.m_code = static_cast<std::uint8_t> (code);
        mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (code));
        if (shape)
            shape (mark);
        if (MarkedHeadOf (score, track, bar, clock).AddMark (*score.GetTrkBar (track, bar)->GetItems(), mark) == nullptr)
            throw std::runtime_error ("the mark was not added");
    }

    // A double-click on mark index of the note, as the page view reports it.
    void DoubleClickMark (CScore& score, int track, int bar, int clock, int index)
    {
        CRawHead& note = MarkedHeadOf (score, track, bar, clock);
        MakeCurrent (score, track, bar, note);
        gHitPart = index;
        gCommandLinks.getHitPart = [] { return MARKS_AREA; };
        EditNoteMarks (note);
    }

    // A symbol of one glyph with a playback record.
    void AddSymbol (CScore& score, int track, int bar, int clock, std::uint16_t glyph)
    {
        Insert (score, track, bar, SYMBOL_OBJ, CSymbol::RECORD_LENGTH, clock, clock / 2, [glyph] (CBarItem& item) {
            auto& symbol = static_cast<CSymbol&> (item);
            symbol.m_data = glyph;
            symbol.SetFlag (CSymbol::MUSIC_CHAR, true);
            symbol.m_font.m_size = 20;
        });
    }

    CSymbol& SymbolAt (CScore& score, int track, int bar, int clock)
    {
        for (CBarItem* item : ItemsOf (score, track, bar, SYMBOL_OBJ))
            if (item->m_clock == clock)
                return *static_cast<CSymbol*> (item);
        throw std::runtime_error ("no symbol there");
    }

    class MarkItemPlaybackTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// "Change all in score" gives every mark of the kind its playback record
// and writes that kind's default in every track; marks of other kinds and
// the other defaults stay. One Undo gives it all back.
TEST_F (MarkItemPlaybackTasksTest, ArticulationChangeAllInScore)
{
    for (const int scope : { TMarkEditRecord::SCOPE_MARK, TMarkEditRecord::SCOPE_TRACK, TMarkEditRecord::SCOPE_SCORE })
    {
        SCOPED_TRACE (scope);
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        BuildMarkBars (score, 2, 2);
        AddNoteMark (score, 0, 0, 0, STACCATO_LIKE);
        AddNoteMark (score, 0, 1, 960, STACCATO_LIKE);
        AddNoteMark (score, 0, 1, 0, OTHER_ARTICULATION);
        AddNoteMark (score, 1, 0, 960, STACCATO_LIKE);
        const int entry = TNoteMark::GetArticulation (STACCATO_LIKE);
        const TPlayback otherDefault = score.GetTrack (1)->m_articulationMap.m_entries[entry + 1];

        gPlaybackEditDialogLinks.runEditMarkDlg = [scope] (CEditMarkTask& task) {
            task.GetMark()->m_playback.m_velValue = 55;
            task.GetMark()->m_playback.m_flags |= TPlayback::VELOCITY_FLAG;
            task.m_record.scope = scope;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoubleClickMark (score, 0, 0, 0, 0); });
        EXPECT_EQ (score.GetUndoText(), "Undo Edit Mark");

        EXPECT_EQ (MarkedHeadOf (score, 0, 0, 0).GetMark (0)->m_playback.m_velValue, 55);
        EXPECT_EQ (MarkedHeadOf (score, 0, 1, 960).GetMark (0)->m_playback.m_velValue, scope >= 1 ? 55 : 0);
        EXPECT_EQ (MarkedHeadOf (score, 1, 0, 960).GetMark (0)->m_playback.m_velValue, scope == 2 ? 55 : 0);
        EXPECT_EQ (MarkedHeadOf (score, 0, 1, 0).GetMark (0)->m_playback.m_velValue, 0) << "another kind";
        EXPECT_EQ (score.GetTrack (0)->m_articulationMap.m_entries[entry].m_velValue, scope >= 1 ? 55 : 0);
        EXPECT_EQ (score.GetTrack (1)->m_articulationMap.m_entries[entry].m_velValue, scope == 2 ? 55 : 0);
        EXPECT_EQ (std::memcmp (&score.GetTrack (1)->m_articulationMap.m_entries[entry + 1], &otherDefault, sizeof (TPlayback)), 0);
    }
}

// A trill edited with "Change all in track" gives the track's other trills
// its settings, not those of another track, and leaves the default table.
// Changing only its acceleration keeps the heads its playing added; a new
// interval takes them away and the first head reaches where they ended.
TEST_F (MarkItemPlaybackTasksTest, TrillSettingsAndAddedHeads)
{
    struct TCase
    {
        const char* name;
        bool newInterval;
        int heads;          // of the edited note afterwards
        int firstClocks;    // its first head's length afterwards
    };
    const TCase cases[] = { { "acceleration only", false, 2, 100 }, { "interval", true, 1, 480 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        TaskFixture::Build (score, 2, 1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 74, true },
                                           { 0, 0, 960, QUARTER_NOTE_INDEX, 72 }, { 1, 0, 0, QUARTER_NOTE_INDEX, 72 } });
        auto& chord = reinterpret_cast<CRawNote&> (MarkedHeadOf (score, 0, 0, 0));
        ASSERT_EQ (chord.m_numParts, 2);
        chord.GetPart (0)->m_clocks = 100;
        THeadPart& added = *chord.GetPart (1);
        added.m_flags |= THeadPart::HIDDEN;
        added.m_offsetTime = 360;
        added.m_clocks = 120;
        for (const auto& [track, clock] : { std::pair { 0, 0 }, std::pair { 0, 960 }, std::pair { 1, 0 } })
            AddNoteMark (score, track, 0, clock, TNoteMark::CODE_MAJOR_TRILL, [] (TNoteMark& m) {
                m.m_trill.interval = 1;
                m.m_trill.clocks = 60;
                m.m_trill.style = 0x20;
            });
        const TSoundMap mapBefore = score.GetTrack (0)->m_articulationMap;

        gPlaybackEditDialogLinks.runTrillDlg = [&c] (CEditMarkTask& task) {
            EXPECT_EQ (task.m_record.trill.interval, 1);
            EXPECT_EQ (task.m_record.trill.rate, 2);
            EXPECT_EQ (task.m_record.trill.rateClocks, 60);
            task.m_record.trill.acceleration = 3;
            if (c.newInterval)
                task.m_record.trill.interval = 0;
            task.m_record.playback.m_velValue = 9;
            task.m_record.scope = TMarkEditRecord::SCOPE_TRACK;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoubleClickMark (score, 0, 0, 0, 0); });

        const auto& edited = reinterpret_cast<CRawNote&> (MarkedHeadOf (score, 0, 0, 0));
        EXPECT_EQ (edited.m_numParts, c.heads);
        EXPECT_EQ (edited.GetPart (0)->m_clocks, c.firstClocks);
        const TNoteMark& same = *MarkedHeadOf (score, 0, 0, 960).GetMark (0);
        EXPECT_EQ (same.m_trill.style, 0x23);
        EXPECT_EQ (same.m_trill.interval, c.newInterval ? 0 : 1);
        EXPECT_EQ (same.m_playback.m_velValue, 9);
        EXPECT_EQ (MarkedHeadOf (score, 1, 0, 0).GetMark (0)->m_trill.style, 0x20) << "another track";
        EXPECT_EQ (std::memcmp (&score.GetTrack (0)->m_articulationMap, &mapBefore, sizeof (TSoundMap)), 0);
    }
}

// A trill played at another interval takes the ornament's added heads away
// from every note of its tie chain, into the next measure.
TEST_F (MarkItemPlaybackTasksTest, NewTrillIntervalClearsTheWholeTieChain)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 1440, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 1440, QUARTER_NOTE_INDEX, 74, true },
                                       { 0, 1, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 0, QUARTER_NOTE_INDEX, 74, true } });
    TaskFixture::Select (score, 0, 0, 1440);
    auto* tie = new CAddTieTask;
    tie->CommandTask (&score, "Add Tie", 9584, 0);
    score.DoTask (tie);
    CSelect::Of (score).DeselectItems();
    // Each note of the chain carries a head its last playing added.
    for (const auto& [bar, clock] : { std::pair { 0, 1440 }, std::pair { 1, 0 } })
    {
        auto& note = reinterpret_cast<CRawNote&> (MarkedHeadOf (score, 0, bar, clock));
        ASSERT_EQ (note.m_numParts, 2) << bar;
        const int low = note.GetPart (0)->m_pitch == 72 ? 0 : 1;
        ASSERT_NE (note.GetPart (low)->m_links & (THeadPart::TIE_OUT | THeadPart::TIE_IN), 0) << bar;
        THeadPart& added = *note.GetPart (1 - low);
        added.m_flags |= THeadPart::HIDDEN;
        added.m_offsetTime = 240;
        added.m_clocks = 200;
        note.GetPart (low)->m_clocks = 100;
    }
    AddNoteMark (score, 0, 0, 1440, TNoteMark::CODE_MAJOR_TRILL, [] (TNoteMark& m) { m.m_trill.interval = 1; });
    gPlaybackEditDialogLinks.runTrillDlg = [] (CEditMarkTask& task) {
        task.m_record.trill.interval = 0;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoubleClickMark (score, 0, 0, 1440, 0); });
    for (const auto& [bar, clock] : { std::pair { 0, 1440 }, std::pair { 1, 0 } })
    {
        const auto& note = reinterpret_cast<CRawNote&> (MarkedHeadOf (score, 0, bar, clock));
        EXPECT_EQ (note.m_numParts, 1) << bar;
        EXPECT_EQ (note.GetPart (0)->m_clocks, 440) << bar;
    }
}

// A mordent given a form becomes kind 5; without one, "lower" makes it 4.
TEST_F (MarkItemPlaybackTasksTest, MordentKindFollowsItsForm)
{
    struct TCase
    {
        int form;
        bool lower;
        int kind;
    };
    for (const TCase& c : { TCase { 2, false, 5 }, TCase { 0, true, 4 } })
    {
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        BuildMarkBars (score, 1, 1);
        AddNoteMark (score, 0, 0, 0, 3);
        gPlaybackEditDialogLinks.runMordentDlg = [c] (CEditMarkTask& task) {
            EXPECT_TRUE (task.m_record.mordent.isMordent);
            task.m_record.mordent.form = c.form;
            task.m_record.mordent.lower = c.lower;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoubleClickMark (score, 0, 0, 0, 0); });
        const TNoteMark& mark = *MarkedHeadOf (score, 0, 0, 0).GetMark (0);
        EXPECT_EQ (mark.m_code, c.kind) << c.form;
        EXPECT_EQ (mark.GetPlayType(), c.form);
    }
}

// The fermata dialog's Done: the pause is written back as given up to 255
// and held there above it (300 would wrap to 44 in its byte); "Play" is the
// pause bit alone.
TEST_F (MarkItemPlaybackTasksTest, FermataPauseAndPlay)
{
    struct TCase
    {
        int pause;
        bool play;
        int stored;
    };
    for (const TCase& c : { TCase { 25, true, 25 }, TCase { 300, true, 255 }, TCase { 40, false, 40 } })
    {
        SCOPED_TRACE (c.pause);
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        BuildMarkBars (score, 1, 1);
        AddNoteMark (score, 0, 0, 0, FERMATA, [] (TNoteMark& m) { m.m_playback.m_flags = 0xFF; });
        gPlaybackEditDialogLinks.runFermataDlg = [c] (CEditMarkTask& task) {
            task.ApplyFermata (c.play, c.pause, task.GetMark()->GetKindValue());
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoubleClickMark (score, 0, 0, 0, 0); });
        const TNoteMark& mark = *MarkedHeadOf (score, 0, 0, 0).GetMark (0);
        EXPECT_EQ (mark.m_playback.m_pauseValue, c.stored);
        EXPECT_EQ (mark.m_playback.m_flags, c.play ? TPlayback::PAUSE_FLAG : 0);
    }
}

// A hit that names no mark of the note (the page view's "whole item"
// value, or past its marks), a cancelled dialog, or a current item that is
// no note: the dialog is not run or its answer changes nothing, and nothing
// is filed.
TEST_F (MarkItemPlaybackTasksTest, MarkEditsOnBadHitsFileNothing)
{
    CScore score;
    BuildMarkBars (score, 1, 1);
    AddNoteMark (score, 0, 0, 0, STACCATO_LIKE);
    int runs = 0;
    bool answer = true;
    gPlaybackEditDialogLinks.runEditMarkDlg = [&] (CEditMarkTask& task) {
        ++runs;
        task.GetMark()->m_playback.m_velValue = 99;
        return answer;
    };
    const TaskFixture::TState before = TaskFixture::Capture (score);
    DoubleClickMark (score, 0, 0, 0, -0x7FFF);
    EXPECT_TRUE (before == TaskFixture::Capture (score));
    DoubleClickMark (score, 0, 0, 0, 1);
    EXPECT_EQ (runs, 0);
    answer = false;
    DoubleClickMark (score, 0, 0, 0, 0);
    EXPECT_EQ (runs, 1);

    // Replayed with a dynamic as the current item.
    answer = true;
    Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 480, 256);
    CBarItem& dynamic = *ItemsOf (score, 0, 0, DYNAMIC_OBJ).at (0);
    MakeCurrent (score, 0, 0, dynamic);
    gHitPart = 0;
    EditNoteMarks (dynamic);
    EXPECT_EQ (runs, 1);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_EQ (MarkedHeadOf (score, 0, 0, 0).GetMark (0)->m_playback.m_velValue, 0);
}

// A slur's note percent of 0 shows as 102 and is kept as 102; the dialog
// is titled "Edit Slur".
TEST_F (MarkItemPlaybackTasksTest, SlurNotePercentZeroKeeps102)
{
    CScore score;
    BuildMarkBars (score, 1, 1);
    Insert (score, 0, 0, SLUR_OBJ, CSlur::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
        auto& slur = static_cast<CSlur&> (item);
        slur.m_endSlot = 512;
        slur.m_notePct = 0;
    });
    MakeCurrent (score, 0, 0, *ItemsOf (score, 0, 0, SLUR_OBJ).at (0));
    gPlaybackEditDialogLinks.runPlaybackDlg = [] (CEditPlaybackTask& task) {
        EXPECT_EQ (task.m_notePct, 102);
        EXPECT_EQ (task.m_title, "Edit Slur");
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_SLUR_PLAYBACK, -1); });
    EXPECT_EQ (score.GetUndoText(), "Undo Edit Playback");
    EXPECT_EQ (static_cast<CSlur*> (ItemsOf (score, 0, 0, SLUR_OBJ).at (0))->m_notePct, 102);
}

// A line style chosen while the dialog is open is drawn at once from the
// task's copy, the slur keeping its own; Cancel files nothing and ends the
// preview.
TEST_F (MarkItemPlaybackTasksTest, CancelRestoresTheSlurStyle)
{
    CScore score;
    BuildMarkBars (score, 1, 1);
    Insert (score, 0, 0, SLUR_OBJ, CSlur::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
        static_cast<CSlur&> (item).m_endSlot = 512;
        static_cast<CSlur&> (item).m_style = 0;
    });
    auto& slur = static_cast<CSlur&> (*ItemsOf (score, 0, 0, SLUR_OBJ).at (0));
    MakeCurrent (score, 0, 0, slur);
    int own = -1;
    TSlurStylePreview shown;
    gPlaybackEditDialogLinks.runPlaybackDlg = [&] (CEditPlaybackTask& task) {
        task.ShowLineStyle (2);
        own = slur.m_style;
        shown = gSlurStylePreview;
        return false;
    };
    DoCommand (gOpenScores, EDIT_SLUR_PLAYBACK, -1);
    EXPECT_EQ (own, 0);
    EXPECT_EQ (shown.slur, &slur);
    EXPECT_EQ (shown.style, 2);
    EXPECT_EQ (gSlurStylePreview.slur, nullptr);
    EXPECT_EQ (slur.m_style, 0);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
}

// The record, mute and flags reach only the edited symbol, the symbols of
// its kind in its track, or those of every track; other glyphs stay.
TEST_F (MarkItemPlaybackTasksTest, PlaybackChangeAllScopes)
{
    for (const int scope : { CEditPlaybackTask::SCOPE_ITEM, CEditPlaybackTask::SCOPE_TRACK, CEditPlaybackTask::SCOPE_SCORE })
    {
        SCOPED_TRACE (scope);
        TaskFixture::TTaskTest::TearDown();
        TaskFixture::TTaskTest::SetUp();
        CScore score;
        BuildMarkBars (score, 2, 2);
        AddSymbol (score, 0, 0, 0, 0xE4C0);
        AddSymbol (score, 0, 1, 480, 0xE4C0);
        AddSymbol (score, 0, 1, 960, 0xE4A0);
        AddSymbol (score, 1, 0, 480, 0xE4C0);
        MakeCurrent (score, 0, 0, SymbolAt (score, 0, 0, 0));
        gPlaybackEditDialogLinks.runPlaybackDlg = [scope] (CEditPlaybackTask& task) {
            EXPECT_EQ (task.m_title, "Edit Playback");
            task.m_bPlay = false;
            task.m_playback.m_velValue = 77;
            task.m_scope = scope;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_SYMBOL_PLAYBACK, -1); });

        const auto changed = [] (const CSymbol& s) { return s.m_playback.m_velValue == 77 && (s.m_flags & BAR_ITEM_MUTE) != 0; };
        EXPECT_TRUE (changed (SymbolAt (score, 0, 0, 0)));
        EXPECT_EQ (changed (SymbolAt (score, 0, 1, 480)), scope >= 1);
        EXPECT_EQ (changed (SymbolAt (score, 1, 0, 480)), scope == 2);
        EXPECT_FALSE (changed (SymbolAt (score, 0, 1, 960))) << "another glyph";
    }
}

// A bend keeps its pitch-bend choice through an edit of its playback (the
// dialog shows no such box).
TEST_F (MarkItemPlaybackTasksTest, BendKeepsItsPitchBendChoice)
{
    CScore score;
    BuildMarkBars (score, 1, 1);
    Insert (score, 0, 0, BEND_OBJ, CBend::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
        static_cast<CBend&> (item).m_usesPitchBend = 1;
    });
    MakeCurrent (score, 0, 0, *ItemsOf (score, 0, 0, BEND_OBJ).at (0));
    gPlaybackEditDialogLinks.runPlaybackDlg = [] (CEditPlaybackTask& task) {
        task.m_playback.m_velValue = 12;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_BEND_PLAYBACK, -1); });
    const auto& bend = *static_cast<CBend*> (ItemsOf (score, 0, 0, BEND_OBJ).at (0));
    EXPECT_EQ (bend.m_usesPitchBend, 1);
    EXPECT_EQ (bend.m_playback.m_velValue, 12);
}

// "Edit Playback" replayed on a dynamic (no playback record of its own)
// never runs the dialog and files nothing.
TEST_F (MarkItemPlaybackTasksTest, PlaybackEditOnAWrongItemFilesNothing)
{
    CScore score;
    BuildMarkBars (score, 1, 1);
    Insert (score, 0, 0, DYNAMIC_OBJ, CDynamic::RECORD_LENGTH, 480, 256);
    MakeCurrent (score, 0, 0, *ItemsOf (score, 0, 0, DYNAMIC_OBJ).at (0));
    int runs = 0;
    gPlaybackEditDialogLinks.runPlaybackDlg = [&] (CEditPlaybackTask&) { return ++runs > 0; };
    const TaskFixture::TState before = TaskFixture::Capture (score);
    for (const int id : { EDIT_SYMBOL_PLAYBACK, EDIT_SLUR_PLAYBACK, EDIT_BEND_PLAYBACK })
        DoCommand (gOpenScores, id, -1);
    EXPECT_EQ (runs, 0);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (before == TaskFixture::Capture (score));
}
