/*
 * Turns a theme index and a dialog opacity into the interface colours held in a TTheme, and
 * supplies the arithmetic for deriving one colour from another. A table pairs each listed colour
 * with its value per theme, and SetTheme walks it top to bottom, writing into the record it is
 * called on. Some entries leave a colour alone or derive it from the view background, so the
 * result can depend on the theme applied before. TPrefs::SetThemeColours calls SetTheme first and
 * the callbacks in gThemeLinks afterwards, because those hand the finished colours on. Colours are
 * 32-bit words with alpha in the top byte, then red, green and blue.
 */
#include "prefs/TTheme.h"

#include <algorithm>

// The callbacks through which new colours reach the windows. TPrefs::SetThemeColours tests each of
// the three before calling it, so one that is not set is skipped, and the look-and-feel callback
// receives comboTextC, which SetTheme must have filled by then.
TThemeLinks gThemeLinks;

namespace
{
    // A theme value that is not a colour: the colour keeps what it held,
    // or becomes the view background made darker by 0.5.
    constexpr juce::int64 KEPT = -1;
    // The markers need a type wider than a colour, because every 32-bit pattern is a possible
    // colour: opaque white, 0xffffffff, would equal -1 in a signed 32-bit integer. As a 64-bit
    // value white is 4294967295, so no negative number can be mistaken for a colour.
    constexpr juce::int64 DARKER_VIEW = -2;

    // One colour of the record with its value in each of the six themes.
    struct TThemeRow
    {
        // A function that returns a reference, not a pointer to member, because many rows address
        // one element of an array, such as editC[3], which a pointer to member cannot name. The
        // lambdas in the table capture nothing, so they convert to this plain function pointer.
        juce::uint32& (*colour) (TTheme&);
        // Indexed by the theme number, so the order within a row is the order of the themes. A row
        // with too few values still compiles, and the rest become 0, which is transparent black
        // and not KEPT; a new theme therefore needs a value in every row.
        juce::int64 values[TTheme::NUM_THEMES];
    };

    // The themes 0 "Dark Grey", 1 "Slate Grey", 2 "Medium Grey",
    // 3 "Steel Blue", 4 "Bright Green", 5 "Red", in the record's order. The
    // dialog background's alpha comes from the dialog opacity afterwards.
    const TThemeRow kThemeRows[] = {
        { [] (TTheme& t) -> juce::uint32& { return t.dlgBackC; }, { 0xff505a6b, 0xff505a6b, 0xff5e5e66, 0xff4682b4, 0xff006400, 0xffff0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.middleBackC; }, { 0xff4f4f4f, 0xff788296, 0xff808080, 0xff788296, 0xff788296, 0xff808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.menuBackC; }, { 0xff657082, 0xff657082, 0xff555555, 0xff4682b4, 0xff006400, 0xffcd5c5c } },
        { [] (TTheme& t) -> juce::uint32& { return t.accentC; }, { 0xff30abd3, 0xff0b5696, 0xff056fb0, 0xff6b9bc3, 0xff008000, 0xffff0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.accentTextC; }, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.panelBackC; }, { 0xff28344b, 0xff28344b, 0xffd3d3d3, 0xff87ceeb, 0xff90ee90, 0xffffc0cb } },
        { [] (TTheme& t) -> juce::uint32& { return t.panelBack2C; }, { 0xff141a26, 0xff141a26, 0xff555555, 0xff191970, 0xff006400, 0xff8b0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.toolBoxBackC; }, { 0xff404040, 0xff525f6f, 0xfff0f0f0, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.toolBoxHiliteC; }, { 0x33ffffff, 0x33ffffff, 0x19ffffff, 0x33ffffff, 0x33ffffff, 0x33ffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.toolBoxTextC; }, { 0xffeeeeee, 0xffeeeeee, 0xff0f0f0f, 0xff555555, 0xff006400, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.toolBoxSelTextC; }, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.sectionC1; }, { 0xff353535, 0xff485868, 0xffdadada, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.sectionC2; }, { 0xff575757, 0xff788296, 0xff808080, 0xff3a6c95, 0xff489048, 0xff808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.sectionC3; }, { 0xff202020, 0xff4c5666, 0xff555555, 0xff24445e, 0xff004700, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.sectionMarkC; }, { 0xff87ceeb, 0xff87ceeb, 0xff87ceeb, 0xff87ceeb, 0xff87ceeb, 0xff87ceeb } },
        { [] (TTheme& t) -> juce::uint32& { return t.panelTextC; }, { 0xffeeeeee, 0xffeeeeee, 0xff0f0f0f, 0xff555555, 0xff006400, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.sectionBackC; }, { 0xff464646, 0xff4a5c72, 0xfff0f0f0, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.sectionFrameC; }, { 0xff6a6a6a, 0xffbababa, 0xffbababa, 0xffbababa, 0xffbababa, 0xffbababa } },
        { [] (TTheme& t) -> juce::uint32& { return t.chordTextC; }, { 0xffeeeeee, 0xffeeeeee, 0xff000000, 0xff000000, 0xff000000, 0xff000000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.groupBackC; }, { 0xff464646, 0xff525f6f, 0xffe4e4e4, 0xff87ceeb, 0xff90ee90, 0xffffc0cb } },
        { [] (TTheme& t) -> juce::uint32& { return t.groupFrameC; }, { 0xffeeeeee, 0xffeeeeee, 0xff555555, 0xff555555, 0xff555555, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.treeTextC; }, { 0xffeeeeee, 0xffeeeeee, 0xff0b0b0b, 0xff555555, 0xff555555, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.dlgShadeC; }, { 0x6628344b, 0x6628344b, 0x66d3d3d3, 0x6687ceeb, 0x6690ee90, 0x66ffc0cb } },
        { [] (TTheme& t) -> juce::uint32& { return t.groupTextC; }, { 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.dlgTextC; }, { 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.newScoreBackC; }, { 0x00ffffff, 0x00ffffff, 0x00ffffff, 0x00ffffff, 0x00ffffff, 0x00ffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[0]; }, { 0x3fe0e0e0, 0x19808080, 0x19808080, 0x19808080, 0x19808080, 0x19808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[1]; }, { 0xffeeeeee, 0xffeeeeee, 0xff555555, 0xff555555, 0xff555555, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[2]; }, { 0xff30abd3, 0xff0b5696, 0xff056fb0, 0xff6b9bc3, 0xff008000, 0xffff0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[3]; }, { 0xffeeeeee, 0xffeeeeee, 0xff555555, 0xff555555, 0xff555555, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[4]; }, { 0xff5b5b5b, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[5]; }, { 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[6]; }, { 0x3fe0e0e0, 0x3f808080, 0xff555555, 0x3f808080, 0x3f808080, 0x3f808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[7]; }, { 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[8]; }, { 0xff30abd3, 0xff0b5696, 0xff056fb0, 0xff6b9bc3, 0xff008000, 0xffff0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[9]; }, { 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[10]; }, { 0xff808080, 0xff808080, 0xff808080, 0xff808080, 0xff808080, 0xff808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.editC[11]; }, { 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00000000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonC1; }, { 0xff707070, 0xff788296, 0xffa0a0a0, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonC2; }, { 0xff3f3f3f, 0xff4c5666, 0xff505050, 0xff808080, 0xff808080, 0xff808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonTextC; }, { 0xffdddddd, 0xffffffff, 0xffffffff, 0xff000000, 0xff000000, 0xff000000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonOnC1; }, { 0xff6a6a6a, 0xff208cc8, 0xff959595, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonOnC2; }, { 0xff0a0a0a, 0xff183755, 0xff1c1c1c, 0xffbce3f3, 0xffbce3f3, 0xffbce3f3 } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonOnTextC; }, { 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.toolTextC; }, { 0xffc0c0c0, 0xffc0c0c0, 0xffc0c0c0, 0xffc0c0c0, 0xffc0c0c0, 0xffc0c0c0 } },
        { [] (TTheme& t) -> juce::uint32& { return t.toolTextOnC; }, { 0xffffffff, 0xffffffff, 0xff87ceeb, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonAltC1; }, { 0xff909090, 0xff788296, 0xffa0a0a0, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.buttonAltC2; }, { 0xff454545, 0xff4c5666, 0xff505050, 0xff808080, 0xff808080, 0xff808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.comboTextC; }, { 0xffffffff, 0xffffffff, 0xffffffff, 0xff000000, 0xff000000, 0xff000000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.extraC[0]; }, { 0xff808080, 0xff131925, 0xff545454, 0x3f87ceeb, 0x3f90ee90, 0x3fffc0cb } },
        { [] (TTheme& t) -> juce::uint32& { return t.extraC[1]; }, { 0xff555555, 0xff1a2232, 0xff8c8c8c, 0xff87ceeb, 0xff90ee90, 0xffffc0cb } },
        { [] (TTheme& t) -> juce::uint32& { return t.extraC[2]; }, { 0xffc0c0c0, 0xffc0c0c0, 0xffc0c0c0, 0xff5a899c, 0xff609e60, 0xffaa8087 } },
        { [] (TTheme& t) -> juce::uint32& { return t.extraC[3]; }, { 0xffffffff, 0xffffffff, 0xffffffff, 0xff18186e, 0xff006300, 0xff890000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.extraC[4]; }, { 0xff555555, 0xff555555, 0xff555555, 0xff555555, 0xff555555, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.viewBackC; }, { 0xff282828, KEPT, KEPT, 0xff264863, KEPT, KEPT } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabC[0]; }, { 0xff616a7a, 0xff788296, 0xffb0b0b0, 0xff788296, 0xffb0b0b0, 0xffb0b0b0 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabC[1]; }, { 0xff1c1f25, 0xff505a6b, 0xff555555, 0xff505a6b, 0xff555555, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabC[2]; }, { 0xff00a6e6, 0xff478cc8, 0xff0276be, 0xff4682b4, 0xff90ee90, 0xffffc0cb } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabC[3]; }, { 0xff00425f, 0xff183755, 0xff011f33, 0xff284a66, 0xff006400, 0xff8b0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.mixerToolsC1; }, { 0xff555555, 0xff183755, 0xff011f33, 0xff264863, 0xff006400, 0xff8b0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.mixerToolsC2; }, { 0xff383838, DARKER_VIEW, DARKER_VIEW, 0xff193042, DARKER_VIEW, DARKER_VIEW } },
        { [] (TTheme& t) -> juce::uint32& { return t.trackBackC; }, { 0xff2b2b2b, 0xff404952, 0xff303030, 0xff303030, 0xff303030, 0xff303030 } },
        { [] (TTheme& t) -> juce::uint32& { return t.trackListC1; }, { 0xff464646, 0xff657082, 0xff657082, 0xff657082, 0xff808080, 0xff808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.trackListC2; }, { 0xff808080, 0xff28344b, 0xff28344b, 0xff28344b, 0xffd3d3d3, 0xffd3d3d3 } },
        { [] (TTheme& t) -> juce::uint32& { return t.knobC; }, { 0xff009fd3, 0xff70c0ff, 0xff30abd3, 0xff4682b4, 0xff008000, 0xffff0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[0]; }, { 0xff555555, 0xffcbcbcb, 0xffcbcbcb, 0xffcbcbcb, 0xff48a448, 0xffff4848 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[1]; }, { 0xff000000, 0xff5b6576, 0xff5b6576, 0xff5b6576, 0xff008000, 0xffff0000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[2]; }, { 0xffa4a4a4, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[3]; }, { 0xff808080, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xff489048, 0xffff4848 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[4]; }, { 0xff5b5b5b, 0xff9198a5, 0xff9198a5, 0xff9198a5, 0xff004700, 0xffb60000 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[5]; }, { 0xffe0e0e0, 0xff555555, 0xff555555, 0xffffffff, 0xffffffff, 0xffffffff } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[6]; }, { 0xffcbcbcb, 0xffcbcbcb, 0xffcbcbcb, 0xffcbcbcb, 0xffcbcbcb, 0xffcbcbcb } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[7]; }, { 0xff5b6576, 0xff5b6576, 0xff5b6576, 0xff5b6576, 0xff5b6576, 0xff5b6576 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[8]; }, { 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0, 0xffe0e0e0 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[9]; }, { 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee, 0xffeeeeee } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[10]; }, { 0xff9198a5, 0xff9198a5, 0xff9198a5, 0xff9198a5, 0xff9198a5, 0xff9198a5 } },
        { [] (TTheme& t) -> juce::uint32& { return t.tabButtonC[11]; }, { 0xff555555, 0xff555555, 0xff555555, 0xff555555, 0xff555555, 0xff555555 } },
        { [] (TTheme& t) -> juce::uint32& { return t.transportC1; }, { 0xff606060, 0xff717d92, 0xffcdcdcd, 0xff4682b4, 0xff2a952a, 0xffe0e0e0 } },
        { [] (TTheme& t) -> juce::uint32& { return t.transportC2; }, { 0xff202020, 0xff303e55, 0xff666666, 0xff264863, 0xff005300, 0xff808080 } },
        { [] (TTheme& t) -> juce::uint32& { return t.timeDigitsC; }, { 0xff30abd3, 0xff87ceeb, 0xff87ceeb, 0xff87ceeb, 0xff00ff00, 0xff87ceeb } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[0]; }, { 0xff707070, 0xff586878, 0xff8e96a7, 0xff8e96a7, 0xff8e96a7, 0xff8e96a7 } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[1]; }, { 0xff383838, 0xff586878, 0xff555c6b, 0xff555c6b, 0xff555c6b, 0xff555c6b } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[2]; }, { 0xffc5c5c5, 0x7fffffff, 0xff4dc3ea, 0xff4dc3ea, 0xff4dc3ea, 0xff4dc3ea } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[3]; }, { 0xff707070, 0xff525f6f, 0xff8e96a7, 0xff8e96a7, 0xff8e96a7, 0xff8e96a7 } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[4]; }, { 0xff383838, 0xff525f6f, 0xff555c6b, 0xff555c6b, 0xff555c6b, 0xff555c6b } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[5]; }, { 0xff4682b4, 0xff355c80, 0xff315c80, 0xff315c80, 0xff315c80, 0xff315c80 } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[6]; }, { 0xff35638a, 0xff355c80, KEPT, KEPT, KEPT, KEPT } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[7]; }, { 0xff33665b, 0xff33665b, 0xff33665b, 0xff33665b, 0xff33665b, 0xff33665b } },
        { [] (TTheme& t) -> juce::uint32& { return t.busC[8]; }, { 0xff33665b, 0xff244840, 0xff244840, 0xff244840, 0xff244840, 0xff244840 } },
        { [] (TTheme& t) -> juce::uint32& { return t.playLineC; }, { 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000, 0xffff0000 } },
    };
}

// Red, green and blue times 1/(1 + amount), truncated.
juce::uint32 TTheme::Darker (juce::uint32 argb, float amount)
{
    // The amount is expected to be 0 or more, which puts the factor between 0 and 1 and keeps each
    // product inside its byte; a negative amount could push a channel past 255 and into its
    // neighbour. With 0.5 the factor is about 0.667, so 0xff282828 becomes 0xff1a1a1a: 40 times
    // 0.667 is 26.67, cut to 26.
    const float f = 1.0f / (1.0f + amount);
    // Starts from the alpha byte alone, with the colour bits at zero, because the loop adds each
    // new channel by OR and leftover bits would mix with it.
    juce::uint32 result = argb & 0xff000000;
    // The shifts 0, 8 and 16 reach blue, green and red; stopping there leaves the alpha as it was.
    for (int shift = 0; shift <= 16; shift += 8)
        result |= static_cast<juce::uint32> (static_cast<float> ((argb >> shift) & 0xff) * f) << shift;
    return result;
}

// Each channel 255 - (255 - channel)/(1 + amount), truncated.
juce::uint32 TTheme::Brighter (juce::uint32 argb, float amount)
{
    // The same factor as in Darker, but applied to the distance from 255, so white stays white and
    // black is lifted too. With an amount of 0.5 a channel of 128 has a distance of 127, which
    // shrinks to 84.67, and 170.33 is cut to 170. Here too the amount is expected to be 0 or more.
    const float f = 1.0f / (1.0f + amount);
    juce::uint32 result = argb & 0xff000000;
    for (int shift = 0; shift <= 16; shift += 8)
    {
        const float channel = static_cast<float> ((argb >> shift) & 0xff);
        // With a factor between 0 and 1 the result lies between the old channel and 255, so it
        // fits its byte before it is shifted into place.
        result |= static_cast<juce::uint32> (255.0f - (255.0f - channel) * f) << shift;
    }
    return result;
}

// The alpha byte from 0-1: 0 at or below 0, 255 at or above 1.
juce::uint32 TTheme::WithAlpha (juce::uint32 argb, float alpha)
{
    // Stays 0 when neither branch below applies, which covers zero, negative values and also a
    // NaN, since both comparisons are false for it.
    juce::uint32 a = 0;
    // Values of 1 and above are handled apart, so the multiplication only sees numbers below 1.
    // Its factor is just under 256, so the product never reaches 256 and cannot spill out of the
    // byte. An opacity of 0.6 gives 153.6, cut to 153 or 0x99.
    if (alpha >= 1.0f)
        a = 255;
    else if (alpha > 0.0f)
        a = static_cast<juce::uint32> (alpha * 255.996f);
    // The old alpha is masked off first, so the new one replaces it and is not combined with it;
    // repeated calls do not fade the colour further.
    return (argb & 0x00ffffff) | (a << 24);
}

// Hue and brightness kept, saturation times the factor up to 1: every
// channel moves away from the brightest by the same proportion.
juce::uint32 TTheme::MultiplySaturation (juce::uint32 argb, float factor)
{
    const int r = static_cast<int> ((argb >> 16) & 0xff);
    const int g = static_cast<int> ((argb >> 8) & 0xff);
    const int b = static_cast<int> (argb & 0xff);
    // The largest channel is the brightness and stays fixed; its gap to the smallest one
    // determines the saturation.
    const int hi = std::max ({ r, g, b });
    const int lo = std::min ({ r, g, b });
    // Black and greys have no saturation to scale and come back unchanged. Without this exit black
    // would divide by a zero brightness below, and a grey by a zero saturation.
    if (hi == 0 || hi == lo)
        return argb;

    const float saturation = static_cast<float> (hi - lo) / static_cast<float> (hi);
    // The ratio of new to old saturation, with the new one capped at 1 so that the smallest
    // channel stops at about 0. For 0xff4682b4 the channels are 70, 130 and 180 and the saturation
    // is 0.61; a factor of 2 would give 1.22, so the cap applies and the ratio is 1.64.
    const float scale = std::min (saturation * factor, 1.0f) / saturation;
    // Moves a channel's gap to the brightest one by the ratio. With a factor of 0.5 the channels
    // 70, 130 and 180 become 125, 155 and 180. The limit to 0-255 catches rounding just below 0
    // and the values above 255 that a negative factor would give, so the shifts below cannot
    // overlap.
    auto channel = [&] (int c) {
        return static_cast<juce::uint32> (juce::jlimit (0, 255, static_cast<int> (static_cast<float> (hi) - static_cast<float> (hi - c) * scale)));
    };
    return (argb & 0xff000000) | (channel (r) << 16) | (channel (g) << 8) | channel (b);
}

// The colours every theme shares, then the theme's own (none for an index
// outside 0-5), then the dialog background's alpha.
void TTheme::SetTheme (int theme, float dialogOpacity)
{
    // For a theme index of 0-5 the table below has a real value for each colour set from here down
    // to busC[8], so these assignments show only when the index lies outside that range. To change
    // such a colour in one of the six themes, edit its row.
    treeTextC = 0xffeeeeee;
    extraC[0] = 0xff808080;
    extraC[1] = 0xff555555;
    extraC[2] = 0xffc0c0c0;
    extraC[3] = 0xffffffff;
    // Six values for elements 6 to 11 of tabButtonC, which must therefore hold at least twelve;
    // elements 0 to 5 are left to the table.
    const juce::uint32 tabButtons[] = { 0xffcbcbcb, 0xff5b6576, 0xffe0e0e0, 0xffeeeeee, 0xff9198a5, 0xff555555 };
    std::copy (std::begin (tabButtons), std::end (tabButtons), tabButtonC.begin() + 6);
    // These fill busC[0] to busC[5]. busC[6] is passed over on purpose of the table's KEPT
    // entries: in themes 2 to 5 it holds whatever it had before the call, for example 0xff35638a
    // after theme 0.
    const juce::uint32 buses[] = { 0xff8e96a7, 0xff555c6b, 0xff4dc3ea, 0xff8e96a7, 0xff555c6b, 0xff315c80 };
    std::copy (std::begin (buses), std::end (buses), busC.begin());
    busC[7] = 0xff33665b;
    busC[8] = 0xff244840;

    // The index is checked before it selects a column, since one outside the range would read past
    // the row. In that case colours such as viewBackC keep their earlier values.
    if (theme >= 0 && theme < NUM_THEMES)
    {
        // The row order counts: viewBackC stands before mixerToolsC2, so a theme that set its own
        // view background and also used DARKER_VIEW would darken the new one.
        for (const auto& row : kThemeRows)
        {
            const auto value = row.values[theme];
            // Both markers are tested before the cast, which would otherwise turn -1 into opaque
            // white. The themes that use DARKER_VIEW also keep viewBackC, so the base is the
            // earlier background: coming from theme 3 it is 0xff264863, and mixerToolsC2 becomes
            // 0xff193042, the very value theme 3 lists.
            if (value == DARKER_VIEW)
                row.colour (*this) = Darker (viewBackC, 0.5f);
            else if (value != KEPT)
                row.colour (*this) = static_cast<juce::uint32> (value);
        }
    }

    // Has to come after the table, whose dlgBackC values are all opaque and would overwrite the
    // alpha. Theme 0 with an opacity of 0.6 ends at 0x99505a6b. For an index outside 0-5 the
    // earlier dialog colour stays and takes the new alpha.
    dlgBackC = WithAlpha (dlgBackC, dialogOpacity);
}
