#include "devices/TDeviceDef.h"

#include <algorithm>

TDeviceTable gDeviceDefs;

// All eight words zero.
bool IsEmptySoundId (const TSoundId& soundId)
{
    for (const auto word : soundId.values)
        if (word != 0)
            return false;
    return true;
}

// Word by word.
bool SameSoundId (const TSoundId& a, const TSoundId& b)
{
    return std::equal (std::begin (a.values), std::end (a.values), std::begin (b.values));
}

// First exact name; a later patch with the identifier wins when it differs.
const TDevicePatch* TDeviceDef::FindPatch (std::string_view name, const TSoundId& soundId) const
{
    for (std::size_t i = 0; i < patches.size(); ++i)
    {
        if (patches[i].name.View() != name)
            continue;
        if (SameSoundId (patches[i].soundId, soundId) || IsEmptySoundId (soundId))
            return &patches[i];
        for (std::size_t j = i; j < patches.size(); ++j)
            if (SameSoundId (patches[j].soundId, soundId))
                return &patches[j];
        return &patches[i];
    }
    return nullptr;
}

// Every entry back to a fresh definition, the count to 0.
void ClearDeviceTable()
{
    for (auto& entry : gDeviceDefs.entries)
        entry = TDeviceDef {};
    gDeviceDefs.count = 0;
}
