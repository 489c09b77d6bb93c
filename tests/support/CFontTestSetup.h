#pragma once

#include "platform/CFontLookAndFeel.h"

// What a drawing test needs of the fonts, for the life of one object: the
// program globals reset, the font look and feel installed, the music font
// loaded, gFontNames filled and the global font records set as start-up sets
// them (text "Arial" 7, fallback "Times New Roman" 10, music "CorvaneU" 18).
// Going out of scope uninstalls the look and feel and resets the globals.
class CFontTestSetup
{
public:
    CFontTestSetup();
    ~CFontTestSetup();

    CFontTestSetup (const CFontTestSetup&) = delete;
    CFontTestSetup& operator= (const CFontTestSetup&) = delete;

    // Whether the music font could be loaded (tests that draw glyphs assert it).
    bool HasMusicFont() const { return m_bMusicFont; }

private:
    CFontLookAndFeel m_lookAndFeel;
    bool m_bMusicFont = false;
};
