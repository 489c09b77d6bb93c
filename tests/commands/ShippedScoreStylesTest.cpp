// The score styles the program ships in "Libraries/Score Styles": each file
// is what "Save Score Style As" writes from a score dressed in the style's
// look, and loading it gives a new score exactly that look.
//
// The files in data/Libraries/Score Styles are made by this test: run it
// with STAVERLY_WRITE_SCORE_STYLES set to that folder and it writes them
// through the style writer instead of checking them.

#include "app/ProgramGlobals.h"
#include "commands/ScoreStyleFile.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "platform/CSafeXmlReader.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "render/FontTable.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // The two typefaces the program itself names for text ("Arial" for the
    // interface and new texts, "Times New Roman" as the fallback).
    constexpr const char* SANS = "Arial";
    constexpr const char* SERIF = "Times New Roman";
    constexpr std::uint8_t PLAIN = 0, BOLD = 1, ITALIC = 2;

    // The fonts a style carries: the four title blocks (title,
    // instructions, composer, copyright), the two headers and two footers,
    // and the eleven text roles of the score.
    struct TStyleFonts
    {
        const char* family;
        int title, instructions, composer, copyright;
        int headers;
        int roles;          // bar numbers, track names, chords, measure and system texts ...
        int barNumbers;
        std::uint8_t barNumberStyle;
        int chords;
        int rehearsal;
    };

    // A shipped style: its file name, its fonts, and the engraver and
    // spacing changes from a new score's.
    struct TShippedStyle
    {
        const char* name;
        TStyleFonts fonts;
        float spacingFactor;
        int spacingPreset;
        std::function<void (TEngraverSettings&)> engrave;
    };

    const TShippedStyle kShippedStyles[] = {
        { "Classical", { SERIF, 24, 12, 12, 9, 10, 10, 9, ITALIC, 12, 14 }, 1.0f, 0,
          [] (TEngraverSettings& e) {
              e.staffSpace = 800;
              e.systemSpace = 1400;
          } },
        { "Jazz Lead Sheet", { SANS, 26, 12, 12, 9, 10, 11, 9, PLAIN, 16, 16 }, 0.9f, 0,
          [] (TEngraverSettings& e) {
              e.barsPerLine = 4;
              e.linesPerPage = 9;
              e.systemSpace = 1600;
              e.staffIndent = 0;
              e.beamLineUnits = 55;
          } },
        { "Large Print", { SERIF, 32, 16, 16, 12, 14, 14, 14, BOLD, 18, 18 }, 1.3f, 0,
          [] (TEngraverSettings& e) {
              e.barsPerLine = 2;
              e.linesPerPage = 4;
              e.staffSpace = 1000;
              e.systemSpace = 1800;
              e.barLineUnits = 16;
              e.stemLineUnits = 16;
              e.staffLineUnits = 16;
              e.legerLineUnits = 16;
              e.beamLineUnits = 60;
          } },
        { "Modern", { SANS, 22, 11, 11, 8, 9, 9, 8, PLAIN, 11, 12 }, 0.85f, 2,
          [] (TEngraverSettings& e) {
              e.systemSpace = 1000;
              e.staffIndent = 1200;
              e.barLineUnits = 10;
              e.stemLineUnits = 10;
              e.staffLineUnits = 10;
              e.legerLineUnits = 10;
              e.beamLineUnits = 45;
          } },
    };

    // A font of the style's family.
    TFontInfo Font (const TStyleFonts& fonts, int size, std::uint8_t style)
    {
        TFontInfo font;
        font.m_id = static_cast<std::int16_t> (GetFontId (fonts.family, false));
        font.m_size = static_cast<std::int16_t> (size);
        font.m_style = style;
        return font;
    }

    // Every font, engraver setting and spacing entry the style carries.
    void DressUp (CScore& score, const TShippedStyle& style)
    {
        const TStyleFonts& f = style.fonts;
        const TFontInfo titleFonts[] = { Font (f, f.title, BOLD), Font (f, f.instructions, ITALIC),
                                         Font (f, f.composer, PLAIN), Font (f, f.copyright, PLAIN) };
        for (int kind = 0; kind < CScore::NUM_TITLE_BLOCKS; ++kind)
        {
            TTextBlock block;
            score.GetTitleText (kind, block);
            block.m_fonts[kind] = titleFonts[kind];
            score.SetTitleText (kind, block);
        }
        for (int i = 0; i < 4; ++i)
        {
            THeaderFooter record;
            score.GetHeaderFooter (i, record);
            record.m_font = Font (f, f.headers, i < 2 ? ITALIC : PLAIN);
            if (i < 2)
                score.SetHeaderFooter (i, record);
            else
                score.SetFooter (i - 2, record);
        }
        TFontSet sets[CScore::NUM_FONT_SETS];
        score.GetFontSet (sets);
        for (const TStyleRole& role : kStyleRoles)
        {
            const juce::String name (role.name);
            TFontInfo font = Font (f, f.roles, PLAIN);
            if (name == "BarNumber")
                font = Font (f, f.barNumbers, f.barNumberStyle);
            else if (name == "Guitar")
                font = Font (f, f.chords, BOLD);
            else if (name == "Rehearsaltext")
                font = Font (f, f.rehearsal, BOLD);
            else if (name == "TrackName" || name == "TrackAbbr")
                font.m_style = BOLD;
            sets[score.m_fontType].m_fonts[role.slot] = font;
        }
        score.SetFontSets (sets, false);

        TEngraverSettings engraver;
        SetEngraverDefaults (engraver);
        style.engrave (engraver);
        score.m_engraver = engraver;
        SetNoteSpacingPreset (score.m_noteSpacing, style.spacingFactor, style.spacingPreset);
    }

    // The shipped file of a style, in the data tree the build puts beside
    // the program.
    juce::File ShippedStyle (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
            .getSiblingFile ("data")
            .getChildFile ("Kestrelbay/Staverly 5/Libraries/Score Styles")
            .getChildFile (name + ".xml");
    }

    class ShippedScoreStylesTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { SANS, SERIF };
        }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Each style file is the writer's document of its look; read into a new
// score it gives that score the look (the same document written back).
TEST_F (ShippedScoreStylesTest, EachStyleIsItsLookAndLoads)
{
    const juce::String writeTo = juce::SystemStats::getEnvironmentVariable ("STAVERLY_WRITE_SCORE_STYLES", {});
    for (const TShippedStyle& style : kShippedStyles)
    {
        CScore dressed;
        ScoreFixture::Build (dressed, 1, 2, 2, 1);
        DressUp (dressed, style);
        const std::unique_ptr<juce::XmlElement> written = WriteScoreStyle (dressed, dressed);

        if (writeTo.isNotEmpty())
        {
            const juce::File folder (writeTo);
            ASSERT_TRUE (folder.createDirectory());
            ASSERT_TRUE (written->writeTo (folder.getChildFile (juce::String (style.name) + ".xml")));
            continue;
        }

        const juce::File file = ShippedStyle (style.name);
        const auto shipped = CSafeXmlReader::ParseFile (file);
        ASSERT_NE (shipped, nullptr) << file.getFullPathName();
        EXPECT_TRUE (shipped->isEquivalentTo (written.get(), false)) << style.name << ": the file is not the look";

        CScore fresh;
        ScoreFixture::Build (fresh, 1, 2, 2, 1);
        ReadScoreStyle (fresh, *shipped, TStyleParts {});
        EXPECT_TRUE (WriteScoreStyle (fresh, fresh)->isEquivalentTo (written.get(), false)) << style.name;
        EXPECT_EQ (fresh.m_engraver.systemSpace, dressed.m_engraver.systemSpace) << style.name;
        EXPECT_EQ (fresh.GetActiveFont (TFontSet::BAR_NUM).m_size, style.fonts.barNumbers) << style.name;
    }
}
