// Editing while a part is shown, in the running program: a Flute and Piano
// score with notes in both tracks, the piano's part shown through the
// "Switch between Score and Parts" command, its notes selected with
// Edit > Select All. Of a table of editing commands of different kinds, the
// edits of the part's copy of the music (a stem flip, a nudge, deletions,
// pastes, measures moved between systems, locked spacing, hidden rests) are
// disabled there, and the breaks, which the main score keeps for the part,
// file one step on the list Edit > Undo works on: the part shown after the
// edit, after Undo and after Redo is the part built again from the main
// score, and Undo and Redo walk it between the exact states before and
// after the edit. Nothing is filed on the part's own list, which Edit > Undo
// never reaches.
// File > Save As while a part is shown saves the document, the main score:
// it is no longer marked changed, and closing it asks nothing.

#include "app/CMainWindow.h"
#include "app/CommandIds.h"
#include "commands/OpenScores.h"
#include "files/ScoreFileOpen.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "support/NoteToolEntry.h"
#include "support/ProgramFixture.h"
#include "support/TestEnvironment.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

namespace
{
    class PartEditScenariosTest : public ProgramFixture
    {
    protected:
        // The music and layout of a score as text: per track and measure
        // the live notes and rests (kind, voice, stem, heads' staff
        // positions) and other items by kind, per measure its break, and
        // the measures of each system. Selection marks are left out.
        static juce::String Digest (CScore& score)
        {
            juce::String text;
            for (int t = 0; t < score.GetNumTracks(); ++t)
                for (int b = 0; b < score.GetNumBars(); ++b)
                {
                    CTrkBar* trkBar = score.GetTrkBar (t, b);
                    CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
                    if (items == nullptr)
                        continue;
                    text << "t" << t << "b" << b << ":";
                    for (CBarItem* item : items->GetLiveRecords())
                    {
                        text << " " << static_cast<int> (item->m_type) << "v" << item->GetVoice();
                        if (item->m_type == NOTE_OBJ || item->m_type == RAWNOTE_OBJ)
                        {
                            const auto& note = reinterpret_cast<const CRawNote&> (*item);
                            text << (note.StemIsUp() ? "u" : "d");
                            for (int p = 0; p < note.m_numParts; ++p)
                                if (const THeadPart* head = note.GetPart (p))
                                    text << "," << static_cast<int> (head->m_sPos);
                        }
                    }
                    text << "\n";
                }
            for (int b = 0; b < score.GetNumBars(); ++b)
                text << "break" << b << "=" << static_cast<int> (score.GetBar (b)->m_lineBreak) << (score.GetBar (b)->IsLocked() ? "L " : " ");
            text << "\n";
            for (int l = 0; l < score.GetNumLines(); ++l)
                text << "line" << l << "=" << static_cast<int> (score.GetLine (l)->m_firstBar) << "+" << static_cast<int> (score.GetLine (l)->m_numBars) << " ";
            return text;
        }

        // Whether a part of the main score is what is shown.
        static bool PartShown()
        {
            return Score() != nullptr && Score()->IsPartScore();
        }

        // The part shown, as a person sees it after going to the full
        // score and back: built again from the main score.
        void ShowPartAgain()
        {
            ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
            ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
            ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
            ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
        }

        // The shown part agrees with the part the main score makes now.
        void ExpectPartAgrees (const juce::String& shown, const juce::String& when)
        {
            ASSERT_NO_FATAL_FAILURE (ShowPartAgain());
            EXPECT_EQ (Digest (*Score()), shown) << "the part built again from the main score " << when;
        }
    };
}

TEST_F (PartEditScenariosTest, EditsOnAShownPartAreUndoneFromTheMainScoresList)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    CScore& main = *Score();
    ASSERT_EQ (main.GetNumTracks(), 2);
    for (int track = 0; track < 2; ++track)
        for (int bar = 0; bar < 3; ++bar)
            for (int beat = 0; beat < 4; ++beat)
                ASSERT_TRUE (NoteToolEntry::Enter (main, track, bar, { beat * 480, 3, beat - 2 }));
    // A measure of the main score on the clipboard, for the paste.
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_TRUE (Perform (0x2111));   // Copy
    ASSERT_TRUE (Perform (CMD_SELECT_NONE));
    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));
    ASSERT_EQ (main.m_curPart, 1) << "the piano's part";

    // Each command either waits for the full score or is exact on the part.
    struct TRow
    {
        int command;
        const char* name;
        bool exactOnPart;   // false: disabled while a part is shown
    };
    const TRow rows[] = {
        { CMD_FLIP_DIRECTION, "Flip", false },
        { 0x2192, "Nudge Up", false },
        { 0x2110, "Cut", false },
        { 0x2113, "Clear", false },
        { CMD_PASTE, "Paste", false },
        { 0x2114, "Quick Copy", false },
        { 0x2405, "Increase Measures on System", false },
        { CMD_DECREASE_MEASURES, "Decrease Measures on System", false },
        { CMD_LOCK_MEASURES, "Lock", false },
        { CMD_HIDE_REDUNDANT_RESTS, "Hide Redundant Rests", false },
        { 0x2413, "Make into a System", true },
        { CMD_SYSTEM_BREAK, "System Break After Measure", true },
        { CMD_PAGE_BREAK, "Page Break After Measure", true },
    };
    for (const TRow& row : rows)
    {
        SCOPED_TRACE (row.name);
        ASSERT_TRUE (PartShown());
        ASSERT_TRUE (Perform (CMD_SELECT_ALL));
        ASSERT_GT (CSelect::Of (*Score()).m_numSelected, 0);
        if (row.command == CMD_FLIP_DIRECTION)
        {
            ASSERT_TRUE (OpenMenuByKey ("Alt+n", 5));
            RunLoop (200);
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-notes-menu.png");
            CloseMenus();
        }
        ASSERT_EQ (IsCommandEnabled (row.command), row.exactOnPart);
        if (! row.exactOnPart)
            continue;
        const juce::String before = Digest (*Score());
        const TUndoState undoBefore = UndoState();
        ASSERT_TRUE (Perform (row.command));
        RunLoop (100);
        ASSERT_TRUE (PartShown());
        const juce::String after = Digest (*Score());
        EXPECT_NE (after, before) << "an enabled command changes the part";
        EXPECT_EQ (Score()->GetNumUndoTasks(), 0) << "nothing on the part's own list";
        EXPECT_EQ (UndoState().done, undoBefore.done + 1) << "one step on the main score's list";
        EXPECT_EQ (UndoState().count, UndoState().done) << "the redo tail dropped";
        ASSERT_NO_FATAL_FAILURE (ExpectPartAgrees (after, "after the edit"));

        ASSERT_TRUE (Perform (CMD_UNDO));
        RunLoop (100);
        ASSERT_TRUE (PartShown());
        EXPECT_EQ (Digest (*Score()), before) << "Undo";
        EXPECT_EQ (UndoState().done, undoBefore.done);
        ASSERT_NO_FATAL_FAILURE (ExpectPartAgrees (before, "after Undo"));

        ASSERT_TRUE (Perform (CMD_REDO));
        RunLoop (100);
        ASSERT_TRUE (PartShown());
        EXPECT_EQ (Digest (*Score()), after) << "Redo";
        if (row.command == CMD_SYSTEM_BREAK)
            TestEnvironment::WritePictureBesideProgram (Screenshot(), "scenario-part-system-break.png");
        ASSERT_NO_FATAL_FAILURE (ExpectPartAgrees (after, "after Redo"));

        ASSERT_TRUE (Perform (CMD_UNDO));
        RunLoop (100);
        ASSERT_EQ (Digest (*Score()), before) << "back to the base for the next command";
    }
}

TEST_F (PartEditScenariosTest, SaveAsWhileAPartIsShownSavesTheDocument)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Flute and Piano"));
    CScore& main = *Score();
    ASSERT_TRUE (NoteToolEntry::Enter (main, 0, 0, { 0, 3, 0 }));
    ASSERT_TRUE (Perform (CMD_SELECT_ALL));
    ASSERT_TRUE (Perform (CMD_FLIP_DIRECTION));
    ASSERT_TRUE (main.m_bModified) << "the flip changed the document";
    main.SetCurPosition (1, -1, 0, -1);
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return PartShown(); }));

    const auto file = m_root.getChildFile ("Duet.stvx");
    AnswerFileChooser (file);
    ASSERT_TRUE (Perform (CMD_SAVE_AS));
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (main.m_bModified) << "the document was saved";
    EXPECT_EQ (main.GetFilePath(), file);
    EXPECT_TRUE (PartShown()) << "the part stays shown";
    EXPECT_TRUE (gMainWindow->getName().contains ("Duet - ")) << gMainWindow->getName();
    CScore saved;
    ASSERT_EQ (LoadScoreFile (saved, file), ERROR_NONE);
    EXPECT_EQ (saved.GetNumTracks(), 2) << "the whole score, not the part";

    // No question is queued: one would be dismissed and fail the test.
    ASSERT_TRUE (Perform (CMD_PARTS_VIEW));
    ASSERT_TRUE (RunLoopUntil ([] { return ! PartShown(); }));
    ASSERT_TRUE (Perform (CMD_CLOSE));
    EXPECT_TRUE (RunLoopUntil ([] { return gOpenScores.GetOpenScoreCount() == 0; }));
}
