// Merging a note with the rest or tied note after it, on a laid-out 4/4
// measure.

#include "app/ProgramGlobals.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/MergeNotePair.h"
#include "music/PitchTables.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
    // These index gNoteDurations, and in this file's clocks a quarter lasts 480, an eighth 240 and
    // a sixteenth 120, so a 4/4 measure runs from 0 to 1920.
    constexpr int MQ = QUARTER_NOTE_INDEX;
    constexpr int ME = EIGHTH_NOTE_INDEX;
    constexpr int MS = SIXTEENTH_NOTE_INDEX;

    // The measure's voice 0: "N" or "R", the value index, dots as ".", "@"
    // and the clock.
    std::string MergeText (CScore& score)
    {
        std::ostringstream text;
        for (CBarItem* item : score.GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
        {
            // Other items in the buffer would upset the text and are not heads, so this test must
            // stay ahead of the cast below.
            if (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ)
                continue;
            const auto& head = *static_cast<CRawHead*> (item);
            // The stream position is above 0 once an entry has been written, so spaces fall only
            // between entries.
            if (text.tellp() > 0)
                text << ' ';
            text << (item->m_type == NOTE_OBJ ? 'N' : 'R') << head.GetValueIndex();
            for (int d = 0; d < head.GetNumDots(); ++d)
                text << '.';
            text << '@' << item->m_clock;
        }
        return text.str();
    }

    class MergeNotePairTest : public TaskFixture::TTaskTest
    {
    };
}

// The sums one value makes are written, the others refused.
TEST_F (MergeNotePairTest, ValuesOfSums)
{
    const struct
    {
        // A dot adds half of what was added before it: 480 + 240 = 720 has one dot, 480 + 240 +
        // 120 = 840 has two. No value makes 600, and the plain quarter below it is expected; 20
        // gives index 7.
        int clocks, index, dots;
    } cases[] = { { 480, 3, 0 }, { 720, 3, 1 }, { 840, 3, 2 }, { 600, 3, 0 }, { 1920, 1, 0 }, { 20, 7, 0 } };
    for (const auto& c : cases)
    {
        // Neither -1 is an expected result, so an output left unwritten fails the check.
        int index = -1;
        int dots = -1;
        MergedValueOf (c.clocks, index, dots);
        EXPECT_EQ (index, c.index) << c.clocks;
        EXPECT_EQ (dots, c.dots) << c.clocks;
    }
}

// A note and the rest after it in 4/4: merged where the beats allow it.
TEST_F (MergeNotePairTest, NoteAndRest)
{
    struct TCase
    {
        const char* name;
        int noteClock, noteValue, restValue;
        bool merged;
        // Part of the measure's text after the call, not all of it, so rests elsewhere in the
        // measure do not matter.
        const char* expected;
    };
    // The eighth pair at 240 adds up to 480, a plain quarter, but is refused because it would run
    // over the beat at 480. The last pair adds up to 600, which no single value makes.
    const TCase cases[] = {
        { "eighth on the beat", 0, ME, ME, true, "N3@0" },
        { "quarter on the second beat", 480, MQ, ME, true, "N3.@480" },
        { "quarter off the beat", 240, MQ, ME, true, "N3.@240" },
        { "eighth across the beat", 240, ME, ME, false, "N4@240 R4@480" },
        { "quarter and sixteenth", 0, MQ, MS, false, "N3@0 R5@480" },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        // The rest starts exactly where the note ends, for example 240 + 480 = 720 in the third
        // case.
        const int noteEnd = c.noteClock + gNoteDurations[c.noteValue];
        TaskFixture::Build (score, 1, 1, { { 0, 0, c.noteClock, c.noteValue, 72 }, { 0, 0, noteEnd, c.restValue, 72, false, true } });
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        CBarItem* note = TaskFixture::HeadAt (score, 0, 0, c.noteClock);
        CBarItem* rest = TaskFixture::HeadAt (score, 0, 0, noteEnd);
        ASSERT_NE (note, nullptr);
        ASSERT_NE (rest, nullptr);
        ASSERT_EQ (rest->m_type, REST_OBJ);
        // Gives the eighths a beam flag, so that the check after a merge proves the flag was
        // cleared.
        static_cast<CRawHead*> (note)->SetRhythmFlag (CRawHead::HAS_BEAM, c.noteValue == ME);
        const std::string before = MergeText (score);
        EXPECT_EQ (MergeNotePair (trkBar, *note, *rest), c.merged);
        // The purge removes records from the buffer, so note and rest are not used after it and
        // the head is looked up again by clock.
        trkBar.PurgeDeletedItems();
        std::string after = MergeText (score);
        if (! c.merged)
        {
            EXPECT_EQ (after, before);
        }
        EXPECT_NE (after.find (c.expected), std::string::npos) << after;
        if (c.merged && c.noteValue == ME)
        {
            EXPECT_FALSE (static_cast<CRawHead*> (TaskFixture::HeadAt (score, 0, 0, c.noteClock))->HasFlag (CRawHead::HAS_BEAM));
        }
        // The score is local to this pass, so the globals are cleared before it is destroyed.
        gScore = gMainScore = nullptr;
    }
}

// Two tied eighths become a quarter; a chord tied by one head only stays.
TEST_F (MergeNotePairTest, TiedNotes)
{
    for (const bool wholeChord : { true, false })
    {
        SCOPED_TRACE (wholeChord ? "every head tied" : "one head tied");
        ResetProgramGlobals();
        CScore score;
        // Two chords of 72 and 76 at clocks 0 and 240, then a quarter at 480 that must stay
        // untouched.
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, ME, 72 }, { 0, 0, 0, ME, 76, true }, { 0, 0, 240, ME, 72 },
                                          { 0, 0, 240, ME, 76, true }, { 0, 0, 480, MQ, 74 } });
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::Select (score, 0, 0, 240);
        auto* first = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
        // Leaves only the head of pitch 72 selected in both chords, so the command ties that one
        // and 76 stays untied.
        if (! wholeChord)
            for (int n = 0; n < 2; ++n)
                first->GetPart (n)->SetSelected (first->GetPart (n)->m_pitch == 72);
        auto* second = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 240));
        if (! wholeChord)
            for (int n = 0; n < 2; ++n)
                second->GetPart (n)->SetSelected (second->GetPart (n)->m_pitch == 72);
        DoCommand (gOpenScores, 0x2570, 0);
        CTrkBar& trkBar = *score.GetTrkBar (0, 0);
        // The command may have changed the item buffer, so both chords are looked up again.
        first = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
        second = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 240));
        EXPECT_EQ (MergeNotePair (trkBar, *first, *second), wholeChord);
        trkBar.PurgeDeletedItems();
        // A chord counts as one entry. Merged, 240 + 240 = 480 gives N3@0; refused, both eighths
        // remain.
        EXPECT_EQ (MergeText (score), wholeChord ? "N3@0 N3@480 R2@960" : "N4@0 N4@240 N3@480 R2@960");
        gScore = gMainScore = nullptr;
    }
}

// A note tied into the merged one takes the sum when it makes one value:
// a quarter tied to two tied eighths becomes a half, the played lengths
// added, and the merged note goes too.
TEST_F (MergeNotePairTest, TiedChainJoinsTheNoteBefore)
{
    CScore score;
    // The three tied notes last 480 + 240 + 240 = 960 clocks, which is a plain half, index 2.
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, MQ, 72 }, { 0, 0, 480, ME, 72 }, { 0, 0, 720, ME, 72 }, { 0, 0, 960, 2, 74 } });
    for (const int clock : { 0, 480, 720 })
        TaskFixture::Select (score, 0, 0, clock);
    DoCommand (gOpenScores, 0x2570, 0);
    CTrkBar& trkBar = *score.GetTrkBar (0, 0);
    auto* before = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    auto* first = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 480));
    auto* second = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 720));
    // The chain depends on the middle note being tied on both sides, so the test stops here if the
    // command did not do that.
    ASSERT_TRUE (first->GetPart (0)->m_links & THeadPart::TIE_IN);
    ASSERT_TRUE (first->GetPart (0)->m_links & THeadPart::TIE_OUT);
    // Three different lengths show which ones enter the sum.
    before->GetPart (0)->m_clocks = 400;
    first->GetPart (0)->m_clocks = 200;
    second->GetPart (0)->m_clocks = 100;
    // The quarter is not passed in; the merge has to reach it through the tie into the first
    // eighth.
    EXPECT_TRUE (MergeNotePair (trkBar, *first, *second));
    trkBar.PurgeDeletedItems();
    EXPECT_EQ (MergeText (score), "N2@0 N2@960");
    const auto* joined = reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, 0));
    // 600 is 400 + 200; with the last eighth's 100 it would be 700.
    EXPECT_EQ (joined->GetPart (0)->m_clocks, 600);
    // Nothing tied follows the half any more, so its outgoing tie bit must be gone.
    EXPECT_FALSE (joined->GetPart (0)->m_links & THeadPart::TIE_OUT);
}
