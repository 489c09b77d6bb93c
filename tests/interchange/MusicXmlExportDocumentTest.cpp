// The MusicXML export's document frame: the declaration, DOCTYPE and line
// ends of the text, the header (work, identification, defaults), lengths in
// tenths and the child lookup every writer uses.

#include "model/score/CScore.h"
#include "model/score/TTextBlock.h"
#include "support/MusicXmlExportFixture.h"

#include <regex>

namespace
{
    using MusicXmlExportDocumentTest = MusicXmlExportFixture::Test;
    using MusicXmlExportFixture::ChildTags;
    using MusicXmlExportFixture::Children;
    using MusicXmlExportFixture::Descendants;
    using MusicXmlExportFixture::PartMeasure;
    using MusicXmlExportFixture::SchemaErrors;
    using MusicXmlExportFixture::TextAt;

    // The smallest full bar: with one division to a quarter, a whole note of duration 4 fills the
    // 4/4 measure. The header tests need some valid music but do not look at it.
    const juce::String ONE_BAR = "<measure number=\"1\"><attributes><divisions>1</divisions><time><beats>4</beats>"
                                 "<beat-type>4</beat-type></time></attributes><note><pitch><step>C</step><octave>4</octave>"
                                 "</pitch><duration>4</duration><type>whole</type></note></measure>";

    // Sets the first line of a title-page block.
    void SetBlock (CScore& score, int block, const juce::String& text)
    {
        // The record is read from the score first, so whatever else the block holds besides its
        // text lines is written back unchanged.
        TTextBlock record {};
        score.GetTitleText (block, record);
        SetScoreInfoText (record, 0, text);
        // Empties the other three lines, so the block's text is just the one given. An empty text
        // therefore leaves all four lines blank.
        for (int line = 1; line < 4; ++line)
            SetScoreInfoText (record, line, {});
        // The edits above touch only the local record; this call puts them into the score.
        score.SetTitleText (block, record);
    }
}

TEST_F (MusicXmlExportDocumentTest, TheTextHasTheDeclarationTheDoctypeAndCrLfLineEnds)
{
    ASSERT_EQ (ImportMeasures (ONE_BAR), 0);
    const juce::String text = ExportText();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<!DOCTYPE score-partwise PUBLIC "
                                  "\"-//Recordare//DTD MusicXML 3.0 Partwise//EN\""));
    // The identification directly follows the root tag because the imported bar has no title, so
    // no work element comes between.
    EXPECT_TRUE (text.contains (">\r\n\r\n<score-partwise version=\"3.0\">\r\n  <identification>"));
    // Every line ends with CR LF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1);
    // With each CR LF pair taken out, any CR still found would be a stray one; the check before it
    // does the same for LF.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\r'), -1);
    EXPECT_EQ (SchemaErrors (text), juce::String());
}

TEST_F (MusicXmlExportDocumentTest, TheHeaderWritesOnlyTheTitlePageTextsThatAreSet)
{
    struct TCase
    {
        const char* title;
        const char* composer;
        const char* instructions;
        const char* copyright;
        const char* tags;           // identification's children
        // Whether a work element is expected; only a title brings one.
        bool work;
    };
    const TCase cases[] = {
        { "", "", "", "", "encoding", false },
        { "Sonata", "", "", "", "encoding", true },
        { "", "Ann Composer", "Words by Bo", "(c) 2026", "creator creator rights encoding", false },
        { "", "", "", "(c) 2026", "rights encoding", false },
    };
    for (const TCase& c : cases)
    {
        ASSERT_EQ (ImportMeasures (ONE_BAR), 0);
        // The blocks are not in the order of the struct's fields: 1 holds the instructions, which
        // come out as the lyricist, and 2 the composer.
        SetBlock (*m_score, 0, c.title);
        SetBlock (*m_score, 1, c.instructions);
        SetBlock (*m_score, 2, c.composer);
        SetBlock (*m_score, 3, c.copyright);
        const auto root = Export();
        ASSERT_NE (root, nullptr);
        SCOPED_TRACE (c.tags);
        EXPECT_EQ (root->getChildByName ("work") != nullptr, c.work);
        if (c.work)
        {
            EXPECT_EQ (TextAt (*root, "work/work-title"), c.title);
        }
        auto* identification = root->getChildByName ("identification");
        ASSERT_NE (identification, nullptr);
        // Comparing the whole list of children also proves that an unset text leaves no empty
        // element behind.
        EXPECT_EQ (ChildTags (*identification), c.tags);
        const auto creators = Children (*identification, "creator");
        // Only the third case has two creators. The composer comes first although its block has
        // the higher number.
        if (creators.size() == 2)
        {
            EXPECT_EQ (creators[0]->getStringAttribute ("type"), "composer");
            EXPECT_EQ (creators[0]->getAllSubText(), c.composer);
            EXPECT_EQ (creators[1]->getStringAttribute ("type"), "lyricist");
            EXPECT_EQ (creators[1]->getAllSubText(), c.instructions);
        }
        // The root comes first in the document: work, identification, defaults, part-list, parts.
        EXPECT_TRUE (ChildTags (*root).endsWith ("identification defaults part-list part"));
    }
}

TEST_F (MusicXmlExportDocumentTest, TheEncodingNamesTheProgramTheDateAndWhatItSupports)
{
    ASSERT_EQ (ImportMeasures (ONE_BAR), 0);
    const auto root = Export();
    auto* encoding = root->getChildByName ("identification")->getChildByName ("encoding");
    EXPECT_EQ (TextAt (*encoding, "software"), "Staverly 5");
    // Only the form of the date is checked, as its value changes from day to day.
    EXPECT_TRUE (std::regex_match (TextAt (*encoding, "encoding-date").toStdString(), std::regex ("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    const auto supports = Children (*encoding, "supports");
    // Tells a reader that the line and page breaks in the file are meant to be used.
    ASSERT_EQ (supports.size(), 2u);
    EXPECT_EQ (supports[0]->getStringAttribute ("attribute"), "new-system");
    EXPECT_EQ (supports[1]->getStringAttribute ("attribute"), "new-page");
    for (auto* s : supports)
    {
        EXPECT_EQ (s->getStringAttribute ("element"), "print");
        EXPECT_EQ (s->getStringAttribute ("type"), "yes");
        EXPECT_EQ (s->getStringAttribute ("value"), "yes");
    }
}

TEST_F (MusicXmlExportDocumentTest, PageLayoutIsInTenthsAndSwapsForLandscape)
{
    struct TCase
    {
        bool landscape;
        int height;
        int width;
    };
    // 40 tenths are 6.35 mm, so an inch is 160 tenths: 11 inches give 1760, 8.5 give 1360 and the
    // half-inch margins 80.
    for (const TCase c : { TCase { false, 1760, 1360 }, TCase { true, 1360, 1760 } })
    {
        ASSERT_EQ (ImportMeasures (ONE_BAR), 0);
        // US Letter with margins of half an inch.
        m_score->m_paper = TPaper {};
        // Only the flag changes and the paper keeps its upright size, so the swap of height and
        // width has to come from the export.
        m_score->m_settings.landScape = c.landscape;
        const auto root = Export();
        auto* layout = root->getChildByName ("defaults")->getChildByName ("page-layout");
        ASSERT_NE (layout, nullptr);
        EXPECT_EQ (ChildTags (*layout), "page-height page-width page-margins");
        EXPECT_EQ (TextAt (*layout, "page-height"), juce::String (c.height));
        EXPECT_EQ (TextAt (*layout, "page-width"), juce::String (c.width));
        for (const char* margin : { "left-margin", "right-margin", "top-margin", "bottom-margin" })
            EXPECT_EQ (TextAt (*layout, margin), "80");
        auto* defaults = root->getChildByName ("defaults");
        EXPECT_EQ (ChildTags (*defaults), "scaling page-layout appearance music-font word-font lyric-font");
        EXPECT_EQ (TextAt (*defaults, "scaling/millimeters"), "6.35");
        EXPECT_EQ (TextAt (*defaults, "scaling/tenths"), "40");
    }
}

TEST_F (MusicXmlExportDocumentTest, AppearanceTakesTheEngraverSettings)
{
    ASSERT_EQ (ImportMeasures (ONE_BAR), 0);
    // 150 units become 20 tenths, a factor of 2/15, so the expected stem width is a whole number.
    m_score->m_engraver.stemLineUnits = 150;
    m_score->m_engraver.beamLineUnits = 50;
    m_score->m_engraver.beamGapUnits = 25;
    m_score->m_engraver.gracePct = 65;
    const auto root = Export();
    auto* appearance = root->getChildByName ("defaults")->getChildByName ("appearance");
    ASSERT_NE (appearance, nullptr);
    juce::StringArray types;
    for (auto* width : Children (*appearance, "line-width"))
        types.add (width->getStringAttribute ("type"));
    // The order counts here, because the next check takes the first entry for the stem.
    EXPECT_EQ (types.joinIntoString (","), "stem,beam,staff,leger,light barline,wedge,tuplet bracket");
    EXPECT_EQ (Children (*appearance, "line-width")[0]->getAllSubText(), "20");
    EXPECT_EQ (TextAt (*appearance, "note-size"), "65");
    // The beam distance: gap + thickness - 16 = 59 units.
    EXPECT_EQ (TextAt (*appearance, "distance"), "7.87");
}

TEST (MusicXmlExportLengths, LengthToTenthsIsWholeOrTwoDecimals)
{
    struct TCase
    {
        int length;
        const char* whole;
        const char* fractional;
    };
    // A length is multiplied by 2/15: 100 gives 13.33 and 150 exactly 20, written without decimals
    // in both forms. The whole form of -7, which is -0.93, is 0 and neither -1 nor -0.
    const TCase cases[] = {
        { 100, "13", "13.33" }, { 150, "20", "20" }, { -7, "0", "-0.93" },
        { 10200, "1360", "1360" }, { 13200, "1760", "1760" }, { 600, "80", "80" }, { 0, "0", "0" },
    };
    for (const TCase& c : cases)
    {
        EXPECT_EQ (CMusicXmlExport::LengthToTenths (c.length, true), c.whole) << c.length;
        EXPECT_EQ (CMusicXmlExport::LengthToTenths (c.length, false), c.fractional) << c.length;
    }
}

TEST (MusicXmlExportLengths, GetOrCreateChildFindsAChildIgnoringCase)
{
    juce::XmlElement measure ("measure");
    // The capital letter is deliberate: the lookup below asks for the name in lower case and must
    // return this element, not add a second one.
    auto* barline = measure.createNewChildElement ("Barline");
    measure.createNewChildElement ("note");
    EXPECT_EQ (GetOrCreateChild (measure, "barline"), barline);
    // Nothing matches, so a new child is added after the existing ones. The parent element owns
    // it, and the pointer is only for use while the parent lives.
    auto* made = GetOrCreateChild (measure, "print");
    EXPECT_EQ (made->getTagName(), "print");
    EXPECT_EQ (ChildTags (measure), "Barline note print");
    // An element made by the function itself is found again in another case, so repeated calls do
    // not pile up children.
    EXPECT_EQ (GetOrCreateChild (measure, "PRINT"), made);
}
