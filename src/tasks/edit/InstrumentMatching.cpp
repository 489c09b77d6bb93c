#include "tasks/edit/InstrumentMatching.h"

#include "devices/DevicePatchLookups.h"
#include "devices/TDeviceDef.h"
#include "model/items/CTrack.h"

// The device lookup's choice; an entry found by its program alone hands
// its ids over, as the walk over that program's entries leaves them.
// Without ids only the program can tell: every entry without ids would
// otherwise match, and the first of them would be taken for any track.
int FindMatchingInstrument (int port, int definition, int program, TSoundId& soundIds)
{
    const TDeviceDef* def = FindDevice (port, definition);
    if (def == nullptr)
        return -1;
    if (! IsEmptySoundId (soundIds))
    {
        const int found = FindPatchIndex (port, definition, program, soundIds);
        if (found < 0 || FindPatchIndex (port, definition, -1, soundIds) == found)
            return found;
        soundIds = def->patches[static_cast<std::size_t> (found)].soundId;
        return found;
    }
    if (program < 0)
        return -1;
    int last = -1;
    for (std::size_t i = 0; i < def->patches.size(); ++i)
    {
        if (def->patches[i].program != program)
            continue;
        soundIds = def->patches[i].soundId;
        last = static_cast<int> (i);
        if (def->patches[i].isDefault != 0)
            break;
    }
    return last;
}

// See the header.
int FindInstrumentByName (int port, int definition, const juce::String& name, int program, TSoundId& soundIds)
{
    const TDeviceDef* def = FindDevice (port, definition);
    if (def == nullptr)
        return -1;
    const int numPatches = static_cast<int> (def->patches.size());
    if (name.isNotEmpty())
        for (int i = 0; i < numPatches; ++i)
            if (def->patches[static_cast<std::size_t> (i)].name.Text() == name)
            {
                soundIds = def->patches[static_cast<std::size_t> (i)].soundId;
                return i;
            }
    if (program < 0)
        return -1;
    for (int i = 0; i < numPatches; ++i)
        if (def->patches[static_cast<std::size_t> (i)].program == program)
        {
            soundIds = def->patches[static_cast<std::size_t> (i)].soundId;
            return i;
        }
    return -1;
}
