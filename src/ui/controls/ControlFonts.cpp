#include "ui/controls/ControlFonts.h"

#include "prefs/PreferencesStore.h"

// The named font, "Arial" when none is named.
juce::Font InterfaceFont (float height, int style)
{
    const auto name = gInterfaceFontName.isNotEmpty() ? gInterfaceFontName : juce::String ("Arial");
    return juce::Font (name, height, style);
}
