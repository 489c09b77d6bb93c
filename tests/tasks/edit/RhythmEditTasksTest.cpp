// Note values, dots, rests and converted rests on a laid-out score, run
// through the command router as the tool box and the menus do.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/CRest.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CAddTieTask.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int RQ = QUARTER_NOTE_INDEX;
    constexpr int RE = EIGHTH_NOTE_INDEX;
    constexpr int RH = HALF_NOTE_INDEX;
    constexpr int EIGHTH_KEY = 0x5004;      // the tool box's eighth
    constexpr int HALF_KEY = 0x5002;
    constexpr int DOT_KEY = 0x5012;
    constexpr int REST_KEY = 0x5063;
    constexpr int FILL_RESTS = 0x2432;
    constexpr int HIDE_REDUNDANT_RESTS = 0x2434;

    // The live notes and rests of a track-bar of track 0 as text:
    // "N<clock>:<value>[.dots]" or "R..." ("r" for a hidden rest), voice by
    // voice in buffer order, voices above 0 marked "v<voice>".
    std::string RhythmOf (CScore& score, int bar)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ)
                continue;
            const auto& head = *static_cast<CRawHead*> (item);
            if (text.tellp() > 0)
                text << ' ';
            if (item->GetVoice() > 0)
                text << 'v' << item->GetVoice();
            text << (item->m_type == NOTE_OBJ ? "N" : item->IsHidden() ? "r" : "R") << item->m_clock << ':' << head.GetValueIndex();
            for (int d = 0; d < head.GetNumDots(); ++d)
                text << '.';
        }
        return text.str();
    }

    // The note or rest of voice 0 at a clock of track 0.
    CRawHead& RhythmItemAt (CScore& score, int bar, int clock)
    {
        auto* item = static_cast<CRawHead*> (TaskFixture::HeadAt (score, 0, bar, clock));
        if (item == nullptr)
            throw std::runtime_error ("nothing there");
        return *item;
    }

    // A command, as chosen by the user.
    void Press (int id, int parameter = 0)
    {
        DoCommand (gOpenScores, id, parameter);
    }

    // Deselects every item of track 0.
    void DeselectTrack (CScore& score)
    {
        for (int b = 0; b < score.GetNumBars(); ++b)
            for (CBarItem* item : score.GetTrkBar (0, b)->GetItems()->GetLiveRecords())
                item->DeSelect();
    }

    class RhythmEditTasksTest : public TaskFixture::TTaskTest
    {
    };
}

// A dotted quarter made eighth loses its dot; with "Rests" on the rest of
// its beat and the next one fill with rests up to the following note.
TEST_F (RhythmEditTasksTest, DottedQuarterToEighthFillsRests)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, RQ, 72 }, { 0, 0, 480, RE, 74 }, { 0, 0, 720, RE, 76 }, { 0, 0, 960, RH, 77 } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    RhythmItemAt (score, 0, 0).SetNumDots (1);
    TaskFixture::HeadAt (score, 0, 0, 480)->MarkDeleted();
    trkBar.PurgeDeletedItems();
    trkBar.RecalcClocks (nullptr, nullptr);
    ASSERT_EQ (RhythmOf (score, 0), "N0:3. N720:4 N960:2");

    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { Press (EIGHTH_KEY); });
    EXPECT_EQ (RhythmOf (score, 0), "N0:4 R240:4 R480:4 N720:4 N960:2");
}

// "Change Note Dot" steps one, two, three dots and back to none; the heads
// play the dotted duration and the voice is filled after the note.
TEST_F (RhythmEditTasksTest, FourDotsReturnToNone)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, RH, 72 } });
    gPrefs.m_beam = false;
    TaskFixture::Select (score, 0, 0, 0);
    const int lengths[] = { 1440, 1680, 1800, 960 };
    for (int press = 0; press < 4; ++press)
    {
        SCOPED_TRACE (press);
        TaskFixture::ExpectUndoRedoExact (score, [&] { Press (DOT_KEY); });
        auto& note = static_cast<CRawNote&> (RhythmItemAt (score, 0, 0));
        EXPECT_EQ (note.GetNumDots(), (press + 1) % 4);
        EXPECT_EQ (note.GetPart (0)->m_clocks, lengths[press]);
    }
    EXPECT_EQ (RhythmOf (score, 0).substr (0, 4), "N0:2");
}

// A new value sets the heads' playback length to "StepDurationPct" of it,
// except on a recorded note, which keeps what was played.
TEST_F (RhythmEditTasksTest, RecordedNotesKeepTheirPlayedLength)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, RQ, 72 }, { 0, 0, 480, RQ, 74 } });
    auto& recorded = static_cast<CRawNote&> (RhythmItemAt (score, 0, 480));
    recorded.SetNoteFlag (CRawNote::RECORDED, true);
    recorded.GetPart (0)->m_clocks = 300;
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::ExpectUndoRedoExact (score, [&] { Press (EIGHTH_KEY); });
    EXPECT_EQ (static_cast<CRawNote&> (RhythmItemAt (score, 0, 0)).GetPart (0)->m_clocks, (240 * 90 + 49) / 100);
    EXPECT_EQ (static_cast<CRawNote&> (RhythmItemAt (score, 0, 480)).GetPart (0)->m_clocks, 300);
    EXPECT_EQ (RhythmOf (score, 0), "N0:4 R240:4 N480:4 R720:4 R960:2");
}

// A tied note made a rest loses its ties (both notes' tie bits go); the
// rest made a note again stands at the rest's position and plays 432.
TEST_F (RhythmEditTasksTest, ConvertToRestAndBack)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, RQ, 72 }, { 0, 0, 480, RQ, 72 }, { 0, 0, 960, RH, 74 } });
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::Select (score, 0, 0, 480);
    auto* tie = new CAddTieTask;
    tie->CommandTask (&score, "Add Tie", CAddTieTask::CMD_TIE, 0);
    score.DoTask (tie);
    DeselectTrack (score);
    TaskFixture::Select (score, 0, 0, 0);

    TaskFixture::ExpectUndoRedoExact (score, [&] { Press (REST_KEY); });
    EXPECT_EQ (RhythmOf (score, 0), "R0:3 N480:3 N960:2");
    int ties = 0;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        ties += item->m_type == TIE_OBJ ? 1 : 0;
    EXPECT_EQ (ties, 0);
    EXPECT_EQ (RhythmItemAt (score, 0, 0).m_length, 26);
    const int restPos = static_cast<CRest&> (RhythmItemAt (score, 0, 0)).m_sPos;

    TaskFixture::ExpectUndoRedoExact (score, [&] { Press (REST_KEY); });
    auto& note = static_cast<CRawNote&> (RhythmItemAt (score, 0, 0));
    ASSERT_EQ (note.m_type, NOTE_OBJ);
    EXPECT_EQ (note.m_length, 44);
    EXPECT_EQ (note.m_numParts, 1);
    EXPECT_EQ (note.GetPart (0)->m_sPos, restPos);
    EXPECT_EQ (note.GetPart (0)->m_clocks, (480 * 90 + 49) / 100);
    EXPECT_EQ (note.GetPart (0)->m_clocks, 432);
}

// "Fill in Rests" fills the gap a deleted note left; "Hide Redundant
// Rests" hides a second voice's rest under a first voice's note.
TEST_F (RhythmEditTasksTest, FillAndHideRests)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, RQ, 72 }, { 0, 0, 480, RQ, 74 }, { 0, 0, 960, RH, 76 },
                                      { 0, 0, 0, RH, 64, false, false, false, 1 } });
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    TaskFixture::HeadAt (score, 0, 0, 480)->MarkDeleted();
    trkBar.PurgeDeletedItems();
    const std::string before = RhythmOf (score, 0);
    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { Press (FILL_RESTS); });
    EXPECT_NE (RhythmOf (score, 0), before);
    EXPECT_NE (RhythmOf (score, 0).find ("R480:3"), std::string::npos) << RhythmOf (score, 0);

    TaskFixture::Select (score, 0, 0, 0);
    TaskFixture::ExpectUndoRedoExact (score, [&] { Press (HIDE_REDUNDANT_RESTS); });
    EXPECT_NE (RhythmOf (score, 0).find ("v1r960:2"), std::string::npos) << RhythmOf (score, 0);
}

// "Hold Note Values" keeps every head's playback: a new value leaves the
// lengths and the offsets of plain and recorded notes as they were; without
// it a plain note takes "StepDurationPct" of the value.
TEST_F (RhythmEditTasksTest, HoldNoteValuesKeepsThePlayback)
{
    struct TCase
    {
        bool hold;
        int plainLength;
        int plainOffset;
    };
    const TCase cases[] = { { true, 300, 12 }, { false, (240 * 90 + 49) / 100, 12 } };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.hold ? "held" : "not held");
        gScore = gMainScore = nullptr;
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, RQ, 72 }, { 0, 0, 480, RQ, 74 } });
        gHoldNoteValues = c.hold ? 1 : 0;
        auto& plain = static_cast<CRawNote&> (RhythmItemAt (score, 0, 0));
        plain.GetPart (0)->m_clocks = 300;
        plain.GetPart (0)->m_offsetTime = 12;
        auto& recorded = static_cast<CRawNote&> (RhythmItemAt (score, 0, 480));
        recorded.SetNoteFlag (CRawNote::RECORDED, true);
        recorded.GetPart (0)->m_clocks = 310;
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::Select (score, 0, 0, 480);
        TaskFixture::ExpectUndoRedoExact (score, [&] { Press (EIGHTH_KEY); });
        EXPECT_EQ (RhythmOf (score, 0), "N0:4 R240:4 N480:4 R720:4 R960:2");
        const THeadPart& first = *static_cast<CRawNote&> (RhythmItemAt (score, 0, 0)).GetPart (0);
        EXPECT_EQ (first.m_clocks, c.plainLength);
        EXPECT_EQ (first.m_offsetTime, c.plainOffset);
        EXPECT_EQ (static_cast<CRawNote&> (RhythmItemAt (score, 0, 480)).GetPart (0)->m_clocks, 310);
    }
}
