#include "interchange/MusicXmlSpannerValues.h"

#include "interchange/MusicXmlReading.h"

// The first of the two attributes that names a side decides.
int SideOf (const juce::XmlElement& element)
{
    for (const char* name : { "placement", "orientation" })
    {
        const juce::String value = element.getStringAttribute (name);
        if (IsPlacementAbove (value))
            return 1;
        if (IsPlacementBelow (value))
            return -1;
    }
    return 0;
}

// Semitones of the step above C plus twelve a octave (C4 is 60) and the alteration.
int PitchOf (int step, int octave, int alter)
{
    return std::clamp (STEP_SEMITONES[std::clamp (step, 0, 6)] + 12 * (octave + 1) + alter, 0, 127);
}

// Held to the range of a signed byte, which the spanners' position fields keep.
std::int16_t SPos (int position)
{
    return static_cast<std::int16_t> (std::clamp (position, -128, 127));
}
