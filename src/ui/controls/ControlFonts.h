#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface font: gInterfaceFontName ("Arial" until a language names
// another) at a height, plain unless a style (juce::Font style bits) is given.
juce::Font InterfaceFont (float height, int style = juce::Font::plain);
