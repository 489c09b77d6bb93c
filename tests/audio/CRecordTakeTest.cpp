// A take drains queued MIDI input into a laid-out 4/4 score: the grid's two
// start cases, the cut at the take's end, release velocities, the
// recorder's filter for data and the measures a take appends; and the
// filter's answers for every kind of item, with the interpreter muting the
// old take by them.

#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "audio/CRecordTake.h"
#include "audio/CScorePlayer.h"
#include "audio/RecordFilter.h"
#include "audio/TapeDeckSeams.h"
#include "items/CData.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "support/TaskFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{
    // A recorded raw note as the tests read it.
    struct TTaken
    {
        int bar, clock, pitch, clocks, onVelocity, offVelocity;
        friend bool operator== (const TTaken&, const TTaken&) = default;
        friend void PrintTo (const TTaken& t, std::ostream* os)
        {
            *os << "{bar " << t.bar << ", clock " << t.clock << ", pitch " << t.pitch << ", clocks " << t.clocks
                << ", vel " << t.onVelocity << "/" << t.offVelocity << "}";
        }
    };

    // One queued input record: tick, status kind, two data bytes.
    struct TInput
    {
        int tick, kind, data1, data2;
    };

    class CRecordTakeTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            Rebuild (4, {});
            gPlayState = 2;
            gPrefs.m_quantizeIndex = EIGHTH_NOTE_INDEX;
        }

        // A fresh score of bars 4/4 measures with the notes.
        void Rebuild (int bars, const std::vector<TaskFixture::TNote>& notes)
        {
            m_pScore = std::make_unique<CScore>();
            TaskFixture::Build (*m_pScore, 1, bars, notes);
        }

        void TearDown() override
        {
            m_pScore.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // Track 0 plays on port 2, its notes' heads with a velocity and length.
        void MakePlayable()
        {
            CTrack& track = *m_pScore->GetTrack (0);
            track.m_flags |= CTrack::PLAY;
            for (auto& voice : track.m_voices)
            {
                voice.playFlag = 1;
                voice.deviceId = 2;
            }
            for (CBarItem* item : m_pScore->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->m_type == NOTE_OBJ)
                {
                    auto& note = static_cast<CRawNote&> (*item);
                    for (int j = 0; j < note.m_numParts; ++j)
                    {
                        note.GetPart (j)->m_onVelocity = 80;
                        note.GetPart (j)->m_clocks = 400;
                    }
                }
        }

        // The pitches the score's first measure sounds from the start, in order.
        std::vector<int> PlayedPitches (CCaptureMidi& hub)
        {
            gScorePlayer.StartAt (m_pScore.get(), TPlayerRange {}, 0, 0, 0, false, false);
            for (int t = 0; t < 1900; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            std::vector<int> pitches;
            for (const auto& sent : hub.WithStatus (0x90, true))
                if (sent.bytes[2] > 0)
                    pitches.push_back (sent.bytes[1]);
            std::sort (pitches.begin(), pitches.end());
            return pitches;
        }

        // The take over the range, ticks counted from measure 0; the input
        // queued, then taken up to lastBar.
        bool Take (const TPlayerRange& range, const std::vector<TInput>& input, int lastBar = 3)
        {
            m_take.Init (range, 0, 0, 0, 0);
            for (const TInput& in : input)
            {
                TMidiInRecord record {};
                record.time = in.tick;
                record.kind = in.kind;
                record.data1 = static_cast<std::uint8_t> (in.data1);
                record.data2 = static_cast<std::uint8_t> (in.data2);
                EXPECT_TRUE (gMidiInQueue->AddRecord (record));
            }
            return m_take.TakeInput (lastBar);
        }

        // Every raw note of the track, measure by measure.
        std::vector<TTaken> Taken()
        {
            std::vector<TTaken> taken;
            for (int b = 0; b < m_pScore->GetNumBars(); ++b)
                for (CBarItem* item : m_pScore->GetTrkBar (0, b)->GetItems()->GetLiveRecords())
                    if (item->m_type == RAWNOTE_OBJ)
                    {
                        const THeadPart& head = *static_cast<CRawNote&> (*item).GetPart (0);
                        taken.push_back ({ b, item->m_clock, head.m_pitch, head.m_clocks, head.m_onVelocity,
                                           head.m_offVelocity });
                    }
            return taken;
        }

        // The MIDI data items of a measure: (type, data 1, data 2).
        std::vector<std::array<int, 3>> DataIn (int bar)
        {
            std::vector<std::array<int, 3>> data;
            for (CBarItem* item : m_pScore->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
                if (item->m_type >= AFTERTOUCH_OBJ && item->m_type <= DATA_LAST_OBJ)
                {
                    const auto& d = static_cast<const CData&> (*item);
                    data.push_back ({ static_cast<int> (item->m_type), d.GetData1(), d.GetData2Byte() });
                }
            return data;
        }

        std::unique_ptr<CScore> m_pScore;
        CRecordTake m_take;
    };

    // Starting at measure 1 (ticks 1920 on) with the eighth grid (half grid
    // 119): a note at 1850 of measure 0 rounds to 1920 and begins the start
    // measure, one at 1800 rounds to 1680 and, lying before the take, is
    // dropped. With a start tick of 480 the same rule applies to it.
    TEST_F (CRecordTakeTest, TheGridMovesOnlyNotesThatRoundToTheStart)
    {
        struct TCase
        {
            int startTick, on;
            std::vector<TTaken> expected;
        };
        const TCase cases[] = {
            { 0, 1850, { { 1, 0, 60, 250, 90, 70 } } },
            { 0, 1800, {} },
            { 480, 1920 + 400, { { 1, 480, 60, 250, 90, 70 } } },
            { 480, 1920 + 300, {} },
            { 480, 1920 + 500, { { 1, 500, 60, 250, 90, 70 } } },
        };
        for (const TCase& c : cases)
        {
            Rebuild (4, {});
            TPlayerRange range;
            range.startBar = 1;
            range.startTick = c.startTick;
            ASSERT_TRUE (Take (range, { { c.on, 0x90, 60, 90 }, { c.on + 250, 0x80, 60, 70 } }));
            EXPECT_EQ (m_take.GetGrid(), gNoteDurations[EIGHTH_NOTE_INDEX]);
            EXPECT_EQ (Taken(), c.expected) << "start tick " << c.startTick << ", note-on at " << c.on;
        }
    }

    // A take ending in measure 1 at tick 960 (absolute 2880): a release past
    // it is cut there, in the end measure or the one after; one the cut
    // leaves shorter than the grid, or released later still, is dropped.
    // A release velocity of 0 is stored as 64.
    TEST_F (CRecordTakeTest, NotesHeldPastTheEndAreCutOrDropped)
    {
        TPlayerRange range;
        range.endBar = 1;
        range.endTick = 960;
        ASSERT_TRUE (Take (range, {
                                      { 100, 0x90, 67, 100 },
                                      { 300, 0x80, 67, 0 },
                                      { 2400, 0x90, 60, 100 },
                                      { 2500, 0x90, 64, 100 },
                                      { 2600, 0x90, 65, 100 },
                                      { 2700, 0x90, 62, 100 },
                                      { 3000, 0x80, 62, 20 },
                                      { 3120, 0x80, 60, 20 },
                                      { 3900, 0x80, 64, 20 },
                                      { 5900, 0x80, 65, 20 },
                                  }));
        EXPECT_EQ (Taken(), (std::vector<TTaken> { { 0, 100, 67, 200, 100, 64 }, { 1, 480, 60, 480, 100, 20 },
                                                   { 1, 580, 64, 380, 100, 20 } }));
    }

    // Other channel messages become data items inside the range when the
    // filter takes them: with "all except" and the volume chosen, volume is
    // left out and pan taken; with "all", both; nothing before the start.
    TEST_F (CRecordTakeTest, DataFollowsTheFilterInsideTheRange)
    {
        constexpr int CC = static_cast<int> (CONTROLLER_OBJ);
        constexpr int BEND = static_cast<int> (PITCHBEND_OBJ);
        struct TCase
        {
            int filterType;
            std::vector<std::array<int, 3>> expected;
        };
        const TCase cases[] = {
            { 2, { { CC, 10, 40 }, { BEND, 0, 80 } } },
            { 0, { { CC, 7, 100 }, { CC, 10, 40 }, { BEND, 0, 80 } } },
            { 1, { { CC, 7, 100 } } },
        };
        for (const TCase& c : cases)
        {
            Rebuild (4, {});
            gPrefs.m_filterType = c.filterType;
            gPrefs.m_filterVolume = true;
            TPlayerRange range;
            range.startBar = 1;
            ASSERT_TRUE (Take (range, { { 100, 0xB0, 7, 90 },
                                        { 2000, 0xB0, 7, 100 },
                                        { 2010, 0xB0, 10, 40 },
                                        { 2020, 0xE0, 0, 80 } }));
            EXPECT_TRUE (DataIn (0).empty());
            EXPECT_EQ (DataIn (1), c.expected) << "filter " << c.filterType;
        }
    }

    // Input past the score's last measure appends measures up to lastBar;
    // what lies beyond lastBar stays queued for the next call.
    TEST_F (CRecordTakeTest, InputPastTheEndAppendsMeasuresUpToTheLastBar)
    {
        ASSERT_TRUE (Take (TPlayerRange {}, { { 4 * 1920 + 10, 0x90, 60, 90 },
                                              { 4 * 1920 + 500, 0x80, 60, 64 },
                                              { 6 * 1920 + 10, 0x90, 62, 90 } },
                           5));
        EXPECT_EQ (m_pScore->GetNumBars(), 6);
        EXPECT_EQ (Taken(), (std::vector<TTaken> { { 4, 10, 60, 490, 90, 64 } }));
        EXPECT_EQ (gMidiInQueue->GetCount(), 1);
        EXPECT_EQ (m_take.GetBar(), 6);
    }

    // Sixty-four notes can be open at once; a sixty-fifth is lost, and its
    // release closes nothing.
    TEST_F (CRecordTakeTest, ASixtyFifthOpenNoteIsLost)
    {
        std::vector<TInput> input;
        for (int k = 0; k < 65; ++k)
            input.push_back ({ 10, 0x90, k, 90 });
        input.push_back ({ 20, 0x80, 64, 64 });
        input.push_back ({ 20, 0x80, 0, 64 });
        ASSERT_TRUE (Take (TPlayerRange {}, input));
        EXPECT_EQ (Taken(), (std::vector<TTaken> { { 0, 10, 0, 10, 90, 64 } }));
    }

    // The filter's answer for every kind, under each filter type, with only
    // the notes and the volume chosen.
    TEST_F (CRecordTakeTest, FilterAnswersByKind)
    {
        struct TCase
        {
            TItemType type;
            int controller;
            bool all, only, allExcept;
        };
        const TCase cases[] = {
            { NOTE_OBJ, 0, true, true, false },           { RAWNOTE_OBJ, 0, true, true, false },
            { REST_OBJ, 0, true, true, false },           { SLUR_OBJ, 0, true, true, false },
            { TUPLET_OBJ, 0, true, true, false },         { CONTROLLER_OBJ, 7, true, true, false },
            { CONTROLLER_OBJ, 10, true, false, true },    { CONTROLLER_OBJ, 64, true, false, true },
            { CONTROLLER_OBJ, 91, true, true, false },    { AFTERTOUCH_OBJ, 0, true, false, true },
            { PATCHCHANGE_OBJ, 0, true, false, true },    { CHANNELPRESSURE_OBJ, 0, true, false, true },
            { PITCHBEND_OBJ, 0, true, false, true },      { DATA_LAST_OBJ, 0, true, false, false },
            { TEXT_OBJ, 0, false, false, false },
        };
        gPrefs.m_filterNotes = true;
        gPrefs.m_filterVolume = true;
        CTrkBar& trkBar = *m_pScore->GetTrkBar (0, 0);
        for (const TCase& c : cases)
        {
            CBarItem* item = trkBar.CreateItem (c.type, 0);
            ASSERT_NE (item, nullptr);
            if (c.type >= AFTERTOUCH_OBJ && c.type <= DATA_LAST_OBJ)
                static_cast<CData&> (*item).SetData (c.controller, 0);
            const bool expected[] = { c.all, c.only, c.allExcept };
            for (int mode = 0; mode < 3; ++mode)
            {
                gPrefs.m_filterType = mode;
                EXPECT_EQ (IsRecordedKindWanted (*item), expected[mode]) << "type " << static_cast<int> (c.type)
                                                                       << " controller " << c.controller << " mode " << mode;
            }
            item->MarkDeleted();
        }
        // "All except" with the notes not chosen records, and so replaces, notes.
        gPrefs.m_filterType = 2;
        gPrefs.m_filterNotes = false;
        EXPECT_TRUE (AreRecordedNotesWanted());
        CBarItem* note = trkBar.CreateItem (RAWNOTE_OBJ, 0);
        ASSERT_NE (note, nullptr);
        EXPECT_TRUE (IsRecordedKindWanted (*note));
    }

    // An armed track recording with "all except" and the volume chosen: the
    // old take's volume data in the range keeps sounding, its pan data and
    // its notes of the recorded voice are muted, a note of another voice
    // plays.
    TEST_F (CRecordTakeTest, TheInterpreterMutesOnlyWhatTheTakeReplaces)
    {
        Rebuild (2, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 },
                      { 0, 0, 960, QUARTER_NOTE_INDEX, 74, false, false, false, 1 } });
        MakePlayable();
        m_pScore->GetTrack (0)->m_flags |= CTrack::RECORD_ARMED;
        CTrkBar& trkBar = *m_pScore->GetTrkBar (0, 0);
        for (const int controller : { 7, 10 })
        {
            CBarItem* item = trkBar.CreateItem (CONTROLLER_OBJ, 240);
            item->IBarItem (0, 240, 0);
            static_cast<CData&> (*item).SetData (controller, 99);
        }
        gPrefs.m_filterType = 2;
        gPrefs.m_filterNotes = false;
        gPrefs.m_filterVolume = true;
        m_pScore->GetContext().m_voice = 0;

        CCaptureMidi hub;
        EXPECT_EQ (PlayedPitches (hub), std::vector<int> { 74 });
        std::vector<int> controllers;
        for (const auto& sent : hub.WithStatus (0xB0, true))
            if (sent.bytes[2] == 99)
                controllers.push_back (sent.bytes[1]);
        EXPECT_EQ (controllers, std::vector<int> { 7 });
    }

    // Replacing chosen drum sounds leaves out only their heads, and only on
    // the armed track: a chord of 72 and 76 with 72 replaced sounds 76.
    TEST_F (CRecordTakeTest, DrumReplacementLeavesOutOnlyItsHeadsOnTheArmedTrack)
    {
        Rebuild (1, { { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 0, 0, QUARTER_NOTE_INDEX, 76, true } });
        MakePlayable();
        for (const bool armed : { true, false })
        {
            CTrack& track = *m_pScore->GetTrack (0);
            track.m_flags = static_cast<std::uint8_t> (armed ? track.m_flags | CTrack::RECORD_ARMED
                                                             : track.m_flags & ~CTrack::RECORD_ARMED);
            gScorePlayer.drumPitches = { 72 };
            CCaptureMidi hub;
            EXPECT_EQ (PlayedPitches (hub), armed ? std::vector<int> { 76 } : (std::vector<int> { 72, 76 })) << armed;
        }
    }
}
