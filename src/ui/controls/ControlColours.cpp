/*
 * Turns the current theme in gPrefs into the colours that the controls draw with. ThemeColour and
 * FieldColours read the record afresh on each call, so a changed theme shows at the next repaint
 * without any notice from here. AlphaOf works on a colour alone and touches no preferences.
 */
#include "ui/controls/ControlColours.h"

#include "prefs/TPrefs.h"

#include <algorithm>

// trunc(a x 255.996) of the clamped alpha.
juce::Colour AlphaOf (juce::Colour colour, float alpha)
{
    // Without the clamp an alpha of 1.1 would give 281, which wraps to 25 in eight bits. The cast
    // to uint8 also picks the overload that takes 0-255 instead of a 0-1 fraction.
    const float a = std::clamp (alpha, 0.0f, 1.0f);
    return colour.withAlpha (static_cast<juce::uint8> (static_cast<int> (a * 255.996f)));
}

// The member of the theme record that plays the role.
juce::Colour ThemeColour (TThemeRole role)
{
    const auto& t = gPrefs.m_theme;
    // Keeps argb defined for a value outside the enumerators, since the switch has no default.
    juce::uint32 argb = t.panelTextC;

    switch (role)
    {
        case TThemeRole::text:           argb = t.panelTextC; break;
        // The titles share tabC[0] and tabC[1] with tab1 and tab2 below, so changing those entries
        // recolours both.
        case TThemeRole::title1:         argb = t.tabC[0]; break;
        case TThemeRole::title2:         argb = t.tabC[1]; break;
        case TThemeRole::hilite1:        argb = t.buttonC1; break;
        case TThemeRole::hilite2:        argb = t.buttonC2; break;
        case TThemeRole::pressed1:       argb = t.buttonOnC1; break;
        case TThemeRole::pressed2:       argb = t.buttonOnC2; break;
        case TThemeRole::btnText:        argb = t.buttonTextC; break;
        case TThemeRole::btnTextOn:      argb = t.buttonOnTextC; break;
        case TThemeRole::groupBack:      argb = t.groupBackC; break;
        case TThemeRole::groupText:      argb = t.groupTextC; break;
        case TThemeRole::dlgGroupBack:   argb = t.dlgShadeC; break;
        case TThemeRole::dlgGroupText:   argb = t.dlgTextC; break;
        case TThemeRole::sectionTitle1:  argb = t.sectionC2; break;
        case TThemeRole::sectionTitle2:  argb = t.sectionC1; break;
        case TThemeRole::sectionOutline: argb = t.sectionFrameC; break;
        case TThemeRole::sectionInner:   argb = t.sectionBackC; break;
        case TThemeRole::sectionFlat:    argb = t.sectionC3; break;
        case TThemeRole::slider:         argb = t.knobC; break;
        case TThemeRole::panel:          argb = t.panelBackC; break;
        case TThemeRole::tab1:           argb = t.tabC[0]; break;
        case TThemeRole::tab2:           argb = t.tabC[1]; break;
        case TThemeRole::tabSelected1:   argb = t.tabC[2]; break;
        case TThemeRole::tabSelected2:   argb = t.tabC[3]; break;
    }

    return juce::Colour (argb);
}

// editC holds the panel group (0-5), then the dialog group (6-11).
TFieldColours FieldColours (bool dialogField)
{
    const auto& e = gPrefs.m_theme.editC;
    const size_t b = dialogField ? 6 : 0;
    // Filled by position, so the order of editC must match the members of TFieldColours: a dialog
    // field's outline is entry 6 + 4 = 10.
    return { juce::Colour (e[b]), juce::Colour (e[b + 1]), juce::Colour (e[b + 2]),
             juce::Colour (e[b + 3]), juce::Colour (e[b + 4]), juce::Colour (e[b + 5]) };
}

// The preference "Theme".
int ThemeIndex()
{
    return gPrefs.m_themeIndex;
}
