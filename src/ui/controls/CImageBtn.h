#pragma once

#include "ui/controls/CButton.h"

// A picture button: a panel box with one cell of a horizontal picture strip
// centred on it, desaturated when disabled, and an optional drop-down marker.
class CImageBtn : public CButton
{
public:
    // Stores the cells, adds the button visibly to the parent with the
    // listener, loads the built-in picture, rounds the face, no marker.
    void SetImageStrip (const juce::String& resourceName, juce::Component* parent, juce::Button::Listener* listener,
                        int cellCount, int cellIndex);

    // Face, picture, marker.
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    // The cell shown, centred.
    virtual void DrawImage (juce::Graphics& g, bool isMouseOver, bool isButtonDown);

    // The panel box, on when toggled, m_bDlgStyle as the highlight.
    virtual void DrawFace (juce::Graphics& g, bool isMouseOver, bool isButtonDown);

    juce::Image m_image;
    bool m_bMarker = false;
    int m_cellCount = 1;
    int m_cellIndex = 0;
};

// The drop-down marker of picture and glyph buttons in their lower right
// corner.
void DrawDropMarker (juce::Graphics& g, int width, int height);
