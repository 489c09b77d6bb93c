#pragma once

#include <cstddef>
#include <cstdint>

class SynthAudioSource;

// The metronome: the sequencer clock calls MetronomeTick for every tick
// while its click flag is on; an accented click sounds on the first beat of
// a bar, an unaccented one on the others, through the sampler source that
// plays beside the processor graph. The playback interpreter sets the bar
// and beat lengths at each bar start, the transport deck when a run starts.

// The counters, in sequencer ticks (480 per quarter note).
#pragma pack(push, 1)
struct TMetronome
{
    std::int16_t tickInBeat;       // ticks since the last beat
    std::int16_t tickInBar;        // ticks since the bar start
    std::int16_t ticksPerBeat;     // 0 or less: no click
    std::int16_t ticksPerBar;      // 0 or less: no click
    std::int16_t clickTicksLeft;   // how long the sounding click still lasts; 0 silent
    std::int16_t clickDevice;      // the device setting of the sounding click (kept only)
    std::int16_t clickPitch;       // its note number
    std::int16_t clickChannel;     // 0-15
};
#pragma pack(pop)
static_assert (sizeof (TMetronome) == 16);
static_assert (offsetof (TMetronome, clickTicksLeft) == 8);
static_assert (offsetof (TMetronome, clickChannel) == 14);

extern TMetronome gMetronome;

// Silences a sounding click, then the bar and beat lengths and the position
// in the bar (ticks).
void SetMetronome (int ticksPerBar, int ticksPerBeat, int position);
// One sequencer tick (audio or export thread): a click on a beat, the
// sounding click's end between beats, the counters advanced. Nothing with
// a bar or beat length of 0 or less.
void MetronomeTick();
// Ends a sounding click with its note-off.
void SilenceMetronome();

// Makes the source with the click sound, plays it through the metronome's
// player and registers the player with the audio engine's device (when an
// engine exists). Called by the engine's construction.
void CreateMetronome();
// The source off the player and gone, the player off the device. Called by
// the engine's destruction.
void DestroyMetronome();
// The source, or null before CreateMetronome.
SynthAudioSource* GetMetronomeSource();

// No source, counters 0.
void ResetMetronome();
