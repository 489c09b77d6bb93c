#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <functional>

// The colours of the interface theme (ARGB), from which the panels, dialogs,
// buttons, lists, views, the transport and the look and feel take their
// colours at every paint. The start values are those of theme 0, "Dark
// Grey", with the dialog background at the default dialog opacity 0.6;
// SetTheme sets the colours of any of the six themes.
struct TTheme
{
    juce::uint32 dlgBackC = 0x99505a6b;   // alpha from "DialogOpacity"
    juce::uint32 middleBackC = 0xff4f4f4f;
    juce::uint32 menuBackC = 0xff657082;
    juce::uint32 accentC = 0xff30abd3;
    juce::uint32 accentTextC = 0xffffffff;
    juce::uint32 panelBackC = 0xff28344b;
    juce::uint32 panelBack2C = 0xff141a26;
    juce::uint32 toolBoxBackC = 0xff404040;
    juce::uint32 toolBoxHiliteC = 0x33ffffff;
    juce::uint32 toolBoxTextC = 0xffeeeeee;
    juce::uint32 toolBoxSelTextC = 0xffffffff;
    juce::uint32 sectionC1 = 0xff353535;
    juce::uint32 sectionC2 = 0xff575757;
    juce::uint32 sectionC3 = 0xff202020;
    juce::uint32 sectionMarkC = 0xff87ceeb;
    juce::uint32 panelTextC = 0xffeeeeee;
    juce::uint32 sectionBackC = 0xff464646;
    juce::uint32 sectionFrameC = 0xff6a6a6a;
    juce::uint32 chordTextC = 0xffeeeeee;
    juce::uint32 groupBackC = 0xff464646;
    juce::uint32 groupFrameC = 0xffeeeeee;
    juce::uint32 treeTextC = 0xffeeeeee;
    juce::uint32 dlgShadeC = 0x6628344b;
    juce::uint32 groupTextC = 0xffeeeeee;
    juce::uint32 dlgTextC = 0xffeeeeee;
    juce::uint32 newScoreBackC = 0x00ffffff;
    std::array<juce::uint32, 12> editC { 0x3fe0e0e0, 0xffeeeeee, 0xff30abd3, 0xffeeeeee, 0xff5b5b5b, 0x00000000, 0x3fe0e0e0, 0xffeeeeee, 0xff30abd3, 0xffeeeeee, 0xff808080, 0x00000000 };
    juce::uint32 buttonC1 = 0xff707070;
    juce::uint32 buttonC2 = 0xff3f3f3f;
    juce::uint32 buttonTextC = 0xffdddddd;
    juce::uint32 buttonOnC1 = 0xff6a6a6a;
    juce::uint32 buttonOnC2 = 0xff0a0a0a;
    juce::uint32 buttonOnTextC = 0xffffffff;
    juce::uint32 toolTextC = 0xffc0c0c0;
    juce::uint32 toolTextOnC = 0xffffffff;
    juce::uint32 buttonAltC1 = 0xff909090;
    juce::uint32 buttonAltC2 = 0xff454545;
    juce::uint32 comboTextC = 0xffffffff;
    std::array<juce::uint32, 5> extraC { 0xff808080, 0xff555555, 0xffc0c0c0, 0xffffffff, 0xff555555 };
    juce::uint32 viewBackC = 0xff282828;
    std::array<juce::uint32, 4> tabC { 0xff616a7a, 0xff1c1f25, 0xff00a6e6, 0xff00425f };
    juce::uint32 mixerToolsC1 = 0xff555555;
    juce::uint32 mixerToolsC2 = 0xff383838;
    juce::uint32 trackBackC = 0xff2b2b2b;
    juce::uint32 trackListC1 = 0xff464646;
    juce::uint32 trackListC2 = 0xff808080;
    juce::uint32 knobC = 0xff009fd3;
    std::array<juce::uint32, 12> tabButtonC { 0xff555555, 0xff000000, 0xffa4a4a4, 0xff808080, 0xff5b5b5b, 0xffe0e0e0, 0xffcbcbcb, 0xff5b6576, 0xffe0e0e0, 0xffeeeeee, 0xff9198a5, 0xff555555 };
    juce::uint32 transportC1 = 0xff606060;
    juce::uint32 transportC2 = 0xff202020;
    juce::uint32 timeDigitsC = 0xff30abd3;
    std::array<juce::uint32, 9> busC { 0xff707070, 0xff383838, 0xffc5c5c5, 0xff707070, 0xff383838, 0xff4682b4, 0xff35638a, 0xff33665b, 0xff33665b };
    juce::uint32 playLineC = 0xffff0000;

    static constexpr int NUM_THEMES = 6;

    // Sets the colours of theme 0-5 ("Dark Grey", "Slate Grey", "Medium
    // Grey", "Steel Blue", "Bright Green", "Red") after the colours every
    // theme shares; a colour a theme does not set keeps its value, and an
    // index outside 0-5 sets only the shared ones. The dialog background's
    // alpha comes from the opacity (0-1).
    void SetTheme (int theme, float dialogOpacity);

    // Colour operations on ARGB values; alpha is kept unless said.
    static juce::uint32 Darker (juce::uint32 argb, float amount);
    static juce::uint32 Brighter (juce::uint32 argb, float amount);
    static juce::uint32 WithAlpha (juce::uint32 argb, float alpha);
    static juce::uint32 MultiplySaturation (juce::uint32 argb, float factor);

    // A member as a framework colour.
    static juce::Colour C (juce::uint32 argb) { return juce::Colour (argb); }
};

// Where new theme colours go once set: the main window, the main view and
// the look-and-feel (the shell installs them; empty entries are skipped).
struct TThemeLinks
{
    std::function<void()> applyToMainWindow;
    std::function<void()> applyToMainView;
    std::function<void (juce::uint32 comboTextColour)> applyToLookAndFeel;
};

extern TThemeLinks gThemeLinks;
