/*
 * Plays small one-track scores through the global gScorePlayer and checks the MIDI messages that
 * come out, tick by tick. A test builds its score in the fixture, adds notes, marks or raw item
 * records, makes a CCaptureMidi to catch the output, then calls StartAt and steps the player with
 * Pack and PlayDueEvents, one tick a round. The captured messages are reduced to plain tuples and
 * compared with a table of expected ticks and bytes. The player and the program globals are shared
 * by the tests, so a table-driven test rebuilds the score, mostly by calling SetUp again, before
 * each case. References to notes point into a bar's item buffer and may go stale once something is
 * added to that bar.
 */
#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CBeam.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "support/CCaptureMidi.h"
#include "support/NoteToolEntry.h"
#include "support/PlayingScore.h"
#include "support/RawItems.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CHarpPed.h"
#include "items/CExpression.h"
#include "items/COttava.h"
#include "items/CData.h"
#include "items/CGlissando.h"
#include "items/CSymbol.h"
#include "items/CSlur.h"
#include "items/CGuitarFrame.h"
#include "items/CBend.h"
#include "model/items/ItemTypes.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <memory>

namespace
{
    // A sounded note: its start, end, pitch and velocity.
    struct TSounded
    {
        // off stays -1 until a matching note-off is captured, so a note that is never released
        // shows up as -1 in a comparison. The channel is counted from 0, as in the low four bits
        // of the status byte.
        int on = 0, off = -1, pitch = 0, velocity = 0, channel = 0;
        // Compares all five fields, so an expected note must give its velocity and channel as well
        // as its times and pitch.
        bool operator== (const TSounded&) const = default;
    };

    // Owns the score and holds the helpers for entering notes and playing them back. Tests that
    // run through a table call SetUp or MakeScore once more for each case, so no note, mark or
    // play setting of one case is left for the next.
    class CScorePlayerNoteTest : public ::testing::Test
    {
    protected:
        // Three bars are the default; a test that needs another number calls MakeScore itself,
        // which replaces the score made here.
        void SetUp() override { MakeScore (3); }

        // A one-track score of 4/4 bars at 120 quarters a minute whose
        // voices play on port 2.
        void MakeScore (int bars)
        {
            // The globals are reset first and the play state is set after that, so the reset
            // cannot undo it.
            ResetProgramGlobals();
            gPlayState = 1;
            // The new score is constructed before the old one is destroyed by the assignment. The
            // player keeps the pointer it was given in StartAt, so after this line it needs a new
            // StartAt before it plays again.
            m_score = std::make_unique<CScore>();
            // A 4/4 bar is 1920 ticks long here, a quarter 480. All expected ticks in the tables
            // are counted in these units, and bar n of a run from bar 0 begins at 1920 times n.
            ScoreFixture::Build (*m_score, 1, bars, 4, 1);
            PlayingScore::TimeBars (*m_score, 12000);
            PlayingScore::PlayTrack (*m_score->GetTrack (0), 2, 0);
        }
        void TearDown() override
        {
            // Takes down in the reverse order of MakeScore: the score goes while the globals it
            // was built with are still in place.
            m_score.reset();
            ResetProgramGlobals();
        }

        // A note entered with the note tool, its first head given a played length and velocity.
        CRawNote& Enter (int clock, int value, int sPos = 0, int dots = 0, bool chord = false, int bar = 0)
        {
            // The value is an index, not a length: 2 is a half, 3 a quarter, 4 an eighth and 5 a
            // 16th. The staff position counts steps from B4, so 0 gives pitch 71 and -6 gives C4,
            // pitch 60. With chord set, the click adds a head to the note already standing at that
            // clock.
            NoteToolEntry::TClick click { clock, value, sPos, dots };
            click.chord = chord;
            EXPECT_TRUE (NoteToolEntry::Enter (*m_score, 0, bar, click));
            // The note is looked up again by its clock, since entering it may have moved the
            // records of the bar. For the same reason the reference returned here holds only until
            // the next thing is entered or inserted in this bar; tests that need several notes
            // look them up after the last Enter.
            auto* note = static_cast<CRawNote*> (NoteToolEntry::HeadAtClock (*m_score->GetTrkBar (0, bar), clock));
            EXPECT_NE (note, nullptr);
            // Runs over every head of the note, so adding a head to a chord also gives the earlier
            // heads these values again. A test that wants another length, pitch or offset must
            // therefore set it after its last Enter at that clock.
            for (int j = 0; j < note->m_numParts; ++j)
            {
                // The played length starts out equal to the written one, 480 for a quarter. Play
                // style 0 sounds this number, while style 2 ignores it and takes the written
                // value, so a test can tell the two apart by changing it.
                note->GetPart (j)->m_clocks = static_cast<std::uint16_t> (note->GetDuration());
                note->GetPart (j)->m_onVelocity = 80;
                note->GetPart (j)->m_offVelocity = 64;
                note->GetPart (j)->m_offsetTime = 0;
            }
            return *note;
        }

        // A mark added to the note; the note may move in its buffer.
        CRawNote& AddMark (CRawNote& note, const TNoteMark& mark)
        {
            // The note must belong to track 0, bar 0, as that is the item array the mark is added
            // to. Callers go on with the returned reference, because the one they passed in may
            // point to the old place after this call.
            auto* moved = note.AddMark (*m_score->GetTrkBar (0, 0)->GetItems(), mark);
            EXPECT_NE (moved, nullptr);
            return static_cast<CRawNote&> (*moved);
        }

        // The whole score played from bar 0: every note as sounded.
        std::vector<TSounded> Play (int ticks = 1920)
        {
            // The hub is made before the player starts, so the start-up messages pass through it
            // too and have their data bytes checked with the rest.
            CCaptureMidi hub;
            return Play (hub, ticks);
        }

        // The same, the hub kept for the other messages.
        std::vector<TSounded> Play (CCaptureMidi& hub, int ticks)
        {
            // The arguments after the range are the starting bar, the tick in it, the lead-in in
            // ticks, whether earlier items are replayed for a start in the middle, and whether the
            // start-up set-up is sent. With the last one true the opening of the score is packed
            // as well, as some tests show by playing notes without calling Pack.
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
            for (int t = 0; t < ticks; ++t)
            {
                // Pack must come before PlayDueEvents in each round, so that an event is in the
                // pool by the time its tick is played. PlayDueEvents sends what is due and moves
                // the clock on by one tick, so the number of rounds is the number of ticks played.
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            std::vector<TSounded> notes;
            for (const auto& s : hub.sent)
            {
                // Starts at 1 to skip the status byte. A data byte above 127 would be read as a
                // status byte by a receiver, so the limit is checked on every captured message,
                // whatever the test is about.
                for (size_t i = 1; i < s.bytes.size(); ++i)
                    EXPECT_LE (s.bytes[i], 127);
                // Splits the status byte: the high four bits give the kind of message, the low
                // four the channel. A note-on with velocity 0 is not treated as a release here; it
                // would be listed as a note of its own with velocity 0.
                const int kind = s.bytes[0] & 0xF0;
                if (kind == 0x90)
                    notes.push_back ({ s.tick, -1, s.bytes[1], s.bytes[2], s.bytes[0] & 15 });
                else if (kind == 0x80)
                    for (auto& n : notes)
                        if (n.pitch == s.bytes[1] && n.off == -1)
                        {
                            // A note-off closes the oldest open note of its pitch, whatever the
                            // channel. This matters where equal pitches overlap: with note-ons at
                            // 0 and 480 and note-offs at 720 and 1200, the lengths come out as 720
                            // and 720, as the slur test expects.
                            n.off = s.tick;
                            break;
                        }
            }
            return notes;
        }

        // A one-bar (U+E500) or two-bar (U+E501) repeat sign at the start of a bar.
        void AddRepeatSign (int bar, std::uint16_t glyph)
        {
            // The sign is placed at clock 0 and slot 0 of the bar. It is an ordinary symbol
            // record; the glyph stored in m_data tells the one-bar sign from the two-bar sign.
            RawItems::TBytes bytes = RawItems::Record (SYMBOL_OBJ, CSymbol::RECORD_LENGTH, 0, 0);
            auto& symbol = reinterpret_cast<CSymbol&> (RawItems::Item (bytes));
            symbol.m_symbolFlags = CSymbol::MUSIC_CHAR | CSymbol::CENTERED;
            symbol.m_data = glyph;
            m_score->GetTrkBar (0, bar)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }

        // Makes a mark that AddMark can take: the length depends on the code, so it must be set
        // along with it. The other fields stay as Make leaves them, and tests fill in the
        // playback, trill or arpeggio part they need before adding the mark.
        static TNoteMark Mark (int code)
        {
            TNoteMark mark = TNoteMark::Make();
            mark.m_code = static_cast<std::uint8_t> (code);
            mark.m_length = static_cast<std::int16_t> (TNoteMark::GetLengthForCode (code));
            return mark;
        }

        std::unique_ptr<CScore> m_score;
    };

    // Style 0 plays the recorded length, style 2 takes 90 % of the written one (480 gives 432, a
    // dotted 720 gives 648) and style 1 swings the offbeat eighths. In the style 2 cases the
    // recorded length is set to 300, so a result of 300 would show that the wrong length was used.
    TEST_F (CScorePlayerNoteTest, PlayStylesGiveTheLengthAndStart)
    {
        struct TCase
        {
            int style, clock, value, dots, played;
            int on, off;
        };
        const TCase cases[] = {
            { 2, 0, 3, 0, 300, 0, 432 },       // as written: 90 % of a quarter
            { 2, 0, 3, 1, 300, 0, 648 },       // and of a dotted quarter
            { 0, 0, 3, 0, 300, 0, 300 },       // as recorded: the played length
            { 1, 240, 4, 0, 240, 302, 480 },   // swing: an offbeat eighth starts late, ends as measured
            { 1, 0, 4, 0, 240, 0, 240 },       // an eighth on the beat does not move
            { 0, 0, 5, 0, 10, 0, 10 },         // a 10-tick note
        };
        for (const TCase& c : cases)
        {
            // Builds a new score for the case. Without it the note of the case before would still
            // be in bar 0 and the count of one note below would fail.
            SetUp();
            m_score->m_settings.playStyle = static_cast<std::int8_t> (c.style);
            CRawNote& note = Enter (c.clock, c.value, 0, c.dots);
            // Set after Enter, which has just written the full written length into this field.
            note.GetPart (0)->m_clocks = static_cast<std::uint16_t> (c.played);
            const auto notes = Play();
            ASSERT_EQ (notes.size(), 1u) << c.style << " " << c.clock;
            EXPECT_EQ (notes[0].on, c.on) << c.style << " " << c.clock;
            EXPECT_EQ (notes[0].off, c.off) << c.style << " " << c.clock;
        }
    }

    // The chord stands at 960 rather than at 0 so that the stem-down case, which rolls before the
    // beat, still has room: its first head sounds at 900. The range of 0 to 60 gives three heads
    // 20, 40 and 60 ticks after the beat with the stem up, and the same distances before it with
    // the stem down.
    TEST_F (CScorePlayerNoteTest, AChordRollsWithItsStem)
    {
        for (bool up : { true, false })
        {
            SetUp();
            Enter (960, 3, 0);
            Enter (960, 3, 4, 0, true);
            // The heads are entered one by one at the same clock, the later two as chord clicks.
            // Only the reference from the last call is kept, as each call may move the note.
            CRawNote& chord = Enter (960, 3, 8, 0, true);
            ASSERT_EQ (chord.m_numParts, 3);
            // The stem is set before the mark is added: AddMark may move the note, and this
            // reference would then no longer point at it.
            chord.SetStemUp (up);
            TNoteMark mark = Mark (TNoteMark::CODE_ARPEGGIO);
            // This flag makes the attack range in the two fields below count. An arpeggio without
            // it is rolled by pitch with a fixed spacing instead, as a later test checks.
            mark.m_playback.m_flags = 0x01;
            mark.m_playback.m_attackFromValue = 0;
            mark.m_playback.m_attackToValue = 60;
            AddMark (chord, mark);
            std::vector<int> starts;
            for (const auto& n : Play())
                starts.push_back (n.on - 960);
            // The order in which the heads are sent is not part of this test, so only the sorted
            // start times are compared.
            std::sort (starts.begin(), starts.end());
            EXPECT_EQ (starts, up ? (std::vector<int> { 20, 40, 60 }) : (std::vector<int> { -60, -40, -20 }));
        }
    }

    // Checks the start of every repeated note and that each is released 8 ticks before the next is
    // due: 119 apart gives a length of 111, 60 apart gives 52. The first pitch tells whether the
    // pattern begins on the written note or on its neighbour.
    TEST_F (CScorePlayerNoteTest, TremolosAndTrillsRepeatAtTheirSpacing)
    {
        struct TCase
        {
            const char* name;
            // Chooses the mark as well as the count: 0 makes the case a trill, anything else a
            // tremolo whose code is the base plus the strokes.
            int tremolo;         // strokes, 0 for a trill
            int clocks, auxFirst;
            std::vector<int> starts;
            int length;
            // Go by this value and not by the name of the case: with auxFirst set to 1 the run
            // begins on the written pitch, with 0 on the other one. The later trill test relies on
            // the same meaning.
            bool firstIsMain;
        };
        const TCase cases[] = {
            { "two strokes", 2, 0, 0, { 0, 119, 238, 357 }, 111, true },
            { "trill aux first", 0, 60, 1, { 0, 60, 120, 180, 240, 300, 360 }, 52, true },
            { "trill main first", 0, 60, 0, { 0, 60, 120, 180, 240, 300, 360 }, 52, false },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            CRawNote& note = Enter (0, 3);
            // Read now, because adding the mark below may move the note and leave the reference
            // stale.
            const int main = note.GetPart (0)->m_pitch;
            TNoteMark mark = Mark (c.tremolo != 0 ? TNoteMark::CODE_TREMOLO_BASE + c.tremolo : TNoteMark::CODE_MAJOR_TRILL);
            mark.m_playback.m_tremolo = static_cast<std::int8_t> (c.tremolo);
            if (c.tremolo == 0)
            {
                mark.m_trill.style = 0x10;
                mark.m_trill.clocks = static_cast<std::uint8_t> (c.clocks);
                mark.m_trill.auxFirst = static_cast<std::uint8_t> (c.auxFirst);
            }
            AddMark (note, mark);
            const auto notes = Play();
            std::vector<int> starts;
            for (const auto& n : notes)
            {
                starts.push_back (n.on);
                EXPECT_EQ (n.off - n.on, c.length) << c.name;
            }
            EXPECT_EQ (starts, c.starts) << c.name;
            ASSERT_FALSE (notes.empty());
            EXPECT_EQ (notes[0].pitch == main, c.firstIsMain) << c.name;
            if (c.tremolo == 0)
            {
                // A trill must change pitch from its first note to its second; this is not asked
                // of a tremolo, which repeats one note.
                EXPECT_NE (notes[1].pitch, notes[0].pitch) << c.name;
            }
        }
    }

    // Marks that would give a spacing of 0 or less play the note plainly;
    // heads that an 8va would lift past 127 are not sent.
    TEST_F (CScorePlayerNoteTest, BadMarksAndPitchesPlaySafely)
    {
        // A negative tremolo is a number of notes to fit into the played length. Here 120 notes in
        // 100 ticks gives 100 / 120, which is 0 in whole numbers, so no spacing is left. The last
        // case lifts pitch 120 by 12 to 132, above the MIDI limit of 127, and expects no note-on
        // at all.
        struct TCase
        {
            const char* name;
            int tremolo, trillClocks, played, ottava, pitch;
            size_t expectedNotes;
        };
        const TCase cases[] = {
            { "trill clocks 0", 0, 0, 480, 0, 60, 1 },
            { "tremolo -120 on a 100-tick note", -120, 0, 100, 0, 60, 1 },
            { "head at 120 under an 8va", 0, -1, 480, 12, 120, 0 },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 0;
            CRawNote& entered = Enter (0, 3);
            entered.GetPart (0)->m_clocks = static_cast<std::uint16_t> (c.played);
            entered.GetPart (0)->m_pitch = static_cast<std::uint8_t> (c.pitch);
            // A value of -1 means the case has no mark; it is a plain note with only the ottava
            // changed.
            if (c.trillClocks >= 0)
            {
                TNoteMark mark = Mark (c.tremolo != 0 ? TNoteMark::CODE_TREMOLO_BASE + 1 : TNoteMark::CODE_MAJOR_TRILL);
                mark.m_playback.m_tremolo = static_cast<std::int8_t> (c.tremolo);
                mark.m_trill.style = 0x10;
                mark.m_trill.clocks = static_cast<std::uint8_t> (c.trillClocks);
                AddMark (entered, mark);
            }
            CCaptureMidi warmUp;
            // The last argument is false, so neither the set-up nor the opening of the score goes
            // out yet. The ottava below must be in the track state before the first note is
            // packed, or the note would be packed at its own pitch.
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, false);
            TPlayRamp& ottava = gScorePlayer.GetTrackState (0).ottava[0];
            // A start bar of -1 marks a ramp as not in force, so the cases without an ottava play
            // untransposed. With all seven values equal, the ramp gives the same shift wherever in
            // its span the note falls.
            ottava.startBar = c.ottava != 0 ? 0 : -1;
            ottava.values.fill (c.ottava);
            gScorePlayer.Pack (480);
            std::vector<TSounded> notes;
            for (int t = 0; t < 1920; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            size_t ons = 0;
            for (const auto& s : warmUp.sent)
            {
                for (size_t i = 1; i < s.bytes.size(); ++i)
                    EXPECT_LE (s.bytes[i], 127) << c.name;
                // Counts every note-on of the run, so a trill or tremolo that went ahead in spite
                // of its bad spacing would give more than the one plain note.
                ons += (s.bytes[0] & 0xF0) == 0x90 ? 1 : 0;
            }
            EXPECT_EQ (ons, c.expectedNotes) << c.name;
        }
    }

    TEST_F (CScorePlayerNoteTest, RecordOperationsFollowTheirRules)
    {
        // A ramp holds seven values between two places in the score. Before its start it gives the
        // first value and after its end the last. Inside, it moves in steps: slot 146, a seventh
        // of the 1023-slot span, gives the second value, 50, and nothing between 40 and 50.
        TPlayRamp ramp;
        ramp.startBar = 2;
        ramp.startSlot = 0;
        ramp.endBar = 2;
        ramp.endSlot = 1023;
        ramp.values = { 40, 50, 60, 70, 80, 90, 100 };
        EXPECT_EQ (CScorePlayer::RampValue (ramp, 2, 0), 40);
        EXPECT_EQ (CScorePlayer::RampValue (ramp, 1, 500), 40);
        EXPECT_EQ (CScorePlayer::RampValue (ramp, 2, 1023), 100);
        EXPECT_EQ (CScorePlayer::RampValue (ramp, 3, 10), 100);
        EXPECT_EQ (CScorePlayer::RampValue (ramp, 2, 146), 50);
        // A span of 5 slots is shorter than the seven values, so there is no whole slot for each
        // step. The answer inside such a ramp is 0, not one of its values.
        ramp.endSlot = 5;
        EXPECT_EQ (CScorePlayer::RampValue (ramp, 2, 3), 0);
        // With no ramp in force the answer is -1. Callers can tell this from a real value of 0.
        ramp.startBar = -1;
        EXPECT_EQ (CScorePlayer::RampValue (ramp, 2, 3), -1);

        // The last two arguments are the kind of change and its amount. Kind 0 adds and is held to
        // 1 to 127: 100 + 50 gives 127, and 10 - 50 gives 1, not 0, since a note-on with velocity
        // 0 means a release. Kind 1 sets the velocity. Kind 2 turns 100 into 120 with an amount of
        // 120 and leaves it alone with 0.
        TTrackPlayState state;
        EXPECT_EQ (CScorePlayer::NoteVelocity (state, 0, 0, 0, 0, 100, 2, 120), 120);
        EXPECT_EQ (CScorePlayer::NoteVelocity (state, 0, 0, 0, 0, 100, 2, 0), 100);
        EXPECT_EQ (CScorePlayer::NoteVelocity (state, 0, 0, 0, 0, 100, 0, 50), 127);
        EXPECT_EQ (CScorePlayer::NoteVelocity (state, 0, 0, 0, 0, 10, 0, -50), 1);
        EXPECT_EQ (CScorePlayer::NoteVelocity (state, 0, 0, 0, 0, 100, 1, 30), 30);

        for (int v = 0; v < 8; ++v)
        {
            // Voices 0 to 5 share port 2 and voices 6 and 7 are on port 3, so the checks below can
            // show that a switch stays on its own port.
            state.port[static_cast<size_t> (v)] = v < 6 ? 2 : 3;
            state.defaultChannel[static_cast<size_t> (v)] = v;
            state.channel[static_cast<size_t> (v)] = v;
        }
        // The channel is given counting from 1, so 10 is stored as 9. The switch is asked for
        // voice 1 but moves all six voices on its port, and leaves voices 6 and 7 where they are.
        gScorePlayer.SwitchChannel (state, 10, 1, true);
        EXPECT_EQ (state.channel, (std::array<std::int32_t, 8> { 9, 9, 9, 9, 9, 9, 6, 7 }));
        // Channel 2 is stored as 1, which is voice 1's own default. Switching to it takes the
        // earlier switch back: each voice on the port returns to its own default channel rather
        // than all going to 1.
        gScorePlayer.SwitchChannel (state, 2, 1, true);
        EXPECT_EQ (state.channel, (std::array<std::int32_t, 8> { 0, 1, 2, 3, 4, 5, 6, 7 }));
        // Channel 0 names no channel, so voice 1 is still on 1 afterwards and does not become -1.
        gScorePlayer.SwitchChannel (state, 0, 1, true);
        EXPECT_EQ (state.channel[1], 1);
    }

    TEST_F (CScorePlayerNoteTest, APauseHoldsTheClockExceptWhileChasing)
    {
        // Started without the set-up, which leaves the pool empty for this empty score. The count
        // of one event below depends on that.
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, false);
        gScorePlayer.AddPause (0, 15);
        // While earlier items are being replayed for a start in the middle, a pause must not stop
        // the music, so this second AddPause adds nothing. The one with length 0 adds nothing
        // either, which leaves just the first event.
        gScorePlayer.chasing = true;
        gScorePlayer.AddPause (0, 15);
        gScorePlayer.chasing = false;
        gScorePlayer.AddPause (0, 0);
        EXPECT_EQ (gScorePlayer.GetEventCount(), 1);
        gScorePlayer.PlayDueEvents();
        // The length of a pause is given in tenths of a second and handed on in milliseconds: 15
        // becomes 1500.
        EXPECT_EQ (gScorePlayer.pauseMs.load(), 1500);
    }

    // A dense bar exhausts the pool: the notes come over several calls,
    // each once, and the run still reaches its end marker.
    TEST_F (CScorePlayerNoteTest, DenseBarsPlayEveryNoteOnceAndEnd)
    {
        m_score->m_settings.playStyle = 0;
        CRawNote& note = Enter (0, 3);
        // The recorded length of 1900 stays inside the 1920 ticks of the bar and divides evenly by
        // the 100 notes asked for below.
        note.GetPart (0)->m_clocks = 1900;
        TNoteMark mark = Mark (TNoteMark::CODE_TREMOLO_BASE + 1);
        mark.m_playback.m_tremolo = -100;   // 100 notes of 19 ticks (18 apart) in 1900
        AddMark (note, mark);
        for (int b = 1; b < 3; ++b)
        {
            NoteToolEntry::TClick click { 0, 3, 0 };
            NoteToolEntry::Enter (*m_score, 0, b, click);
        }
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        // Fill the pool so that the dense bar does not fit at once.
        int filled = 0;
        // Stops when fewer than 60 records are free beyond those kept for markers. The tremolo
        // alone has 100 notes, so one call of Pack cannot take the whole bar and has to resume
        // where it stopped.
        while (gScorePlayer.HasRoom (CScorePlayer::MARKER_RESERVE + 60))
        {
            // The tick lies far beyond the 5760 ticks of the three bars, so the fillers are never
            // due and only take up room.
            TPlayEvent* event = gScorePlayer.AddEvent (100000);
            event->kind = TPlayEvent::OUTPUT_SWITCH;
            ++filled;
        }
        for (int t = 0; t < 3 * 1920 + 10 && ! gScorePlayer.ended.load(); ++t)
        {
            // The first five rounds run against the nearly full pool, so packing has been cut
            // short before the room is given back.
            if (t == 5)
            {
                // Free the filler records.
                gScorePlayer.RewindEvents();
                while (TPlayEvent* e = gScorePlayer.CurrentEvent())
                {
                    // After RemoveEvent there is no NextEvent: the cursor then already stands on
                    // the following event, and stepping once more would skip it. The fillers are
                    // known by their tick, so the real events stay.
                    if (e->tick == 100000)
                        gScorePlayer.RemoveEvent();
                    else
                        gScorePlayer.NextEvent();
                }
            }
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        EXPECT_TRUE (gScorePlayer.ended.load());
        std::vector<int> ticks;
        for (const auto& s : hub.WithStatus (0x90, true))
            ticks.push_back (s.tick);
        // The tremolo's 100 notes and one note in each of the other two bars. A larger count would
        // mean that a resumed pack began the bar again.
        EXPECT_EQ (ticks.size(), 100u + 2u);
        EXPECT_TRUE (std::is_sorted (ticks.begin(), ticks.end()));
        // Together with the sort check this shows that the ticks rise strictly, so no note was
        // packed twice at one tick.
        EXPECT_EQ (std::adjacent_find (ticks.begin(), ticks.end()), ticks.end());
    }

    // A mark on the first note asks for a key switch, and the next note has no mark, so the player
    // must undo the switch in time for it. Key numbers are stored one higher than the key: 38
    // sends key 37. The second entry is 0, no off key of its own, so the C below is used: key 36.
    TEST_F (CScorePlayerNoteTest, AKeySwitchIsTakenBackBeforeTheNextPlainNote)
    {
        m_score->m_settings.playStyle = 2;
        CRawNote& first = Enter (0, 3);
        TNoteMark mark = Mark (20);
        mark.m_playback.m_keySwitch[0] = 38;
        mark.m_playback.m_keySwitch[1] = 0;
        mark.m_playback.m_keySwitchVel[0] = 90;
        mark.m_playback.m_keySwitchVel[1] = 70;
        AddMark (first, mark);
        // Both notes are entered at the same staff position and so have one pitch. It is kept to
        // leave the two played notes out of the list of switches below.
        const int pitch = Enter (960, 3).GetPart (0)->m_pitch;

        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        for (int t = 0; t < 1920; ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        std::vector<std::vector<int>> switches;
        // The mask 0xE0 drops the bit that separates 0x80 from 0x90, so note-ons and note-offs
        // both pass. The switch keys lie below 48 and differ from the notes' pitch.
        for (const auto& s : hub.sent)
            if ((s.bytes[0] & 0xE0) == 0x80 && s.bytes[1] != pitch && s.bytes[1] < 48)
                switches.push_back ({ s.tick, s.bytes[0], s.bytes[1], s.bytes[2] });
        const std::vector<std::vector<int>> expected = {
            { 0, 0x90, 37, 90 },      // the switch, with the C below as its off key
            { 10, 0x80, 37, 36 },     // released after 10 ticks
            { 945, 0x90, 36, 70 },    // the off key, 15 ticks before the plain note
            { 946, 0x90, 36, 0 },
        };
        EXPECT_EQ (switches, expected);
        // The last note-on of the run is the plain note at 960, which shows that the off key at
        // 945 came before it and that nothing was switched afterwards.
        EXPECT_EQ (hub.WithStatus (0x90).back().tick, 960);
    }

    // A mark's controller and key switch stored as 128 (controller 127,
    // key 127) are sent: the bytes are read unsigned, not as -128.
    TEST_F (CScorePlayerNoteTest, AMarksSwitchesPastOneHundredTwentySevenAreSent)
    {
        CRawNote& first = Enter (0, 3);
        TNoteMark mark = Mark (20);
        // Controllers and keys are stored one higher than they are sent, with 0 for none, so the
        // highest number, 127, is stored as 128. That is the one value which no longer fits a
        // signed byte.
        mark.m_playback.m_ctrlNum[0] = 128;
        mark.m_playback.m_ctrlValue[0] = 100;
        mark.m_playback.m_keySwitch[0] = 128;
        mark.m_playback.m_keySwitchVel[0] = 90;
        AddMark (first, mark);

        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        for (int t = 0; t < 960; ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        // Other messages also go out at tick 0, so the test does not compare a whole list; each
        // flag becomes true once its exact message has been met.
        bool controller = false, keySwitch = false;
        for (const auto& s : hub.sent)
        {
            controller = controller || (s.tick == 0 && (s.bytes[0] & 0xF0) == 0xB0 && s.bytes[1] == 127 && s.bytes[2] == 100);
            keySwitch = keySwitch || (s.tick == 0 && (s.bytes[0] & 0xF0) == 0x90 && s.bytes[1] == 127 && s.bytes[2] == 90);
        }
        EXPECT_TRUE (controller);
        EXPECT_TRUE (keySwitch);
    }

    TEST_F (CScorePlayerNoteTest, TheStartUpSetUpSendsEachOutputsSoundOnce)
    {
        // Three voices are in use. Voices 0 and 1 share an output and channel and must be merged
        // into one entry; voice 2 has its own device, channel and bus. A value of -1 in a voice
        // means that nothing is sent for it, as the expected list shows.
        CTrack* track = m_score->GetTrack (0);
        track->SetNumVoices (3);
        track->m_volumeController = -1;
        for (int v = 0; v < 8; ++v)
        {
            // Every voice starts as a copy of voice 0 and has these four controllers turned off,
            // so the expected list only has to hold programs, pans and volumes.
            track->m_voices[v] = track->m_voices[0];
            track->m_voices[v].reverb = -1;
            track->m_voices[v].chorus = -1;
            track->m_voices[v].modulation = -1;
            track->m_voices[v].expression = -1;
        }
        track->m_voices[0].deviceId = 0;   // the built-in player: no bank select
        track->m_voices[0].patchId = 0x1234;
        track->m_voices[0].volume = 100;
        track->m_voices[0].pan = -1;
        std::strcpy (track->m_voiceNames[1], "Strings");
        track->m_voices[1].deviceId = 0;   // the same output and channel: one entry, its pan added
        track->m_voices[1].patchId = 0x1234;
        track->m_voices[1].volume = -1;
        track->m_voices[1].pan = 30;
        track->m_voices[2].deviceId = 5;
        track->m_voices[2].channel = 3;
        // On an external device the patch goes out as bank select 0 and 32, then the high byte as
        // one program change and the low byte as another: 0x0201 gives programs 2 and 1. On the
        // built-in player 0x1234 gives just program 0x34.
        track->m_voices[2].patchId = 0x0201;
        track->m_voices[2].volume = 90;
        track->m_voices[2].pan = 64;
        // Each voice's bus (its port field): 4 for the player's voices, 17 for
        // the third, beyond the four bits an older reading of the key took.
        for (int v = 0; v < 8; ++v)
            track->m_voices[v].port = v == 2 ? 17 : 4;
        Enter (0, 3);
        CCaptureMidi hub;
        // Nothing has been stepped yet, so everything in the hub at this point was sent by StartAt
        // itself.
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        std::vector<std::vector<int>> setup;
        for (const auto& s : hub.sent)
            if (s.bytes[0] < 0xF0)
            {
                // The port and bus are put in front of the bytes, so one comparison covers where a
                // message goes as well as what it says. System messages, from 0xF0 up, are left
                // out by the test above.
                std::vector<int> row { s.port, s.bus };
                row.insert (row.end(), s.bytes.begin(), s.bytes.end());
                setup.push_back (row);
            }
        const std::vector<std::vector<int>> expected = {
            { 0, 4, 0xC0, 0x34 }, { 0, 4, 0xB0, 10, 30 }, { 0, 4, 0xB0, 7, 100 },
            { 5, 17, 0xB3, 0, 0 }, { 5, 17, 0xB3, 32, 0 }, { 5, 17, 0xC3, 2 }, { 5, 17, 0xC3, 1 }, { 5, 17, 0xB3, 10, 64 },
            { 5, 17, 0xB3, 7, 90 },
        };
        EXPECT_EQ (setup, expected);
        // The notes of a voice go to its bus too.
        for (int t = 0; t < 10; ++t)
        {
            // Ten ticks are enough for the note at tick 0 to be sent.
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        const auto notes = hub.WithStatus (0x90, true);
        ASSERT_FALSE (notes.empty());
        EXPECT_EQ (notes.front().bus, 4);
        // The device look-ups find the track's voice names in the program's table.
        EXPECT_STREQ (gVoiceNames[1], track->m_voiceNames[1]);
    }

    // A dynamic or hairpin record of track 0, bar 0.
    template <typename T>
    T& AddItem (CScore& score, TItemType type, int clock, int slot, const std::function<void (T&)>& shape, int bar = 0)
    {
        // The record is shaped before it is inserted, and the reference returned is to the record
        // in the bar, not to the local bytes. The caller must give a slot that fits the clock: a
        // 4/4 bar has 1024 slots for 1920 ticks, so clock 480 goes with slot 256 and 960 with 512.
        RawItems::TBytes bytes = RawItems::Record (type, static_cast<int> (sizeof (T)), clock, slot);
        shape (reinterpret_cast<T&> (RawItems::Item (bytes)));
        return static_cast<T&> (*score.GetTrkBar (0, bar)->GetItems()->InsertItemByClock (RawItems::Item (bytes)));
    }

    // The note at 0 comes before both dynamics and keeps its entered velocity of 80. The one at
    // 960 takes 40 from the velocity dynamic at 480, and is not changed by the controller dynamic
    // at its own clock, whose 99 goes out as controller 7.
    TEST_F (CScorePlayerNoteTest, DynamicsSetTheVelocityOrSendTheirController)
    {
        m_score->m_settings.playStyle = 2;
        AddItem<CDynamic> (*m_score, DYNAMIC_OBJ, 480, 256, [] (CDynamic& d) {
            d.m_playType = CDynamic::PLAY_VELOCITY;
            d.m_value = 40;
        });
        AddItem<CDynamic> (*m_score, DYNAMIC_OBJ, 960, 512, [] (CDynamic& d) {
            d.m_playType = CDynamic::PLAY_CONTROLLER;
            d.m_ctrl = 7;
            d.m_value = 99;
        });
        Enter (0, 3);
        Enter (960, 3);
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        for (int t = 0; t < 1920; ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        std::vector<std::vector<int>> got;
        for (const auto& s : hub.sent)
            if ((s.bytes[0] & 0xF0) == 0x90 || (s.bytes[0] == 0xB0 && s.bytes[1] == 7))
                got.push_back ({ s.tick, s.bytes[0], s.bytes[2] });
        // The order matters at 960: the controller is sent before the note-on, so the note already
        // sounds at the new level.
        const std::vector<std::vector<int>> expected = { { 0, 0x90, 80 }, { 960, 0xB0, 99 }, { 960, 0x90, 40 } };
        EXPECT_EQ (got, expected);
    }

    TEST_F (CScorePlayerNoteTest, ControllerHairpinsStepOverTheirSpan)
    {
        struct TCase
        {
            // The table gives the span in ticks here, 960, 240 or 3. The loop replaces it with the
            // end slot it finds, which is why it takes each case by value.
            int endSlot;     // the span: 512 = 960 ticks, 128 = 240, 1 = 2 ticks
            // Each change must fall a whole number of these steps after the hairpin's start,
            // though not every step needs a change. With 0 the hairpin is too short for steps and
            // only the number of changes is checked; -1 in the next field means that number is not
            // checked.
            int step;
            int changes;     // control changes sent, the end value included
        };
        // Spans of 960 and 240 ticks, and one of 3.
        const TCase cases[] = { { 960, 8, -1 }, { 240, 60, -1 }, { 3, 0, 1 } };
        for (TCase c : cases)
        {
            SetUp();
            // The end slot whose clock is the span's end.
            const int span = c.endSlot;
            int slot = 0;
            // Finds the first slot whose clock reaches the span, stopping at 1023, the last slot
            // of the bar.
            while (slot < 1023 && m_score->GetBar (0)->PosToClock (slot) < span)
                ++slot;
            c.endSlot = slot;
            // A slot is 1.875 ticks wide, so the slot found may lie slightly past the span. The
            // start is moved by the surplus, which keeps the distance from start to end exactly as
            // the case asks.
            const int clock = m_score->GetBar (0)->PosToClock (slot) - span;
            AddItem<CHairpin> (*m_score, HAIRPIN_OBJ, clock, 0, [&] (CHairpin& h) {
                h.m_playType = CDynamic::PLAY_CONTROLLER;
                h.m_controller = 11;
                h.m_endBar = 0;
                h.m_endSlot = static_cast<std::int16_t> (c.endSlot);
                const std::int16_t values[7] = { 0, 20, 40, 60, 80, 100, 120 };
                std::copy (std::begin (values), std::end (values), h.m_values);
            });
            CCaptureMidi hub;
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
            for (int t = 0; t < 1920; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            const auto changes = hub.WithStatus (0xB0);
            std::vector<int> ticks;
            for (const auto& s : changes)
                if (s.bytes[1] == 11)
                    ticks.push_back (s.tick);
            ASSERT_FALSE (ticks.empty()) << c.endSlot;
            // The last control change of the whole run must be the hairpin's last value, so the
            // target is reached even by the 3-tick hairpin that sends a single change.
            EXPECT_EQ (changes.back().bytes[2], 120) << c.endSlot;
            if (c.step > 0)
            {
                for (size_t i = 0; i + 1 < ticks.size(); ++i)
                    EXPECT_EQ ((ticks[i] - clock) % c.step, 0) << c.endSlot << " at " << ticks[i];
                EXPECT_EQ (ticks.back(), m_score->GetBar (0)->PosToClock (c.endSlot)) << c.endSlot;
            }
            else
                EXPECT_EQ (static_cast<int> (ticks.size()), c.changes);
        }
    }

    TEST_F (CScorePlayerNoteTest, APedalSendsItsPointsTenTicksEarlyAndPressesAgain)
    {
        // A new pedal names the sustain controller at 127; one a file stored
        // naming no controller (number 0) and no value plays it the same.
        struct TCase
        {
            const char* what;
            int storedController;
            int storedValue;
        };
        const TCase cases[] = {
            { "named sustain", CPedal::SUSTAIN_CONTROLLER + 1, CPedal::MAX_CONTROLLER_VALUE },
            { "no controller stored", 0, 0 },
        };
        for (const TCase& c : cases)
        {
            SCOPED_TRACE (c.what);
            MakeScore (3);
            // Points at 0, 960 (a change) and 1920 (the end, the next bar's start).
            RawItems::TBytes bytes (CBend::RECORD_LENGTH + 3 * CBend::POINT_LENGTH, 0);
            // The pedal is laid out in a buffer large enough for three points. The record states
            // its own length once it is made, and the buffer is cut to that length.
            auto& made = reinterpret_cast<CPedal&> (bytes[0]);
            made.InitFromPlacement (0, 0, 0, 0, 1);
            bytes.resize (static_cast<std::size_t> (made.m_length));
            // Taken anew because resizing the vector may move its memory and leave the earlier
            // reference pointing at the old place.
            auto& pedal = reinterpret_cast<CPedal&> (bytes[0]);
            // Slot 512 is tick 960, where the pedal changes. The end is set to slot 0 of the next
            // bar, tick 1920.
            pedal.GetPoint (0).m_slot = 512;
            pedal.SetEnd (1, 0);
            // Stored one higher than the controller number, like the other switches. In the second
            // case both bytes are 0, and the pedal must still press controller 64 at 127.
            pedal.m_playback.m_ctrlNum[0] = static_cast<std::int8_t> (c.storedController);
            pedal.m_playback.m_ctrlValue[0] = static_cast<std::uint8_t> (c.storedValue);
            // Its record also switches the program from its start to its end.
            pedal.m_playback.m_prgSwitch[0] = 5;
            pedal.m_playback.m_prgSwitch[1] = 3;
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
            // With two voices on the track each program change goes out twice, while the sustain
            // messages below appear once each.
            m_score->GetTrack (0)->SetNumVoices (2);
            CCaptureMidi hub;
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
            // Runs past 1920, since the program change at the pedal's end comes on that tick,
            // after the last sustain message at 1910.
            for (int t = 0; t < 1930; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            std::vector<std::vector<int>> got;
            for (const auto& s : hub.WithStatus (0xB0))
                if (s.bytes[1] == 64)
                    got.push_back ({ s.tick, s.bytes[2] });
            // The change at 960 lifts the pedal 10 ticks before the point and presses it again 10
            // ticks after it. The final release is also 10 ticks early, at 1910.
            const std::vector<std::vector<int>> expected = { { 0, 127 }, { 950, 0 }, { 970, 127 }, { 1910, 0 } };
            EXPECT_EQ (got, expected);
            std::vector<std::vector<int>> programs;
            for (const auto& s : hub.WithStatus (0xC0))
                programs.push_back ({ s.tick, s.bytes[1] });
            // Once for each of the two voices.
            const std::vector<std::vector<int>> switched = { { 0, 4 }, { 0, 4 }, { 1920, 2 }, { 1920, 2 } };
            EXPECT_EQ (programs, switched);
        }
    }

    // The span runs from 0 to 960. The first note rises by 12, the second would reach 132 and is
    // not sent, and the third at 1440 lies after the span and keeps its pitch, so two notes are
    // left of three.
    TEST_F (CScorePlayerNoteTest, AnOttavaMovesTheNotesOfItsSpanAndDropsThoseLeftOutOfRange)
    {
        m_score->m_settings.playStyle = 2;
        const int first = Enter (0, 3).GetPart (0)->m_pitch;
        CRawNote& high = Enter (480, 3);
        high.GetPart (0)->m_pitch = 120;
        const int after = Enter (1440, 3).GetPart (0)->m_pitch;
        const int endSlot = m_score->GetBar (0)->ClockToPos (960, false);
        AddItem<COttava> (*m_score, OTTAVA_OBJ, 0, 0, [&] (COttava& o) {
            o.m_pitchOffset = 12;
            o.m_endBar = 0;
            o.m_endSlot = static_cast<std::int16_t> (endSlot);
        });
        const auto notes = Play();
        ASSERT_EQ (notes.size(), 2u);
        EXPECT_EQ (notes[0].pitch, first + 12);
        EXPECT_EQ (notes[1].pitch, after);
        EXPECT_EQ (notes[1].on, 1440);
    }

    TEST_F (CScorePlayerNoteTest, ALeadInSoundsNotesBeforeBeatOneFirst)
    {
        m_score->m_settings.playStyle = 0;
        // The early start counts because play style 0 uses the recorded offset. The note is
        // written at 0 and wants to sound at -60, before the first tick of the bar.
        Enter (0, 5).GetPart (0)->m_offsetTime = -60;
        Enter (480, 3);
        CCaptureMidi hub;
        // The lead-in of 60 starts the clock at -60, just early enough for that note. The 600
        // rounds then reach tick 539, past the second note at 480.
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 60, false, true);
        EXPECT_EQ (gScorePlayer.now.load(), -60);
        for (int t = 0; t < 600; ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        const auto ons = hub.WithStatus (0x90);
        ASSERT_EQ (ons.size(), 2u);
        EXPECT_EQ (ons[0].tick, -60);
        EXPECT_EQ (ons[1].tick, 480);
    }

    TEST_F (CScorePlayerNoteTest, APartScorePlaysItsMainScoreAndTablaturePlaysNothing)
    {
        Enter (0, 3);
        CScore part;
        // The part has no bars or notes of its own here; the link to its parent is all that leads
        // the player to the music.
        part.m_pParent = m_score.get();
        {
            CCaptureMidi hub;
            gScorePlayer.StartAt (&part, TPlayerRange {}, 0, 0, 0, false, true);
            EXPECT_EQ (gScorePlayer.score, m_score.get());
            // No Pack is called: the note at tick 0 was already packed by StartAt. The inner scope
            // ends the first hub before the second is made.
            for (int t = 0; t < 10; ++t)
                gScorePlayer.PlayDueEvents();
            EXPECT_EQ (hub.WithStatus (0x90).size(), 1u);
        }
        m_score->GetTrack (0)->m_trackType = CTrack::TYPE_TABLATURE;
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        for (int t = 0; t < 10; ++t)
            gScorePlayer.PlayDueEvents();
        EXPECT_TRUE (hub.WithStatus (0x90).empty());
        // The link is cut before the part goes out of scope at the end of this test, which is
        // before TearDown frees the main score.
        part.m_pParent = nullptr;
    }

    TEST_F (CScorePlayerNoteTest, AStartInTheMiddleReplaysTheLastControllerValuesAndEveryExpression)
    {
        // Bars 0 and 1 each get a volume dynamic at their start (50, then 70) and an expression at
        // tick 480 (20, then 30). Only the last volume is replayed, but both expressions are, and
        // the surviving volume takes its place at bar 1's start, between the two.
        for (int bar : { 0, 1 })
        {
            AddItem<CDynamic> (*m_score, DYNAMIC_OBJ, 0, 0, [&] (CDynamic& d) {
                d.m_playType = CDynamic::PLAY_CONTROLLER;
                d.m_ctrl = 7;
                d.m_value = static_cast<std::int16_t> (50 + 20 * bar);
            }, bar);
            RawItems::TBytes bytes = RawItems::Record (EXPRESSION_OBJ, CExpression::RECORD_LENGTH, 480, 256);
            auto& expression = reinterpret_cast<CExpression&> (RawItems::Item (bytes));
            expression.SetExprKind (CExpression::PLAYBACK_EVENT);
            expression.m_playback.m_ctrlNum = 12;   // controller 11
            expression.m_playback.m_ctrlValue = static_cast<std::int8_t> (20 + 10 * bar);
            m_score->GetTrkBar (0, bar)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }
        CCaptureMidi hub;
        // Starts at bar 2 with replay on and the set-up off, so the controller messages in the hub
        // come from the replayed items. A single PlayDueEvents is enough, as they are all due at
        // the starting tick.
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 2, 0, 0, true, false);
        gScorePlayer.PlayDueEvents();
        std::vector<std::vector<int>> got;
        for (const auto& s : hub.WithStatus (0xB0))
            got.push_back ({ s.bytes[1], s.bytes[2] });
        // Due at once, in the order of their places in the score.
        const std::vector<std::vector<int>> expected = { { 11, 20 }, { 7, 70 }, { 11, 30 } };
        EXPECT_EQ (got, expected);
    }

    // The last entries of an expression's lists store 128, past a signed
    // byte: controller 127 and program 127 are sent, and "Unison Off" plays
    // no key switch (it is no key).
    TEST_F (CScorePlayerNoteTest, ExpressionListChoicesPastASignedByteStillPlay)
    {
        RawItems::TBytes bytes = RawItems::Record (EXPRESSION_OBJ, CExpression::RECORD_LENGTH, 0, 256);
        auto& expression = reinterpret_cast<CExpression&> (RawItems::Item (bytes));
        expression.SetExprKind (CExpression::PLAYBACK_EVENT);
        // The controller and the program are both stored one higher than sent, so 128 must come
        // out as 127 in each message below.
        expression.m_playback.m_ctrlNum = 128;
        expression.m_playback.m_ctrlValue = 64;
        expression.m_playback.m_prgChg = 128;
        expression.m_playback.m_ksPitch = TExprPlayback::KS_UNISON_OFF;
        expression.m_playback.m_ksVelocity = 80;
        m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        for (int t = 0; t < 10; ++t)
            gScorePlayer.PlayDueEvents();
        const auto controllers = hub.WithStatus (0xB0);
        ASSERT_EQ (controllers.size(), 1u);
        EXPECT_EQ (controllers[0].bytes, (std::vector<int> { 0xB0, 127, 64 }));
        const auto programs = hub.WithStatus (0xC0);
        ASSERT_EQ (programs.size(), 1u);
        EXPECT_EQ (programs[0].bytes[1], 127);
        EXPECT_TRUE (hub.WithStatus (0x90).empty()) << "no switch note for Unison Off";
    }

    // An expression's velocity amount is a signed byte: "Add to velocity"
    // -20 plays the notes after it 20 softer (the byte 236 once played them
    // at full strength), +20 louder, and "Set velocity" 50 sets 50.
    TEST_F (CScorePlayerNoteTest, ExpressionVelocityAmountKeepsItsSign)
    {
        struct TCase
        {
            int type, amount, velocity;
        };
        for (const TCase c : { TCase { 1, -20, 60 }, TCase { 1, 20, 100 }, TCase { 2, 50, 50 } })
        {
            SCOPED_TRACE (c.amount);
            MakeScore (1);
            RawItems::TBytes bytes = RawItems::Record (EXPRESSION_OBJ, CExpression::RECORD_LENGTH, 0, 0);
            auto& expression = reinterpret_cast<CExpression&> (RawItems::Item (bytes));
            expression.SetExprKind (CExpression::PLAYBACK_EVENT);
            // Init comes before the fields are set, as it would otherwise overwrite them. The
            // entered note has velocity 80, so adding -20 gives 60 and adding 20 gives 100, while
            // setting 50 ignores the 80.
            expression.m_playback.Init();
            expression.m_playback.m_velType = static_cast<std::int8_t> (c.type);
            expression.m_playback.SetVelocityAmount (c.amount);
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
            Enter (480, 3);
            const std::vector<TSounded> notes = Play();
            ASSERT_EQ (notes.size(), 1u);
            EXPECT_EQ (notes[0].velocity, c.velocity);
        }
    }

    // Each setting moves its string's natural pitch by a half step, and the result is kept within
    // one octave: D is 2 - 1 = 1, C stays 0, B is 11 + 1 = 12 and wraps to 0, E is 4 - 1 = 3, F is
    // 5 + 1 = 6, G stays 7 and A is 9 - 1 = 8.
    TEST_F (CScorePlayerNoteTest, HarpPedalsSetTheStringsAndTheirControllers)
    {
        AddItem<CHarpPed> (*m_score, HARPPED_OBJ, 0, 0, [] (CHarpPed& h) {
            const std::int8_t settings[7] = { -1, 0, 1, -1, 1, 0, -1 };   // D flat, C, B sharp, E flat, F sharp, G, A flat
            std::copy (std::begin (settings), std::end (settings), h.m_data);
            h.m_ctrl[0] = 21;   // controller 20
            h.m_ctrlValue[0] = 5;
        });
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        // Read before any event is played: StartAt has already packed the item, and packing sets
        // the strings. Its controller message waits for its tick and is sent by the call below.
        EXPECT_EQ (gScorePlayer.GetTrackState (0).harpStrings, (std::array<std::uint8_t, 7> { 1, 0, 0, 3, 6, 7, 8 }));
        gScorePlayer.PlayDueEvents();
        const auto changes = hub.WithStatus (0xB0);
        ASSERT_EQ (changes.size(), 1u);
        EXPECT_EQ (changes[0].bytes, (std::vector<int> { 0xB0, 20, 5 }));
    }

    TEST_F (CScorePlayerNoteTest, ARestsPauseHoldsTheClockAndAKeySignatureIsReported)
    {
        NoteToolEntry::TClick click { 480, 3, 0 };
        click.rest = true;
        ASSERT_TRUE (NoteToolEntry::Enter (*m_score, 0, 0, click));
        auto* rest = static_cast<CRawHead*> (NoteToolEntry::HeadAtClock (*m_score->GetTrkBar (0, 0), 480));
        ASSERT_NE (rest, nullptr);
        TNoteMark fermata = Mark (39);
        fermata.m_playback.m_flags = TPlayback::PAUSE_FLAG;
        fermata.m_playback.m_pauseValue = 15;
        // Added directly rather than with the fixture's helper, which takes a note; the rest is a
        // plain head here.
        ASSERT_NE (rest->AddMark (*m_score->GetTrkBar (0, 0)->GetItems(), fermata), nullptr);
        AddItem<CKeySig> (*m_score, KEYSIG_OBJ, 960, 512, [] (CKeySig& k) { k.m_key = 3; });

        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        int heldAt = -1;
        // The loop takes no account of the pause and goes on calling, so the key signature at 960
        // is still reached. In real time it would be for the caller to wait for pauseMs.
        for (int t = 0; t < 1000; ++t)
        {
            gScorePlayer.PlayDueEvents();
            if (heldAt < 0 && gScorePlayer.pauseMs.load() != 0)
            {
                // PlayDueEvents has already moved the clock on when it returns, so the tick that
                // was just played is one less than now.
                heldAt = gScorePlayer.now.load() - 1;
                EXPECT_EQ (gScorePlayer.pauseMs.load(), 1500);
            }
        }
        EXPECT_EQ (heldAt, 480);
        EXPECT_EQ (hub.keys, (std::vector<std::pair<int, int>> { { 960, 3 } }));
    }
    // The run takes the place of the start note and is spread over the time given in the table.
    // With the same pitch at both ends there is nothing to run through, and the start note must
    // play as if there were no glissando.
    TEST_F (CScorePlayerNoteTest, AGlissandoRunsFromItsStartNoteTowardItsEndNote)
    {
        struct TCase
        {
            int scale;                   // 0 diatonic, 1 chromatic
            int endPitch;
            int endClock;                // the glissando's end; the end note stands at 960
            std::vector<int> run;        // the pitches the glissando adds
            int runLength;               // start note to end note, plus the end note's length when it ends early
        };
        const TCase cases[] = {
            { 1, 67, 720, { 60, 61, 62, 63, 64, 65, 66, 67 }, 1440 },   // ends early: through G4 and its quarter
            { 1, 67, 960, { 60, 61, 62, 63, 64, 65, 66 }, 960 },         // ends on the note: it plays G4 itself
            { 0, 67, 960, { 60, 62, 64, 65 }, 960 },                     // the steps of C major
            { 1, 60, 960, {}, 960 },                                     // no note between: nothing, no division
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            Enter (0, 3, -6);
            Enter (960, 3, -2);
            CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
            // Looked up after both notes are in, since entering the second may have moved the
            // first. Positions, slots and staff positions are copied into plain numbers for the
            // spanner record.
            auto& first = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 0));
            first.GetPart (0)->m_pitch = 60;
            // The heads carry the link as well as the bar carrying the line: one end is marked as
            // going out and the other as coming in.
            first.GetPart (0)->m_links |= THeadPart::GLISS_OUT;
            const int startSPos = first.GetPart (0)->m_sPos;
            const int startSlot = first.m_slot;
            auto& last = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 960));
            last.GetPart (0)->m_pitch = static_cast<std::uint8_t> (c.endPitch);
            last.GetPart (0)->m_links |= THeadPart::GLISS_IN;
            const int endSPos = last.GetPart (0)->m_sPos;
            CBar& bar = *m_score->GetBar (0);
            RawItems::TBytes bytes = RawItems::Spanner (GLISSANDO_OBJ, CGlissando::RECORD_LENGTH, 0, startSlot, 0,
                                                        bar.ClockToPos (c.endClock, false), startSPos, endSPos, 60);
            reinterpret_cast<CGlissando&> (RawItems::Item (bytes)).m_scaleType = static_cast<std::uint8_t> (c.scale);
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));

            // The run begins on the start note, which it plays; with no run
            // the start note plays itself.
            std::vector<TSounded> expected;
            if (c.run.empty())
                expected.push_back ({ 0, 432, 60, 80, 0 });
            const int n = static_cast<int> (c.run.size());
            for (int k = 0; k < n; ++k)
            {
                // Spreads the run in whole ticks with a small offset for rounding, each note
                // ending one tick before its even share. For eight notes over 1440 this gives (3 +
                // 180 x 8) / 8 = 180 for the second; for seven over 960 it is (2 + 960) / 7 = 137,
                // with a length of 136.
                const int on = (n / 2 - 1 + k * c.runLength) / n;
                expected.push_back ({ on, on + c.runLength / n - 1, c.run[static_cast<size_t> (k)], 80, 0 });
            }
            // The end note is expected in every case. When the run ends early its last note has
            // the same pitch and overlaps it: the end note sounds from 960 to 1392, the run's from
            // 1260 to 1439. Play closes the older one first, which keeps the two apart.
            expected.push_back ({ 960, 960 + 432, c.endPitch, 80, 0 });
            const auto order = [] (const TSounded& a, const TSounded& b) {
                return std::tie (a.on, a.pitch, a.off) < std::tie (b.on, b.pitch, b.off);
            };
            std::sort (expected.begin(), expected.end(), order);
            auto notes = Play (2400);
            std::sort (notes.begin(), notes.end(), order);
            EXPECT_EQ (notes.size(), expected.size()) << "scale " << c.scale << " end " << c.endClock;
            for (size_t i = 0; i < std::min (notes.size(), expected.size()); ++i)
                EXPECT_EQ (notes[i], expected[i]) << "note " << i << " of scale " << c.scale << " end " << c.endClock;
        }
    }

    TEST_F (CScorePlayerNoteTest, BarRepeatSignsPlayTheBarsBeforeThemAgain)
    {
        MakeScore (6);
        m_score->m_settings.playStyle = 2;
        // Bar 2 is left empty for its two-bar sign and bar 5 for its one-bar sign. Bar 3 keeps a
        // note of its own, although it is also the second bar covered by the sign in bar 2, so
        // both the replayed 61 and its own 63 are expected there.
        for (int bar = 0; bar < 5; ++bar)
            if (bar != 2)
                Enter (480, 3, 0, 0, false, bar).GetPart (0)->m_pitch = static_cast<std::uint8_t> (60 + bar);
        // A one-bar sign in bar 5, a two-bar sign in bar 2 and one in bar 0 that has no bar before it.
        AddRepeatSign (0, 0xE500);
        AddRepeatSign (2, 0xE501);
        AddRepeatSign (5, 0xE500);
        std::vector<std::pair<int, int>> got;
        for (const auto& n : Play (6 * 1920))
            got.push_back ({ n.on, n.pitch });
        // Bars 0 and 1 again in bars 2 and 3 (bar 3's own note after them), bar 4 again in bar 5.
        const std::vector<std::pair<int, int>> expected = {
            { 480, 60 }, { 1920 + 480, 61 }, { 3840 + 480, 60 }, { 5760 + 480, 61 }, { 5760 + 480, 63 },
            { 7680 + 480, 64 }, { 9600 + 480, 64 },
        };
        EXPECT_EQ (got, expected);
    }

    // Signs in bars 1 and 2 replay bar 0 twice more, the second time inside
    // bar 1's replay. With the pool almost full every pack stops part way,
    // also inside the inner replay, and resumes where it stopped: each of
    // the three passes sounds each note once.
    TEST_F (CScorePlayerNoteTest, NestedRepeatSignsResumeOnceWhenThePoolFills)
    {
        MakeScore (4);
        m_score->m_settings.playStyle = 0;
        // Eight eighths, 240 ticks apart, with pitches rising from 60, so a note that is dropped,
        // doubled or out of order can be told by its pitch and tick.
        for (int k = 0; k < 8; ++k)
            Enter (240 * k, 4).GetPart (0)->m_pitch = static_cast<std::uint8_t> (60 + k);
        AddRepeatSign (1, 0xE500);
        AddRepeatSign (2, 0xE500);
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 0, false, true);
        // Leaves fewer than two records free beyond those kept for markers. These fillers are
        // never removed, so each pack during the whole run can take only a little before it has to
        // stop.
        while (gScorePlayer.HasRoom (CScorePlayer::MARKER_RESERVE + 2))
            gScorePlayer.AddEvent (1000000)->kind = TPlayEvent::OUTPUT_SWITCH;
        for (int t = 0; t < 4 * 1920 && ! gScorePlayer.ended.load(); ++t)
        {
            gScorePlayer.Pack (480);
            gScorePlayer.PlayDueEvents();
        }
        std::vector<std::pair<int, int>> got;
        for (const auto& sent : hub.WithStatus (0x90, true))
            got.push_back ({ sent.tick, sent.bytes[1] });
        std::vector<std::pair<int, int>> expected;
        for (int pass = 0; pass < 3; ++pass)
            for (int k = 0; k < 8; ++k)
                expected.push_back ({ 1920 * pass + 240 * k, 60 + k });
        EXPECT_EQ (got, expected);
    }

    TEST_F (CScorePlayerNoteTest, MidiDataSendsAMessageOfItsKind)
    {
        struct TCase
        {
            TItemType type;
            int data1, data2;
            std::vector<int> bytes;      // empty: nothing goes out
        };
        // A program change and a channel pressure have one data byte, so their second value must
        // not be sent. The last type belongs to no channel message and must send nothing.
        const TCase cases[] = {
            { AFTERTOUCH_OBJ, 60, 30, { 0xA0, 60, 30 } },
            { CONTROLLER_OBJ, 7, 99, { 0xB0, 7, 99 } },
            { PATCHCHANGE_OBJ, 5, 0, { 0xC0, 5 } },
            { CHANNELPRESSURE_OBJ, 40, 0, { 0xD0, 40 } },
            { PITCHBEND_OBJ, 0, 64, { 0xE0, 0, 64 } },
            { DATA_LAST_OBJ, 1, 2, {} },   // no channel message: a system byte with data would corrupt the stream
        };
        for (const TCase& c : cases)
        {
            SetUp();
            RawItems::TBytes bytes = RawItems::Record (c.type, CData::RECORD_LENGTH, 240, 128);
            reinterpret_cast<CData&> (RawItems::Item (bytes)).SetData (c.data1, c.data2);
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
            CCaptureMidi hub;
            // The returned notes are not needed, but the call still checks that all data bytes are
            // 127 or less. It plays ticks 0 to 479, which covers the item at 240.
            Play (hub, 480);
            // The start-up set-up goes out before tick 0; the item's message at 240.
            std::vector<std::vector<int>> at240;
            // Drops real-time bytes from 0xF8 up, but lets other system bytes through, so a wrong
            // message of that kind would still be seen in the last case.
            for (const auto& sent : hub.sent)
                if (sent.tick == 240 && sent.bytes[0] < 0xF8)
                    at240.push_back (sent.bytes);
            if (c.bytes.empty())
                EXPECT_TRUE (at240.empty()) << static_cast<int> (c.type);
            else
                EXPECT_EQ (at240, (std::vector<std::vector<int>> { c.bytes })) << static_cast<int> (c.type);
        }
    }
    TEST_F (CScorePlayerNoteTest, ATieAcrossTheBarlineSoundsOnceForItsWholeLength)
    {
        struct TCase
        {
            int startBar;
            bool muteFirst;
            std::vector<TSounded> expected;
        };
        // Ticks count from where the run starts, so the second note is at 1920 in a run from bar 0
        // and at 0 in a run from bar 1. The tied pair sounds for 960 + 960 = 1920 ticks without
        // the 90 % of play style 2, while the second note alone gets it: 864.
        const TCase cases[] = {
            { 0, false, { { 960, 2880, 60, 80, 0 } } },    // the whole chain, written lengths
            { 1, false, { { 0, 864, 60, 80, 0 } } },       // a start on the tied-to note sounds it
            { 0, true, { { 1920, 2784, 60, 80, 0 } } },    // a muted first note leaves the second its own sound
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            Enter (960, 2);
            Enter (0, 2, 0, 0, false, 1);
            auto& first = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (*m_score->GetTrkBar (0, 0), 960));
            auto& second = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (*m_score->GetTrkBar (0, 1), 0));
            first.GetPart (0)->m_pitch = second.GetPart (0)->m_pitch = 60;
            // A tie needs a link on both heads as well as the tie record in the first note's bar,
            // whose end lies one bar further on.
            first.GetPart (0)->m_links |= THeadPart::TIE_OUT;
            second.GetPart (0)->m_links |= THeadPart::TIE_IN;
            first.SetMute (c.muteFirst);
            RawItems::TBytes tie = RawItems::Spanner (TIE_OBJ, 52, 960, first.m_slot, 1, second.m_slot, first.GetPart (0)->m_sPos,
                                                      second.GetPart (0)->m_sPos, 60);
            m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (tie));

            CCaptureMidi hub;
            // Steps the player itself because the starting bar changes from case to case, while
            // the fixture's Play always starts at bar 0.
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, c.startBar, 0, 0, false, true);
            for (int t = 0; t < 4000; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            std::vector<TSounded> notes;
            // One note sounds at a time in these cases, so a note-off is simply given to the
            // latest note.
            for (const auto& sent : hub.sent)
                if ((sent.bytes[0] & 0xF0) == 0x90)
                    notes.push_back ({ sent.tick, -1, sent.bytes[1], sent.bytes[2], 0 });
                else if ((sent.bytes[0] & 0xF0) == 0x80 && ! notes.empty())
                    notes.back().off = sent.tick;
            EXPECT_EQ (notes, c.expected) << "start " << c.startBar << " mute " << c.muteFirst;
        }
    }

    TEST_F (CScorePlayerNoteTest, ASlursLegatoAndDurationRangesChangeTheLengths)
    {
        struct TCase
        {
            int legato;                  // the slur's legato percent
            int duration;                // its record's duration percent, 0 none
            std::vector<int> lengths;    // of the three quarters
            int staff = 0;               // the slur's staff; the notes are on staff 0
        };
        // The notes are 480 apart and recorded 480 long. A legato of 150 % stretches the first two
        // to 720, and 50 % would give 240, which is below the played length and so changes
        // nothing. The duration percent does shorten. Neither reaches the last note, where the
        // slur ends.
        const TCase cases[] = {
            { 150, 0, { 720, 720, 480 } },   // over the time to the next note, up to the slur's end
            { 50, 0, { 480, 480, 480 } },    // never below the played length
            { 0, 50, { 240, 240, 480 } },    // half of each played length from the slur's start to just before its end
            { 0, 0, { 480, 480, 480 } },
            // Ranges made on another staff leave this staff's notes alone.
            { 150, 0, { 480, 480, 480 }, 1 },
            { 0, 50, { 480, 480, 480 }, 1 },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 0;
            for (int clock : { 0, 480, 960 })
                Enter (clock, 3);
            CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
            auto& first = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 0));
            const int sPos = first.GetPart (0)->m_sPos;
            const int firstSlot = first.m_slot;
            auto& last = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 960));
            // The slur is marked on the notes at both ends and also stands as a record of its own.
            // The slots and the staff position are read before that record is inserted, as the
            // insertion may move the notes.
            last.SetLink (CRawNote::SLUR_IN, true);
            const int lastSlot = last.m_slot;
            static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 0)).SetLink (CRawNote::SLUR_OUT, true);
            RawItems::TBytes bytes = RawItems::Spanner (SLUR_OBJ, CSlur::RECORD_LENGTH, 0, firstSlot, 0, lastSlot, sPos, sPos, 0);
            auto& slur = reinterpret_cast<CSlur&> (RawItems::Item (bytes));
            slur.m_notePct = static_cast<std::int16_t> (c.legato);
            slur.SetStaff (c.staff);
            if (c.duration > 0)
            {
                // The duration percent counts only with this flag set; a case with 0 leaves the
                // record without it.
                slur.m_playback.m_flags = TPlayback::DURATION_FLAG;
                slur.m_playback.m_durValue = static_cast<std::int16_t> (c.duration);
            }
            trkBar.GetItems()->InsertItemByClock (RawItems::Item (bytes));
            std::vector<int> lengths;
            // The stretched notes share one pitch and overlap, so these lengths rely on Play
            // giving each note-off to the oldest open note.
            for (const auto& n : Play())
                lengths.push_back (n.off - n.on);
            EXPECT_EQ (lengths, c.lengths) << "legato " << c.legato << " duration " << c.duration << " staff " << c.staff;
        }
    }

    TEST_F (CScorePlayerNoteTest, ABendsRecordReachesTheVoicesNextNote)
    {
        m_score->m_settings.playStyle = 2;
        Enter (0, 3);
        Enter (480, 3);
        RawItems::TBytes bytes = RawItems::Record (BEND_OBJ, CBend::RECORD_LENGTH, 0, 0);
        auto& bend = reinterpret_cast<CBend&> (RawItems::Item (bytes));
        // The flag makes the velocity fields count, and type 1 sets the velocity rather than
        // adding to it. The bend has no note of its own, so the change waits for the next note of
        // its voice and is used up by it.
        bend.m_playback.m_flags = TPlayback::VELOCITY_FLAG;
        bend.m_playback.m_velocityType = 1;
        bend.m_playback.m_velValue = 30;
        m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        const auto notes = Play();
        ASSERT_EQ (notes.size(), 2u);
        EXPECT_EQ (notes[0].velocity, 30);   // the note after the bend
        EXPECT_EQ (notes[1].velocity, 80);   // and no further
    }
    TEST_F (CScorePlayerNoteTest, OrnamentsPlayTheirPatternInTheKey)
    {
        struct TCase
        {
            // The 432 ticks are cut into whole shares, each note ending one tick before the next.
            // Codes 3 and 4 use eighths of 54 and let the last note hold the rest; code 6 uses
            // quarters of 108, or in play type 2 holds the main note for half, 216, and then plays
            // three of 72.
            int code, playType;
            bool lower;
            int alteration;              // an accidental mark's code, 0 none
            std::vector<std::vector<int>> notes;   // on, off, pitch
        };
        // A C4 quarter in C major, 432 ticks long in play style 2.
        const TCase cases[] = {
            { 3, 0, false, 0, { { 0, 53, 60 }, { 54, 107, 62 }, { 108, 431, 60 } } },
            { 4, 1, false, 0, { { 0, 53, 60 }, { 54, 107, 62 }, { 108, 161, 60 }, { 162, 215, 62 }, { 216, 431, 60 } } },
            { 3, 0, true, 0, { { 0, 53, 60 }, { 54, 107, 59 }, { 108, 431, 60 } } },
            { 3, 0, false, 13, { { 0, 53, 60 }, { 54, 107, 61 }, { 108, 431, 60 } } },
            { 6, 0, false, 0, { { 0, 107, 62 }, { 108, 215, 60 }, { 216, 323, 59 }, { 324, 431, 60 } } },
            { 6, 2, false, 0, { { 0, 215, 60 }, { 216, 287, 62 }, { 288, 359, 60 }, { 360, 431, 59 } } },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            CRawNote* note = &Enter (0, 3, -6);
            ASSERT_EQ (note->GetPart (0)->m_pitch, 60);
            TNoteMark mark = Mark (c.code);
            // The play type and the lower-neighbour bit share one flags byte. With the lower bit
            // C4 goes to 59 instead of 62; an accidental mark added afterwards, code 13 here,
            // lowers the upper neighbour to 61.
            mark.m_flags = static_cast<std::uint8_t> ((c.playType << TNoteMark::PLAY_TYPE_SHIFT) | (c.lower ? TNoteMark::PLAY_LOWER : 0));
            // A pointer is used so that it can follow the note: each added mark may move it, and
            // the second mark has to go to its new place.
            note = &AddMark (*note, mark);
            if (c.alteration != 0)
                note = &AddMark (*note, Mark (c.alteration));
            std::vector<std::vector<int>> got;
            for (const auto& n : Play())
                got.push_back ({ n.on, n.off, n.pitch });
            EXPECT_EQ (got, c.notes) << "code " << c.code << " kind " << c.playType;
        }
    }
    TEST_F (CScorePlayerNoteTest, ATwoNoteTremoloAlternatesAtItsBeamsStrokes)
    {
        struct TCase
        {
            int strokes;                 // of the beam; 0 a beam without strokes
            std::vector<std::vector<int>> notes;   // on, off, pitch
        };
        // Two half notes beamed as a tremolo: each written a quarter, 432 ticks in play style 2.
        const TCase cases[] = {
            { 2, { { 0, 112, 60 }, { 120, 232, 64 }, { 240, 352, 60 } } },
            { 3, { { 0, 52, 60 }, { 60, 112, 64 }, { 120, 172, 60 }, { 180, 232, 64 }, { 240, 292, 60 }, { 300, 352, 64 },
                   { 360, 412, 60 } } },
            { 9, { { 0, 432, 60 } } },   // strokes that leave no tick: the note plays plainly
        };
        // A pair's second note alone sounds plainly rather than with the note after the pair.
        const std::vector<std::vector<int>> secondAlone = { { 480, 912, 64 }, { 1440, 1872, 67 } };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            Enter (0, 2, -6);
            Enter (960, 2, -2);
            CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
            static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 960)).GetPart (0)->m_pitch = 64;
            // Sets up the beaming context for the bar; the two notes are put into it afterwards,
            // and only then is the beam made. The order has to stay like this, since
            // BeamCollectedNotes works on the notes collected in that context.
            InitAutoBeam (m_score.get(), trkBar, false, 2, false);
            for (int clock : { 0, 960 })
                gBeamContext.items.push_back ({ NoteToolEntry::HeadAtClock (trkBar, clock), &trkBar });
            ASSERT_TRUE (BeamCollectedNotes (false));
            // The beam does not exist until the notes have been beamed, so it is looked for among
            // the bar's records here and then given the strokes of the case.
            for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                if (item->IsBeam())
                    static_cast<CBeam&> (*item).m_tremoloNotes = static_cast<std::int8_t> (c.strokes);
            // Entered after the beam is made, so it stays outside the pair. It is there to show
            // that a note following the pair is never taken as its partner.
            Enter (1440, 3, 0);
            static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 1440)).GetPart (0)->m_pitch = 67;
            // As beamed: the second note muted, the first sounding the pair with it.
            std::vector<std::vector<int>> got;
            for (const auto& n : Play())
                if (n.on < 1440)
                    got.push_back ({ n.on, n.off, n.pitch });
            EXPECT_EQ (got, c.notes) << c.strokes << " strokes";
            if (c.strokes == 2)
            {
                // With the first note muted instead, the second sounds alone,
                // never alternating with the note after the pair.
                for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
                    if (item->IsNoteOrRest() && item->m_clock < 1440)
                        item->SetMute (item->m_clock == 0);
                // The same score is played once more with the mutes swapped. After beaming, the
                // pair's second note sounds at 480, not at the 960 where it was entered, and lasts
                // a plain 432 ticks.
                got.clear();
                for (const auto& n : Play())
                    got.push_back ({ n.on, n.off, n.pitch });
                EXPECT_EQ (got, secondAlone);
            }
        }
    }
    TEST_F (CScorePlayerNoteTest, AStartInTheMiddleReplaysSymbolsHarpPedalsAndMidiData)
    {
        // Adds one MIDI data item at tick 240 of the given bar. What the two data values mean
        // depends on the type, so value 10 is the pan controller in one call below and a program
        // in another.
        const auto data = [&] (int bar, TItemType type, int data1, int data2) {
            RawItems::TBytes bytes = RawItems::Record (type, CData::RECORD_LENGTH, 240, 128);
            reinterpret_cast<CData&> (RawItems::Item (bytes)).SetData (data1, data2);
            m_score->GetTrkBar (0, bar)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        };
        data (0, CONTROLLER_OBJ, 10, 20);
        data (1, CONTROLLER_OBJ, 10, 40);    // the later pan wins
        data (0, PATCHCHANGE_OBJ, 10, 0);    // a program 10 is not the pan controller
        data (0, PITCHBEND_OBJ, 0, 60);
        data (1, PITCHBEND_OBJ, 5, 70);      // the later bend wins, whatever its low byte
        AddItem<CHarpPed> (*m_score, HARPPED_OBJ, 0, 0, [] (CHarpPed& h) {
            h.m_data[0] = -1;                // D flat
            h.m_ctrl[0] = 21;
            h.m_ctrlValue[0] = 5;
        });
        {
            RawItems::TBytes bytes = RawItems::Record (SYMBOL_OBJ, CSymbol::RECORD_LENGTH, 480, 256);
            auto& symbol = reinterpret_cast<CSymbol&> (RawItems::Item (bytes));
            symbol.m_playback.m_ctrlNum[0] = 5;   // controller 4
            symbol.m_playback.m_ctrlValue[0] = 33;
            m_score->GetTrkBar (0, 1)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        }
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 2, 0, 0, true, false);
        // The string is D lowered by a half step, 2 - 1 = 1. It is set during the replay in
        // StartAt, before any event has been played.
        EXPECT_EQ (gScorePlayer.GetTrackState (0).harpStrings[0], 1);
        gScorePlayer.PlayDueEvents();
        std::vector<std::vector<int>> got;
        for (const auto& sent : hub.sent)
            if (sent.bytes[0] < 0xF0)
                got.push_back (sent.bytes);
        // In the order of their places in the score: bar 0's harp pedals and
        // program, then bar 1's bend and pan (kept where each kind was first
        // met) and its symbol.
        const std::vector<std::vector<int>> expected = {
            { 0xB0, 20, 5 }, { 0xC0, 10 }, { 0xE0, 5, 70 }, { 0xB0, 10, 40 }, { 0xB0, 4, 33 },
        };
        EXPECT_EQ (got, expected);
    }
    // An arpeggio down to the next staff rolls the notes of both staves:
    // with an attack range the staff below first, then the heads above, all
    // within the range; without one by pitch, up from the staff below or
    // down from the staff above, a 32nd apart.
    TEST_F (CScorePlayerNoteTest, AnArpeggioToTheStaffBelowRollsBothNotes)
    {
        struct TCase
        {
            const char* what;
            bool attackRange;   // 0 to 60
            int arrow;          // 0 none, 1 down
            std::vector<std::pair<int, int>> ons;   // tick, pitch
        };
        // With a range the 0 to 60 ticks are shared by the heads of both staves, so the roll ends
        // at 60. Without one the heads are a 32nd apart, 1920 / 32 = 60, and the last comes at
        // 120; the arrow only turns the order round.
        const TCase cases[] = {
            { "an attack range", true, 0, { { 0, 48 }, { 40, 72 }, { 60, 76 } } },
            { "no range, up", false, 0, { { 0, 48 }, { 60, 72 }, { 120, 76 } } },
            { "no range, down", false, 1, { { 0, 76 }, { 60, 72 }, { 120, 48 } } },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            m_score->GetTrack (0)->m_voices[0].channel = 0;
            CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
            // Both notes stand at the same clock in one bar and voice and differ in their staff:
            // the two-head chord is on staff 0, the single head on staff 1.
            RawItems::TBytes upper = RawItems::Note (0, 0, 3, 0, 0, { {}, {} });
            RawItems::TBytes lower = RawItems::Note (0, 0, 3, 1, 0, { { 1 } });
            const int pitches[3] = { 72, 76, 48 };
            auto& up = reinterpret_cast<CRawNote&> (RawItems::Item (upper));
            auto& down = reinterpret_cast<CRawNote&> (RawItems::Item (lower));
            for (int j = 0; j < 2; ++j)
                up.GetPart (j)->m_pitch = static_cast<std::uint8_t> (pitches[j]);
            down.GetPart (0)->m_pitch = static_cast<std::uint8_t> (pitches[2]);
            for (CRawNote* n : { &up, &down })
            {
                n->m_stem |= CRawNote::STEM_UP;
                for (int j = 0; j < n->m_numParts; ++j)
                {
                    n->GetPart (j)->m_onVelocity = 80;
                    n->GetPart (j)->m_offVelocity = 64;
                }
            }
            RawItems::Fill (*trkBar.GetItems(), { upper, lower });
            TNoteMark arpeggio = Mark (TNoteMark::CODE_ARPEGGIO);
            // Names the staff the arpeggio reaches down to. The mark is added to the upper note
            // only; this field is what brings the lower note into the roll.
            arpeggio.m_arpeggio.endStaff = 1;
            arpeggio.m_flags = static_cast<std::uint8_t> (arpeggio.m_flags | (c.arrow << TNoteMark::KIND_SHIFT));
            if (c.attackRange)
            {
                arpeggio.m_playback.m_flags = 0x01;
                arpeggio.m_playback.m_attackFromValue = 0;
                arpeggio.m_playback.m_attackToValue = 60;
            }
            // The bar may hold other records before the first note, so they are stepped over. The
            // upper chord was given to Fill first, and it is the one that has to carry the mark.
            auto* first = static_cast<CRawNote*> (trkBar.GetItems()->GetFirstRecord());
            while (first != nullptr && first->m_type != NOTE_OBJ)
                first = static_cast<CRawNote*> (trkBar.GetItems()->GetRecordAfter (first));
            ASSERT_NE (first, nullptr);
            ASSERT_NE (first->AddMark (*trkBar.GetItems(), arpeggio), nullptr);
            std::vector<std::pair<int, int>> got;
            for (const auto& n : Play())
                got.push_back ({ n.on, n.pitch });
            std::sort (got.begin(), got.end());
            EXPECT_EQ (got, c.ons) << c.what;
        }
    }
    TEST_F (CScorePlayerNoteTest, AGraceBeforeAPickupsFirstNoteSoundsBeforeTheBar)
    {
        struct TCase
        {
            bool pickup;
            int graceOn, noteOn;
        };
        // A bar holding one quarter, its grace 60 ticks early; as a pickup the
        // grace goes 60 ticks before the bar, else on its note's beat, the
        // note after it (play style 2).
        const TCase cases[] = { { true, -60, 1440 }, { false, 1440, 1500 } };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            CBar& bar = *m_score->GetBar (0);
            if (c.pickup)
                bar.m_flags |= CBar::PICKUP;
            bar.m_actualLength = 480;
            RawItems::TBytes grace = RawItems::Grace (1440, 700, 5, { 0, -60, 60 });
            RawItems::TBytes note = RawItems::Note (1440, 700, 3, 0, 0, { { 0, 0, 480 } });
            for (RawItems::TBytes* bytes : { &grace, &note })
            {
                auto& head = *reinterpret_cast<CRawNote&> (RawItems::Item (*bytes)).GetPart (0);
                // The loop goes over both records, so the address tells which one is the grace; it
                // gets 62 to keep it apart from the main note's 60 in the result.
                head.m_pitch = bytes == &grace ? 62 : 60;
                head.m_onVelocity = 80;
                head.m_offVelocity = 64;
            }
            RawItems::Fill (*m_score->GetTrkBar (0, 0)->GetItems(), { grace, note });
            CCaptureMidi hub;
            // The lead-in of 60 is what lets a grace at -60 be heard at all. The 1600 rounds reach
            // tick 1539, past the latest note at 1500.
            gScorePlayer.StartAt (m_score.get(), TPlayerRange {}, 0, 0, 60, false, true);
            for (int t = 0; t < 1600; ++t)
            {
                gScorePlayer.Pack (480);
                gScorePlayer.PlayDueEvents();
            }
            std::vector<std::pair<int, int>> ons;
            for (const auto& sent : hub.WithStatus (0x90))
                ons.push_back ({ sent.tick, sent.bytes[1] });
            const std::vector<std::pair<int, int>> expected = { { c.graceOn, 62 }, { c.noteOn, 60 } };
            EXPECT_EQ (ons, expected) << c.pickup;
        }
    }
    TEST_F (CScorePlayerNoteTest, ATrillAlternatesWithTheStepAboveInTheKeyOrItsInterval)
    {
        struct TCase
        {
            int sPos, interval, main, alternate;
        };
        // In C major: B4's step above is a half step, C4's a whole step.
        const TCase cases[] = { { 0, 0, 71, 72 }, { -6, 0, 60, 62 }, { -6, 1, 60, 61 }, { 0, 2, 71, 73 } };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            TNoteMark trill = Mark (TNoteMark::CODE_MAJOR_TRILL);
            trill.m_trill.style = 0x10;
            trill.m_trill.clocks = 120;
            trill.m_trill.auxFirst = 1;
            trill.m_trill.interval = static_cast<std::uint8_t> (c.interval);
            AddMark (Enter (0, 3, c.sPos), trill);
            std::vector<int> pitches;
            for (const auto& n : Play (480))
                pitches.push_back (n.pitch);
            // With a spacing of 120 three notes fit into the 432 ticks of the quarter, the fourth
            // would run past its end. The first is the written pitch, as auxFirst is 1.
            EXPECT_EQ (pitches, (std::vector<int> { c.main, c.alternate, c.main })) << c.sPos << " " << c.interval;
        }
    }
    TEST_F (CScorePlayerNoteTest, AGuitarFrameStrumsItsChordOverItsRoll)
    {
        RawItems::TBytes bytes = RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 480, 256);
        auto& frame = reinterpret_cast<CGuitarFrame&> (RawItems::Item (bytes));
        frame.InitNew();
        // Five strings sound and the last is muted, so the frame gives five pitches. InitNew comes
        // first, since it would overwrite the frets and times set here.
        const std::int8_t frets[6] = { 0, 2, 2, 1, 0, CGuitarFrame::MUTED };
        std::copy (std::begin (frets), std::end (frets), frame.m_fretPos);
        frame.m_rollStartClock = 10;
        frame.m_rollEndClock = 60;
        frame.m_duration = 300;
        frame.m_velocity = 90;
        const std::vector<int> chord = frame.GetChordPitches();
        ASSERT_EQ (chord.size(), 5u);
        m_score->GetTrkBar (0, 0)->GetItems()->InsertItemByClock (RawItems::Item (bytes));
        ASSERT_EQ (m_score->GetTrack (0)->m_voices[0].pitch, 0);
        // Five strings over the 50-tick roll from 10 ticks in, an octave down
        // on a voice without a transposition; the muted string is left out.
        std::vector<TSounded> expected;
        for (int k = 0; k < 5; ++k)
        {
            // For five strings the offset 5 / 2 - 1 is 1, so string k starts (1 + 50k) / 5 = 10k
            // ticks into the roll: at 490, 500, 510, 520 and 530. Each lasts the frame's full 300
            // ticks, so the releases are staggered as well.
            const int on = 480 + 10 + (5 / 2 - 1 + k * 50) / 5;
            expected.push_back ({ on, on + 300, chord[static_cast<size_t> (k)] - 12, 90, 0 });
        }
        EXPECT_EQ (Play (1000), expected);
    }

    TEST_F (CScorePlayerNoteTest, ARecordArmedTrackMutesItsItemsInsideTheRange)
    {
        struct TCase
        {
            bool armed, allStaves;
            int staff, bar, clock;
            bool muted;
        };
        // A range from bar 1 tick 480 up to bar 2 tick 0, recording staff 1 when not all.
        const TCase cases[] = {
            { false, true, 0, 1, 960, false }, { true, true, 0, 1, 960, true }, { true, true, 0, 1, 479, false },
            { true, true, 0, 2, 0, false },    { true, false, 0, 1, 960, false }, { true, false, 1, 1, 960, true },
        };
        TPlayerRange range;
        range.startBar = 1;
        range.startTick = 480;
        range.endBar = 2;
        range.endTick = 0;
        CCaptureMidi hub;
        gScorePlayer.StartAt (m_score.get(), range, 1, 480, 0, false, false);
        for (const TCase& c : cases)
        {
            // The record state is set straight in the player after StartAt, so all cases can ask
            // about one run. Nothing is played here; only the answer of IsRecordMuted is checked.
            gScorePlayer.GetTrackState (0).recordArmed = c.armed ? 1 : 0;
            gScorePlayer.recordAllStaves = c.allStaves;
            gScorePlayer.recordStaff = 1;
            EXPECT_EQ (gScorePlayer.IsRecordMuted (c.bar, c.clock, c.staff), c.muted)
                << c.armed << c.allStaves << " staff " << c.staff << " at " << c.bar << ":" << c.clock;
        }
    }

    // Grace notes sound on the beat of the main note after them, the main
    // note after its graces to its own end: a slashed grace for a 32nd at
    // most, an unslashed one for its written value, a run for half its
    // main note at most (its shares scaled down together), in play style 2
    // and as recorded, whatever early offset the grace was stored with.
    TEST_F (CScorePlayerNoteTest, GraceNotesSoundOnTheBeatOfTheirMainNote)
    {
        struct TGrace
        {
            int valueIndex;    // 3 quarter, 4 eighth, 5 16th
            bool slashed;
            int offset;        // the stored start offset of its head
        };
        struct TCase
        {
            const char* what;
            int playStyle;
            std::vector<TGrace> graces;            // pitches 74, 76, 77 in turn
            std::vector<std::vector<int>> notes;   // on, off, pitch; the main note C5 written at 480
        };
        // The main note is 480 long, so its graces may take 240 at most. A slashed grace gets 60;
        // an unslashed quarter would want 480 and is held to 240; three unslashed 16ths want 3 x
        // 120 = 360 and are scaled to 80 each. The main note keeps its own end, 480 + 432 = 912,
        // or 960 as recorded.
        const TCase cases[] = {
            { "a slashed eighth", 2, { { 4, true, 0 } }, { { 480, 539, 74 }, { 540, 912, 72 } } },
            { "an unslashed eighth", 2, { { 4, false, 0 } }, { { 480, 719, 74 }, { 720, 912, 72 } } },
            { "an unslashed quarter: half the main note", 2, { { 3, false, 0 } }, { { 480, 719, 74 }, { 720, 912, 72 } } },
            { "two slashed 16ths", 2, { { 5, true, 0 }, { 5, true, 0 } },
              { { 480, 539, 74 }, { 540, 599, 76 }, { 600, 912, 72 } } },
            { "three unslashed 16ths, scaled", 2, { { 5, false, 0 }, { 5, false, 0 }, { 5, false, 0 } },
              { { 480, 559, 74 }, { 560, 639, 76 }, { 640, 719, 77 }, { 720, 912, 72 } } },
            { "as recorded, stored 60 early", 0, { { 4, true, -60 } }, { { 480, 539, 74 }, { 540, 960, 72 } } },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = c.playStyle;
            const int count = static_cast<int> (c.graces.size());
            std::vector<RawItems::TBytes> records;
            const int pitches[3] = { 74, 76, 77 };
            for (int i = 0; i < count; ++i)
            {
                const TGrace& g = c.graces[static_cast<size_t> (i)];
                // The graces are written 10 ticks apart before the main note, for example at 450,
                // 460 and 470, so they keep their order. These clocks only place them; the
                // expected times all begin at 480.
                const int clock = 480 - 10 * (count - i);
                // The slot is the clock scaled from 1920 ticks to 1024 slots. The last number is
                // the grace's recorded length, a quarter halved for each step of the value index:
                // 240 for an eighth and 120 for a 16th.
                records.push_back (RawItems::Grace (clock, clock * 1024 / 1920, g.valueIndex, { 0, g.offset, 480 >> (g.valueIndex - 3) }));
                auto& grace = reinterpret_cast<CRawNote&> (RawItems::Item (records.back()));
                grace.GetPart (0)->m_pitch = static_cast<std::uint8_t> (pitches[i]);
                grace.m_noteFlags = static_cast<std::uint8_t> (g.slashed ? 0 : CRawNote::HIDE_SLASH);
            }
            records.push_back (RawItems::Note (480, 256, 3, 0, 0, { { 0, 0, 480 } }));
            reinterpret_cast<CRawNote&> (RawItems::Item (records.back())).GetPart (0)->m_pitch = 72;
            for (RawItems::TBytes& bytes : records)
            {
                auto& head = *reinterpret_cast<CRawNote&> (RawItems::Item (bytes)).GetPart (0);
                head.m_onVelocity = 80;
                head.m_offVelocity = 64;
            }
            RawItems::Fill (*m_score->GetTrkBar (0, 0)->GetItems(), records);
            std::vector<std::vector<int>> got;
            for (const auto& n : Play())
                got.push_back ({ n.on, n.off, n.pitch });
            std::sort (got.begin(), got.end());
            EXPECT_EQ (got, c.notes) << c.what;
        }
    }

    // An arpeggio whose record gives no attack range rolls the chord by
    // pitch, whatever the order of its heads: up from the lowest (no arrow
    // or the up arrow) or down from the highest, a 32nd apart, less when a
    // short chord would not hold the roll in its first half; every head
    // ends with the chord.
    TEST_F (CScorePlayerNoteTest, AnArpeggioWithoutAnAttackRangeRollsByPitch)
    {
        struct TCase
        {
            const char* what;
            int valueIndex;    // 2 half, 4 eighth
            int arrow;         // 0 none, 1 down, 2 up
            std::vector<std::vector<int>> notes;   // on, off, pitch
        };
        // The half has room for 60 between heads. The eighth is 240 long and its roll must fit
        // into the first 120 ticks; with three gaps between four heads that gives 40. The ends do
        // not move: 864 and 216 are 90 % of the written lengths.
        const TCase cases[] = {
            { "a half, no arrow", 2, 0, { { 0, 864, 60 }, { 60, 864, 64 }, { 120, 864, 67 }, { 180, 864, 72 } } },
            { "a half, up", 2, 2, { { 0, 864, 60 }, { 60, 864, 64 }, { 120, 864, 67 }, { 180, 864, 72 } } },
            { "a half, down", 2, 1, { { 0, 864, 72 }, { 60, 864, 67 }, { 120, 864, 64 }, { 180, 864, 60 } } },
            { "an eighth: 40 apart", 4, 0, { { 0, 216, 60 }, { 40, 216, 64 }, { 80, 216, 67 }, { 120, 216, 72 } } },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
            RawItems::TBytes bytes = RawItems::Note (0, 0, c.valueIndex, 0, 0, { {}, {}, {}, {} });
            auto& chord = reinterpret_cast<CRawNote&> (RawItems::Item (bytes));
            // Given out of order on purpose, so that a roll following the order of the heads
            // instead of their pitches would fail.
            const int pitches[4] = { 67, 60, 72, 64 };
            for (int j = 0; j < 4; ++j)
            {
                chord.GetPart (j)->m_pitch = static_cast<std::uint8_t> (pitches[j]);
                chord.GetPart (j)->m_onVelocity = 80;
                chord.GetPart (j)->m_offVelocity = 64;
            }
            chord.m_stem |= CRawNote::STEM_UP;
            RawItems::Fill (*trkBar.GetItems(), { bytes });
            TNoteMark arpeggio = Mark (TNoteMark::CODE_ARPEGGIO);
            // Only the arrow is set. The attack flag of the playback record is left alone, which
            // is what makes the player choose the spacing itself.
            arpeggio.m_flags = static_cast<std::uint8_t> (arpeggio.m_flags | (c.arrow << TNoteMark::KIND_SHIFT));
            auto* note = static_cast<CRawNote*> (trkBar.GetItems()->GetFirstRecord());
            while (note != nullptr && note->m_type != NOTE_OBJ)
                note = static_cast<CRawNote*> (trkBar.GetItems()->GetRecordAfter (note));
            ASSERT_NE (note, nullptr);
            ASSERT_NE (note->AddMark (*trkBar.GetItems(), arpeggio), nullptr);
            std::vector<std::vector<int>> got;
            for (const auto& n : Play())
                got.push_back ({ n.on, n.off, n.pitch });
            std::sort (got.begin(), got.end());
            EXPECT_EQ (got, c.notes) << c.what;
        }
    }

    // A slide line between two notes sounds every semitone from the first
    // note toward the second, evenly through the first note's time, the
    // first note as the run's first, and the second note plays itself;
    // without the line the two notes play alone.
    TEST_F (CScorePlayerNoteTest, ASlideRunsEverySemitoneToTheNoteItSlidesInto)
    {
        struct TCase
        {
            const char* what;
            int from, to;
            bool line;
            std::vector<std::vector<int>> notes;   // on, off, pitch
        };
        // The first note's 480 ticks are shared by the semitones up to, but not including, the
        // second note: 64 to 69 is five of 96, 67 to 64 is three of 160. Each ends one tick before
        // the next, whereas the note without a line has its plain 432.
        const TCase cases[] = {
            { "up a fourth", 64, 69, true,
              { { 0, 95, 64 }, { 96, 191, 65 }, { 192, 287, 66 }, { 288, 383, 67 }, { 384, 479, 68 }, { 480, 912, 69 } } },
            { "down a third", 67, 64, true, { { 0, 159, 67 }, { 160, 319, 66 }, { 320, 479, 65 }, { 480, 912, 64 } } },
            { "no line", 64, 69, false, { { 0, 432, 64 }, { 480, 912, 69 } } },
        };
        for (const TCase& c : cases)
        {
            SetUp();
            m_score->m_settings.playStyle = 2;
            Enter (0, 3, -4);
            Enter (480, 3, -1);
            CTrkBar& trkBar = *m_score->GetTrkBar (0, 0);
            auto& firstNote = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 0));
            auto& lastNote = static_cast<CRawNote&> (*NoteToolEntry::HeadAtClock (trkBar, 480));
            // Taken after both notes are entered and used only until the line is inserted below,
            // which may move the notes in the bar.
            THeadPart& first = *firstNote.GetPart (0);
            THeadPart& last = *lastNote.GetPart (0);
            first.m_pitch = static_cast<std::uint8_t> (c.from);
            last.m_pitch = static_cast<std::uint8_t> (c.to);
            if (c.line)
            {
                // The line is stored in three places: a flag on the head it leaves, one on the
                // head it reaches, and a bend record of the slide kind between their slots. The
                // case without a line sets none of them.
                first.m_slide |= THeadPart::SLIDE_OUT;
                last.m_slide |= THeadPart::SLIDE_IN;
                RawItems::TBytes bytes = RawItems::Spanner (BEND_OBJ, CBend::RECORD_LENGTH, 0, firstNote.m_slot, 0, lastNote.m_slot,
                                                            first.m_sPos, last.m_sPos, c.from);
                reinterpret_cast<CBend&> (RawItems::Item (bytes)).m_kind = CTieType::SLIDE_KIND;
                trkBar.GetItems()->InsertItemByClock (RawItems::Item (bytes));
            }
            std::vector<std::vector<int>> got;
            for (const auto& n : Play())
                got.push_back ({ n.on, n.off, n.pitch });
            std::sort (got.begin(), got.end());
            EXPECT_EQ (got, c.notes) << c.what;
        }
    }
}
