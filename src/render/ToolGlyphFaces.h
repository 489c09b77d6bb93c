#pragma once

#include <juce_graphics/juce_graphics.h>

// The faces of the tool-bar characters U+2600-U+2617 of the music font,
// which the bundled music font does not have: small vector icons of our own
// (tools, panels, views, transport), drawn in a unit square (0..1 both
// ways, y down) as filled paths.

// The first and last tool-bar characters.
constexpr juce::juce_wchar TOOL_GLYPH_FIRST = 0x2600;
constexpr juce::juce_wchar TOOL_GLYPH_LAST = 0x2617;

// Whether the code point has a face of ours.
bool HasToolGlyphFace (juce::juce_wchar code);

// The face of a tool-bar character in the unit square; empty for others.
juce::Path GetToolGlyphFace (juce::juce_wchar code);

// Fills a tool-bar character's face, fitted and centred into an area.
void DrawToolGlyph (juce::Graphics& g, juce::juce_wchar code, juce::Rectangle<float> area);
