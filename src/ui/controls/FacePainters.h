#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The program's shared face painters, in the theme's colours (gPrefs
// m_theme, by role through ControlColours): the dialog button, the panel box
// behind most buttons and tool boxes, the menu-button face, the highlight
// box and a filled arrow head. The look and feel's faces (DrawButtonFace,
// DrawComboFace, DrawMainButtonFace) are drawn by the same painters. They
// keep no state.

// The dialog-style button: title gradient (by state), white outline when
// down or when a default button is not held, the text white or grey with an
// ellipsis in the current font; justify 1 left, 2 right, else centred.
void DrawDlgButton (juce::Graphics& g, bool isDefault, int width, int height, const juce::String& text, int justify,
                    bool enabled, bool isMouseOver, bool isDown);

// The panel box: highlight gradient (pressed colours when on or down,
// greyed when disabled, brightened under the mouse), rounded corners of 5
// when rounded, a black border whose connected sides meet their neighbours
// straight, and a drop-down arrow when asked.
void DrawPanelBox (juce::Graphics& g, int x, int y, int width, int height, bool enabled, bool on, bool down,
                   bool arrow, bool rounded, bool connectedLeft, bool connectedRight, bool mouseOver);

// The face of a menu button with its text: the dialog style in the title
// colours, else a panel box; the justification serves the dialog style.
void DrawMenuButtonFace (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> bounds, bool dialogStyle,
                         bool enabled, bool down, bool arrow, juce::Justification justify);

// A rounded box (corner 5) in the highlight gradient when selected, else in
// translucent light greys.
void DrawHighlightBox (juce::Graphics& g, juce::Rectangle<float> bounds, bool selected);

// The look and feel's button face: the panel box, on when highlighted.
void DrawButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool highlighted);

// The combo box face with its arrow: the dialog menu-button face for a box
// with a component ID, else the panel box.
void DrawComboFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool hasComponentId, bool enabled);

// The main window's button face: the panel box, down while pressed,
// brightened under the mouse.
void DrawMainButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool mouseOver, bool pressed);

// Fills a triangle in the current colour: pointing right from (x, y - h/2),
// (x, y + h/2) to (x + w, y) when horizontal, else pointing down from
// (x - w/2, y), (x + w/2, y) to (x, y + h); the halves truncated.
void FillArrow (juce::Graphics& g, int x, int y, int width, int height, bool horizontal);

// The display panel behind digits: black under theme 1, else the theme's
// panel colour, with a 2-pixel bevel from black at the top left to white
// (90 %) at the bottom right.
void DrawPanelBackground (juce::Graphics& g, int width, int height);

// Frame index of a strip of square frames (side: the strip's height), every
// pixel that is not fully transparent made opaque white.
juce::Image GetWhiteStripFrame (const juce::Image& strip, int index);

// An in-place edit label inside a parent: shown, with a font, a border of
// a width on all sides and the edit colours (grey outline, white text and
// caret, the selection colour at 20 % behind, silver and dark grey edges).
void StyleEditLabel (juce::Label& label, juce::Component& parent, const juce::Font& font, int border);
