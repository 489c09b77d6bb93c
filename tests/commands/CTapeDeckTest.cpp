// The transport deck on a laid-out 4/4 score with the sequencer clock
// driven by hand, one millisecond a call, and MIDI input put into the queue
// at set ticks: where a run starts and how long it counts in, which commands
// start and stop it, and what a recording leaves in the score and on the
// undo list.

#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "audio/CScorePlayer.h"
#include "audio/Metronome.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CTapeDeck.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"
#include "notation/CRawNote.h"
#include "music/PitchTables.h"
#include "prefs/TPrefs.h"
#include "support/CCaptureMidi.h"
#include "support/TaskFixture.h"
#include "tasks/core/CSelect.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
    constexpr int REWIND = CTapeDeck::CMD_REWIND;
    constexpr int PLAY_FROM_START = CTapeDeck::CMD_PLAY_FROM_START;
    constexpr int PLAY = CTapeDeck::CMD_PLAY;
    constexpr int STOP = CTapeDeck::CMD_STOP;
    constexpr int RECORD = CTapeDeck::CMD_RECORD;

    // One input message at a tick of the run: status, two data bytes.
    struct TPlayed
    {
        int tick, status, data1, data2;
    };

    // A live item of the recorded track-bar: type, clock, first pitch, voice.
    struct TItemSeen
    {
        int type, clock, pitch;
        bool marked;
        friend bool operator== (const TItemSeen&, const TItemSeen&) = default;
        friend void PrintTo (const TItemSeen& s, std::ostream* os)
        {
            *os << "{type " << s.type << ", clock " << s.clock << ", pitch " << s.pitch << ", marked " << s.marked << "}";
        }
    };

    class CTapeDeckTest : public TaskFixture::TTaskTest
    {
    protected:
        void SetUp() override
        {
            TaskFixture::TTaskTest::SetUp();
            m_pHub = std::make_unique<CCaptureMidi>();
            gPrefs.m_clickInRecord = false;
            gPrefs.m_clickInCountoff = false;
            gPrefs.m_countBars = 1;
            gPrefs.m_transcribe = false;
            gPrefs.m_splitEnabled = false;
            gLoopOn = false;
            Rebuild ({});
            gTapeDeck = &m_deck;
        }

        void TearDown() override
        {
            if (gPlayState != 0)
                m_deck.HandleTransportCommand (STOP);
            gTapeDeck = nullptr;
            m_pHub.reset();
            m_pScore.reset();
            TaskFixture::TTaskTest::TearDown();
        }

        // A fresh score of four measures whose track plays on port 2.
        void Rebuild (const std::vector<TaskFixture::TNote>& notes, int bars = 4)
        {
            m_pScore = std::make_unique<CScore>();
            TaskFixture::Build (*m_pScore, 1, bars, notes);
            CTrack& track = *m_pScore->GetTrack (0);
            track.m_flags |= CTrack::PLAY;
            for (auto& voice : track.m_voices)
            {
                voice.playFlag = 1;
                voice.deviceId = 2;
            }
        }

        // The cursor at a measure and clock of track 0.
        void Cursor (int measure, int clock)
        {
            m_pScore->SetCurPosition (0, 0, measure, -1);
            m_pScore->GetContext().m_clock = clock;
        }

        // Runs the clock until the interpreter reaches the tick, queueing
        // each input when its tick comes (stamped with it) and calling the
        // deck's timer every 100 ms, as the program's timers would.
        void RunTo (int tick, const std::vector<TPlayed>& input = {})
        {
            size_t next = 0;
            for (int ms = 0; ms < 60000 && gScorePlayer.now.load() < tick; ++ms)
            {
                SequencerTick();
                gScorePlayer.Pack (480);
                while (next < input.size() && input[next].tick <= gScorePlayer.now.load())
                {
                    const TPlayed& in = input[next++];
                    juce::MidiMessage message (in.status, in.data1, in.data2, static_cast<double> (in.tick));
                    EXPECT_TRUE (gMidiInQueue->AddMessage (message));
                }
                if (ms % 100 == 99)
                    m_deck.timerCallback();
            }
        }

        // The live notes, raw notes and MIDI data of the track in a measure.
        std::vector<TItemSeen> Items (int bar)
        {
            std::vector<TItemSeen> seen;
            for (CBarItem* item : m_pScore->GetTrkBar (0, bar)->GetItems()->GetLiveRecords())
            {
                if (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ
                    && (item->m_type < AFTERTOUCH_OBJ || item->m_type > DATA_LAST_OBJ))
                    continue;
                const int pitch = item->IsNoteOrRawNote() ? static_cast<CRawNote&> (*item).GetPart (0)->m_pitch : 0;
                seen.push_back ({ static_cast<int> (item->m_type), item->m_clock, pitch, item->IsMarked() });
            }
            return seen;
        }

        std::unique_ptr<CCaptureMidi> m_pHub;
        std::unique_ptr<CScore> m_pScore;
        CTapeDeck m_deck;
    };

    // "CountBars" 2 with only the count-off click, no range flag, 4/4: two
    // measures (3840 ticks) of clicks, the metronome ticking on each, then
    // the score's first note.
    TEST_F (CTapeDeckTest, RecordCountsInBeforeTheFirstEvent)
    {
        Rebuild ({ { 0, 0, 0, QUARTER_NOTE_INDEX, 72, false, false, false, 1 } });
        gPrefs.m_countBars = 2;
        gPrefs.m_clickInCountoff = true;
        Cursor (0, 0);
        m_deck.HandleTransportCommand (RECORD);
        ASSERT_EQ (gPlayState.load(), 2);
        EXPECT_EQ (gMidi->GetCountIn(), 3840);

        int countedIn = 0;
        bool clicking = true, noteSounded = false;
        for (int ms = 0; ms < 6000 && ! noteSounded; ++ms)
        {
            const int before = gMidi->GetCountIn();
            clicking = clicking && (before == 0 || gMidi->IsClickOn());
            SequencerTick();
            gScorePlayer.Pack (480);
            countedIn += before - gMidi->GetCountIn();
            for (const auto& sent : m_pHub->WithStatus (0x90, true))
                if (sent.bytes[2] > 0)
                {
                    noteSounded = true;
                    EXPECT_EQ (gMidi->GetCountIn(), 0);
                }
        }
        EXPECT_TRUE (noteSounded);
        EXPECT_EQ (countedIn, 3840);
        EXPECT_TRUE (clicking);
        // The metronome counts 4/4 bars and stands at a bar start.
        EXPECT_EQ (gMetronome.ticksPerBar, 1920);
        EXPECT_EQ (gMetronome.tickInBar, 0);
    }

    // The count-in and start measure of a recording: with the range flag
    // one measure after a pre-roll of "CountBars" measures (the measures
    // that the pre-roll lacks before the score's start instead); without it
    // "CountBars" measures when a click is wanted, else none; playing never
    // counts in.
    TEST_F (CTapeDeckTest, CountInAndPreRollOfARecording)
    {
        struct TCase
        {
            int command;
            bool rangeFlag, click;
            int countBars, cursorBar;
            int startBar, countIn;
        };
        const TCase cases[] = {
            { RECORD, true, false, 2, 1, 0, 1920 },  { RECORD, true, false, 2, 3, 1, 1920 },
            { RECORD, true, false, 0, 2, 2, 1920 },  { RECORD, true, false, 3, 0, 0, 5760 },
            { RECORD, false, true, 2, 1, 1, 3840 },  { RECORD, false, false, 2, 1, 1, 0 },
            { PLAY, true, true, 2, 1, 1, 0 },
        };
        for (const TCase& c : cases)
        {
            gLoopOn = c.rangeFlag;
            gPrefs.m_clickInRecord = c.click;
            gPrefs.m_countBars = c.countBars;
            Cursor (c.cursorBar, 0);
            m_deck.HandleTransportCommand (c.command);
            EXPECT_EQ (m_deck.m_startBar, c.startBar) << "from measure " << c.cursorBar;
            EXPECT_EQ (m_deck.m_countInTicks, c.countIn) << "from measure " << c.cursorBar;
            EXPECT_EQ (gMidi->GetCountIn(), c.countIn);
            m_deck.HandleTransportCommand (STOP);
        }
    }

    // Where playback starts for a cursor clock: rounded down to 120, past a
    // measure's end at the next one's start, in the last measure or one a
    // multi-measure rest covers at its last clock rounded down. The
    // metronome counts from there.
    TEST_F (CTapeDeckTest, StartPositionFromTheCursor)
    {
        struct TCase
        {
            int bar, clock;
            bool covered;
            int startBar, startTick;
        };
        const TCase cases[] = {
            { 1, 487, false, 1, 480 }, { 1, 1920, false, 2, 0 },   { 2, 1919, false, 2, 1800 },
            { 3, 2000, false, 3, 1800 }, { 1, 2000, true, 1, 1800 }, { 0, 119, false, 0, 0 },
        };
        for (const TCase& c : cases)
        {
            CBar& bar = *m_pScore->GetBar (c.bar);
            bar.m_flags = static_cast<std::uint8_t> (c.covered ? bar.m_flags | CBar::HIDDEN : bar.m_flags & ~CBar::HIDDEN);
            Cursor (c.bar, c.clock);
            m_deck.HandleTransportCommand (PLAY);
            EXPECT_EQ (m_deck.m_startBar, c.startBar) << c.bar << ":" << c.clock;
            EXPECT_EQ (m_deck.m_startTick, c.startTick) << c.bar << ":" << c.clock;
            EXPECT_EQ (gScorePlayer.playBar.load(), c.startBar);
            EXPECT_EQ ((std::array<int, 4> { gMetronome.ticksPerBar, gMetronome.ticksPerBeat, gMetronome.tickInBar, gMetronome.tickInBeat }),
                       (std::array<int, 4> { 1920, 480, c.startTick, c.startTick % 480 }));
            m_deck.HandleTransportCommand (STOP);
            bar.m_flags = static_cast<std::uint8_t> (bar.m_flags & ~CBar::HIDDEN);
        }
    }

    // The video is asked to seek to the start's time less the time the
    // film starts at, never below 0.
    TEST_F (CTapeDeckTest, TheVideoSeeksToTheStart)
    {
        const double measureMs = m_pScore->GetClockTime (1, 0);
        ASSERT_GT (measureMs, 0.0);
        for (const auto& [videoAt, seconds] : { std::pair (0, measureMs * 2 / 1000), std::pair (500, (measureMs * 2 - 500) / 1000),
                                                std::pair (100000, 0.0) })
        {
            m_pScore->m_settings.timeCode.videoAtTime = videoAt;
            Cursor (2, 0);
            m_deck.HandleTransportCommand (PLAY);
            EXPECT_NEAR (gVideoSeekSeconds.load(), seconds, 1e-9) << videoAt;
            m_deck.HandleTransportCommand (STOP);
        }
    }

    // A note sounding 60 ticks before the first bar line starts playback 60
    // ticks early; a grace note stored 60 ticks early sounds on its main
    // note's beat and needs no lead-in; from a later measure there is none.
    TEST_F (CTapeDeckTest, ANoteBeforeTheFirstBeatGivesTheLeadIn)
    {
        for (const bool early : { true, false })
        {
            Rebuild ({ { 0, 0, 0, QUARTER_NOTE_INDEX, 74 }, { 0, 0, 0, EIGHTH_NOTE_INDEX, 72, false, false, true } });
            CBarItem* grace = nullptr;
            CBarItem* main = nullptr;
            for (CBarItem* item : m_pScore->GetTrkBar (0, 0)->GetItems()->GetLiveRecords())
                if (item->IsNoteOrRawNote())
                    (item->IsGrace() ? grace : main) = item;
            ASSERT_NE (grace, nullptr);
            ASSERT_NE (main, nullptr);
            static_cast<CRawNote&> (early ? *main : *grace).GetPart (0)->m_offsetTime = -60;

            m_deck.HandleTransportCommand (PLAY_FROM_START);
            EXPECT_EQ (gScorePlayer.now.load(), early ? -60 : 0) << (early ? "a note" : "a grace");
            m_deck.HandleTransportCommand (STOP);

            Cursor (1, 0);
            m_deck.HandleTransportCommand (PLAY);
            EXPECT_EQ (gScorePlayer.now.load(), 0);
            m_deck.HandleTransportCommand (STOP);
        }
    }

    // Without tracks or measures no command starts a run; rewind puts the
    // cursor at the score's start.
    TEST_F (CTapeDeckTest, AScoreWithoutTracksOrMeasuresIgnoresStarts)
    {
        CScore empty;
        gScore = &empty;
        gMainScore = &empty;
        for (const int command : { REWIND, PLAY_FROM_START, PLAY, STOP, RECORD })
        {
            m_deck.HandleTransportCommand (command);
            EXPECT_EQ (gPlayState.load(), 0) << std::hex << command;
            EXPECT_FALSE (gPlaying.load());
            EXPECT_FALSE (m_deck.isTimerRunning());
        }
        EXPECT_EQ (empty.GetNumUndoTasks(), 0);
        gScore = gMainScore = m_pScore.get();

        Cursor (2, 960);
        m_deck.HandleTransportCommand (REWIND);
        EXPECT_EQ (m_pScore->GetContext().m_measure, 0);
        EXPECT_EQ (m_pScore->GetContext().m_clock, 0.0);
        EXPECT_EQ (gPlayState.load(), 0);
    }

    // Whatever the command, a running play or recording stops, the clock
    // and the deck's timer with it; stop alone starts nothing.
    TEST_F (CTapeDeckTest, AnyCommandStopsARun)
    {
        m_deck.HandleTransportCommand (STOP);
        EXPECT_FALSE (gPlaying.load());
        for (const int start : { PLAY, RECORD })
            for (const int command : { REWIND, PLAY_FROM_START, PLAY, STOP, RECORD, 0x3010 })
            {
                Cursor (1, 0);
                m_deck.HandleTransportCommand (start);
                ASSERT_TRUE (gPlaying.load());
                ASSERT_TRUE (m_deck.isTimerRunning());
                RunTo (100);
                m_deck.HandleTransportCommand (command);
                EXPECT_EQ (gPlayState.load(), 0) << std::hex << start << " then " << command;
                EXPECT_FALSE (gPlaying.load());
                EXPECT_FALSE (m_deck.isTimerRunning());
                EXPECT_EQ (m_deck.m_runState, 0);
                // A stopped run leaves the cursor where playback was.
                const TScoreContext& context = m_pScore->GetContext();
                EXPECT_EQ (context.m_measure, 1);
                EXPECT_GE (context.m_clock, 100.0);
                EXPECT_EQ (context.m_hPos, m_pScore->GetBar (1)->ClockToPos (static_cast<int> (context.m_clock), false));
            }
    }

    // A take from measure 1: a note played on the first beat and released
    // a quarter later, a volume change, and a note still held at the stop.
    // Untranscribed the notes stay raw (the transient mark cleared), data
    // too; transcribed they are written notes. Either way the take is one
    // "Record" task whose undo gives the score back byte for byte.
    TEST_F (CTapeDeckTest, ATakeIsOneRecordTask)
    {
        const std::vector<TPlayed> played = {
            { 0, 0x90, 60, 90 }, { 480, 0x80, 60, 0 }, { 500, 0xB0, 7, 80 }, { 960, 0x90, 62, 90 },
        };
        for (const bool transcribe : { false, true })
        {
            Rebuild ({ { 0, 1, 1440, QUARTER_NOTE_INDEX, 79 } });
            gPrefs.m_transcribe = transcribe;
            const int tasks = m_pScore->GetNumUndoTasks();
            TaskFixture::ExpectUndoRedoExact (*m_pScore, [&] {
                Cursor (1, 0);
                m_deck.HandleTransportCommand (RECORD);
                EXPECT_EQ (gRecordStartBar, 1);
                RunTo (2100, played);
                m_deck.HandleTransportCommand (STOP);
            });
            EXPECT_EQ (m_pScore->GetNumUndoTasks(), tasks + 1);
            EXPECT_EQ (m_pScore->GetUndoText(), "Undo Record");
            EXPECT_EQ (m_pScore->GetTrack (0)->m_flags & CTrack::RECORD_ARMED, 0);
            const int note = static_cast<int> (transcribe ? NOTE_OBJ : RAWNOTE_OBJ);
            std::vector<TItemSeen> seen = Items (1);
            std::erase_if (seen, [] (const TItemSeen& s) { return s.type == static_cast<int> (NOTE_OBJ) && s.pitch == 0; });
            EXPECT_EQ (seen, (std::vector<TItemSeen> { { note, 0, 60, false }, { static_cast<int> (CONTROLLER_OBJ), 500, 0, false } }))
                << "transcribe " << transcribe;
        }
    }

    // An error code set while recording stops the commits, and the stop
    // takes the whole take back: the score byte for byte as before, the
    // undo list as it was.
    TEST_F (CTapeDeckTest, AFailedTakeLeavesScoreAndUndoListUnchanged)
    {
        Rebuild ({ { 0, 1, 0, QUARTER_NOTE_INDEX, 79 } });
        const TaskFixture::TState before = TaskFixture::Capture (*m_pScore);
        const int tasks = m_pScore->GetNumUndoTasks();
        const int undoIndex = m_pScore->GetUndoIndex();
        Cursor (1, 0);
        m_deck.HandleTransportCommand (RECORD);
        RunTo (2100, { { 0, 0x90, 60, 90 }, { 480, 0x80, 60, 0 }, { 2050, 0x90, 62, 90 } });
        EXPECT_EQ (m_pScore->GetNumUndoTasks(), tasks + 1);
        gErrorCode = ERROR_OUT_OF_MEMORY;
        RunTo (4000, { { 3900, 0x80, 62, 0 } });
        m_deck.HandleTransportCommand (STOP);

        const TaskFixture::TState after = TaskFixture::Capture (*m_pScore);
        EXPECT_TRUE (after == before) << TaskFixture::Describe (before, after);
        EXPECT_EQ (m_pScore->GetNumUndoTasks(), tasks);
        EXPECT_EQ (m_pScore->GetUndoIndex(), undoIndex);
        EXPECT_EQ (m_deck.m_pUndoTask, nullptr);
    }

    // Committing past the score's last measure appends the measures played;
    // inside the range a take replaces only what the filter takes in the
    // recorded voice.
    TEST_F (CTapeDeckTest, CommitAppendsMeasuresAndReplacesTheRecordedVoice)
    {
        Rebuild ({ { 0, 1, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 960, QUARTER_NOTE_INDEX, 74, false, false, false, 1 } });
        Cursor (1, 0);
        m_deck.HandleTransportCommand (RECORD);
        m_deck.m_nextBar = 1;
        EXPECT_TRUE (m_deck.CommitBars (5));
        EXPECT_EQ (m_pScore->GetNumBars(), 6);
        EXPECT_EQ (m_deck.m_nextBar, 6);
        std::vector<TItemSeen> seen = Items (1);
        std::erase_if (seen, [] (const TItemSeen& s) { return s.pitch == 0; });
        EXPECT_EQ (seen, (std::vector<TItemSeen> { { static_cast<int> (NOTE_OBJ), 960, 74, false } }));
    }

    // The range test and a copied range.
    TEST_F (CTapeDeckTest, RangeIsInclusive)
    {
        const int range[6] = { 0, 2, 480, 127, 4, 960 };
        m_deck.SetRange (range);
        EXPECT_EQ (std::vector<int> (m_deck.m_playRange, m_deck.m_playRange + 6), std::vector<int> (range, range + 6));
        for (const auto& [measure, inside] : { std::pair (1, false), std::pair (2, true), std::pair (4, true), std::pair (5, false) })
            EXPECT_EQ (m_deck.IsInRange (measure), inside) << measure;
    }
}

namespace
{
    // With the range flag the record button lights from the range's start
    // up to its end and goes out after it; before the range it is left as
    // it is.
    TEST_F (CTapeDeckTest, TheRecordButtonFollowsTheRange)
    {
        static std::vector<bool> lit;
        lit.clear();
        gTapeDeckLinks.showRecordLit = [] (bool on) { lit.push_back (on); };
        gLoopOn = true;
        gPrefs.m_countBars = 0;
        const int range[6] = { 0, 1, 480, 127, 1, 1440 };
        m_deck.SetRange (range);
        Cursor (1, 0);
        m_deck.HandleTransportCommand (RECORD);
        EXPECT_EQ (m_deck.m_countInTicks, 1920);
        RunTo (300);
        EXPECT_TRUE (lit.empty());
        RunTo (800);
        ASSERT_FALSE (lit.empty());
        EXPECT_TRUE (lit.back());
        RunTo (1700);
        EXPECT_FALSE (lit.back());
    }

    // A selection of measures 2-3 gives the range of a recording without
    // the range flag; playback starts a measure before it. The flag that
    // says so goes at the stop.
    TEST_F (CTapeDeckTest, ASelectionOfMeasuresGivesTheRange)
    {
        CSelect& selection = CSelect::Of (*m_pScore);
        selection.SelectTrkBar (0, CSelect::ALL_STAVES, 2);
        selection.SelectTrkBar (0, CSelect::ALL_STAVES, 3);
        Cursor (0, 0);
        m_deck.HandleTransportCommand (RECORD);
        EXPECT_EQ (m_deck.m_startBar, 1);
        EXPECT_EQ (m_deck.m_playRange[1], 2);
        EXPECT_EQ (m_deck.m_playRange[4], 3);
        EXPECT_EQ (gScorePlayer.range.startBar, 2);
        EXPECT_EQ (gScorePlayer.range.endBar, 3);
        EXPECT_TRUE (gRangeFromSelection);
        m_deck.HandleTransportCommand (STOP);
        EXPECT_FALSE (gRangeFromSelection);
    }

    // A drum track recorded with the replay and drum flags replaces only
    // the selected drum sounds (the interpreter leaves out their heads), and
    // its take is notated through the drum path: no raw note is left.
    TEST_F (CTapeDeckTest, ADrumTakeReplacesTheSelectedSounds)
    {
        Rebuild ({ { 0, 1, 960, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 1440, QUARTER_NOTE_INDEX, 76 } });
        CTrack& track = *m_pScore->GetTrack (0);
        track.m_trackType = CTrack::TYPE_DRUM;
        gTapeDeckLinks.isReplayOn = [] { return true; };
        gPrefs.m_transcribe = true;
        TaskFixture::Select (*m_pScore, 0, 1, 960);
        Cursor (1, 0);
        m_pScore->GetContext().m_drumVoicePending = 1;
        m_deck.HandleTransportCommand (RECORD);
        EXPECT_TRUE (m_deck.m_drumReplace);
        EXPECT_EQ (m_deck.m_replacePitches, std::vector<int> { 72 });
        EXPECT_EQ (gScorePlayer.drumPitches, std::vector<std::int32_t> { 72 });
        RunTo (2100, { { 0, 0x90, 72, 90 }, { 240, 0x80, 72, 64 } });
        m_deck.HandleTransportCommand (STOP);
        EXPECT_TRUE (gScorePlayer.drumPitches.empty());
        int raw = 0, notes = 0;
        for (CBarItem* item : m_pScore->GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
        {
            raw += item->m_type == RAWNOTE_OBJ ? 1 : 0;
            notes += item->m_type == NOTE_OBJ && item->m_clock == 0 ? 1 : 0;
        }
        EXPECT_EQ (raw, 0);
        EXPECT_EQ (notes, 1);
    }
}

namespace
{
    // While recording, the recorded track's measures from the recording's
    // start through the cursor's measure inside the range are marked; no
    // other track-bar, and none once stopped.
    TEST_F (CTapeDeckTest, TheRecordedTrackBarsAreMarked)
    {
        const int range[6] = { 0, 0, 0, 127, 2, 0 };
        m_deck.SetRange (range);
        Cursor (1, 0);
        m_deck.HandleTransportCommand (RECORD);
        m_pScore->SetCurPosition (0, 0, 3, -1);
        for (const auto& [track, measure, marked] : { std::tuple (0, 0, false), std::tuple (0, 1, true), std::tuple (0, 2, true),
                                                       std::tuple (0, 3, false), std::tuple (1, 1, false) })
            EXPECT_EQ (IsTrkBarBeingRecorded (track, measure), marked) << track << ":" << measure;
        m_deck.HandleTransportCommand (STOP);
        EXPECT_FALSE (IsTrkBarBeingRecorded (0, 1));
    }
}

namespace
{
    // On a grand staff with the split at middle C, a take recorded with
    // both hands sends the low note to the lower staff; with one hand both
    // stay on the recorded staff.
    TEST_F (CTapeDeckTest, BothHandsSplitTheTakeBetweenTheStaves)
    {
        for (const bool bothHands : { true, false })
        {
            Rebuild ({});
            m_pScore->GetTrack (0)->m_trackType = 1;
            for (int l = 0; l < m_pScore->GetNumLines(); ++l)
            {
                CStaff& staff = *m_pScore->GetLine (l)->GetStaff (0);
                staff.SetStaffType (1);
                staff.m_clefs[1] = 1;
            }
            gPrefs.m_splitEnabled = true;
            gPrefs.m_splitPitch = 60;
            gRecordBothHands = bothHands;
            Cursor (1, 0);
            m_deck.HandleTransportCommand (RECORD);
            RunTo (2100, { { 0, 0x90, 48, 90 }, { 0, 0x90, 72, 90 }, { 480, 0x80, 48, 64 }, { 480, 0x80, 72, 64 } });
            m_deck.HandleTransportCommand (STOP);
            std::vector<std::pair<int, int>> staves;   // pitch, staff
            for (CBarItem* item : m_pScore->GetTrkBar (0, 1)->GetItems()->GetLiveRecords())
                if (item->m_type == RAWNOTE_OBJ)
                    staves.emplace_back (static_cast<CRawNote&> (*item).GetPart (0)->m_pitch, item->GetStaff());
            std::sort (staves.begin(), staves.end());
            EXPECT_EQ (staves, bothHands ? (std::vector<std::pair<int, int>> { { 48, 1 }, { 72, 0 } })
                                         : (std::vector<std::pair<int, int>> { { 48, 0 }, { 72, 0 } }))
                << "both hands " << bothHands;
        }
    }
}

namespace
{
    // Recording a replay range from measure 1 with the eighth grid: the
    // pre-roll plays measure 0, where a note at 1850 rounds to the range's
    // downbeat and begins it, and one at 1800 stays in the pre-roll and is
    // not taken.
    TEST_F (CTapeDeckTest, APreRollNoteRoundingToTheStartBeginsTheTake)
    {
        gLoopOn = true;
        gPrefs.m_countBars = 1;
        gPrefs.m_quantizeIndex = EIGHTH_NOTE_INDEX;
        const int range[6] = { 0, 1, 0, 127, 2, 0 };
        m_deck.SetRange (range);
        Cursor (1, 0);
        m_deck.HandleTransportCommand (RECORD);
        ASSERT_EQ (m_deck.m_startBar, 0);
        RunTo (3000, { { 1800, 0x90, 62, 90 }, { 1850, 0x90, 60, 90 }, { 2000, 0x80, 62, 64 }, { 2100, 0x80, 60, 0 } });
        m_deck.HandleTransportCommand (STOP);
        const auto raw = [this] (int bar) {
            std::vector<TItemSeen> seen = Items (bar);
            std::erase_if (seen, [] (const TItemSeen& s) { return s.type != static_cast<int> (RAWNOTE_OBJ); });
            return seen;
        };
        EXPECT_TRUE (raw (0).empty());
        EXPECT_EQ (raw (1), (std::vector<TItemSeen> { { static_cast<int> (RAWNOTE_OBJ), 0, 60, false } }));
    }
}
namespace
{
    // A recording from a pickup measure (half of 4/4 missing) starts after
    // its gap; a note played on its first beat keeps that clock, and one on
    // the next measure's downbeat lands there.
    TEST_F (CTapeDeckTest, APickupTakeKeepsItsClocks)
    {
        CBar& pickup = *m_pScore->GetBar (0);
        pickup.m_flags |= CBar::PICKUP;
        pickup.m_actualLength = 960;
        Cursor (0, 0);
        m_deck.HandleTransportCommand (RECORD);
        EXPECT_EQ (m_deck.m_startTick, 960);
        RunTo (2500, { { 960, 0x90, 60, 90 }, { 1200, 0x80, 60, 64 }, { 1920, 0x90, 62, 90 }, { 2100, 0x80, 62, 64 } });
        m_deck.HandleTransportCommand (STOP);
        const int raw = static_cast<int> (RAWNOTE_OBJ);
        EXPECT_EQ (Items (0), (std::vector<TItemSeen> { { raw, 960, 60, false } }));
        EXPECT_EQ (Items (1), (std::vector<TItemSeen> { { raw, 0, 62, false } }));
    }
}

namespace
{
    // A take recorded from measure 2 over the whole score's range replaces
    // nothing before it: the measures played before the start keep their
    // notes.
    TEST_F (CTapeDeckTest, ATakeLeavesTheMeasuresBeforeItsStartAlone)
    {
        Rebuild ({ { 0, 0, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 0, QUARTER_NOTE_INDEX, 74 }, { 0, 2, 0, QUARTER_NOTE_INDEX, 76 } });
        const std::vector<TItemSeen> first = Items (0), second = Items (1);
        Cursor (2, 0);
        m_deck.HandleTransportCommand (RECORD);
        RunTo (2100, { { 0, 0x90, 60, 90 }, { 480, 0x80, 60, 64 } });
        m_deck.HandleTransportCommand (STOP);
        EXPECT_EQ (Items (0), first);
        EXPECT_EQ (Items (1), second);
        std::vector<TItemSeen> seen = Items (2);
        std::erase_if (seen, [] (const TItemSeen& s) { return s.type == static_cast<int> (NOTE_OBJ) && s.pitch == 0; });
        EXPECT_EQ (seen, (std::vector<TItemSeen> { { static_cast<int> (RAWNOTE_OBJ), 0, 60, false } }));
    }
}

namespace
{
    // Stopping in the middle of a measure replaces only what was played
    // over: a note of the recorded voice after the stop keeps sounding there.
    TEST_F (CTapeDeckTest, StoppingMidMeasureKeepsWhatFollowsTheStop)
    {
        Rebuild ({ { 0, 1, 0, QUARTER_NOTE_INDEX, 72 }, { 0, 1, 1440, QUARTER_NOTE_INDEX, 74 } });
        Cursor (1, 0);
        m_deck.HandleTransportCommand (RECORD);
        RunTo (600, { { 100, 0x90, 60, 90 }, { 400, 0x80, 60, 64 } });
        m_deck.HandleTransportCommand (STOP);
        std::vector<TItemSeen> seen = Items (1);
        std::erase_if (seen, [] (const TItemSeen& s) { return s.pitch == 0; });
        EXPECT_EQ (seen, (std::vector<TItemSeen> { { static_cast<int> (RAWNOTE_OBJ), 100, 60, false },
                                                   { static_cast<int> (NOTE_OBJ), 1440, 74, false } }));
    }
}
