#include "synth/MSynMapGs.h"

#include "synth/MSynCurves.h"
#include "synth/MSynModuleGs.h"
#include "synth/MSynPartGs.h"

#include <algorithm>

// A map of the module, reset.
MSynMapGs::MSynMapGs (int port, int mapIndex, MSynModuleGs* module)
    : MMidMapGs (port, mapIndex, module), m_pModule (module)
{
}

// Nothing owned.
MSynMapGs::~MSynMapGs() = default;

// The part's record with the note's key, the drum key's reverb level on the
// reverb send and no stacking.
void MSynMapGs::MapNoteOn (const TMidMessage& message, MSynPartGs& part)
{
    const int key = message.data[0] & 127;
    const int velocity = message.data[1] & 127;

    if (velocity == 0 || m_pModule == nullptr)
        return;

    m_info = part.GetInfo();
    m_info.key = key;
    m_info.busAttenuation[2] = std::min (m_info.busAttenuation[2] + MSynCurves::Linear (MSynCurves::RhythmReverb (key)), 960);
    m_info.stacking = 0;
    static_cast<MSynVoicesWtbl*> (m_pModule)->NoteOn (&m_info);
}

// The part's record with the note's key and its held count; held while the
// part's pedal is down.
void MSynMapGs::MapNoteOff (const TMidMessage& message, MSynPartGs& part)
{
    if (m_pModule == nullptr)
        return;

    const int key = message.data[0] & 127;
    m_info = part.GetInfo();
    m_info.key = key;
    m_info.noteInstance = part.GetNoteCount (key);

    if (part.GetControllerValue (64) >= 64)
        m_pModule->HoldNotes (&m_info);
    else
        static_cast<MSynVoicesWtbl*> (m_pModule)->NoteOff (&m_info, 255, 0);
}
