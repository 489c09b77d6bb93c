#include "app/StartupFonts.h"

#include "render/FontTable.h"

TFontInfo gGrooveMusicFont;
TFontInfo gGrooveTextFont;
TFontInfo gAltMusicFont;
TFontInfo gDefaultMusicFont;
TFontInfo gSecondTextFont;
TFontInfo gTextFont10;
TFontInfo gTextFont7;

namespace
{
    // A record of a font looked up by name.
    TFontInfo FontRecord (const char* name, bool useFallback, int size)
    {
        TFontInfo info;
        info.m_id = static_cast<std::int16_t> (GetFontId (name, useFallback));
        info.m_size = static_cast<std::int16_t> (size);
        info.m_style = 0;
        return info;
    }

    // A copy of a record at another size.
    TFontInfo Resized (TFontInfo info, int size)
    {
        info.m_size = static_cast<std::int16_t> (size);
        return info;
    }
}

// "Arial" 7 and "Times New Roman" 10 with the fallback, "CorvaneU" 18 without.
bool SetUpFirstFonts()
{
    LoadFontNames();
    gTextFont = FontRecord ("Arial", true, 7);
    gFallbackFont = FontRecord ("Times New Roman", true, 10);
    gMusicFont = FontRecord ("CorvaneU", false, 18);
    return gMusicFont.m_id != -1;
}

// The groove, alternative and copied records.
void SetUpOtherFonts()
{
    gGrooveMusicFont = FontRecord ("Corvane DodoreD", false, 16);
    gGrooveTextFont = FontRecord ("Corvane Raziro Text", true, 10);
    if (gGrooveTextFont.m_id == -1)
        gGrooveTextFont.m_id = gFallbackFont.m_id;
    gAltMusicFont = FontRecord ("Bravura", false, 17);
    gDefaultMusicFont = Resized (gMusicFont, 18);
    gSecondTextFont = Resized (gFallbackFont, 10);
    gTextFont10 = Resized (gFallbackFont, 10);
    gTextFont7 = Resized (gFallbackFont, 7);
}

// All records 0.
void ResetStartupFonts()
{
    for (auto* record : { &gGrooveMusicFont, &gGrooveTextFont, &gAltMusicFont, &gDefaultMusicFont,
                          &gSecondTextFont, &gTextFont10, &gTextFont7 })
        *record = TFontInfo {};
}
