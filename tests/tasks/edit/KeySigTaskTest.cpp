// "Set Key Signature" through the Measures menu's command, the dialog
// answered through its link as its controls would.

#include "app/CommandIds.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CKeySigTask.h"
#include "tasks/edit/LayoutDialogLinks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int KEYSIG_QUARTER = QUARTER_NOTE_INDEX;
    constexpr int KEY_G = 8;
    constexpr int KEY_D = 9;
    constexpr int KEY_F = 1;

    // The key signatures of a track: "<measure>:<key>" for each, "n" after
    // the key for "No Key", "c" for a courtesy signature.
    std::string KeySigs (CScore& score, int track)
    {
        std::ostringstream text;
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : score.GetTrkBar (track, b)->m_pItems->GetLiveRecords())
            {
                if (item->m_type != KEYSIG_OBJ)
                    continue;
                const auto& sig = *static_cast<CKeySig*> (item);
                if (text.tellp() > 0)
                    text << ' ';
                text << b << ':' << int (sig.m_concertKey) << (sig.m_atonal != 0 ? "n" : "")
                     << (sig.HasFlag (CKeySig::COURTESY) ? "c" : "");
            }
        return text.str();
    }

    // The dialog's answer: the key chosen, the range it showed kept.
    void AnswerWithKey (int key, bool noKey = false)
    {
        gLayoutDialogLinks.runKeySigDlg = [key, noKey] (CKeySigTask&) {
            gKeySigOptions.key = key;
            gKeySigOptions.noKey = noKey;
            return true;
        };
    }

    // The key signature command with the cursor in a measure of a track.
    void SetKeyAt (CScore& score, int bar, int track = 0)
    {
        score.SetCurPosition (track, 0, bar, 0);
        DoCommand (gOpenScores, CMD_KEY_SIGNATURE, -1);
    }

    class KeySigTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// The range without marked measures runs from the cursor's measure to the
// one before the next key change of the current track; the measure after
// the range keeps the key it had.
TEST_F (KeySigTaskTest, RangeEndsBeforeTheNextKeyChange)
{
    CScore score;
    TaskFixture::Build (score, 2, 12, {});
    AnswerWithKey (KEY_D);
    SetKeyAt (score, 8);
    ASSERT_EQ (KeySigs (score, 0), "8:9");

    int first = -1;
    int last = -1;
    gLayoutDialogLinks.runKeySigDlg = [&] (CKeySigTask& task) {
        first = task.m_firstBar;
        last = task.m_lastBar;
        gKeySigOptions.key = KEY_G;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 4); });
    EXPECT_EQ (first, 4);
    EXPECT_EQ (last, 7);
    for (int track : { 0, 1 })
        EXPECT_EQ (KeySigs (score, track), "4:8 8:9") << "track " << track;
    // The key change gets a double bar line before it.
    EXPECT_EQ (score.GetBar (3)->m_barTypes >> 4, 1);
}

// A range that reaches the last measure puts no key back after it; marked
// measures give the range the dialog shows, a later key change inside it
// included; the range chosen in the dialog is the one changed.
TEST_F (KeySigTaskTest, MarkedRangeAndTheLastMeasure)
{
    CScore score;
    TaskFixture::Build (score, 1, 8, {});
    AnswerWithKey (KEY_F);
    TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 5); });
    EXPECT_EQ (KeySigs (score, 0), "5:1");

    CSelect& selection = CSelect::Of (score);
    selection.SelectTrkBar (0, CTrkBar::ALL_STAVES, 2);
    selection.SelectTrkBar (0, CTrkBar::ALL_STAVES, 6);
    int first = -1;
    int last = -1;
    gLayoutDialogLinks.runKeySigDlg = [&] (CKeySigTask& task) {
        first = task.m_firstBar;
        last = task.m_lastBar;
        return false;
    };
    SetKeyAt (score, 0);
    EXPECT_EQ (first, 2);
    EXPECT_EQ (last, 6);
    selection.DeselectItems();

    gLayoutDialogLinks.runKeySigDlg = [] (CKeySigTask& task) {
        task.m_firstBar = 2;
        task.m_lastBar = 6;
        gKeySigOptions.key = KEY_G;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 0); });
    EXPECT_EQ (KeySigs (score, 0), "2:8 7:1");
}

// "No Key" is key 0 with the no-key flag; the measure after the range
// keeps its own key and flag.
TEST_F (KeySigTaskTest, NoKey)
{
    CScore score;
    TaskFixture::Build (score, 1, 8, {});
    AnswerWithKey (0, true);
    TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 2); });
    EXPECT_EQ (KeySigs (score, 0), "2:0n");
    EXPECT_NE (score.GetTrkBar (0, 2)->m_noKey, 0);

    AnswerWithKey (KEY_G);
    SetKeyAt (score, 4);
    gLayoutDialogLinks.runKeySigDlg = [] (CKeySigTask& task) {
        task.m_lastBar = 3;
        gKeySigOptions.key = 0;
        gKeySigOptions.noKey = true;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 2); });
    // The key after the range is G again, not "No Key".
    EXPECT_EQ (KeySigs (score, 0), "2:0n 4:8");
    EXPECT_EQ (score.GetTrkBar (0, 4)->m_noKey, 0);
}

// "All staves" off changes only the current track; on, every track but
// drum and tablature tracks.
TEST_F (KeySigTaskTest, AllStavesSkipsDrumAndTablature)
{
    for (const bool allStaves : { false, true })
    {
        SCOPED_TRACE (allStaves);
        CScore score;
        TaskFixture::Build (score, 4, 4, {});
        score.GetTrack (2)->m_trackType = CTrack::TYPE_DRUM;
        score.GetTrack (3)->m_trackType = CTrack::TYPE_TABLATURE;
        gLayoutDialogLinks.runKeySigDlg = [allStaves] (CKeySigTask&) {
            gKeySigOptions.key = KEY_G;
            gKeySigOptions.allStaves = allStaves;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 1, 1); });
        EXPECT_EQ (KeySigs (score, 0), allStaves ? "1:8" : "");
        EXPECT_EQ (KeySigs (score, 1), "1:8");
        EXPECT_EQ (KeySigs (score, 2), "");
        EXPECT_EQ (KeySigs (score, 3), "");
    }
}

// "Just courtesy at end of bar" puts back no following key, changes no
// double bar line and respells no note.
TEST_F (KeySigTaskTest, CourtesyOnly)
{
    CScore score;
    TaskFixture::Build (score, 1, 6, { { 0, 2, 0, KEYSIG_QUARTER, 77 } });
    const int pitch = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 2, 0))->GetPart (0)->m_pitch;
    const int sPos = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 2, 0))->GetPart (0)->m_sPos;
    const std::uint8_t barTypes = score.GetBar (1)->m_barTypes;
    gLayoutDialogLinks.runKeySigDlg = [] (CKeySigTask& task) {
        gKeySigOptions.key = KEY_G;
        task.m_lastBar = 2;
        task.m_bCourtesyOnly = true;
        return true;
    };
    TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 2); });
    EXPECT_EQ (KeySigs (score, 0), "2:8c");
    EXPECT_EQ (score.GetBar (1)->m_barTypes, barTypes);
    EXPECT_EQ (score.GetBar (2)->m_barTypes, barTypes);
    const auto& note = *static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 2, 0));
    EXPECT_EQ (note.GetPart (0)->m_pitch, pitch);
    EXPECT_EQ (note.GetPart (0)->m_sPos, sPos);
}

// A cancelled dialog, or none installed, changes nothing and files nothing.
TEST_F (KeySigTaskTest, CancelFilesNothing)
{
    CScore score;
    TaskFixture::Build (score, 1, 4, {});
    const auto before = TaskFixture::Capture (score);
    gLayoutDialogLinks.runKeySigDlg = nullptr;
    SetKeyAt (score, 1);
    gLayoutDialogLinks.runKeySigDlg = [] (CKeySigTask&) {
        gKeySigOptions.key = KEY_G;
        return false;
    };
    SetKeyAt (score, 1);
    EXPECT_EQ (score.GetNumUndoTasks(), 0);
    EXPECT_TRUE (TaskFixture::Capture (score) == before);
}

// "Transpose" with "Up" moves the notes of the range into the new key
// above; without it they keep their pitches.
TEST_F (KeySigTaskTest, TransposeUpMovesTheNotes)
{
    for (const bool transpose : { false, true })
    {
        SCOPED_TRACE (transpose);
        CScore score;
        TaskFixture::Build (score, 1, 3, { { 0, 1, 0, KEYSIG_QUARTER, 60 }, { 0, 1, 480, KEYSIG_QUARTER, 64 } });
        gLayoutDialogLinks.runKeySigDlg = [transpose] (CKeySigTask&) {
            gKeySigOptions.key = KEY_G;
            gKeySigOptions.transpose = transpose;
            gKeySigOptions.transposeUp = true;
            return true;
        };
        TaskFixture::ExpectUndoRedoExact (score, [&] { SetKeyAt (score, 1); });
        EXPECT_EQ (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 1, 0))->GetPart (0)->m_pitch, transpose ? 67 : 60);
        EXPECT_EQ (static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 1, 480))->GetPart (0)->m_pitch, transpose ? 71 : 64);
    }
}
