#include "render/SymbolNames.h"

#include "render/UiNameTables.h"
#include "render/MusicNameTables.h"

#include <array>

namespace
{
    // The articulation names; index 33 has none. "Arrow Down" and "Snap
    // Pizzicato" are two entries (35 and 36).
    constexpr std::array<const char*, 37> ARTICULATION_NAMES {
        "Accent", "Accent Dot", "Heavy Accent", "Marcato", "Marcato Dot", "Heavier Marcato", "Legato Dot",
        "Spiccato", "Staccatissimo", "Staccato", "Tenuto", "Up Bow", "Down Bow", "Up Bow Inverted",
        "Down Bow Inverted", "Arpeggio", "Tremolo Eighths", "Tremolo Sixteenths", "Tremolo Thirty Seconds",
        "Tremolo Sixty Fourths", "Natural Harmonic", "Artificial Harmonic", "Plus Sign", "Fermata",
        "Fermata Inverted", "Pedal down", "Pedal up", "Pause", "Grand Pause", "Toe Pedal", "Heel Pedal",
        "Toe to Heel Pedal", "Heel to Toe Pedal", "", "Arrow Up", "Arrow Down", "Snap Pizzicato",
    };

    constexpr std::array<const char*, 12> JAZZ_MARK_NAMES {
        "Lift", "Slide, Pick Scrape, or Gliss Up", "Rip or Wah Wah", "Fall Off",
        "Slide, Pick Scrape, or Gliss Down", "Spill, Stab, or Fall Off", "Flip", "Smear", "Bend", "Doit", "Plop",
        "Wow Wow, Shake, Growl, Lip Trill, or Wide Lip trill",
    };

    // The first technique code; the marks '=', '>' and '?' (61-63) are
    // named by the techniques "legato", "arco" and "pizz".
    constexpr int FIRST_TECHNIQUE_CODE = 1000;
    constexpr int LEGATO_CODE = 61;
    constexpr int PIZZ_CODE = 63;
    constexpr std::size_t TECHNIQUE_OF_PLAYING_CODE[3] = { 4, 2, 3 };
    constexpr int FIRST_JAZZ_NAME_CODE = 24;
    constexpr int ARTICULATION_PALETTE_COMMAND = 0x5300;

    // Entry index of a list, or an empty text outside it.
    template <std::size_t N>
    juce::String ListEntry (const std::array<const char*, N>& list, int index)
    {
        return index >= 0 && static_cast<std::size_t> (index) < N ? juce::String (list[static_cast<std::size_t> (index)])
                                                                  : juce::String();
    }
}

// The technique, playing, articulation and jazz names by code.
bool GetSymbolName (int code, juce::String& out, bool fromList)
{
    if (code >= FIRST_TECHNIQUE_CODE)
    {
        const int index = code - FIRST_TECHNIQUE_CODE;
        if (index >= static_cast<int> (gTechniqueNames.size()))
            return false;
        out = gTechniqueNames[static_cast<std::size_t> (index)];
        return true;
    }
    if (code >= LEGATO_CODE && code <= PIZZ_CODE)
    {
        out = gTechniqueNames[TECHNIQUE_OF_PLAYING_CODE[code - LEGATO_CODE]];
        return true;
    }
    if (code >= 0 && code < FIRST_JAZZ_NAME_CODE)
    {
        out = fromList ? GetArticulationName (code) : GetPaletteItemName (ARTICULATION_PALETTE_COMMAND + code);
        return true;
    }
    if (code >= FIRST_JAZZ_NAME_CODE && code < FIRST_JAZZ_NAME_CODE + static_cast<int> (JAZZ_MARK_NAMES.size()))
    {
        out = GetJazzMarkName (code - FIRST_JAZZ_NAME_CODE);
        return true;
    }
    return false;
}

// The articulation list's entry.
juce::String GetArticulationName (int index)
{
    return ListEntry (ARTICULATION_NAMES, index);
}

// The jazz list's entry.
juce::String GetJazzMarkName (int index)
{
    return ListEntry (JAZZ_MARK_NAMES, index);
}
