/*
 * Supplies the drawing, measuring and factory callbacks that JUCE components reach through
 * getLookAndFeel(). The components decide when to call them: while painting, laying out or
 * creating their child components. Measurements and drawing have to agree, because a popup menu
 * sizes its rows with one callback and paints them with another. The class declares no data
 * members, so a result depends on the arguments, the component passed in and state held elsewhere.
 * An instance must outlive the components that use it.
 */
#pragma once

#include "platform/CFontLookAndFeel.h"

// The look and feel of the program's panes, menus and call-outs
// (gLookAndFeel), and the base of the panels' own: scroll bars, buttons,
// popup menus and the menu bar, combo boxes, tabs, sliders, table headers,
// call-outs, the layout splitter, level meters and the file browser in the
// program's style and the theme's colours (gPrefs m_theme, read at every
// paint). Fonts are the interface font (gInterfaceFontName) through the
// installed-fonts layer.
class CLookAndFeel : public CFontLookAndFeel
{
public:
    CLookAndFeel();

    // The interface font at a height in points, bold or plain.
    static juce::Font InterfaceFont (float height, bool bold = false);

    // buttonDirection is clockwise from up: 0 up, 1 right, 2 down, 3 left.
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    // The rectangle is the track without the end buttons. The thumb's start and size run along the
    // bar's axis, and a size of 0 means that no thumb is to be shown.
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isScrollbarVertical,
                        int thumbStartPosition, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // The caller takes ownership of the returned caret, so each call must give a new object.
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
    // The file browser owns the returned button and later passes it to layoutFileBrowserComponent.
    juce::Button* createFileBrowserGoUpButton() override;
    // The preview component is null when the browser was made without one, so its space must be
    // optional.
    void layoutFileBrowserComponent (juce::FileBrowserComponent&, juce::DirectoryContentsDisplayComponent*,
                                     juce::FilePreviewComponent*, juce::ComboBox* currentPathBox,
                                     juce::TextEditor* filenameBox, juce::Button* goUpButton) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void preparePopupMenuWindow (juce::Component& window) override;
    // icon and textColour are null for an item without an icon or a colour of its own.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    // JUCE's stock menu bar measures item widths with this font, so drawing in a larger one could
    // cut off titles.
    juce::Font getMenuBarFont (juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    // The size goes back through the two references. standardMenuItemHeight is zero or less when
    // the menu's options set no height, so it needs a check before use.
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    void drawMenuBarBackground (juce::Graphics&, int width, int height, bool isMouseOverBar,
                                juce::MenuBarComponent&) override;
    void drawMenuBarItem (juce::Graphics&, int width, int height, int itemIndex, const juce::String& itemText,
                          bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent&) override;
    // The button rectangle is the part of the box to the right of its text label.
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void fillResizableWindowBackground (juce::Graphics&, int w, int h, const juce::BorderSize<int>&,
                                        juce::ResizableWindow&) override;
    juce::AttributedString createFileChooserHeaderText (const juce::String& title,
                                                        const juce::String& instructions) override;
    int getTabButtonSpaceAroundImage() override;
    // The result is the number of pixels by which neighbouring tabs overlap; tabDepth is the bar's
    // thickness.
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    // Builds the outline in path, the form in which fillTabButtonShape receives it.
    void createTabButtonShape (juce::TabBarButton&, juce::Path& path, bool isMouseOver, bool isMouseDown) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path& path, bool isMouseOver,
                             bool isMouseDown) override;
    // columnFlags is a bit set, tested with a mask; the sortedForwards and sortedBackwards bits
    // give the sort direction.
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;
    // cachedImage belongs to the call-out box, which clears it when its outline changes. Costly
    // drawing such as a blurred shadow can therefore be kept there between paints, after checking
    // whether the image is null.
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path& path,
                                   juce::Image& cachedImage) override;
    // A vertical bar is one that is dragged left and right.
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar, bool isMouseOver,
                                          bool isMouseDragging) override;
    // level is a proportion from 0 to 1, not a decibel value.
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;

protected:
    // The popup menu fill at the opacity: the theme's menu background and a
    // silver outline of the given thickness.
    static void FillPopupMenu (juce::Graphics& g, int width, int height, float opacity, juce::Colour outline,
                               float outlineThickness);
};
