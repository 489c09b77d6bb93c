// The parts list in the score file: "ActiveParts" is written only with a
// parts list, a part reads back what it wrote (both bar counts per system
// included), zero-size fonts come from the score, and names and track lists
// too long for the record are cut without writing past it.

#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "model/score/TPart.h"
#include "render/FontTable.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    class PartRecordTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // The score's "ActiveParts" written into a fresh root.
        static std::unique_ptr<juce::XmlElement> WriteRoot (const CScore& score)
        {
            auto root = std::make_unique<juce::XmlElement> ("Score");
            score.WriteActiveParts (*root);
            return root;
        }

        // A root holding one "part" element parsed from text.
        static std::unique_ptr<juce::XmlElement> RootWithPart (const juce::String& part)
        {
            return juce::parseXML ("<Score><ActiveParts><barNumber/>" + part + "</ActiveParts></Score>");
        }

        // The first record read back from a root.
        TPart ReadFirst (const juce::XmlElement& root)
        {
            CScore score;
            score.ReadActiveParts (root);
            EXPECT_NE (score.m_pParts, nullptr);
            return score.m_pParts != nullptr && ! score.m_pParts->empty() ? score.m_pParts->front() : TPart {};
        }
    };
}

// No list writes nothing; an empty list writes the element with only the
// bar-number settings.
TEST_F (PartRecordTest, ActivePartsOnlyWithAList)
{
    CScore score;
    EXPECT_EQ (WriteRoot (score)->getNumChildElements(), 0);

    score.m_pParts = std::make_unique<TPartList>();
    const auto root = WriteRoot (score);
    const juce::XmlElement* active = root->getChildByName ("ActiveParts");
    ASSERT_NE (active, nullptr);
    ASSERT_EQ (active->getNumChildElements(), 1);
    EXPECT_EQ (active->getChildElement (0)->getTagName(), "barNumber");
    // Defaults of the part bar numbers: only the flags that are set.
    EXPECT_EQ (active->getChildElement (0)->getIntAttribute ("showAtStart"), 1);
    EXPECT_FALSE (active->getChildElement (0)->hasAttribute ("always"));
}

// The name keeps at most 63 bytes and never half a character.
TEST_F (PartRecordTest, NameIsCutOnACharacterBoundary)
{
    struct TCase
    {
        juce::String name;
        int bytes;
    };
    const juce::String e = juce::String::fromUTF8 ("\xC3\xA9");   // two bytes
    const TCase cases[] = {
        { juce::String::repeatedString ("a", 70), 63 },
        { juce::String::repeatedString ("a", 62) + e + "z", 62 },   // é would end at byte 64
        { juce::String::repeatedString ("a", 61) + e + "z", 63 },
        { "Flute", 5 },
    };
    for (const TCase& c : cases)
    {
        juce::XmlElement part ("part");
        part.setAttribute ("name", c.name);
        const auto root = RootWithPart (part.toString (juce::XmlElement::TextFormat().withoutHeader()));
        const TPart read = ReadFirst (*root);
        EXPECT_EQ (static_cast<int> (std::strlen (read.name)), c.bytes) << c.name;
        EXPECT_TRUE (c.name.startsWith (read.GetName())) << c.name;
    }

    // The printer name keeps 31 bytes the same way.
    const auto root = RootWithPart ("<part><page><Printer name=\"" + juce::String::repeatedString ("p", 30) + e + "\"/></page></part>");
    EXPECT_EQ (ReadFirst (*root).GetPrinterName(), juce::String::repeatedString ("p", 30));
}

// Fonts of size 0 come from the score's title blocks, headers, footers and
// instrument-name font; a font with a size keeps its own.
TEST_F (PartRecordTest, ZeroSizeFontsComeFromTheScore)
{
    CScore score;
    score.m_titles[2].m_fonts[1] = { 3, 19, 1, 0 };
    score.m_footers[1].m_font = { 2, 9, 0, 0 };
    score.m_pParts = std::make_unique<TPartList> (1);
    TPart& written = score.m_pParts->front();
    written.titleItems[2].fonts[0] = { 4, 0, 0, 0 };
    written.titleItems[0].fonts[0] = { 5, 30, 2, 0 };
    const auto root = WriteRoot (score);

    CScore reader;
    reader.m_titles[2].m_fonts[0] = { 6, 17, 0, 0 };
    reader.m_titles[2].m_fonts[1] = { 3, 19, 1, 0 };
    reader.m_footers[1].m_font = { 2, 9, 0, 0 };
    reader.ReadActiveParts (*root);
    ASSERT_EQ (reader.CountParts(), 1);
    const TPart& read = reader.m_pParts->front();
    EXPECT_EQ (read.titleItems[2].fonts[0].m_size, 17);
    EXPECT_EQ (read.titleItems[2].fonts[1].m_size, 19);
    EXPECT_EQ (read.titleItems[2].fonts[1].m_style, 1);
    EXPECT_EQ (read.titleItems[0].fonts[0].m_size, 30);
    EXPECT_EQ (read.titleItems[0].fonts[0].m_style, 2);
    EXPECT_EQ (read.headerItems[3].font.m_size, 9);
    EXPECT_EQ (read.instrumentItems[1].font.m_size, reader.GetActiveFont (TFontSet::INSTRUMENT).m_size);
}

// A part with settings away from the defaults (and fonts of their own)
// writes, reads and writes the same text; both bar counts per system are
// kept apart.
TEST_F (PartRecordTest, WriteReadWriteIsIdentical)
{
    CScore score;
    score.m_pParts = std::make_unique<TPartList> (2);
    TPart& part = score.m_pParts->front();
    part.SetName ("Violin I");
    part.SetPrinterName ("Office");
    part.duplex = 1;
    part.sizeIndex = 3;
    part.scale = 90;
    part.source = 2;
    part.topMargin = 420;
    part.rightMargin = 480;
    part.marginType = 1;
    part.landScape = 1;
    part.minBarsPerSystem = 3;
    part.maxBarsPerSystem = 7;
    part.numTracks = 2;
    part.tracks[0].trackId = 11;
    part.tracks[1].trackId = 12;
    part.tracks[1].divisiType = 2;
    part.tracks[1].diviSelection[7] = 5;
    part.tracks[1].unisonType[0] = 1;   // as "voiceTable" reads it
    part.tracks[1].unisonType[9] = 4;
    part.titleItems[1].x = -30;
    part.headerItems[2].y = 44;
    // Every font has a size, so reading fills none of them.
    for (auto& item : part.titleItems)
        for (auto& font : item.fonts)
            font = { 1, 12, 0, 0 };
    for (auto& item : part.headerItems)
        item.font = { 2, 10, 1, 0 };
    for (auto& item : part.instrumentItems)
        item.font = { 3, 11, 2, 0 };
    score.m_pParts->back() = part;
    score.m_partBarNumber.interval = 5;
    const juce::String first = WriteRoot (score)->toString();

    CScore reader;
    reader.ReadActiveParts (*juce::parseXML (first));
    ASSERT_EQ (reader.CountParts(), 2);
    const TPart& read = reader.m_pParts->front();
    EXPECT_EQ (read.minBarsPerSystem, 3);
    EXPECT_EQ (read.maxBarsPerSystem, 7);
    EXPECT_EQ (read.GetPrinterName(), "Office");
    EXPECT_EQ (read.scale, 90);
    EXPECT_EQ (read.rightMargin, 480);
    EXPECT_EQ (read.numTracks, 2);
    EXPECT_EQ (read.tracks[1].diviSelection[7], 5);
    EXPECT_EQ (reader.m_partBarNumber.interval, 5);
    EXPECT_EQ (WriteRoot (reader)->toString(), first);
}

// Missing attributes: margins, margin type, printer scale and source keep
// their values, the rest reads 0; an older layout with one bar count per
// system gives it to both.
TEST_F (PartRecordTest, MissingAttributes)
{
    const auto root = RootWithPart ("<part><staff/><layout maxBarsPerSystem=\"6\"/><page><Printer/></page></part>");
    const TPart read = ReadFirst (*root);
    EXPECT_EQ (read.minBarsPerSystem, 6);
    EXPECT_EQ (read.maxBarsPerSystem, 6);
    EXPECT_EQ (read.minMulti, 0);
    EXPECT_EQ (read.size, 0);
    EXPECT_EQ (read.width, 0);
    EXPECT_EQ (read.topMargin, 600);
    EXPECT_EQ (read.marginType, 0);
    EXPECT_EQ (read.scale, 0);    // a part not made for a track keeps its 0
    EXPECT_EQ (read.GetName(), "");
    // Without "tracks" the default entry stays.
    EXPECT_EQ (read.numTracks, 1);
    EXPECT_EQ (read.tracks[0].trackId, TPartTrack::NO_TRACK);
}

// "voiceTable" makes the first unison type of every entry read 1; without it
// the values stay as filed.
TEST_F (PartRecordTest, VoiceTableSetsTheFirstUnisonType)
{
    const juce::String tracks = "<tracks><track trackId=\"4\" unisonType=\"0,5\"/><track trackId=\"7\" unisonType=\"3\"/></tracks>";
    const TPart withTable = ReadFirst (*RootWithPart ("<part><voiceTable values=\"0,0,0,0,0,0,0,0\"/>" + tracks + "</part>"));
    ASSERT_EQ (withTable.numTracks, 2);
    EXPECT_EQ (withTable.tracks[0].unisonType[0], 1);
    EXPECT_EQ (withTable.tracks[0].unisonType[1], 5);
    EXPECT_EQ (withTable.tracks[1].unisonType[0], 1);

    const TPart without = ReadFirst (*RootWithPart ("<part>" + tracks + "</part>"));
    EXPECT_EQ (without.tracks[0].unisonType[0], 0);
    EXPECT_EQ (without.tracks[1].unisonType[0], 3);
}

// A "tracks" element of nine children keeps the first eight; the record is
// never written past its eight entries.
TEST_F (PartRecordTest, NineTracksKeepEight)
{
    juce::String tracks;
    for (int i = 0; i < 9; ++i)
        tracks << "<track trackId=\"" << (20 + i) << "\" diviSelection=\"1,2,3,4,5,6,7,8,9\"/>";
    const TPart read = ReadFirst (*RootWithPart ("<part><tracks>" + tracks + "</tracks></part>"));
    EXPECT_EQ (read.numTracks, TPart::MAX_TRACKS);
    EXPECT_EQ (read.tracks[7].trackId, 27);
    EXPECT_EQ (read.tracks[7].diviSelection[7], 8);
}

// Tags are matched as written: the score's own "Tracks", "Engraver" and
// "NoteSpacing" moved into a part (a damaged file) are not the part's
// "tracks", "engraver" and "noteSpacing", and reading them stops nothing.
TEST_F (PartRecordTest, TagsDifferingOnlyInCaseAreOtherElements)
{
    const juce::String track = "<track trackId=\"4\"/>";
    const TPart read = ReadFirst (*RootWithPart ("<part><Tracks>" + track + track + "</Tracks>"
                                                 "<tracks>" + track + "</tracks>"
                                                 "<Engraver/><NoteSpacing/></part>"));
    EXPECT_EQ (read.numTracks, 1);
    EXPECT_EQ (read.tracks[0].trackId, 4);
}
