// The edits of endings, navigation markers, repeats, hit points, guitar
// frames, the capo and harp pedals through the command router (or their
// links), the dialogs answered by the test as their controls would, and
// the edits replayed on an item of another type.

#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "items/CEnding.h"
#include "items/CGuitarFrame.h"
#include "items/CHarpPed.h"
#include "items/CHitPoint.h"
#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CBarHitTest.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "music/PitchTables.h"
#include "support/NoteItemEditing.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/core/ToolLinks.h"
#include "tasks/edit/CCapoTask.h"
#include "tasks/edit/CEditNavigationTask.h"
#include "tasks/edit/CEditRepeatTask.h"
#include "tasks/edit/CEndingTask.h"
#include "tasks/edit/CHarpTask.h"
#include "tasks/edit/EditHitPoint.h"
#include "tasks/edit/PageItemDialogLinks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    constexpr int SET_ENDING = 0x3304;
    constexpr int EDIT_MARKER = 0x330B;
    constexpr int ADD_MARKER = 0x2423;
    constexpr int EDIT_REPEAT = 0x330D;
    constexpr int EDIT_HARP_PEDAL = 0x330A;
    constexpr int SET_CAPO = 0x25C3;

    using NoteItemEditing::Insert;
    using NoteItemEditing::ItemsOf;
    using NoteItemEditing::MakeCurrent;

    // Quarters on every beat of one track's measures, each measure a
    // second long for the playback's bar order.
    void BuildBars (CScore& score, int bars)
    {
        std::vector<TaskFixture::TNote> notes;
        for (int bar = 0; bar < bars; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                notes.push_back ({ 0, bar, beat * 480, QUARTER_NOTE_INDEX, 72 });
        TaskFixture::Build (score, 1, bars, notes);
    }

    // Laid out as an undo lays it out, after the fixture's own changes.
    void Settle (CScore& score)
    {
        score.RelinkAll (false);
        score.RecalcBars();
        score.UpdateLayout();
    }

    // A first ending over one measure naming the passes of the mask.
    CEnding& AddEnding (CScore& score, int bar, int mask)
    {
        CEnding ending {};
        std::memset (static_cast<void*> (&ending), 0, sizeof (ending));
        ending.Init (ENDING_OBJ, CEnding::RECORD_LENGTH);
        ending.InitType (CJumper::FIRST_ENDING);
        ending.m_numPasses = static_cast<std::uint8_t> (mask);
        ending.SetText (CEndingTask::PassText (mask));
        CBarItem* added = score.GetBar (bar)->AddBarItem (ending);
        if (added == nullptr)
            throw std::runtime_error ("no room for the ending");
        Settle (score);
        return *static_cast<CEnding*> (added);
    }

    // A navigation marker of a kind with its default text.
    CTextJumper& AddMarker (CScore& score, int bar, int kind)
    {
        CTextJumper marker {};
        std::memset (static_cast<void*> (&marker), 0, sizeof (marker));
        marker.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
        marker.InitType (kind);
        marker.SetText (CEditNavigationTask::DefaultText (kind));
        CBarItem* added = score.GetBar (bar)->AddBarItem (marker);
        if (added == nullptr)
            throw std::runtime_error ("no room for the marker");
        Settle (score);
        return *static_cast<CTextJumper*> (added);
    }

    // The measure-level item becomes the double-clicked one: the context's
    // item and the page view's last hit.
    void Hit (CScore& score, int bar, CBarItem& item)
    {
        TScoreContext& context = score.GetContext();
        context.m_track = 0;
        context.m_measure = bar;
        context.m_pItem = &item;
        gHitItem = &item;
        gHitBar = score.GetBar (bar);
        gHitIndex = CBarHitTest::KIND_JUMP;
    }

    // The live markers of a measure.
    std::vector<CTextJumper*> MarkersOf (CScore& score, int bar)
    {
        std::vector<CTextJumper*> markers;
        for (int n = 0;; ++n)
        {
            CBarItem* jump = score.GetBar (bar)->GetJump (n);
            if (jump == nullptr)
                return markers;
            if (jump->m_type == TEXTJUMPER_OBJ)
                markers.push_back (static_cast<CTextJumper*> (jump));
        }
    }

    // The measures in play order from the first, at most 40, repeats played.
    std::vector<int> PlayOrder (CScore& score)
    {
        score.m_settings.playRepeats = true;
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            score.GetBar (b)->m_scoreTime = b * 1920;
            score.GetBar (b)->m_tempo = 12000;
            score.GetBar (b)->m_tempoNoteHead = 3;
        }
        gPlayState = 1;
        gScorePlayer.StartAt (&score, TPlayerRange {}, 0, 0, 0, true, false);
        std::vector<int> bars { 0 };
        for (int bar = 0; bars.size() < 40 && (bar = gScorePlayer.GetNextBar (bar)) >= 0;)
            bars.push_back (bar);
        gPlayState = 0;
        return bars;
    }

    // The state and the undo entry are as they were: nothing was filed.
    void ExpectUntouched (CScore& score, const std::function<void()>& edit)
    {
        const TaskFixture::TState before = TaskFixture::Capture (score);
        const juce::String undo = score.GetUndoText();
        edit();
        const TaskFixture::TState after = TaskFixture::Capture (score);
        EXPECT_TRUE (before == after) << TaskFixture::Describe (before, after);
        EXPECT_EQ (score.GetUndoText(), undo);
    }

    class PageItemTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// The pass text: the ticked numbers in order with a full stop, empty
// without one.
TEST_F (PageItemTasksTest, EndingPassText)
{
    const std::pair<int, const char*> cases[] = { { 0, "" }, { 0b1, "1." }, { 0b11, "1,2." }, { 0b100, "3." },
                                                  { 0b101, "1,3." }, { 0xFF, "1,2,3,4,5,6,7,8." } };
    for (const auto& [mask, text] : cases)
        EXPECT_EQ (CEndingTask::PassText (mask), juce::String (text)) << mask;
}

// Ticking "1" and "3" stores the passes and "1,3." as one undo step; the
// font chosen in the dialog reaches the score's ending font only with Done
// and goes back and forth with Undo and Redo; Cancel leaves the ending and
// the font as they were.
TEST_F (PageItemTasksTest, EndingPassesTextAndFont)
{
    for (const bool withFont : { false, true })
    {
        SCOPED_TRACE (withFont ? "with a font" : "passes only");
        CScore score;
        BuildBars (score, 4);
        CEnding& ending = AddEnding (score, 1, 0b1);
        Hit (score, 1, ending);
        const TFontInfo oldFont = score.GetActiveFont (TFontSet::ENDINGS);
        TFontInfo newFont = oldFont;
        newFont.m_size = static_cast<std::int16_t> (oldFont.m_size + 7);
        newFont.m_style = 1;

        gPageItemDialogLinks.runEndingDlg = [&] (CEndingTask& task) {
            task.m_ending.m_numPasses = 0b101;
            task.m_ending.SetText (CEndingTask::PassText (task.m_ending.m_numPasses));
            if (withFont)
            {
                task.m_bFontChosen = true;
                task.m_font = newFont;
            }
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, SET_ENDING, -1); });
        EXPECT_EQ (score.GetUndoText(), "Undo Set Ending");
        const CEnding& edited = *static_cast<CEnding*> (score.GetBar (1)->FindEnding());
        EXPECT_EQ (edited.m_numPasses, 0b101);
        EXPECT_EQ (edited.GetText(), "1,3.");
        EXPECT_EQ (score.GetActiveFont (TFontSet::ENDINGS).m_size, withFont ? newFont.m_size : oldFont.m_size);

        score.Undo();
        EXPECT_EQ (score.GetActiveFont (TFontSet::ENDINGS).m_size, oldFont.m_size);
        const CEnding& undone = *static_cast<CEnding*> (score.GetBar (1)->FindEnding());
        EXPECT_EQ (undone.m_numPasses, 0b1);
        EXPECT_EQ (undone.GetText(), "1.");
    }

    CScore score;
    BuildBars (score, 2);
    CEnding& ending = AddEnding (score, 1, 0b11);
    Hit (score, 1, ending);
    gPageItemDialogLinks.runEndingDlg = [] (CEndingTask& task) {
        task.m_ending.m_numPasses = 0b1000;
        task.m_bFontChosen = true;
        task.m_font.m_size = 40;
        return false;
    };
    ExpectUntouched (score, [] { DoCommand (gOpenScores, SET_ENDING, -1); });
}

// The played order follows the edited ending: a first ending (pass 1,
// holding the end repeat) and a second one (pass 2); with the first one
// edited to name pass 2, the second pass takes it again.
TEST_F (PageItemTasksTest, EditedEndingPlaysInItsPasses)
{
    CScore score;
    BuildBars (score, 4);
    score.GetBar (0)->SetLeftType (CEditRepeatTask::START_REPEAT);
    ASSERT_TRUE (score.GetBar (1)->AddRepeat());
    CEnding& ending = AddEnding (score, 1, 0b1);
    AddEnding (score, 2, 0b10);
    EXPECT_EQ (PlayOrder (score), (std::vector<int> { 0, 1, 0, 2, 3 }));

    Hit (score, 1, ending);
    gPageItemDialogLinks.runEndingDlg = [] (CEndingTask& task) {
        task.m_ending.m_numPasses = 0b10;
        return true;
    };
    DoCommand (gOpenScores, SET_ENDING, -1);
    EXPECT_EQ (PlayOrder (score), (std::vector<int> { 0, 1, 0, 1, 2, 3 }));
}

// A new marker starts as a segno with "#1"; the kind buttons give their
// texts; a kind change resets the offsets, a kept kind keeps them; a new
// "Fine" goes to -600; every edit clears the target and the passes.
TEST_F (PageItemTasksTest, NavigationMarkers)
{
    CScore score;
    BuildBars (score, 3);
    score.GetContext().m_measure = 1;
    juce::String firstText;
    int firstKind = -1;
    gPageItemDialogLinks.runJumperDlg = [&] (CEditNavigationTask& task) {
        firstText = task.m_text;
        firstKind = task.m_chosenKind;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, ADD_MARKER, -1); });
    EXPECT_EQ (score.GetUndoText(), "Undo Edit Navigation Marker");
    EXPECT_EQ (firstKind, CJumper::SEGNO);
    EXPECT_EQ (firstText, "#1");
    ASSERT_EQ (MarkersOf (score, 1).size(), 1u);
    EXPECT_EQ (MarkersOf (score, 1)[0]->GetText(), "#1");
    EXPECT_EQ (MarkersOf (score, 1)[0]->m_textVOffset, CTextJumper::NEW_TEXT_V_OFFSET);

    // A new "Fine" and a new "To Coda".
    for (const auto& [kind, text, vOffset] : { std::tuple { CJumper::FINE, "Fine", -600 },
                                                std::tuple { CJumper::TO_CODA, "To Coda #2", 150 } })
    {
        SCOPED_TRACE (text);
        score.GetContext().m_measure = 2;
        gPageItemDialogLinks.runJumperDlg = [chosen = kind] (CEditNavigationTask& task) {
            task.m_text = "typed";
            task.ChooseKind (chosen);
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, ADD_MARKER, -1); });
        const CTextJumper* found = nullptr;
        for (const CTextJumper* marker : MarkersOf (score, 2))
            if (marker->m_kind == kind)
                found = marker;
        ASSERT_NE (found, nullptr);
        const CTextJumper& added = *found;
        EXPECT_EQ (added.m_kind, kind);
        EXPECT_EQ (added.GetText(), text);
        EXPECT_EQ (added.m_textVOffset, vOffset);
    }

    // Edits of a placed, dragged "To Coda" with a stale target and passes.
    struct TCase
    {
        const char* what;
        int kind;
        int hOffset;
        int vOffset;
    };
    const TCase cases[] = { { "kind kept: offsets kept", CJumper::TO_CODA, 40, 300 },
                            { "kind changed: offsets reset", CJumper::SEGNO, 0, 150 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore edited;
        BuildBars (edited, 2);
        CTextJumper& marker = AddMarker (edited, 0, CJumper::TO_CODA);
        marker.m_textHOffset = 40;
        marker.m_textVOffset = 300;
        marker.m_segnoHOffset = 12;
        marker.m_numPasses = 3;
        Hit (edited, 0, marker);
        gPageItemDialogLinks.runJumperDlg = [&c] (CEditNavigationTask& task) {
            if (c.kind != task.m_chosenKind)
                task.ChooseKind (c.kind);
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (edited, [&] { DoCommand (gOpenScores, EDIT_MARKER, -1); });
        const CTextJumper& after = *MarkersOf (edited, 0).at (0);
        EXPECT_EQ (after.m_kind, c.kind);
        EXPECT_EQ (after.m_textHOffset, c.hOffset);
        EXPECT_EQ (after.m_textVOffset, c.vOffset);
        EXPECT_EQ (after.m_targetBar, -1);
        EXPECT_EQ (after.m_numPasses, 0);
    }
}

// A text of twenty two-byte characters (40 bytes) is stored as whole
// characters with its zero inside the 32-byte field.
TEST_F (PageItemTasksTest, MarkerTextCutOnWholeCharacters)
{
    CScore score;
    BuildBars (score, 1);
    Hit (score, 0, AddMarker (score, 0, CJumper::FINE));
    const juce::String twoByte = juce::String::charToString (static_cast<juce::juce_wchar> (0xE9));
    juce::String text;
    for (int i = 0; i < 20; ++i)
        text += twoByte;
    gPageItemDialogLinks.runJumperDlg = [&text] (CEditNavigationTask& task) {
        task.m_text = text;
        return true;
    };
    DoCommand (gOpenScores, EDIT_MARKER, -1);
    const CTextJumper& marker = *MarkersOf (score, 0).at (0);
    EXPECT_EQ (marker.GetText(), text.substring (0, 15));
    EXPECT_EQ (marker.m_text[30], 0);
}

// "Winged repeat" writes one nibble of the bar-line byte: 9 on the left,
// 10 on the right; off writes 2 or 3 even over another type; an end
// repeat's passes take the dialog's count, which is remembered.
TEST_F (PageItemTasksTest, RepeatWritesOneBarLine)
{
    struct TCase
    {
        const char* what;
        bool left;
        int rightBefore;
        bool winged;
        int byteAfter;
    };
    const TCase cases[] = {
        { "left winged", true, 3, true, 0x39 },
        { "left plain", true, 10, false, 0xA2 },
        { "right winged", false, 3, true, 0xA2 },
        { "right plain over another type", false, 1, false, 0x32 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        BuildBars (score, 3);
        CBar& bar = *score.GetBar (1);
        ASSERT_TRUE (bar.AddRepeat());
        bar.SetLeftType (c.left && ! c.winged ? CEditRepeatTask::WINGED_START_REPEAT : CEditRepeatTask::START_REPEAT);
        bar.SetRightType (c.rightBefore);
        Settle (score);
        if (c.left)
        {
            gHitIndex = CBarHitTest::KIND_START_REPEAT;
            gHitBar = &bar;
            gHitItem = &bar;
        }
        else
            Hit (score, 1, *bar.FindRepeat());

        bool shownWinged = ! c.winged;
        gPageItemDialogLinks.runRepeatDlg = [&] (CEditRepeatTask& task) {
            shownWinged = task.m_bWinged;
            task.m_bWinged = c.winged;
            gRepeatCount = 4;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { DoCommand (gOpenScores, EDIT_REPEAT, -1); });
        EXPECT_EQ (score.GetUndoText(), "Undo Edit Repeat");
        EXPECT_EQ (score.GetBar (1)->m_barTypes, c.byteAfter);
        EXPECT_EQ (score.GetBar (1)->FindRepeat()->GetRecordByte (JumperField::NUM_PASSES), c.left ? 1 : 4);
        EXPECT_EQ (shownWinged, c.left ? ! c.winged : c.rightBefore == CEditRepeatTask::WINGED_END_REPEAT);
    }
}

// The passes entered play: an end repeat's passes count the jumps back, and
// edited from two to three it sends the playback back once more; the count is remembered for the next dialog.
TEST_F (PageItemTasksTest, EditedRepeatPlaysItsPasses)
{
    CScore score;
    BuildBars (score, 3);
    score.GetBar (0)->SetLeftType (CEditRepeatTask::START_REPEAT);
    ASSERT_TRUE (score.GetBar (1)->AddRepeat());
    score.GetBar (1)->FindRepeat()->SetRecordByte (JumperField::NUM_PASSES, 2);
    score.RelinkAll (false);
    EXPECT_EQ (PlayOrder (score), (std::vector<int> { 0, 1, 0, 1, 0, 1, 2 }));

    Hit (score, 1, *score.GetBar (1)->FindRepeat());
    int shownCount = 0;
    gPageItemDialogLinks.runRepeatDlg = [&shownCount] (CEditRepeatTask&) {
        shownCount = gRepeatCount;
        gRepeatCount = 3;
        return true;
    };
    DoCommand (gOpenScores, EDIT_REPEAT, -1);
    EXPECT_EQ (shownCount, 2);
    EXPECT_EQ (gRepeatCount, 3);
    EXPECT_EQ (PlayOrder (score), (std::vector<int> { 0, 1, 0, 1, 0, 1, 0, 1, 2 }));
}

// The item edits replayed where the current item is a note (or no repeat
// was hit) change nothing and file nothing.
TEST_F (PageItemTasksTest, ReplayOnANoteDoesNothing)
{
    CScore score;
    BuildBars (score, 2);
    CBarItem* note = TaskFixture::HeadAt (score, 0, 0, 0);
    ASSERT_NE (note, nullptr);
    int opened = 0;
    gPageItemDialogLinks.runEndingDlg = [&opened] (CEndingTask&) { return ++opened > 0; };
    gPageItemDialogLinks.runJumperDlg = [&opened] (CEditNavigationTask&) { return ++opened > 0; };
    gPageItemDialogLinks.runHarpDlg = [&opened] (CHarpPed&, CScoreTask&) { return ++opened > 0; };
    gPageItemDialogLinks.runRepeatDlg = [&opened] (CEditRepeatTask&) { return ++opened > 0; };
    for (const int command : { SET_ENDING, EDIT_MARKER, EDIT_HARP_PEDAL, EDIT_REPEAT })
    {
        SCOPED_TRACE (command);
        MakeCurrent (score, 0, 0, *note);
        gHitItem = note;
        gHitIndex = CBarHitTest::KIND_JUMP;
        ExpectUntouched (score, [command] { DoCommand (gOpenScores, command, -1); });
    }
    EXPECT_EQ (opened, 0);
}

// Hit points: the time read back as shown keeps its milliseconds at every
// rate; an edited time is the first millisecond showing it; the index
// replaces, appends or (negative) stores nothing; the title is cut on a
// whole character within 63 bytes; Cancel leaves the list and the undo.
TEST_F (PageItemTasksTest, HitPointEdits)
{
    struct TCase
    {
        const char* what;
        int rateType;
        double storedMs;
        int index;
        bool editTime;
        TSmpteTime time;
        bool done;
        int countAfter;
        double msAfter;     // of the edited (or appended) hit point
    };
    const TCase cases[] = {
        { "0 ms untouched", 1, 0.0, 0, false, {}, true, 2, 0.0 },
        { "23.976 untouched", 0, 61500.0, 0, false, {}, true, 2, 61500.0 },
        { "drop frame untouched", 3, 61500.0, 0, false, {}, true, 2, 61500.0 },
        { "drop frame fraction untouched", 3, 123456.75, 1, false, {}, true, 2, 123456.75 },
        { "1 min 2 s edited", 3, 500.0, 0, true, { 0, 1, 2, 0 }, true, 2, 62000.0 },
        { "12 frames at 24", 1, 0.0, 0, true, { 0, 0, 1, 12 }, true, 2, 1500.0 },
        { "29 frames at 25 stay in the second", 2, 0.0, 0, true, { 0, 0, 1, 29 }, true, 2, 1960.0 },
        { "12 frames at 23.976", 0, 0.0, 0, true, { 0, 0, 0, 12 }, true, 2, 501.0 },
        { "appended at the end", 2, 0.0, 2, true, { 0, 0, 3, 0 }, true, 3, 3000.0 },
        { "cancelled", 2, 700.0, 0, true, { 0, 0, 3, 0 }, false, 2, 700.0 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.what);
        CScore score;
        BuildBars (score, 2);
        score.m_settings.timeCode.type = static_cast<std::int8_t> (c.rateType);
        for (int i = 0; i < 2; ++i)
        {
            CHitPoint hit {};
            std::memset (static_cast<void*> (&hit), 0, sizeof (hit));
            hit.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
            hit.SetTitle ("Hit " + juce::String (i + 1));
            hit.m_videoPosition = i == c.index || (i == 0 && c.index >= 2) ? c.storedMs : 90000.0;
            score.AddHitPoint (hit);
        }
        gPageItemDialogLinks.runHitPointDlg = [&c] (THitPointEdit& edit) {
            EXPECT_EQ (edit.rateType, c.rateType);
            edit.title = "Cue";
            if (c.editTime)
                edit.time = c.time;
            return c.done;
        };
        const auto edit = [&] { EditHitPoint (c.index, {}); };
        if (c.done)
            TaskFixture::ExpectUndoRedoExact (score, edit);
        else
            ExpectUntouched (score, edit);
        ASSERT_EQ (score.GetNumHitPoints(), c.countAfter);
        const int shown = std::min (c.index, c.countAfter - 1);
        CHitPoint after {};
        const std::vector<std::uint8_t> bytes = score.GetHitPoint (shown);
        std::memcpy (static_cast<void*> (&after), bytes.data(), std::min (bytes.size(), sizeof (after)));
        EXPECT_EQ (after.m_videoPosition, c.msAfter);
        if (c.done)
        {
            EXPECT_EQ (score.GetUndoText(), "Undo Edit Hit Point");
        }
    }

    // A negative index, and a title of 40 two-byte characters.
    CScore score;
    BuildBars (score, 1);
    const juce::String twoByte = juce::String::charToString (static_cast<juce::juce_wchar> (0x416));
    juce::String title;
    for (int i = 0; i < 40; ++i)
        title += twoByte;
    gPageItemDialogLinks.runHitPointDlg = [&title] (THitPointEdit& edit) {
        edit.title = title;
        edit.time = { 0, 0, 5, 0 };
        return true;
    };
    ExpectUntouched (score, [] { EditHitPoint (-1, {}); });
    EditHitPoint (0, {});
    ASSERT_EQ (score.GetNumHitPoints(), 1);
    CHitPoint stored {};
    const std::vector<std::uint8_t> bytes = score.GetHitPoint (0);
    std::memcpy (static_cast<void*> (&stored), bytes.data(), std::min (bytes.size(), sizeof (stored)));
    EXPECT_EQ (stored.GetTitle(), title.substring (0, 31));
    EXPECT_EQ (stored.m_title[62], 0);
}

// The measure's double-click on a hit point reaches the editor through
// the installed link.
TEST_F (PageItemTasksTest, HitPointLinkIsInstalled)
{
    CScore score;
    BuildBars (score, 1);
    ASSERT_TRUE (static_cast<bool> (gBarEditLinks.editHitPoint));
    int shownIndexCount = 0;
    gPageItemDialogLinks.runHitPointDlg = [&shownIndexCount] (THitPointEdit& edit) {
        ++shownIndexCount;
        edit.title = "Door";
        return true;
    };
    gBarEditLinks.editHitPoint (0);
    EXPECT_EQ (shownIndexCount, 1);
    ASSERT_EQ (score.GetNumHitPoints(), 1);
}

// A frame of the score is one "Edit Chord" step on Done, and comes back
// byte for byte on Cancel with nothing filed; a library frame (no score)
// is edited without any task and restored on Cancel.
TEST_F (PageItemTasksTest, ChordFrameEdits)
{
    CScore score;
    BuildBars (score, 1);
    auto& frame = static_cast<CGuitarFrame&> (Insert (score, 0, 0, GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 0,
                                                      [] (CBarItem& item) { static_cast<CGuitarFrame&> (item).InitNew(); }));
    bool accept = true;
    CScoreTask* seenTask = nullptr;
    gPageItemDialogLinks.runGuitarFrameDlg = [&] (CGuitarFrame& edited, CScoreTask* task, juce::Rectangle<int>) {
        seenTask = task;
        edited.m_fretPos[0] = 3;
        edited.m_barre[0] = 3;
        edited.SetName ("Gm7");
        return accept;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { EXPECT_TRUE (gCommandLinks.editChordFrame (&score, frame, {})); });
    EXPECT_EQ (score.GetUndoText(), "Undo Edit Chord");
    EXPECT_NE (seenTask, nullptr);
    auto& edited = static_cast<CGuitarFrame&> (*ItemsOf (score, 0, 0, GUITARFRAME_OBJ).at (0));
    EXPECT_EQ (edited.m_fretPos[0], 3);

    accept = false;
    edited.m_fretPos[0] = 0;
    ExpectUntouched (score, [&] { EXPECT_FALSE (gCommandLinks.editChordFrame (&score, edited, {})); });

    CGuitarFrame library {};
    library.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    library.InitNew();
    const CGuitarFrame kept = library;
    const juce::String undo = score.GetUndoText();
    EXPECT_FALSE (gCommandLinks.editChordFrame (nullptr, library, {}));
    EXPECT_EQ (seenTask, nullptr);
    EXPECT_EQ (std::memcmp (&library, &kept, sizeof (CGuitarFrame)), 0);
    accept = true;
    EXPECT_TRUE (gCommandLinks.editChordFrame (nullptr, library, {}));
    EXPECT_EQ (library.GetName(), "Gm7");
    EXPECT_EQ (score.GetUndoText(), undo);
}

// The capo: without a selected frame only the score's pair changes; a
// selected frame takes the fret and the low two bits of its flags (the
// others stay); Undo gives back both the frames and the pair.
TEST_F (PageItemTasksTest, CapoSettingsAndFrames)
{
    for (const bool selected : { false, true })
    {
        SCOPED_TRACE (selected ? "a frame selected" : "nothing selected");
        CScore score;
        BuildBars (score, 1);
        score.m_settings.capoPos = 1;
        score.m_settings.capoTextPos = 0;
        auto& frame = static_cast<CGuitarFrame&> (Insert (score, 0, 0, GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
            auto& f = static_cast<CGuitarFrame&> (item);
            f.InitNew();
            f.m_frameFlags = static_cast<std::uint8_t> (CGuitarFrame::FLAG_SHOW_PAREN | CGuitarFrame::FLAG_USE_INTERNAL_TEXT | 1);
        }));
        if (selected)
            CSelect::Of (score).AddItem (&frame, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
        int shownFret = -1;
        gPageItemDialogLinks.runCapoDlg = [&shownFret] (CCapoTask& task) {
            shownFret = task.m_fret;
            task.m_fret = 30;
            task.m_mode = 2;
            return true;
        };
        TaskFixture::ExpectUndoRedoExactUnselected (score, [] { DoCommand (gOpenScores, SET_CAPO, 0); });
        EXPECT_EQ (score.GetUndoText(), "Undo Set Capo Position");
        EXPECT_EQ (shownFret, 1);
        EXPECT_EQ (score.m_settings.capoPos, 24) << "kept within the frets";
        EXPECT_EQ (score.m_settings.capoTextPos, 2);
        const auto& after = static_cast<CGuitarFrame&> (*ItemsOf (score, 0, 0, GUITARFRAME_OBJ).at (0));
        EXPECT_EQ (after.m_capo, selected ? 24 : 0);
        EXPECT_EQ (after.m_frameFlags, (CGuitarFrame::FLAG_SHOW_PAREN | CGuitarFrame::FLAG_USE_INTERNAL_TEXT) | (selected ? 2 : 1));

        score.Undo();
        EXPECT_EQ (score.m_settings.capoPos, 1);
        EXPECT_EQ (score.m_settings.capoTextPos, 0);
        score.Redo();
        EXPECT_EQ (score.m_settings.capoPos, 24);
    }
}

// The pedal picker: pedals by x (the first whose x + 6 reaches the click,
// the last when none does), flat above the natural band, sharp below.
TEST_F (PageItemTasksTest, HarpPedalPicker)
{
    constexpr int CENTRE = 50;
    struct TCase
    {
        int x;
        int y;
        int pedal;
        int setting;
    };
    const TCase cases[] = {
        { 0, CENTRE, 0, CHarpPed::NATURAL },          { 52, CENTRE - 7, 0, CHarpPed::FLAT },
        { 53, CENTRE - 6, 1, CHarpPed::NATURAL },     { 100, CENTRE + 6, 3, CHarpPed::SHARP },
        { 101, CENTRE + 5, 4, CHarpPed::NATURAL },    { 400, CENTRE + 20, 6, CHarpPed::SHARP },
    };
    for (const TCase& c : cases)
    {
        CHarpPed harp {};
        std::memset (static_cast<void*> (&harp), 0, sizeof (harp));
        std::memset (harp.m_data, 9, sizeof (harp.m_data));
        CHarpTask::PickPedal (harp, c.x, c.y, CENTRE);
        for (int p = 0; p < CHarpPed::NUM_PEDALS; ++p)
            EXPECT_EQ (harp.m_data[p], p == c.pedal ? c.setting : 9) << c.x << "," << c.y << " pedal " << p;
    }

    CHarpPed harp {};
    harp.m_change = 0b100;
    CHarpTask::ToggleChange (harp, 2);
    EXPECT_EQ (harp.m_change, 0b100) << "the only ticked pedal stays";
    CHarpTask::ToggleChange (harp, 0);
    CHarpTask::ToggleChange (harp, 2);
    EXPECT_EQ (harp.m_change, 0b1);
}

// The live harp pedal edit: Done is one step with the diagram as the
// dialog left it; Cancel after several changes gives it back byte for byte
// and files nothing. The harp tool's link places its diagram as made
// while there is no dialog.
TEST_F (PageItemTasksTest, HarpPedalLiveEdit)
{
    CScore score;
    BuildBars (score, 1);
    auto& harp = static_cast<CHarpPed&> (Insert (score, 0, 0, HARPPED_OBJ, CHarpPed::RECORD_LENGTH, 0, 0, [] (CBarItem& item) {
        static_cast<CHarpPed&> (item).m_change = 1;
    }));
    bool accept = true;
    gPageItemDialogLinks.runHarpDlg = [&accept] (CHarpPed& item, CScoreTask&) {
        item.m_displayType = CHarpPed::TWO_ROWS;
        CHarpTask::PickPedal (item, 60, 0, 50);
        CHarpTask::ToggleChange (item, 5);
        item.m_ctrl[3] = 64;
        return accept;
    };
    MakeCurrent (score, 0, 0, harp);
    TaskFixture::ExpectUndoRedoExact (score, [] { DoCommand (gOpenScores, EDIT_HARP_PEDAL, -1); });
    EXPECT_EQ (score.GetUndoText(), "Undo Edit Harp Pedal");
    auto& edited = static_cast<CHarpPed&> (*ItemsOf (score, 0, 0, HARPPED_OBJ).at (0));
    EXPECT_EQ (edited.m_displayType, CHarpPed::TWO_ROWS);
    EXPECT_EQ (edited.m_data[1], CHarpPed::FLAT);
    EXPECT_EQ (edited.m_change, 0b100001);

    accept = false;
    edited.m_displayType = CHarpPed::DIAGRAM;
    MakeCurrent (score, 0, 0, edited);
    ExpectUntouched (score, [] { DoCommand (gOpenScores, EDIT_HARP_PEDAL, -1); });

    gPageItemDialogLinks.runHarpDlg = nullptr;
    ASSERT_TRUE (static_cast<bool> (gToolLinks.runHarpPedalDlg));
    EXPECT_TRUE (gToolLinks.runHarpPedalDlg (edited));
}
