/*
 * Paints the faces of buttons, menus, combo boxes and panels, in two families. Dialog faces use
 * the title gradient, through DrawDlgButton or FillDlgMenuFace; the others hand their state to
 * DrawPanelBox, which uses the highlight and pressed gradients. Colours come from the theme on
 * each call, and FillArrow draws with whatever colour is set, so callers set it just before. The
 * last functions prepare a panel's background, a white icon frame and an editable label.
 */
#include "ui/controls/FacePainters.h"

#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "ui/controls/ControlColours.h"

namespace
{
    // The mark of a disabled face: used plainly for text and arrows, or mixed half and half into
    // the panel colours.
    const juce::Colour FACE_GREY (0xff808080);

    // A vertical gradient from top at y0 to bottom at y1.
    void SetVerticalGradient (juce::Graphics& g, juce::Colour top, juce::Colour bottom, float x, float y0, float y1)
    {
        g.setGradientFill (juce::ColourGradient (top, x, y0, bottom, x, y1, false));
    }

    // The dialog menu-button fill and outline (corner 4) and its arrow colour.
    juce::Colour FillDlgMenuFace (juce::Graphics& g, juce::Rectangle<float> r, bool enabled, bool down)
    {
        // Starts from the plain title colours, which a pressed face keeps. A released one is
        // brightened, and a disabled one turns translucent whether it is down or not.
        juce::Colour top = ThemeColour (TThemeRole::title1);
        juce::Colour bottom = ThemeColour (TThemeRole::title2);
        juce::Colour arrowColour (0xffe0e0e0);

        if (! enabled)
        {
            top = AlphaOf (top, 0.5f);
            bottom = AlphaOf (bottom, 0.75f);
            arrowColour = FACE_GREY;
        }
        else if (! down)
        {
            top = top.brighter (0.3f);
            bottom = bottom.brighter (0.3f);
        }

        SetVerticalGradient (g, top, bottom, r.getX(), r.getY(), r.getBottom());
        g.fillRoundedRectangle (r, 4.0f);

        // The inset is half of the 0.75 line, so the stroke stays inside the bounds.
        if (ThemeIndex() < 2)
        {
            g.setColour (juce::Colours::black.brighter (0.2f));
            g.drawRoundedRectangle (r.reduced (0.375f), 4.0f, 0.75f);
        }

        // Returned and not set, because the caller still has to apply it after the fill and
        // outline have changed the context's colour.
        return arrowColour;
    }
}

// Gradient by state, outline by default/down, then the text.
void DrawDlgButton (juce::Graphics& g, bool isDefault, int width, int height, const juce::String& text, int justify,
                    bool enabled, bool isMouseOver, bool isDown)
{
    const juce::Colour c1 = ThemeColour (TThemeRole::title1);
    const juce::Colour c2 = ThemeColour (TThemeRole::title2);
    juce::Colour top, bottom;

    // The order decides: disabled beats down, and down beats the pointer. Disabled and hovered
    // share one gradient and differ in the text colour; the idle face is translucent, so what lies
    // behind shows through.
    if (! enabled)
        top = c1.brighter (0.1f), bottom = c2.brighter (0.1f);
    else if (isDown)
        top = c1, bottom = c2;
    else if (isMouseOver)
        top = c1.brighter (0.1f), bottom = c2.brighter (0.1f);
    else
        top = AlphaOf (c1, 0.5f), bottom = AlphaOf (c2, 0.75f);

    const float w = static_cast<float> (width), h = static_cast<float> (height);
    SetVerticalGradient (g, top, bottom, 0.0f, 0.0f, h);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    // True when the button is down or the default one; only an idle button that is not the default
    // gets the thinner, tinted outline.
    const bool white = isDown || isDefault != isDown;
    g.setColour (white ? juce::Colours::white : AlphaOf (c2, 0.85f));
    // The size is held at 0 so that a button narrower or lower than 2 does not pass a negative
    // one.
    g.drawRoundedRectangle (1.0f, 1.0f, std::max (w - 2.0f, 0.0f), std::max (h - 2.0f, 0.0f), 3.0f,
                            white ? 1.0f : 0.75f);

    g.setColour (enabled ? juce::Colours::white : FACE_GREY);
    // 1 is left and 2 is right, each with 4 pixels kept free on both sides; any other value
    // centres over the full width.
    if (justify == 1)
        g.drawText (text, 4, 0, width - 8, height, juce::Justification::centredLeft, true);
    else if (justify == 2)
        g.drawText (text, 4, 0, width - 8, height, juce::Justification::centredRight, true);
    else
        g.drawText (text, 0, 0, width, height, juce::Justification::centred, true);
}

// Fill, border (straight where connected), arrow.
void DrawPanelBox (juce::Graphics& g, int x, int y, int width, int height, bool enabled, bool on, bool down,
                   bool arrow, bool rounded, bool connectedLeft, bool connectedRight, bool mouseOver)
{
    juce::Colour top = ThemeColour (TThemeRole::hilite1);
    juce::Colour bottom = ThemeColour (TThemeRole::hilite2);

    // Both down and on need enabled, so a disabled box that is on gets the greyed normal gradient.
    // The pointer brightens only a box that is neither down nor on.
    if ((down || on) && enabled)
        top = ThemeColour (TThemeRole::pressed1), bottom = ThemeColour (TThemeRole::pressed2);
    else if (! enabled)
        top = top.interpolatedWith (FACE_GREY, 0.5f), bottom = bottom.interpolatedWith (FACE_GREY, 0.5f);
    else if (mouseOver)
        top = top.brighter (0.5f), bottom = bottom.brighter (0.5f);

    const juce::Rectangle<float> box (static_cast<float> (x), static_cast<float> (y), static_cast<float> (width),
                                      static_cast<float> (height));
    // The gradient ends 2 pixels above the lower edge, and its last colour continues from there: a
    // box 24 high at y 0 reaches it at 22.
    SetVerticalGradient (g, top, bottom, box.getX(), box.getY(), static_cast<float> (y + height - 2));
    if (rounded)
        g.fillRoundedRectangle (box, 5.0f);
    else
        g.fillRect (box);

    g.setColour (juce::Colours::black);
    const int right = x + width, bottomEdge = y + height;

    if (connectedLeft && connectedRight)
        g.drawRect (x, y, width, height, 1);
    else
    {
        // A free side gives up 4 pixels to its rounded corner, while a connected side runs
        // straight to the edge. With x = 10, width = 60 and both sides free, the lines run from 14
        // to 66.
        const int from = connectedLeft ? x : x + 4;
        const int to = connectedRight ? right : right - 4;
        g.fillRect (from, y, to - from, 1);
        g.fillRect (from, bottomEdge - 1, to - from, 1);

        if (connectedLeft)
            g.fillRect (x, y, 1, height);
        else
            g.fillRect (x, y + 4, 1, height - 8);

        if (connectedRight)
            g.fillRect (right - 1, y, 1, height);
        else
            g.fillRect (right - 1, y + 4, 1, height - 8);

        // The clip leaves the corner outline only on the free side: the first 5 pixels when the
        // right is connected, all but those when the left is. It ends with this block, otherwise
        // the arrow below would be cut off too.
        juce::Graphics::ScopedSaveState state (g);
        if (connectedRight)
            g.reduceClipRegion (x, y, 5, height);
        else if (connectedLeft)
            g.reduceClipRegion (x + 5, y, std::max (width - 5, 0), height);

        // Pulled in by half a pixel so that the one-pixel line falls on whole pixels.
        if (rounded)
            g.drawRoundedRectangle (box.reduced (0.5f), 5.0f, 1.0f);
        else
            g.drawRect (box, 1.0f);
    }

    if (arrow)
    {
        g.setColour (ThemeColour (TThemeRole::btnText).darker (0.25f));
        // The x is the arrow's middle, so it spans from 15 to 5 pixels before the right edge. In a
        // box 24 high it starts 8 down and its tip is at 14.
        FillArrow (g, x + width - 10, y + height / 3, 10, 6, false);
    }
}

// The dialog style or the panel box, then the text.
void DrawMenuButtonFace (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> bounds, bool dialogStyle,
                         bool enabled, bool down, bool arrow, juce::Justification justify)
{
    if (dialogStyle)
    {
        const juce::Colour arrowColour = FillDlgMenuFace (g, bounds.toFloat(), enabled, down);
        auto textArea = bounds;

        if (arrow)
        {
            g.setColour (arrowColour);
            FillArrow (g, bounds.getRight() - 10, bounds.getY() + bounds.getHeight() / 3 + 1, 10, 6, false);
            // The text gives way to the arrow: bounds 100 wide leave 90, and after the margin of 4
            // the text gets 86. Both steps stop at 0 for very narrow bounds.
            textArea.setWidth (std::max (textArea.getWidth() - 10, 0));
        }

        const int textWidth = textArea.getWidth() < 5 ? 0 : textArea.getWidth() - 4;
        g.setColour (enabled ? juce::Colour (0xffeeeeee) : FACE_GREY);
        g.drawText (text, textArea.getX() + 4, textArea.getY(), textWidth, textArea.getHeight() - 2, justify, true);
        return;
    }

    // This style passes the arrow on to the panel box and does not use justify: its text is
    // left-aligned, in up to two lines, squeezed to 0.7 at most.
    DrawPanelBox (g, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), enabled, false, down, arrow,
                  true, false, false, false);
    const juce::Colour textColour = ThemeColour (TThemeRole::btnText);
    g.setColour (enabled ? textColour : textColour.interpolatedWith (FACE_GREY, 0.5f));
    g.drawFittedText (text, bounds.getX() + 3, bounds.getY(), bounds.getWidth() - 6, bounds.getHeight(),
                      juce::Justification::left, 2, 0.7f);
}

// Highlight gradient or translucent greys, corner 5.
void DrawHighlightBox (juce::Graphics& g, juce::Rectangle<float> bounds, bool selected)
{
    // The unselected greys carry the alpha 0xbf, so the background shows through, while the
    // selected gradient takes its alpha from the theme.
    if (selected)
        SetVerticalGradient (g, ThemeColour (TThemeRole::hilite1), ThemeColour (TThemeRole::hilite2), bounds.getX(),
                             bounds.getY(), bounds.getBottom());
    else
        SetVerticalGradient (g, juce::Colour (0xbfe0e0e0), juce::Colour (0xbfb0b0b0), bounds.getX(), bounds.getY(),
                             bounds.getBottom());

    g.fillRoundedRectangle (bounds, 5.0f);
}

// The panel box, on when highlighted.
void DrawButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool highlighted)
{
    // The panel box works in whole pixels, so float bounds are rounded here first.
    const auto r = bounds.toNearestInt();
    DrawPanelBox (g, r.getX(), r.getY(), r.getWidth(), r.getHeight(), enabled, highlighted, false, false, true, false,
                  false, false);
}

// The dialog menu face with its arrow, or the panel box with its arrow.
void DrawComboFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool hasComponentId, bool enabled)
{
    const auto r = bounds.toNearestInt();

    if (hasComponentId)
    {
        // The call paints the whole face before its result is set, so the arrow colour is the last
        // one applied. Down is passed as false: an open combo box looks like a closed one.
        g.setColour (FillDlgMenuFace (g, bounds, enabled, false));
        FillArrow (g, r.getRight() - 10, r.getY() + r.getHeight() / 3 + 1, 10, 6, false);
    }
    else
        DrawPanelBox (g, r.getX(), r.getY(), r.getWidth(), r.getHeight(), enabled, false, false, true, true, false,
                      false, false);
}

// The panel box, down while pressed.
void DrawMainButtonFace (juce::Graphics& g, juce::Rectangle<float> bounds, bool enabled, bool mouseOver, bool pressed)
{
    const auto r = bounds.toNearestInt();
    // Pressed goes in as down, which outranks mouseOver, so the hover tint is not seen during a
    // press.
    DrawPanelBox (g, r.getX(), r.getY(), r.getWidth(), r.getHeight(), enabled, false, pressed, false, true, false,
                  false, mouseOver);
}

// Three corners, the halves in integer division.
void FillArrow (juce::Graphics& g, int x, int y, int width, int height, bool horizontal)
{
    juce::Path arrow;

    // x and y mark the middle of the base, and the tip lies width to the right or height below.
    // Integer halves make an odd base one pixel shorter: 9 gives 4 on each side, 8 in all.
    if (horizontal)
        arrow.addTriangle (static_cast<float> (x), static_cast<float> (y - height / 2),
                           static_cast<float> (x), static_cast<float> (y + height / 2),
                           static_cast<float> (x + width), static_cast<float> (y));
    else
        arrow.addTriangle (static_cast<float> (x - width / 2), static_cast<float> (y),
                           static_cast<float> (x + width / 2), static_cast<float> (y),
                           static_cast<float> (x), static_cast<float> (y + height));

    g.fillPath (arrow);
}

// See the header.
void DrawPanelBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (gPrefs.m_themeIndex == 1 ? juce::Colours::black : juce::Colour (gPrefs.m_theme.panelBackC));
    g.fillRect (0, 0, width, height);
    // Drawn after the fill, which would cover it. Black at the top and left with white at the
    // bottom and right makes the panel look sunken.
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, width, height, 2, juce::Colours::black,
                                  juce::Colours::white.withAlpha (0.9f), true, true);
}

// See the header.
juce::Image GetWhiteStripFrame (const juce::Image& strip, int index)
{
    // Frames are squares as high as the strip. With 96 x 24 the indexes 0 to 3 are valid; 4 would
    // need 120 pixels and gives a null image, as does an empty strip.
    const int side = strip.getHeight();
    if (side <= 0 || index < 0 || (index + 1) * side > strip.getWidth())
        return {};
    // A clipped image shares its pixels with the strip, so without the copy the whitening below
    // would change the strip itself. ARGB gives the frame an alpha channel to keep its transparent
    // parts.
    juce::Image frame = strip.getClippedImage ({ index * side, 0, side, side }).createCopy()
                            .convertedToFormat (juce::Image::ARGB);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (frame.getPixelAt (x, y).getAlpha() != 0)
                frame.setPixelAt (x, y, juce::Colours::white);
    return frame;
}

// See the header.
void StyleEditLabel (juce::Label& label, juce::Component& parent, const juce::Font& font, int border)
{
    // The parent only shows the label; its lifetime stays with the caller.
    parent.addAndMakeVisible (label);
    label.setFont (font);
    label.setBorderSize ({ border, border, border, border });
    label.setColour (0x1000282, juce::Colours::grey);
    label.setColour (0x1000281, juce::Colours::white);
    // The accent is read once, at this call, so after a theme change the label keeps its old tint
    // until it is styled again.
    label.setColour (0x1000280, juce::Colour (gPrefs.m_theme.accentC).withAlpha (0.2f));
    label.setColour (0x1000284, juce::Colours::white);
    label.setColour (0x1000283, juce::Colours::silver);
    label.setColour (0x1000285, juce::Colours::darkgrey);
}
