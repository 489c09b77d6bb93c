// The panel edits on a laid-out score: hit points at the cursor, fonts of
// lyrics, the chord of a selected frame and the expression library's
// entries, checked through undo and redo where they file a step.

#include "commands/PanelItemCommands.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/CHitPoint.h"
#include "items/CLyric.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ExpressionLibrary.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/TFontSet.h"
#include "model/score/TScoreContext.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    class PanelItemCommandsTest : public TaskFixture::TTaskTest
    {
    };

    // A hit point record of the main score's list.
    CHitPoint MakeHit (const juce::String& title, double ms)
    {
        CHitPoint hit {};
        hit.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
        hit.SetTitle (title);
        hit.m_videoPosition = ms;
        return hit;
    }

    // Puts a lyric into track 0 of a measure at a clock; the record as stored.
    CBarItem* AddLyric (CScore& score, int bar, int clock)
    {
        RawItems::TBytes bytes = RawItems::Record (LYRIC_OBJ, CLyric::RECORD_LENGTH + 2, clock, clock / 2);
        return score.GetTrkBar (0, bar)->InsertItem (RawItems::Item (bytes), true);
    }

    // The lyrics of track 0 whose font has a size.
    int LyricsOfSize (CScore& score, int size)
    {
        int count = 0;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : score.GetTrkBar (0, b)->GetItems()->GetLiveRecords())
                count += item->m_type == LYRIC_OBJ && static_cast<CLyric&> (*item).m_font.m_size == size ? 1 : 0;
        return count;
    }

    // Puts a guitar frame of the default chord into track 0 of measure 0.
    CBarItem* AddFrame (CScore& score, int clock)
    {
        CGuitarFrame frame {};
        frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
        frame.InitNew();
        frame.m_clock = static_cast<std::int16_t> (clock);
        return score.GetTrkBar (0, 0)->InsertItem (frame, true);
    }

    // Answers of the expression dialog in the tests.
    int gDialogAnswer = 0;
    juce::String gDialogTitle;
    int AnswerExpressionDialog (juce::Component*, const juce::String& title, TExpressionDef&)
    {
        gDialogTitle = title;
        return gDialogAnswer;
    }
}

// The third hit point is titled "Hit 3"; undo takes it out of the main
// score's list and redo puts it back.
TEST_F (PanelItemCommandsTest, HitPointIsNumberedAndUndone)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, {});
    score.AddHitPoint (MakeHit ("Door", 1000.0));
    score.AddHitPoint (MakeHit ("Crash", 2000.0));
    score.SetCurPosition (0, 0, 1, -1);
    score.GetContext().m_clock = 480;
    TaskFixture::ExpectUndoRedoExact (score, [] { SetHitPoint (3500.0); });
    ASSERT_EQ (score.GetNumHitPoints(), 3);
    const std::vector<std::uint8_t> bytes = score.GetHitPoint (2);
    const auto& hit = *reinterpret_cast<const CHitPoint*> (bytes.data());
    EXPECT_EQ (hit.GetTitle(), "Hit 3");
    EXPECT_EQ (hit.m_videoPosition, 3500.0);
    EXPECT_EQ (hit.m_clock, 480);
    EXPECT_EQ (score.GetLastTask()->GetName(), "Set Hit Point");
    ASSERT_TRUE (score.Undo());
    EXPECT_EQ (score.GetNumHitPoints(), 2);
}

// Lyric fonts: with nothing selected every lyric changes, with one selected
// only that one; the score's lyric font changes either way.
TEST_F (PanelItemCommandsTest, LyricFontReachesTheSelectionOrEveryLyric)
{
    struct TCase { bool selectOne; int changed; };
    const TCase cases[] = { { false, 3 }, { true, 1 } };
    for (const TCase& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 60 } });
        AddLyric (score, 0, 0);
        AddLyric (score, 0, 480);
        AddLyric (score, 1, 0);
        TFontInfo font;
        font.m_id = 2;
        font.m_size = 17;
        // The kind's default font is not part of the undo step; it is set
        // beforehand so that the states compare.
        score.m_fontSets[score.m_fontType].m_fonts[TFontSet::LYRIC] = font;
        if (c.selectOne)
        {
            CSelect& selection = CSelect::Of (score);
            selection.DeselectItems();
            for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == LYRIC_OBJ)
                {
                    selection.AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
                    break;
                }
        }
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { ChangeTextFont (FONT_KIND_LYRICS, font); });
        EXPECT_EQ (LyricsOfSize (score, 17), c.changed);
        EXPECT_EQ (score.GetLastTask()->GetName(), "Change Lyric Font");
    }
}

// A kind without items files no step but still takes the default font.
TEST_F (PanelItemCommandsTest, FontOfAKindWithoutItemsFilesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, {});
    TFontInfo font;
    font.m_size = 21;
    const int before = score.GetNumUndoTasks();
    ChangeTextFont (FONT_KIND_SYSTEM_TEXT, font);
    EXPECT_EQ (score.GetNumUndoTasks(), before);
    EXPECT_EQ (score.m_fontSets[score.m_fontType].m_fonts[12].m_size, 21);
}

// "Change Chord" needs exactly one selected frame and an entry of the
// library; then the frame takes the entry's chord and name.
TEST_F (PanelItemCommandsTest, ChordChangesOnlyTheOneSelectedFrame)
{
    struct TCase { int frames; int selected; int index; bool changes; };
    const TCase cases[] = {
        { 2, 2, 0, false },
        { 1, 0, 0, false },
        { 1, 1, 9999, false },
        { 1, 1, -1, false },
        { 1, 1, 0, true },
    };
    ASSERT_GT (gGuitarLib.GetNumRecords(), 0);
    for (const TCase& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, {});
        for (int k = 0; k < c.frames; ++k)
            AddFrame (score, 480 * k);
        int selected = 0;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == GUITARFRAME_OBJ && selected++ < c.selected)
                CSelect::Of (score).AddItem (item, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
        score.SetCurPosition (0, 0, 0, -1);
        const int before = score.GetNumUndoTasks();
        juce::String text = "unchanged";
        if (c.changes)
            TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { ChangeChord (text, c.index); });
        else
            ChangeChord (text, c.index);
        EXPECT_EQ (score.GetNumUndoTasks(), before + (c.changes ? 1 : 0)) << c.frames << " " << c.selected << " " << c.index;
        if (c.changes)
            EXPECT_EQ (text, gGuitarLib.GetChord (c.index)->BuildChordName().substring (0, 15));
        else
            EXPECT_EQ (text, "unchanged");
    }
}

// The new name is the library chord's own: a frame that showed a text of
// its own, or named its chord as sounding through a capo, still takes it.
TEST_F (PanelItemCommandsTest, ChangedChordIsNamedFromTheLibraryChord)
{
    struct TCase { bool ownText; int capo; };
    const TCase cases[] = { { false, 0 }, { true, 0 }, { false, 2 } };
    const CGuitarFrame* entry = gGuitarLib.GetChord (0);
    ASSERT_NE (entry, nullptr);
    const juce::String expected = entry->BuildChordName().substring (0, 15);
    ASSERT_FALSE (expected.isEmpty());
    for (const TCase& c : cases)
    {
        CScore score;
        TaskFixture::Build (score, 1, 1, {});
        auto& frame = static_cast<CGuitarFrame&> (*AddFrame (score, 0));
        frame.SetName ("Own");
        if (c.ownText)
            frame.m_frameFlags |= CGuitarFrame::FLAG_USE_INTERNAL_TEXT;
        frame.m_capo = static_cast<std::uint8_t> (c.capo);
        CSelect::Of (score).AddItem (&frame, CSelect::ALL_PARTS, score.GetTrkBar (0, 0), false);
        score.SetCurPosition (0, 0, 0, -1);
        juce::String text;
        ChangeChord (text, 0);
        EXPECT_EQ (text, expected) << c.ownText << " " << c.capo;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        {
            if (item->m_type == GUITARFRAME_OBJ)
            {
                EXPECT_EQ (static_cast<CGuitarFrame&> (*item).GetName(), expected);
            }
        }
    }
}

// The remove answer of the expression dialog takes only an entry of the
// library out; a new entry or an index past the end leaves it alone.
TEST_F (PanelItemCommandsTest, ExpressionRemovalIsChecked)
{
    LoadExpressionLibrary();
    const int count = CountExpressions();
    ASSERT_GT (count, 2);
    gPanelItemLinks.runExpressionDialog = AnswerExpressionDialog;
    struct TCase { int index; int answer; int result; int countAfter; const char* title; };
    const TCase cases[] = {
        { -1, 2, -1, count, "New Expression" },
        { count, 2, -1, count, "Edit Expression" },
        { 0, 0, -1, count, "Edit Expression" },
        { 1, 2, 0, count - 1, "Edit Expression" },
    };
    for (const TCase& c : cases)
    {
        gDialogAnswer = c.answer;
        EXPECT_EQ (EditLibraryExpression (nullptr, c.index), c.result) << c.index;
        EXPECT_EQ (CountExpressions(), c.countAfter) << c.index;
        EXPECT_EQ (gDialogTitle, c.title);
    }
}
