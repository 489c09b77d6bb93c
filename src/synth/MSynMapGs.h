#pragma once

#include "synth/MMidMapGs.h"
#include "synth/MSynVoiceInfo.h"

#include "synth/TMidMessage.h"

class MSynModuleGs;
class MSynPartGs;

// A GS rhythm map as the synthesizer plays it: its notes start voices under
// the map's own MSynVoiceInfo, a copy of the playing part's record with the
// drum key's own reverb, no stacking (a new hit of a key cuts the old one).
class MSynMapGs : public MMidMapGs
{
public:
    MSynMapGs (int port, int mapIndex, MSynModuleGs* module);
    ~MSynMapGs() override;

    // Starts the key's voices for the part (velocity above 0 only).
    virtual void MapNoteOn (const TMidMessage& message, MSynPartGs& part);
    // Releases, or holds while the part's pedal is down, the key's voices.
    virtual void MapNoteOff (const TMidMessage& message, MSynPartGs& part);

    MSynVoiceInfo& GetInfo() { return m_info; }
    const MSynVoiceInfo& GetInfo() const { return m_info; }

private:
    MSynVoiceInfo m_info;
    MSynModuleGs* m_pModule;
};
