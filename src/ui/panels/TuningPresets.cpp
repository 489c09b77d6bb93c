#include "ui/panels/TuningPresets.h"

#include "model/items/CTrack.h"
#include "render/MusicNameTables.h"

// The table's rows.
int GetTuningCount()
{
    return NUM_TUNINGS;
}

// Empty beyond the rows.
juce::String GetTuningName (int index)
{
    const TTuning* tuning = GetTuning (index);
    return tuning != nullptr ? juce::String (tuning->name) : juce::String();
}

// 0 beyond the rows.
int GetTuningStrings (int index)
{
    const TTuning* tuning = GetTuning (index);
    return tuning != nullptr ? tuning->strings : 0;
}

// Only the preset's strings are written.
void GetTuningPitches (std::uint8_t pitches[8], int index)
{
    if (const TTuning* tuning = GetTuning (index))
        for (int s = 0; s < tuning->strings && s < TTuning::MAX_STRINGS; ++s)
            pitches[s] = tuning->pitches[s];
}

// The table's own search on the track's strings.
int FindTuningPreset (const CTrack& track)
{
    return FindTuningIndex (track.m_numStrings, track.m_tunings);
}
