#pragma once

#include <juce_graphics/juce_graphics.h>

// The colour arithmetic of the controls and the theme colours they name by
// role. A colour at alpha a takes trunc(a x 255.996) as its alpha (0.5 gives
// 0x7F, 0.3 gives 0x4C), not the framework's rounding. Darker and brighter
// are the framework's Colour::darker and Colour::brighter, which already
// scale each channel by 1 / (1 + a) and truncate.

// The colour with its alpha replaced by trunc(a x 255.996), a clamped to 0..1.
juce::Colour AlphaOf (juce::Colour colour, float alpha);


// The theme colours of the controls by role; docs/ARCHITECTURE.md maps each
// role onto its member of gPrefs.m_theme.
enum class TThemeRole
{
    text,            // plain labels and unstyled buttons
    title1,          // title-bar and dialog-button gradient, top
    title2,          // bottom
    hilite1,         // panel box and highlight box gradient, top
    hilite2,         // bottom
    pressed1,        // pressed panel box, top
    pressed2,        // bottom
    btnText,         // panel-button text
    btnTextOn,       // panel-button text when on
    groupBack,       // plain group box
    groupText,
    dlgGroupBack,    // dialog-style group box
    dlgGroupText,
    sectionTitle1,   // section pane title bar, top
    sectionTitle2,   // bottom
    sectionOutline,  // flat outline of a section pane
    sectionInner,    // inner panel of a section pane
    sectionFlat,     // body of a section pane without title bar
    slider,          // slider value fill
    panel,           // side-panel container background
    tab1,            // side-panel tab gradient, top
    tab2,            // bottom
    tabSelected1,    // the current tab's gradient, top
    tabSelected2     // bottom
};

juce::Colour ThemeColour (TThemeRole role);

// The six colours of a text field; dialog fields (a component ID) have their
// own group.
struct TFieldColours
{
    juce::Colour back, text, hilite, hiliteText, outline, editOutline;
};

TFieldColours FieldColours (bool dialogField);

// The preference "Theme" (0-5).
int ThemeIndex();
