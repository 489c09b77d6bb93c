#include "synth/MSynModuleGs.h"

#include "synth/MSynMapGs.h"
#include "synth/MSynPartGs.h"

#include <new>

// Empty until Init.
MSynModuleGs::MSynModuleGs() = default;

// The MIDI module owns and destroys the parts and maps.
MSynModuleGs::~MSynModuleGs() = default;

template <typename Fn>
void MSynModuleGs::ForEachPart (Fn fn) const
{
    for (int port = 0; port < GetPortCount(); ++port)
        for (int channel = 0; channel < GetChannelsPerPort(); ++channel)
            if (MSynPartGs* part = GetSynPart (port, channel))
                fn (*part);
}

// Synthesizer parts and maps take the empty places before the MIDI module
// would fill them with plain ones; the voices come before the first reset.
int MSynModuleGs::Init()
{
    for (int port = 0; port < GetPortCount(); ++port)
    {
        for (int channel = 0; channel < GetChannelsPerPort(); ++channel)
        {
            if (GetPart (port, channel) != nullptr)
                continue;

            std::unique_ptr<MSynPartGs> part (new (std::nothrow) MSynPartGs (port, channel, this));
            if (part == nullptr)
                return 18;
            MMidModuleGs::InstallPart (port, channel, std::move (part));
        }

        for (int index = 0; index < GetMapsPerPort(); ++index)
        {
            if (GetMap (port, index) != nullptr)
                continue;

            std::unique_ptr<MSynMapGs> map (new (std::nothrow) MSynMapGs (port, index, this));
            if (map == nullptr)
                return 18;
            InstallMap (port, index, std::move (map));
        }
    }

    if (const int result = MSynVoicesWtbl::Init(); result != 0)
        return result;

    return MMidModuleGs::Init();
}

// The parts' sends first, then the pool's switch.
void MSynModuleGs::EnableReverb (bool on)
{
    ForEachPart ([on] (MSynPartGs& part) { part.SetReverbOn (on); });
    MSynVoicesWtbl::EnableReverb (on);
}

// The parts' sends first, then the pool's switch.
void MSynModuleGs::EnableChorus (bool on)
{
    ForEachPart ([on] (MSynPartGs& part) { part.SetChorusOn (on); });
    MSynVoicesWtbl::EnableChorus (on);
}

// The part's pitch mask.
void MSynModuleGs::SetPitchMask (int port, int channel, int mask)
{
    if (MSynPartGs* part = GetSynPart (port, channel))
        part->SetPitchMask (mask);
}

// The part's amplitude mask.
void MSynModuleGs::SetAmplitudeMask (int port, int channel, int mask)
{
    if (MSynPartGs* part = GetSynPart (port, channel))
        part->SetAmplitudeMask (mask);
}

// The part's filter mask.
void MSynModuleGs::SetFilterMask (int port, int channel, int mask)
{
    if (MSynPartGs* part = GetSynPart (port, channel))
        part->SetFilterMask (mask);
}

// The part's output pair, and its levels recomputed.
void MSynModuleGs::SetOutputPair (int port, int channel, int pair)
{
    if (MSynPartGs* part = GetSynPart (port, channel))
        part->SetOutputPair (pair);
}

// Each part's program from the bank now loaded.
void MSynModuleGs::ReloadPrograms()
{
    ForEachPart ([] (MSynPartGs& part) { part.LoadCurrentProgram(); });
}

// Null outside the grid or for a part of another class.
MSynPartGs* MSynModuleGs::GetSynPart (int port, int channel) const
{
    return dynamic_cast<MSynPartGs*> (GetPart (port, channel));
}

// Null outside the grid or for a map of another class.
MSynMapGs* MSynModuleGs::GetSynMap (int port, int mapIndex) const
{
    return dynamic_cast<MSynMapGs*> (GetMap (port, mapIndex));
}
