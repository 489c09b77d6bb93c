#include "render/BundledResources.h"

#include "StaverlyResources.h"

#include <cstring>

// The build's table answers the name through the same hash, as a switch.
const char* FindBundledResource (const char* name, int& size)
{
    size = 0;

    if (name == nullptr || *name == 0)
        return nullptr;

    return StaverlyResources::getNamedResource (name, size);
}

// Cuts the name to 255 bytes of UTF-8 and decodes what it names.
juce::Image LoadResourceImage (const juce::String& name)
{
    char buffer[256] = {};
    name.copyToUTF8 (buffer, sizeof (buffer));

    int size = 0;
    const char* bytes = FindBundledResource (buffer, size);

    if (bytes == nullptr || size <= 4)
        return {};

    return juce::ImageFileFormat::loadFrom (bytes, static_cast<size_t> (size));
}

// Multiplies by 31 and adds each byte taken as signed.
juce::uint32 HashResourceName (const char* name)
{
    juce::uint32 hash = 0;

    if (name != nullptr)
        for (; *name != 0; ++name)
            hash = hash * 31u + static_cast<juce::uint32> (static_cast<signed char> (*name));

    return hash;
}

// The size of the build's name list.
int GetNumBundledResources()
{
    return StaverlyResources::namedResourceListSize;
}

// An entry of the build's name list; null outside it.
const char* GetBundledResourceName (int index)
{
    if (index < 0 || index >= StaverlyResources::namedResourceListSize)
        return nullptr;

    return StaverlyResources::namedResourceList[index];
}
