// "Quantize Notes" through the Notes menu's command, answered as the
// quantize dialog would, checked through undo and redo.

#include "app/ProgramGlobals.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CommandRouter.h"
#include "commands/OpenScores.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "notation/CRawNote.h"
#include "support/CCaptureMidi.h"
#include "support/PlayingScore.h"
#include "support/TaskFixture.h"
#include "tasks/edit/CQuantizeTask.h"
#include "tasks/edit/PlaybackEditDialogLinks.h"
#include "ui/dialogs/CQuantizeDlg.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int QUANTIZE_COMMAND = 0x2505;
    constexpr int QQ = QUARTER_NOTE_INDEX;

    CRawNote& QuantizeNoteAt (CScore& score, int clock)
    {
        return *reinterpret_cast<CRawNote*> (TaskFixture::HeadAt (score, 0, 0, clock));
    }

    // The dialog's answer: the settings as its controls leave them.
    void AnswerQuantize (const TQuantizeSettings& wanted)
    {
        gPlaybackEditDialogLinks.runQuantizeDlg = [wanted] (TQuantizeSettings& settings) {
            settings = wanted;
            return true;
        };
    }

    TQuantizeSettings Sixteenths (int strength, int window, int swing, bool durations)
    {
        TQuantizeSettings settings;
        settings.resolution = 3;
        settings.strength = strength;
        settings.window = window;
        settings.swing = swing;
        settings.durations = durations;
        return settings;
    }

    // The ticks of the note-ons and note-offs (a note-on of velocity 0
    // counts as an off) the interpreter sends for the score's first
    // measure.
    std::pair<std::vector<int>, std::vector<int>> HeardTicks (CScore& score)
    {
        PlayingScore::TimeBars (score, 12000);
        PlayingScore::PlayTrack (*score.GetTrack (0), 2, 0);
        gPlayState = 1;
        CCaptureMidi hub;
        gScorePlayer.StartAt (&score, TPlayerRange {}, 0, 0, 0, false, true);
        for (int t = 0; t < 1920; ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        gScorePlayer.Reset();
        gPlayState = 0;
        std::vector<int> ons;
        std::vector<int> offs;
        for (const auto& message : hub.sent)
        {
            const int status = message.bytes.empty() ? 0 : message.bytes[0] & 0xF0;
            if (status == 0x90 && message.bytes.size() > 2 && message.bytes[2] > 0)
                ons.push_back (message.tick);
            else if (status == 0x80 || status == 0x90)
                offs.push_back (message.tick);
        }
        return { ons, offs };
    }

    class CQuantizeTaskTest : public TaskFixture::TTaskTest
    {
    };
}

// The grids of the five resolutions, plain and triplet.
TEST_F (CQuantizeTaskTest, Grids)
{
    const int plain[] = { 960, 480, 240, 120, 60 };
    const int triplet[] = { 640, 320, 160, 80, 40 };
    for (int r = 0; r < 5; ++r)
    {
        TQuantizeSettings settings;
        settings.resolution = r;
        EXPECT_EQ (settings.GridClocks(), plain[r]);
        settings.triplet = true;
        EXPECT_EQ (settings.GridClocks(), triplet[r]);
    }
}

// Played starts on a sixteenth grid: the note stays at clock 480 and its
// head's start offset moves. The move is rounded alike both ways, so
// strength 100 lands on the grid point from either side, and a negative
// start finds its nearest point below zero.
TEST_F (CQuantizeTaskTest, StartTimes)
{
    struct TCase
    {
        const char* name;
        int start;              // played start relative to the measure
        int strength, window, swing;
        int expected;
    };
    const TCase cases[] = {
        { "just after a point", 130, 90, 100, 50, 121 },
        { "just below half-way", 59, 90, 100, 50, 6 },
        { "half-way goes down", 60, 90, 100, 50, 6 },
        { "just past half-way", 61, 90, 100, 50, 114 },
        { "swung off-beat point", 130, 90, 100, 60, 143 },
        { "outside the window", 100, 90, 10, 50, 100 },
        { "second pass", 121, 90, 100, 50, 120 },
        { "full strength from after", 130, 100, 100, 50, 120 },
        { "full strength from before", 110, 100, 100, 50, 120 },
        { "full strength far after", 179, 100, 100, 50, 120 },
        { "full strength far before", 61, 100, 100, 50, 120 },
        { "negative start", -100, 90, 100, 50, -118 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 480, QQ, 72 } });
        QuantizeNoteAt (score, 480).GetPart (0)->m_offsetTime = static_cast<std::int16_t> (c.start - 480);
        TaskFixture::Select (score, 0, 0, 480);
        AnswerQuantize (Sixteenths (c.strength, c.window, c.swing, false));
        if (c.expected != c.start)
            TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, QUANTIZE_COMMAND, 0); });
        else
            DoCommand (gOpenScores, QUANTIZE_COMMAND, 0);
        CRawNote& note = QuantizeNoteAt (score, 480);
        EXPECT_EQ (note.m_clock, 480);
        EXPECT_EQ (480 + note.GetPart (0)->m_offsetTime, c.expected);
        EXPECT_EQ (score.GetCurrentTask()->GetName(), "Quantize Notes");
        gScore = gMainScore = nullptr;
    }
}

// Lengths: a whole number of grid steps less one clock; on a drum track
// the lengths stay; a swung off-beat head keeps its end point; rests and
// unselected notes are left alone.
TEST_F (CQuantizeTaskTest, Durations)
{
    struct TCase
    {
        const char* name;
        bool drum;
        int swing;
        int start, length;
        int expectedStart, expectedLength;
    };
    const TCase cases[] = {
        { "plain", false, 50, 0, 100, 0, 119 },
        { "drum track", true, 50, 10, 100, 0, 100 },
        { "swung off-beat keeps its end", false, 60, 130, 100, 144, 86 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResetProgramGlobals();
        CScore score;
        TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QQ, 72 }, { 0, 0, 480, QQ, 72, false, true }, { 0, 0, 960, QQ, 74 } });
        if (c.drum)
            score.GetTrack (0)->m_trackType = CTrack::TYPE_DRUM;
        THeadPart& head = *QuantizeNoteAt (score, 0).GetPart (0);
        head.m_offsetTime = static_cast<std::int16_t> (c.start);
        head.m_clocks = static_cast<std::uint16_t> (c.length);
        THeadPart& other = *QuantizeNoteAt (score, 960).GetPart (0);
        other.m_offsetTime = 7;
        const int otherLength = other.m_clocks;
        TaskFixture::Select (score, 0, 0, 0);
        TaskFixture::Select (score, 0, 0, 480);
        AnswerQuantize (Sixteenths (100, 100, c.swing, true));
        TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, QUANTIZE_COMMAND, 0); });
        const THeadPart& after = *QuantizeNoteAt (score, 0).GetPart (0);
        EXPECT_EQ (after.m_offsetTime, c.expectedStart);
        EXPECT_EQ (after.m_clocks, c.expectedLength);
        EXPECT_EQ (QuantizeNoteAt (score, 960).GetPart (0)->m_offsetTime, 7);
        EXPECT_EQ (QuantizeNoteAt (score, 960).GetPart (0)->m_clocks, otherLength);
        EXPECT_EQ (TaskFixture::HeadAt (score, 0, 0, 480)->m_type, REST_OBJ);
        gScore = gMainScore = nullptr;
    }
}

// Every head of a chord is quantized on its own.
TEST_F (CQuantizeTaskTest, ChordHeads)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QQ, 72 }, { 0, 0, 0, QQ, 76, true } });
    CRawNote& note = QuantizeNoteAt (score, 0);
    note.GetPart (0)->m_offsetTime = 130;
    note.GetPart (1)->m_offsetTime = -10;
    TaskFixture::Select (score, 0, 0, 0);
    AnswerQuantize (Sixteenths (100, 100, 50, false));
    TaskFixture::ExpectUndoRedoExactUnselected (score, [&] { DoCommand (gOpenScores, QUANTIZE_COMMAND, 0); });
    EXPECT_EQ (QuantizeNoteAt (score, 0).GetPart (0)->m_offsetTime, 120);
    EXPECT_EQ (QuantizeNoteAt (score, 0).GetPart (1)->m_offsetTime, 0);
}

// Without the dialog, or cancelled, nothing is filed; the settings start
// where the dialog expects them and come back with the program's reset.
TEST_F (CQuantizeTaskTest, CancelAndSettings)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 0, QQ, 72 } });
    QuantizeNoteAt (score, 0).GetPart (0)->m_offsetTime = 130;
    TaskFixture::Select (score, 0, 0, 0);
    gPlaybackEditDialogLinks.runQuantizeDlg = nullptr;   // the entry emptied: no dialog
    DoCommand (gOpenScores, QUANTIZE_COMMAND, 0);
    gPlaybackEditDialogLinks.runQuantizeDlg = [] (TQuantizeSettings& settings) {
        settings.strength = 40;
        return false;
    };
    DoCommand (gOpenScores, QUANTIZE_COMMAND, 0);
    EXPECT_EQ (score.GetCurrentTask(), nullptr);
    EXPECT_EQ (QuantizeNoteAt (score, 0).GetPart (0)->m_offsetTime, 130);
    EXPECT_EQ (gQuantizeSettings.strength, 40);

    ResetProgramGlobals();
    const TQuantizeSettings& s = gQuantizeSettings;
    EXPECT_EQ (s.resolution, 3);
    EXPECT_FALSE (s.triplet);
    EXPECT_TRUE (s.startTimes);
    EXPECT_TRUE (s.durations);
    EXPECT_EQ (s.strength, 90);
    EXPECT_EQ (s.swing, 50);
    EXPECT_EQ (s.window, 100);
    EXPECT_EQ (s.offset, 0);
    // The test's answer is gone: the program's own dialog is back.
    const auto* dialog = gPlaybackEditDialogLinks.runQuantizeDlg.target<bool (*) (TQuantizeSettings&)>();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (*dialog, RunQuantizeDlg);
}

// What is heard follows: a note played 10 clocks late for 200 clocks is
// heard on the beat and for a sixteenth less a clock once quantized.
TEST_F (CQuantizeTaskTest, HeardAtTheNewClocks)
{
    CScore score;
    TaskFixture::Build (score, 1, 1, { { 0, 0, 480, QQ, 72 } });
    THeadPart& head = *QuantizeNoteAt (score, 480).GetPart (0);
    head.m_offsetTime = 10;
    head.m_clocks = 200;
    const auto before = HeardTicks (score);
    EXPECT_EQ (before.first, std::vector<int> { 490 });
    EXPECT_EQ (before.second, std::vector<int> { 690 });

    TaskFixture::Select (score, 0, 0, 480);
    AnswerQuantize (Sixteenths (100, 100, 50, true));
    DoCommand (gOpenScores, QUANTIZE_COMMAND, 0);
    const auto after = HeardTicks (score);
    EXPECT_EQ (after.first, std::vector<int> { 480 });
    EXPECT_EQ (after.second, std::vector<int> { 719 });
}
