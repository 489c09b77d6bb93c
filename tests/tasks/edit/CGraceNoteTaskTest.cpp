// "Make Grace Note" on a laid-out score, run through the command router.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/CGraceNoteTask.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    constexpr int GRACE_NOTES = 0x25B9;
    constexpr int APPOGGIATURA_NOTES = 0x25BA;
    constexpr int GQ = QUARTER_NOTE_INDEX;
    constexpr int GE = EIGHTH_NOTE_INDEX;

    // Track 0's first measure as text: "G" grace, "N" note, "R" rest, the
    // clock, ":" the value index and a dot per dot.
    std::string GraceRhythmOf (CScore& score)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ)
                continue;
            const auto& head = *static_cast<CRawHead*> (item);
            if (text.tellp() > 0)
                text << ' ';
            text << (item->m_type == REST_OBJ ? "R" : head.HasFlag (CRawHead::GRACE) ? "G" : "N") << item->m_clock << ':'
                 << head.GetValueIndex();
            for (int d = 0; d < head.GetNumDots(); ++d)
                text << '.';
        }
        return text.str();
    }

    // The first grace note of the measure.
    CRawNote* FirstGrace (CScore& score)
    {
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
                return static_cast<CRawNote*> (item);
        return nullptr;
    }

    class GraceNoteTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// The value that writes a gap: no dot below 1.5 of it, one below 1.75,
// else two; below a sixty-fourth the sixty-fourth.
TEST_F (GraceNoteTaskTest, GapsWrittenAsValues)
{
    struct TCase
    {
        int length, index, dots;
    };
    for (const TCase c : { TCase { 960, 2, 0 }, TCase { 719, 3, 0 }, TCase { 720, 3, 1 }, TCase { 839, 3, 1 },
                           TCase { 840, 3, 2 }, TCase { 20, 7, 0 }, TCase { 3840, 0, 0 } })
    {
        int index = -1;
        int dots = -1;
        CGraceNoteTask::LengthToValue (c.length, index, dots);
        EXPECT_EQ (index, c.index) << c.length;
        EXPECT_EQ (dots, c.dots) << c.length;
    }
}

// A quarter after a quarter: a grace note, the first note a half; after a
// rest the note's place becomes a quarter rest; an eighth after a quarter
// makes it dotted.
TEST_F (GraceNoteTaskTest, ThePreviousNoteOrARestTakesTheTime)
{
    struct TCase
    {
        const char* name;
        std::vector<TaskFixture::TNote> notes;
        int selected;
        const char* expected;
    };
    const std::vector<TCase> cases = {
        { "after a quarter", { { 0, 0, 0, GQ, 72 }, { 0, 0, 480, GQ, 74 }, { 0, 0, 960, 2, 76 } }, 480,
          "N0:2 G960:4 N960:2" },
        { "after a rest", { { 0, 0, 0, GQ, 72, false, true }, { 0, 0, 480, GQ, 74 }, { 0, 0, 960, 2, 76 } }, 480,
          "R0:3 R480:3 G960:4 N960:2" },
        { "an eighth after a quarter", { { 0, 0, 0, GQ, 72 }, { 0, 0, 480, GE, 74 }, { 0, 0, 720, GE, 76 }, { 0, 0, 960, 2, 76 } },
          480, "N0:3. G720:4 N720:4 N960:2" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, c.notes);
        TaskFixture::Select (score, 0, 0, c.selected);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, GRACE_NOTES, 0); });
        EXPECT_EQ (GraceRhythmOf (score), c.expected);
        gScore = gMainScore = nullptr;
    }
}

// An appoggiatura longer than the notes after it leaves them 15 clocks;
// "Appoggiatura Notes" on a grace note only removes its slash.
TEST_F (GraceNoteTaskTest, AppoggiaturaLengthsAndSlash)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, GQ, 72 }, { 0, 0, 480, GQ, 74 }, { 0, 0, 960, GE, 76 },
                                      { 0, 0, 1200, GE, 77 }, { 0, 0, 1440, GQ, 79 } });
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && item->m_clock >= 960)
            static_cast<CRawNote*> (item)->GetPart (0)->m_clocks = 100;
    TaskFixture::Select (score, 0, 0, 480);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, APPOGGIATURA_NOTES, 0); });
    CRawNote* grace = FirstGrace (score);
    ASSERT_NE (grace, nullptr);
    EXPECT_TRUE (grace->HasNoteFlag (CRawNote::HIDE_SLASH));
    EXPECT_EQ (grace->GetValueIndex(), GQ);
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && item->m_clock >= 960 && ! static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
        {
            EXPECT_EQ (static_cast<CRawNote*> (item)->GetPart (0)->m_clocks, CGraceNoteTask::MIN_CLOCKS) << item->m_clock;
        }

    gScore = gMainScore = nullptr;
    ResetProgramGlobals();
    CScore other;
    TaskFixture::Build (other, 1, 1, { { 0, 0, 0, GQ, 72 }, { 0, 0, 480, GE, 74, false, false, true }, { 0, 0, 480, GQ, 74 } });
    CRawNote* existing = FirstGrace (other);
    ASSERT_NE (existing, nullptr);
    const std::string before = GraceRhythmOf (other);
    CSelect::Of (other).AddItem (existing, CScoreTask::ALL_HEADS, other.GetTrkBar (0, 0), false);
    TaskFixture::ExpectUndoRedoExactUnselected (other, [&] { DoCommand (gOpenScores, APPOGGIATURA_NOTES, 0); });
    EXPECT_TRUE (FirstGrace (other)->HasNoteFlag (CRawNote::HIDE_SLASH));
    EXPECT_EQ (GraceRhythmOf (other), before);
}

// In a three-note chord with the top head selected only that head becomes
// a grace note; the other two keep their value.
TEST_F (GraceNoteTaskTest, ChordGivesUpItsSelectedHead)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, GQ, 72 }, { 0, 0, 480, GQ, 72 }, { 0, 0, 480, GQ, 76, true },
                                      { 0, 0, 480, GQ, 79, true }, { 0, 0, 960, 2, 76 } });
    TaskFixture::Select (score, 0, 0, 480);
    auto* chord = static_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480));
    for (int n = 0; n < chord->m_numParts; ++n)
        chord->GetPart (n)->SetSelected (chord->GetPart (n)->m_pitch == 79);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, GRACE_NOTES, 0); });
    EXPECT_EQ (GraceRhythmOf (score), "N0:3 G480:4 N480:3 N960:2");
    chord = nullptr;
    for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        if (item->m_type == NOTE_OBJ && item->m_clock == 480 && ! static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
            chord = static_cast<CRawNote*> (item);
    ASSERT_NE (chord, nullptr);
    ASSERT_EQ (chord->m_numParts, 2);
    EXPECT_EQ (chord->m_length, CRawNote::FIXED_SIZE + 2 * CRawNote::PART_SIZE);
    CRawNote* grace = FirstGrace (score);
    ASSERT_NE (grace, nullptr);
    ASSERT_EQ (grace->m_numParts, 1);
    EXPECT_EQ (grace->GetPart (0)->m_pitch, 79);
}

// With "Hold Note Values" on, an appoggiatura takes no time from the notes
// after it: their lengths and offsets stay; without it they lose the
// grace's length (never below 15) and start later by it.
TEST_F (GraceNoteTaskTest, HoldNoteValuesLeavesTheLaterNotes)
{
    for (const bool hold : { true, false })
    {
        SCOPED_TRACE (hold ? "held" : "not held");
        gScore = gMainScore = nullptr;
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, GQ, 72 }, { 0, 0, 480, GE, 74 }, { 0, 0, 720, GQ, 76 },
                                          { 0, 0, 1200, GQ, 77 }, { 0, 0, 1680, GE, 79 } });
        gHoldNoteValues = hold ? 1 : 0;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ)
                static_cast<CRawNote*> (item)->GetPart (0)->m_clocks = 400;
        TaskFixture::Select (score, 0, 0, 480);
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, APPOGGIATURA_NOTES, 0); });
        CRawNote* grace = FirstGrace (score);
        ASSERT_NE (grace, nullptr);
        const int e = grace->GetPart (0)->m_clocks;
        const int h = static_cast<int> (grace->GetDuration());
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
            if (item->m_type == NOTE_OBJ && item->m_clock > 480 && ! static_cast<CRawHead*> (item)->HasFlag (CRawHead::GRACE))
            {
                const THeadPart& part = *static_cast<CRawNote*> (item)->GetPart (0);
                EXPECT_EQ (part.m_clocks, hold ? 400 : std::max (400 - e, 15)) << item->m_clock;
                EXPECT_EQ (part.m_offsetTime, hold ? 0 : h) << item->m_clock;
            }
    }
}

// With "Space" on, a grace note in the second measure of a system widens
// it: every measure of the system takes its natural width and the system
// is justified again, undone and redone exactly.
TEST_F (GraceNoteTaskTest, SpaceRedoesTheSystemsWidths)
{
    CScore score;
    TaskFixture::Build (score, 1, 2, { { 0, 0, 0, GQ, 72 }, { 0, 0, 480, GQ, 74 }, { 0, 0, 960, GQ, 76 }, { 0, 0, 1440, GQ, 77 },
                                      { 0, 1, 0, GQ, 72 }, { 0, 1, 480, GE, 74 }, { 0, 1, 720, GE, 76 }, { 0, 1, 960, GQ, 77 },
                                      { 0, 1, 1440, GQ, 79 } });
    gPrefs.m_space = true;
    for (int b = 0; b < 2; ++b)
        score.GetBar (b)->m_userWidth = 500;
    const int total = score.GetBar (0)->m_width + score.GetBar (1)->m_width;
    TaskFixture::Select (score, 0, 1, 720);
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, GRACE_NOTES, 0); });
    for (int b = 0; b < 2; ++b)
    {
        const CBar& bar = *score.GetBar (b);
        EXPECT_EQ (bar.m_userWidth, bar.m_bcWidth) << "measure " << b;
    }
    EXPECT_EQ (score.GetBar (0)->m_width + score.GetBar (1)->m_width, total) << "the system keeps its width";
}
