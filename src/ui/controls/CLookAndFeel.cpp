#include "ui/controls/CLookAndFeel.h"

#include "ui/controls/CArrowBtn.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "platform/CWindowEvents.h"
#include "ui/controls/ControlFonts.h"
#include "ui/controls/FacePainters.h"

namespace
{
    constexpr float MAX_SQUEEZE = 0.7f;

    // The theme's colour of a role.
    juce::Colour Theme (juce::uint32 TTheme::* member)
    {
        return TTheme::C (gPrefs.m_theme.*member);
    }

    // Whether the component and its parent are enabled.
    bool IsEnabledWithParent (const juce::Component& component)
    {
        return component.isEnabled() && (component.getParentComponent() == nullptr
                                         || component.getParentComponent()->isEnabled());
    }

    // The tab colours of a tab's case: top, bottom and text of a tab bar
    // whose tabbed component has a component ID or not, front tab or not.
    juce::Colour TabColour (const juce::TabBarButton& button, int which)
    {
        const auto* tabbed = button.findParentComponentOfClass<juce::TabbedComponent>();
        const bool withId = tabbed != nullptr && tabbed->getComponentID().isNotEmpty();
        const int caseIndex = (withId ? 0 : 2) + (button.isFrontTab() ? 0 : 1);
        return TTheme::C (gPrefs.m_theme.tabButtonC[static_cast<size_t> (caseIndex * 3 + which)]);
    }
}

// The interface font as the default sans-serif typeface for the Chinese
// interface.
CLookAndFeel::CLookAndFeel()
{
    if (gLanguageIndex == 5 && gInterfaceFontName.isNotEmpty())
        setDefaultSansSerifTypefaceName (gInterfaceFontName);
}

// The interface font, "Arial" until a language names another.
juce::Font CLookAndFeel::InterfaceFont (float height, bool bold)
{
    return ::InterfaceFont (height, bold ? juce::Font::bold : juce::Font::plain);
}

// A gradient across the bar, edge lines and the arrow toward the track.
void CLookAndFeel::drawScrollbarButton (juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                        int buttonDirection, bool isScrollbarVertical, bool, bool isButtonDown)
{
    const bool enabled = IsEnabledWithParent (bar);
    const auto face = TTheme::C (gPrefs.m_theme.extraC[0]);
    const auto from = enabled ? juce::Colours::white : juce::Colour (0xff808080).brighter (0.4f);
    const auto to = enabled ? face.brighter (0.4f) : juce::Colour (0xff808080);
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);

    g.setGradientFill (isScrollbarVertical ? juce::ColourGradient (from, 0.0f, 0.0f, to, w, 0.0f, false)
                                           : juce::ColourGradient (from, 0.0f, 0.0f, to, 0.0f, h, false));
    g.fillRect (0, 0, width, height);

    g.setColour (juce::Colour (0xff404040));
    if (isScrollbarVertical)
    {
        g.drawVerticalLine (0, 0.0f, h);
        g.drawVerticalLine (width - 1, 0.0f, h);
        g.drawHorizontalLine (buttonDirection == 0 ? 0 : height - 1, 0.0f, w);
    }
    else
    {
        g.drawHorizontalLine (0, 0.0f, w);
        g.drawHorizontalLine (height - 1, 0.0f, w);
        g.drawVerticalLine (buttonDirection == 3 ? 0 : width - 1, 0.0f, h);
    }

    g.setColour (isButtonDown ? juce::Colour (0xff555555) : juce::Colour (0xff808080));
    const int cx = width / 2;
    const int cy = height / 2;

    juce::Path arrow;
    switch (buttonDirection)
    {
        case 0: arrow.addTriangle (cx - 4.0f, cy + 4.0f, cx + 4.0f, cy + 4.0f, static_cast<float> (cx), cy - 4.0f); break;
        case 2: arrow.addTriangle (cx - 4.0f, cy - 4.0f, cx + 4.0f, cy - 4.0f, static_cast<float> (cx), cy + 4.0f); break;
        case 3: arrow.addTriangle (cx + 4.0f, cy - 4.0f, cx + 4.0f, cy + 4.0f, cx - 4.0f, static_cast<float> (cy)); break;
        default: arrow.addTriangle (cx - 4.0f, cy - 4.0f, cx - 4.0f, cy + 4.0f, cx + 4.0f, static_cast<float> (cy)); break;
    }
    g.fillPath (arrow);
}

// The face (or dark grey without buttons), the rounded thumb and the track
// lines.
void CLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                  bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    const bool enabled = IsEnabledWithParent (bar);
    const bool buttons = bar.getNumChildComponents() > 0 && bar.getChildComponent (0)->isVisible();
    const auto face = TTheme::C (gPrefs.m_theme.extraC[0]);

    g.setColour (buttons ? face : juce::Colour (0xff555555));
    g.fillRect (x, y, width, height);

    juce::Rectangle<float> thumb = isScrollbarVertical
        ? juce::Rectangle<float> (static_cast<float> (x), static_cast<float> (thumbStartPosition),
                                  static_cast<float> (width), static_cast<float> (thumbSize))
        : juce::Rectangle<float> (static_cast<float> (thumbStartPosition), static_cast<float> (y),
                                  static_cast<float> (thumbSize), static_cast<float> (height));

    const auto from = enabled ? juce::Colours::white : juce::Colour (0xff808080).brighter (0.4f);
    const auto to = enabled ? face : juce::Colour (0xff808080);
    g.setGradientFill (isScrollbarVertical
                           ? juce::ColourGradient (from, x - 5.0f, 0.0f, to, static_cast<float> (x + width), 0.0f, false)
                           : juce::ColourGradient (from, 0.0f, y - 5.0f, to, 0.0f, static_cast<float> (y + height), false));
    g.fillRoundedRectangle (thumb, 2.0f);

    const auto outline = enabled ? juce::Colour (0xff404040) : juce::Colour (0xff696969).darker (0.1f);
    g.setColour (outline);
    g.drawRoundedRectangle (thumb, 2.0f, 1.0f);

    if (isScrollbarVertical)
    {
        g.drawVerticalLine (x, static_cast<float> (y), static_cast<float> (y + height));
        g.drawVerticalLine (x + width - 1, static_cast<float> (y), static_cast<float> (y + height));
        if (! buttons)
        {
            g.drawHorizontalLine (y, static_cast<float> (x), static_cast<float> (x + width));
            g.drawHorizontalLine (y + height - 1, static_cast<float> (x), static_cast<float> (x + width));
        }
    }
    else
    {
        g.drawHorizontalLine (y, static_cast<float> (x), static_cast<float> (x + width));
        g.drawHorizontalLine (y + height - 1, static_cast<float> (x), static_cast<float> (x + width));
        if (! buttons)
        {
            g.drawVerticalLine (x, static_cast<float> (y), static_cast<float> (y + height));
            g.drawVerticalLine (x + width - 1, static_cast<float> (y), static_cast<float> (y + height));
        }
    }
}

// The program's button face, highlighted when on or under the mouse.
void CLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                         bool shouldDrawButtonAsHighlighted, bool)
{
    DrawButtonFace (g, button.getLocalBounds().toFloat(), true,
                    button.getToggleState() || shouldDrawButtonAsHighlighted);
}

// The framework's caret in the editor's text colour.
juce::CaretComponent* CLookAndFeel::createCaretComponent (juce::Component* keyFocusOwner)
{
    auto* caret = LookAndFeel_V2::createCaretComponent (keyFocusOwner);

    if (auto* editor = dynamic_cast<juce::TextEditor*> (keyFocusOwner))
        caret->setColour (juce::CaretComponent::caretColourId, editor->findColour (juce::TextEditor::textColourId));

    return caret;
}

// The program's go-up button.
juce::Button* CLookAndFeel::createFileBrowserGoUpButton()
{
    return new CArrowBtn();
}

// The framework's layout. The program's own browser panels hide the file
// name box (one that saves keeps it: a new file's name can be typed nowhere
// else), show the path wider and not editable, the go-up button beside it;
// in a chooser box both boxes take a typed path.
void CLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                               juce::DirectoryContentsDisplayComponent* list,
                                               juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                               juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    if (browser.getComponentID().isNotEmpty())
    {
        if (currentPathBox != nullptr)
            currentPathBox->setComponentID ("In Dialog");
        if (goUpButton != nullptr)
            goUpButton->setComponentID ("In Dialog");
    }

    LookAndFeel_V2::layoutFileBrowserComponent (browser, list, preview, currentPathBox, filenameBox, goUpButton);

    // A browser inside a chooser box keeps both boxes open to a typed path.
    const bool inChooser = browser.findParentComponentOfClass<juce::FileChooserDialogBox>() != nullptr;

    if (filenameBox != nullptr)
        filenameBox->setVisible (inChooser || browser.isSaveMode());
    if (currentPathBox != nullptr)
        currentPathBox->setEditableText (inChooser);

    if (currentPathBox != nullptr && ! inChooser)
    {
        const auto box = currentPathBox->getBounds();
        currentPathBox->setBounds (box.getX(), box.getY() - 2, box.getWidth() + 14, box.getHeight());

        if (goUpButton != nullptr)
            goUpButton->setBounds (currentPathBox->getRight() + 18, currentPathBox->getY() - 2,
                                   goUpButton->getWidth() - 8, currentPathBox->getHeight());
    }
}

// The menu background at the dialog opacity x 1.15 and a silver outline.
void CLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    FillPopupMenu (g, width, height, gPrefs.m_dialogOpacity * 1.15f, juce::Colour (0xffc0c0c0), 1.5f);
}

// A menu window, each sub-menu's too, hands out the events that wait once
// it has gone, so that what lay under it is painted again at once.
void CLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    CFontLookAndFeel::preparePopupMenuWindow (window);
    CWindowEvents::WatchWindow (window);
}

// The fill at the opacity (limited to 0..1) and the outline.
void CLookAndFeel::FillPopupMenu (juce::Graphics& g, int width, int height, float opacity, juce::Colour outline,
                                  float outlineThickness)
{
    g.setColour (Theme (&TTheme::menuBackC).withAlpha (juce::jlimit (0.0f, 1.0f, opacity)));
    g.fillRect (0, 0, width, height);
    g.setColour (outline);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)),
                outlineThickness);
}

// The framework's item without the shortcut, then the shortcut at 12 points
// right-aligned 4 pixels in, 5 above the bottom.
void CLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                      bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                      const juce::String& text, const juce::String& shortcutKeyText,
                                      const juce::Drawable* icon, const juce::Colour* textColour)
{
    LookAndFeel_V2::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, {},
                                       icon, textColour);

    if (isSeparator || shortcutKeyText.isEmpty())
        return;

    g.setFont (InterfaceFont (12.0f));
    g.drawSingleLineText (shortcutKeyText, area.getRight() - 4, area.getBottom() - 5, juce::Justification::right);
}

// A plain inactive item in white.
void CLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                               const juce::String& sectionName)
{
    const auto white = juce::Colours::white;
    drawPopupMenuItem (g, area, false, false, false, false, false, sectionName, {}, nullptr, &white);
}

// The interface font, 15 points.
juce::Font CLookAndFeel::getPopupMenuFont()
{
    return InterfaceFont (15.0f);
}

// The interface font, 15 points.
juce::Font CLookAndFeel::getMenuBarFont (juce::MenuBarComponent&, int, const juce::String&)
{
    return InterfaceFont (15.0f);
}

// The framework's width; 12 high for a separator, 18 otherwise.
void CLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                              int& idealWidth, int& idealHeight)
{
    LookAndFeel_V2::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
    idealHeight = isSeparator ? 12 : 18;
}

// White at the top to silver at the bottom.
void CLookAndFeel::drawMenuBarBackground (juce::Graphics& g, int width, int height, bool, juce::MenuBarComponent&)
{
    g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, juce::Colour (0xffc0c0c0), 0.0f,
                                             static_cast<float> (height), false));
    g.fillRect (0, 0, width, height);
}

// Under the mouse a selection-to-panel gradient with white text, else black
// text; centred, one line.
void CLookAndFeel::drawMenuBarItem (juce::Graphics& g, int width, int height, int itemIndex,
                                    const juce::String& itemText, bool isMouseOverItem, bool, bool,
                                    juce::MenuBarComponent& bar)
{
    auto font = getMenuBarFont (bar, itemIndex, itemText);

    if (isMouseOverItem)
    {
        g.setGradientFill (juce::ColourGradient (Theme (&TTheme::panelBackC), 0.0f, 1.0f, Theme (&TTheme::panelBack2C),
                                                 0.0f, static_cast<float> (height - 1), false));
        g.fillRect (1, 1, width - 2, height - 2);
        g.setColour (juce::Colours::white);
    }
    else
    {
        g.setColour (juce::Colours::black);
    }

    g.setFont (font);
    g.drawFittedText (itemText, 0, 0, width, height, juce::Justification::centred, 1, MAX_SQUEEZE);
}

// The combo face, an outline while its list is open, the text colour.
void CLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                 juce::ComboBox& box)
{
    const bool hasId = box.getComponentID().isNotEmpty();
    DrawComboFace (g, juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height)),
                   hasId, box.isEnabled());

    if (box.isPopupActive())
    {
        g.setColour (juce::Colour (0xffe0e0e0).withAlpha (0.6f));
        g.drawRect (0, 0, width, height, 1);
    }

    box.setColour (juce::ComboBox::textColourId, hasId ? juce::Colour (0xffeeeeee) : Theme (&TTheme::buttonTextC));
}

// The interface font, bold, 13 points.
juce::Font CLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return InterfaceFont (13.0f, true);
}

// The framework's track, then the value fill from the start to the thumb.
void CLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float minSliderPos, float maxSliderPos,
                                               juce::Slider::SliderStyle style, juce::Slider& slider)
{
    LookAndFeel_V2::drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                                slider);

    if (slider.findColour (juce::Slider::rotarySliderFillColourId) == juce::Colour())
        return;

    const bool fromLeft = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
                       || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    const auto track = juce::Rectangle<float> (static_cast<float> (x), static_cast<float> (y),
                                               static_cast<float> (width), static_cast<float> (height)).reduced (1.5f);
    const auto fill = fromLeft ? track.withRight (juce::jmax (track.getX(), sliderPos))
                               : track.withBottom (juce::jmax (track.getY(), sliderPos));

    g.setColour (Theme (&TTheme::knobC));
    g.fillRoundedRectangle (fill, 4.0f);
}

// Nothing where the content covers the window; a chooser box's content
// paints only its header, so the box gets the dialogs' background.
void CLookAndFeel::fillResizableWindowBackground (juce::Graphics& g, int, int, const juce::BorderSize<int>&,
                                                  juce::ResizableWindow& window)
{
    if (dynamic_cast<juce::FileChooserDialogBox*> (&window) != nullptr)
        g.fillAll (Theme (&TTheme::dlgBackC).withAlpha (1.0f));
}

// The chooser's title over its instructions, centred, in the dialogs' text
// colour.
juce::AttributedString CLookAndFeel::createFileChooserHeaderText (const juce::String& title,
                                                                  const juce::String& instructions)
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (title + "\n\n", juce::Font (17.0f, juce::Font::bold), Theme (&TTheme::dlgTextC));
    text.append (instructions, juce::Font (14.0f), Theme (&TTheme::dlgTextC));
    return text;
}

// No space around tab images.
int CLookAndFeel::getTabButtonSpaceAroundImage()
{
    return 0;
}

// Tabs do not overlap.
int CLookAndFeel::getTabButtonOverlap (int)
{
    return 0;
}

// The framework's width and 4.
int CLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    return LookAndFeel_V2::getTabButtonBestWidth (button, tabDepth) + 4;
}

// The case's text colour, the interface font bold at 13 points, centred.
void CLookAndFeel::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    g.setColour (TabColour (button, 2));
    g.setFont (InterfaceFont (13.0f, true));
    g.drawFittedText (button.getButtonText(), 2, 0, button.getWidth() - 4, button.getHeight(),
                      juce::Justification::centred, 1, MAX_SQUEEZE);
}

// A rectangle rounded by 2 at all corners.
void CLookAndFeel::createTabButtonShape (juce::TabBarButton& button, juce::Path& path, bool, bool)
{
    path.clear();
    path.addRoundedRectangle (0.0f, 2.0f, static_cast<float> (button.getWidth() - 1),
                              static_cast<float> (button.getHeight()), 2.0f);
}

// The case's gradient, and the outline in the same fill.
void CLookAndFeel::fillTabButtonShape (juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path, bool,
                                       bool)
{
    g.setGradientFill (juce::ColourGradient (TabColour (button, 0), 0.0f, 0.0f, TabColour (button, 1), 0.0f,
                                             static_cast<float> (button.getHeight()), false));
    g.fillPath (path);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

// The name in black, bold at half the height, centred, one line.
void CLookAndFeel::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&,
                                          const juce::String& columnName, int, int width, int height, bool, bool, int)
{
    g.setColour (juce::Colours::black);
    g.setFont (InterfaceFont (juce::jlimit (0.1f, 10000.0f, height * 0.5f), true));
    g.drawFittedText (columnName, 4, 0, width < 9 ? 0 : width - 8, height, juce::Justification::centred, 1,
                      MAX_SQUEEZE);
}

// The outline filled with the dialog colour and stroked in white, drawn
// with a drop shadow.
void CLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                             juce::Image& cachedImage)
{
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics imageGraphics (cachedImage);
        imageGraphics.setColour (Theme (&TTheme::dlgBackC));
        imageGraphics.fillPath (path);
        imageGraphics.setColour (juce::Colours::white.withAlpha (0.8f));
        imageGraphics.strokePath (path, juce::PathStrokeType (2.0f));
        juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 5, { 2, 3 }).drawForImage (imageGraphics, cachedImage);
    }

    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
}

// Yellow to orange under the mouse, dark grey to light grey otherwise, and
// a ball in the middle.
void CLookAndFeel::drawStretchableLayoutResizerBar (juce::Graphics& g, int w, int h, bool, bool isMouseOver,
                                                    bool isMouseDragging)
{
    const bool active = isMouseOver || isMouseDragging;
    g.setGradientFill (juce::ColourGradient (active ? juce::Colour (0xffffff00) : juce::Colour (0xff555555), 0.0f, 0.0f,
                                             active ? juce::Colour (0xffffa500) : juce::Colour (0xffb0b0b0).brighter (0.1f),
                                             0.0f, static_cast<float> (h), false));
    g.fillAll();

    const float diameter = 0.8f * static_cast<float> (juce::jmin (w, h));
    const float radius = diameter / 2.0f;
    const float cx = w / 2.0f;
    const float cy = h / 2.0f;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffc0c0c0), cx + 0.1f * radius, cy + radius,
                                             juce::Colours::black, cx, cy - radius, true));
    g.fillEllipse (cx - radius, cy - radius, diameter, diameter);
}

// Dark grey under the framework's meter.
void CLookAndFeel::drawLevelMeter (juce::Graphics& g, int width, int height, float level)
{
    g.setColour (juce::Colour (0xff555555));
    g.fillRect (0, 0, width, height);
    LookAndFeel_V2::drawLevelMeter (g, width, height, level);
}
