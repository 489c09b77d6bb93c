#pragma once

#include "audio/CScorePlayer.h"

#include <array>
#include <cstdint>

// The bar items other than notes, interpreted for a CScorePlayer while it
// packs a track-bar: tempo marks, dynamics, hairpins (a velocity ramp, or
// controller steps that take over from a ramp still running), expressions,
// pedals, ottavas, harp pedals, rests, key signatures, lyrics, slurs,
// symbols, graphics, bends and MIDI data; and the playback records' key,
// controller and program switches, ranges and pauses. It keeps nothing of
// its own: the state lives in the player.
class CScorePlayerItems
{
public:
    explicit CScorePlayerItems (CScorePlayer& player) : m_player (player) {}

    // The key, controller and program switches of a request at its first
    // tick (pairs 1) or both (pairs 2); latch keeps them in force until
    // silenced. False when the pool is empty.
    bool AddSwitchEvents (const TSwitchRequest& request, int pairs, bool latch);
    // The velocity and duration ranges of a request, and its pause.
    void SetMarkRamps (const TSwitchRequest& request);
    // A pause event of value tenths of a second (none while chasing).
    void AddPause (int tick, int value);
    // Channel n (one-based) for a voice, or every voice on its port; the
    // voice's default channel + 1 returns them to their own channels.
    void SwitchChannel (TTrackPlayState& state, int n, int voice, bool allVoices);

    // A tempo event of a bar-level tempo item (and the tempo at once when
    // it falls on the run's first tick); false when the pool is full.
    bool PackTempo (CBarItem& item);
    // A dynamic: the voices' velocity level from here on, or a controller value.
    bool PackDynamic (CBarItem& item);
    // A hairpin: the voices' velocity ramp, or controller steps over its span.
    bool PackHairpin (CBarItem& item);
    // An expression: a tempo or tempo ramp, or the controller family's
    // channel, pitch, velocity, duration, program, key switch and controller.
    bool PackExpression (CBarItem& item);
    // A pedal: a control change at each of its points, 10 ticks early, and
    // the press again 10 ticks after each change point.
    bool PackPedal (CBarItem& item);
    // An ottava: its staff's transposition over its span.
    bool PackOttava (CBarItem& item);
    // Harp pedals: the seven strings' pitch classes, and their controllers.
    bool PackHarpPedals (CBarItem& item);
    // A rest: the pauses of its marks.
    bool PackRest (CBarItem& item);
    // A key signature: its key, for the MIDI file writer.
    bool PackKeySignature (CBarItem& item);
    // A first-verse syllable while a MIDI file is written (nothing in
    // plain playback): its text at its clock, joined when it has a dash,
    // ended by an empty lyric when it has an extender.
    bool PackLyric (CBarItem& item);
    // A slur: its channel until its end, its switches on at the start and
    // off at the end, its ramps and its legato range.
    bool PackSlur (CBarItem& item);
    // A symbol: its latched switches and ramps; a bar-repeat sign plays the
    // one or two bars before it again.
    bool PackSymbol (CBarItem& item);
    // A graphic: its latched switches and ramps, when its record sets any.
    bool PackGraphic (CBarItem& item);
    // A bend: its record waits for the voice's next note.
    bool PackBend (CBarItem& item);
    // MIDI data: one short message of its kind with its two data bytes.
    bool PackMidiData (CBarItem& item);

private:
    // The request of an item's playback record on a voice of the track
    // being packed, its first switch at tick; its ranges hold on the item's
    // staff from startPosition in packBar to endPosition in endBar.
    TSwitchRequest ItemRequest (const TPlayback& record, int voice, int tick, const CBarItem& item, int startPosition,
                                int endBar, int endPosition) const;
    // A controller hairpin's steps on one channel, taking over from a ramp
    // still running on that controller; false when the pool is full.
    bool PackControllerRamp (const std::array<int, 7>& values, int startTick, int endTick, int voice, int channel,
                             int controller);
    // A step of a controller ramp: a control change that carries the ramp's id.
    bool AddRampStep (std::int32_t ramp, int tick, int voice, int channel, int controller, int value);

    // Ticks an accent that falls back (fp, sfp, sfpp, sfzp) is held before
    // its soft level.
    static constexpr int ACCENT_HOLD = 130;

    CScorePlayer& m_player;
};
