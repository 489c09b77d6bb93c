#include "support/CFontTestSetup.h"

#include "app/ProgramGlobals.h"
#include "platform/CInstalledFonts.h"
#include "render/FontTable.h"

// Resets the globals and sets the fonts up the way start-up does.
CFontTestSetup::CFontTestSetup()
{
    ResetProgramGlobals();
    juce::LookAndFeel::setDefaultLookAndFeel (&m_lookAndFeel);
    m_bMusicFont = CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders());

    LoadFontNames();
    gFallbackFont = { static_cast<std::int16_t> (GetFontId ("Times New Roman", false)), 10, 0, 0 };
    gTextFont = { static_cast<std::int16_t> (GetFontId ("Arial", true)), 7, 0, 0 };
    gMusicFont = { static_cast<std::int16_t> (GetFontId ("CorvaneU", true)), 18, 0, 0 };
}

// Leaves no font state behind for the next test.
CFontTestSetup::~CFontTestSetup()
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    ResetProgramGlobals();
    CInstalledFonts::Reset();
}
