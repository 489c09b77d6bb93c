/*
 * Sets up and paints a button that shows one cell of a horizontal picture strip. SetImageStrip
 * stores the cell numbers and loads the strip, and each repaint then layers face, picture and
 * marker, so a later layer covers an earlier one. The face and picture steps are virtual, so a
 * derived button can replace either alone. The marker is a free function because CFontCharBtn
 * draws it too.
 */
#include "ui/controls/CImageBtn.h"

#include "render/BundledResources.h"
#include "ui/controls/FacePainters.h"

// Cells, parent, listener, picture.
void CImageBtn::SetImageStrip (const juce::String& resourceName, juce::Component* parent,
                               juce::Button::Listener* listener, int cellCount, int cellIndex)
{
    m_cellCount = cellCount;
    m_cellIndex = cellIndex;

    if (parent != nullptr)
    {
        setVisible (true);
        // addChildComponent leaves visibility as it is, hence the setVisible before it; -1 puts
        // the button in front of its siblings.
        parent->addChildComponent (this, -1);
    }

    if (listener != nullptr)
        addListener (listener);

    m_image = LoadResourceImage (resourceName);
    m_bRounded = true;
    // A caller that wants the marker must set it after this call.
    m_bMarker = false;
}

// The framework's grey arrow.
void DrawDropMarker (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (0xffb0b0b0));
    FillArrow (g, width - 6, height - 8, 8, 6, false);
}

// Face, then picture, then marker.
void CImageBtn::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    DrawFace (g, isMouseOver, isButtonDown);
    DrawImage (g, isMouseOver, isButtonDown);

    if (m_bMarker)
        DrawDropMarker (g, getWidth(), getHeight());
}

// The panel box with the picture button's flags.
void CImageBtn::DrawFace (juce::Graphics& g, bool, bool isButtonDown)
{
    DrawPanelBox (g, 0, 0, getWidth(), getHeight(), true, getToggleState(), isButtonDown, false, m_bRounded,
                  isConnectedOnLeft(), isConnectedOnRight(), m_bDlgStyle);
}

// One cell, desaturated on a copy when disabled, silver while held in
// highlight mode.
void CImageBtn::DrawImage (juce::Graphics& g, bool, bool isButtonDown)
{
    // The cell count is a divisor below.
    if (! m_image.isValid() || m_cellCount <= 0)
        return;

    juce::Image picture = m_image;
    if (! IsEnabledWithParent())
    {
        // Assigning a juce::Image shares its pixels, so without a copy the stored strip would stay
        // grey.
        picture = m_image.createCopy();
        picture.desaturate();
    }
    else if (isButtonDown && m_bDlgStyle)
    {
        picture = m_image.createCopy();
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                picture.setPixelAt (x, y, juce::Colour (0xffc0c0c0).withAlpha (picture.getPixelAt (x, y).getAlpha()));
    }

    // A 96-pixel strip of 4 cells gives 24; cell 2 starts at 48, and a button 31 wide puts it at x
    // 4.
    const int cellWidth = picture.getWidth() / m_cellCount;
    const int dx = (getWidth() - cellWidth + 1) / 2;
    const int dy = (getHeight() - picture.getHeight() + 1) / 2;
    g.drawImage (picture, dx, dy, cellWidth, picture.getHeight(), m_cellIndex * cellWidth, 0, cellWidth,
                 picture.getHeight());
}
