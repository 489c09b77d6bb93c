#pragma once

#include "synth/MMidModuleGs.h"
#include "synth/MSynVoicesWtbl.h"

class MSynMapGs;
class MSynPartGs;

// The GS synthesizer as one sound module: the GS MIDI module whose parts
// and rhythm maps are synthesizer parts and maps, and the wavetable voice
// manager they play on. Its host derives from it and loads the bank.
class MSynModuleGs : public MMidModuleGs, public MSynVoicesWtbl
{
public:
    MSynModuleGs();
    ~MSynModuleGs() override;

    // Makes the missing parts and maps, then the voice manager's and the
    // MIDI module's initialisation; 18 when an object cannot be made,
    // otherwise what those answer.
    int Init() override;

    // Every part's send is recomputed (or silenced), then the effect is
    // switched; voices keep their levels until their next update.
    void EnableReverb (bool on) override;
    void EnableChorus (bool on) override;

    // Per part; an out-of-range port or channel is ignored.
    void SetPitchMask (int port, int channel, int mask);
    void SetAmplitudeMask (int port, int channel, int mask);
    void SetFilterMask (int port, int channel, int mask);
    // Pair 0 or 1; anything else is ignored.
    void SetOutputPair (int port, int channel, int pair);

    // Every part loads its current program again (after a new bank).
    void ReloadPrograms();

    MSynPartGs* GetSynPart (int port, int channel) const;
    MSynMapGs* GetSynMap (int port, int mapIndex) const;

private:
    // Applies fn to every part there is.
    template <typename Fn>
    void ForEachPart (Fn fn) const;
};
