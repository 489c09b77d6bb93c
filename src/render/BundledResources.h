#pragma once

#include <juce_graphics/juce_graphics.h>

// The pictures and blobs built into the program (tool and palette strips,
// instrument pictures, paper textures, splash pictures, cursor shapes, the
// metronome click). A resource is named after its file with the dot made an
// underscore ("ST5Splash_png") and found through the hash of its name:
// h = h * 31 + c over its bytes (a byte of 0x80 or more counting as c - 256),
// so names are case-sensitive.

// The bytes of the named resource, their count in size; null and size 0 for
// an unknown, null or empty name.
const char* FindBundledResource (const char* name, int& size);

// The decoded picture of that name; a null image for an unknown name or one
// of 4 bytes or less. Each call decodes again.
juce::Image LoadResourceImage (const juce::String& name);

// The hash of a resource name, as the lookup computes it.
juce::uint32 HashResourceName (const char* name);

// The number of built-in resources and the name of one of them (tests).
int GetNumBundledResources();
const char* GetBundledResourceName (int index);
