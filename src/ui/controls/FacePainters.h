#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's shared face painters, in the theme's colours (gPrefs
// m_theme): the rounded button face of buttons and dialog boxes, the combo
// box face, the main window's button face, and a filled arrow head.

// The rounded button face over the bounds: the button gradient, lighter when
// highlighted, greyed when disabled, with a dark outline.
void DrawButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool highlighted);

// The combo box face: the button face with a drop-down arrow at the right;
// a box with a component ID takes the second button colours.
void DrawComboFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool hasComponentId, bool enabled);

// The main window's button face: the pressed colours while pressed,
// brightened under the mouse, greyed when disabled.
void DrawMainButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool mouseOver, bool pressed);

// Fills a triangle in the current colour: pointing right from (x, y - h/2),
// (x, y + h/2) to (x + w, y) when horizontal, else pointing down from
// (x - w/2, y), (x + w/2, y) to (x, y + h); the halves truncated.
void FillArrow (juce::Graphics& g, int x, int y, int width, int height, bool horizontal);
