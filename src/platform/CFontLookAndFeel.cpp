#include "platform/CFontLookAndFeel.h"

#include "platform/CInstalledFonts.h"

// Answers a font request with the typeface the installed fonts layer maps it to.
juce::Typeface::Ptr CFontLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    return CInstalledFonts::FindTypeface (font);
}
