/*
 * Checks how a font map passes between memory and XML at three levels: a bare element, a file of
 * its own, and the settings of a score file. Entries hold a font as an id but are written with its
 * name, so the result of a read depends on gFontNames, which the fixture sets to a known list and
 * resets after each test. Expected entries are built by Entry and compared whole with the
 * operator== defined here.
 */
#include "app/ProgramGlobals.h"
#include "files/CScoreXml.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "prefs/FontMapFile.h"
#include "render/FontTable.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // Fonts with known ids: 0 Arial, 1 Times New Roman, 2 CorvaneU (the music font).
    class FontMapFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            gFontNames = { "Arial", "Times New Roman", "CorvaneU" };
            gFallbackFont = { 1, 10, 0, 0 };
            gMusicFont = { 2, 18, 0, 0 };
        }

        void TearDown() override { ResetProgramGlobals(); }

        // Supplies only an unused path; nothing exists there until a test creates a directory
        // under that name.
        juce::TemporaryFile m_folder;
    };

    // Compares the raw bytes, padding included, so a member that brings padding into the entry
    // could make equal entries differ.
    bool operator== (const TFontMapEntry& a, const TFontMapEntry& b)
    {
        return std::memcmp (&a, &b, sizeof (a)) == 0;
    }

    // The casts are needed because braces refuse to narrow an int. Symbol and offsets are signed,
    // the other fields unsigned.
    TFontMapEntry Entry (int symbol, int fontId, int size, int character, int x, int y)
    {
        return { static_cast<std::int16_t> (symbol), static_cast<std::uint16_t> (fontId), static_cast<std::uint16_t> (size),
                 static_cast<std::uint16_t> (character), static_cast<std::int16_t> (x), static_cast<std::int16_t> (y) };
    }
}

// Children with only a font name take their defaults from their positions;
// a missing or uninstalled name gives the music font; reading replaces.
TEST_F (FontMapFileTest, ReadingFillsDefaultsAndReplaces)
{
    const auto element = juce::parseXML ("<FontMap><character fontName=\"Arial\"/><x fontName=\"Nowhere\"/>"
                                         "<character fontName=\"Times New Roman\"/>"
                                         "<character symbol=\"7z\" fontSize=\"x\" fontChar=\"66000\" xOffset=\"-4\" yOffset=\"3\"/></FontMap>");
    // Five filler entries, so that a read which appended or left old entries behind would be seen
    // in the size.
    std::vector<TFontMapEntry> map (5, Entry (1, 1, 1, 1, 1, 1));
    ReadFontMap (map, *element);
    ASSERT_EQ (map.size(), 4u);
    // A missing symbol is 32 plus the child's position, counted over all children whatever their
    // tag: the "x" element takes 33 and the next one 34. A missing size is 24.
    EXPECT_TRUE (map[0] == Entry (32, 0, 24, 0, 0, 0));
    EXPECT_TRUE (map[1] == Entry (33, 2, 24, 0, 0, 0));
    EXPECT_TRUE (map[2] == Entry (34, 1, 24, 0, 0, 0));
    // A size that is present but not a number gives 0, not the default 24. The character 66000
    // becomes 66000 - 65536 = 464.
    EXPECT_TRUE (map[3] == Entry (7, 2, 0, 66000 & 0xFFFF, -4, 3)) << "leading digits, cut to 16 bits";
}

// Entries written and read back are the same, a negative symbol as its
// unsigned 16-bit value; a file with another root changes nothing.
TEST_F (FontMapFileTest, WritesAndReadsBackThroughAFile)
{
    // The symbol -2 is written as 65536 - 2 = 65534 and must come back as -2. The character 0xE050
    // lies above the signed 16-bit range and must stay positive.
    const std::vector<TFontMapEntry> map { Entry (-2, 0, 30, 0xE050, -12, 40), Entry (100, 2, 18, 65, 0, -1) };
    juce::XmlElement element ("FontMap");
    WriteFontMap (map, element);
    ASSERT_EQ (element.getNumChildElements(), 2);
    EXPECT_EQ (element.getChildElement (0)->getStringAttribute ("symbol"), "65534");
    EXPECT_EQ (element.getChildElement (0)->getStringAttribute ("fontName"), "Arial");
    EXPECT_EQ (element.getChildElement (0)->getAttributeName (0), "fontName");
    EXPECT_EQ (element.getChildElement (0)->getAttributeName (5), "yOffset");

    ASSERT_TRUE (m_folder.getFile().createDirectory());
    // Named without an extension: saving adds ".xml", and the file is looked for under that name.
    const juce::File file = m_folder.getFile().getChildFile ("Mine");
    ASSERT_TRUE (SaveFontMapFile (map, file));
    const juce::File written = m_folder.getFile().getChildFile ("Mine.xml");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_TRUE (written.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (written.loadFileAsString().contains ("DOCTYPE"));

    std::vector<TFontMapEntry> read (5);
    ASSERT_TRUE (LoadFontMapFile (read, written));
    ASSERT_EQ (read.size(), 2u);
    EXPECT_TRUE (read[0] == map[0]);
    EXPECT_TRUE (read[1] == map[1]);

    const juce::File lower = m_folder.getFile().getChildFile ("lower.xml");
    lower.replaceWithText ("<fontmap><character/></fontmap>");
    EXPECT_TRUE (LoadFontMapFile (read, lower)) << "the root matches ignoring case";
    EXPECT_EQ (read.size(), 1u);

    const juce::File other = m_folder.getFile().getChildFile ("other.xml");
    other.replaceWithText ("<NoteSpacing><character/></NoteSpacing>");
    EXPECT_FALSE (LoadFontMapFile (read, other));
    other.replaceWithText ("<FontMap><unclosed>");
    EXPECT_FALSE (LoadFontMapFile (read, other));
    // The one entry read from "lower.xml" is still there after both failed loads.
    EXPECT_EQ (read.size(), 1u);
}

// A score with a font map saves it under its settings and reopens with the
// same map; a score without one writes an empty "FontMap" as before.
TEST_F (FontMapFileTest, ScoreFileKeepsItsFontMap)
{
    CScore plain;
    plain.BuildStructure (1, 1, 0);
    juce::XmlElement plainRoot ("Score");
    CScoreXml::WriteXml (plain, plainRoot);
    // The element is expected even when the map is empty, with neither children nor attributes.
    const auto* emptyMap = plainRoot.getChildByName ("Settings")->getChildByName ("FontMap");
    ASSERT_NE (emptyMap, nullptr);
    EXPECT_EQ (emptyMap->getNumChildElements(), 0);
    EXPECT_EQ (emptyMap->getNumAttributes(), 0);

    CScore score;
    score.BuildStructure (1, 1, 0);
    // The two entries use different fonts, and one has a negative symbol, so both the font names
    // and the sign have to survive the score file.
    const std::vector<TFontMapEntry> map { Entry (57, 0, 20, 66, 3, -3), Entry (-7, 1, 22, 67, 0, 0) };
    score.SetFontMap (map);
    const juce::File folder = TestEnvironment::MakeTempFolder ("fontmapscore");
    const juce::File file = folder.getChildFile ("Mapped.stvx");
    ASSERT_EQ (WriteScoreFile (score, file), ERROR_NONE);

    CScore reopened;
    ASSERT_EQ (LoadScoreFile (reopened, file), ERROR_NONE);
    ASSERT_EQ (reopened.GetFontMap().size(), 2u);
    EXPECT_TRUE (reopened.GetFontMap()[0] == map[0]);
    EXPECT_TRUE (reopened.GetFontMap()[1] == map[1]);
}
