#pragma once

#include "synth/MSynVoiceList.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class MEftCho;
class MEftRev;
class MSynVoice;
struct MSynVoiceInfo;

// The synthesizer's polyphony engine: 256 voices in three age-ordered lists
// (free, active, released), four mix buses (left, right, reverb send,
// chorus send), the reverb and chorus on the send buses, and a 10 ms tail
// ring into which a cut or stolen voice fades. A part is identified by the
// address of its MSynVoiceInfo. Codes: 0 done, 13 a buffer cannot be
// allocated, 18 an object cannot be made, 30 a list is full, 31 empty.
class MSynVoices
{
public:
    // Room for a full orchestral chord: a 32-note string chord asks for
    // about 170 voices, and a stolen voice is heard as a cut note.
    static constexpr int kVoiceCount = 256;
    static_assert (kVoiceCount <= MSynVoiceList::kMaxVoices, "every voice fits each list");
    static constexpr int kOutputCount = 2;
    static constexpr int kBusCount = 4;
    enum { kReverbBus = 2, kChorusBus = 3 };

    MSynVoices();
    virtual ~MSynVoices();

    MSynVoices (const MSynVoices&) = delete;
    MSynVoices& operator= (const MSynVoices&) = delete;

    virtual int Init();
    virtual int SetSampleRate (float hertz);
    virtual int SetBlockSize (int samples);
    virtual int ProgramChange (const MSynVoiceInfo*, int, int, int) { return 0; }
    virtual int NoteOn (const MSynVoiceInfo* owner);
    virtual int NoteOff (const MSynVoiceInfo* owner);
    virtual void EnableReverb (bool on);
    virtual void EnableChorus (bool on);

    // Every voice initialised and free.
    int ResetLists();
    // A free voice, else a stolen one (released first, then the part's
    // oldest, then the oldest); -1 when there is none.
    int AllocateVoice (const MSynVoiceInfo* owner);
    // Fades the voice into the tail ring and makes it idle; the caller
    // moves its index between the lists.
    void KillVoice (int index);
    void HoldNotes (const MSynVoiceInfo* owner);
    void ReleaseHeld (const MSynVoiceInfo* owner);
    void ReleaseAll (const MSynVoiceInfo* owner);
    void KillAll (const MSynVoiceInfo* owner);
    void UpdatePitch (const MSynVoiceInfo* owner);
    void UpdateLevels (const MSynVoiceInfo* owner);
    void UpdateVibrato (const MSynVoiceInfo* owner);
    void UpdateCutoff (const MSynVoiceInfo* owner);
    void UpdateResonance (const MSynVoiceInfo* owner);
    // Overwrites the two outputs with n samples of every voice, the tails
    // and the effects; a host block longer than the block size is rendered
    // in pieces of it.
    void Render (float* const* outputs, int n);

    // The work of the renders since Init: pieces rendered, voice renders
    // (one per voice and piece), and for each effect the pieces in which
    // it ran and those in which it rested (its send silent and its stages
    // clear, so running it would have added nothing and left it as it was).
    struct TRenderCounts
    {
        std::int64_t pieces = 0;
        std::int64_t voiceRenders = 0;
        std::int64_t reverbRuns = 0;
        std::int64_t reverbRests = 0;
        std::int64_t chorusRuns = 0;
        std::int64_t chorusRests = 0;
    };
    // A snapshot; safe to take on another thread while the pool renders.
    TRenderCounts GetRenderCounts() const;

    const MSynVoiceList& GetFreeList() const { return m_free; }
    const MSynVoiceList& GetActiveList() const { return m_active; }
    const MSynVoiceList& GetReleasedList() const { return m_released; }
    MSynVoice* GetVoice (int index) const { return m_voices[static_cast<size_t> (index)].get(); }
    float GetSampleRate() const { return m_sampleRate; }
    int GetBlockSize() const { return m_blockSize; }
    int GetRingLength() const { return m_ringLength; }

protected:
    // Makes the voice objects; the wavetable manager makes its own.
    virtual int CreateVoices();
    // Renders the voices of the active and then the released list into the
    // buses, freeing finished ones. The audible voices go in groups, in
    // list order across both lists: each voice's oscillator and filter
    // controls, the group's low-passes side by side, then each voice's mix
    // into the buses, in the same order as one by one.
    void RenderLists (int n);
    // How many voices may be rendered in a group: each needs work buffers
    // of its own (one unless the manager gives more).
    virtual int GetGroupSize() const { return 1; }
    // Gives the voice the work buffers of a place in its group.
    virtual void UseGroupBuffers (MSynVoice&, int) {}
    // One piece of at most the block size.
    void RenderPiece (float* const* outputs, int n);
    // Empties the tail ring into the front of a bus, or zeroes the bus.
    void DrainRing (size_t bus, float* target, int n);
    // Adds the reverb and chorus of the send buses to the outputs; an
    // effect whose send is silent and whose stages are clear rests instead.
    void RunEffects (float* const* outputs, int n);
    // Moves the voice at a list position to the free list.
    void FreeAt (MSynVoiceList& list, int position);
    // Applies fn to every voice of the active and then the released list.
    template <typename Fn>
    void ForEachListed (Fn fn);

    int m_outputCount = kOutputCount;
    int m_busCount = kBusCount;
    int m_polyphony = -1;
    int m_voiceCount = kVoiceCount;
    std::array<std::unique_ptr<MSynVoice>, kVoiceCount> m_voices;
    MSynVoiceList m_free;
    MSynVoiceList m_active;
    MSynVoiceList m_released;
    float m_sampleRate = 44100.0f;
    int m_blockSize = 1024;
    std::array<float*, kBusCount> m_buses {};
    std::array<std::vector<float>, 2> m_sendBuffers;   // reverb, chorus
    std::array<std::vector<float>, kBusCount> m_rings;
    int m_ringLength = 0;
    int m_ringPosition = 0;
    int m_ringInUse = 0;
    float m_ringRate = 0.0f;
    std::unique_ptr<MEftRev> m_pReverb;
    int m_reverbOn = 1;
    std::unique_ptr<MEftCho> m_pChorus;
    int m_chorusOn = 1;
    // An effect found clear after a piece with a silent send: it rests
    // until its send carries sound again.
    bool m_reverbResting = false;
    bool m_chorusResting = false;
    // False keeps both effects running every piece, as a reference for
    // the rested renders.
    bool m_effectsMayRest = true;
    // The counts, each written only by the rendering thread.
    struct TRenderCounters
    {
        std::atomic<std::int64_t> pieces { 0 };
        std::atomic<std::int64_t> voiceRenders { 0 };
        std::atomic<std::int64_t> reverbRuns { 0 };
        std::atomic<std::int64_t> reverbRests { 0 };
        std::atomic<std::int64_t> chorusRuns { 0 };
        std::atomic<std::int64_t> chorusRests { 0 };
    };
    TRenderCounters m_renderCounts;
    // Adds to a count without a locked instruction: only one thread writes.
    static void Count (std::atomic<std::int64_t>& counter, std::int64_t amount = 1)
    {
        counter.store (counter.load (std::memory_order_relaxed) + amount, std::memory_order_relaxed);
    }
};
