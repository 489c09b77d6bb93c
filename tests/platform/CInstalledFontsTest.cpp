#include "platform/CFontLookAndFeel.h"
#include "platform/CInstalledFonts.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <vector>

namespace
{
    // Installs the font look and feel for one test and forgets the fonts after it.
    class InstalledFontsTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            CInstalledFonts::Reset();
            juce::LookAndFeel::setDefaultLookAndFeel (&m_lookAndFeel);
        }

        void TearDown() override
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            CInstalledFonts::Reset();
        }

        CFontLookAndFeel m_lookAndFeel;
    };

    // Counts the pixels a glyph drawn in the named font leaves on a clear image.
    int InkOf (const juce::String& fontName, juce::juce_wchar glyph)
    {
        juce::Image image (juce::Image::ARGB, 200, 240, true);
        {
            juce::Graphics g (image);
            g.setColour (juce::Colours::black);
            g.setFont (juce::Font (fontName, 120.0f, juce::Font::plain));
            g.drawSingleLineText (juce::String::charToString (glyph), 60, 150);
        }

        int inked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 64)
                    ++inked;
        return inked;
    }

    juce::String TypefaceOf (const juce::String& fontName)
    {
        return juce::Font (fontName, 12.0f, juce::Font::plain).getTypefacePtr()->getName();
    }

    constexpr juce::juce_wchar kGClef = 0xE050;
}

// Every music-font name draws the G clef from Bravura, and it leaves ink.
TEST_F (InstalledFontsTest, MusicNamesDrawTheGClefWithBravura)
{
    ASSERT_TRUE (CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders()))
        << CInstalledFonts::MusicFontProblem();
    EXPECT_TRUE (CInstalledFonts::MusicFontProblem().isEmpty());

    for (const auto& name : CInstalledFonts::MusicFontNames())
    {
        SCOPED_TRACE (name.toStdString());
        EXPECT_EQ (TypefaceOf (name), "Bravura");
        EXPECT_GT (InkOf (name, kGClef), 300);
    }

    // The names are part of the list the program chooses fonts from.
    const auto names = CInstalledFonts::GetTypefaceNames();
    EXPECT_TRUE (names.contains ("CorvaneU"));
    EXPECT_TRUE (names.contains ("Corvane DodoreD"));
}

// Selected at three staff spaces, the music font draws the five-line staff
// glyph four spaces tall, as the engraving's glyph placement assumes.
TEST_F (InstalledFontsTest, MusicFontEmIsFourSpacesAtThreeSpacesHeight)
{
    ASSERT_TRUE (CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders()));

    for (const float space : { 8.0f, 10.0f, 25.0f })
    {
        SCOPED_TRACE (space);
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font ("CorvaneU", 3.0f * space * 1.3f, juce::Font::plain),
                              juce::String::charToString (0xE014), 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        const auto bounds = outline.getBounds();

        // Four spaces between the outer lines, plus one line's thickness.
        EXPECT_NEAR (bounds.getHeight(), 4.13f * space, 0.1f * space);
        EXPECT_NEAR (bounds.getBottom(), 0.0f, 0.1f * space);
    }
}

// Stored text-font names map to their stand-ins; unknown names fall back to sans.
TEST_F (InstalledFontsTest, TextNamesMapToInstalledFamilies)
{
    const struct
    {
        const char* asked;
        const char* drawnWith;
    } cases[] = {
        { "Arial", "Liberation Sans" },
        { "Times New Roman", "Liberation Serif" },
        { "Liberation Serif", "Liberation Serif" },
        { "No Such Typeface 123", "Liberation Sans" },
        // Without a loaded music font its names are unknown names too.
        { "CorvaneU", "Liberation Sans" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.asked);
        EXPECT_EQ (TypefaceOf (c.asked), c.drawnWith);
    }

    // The Chinese-Simplified interface font, by the family the set-up installs.
    const bool zenHei = juce::Font::findAllTypefaceNames().contains ("WenQuanYi Zen Hei");
    EXPECT_EQ (CInstalledFonts::MapTypefaceName ("SimSun"), zenHei ? "WenQuanYi Zen Hei" : "Liberation Sans");

    // The stored names stay choosable so that scores keep them when saved.
    const auto names = CInstalledFonts::GetTypefaceNames();
    EXPECT_TRUE (names.contains ("Arial"));
    EXPECT_TRUE (names.contains ("Times New Roman"));
    EXPECT_FALSE (names.contains ("CorvaneU"));
}

// A missing or damaged music font is reported, not taken for a font.
TEST_F (InstalledFontsTest, MissingOrDamagedMusicFontIsReported)
{
    const auto empty = TestEnvironment::MakeTempFolder ("no-fonts");
    EXPECT_FALSE (CInstalledFonts::RegisterMusicFont ({ empty }));
    EXPECT_FALSE (CInstalledFonts::HasMusicFont());
    EXPECT_TRUE (CInstalledFonts::MusicFontProblem().contains (empty.getFullPathName()));

    const auto damaged = TestEnvironment::MakeTempFolder ("bad-fonts");
    ASSERT_TRUE (damaged.getChildFile ("Bravura.otf").replaceWithText ("not a font at all"));
    EXPECT_FALSE (CInstalledFonts::RegisterMusicFont ({ damaged }));
    EXPECT_FALSE (CInstalledFonts::HasMusicFont());
    EXPECT_TRUE (CInstalledFonts::MusicFontProblem().contains ("unreadable"));

    // Loading after a failure works, and the names then reach the music font.
    ASSERT_TRUE (CInstalledFonts::RegisterMusicFont (CInstalledFonts::DefaultSearchFolders()));
    EXPECT_EQ (TypefaceOf ("CorvaneU"), "Bravura");
}

// A serif face asked for by a name the machine lacks (the generic "serif" a
// file's credits name, a serif family of another system) is drawn with the
// serif face, on any machine: the installed families are given here.
TEST_F (InstalledFontsTest, SerifNamesTheMachineLacksMapToTheSerifFace)
{
    const struct
    {
        const char* asked;
        std::vector<juce::String> installed;
        juce::String drawnWith;
    } cases[] = {
        { "serif", { "Liberation Sans", "Liberation Serif" }, "Liberation Serif" },
        { "Palatino Linotype", { "Liberation Sans", "Liberation Serif" }, "Liberation Serif" },
        { "Georgia", { "Liberation Sans", "Liberation Serif", "Georgia" }, "Georgia" },
        { "sans-serif", { "Liberation Sans", "Liberation Serif" }, "Liberation Sans" },
        { "Helvetica", { "Liberation Sans", "Liberation Serif" }, "Liberation Sans" },
        { "Times New Roman", { "Liberation Sans", "Liberation Serif" }, "Liberation Serif" },
        { "serif", { "Liberation Sans" }, juce::Font::getDefaultSerifFontName() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.asked) + " among " + juce::StringArray (c.installed.data(), static_cast<int> (c.installed.size())).joinIntoString (", "));
        const auto installed = [&c] (const juce::String& family) { return std::find (c.installed.begin(), c.installed.end(), family) != c.installed.end(); };
        EXPECT_EQ (CInstalledFonts::MapTypefaceName (c.asked, installed), c.drawnWith);
    }
}

// Drawing a family has the framework read only the folders that hold that
// family (as fontconfig lists them), never every font folder of the machine:
// the text names, their stand-ins and an unknown name read the Liberation
// folders at most, and those folders are then read.
TEST_F (InstalledFontsTest, DrawingAFamilyReadsOnlyItsFolders)
{
    juce::StringArray liberationFolders;
    for (const char* family : { "Liberation Sans", "Liberation Serif" })
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString (pattern, FC_FAMILY, reinterpret_cast<const FcChar8*> (family));
        FcObjectSet* objects = FcObjectSetBuild (FC_FILE, nullptr);
        FcFontSet* found = FcFontList (nullptr, pattern, objects);
        for (int i = 0; found != nullptr && i < found->nfont; ++i)
        {
            FcChar8* file = nullptr;
            if (FcPatternGetString (found->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                liberationFolders.addIfNotAlreadyThere (
                    juce::File (juce::String::fromUTF8 (reinterpret_cast<const char*> (file))).getParentDirectory().getFullPathName());
        }
        if (found != nullptr)
            FcFontSetDestroy (found);
        FcObjectSetDestroy (objects);
        FcPatternDestroy (pattern);
    }
    ASSERT_FALSE (liberationFolders.isEmpty()) << "the machine has the Liberation fonts";

    const auto before = CInstalledFonts::GetReadFontFolders();
    for (const char* name : { "Arial", "Times New Roman", "Liberation Sans", "No Such Typeface 123" })
        EXPECT_TRUE (TypefaceOf (name).startsWith ("Liberation")) << name;

    const auto after = CInstalledFonts::GetReadFontFolders();
    for (const auto& folder : after)
    {
        if (! before.contains (folder))
        {
            EXPECT_TRUE (liberationFolders.contains (folder)) << folder << " was read for a Liberation family";
        }
    }
    for (const auto& folder : liberationFolders)
        EXPECT_TRUE (after.contains (folder)) << folder;
}
