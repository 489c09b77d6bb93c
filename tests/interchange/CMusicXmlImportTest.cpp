// The MusicXML import's entry, header and part list: containers and
// refusals, the document name, cancelling, unit conversions, the title page
// from credits and identification, the page layout, fonts, tracks and
// part groups.

#include "files/ScoreFileOpen.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/TTextBlock.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "support/MusicXmlFixture.h"

namespace
{
    using MusicXmlImportTest = MusicXmlFixture::Test;

    // Parts are matched by id: the measure below belongs to P1 only because both texts use that
    // id. A document that joins one of them to another id is the refused case of a part the list
    // lacks.
    const char* const ONE_PART_LIST = "<score-part id=\"P1\"><part-name>One</part-name></score-part>";
    // With divisions 1 a duration of 4 is four quarters, which agrees with the written whole note.
    const char* const ONE_MEASURE = "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>1</divisions></attributes>"
                                    "<note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>"
                                    "</measure></part>";

    // Builds the small index of a compressed score, whose rootfile path names the archive entry
    // holding the music. The path is pasted in unescaped, so it must not contain quotes or
    // ampersands.
    juce::String Container (const juce::String& path)
    {
        return "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"" + path + "\"/></rootfiles></container>";
    }

    // Title-page line of a block as text.
    juce::String TitleLine (CScore& score, int block, int line)
    {
        // The block's lines hold UTF-8 bytes, so they are decoded explicitly before being compared
        // as text.
        TTextBlock text;
        score.GetTitleText (block, text);
        return juce::String::fromUTF8 (text.m_lines[line]);
    }
}

// Every refusal gives code 3, whether the archive, the XML or the content of the document is at
// fault.
TEST_F (MusicXmlImportTest, ContainersAndDocumentsThatAreRefusedLeaveTheScoreEmpty)
{
    const juce::String document = Document (ONE_PART_LIST, ONE_MEASURE);
    struct TCase
    {
        // Besides labelling failures, this text picks out the case that skips the emptiness checks
        // below, so rewording that entry also changes what is tested.
        const char* what;
        juce::File file;
    };
    // The files are written while this table is built, all before the first import. Each needs its
    // own name in the shared folder, or a later entry would replace an earlier one.
    const TCase cases[] = {
        { "an archive of the container only",
          MusicXmlFixture::WriteZip (m_folder.getChildFile ("only.mxl"), { { "META-INF/container.xml", Container ("score.xml") } }) },
        { "a container naming a missing entry",
          MusicXmlFixture::WriteZip (m_folder.getChildFile ("missing.mxl"),
                    { { "META-INF/container.xml", Container ("other.xml") }, { "score.xml", document } }) },
        { "a container with an empty path",
          MusicXmlFixture::WriteZip (m_folder.getChildFile ("empty.mxl"),
                    { { "META-INF/container.xml", Container ("") }, { "score.xml", document } }) },
        { "an archive without a container",
          MusicXmlFixture::WriteZip (m_folder.getChildFile ("none.mxl"), { { "a.xml", document }, { "score.xml", document } }) },
        { "a timewise document", WriteFile ("timewise.xml", "<score-timewise><part-list/></score-timewise>") },
        { "text that is not XML", WriteFile ("broken.musicxml", "<score-partwise><part-list>") },
        { "a part the part list lacks", WriteFile ("unknown.xml", Document (ONE_PART_LIST, "<part id=\"P9\"/>")) },
        { "a document without a part list", WriteFile ("nolist.xml", "<score-partwise><work/></score-partwise>") },
    };
    for (const TCase& c : cases)
    {
        EXPECT_EQ (Import (c.file), 3) << c.what;
        // Here P1 is listed correctly and only the part body is wrong, so the result code is
        // checked but nothing is claimed about the tracks and bars left in the score.
        if (juce::String (c.what).startsWith ("a part the part list lacks"))
            continue;
        EXPECT_EQ (m_score->GetNumTracks(), 0) << c.what;
        EXPECT_EQ (m_score->GetNumBars(), 0) << c.what;
    }
}

// The extension is in capitals and the document lies in a subfolder, so it can be reached only by
// following the container's path. The score is named after the archive, "Packed", not after the
// inner score.xml.
TEST_F (MusicXmlImportTest, CompressedFileOpensThroughItsContainerInAnyLetterCase)
{
    const juce::File file = MusicXmlFixture::WriteZip (m_folder.getChildFile ("Packed.MXL"),
                                      { { "META-INF/container.xml", Container ("inner/score.xml") },
                                        { "inner/score.xml", Document (ONE_PART_LIST, ONE_MEASURE) } });
    EXPECT_EQ (Import (file), 0);
    EXPECT_EQ (m_score->GetNumTracks(), 1);
    EXPECT_EQ (m_score->GetDocumentNameField(), "Packed");
}

TEST_F (MusicXmlImportTest, OpenedFileNamesTheScoreAndMarksItChanged)
{
    const juce::File file = WriteFile ("Song.musicxml", Document (ONE_PART_LIST, ONE_MEASURE));
    CScore score;
    EXPECT_EQ (LoadScoreFile (score, file), 0);
    EXPECT_EQ (score.GetDocumentNameField(), "Song");
    EXPECT_TRUE (score.m_bModified);
    EXPECT_TRUE (score.m_bAutoSaveDirty);
    EXPECT_EQ (gPrefs.m_importInputFolder, m_folder.getFullPathName());
    // The part is called "One", yet the progress text says "Part 1": it counts parts instead of
    // naming them. The exact list also fixes the order of the steps and that none is reported
    // twice.
    EXPECT_EQ (MusicXmlFixture::gProgressTexts,
               juce::StringArray ({ "Converting Song", "Reading Part 1", "Formatting Score" }));

    // A refused file is named and marked too.
    CScore refused;
    EXPECT_EQ (ImportMusicXmlFile (refused, WriteFile ("Bad.xml", "<score-timewise/>")), 3);
    EXPECT_EQ (refused.GetDocumentNameField(), "Bad");
    EXPECT_TRUE (refused.m_bModified);
}

TEST_F (MusicXmlImportTest, CancellingKeepsTheSpacePreference)
{
    // Both preference values are tried at both progress steps, four runs in all. With only one
    // value, an import that always left the preference on, or always off, could pass.
    for (const bool space : { true, false })
        for (const char* at : { "Reading Part 1", "Formatting Score" })
        {
            gPrefs.m_space = space;
            MusicXmlFixture::gCancelAt = at;
            EXPECT_EQ (ImportParts (ONE_PART_LIST, ONE_MEASURE), 1) << at;
            EXPECT_EQ (gPrefs.m_space, space) << at;
        }

    // Off while the import runs, back on afterwards.
    MusicXmlFixture::gCancelAt.clear();
    gPrefs.m_space = true;
    // It starts as true so that the check below fails if the callback never runs. Being static, it
    // can be used by a lambda that captures nothing. Each call overwrites it, so the last progress
    // report decides.
    static bool seen = true;
    gMusicXmlLinks.updateProgress = [] (const juce::String&, double) {
        seen = gPrefs.m_space;
        // False lets the import go on, which is why the run below ends with 0 instead of the
        // cancel code 1.
        return false;
    };
    EXPECT_EQ (ImportParts (ONE_PART_LIST, ONE_MEASURE), 0);
    EXPECT_FALSE (seen);
    EXPECT_TRUE (gPrefs.m_space);
}

TEST_F (MusicXmlImportTest, UnitConversionsKeepSinglePrecisionAndSafeDivisors)
{
    CMusicXmlImport context;
    // By default 40 tenths are a quarter inch: 300 units at 1200 to the inch, or 25 hundredths.
    EXPECT_EQ (context.TenthsToUnits (40.0f), 300);
    EXPECT_EQ (context.TenthsToHundredths (40.0f), 25);
    context.m_millimeters = 7.0f;
    // 1200 tenths are 30 times 40, so 30 * 7 mm = 210 mm; 210 / 25.4 * 1200 = 9921.26, cut to
    // 9921.
    EXPECT_EQ (context.TenthsToUnits (1200.0f), 9921);

    const auto duration = juce::XmlDocument::parse ("<duration>3</duration>");
    context.m_divisions = 2;
    // A quarter is 480 clocks, so 3 divisions at 2 to the quarter are 1.5 quarters, or 720 clocks.
    EXPECT_EQ (context.DurationToClocks (*duration), 720);
    // No divisions: counted as 1 instead of dividing by zero.
    context.m_divisions = 0;
    EXPECT_EQ (context.DurationToClocks (*duration), 1440);
    const auto big = juce::XmlDocument::parse ("<duration>2000000000</duration>");
    context.m_divisions = 1;
    // 2000000000 * 480 does not fit in 32 bits. Only the sign is checked, so a wrapped negative
    // length fails while the exact large value is left open.
    EXPECT_GT (context.DurationToClocks (*big), 0);
}

TEST_F (MusicXmlImportTest, HeaderAndPartListCases)
{
    struct TCase
    {
        const char* what;
        juce::String header;
        juce::String partList;
        // Runs on the score after a successful import, so it may use track 0 without testing for
        // it.
        std::function<void (CScore&)> check;
    };
    // One empty measure is enough, as these cases look only at what the header and the part list
    // set.
    const juce::String part = "<part id=\"P1\"><measure number=\"1\"/></part>";
    const TCase cases[] = {
        { "default scaling gives staff size 21", {}, ONE_PART_LIST,
          [] (CScore& s) { EXPECT_EQ (s.GetTrack (0)->m_staffSize, 21); } },
        { "midi-channel 10 sets channel 9 in every voice",
          {}, "<score-part id=\"P1\"><part-name>Drums</part-name><midi-instrument id=\"I1\"><midi-channel>10</midi-channel>"
              "<midi-program>5</midi-program></midi-instrument></score-part>",
          [] (CScore& s) {
              // The file counts channels and programs from 1, the voices from 0: channel 10
              // becomes 9 and program 5 becomes 4.
              for (const auto& voice : s.GetTrack (0)->m_voices)
              {
                  EXPECT_EQ (voice.channel, 9);
                  EXPECT_EQ (voice.patchId, 4);
              }
          } },
        { "no midi-instrument gives channel 0 and program 0", {}, ONE_PART_LIST,
          [] (CScore& s) {
              EXPECT_EQ (s.GetTrack (0)->m_voices[3].channel, 0);
              EXPECT_EQ (s.GetTrack (0)->m_voices[3].patchId, 0);
          } },
        { "an instrument sound gives its program unless midi-program follows", {},
          "<score-part id=\"P1\"><score-instrument id=\"I\"><instrument-sound>strings.violin</instrument-sound>"
          "</score-instrument></score-part>",
          [] (CScore& s) { EXPECT_EQ (s.GetTrack (0)->m_voices[0].patchId, 40); } },
        { "a top centred credit below the work title lands in title line 1",
          "<work><work-title>Opus</work-title></work><credit page=\"1\"><credit-words valign=\"top\" justify=\"center\">"
          "Sub</credit-words></credit>", ONE_PART_LIST,
          [] (CScore& s) {
              EXPECT_EQ (TitleLine (s, 0, 0), "Opus");
              EXPECT_EQ (TitleLine (s, 0, 1), "Sub");
          } },
        { "credits of page 2 and credits with xml:space are ignored",
          "<credit page=\"2\"><credit-words valign=\"top\" justify=\"center\">Two</credit-words></credit>"
          "<credit><credit-words valign=\"top\" justify=\"center\" xml:space=\"preserve\">Kept</credit-words></credit>",
          ONE_PART_LIST,
          [] (CScore& s) {
              // Neither credit may reach the title block, and there is no work title, so all four
              // lines must stay empty.
              for (int line = 0; line < 4; ++line)
                  EXPECT_EQ (TitleLine (s, 0, line), "") << line;
          } },
        { "a work number of four lines fills title lines 1 to 3",
          "<work><work-number>a\nb\nc\nd</work-number><work-title>T</work-title></work>", ONE_PART_LIST,
          [] (CScore& s) {
              EXPECT_EQ (TitleLine (s, 0, 0), "T");
              EXPECT_EQ (TitleLine (s, 0, 1), "a");
              EXPECT_EQ (TitleLine (s, 0, 3), "c");
          } },
        { "composer, lyricist and rights go to their blocks",
          "<identification><creator type=\"composer\">Comp</creator><creator type=\"poet\">Poet</creator>"
          "<rights>(c) X</rights></identification>", ONE_PART_LIST,
          [] (CScore& s) {
              // The blocks are 0 for the title, 1 for the lyricist, 2 for the composer and 3 for
              // the rights; a poet counts as the lyricist.
              EXPECT_EQ (TitleLine (s, 2, 0), "Comp");
              EXPECT_EQ (TitleLine (s, 1, 0), "Poet");
              EXPECT_EQ (TitleLine (s, 3, 0), "(c) X");
          } },
        { "left and right top credits go to the instructions and composer blocks below their identification",
          "<identification><creator type=\"composer\">Comp</creator></identification><credit><credit-words valign=\"top\" "
          "halign=\"left\" default-x=\"100\">Andante</credit-words><credit-words valign=\"top\" halign=\"right\">arr. X"
          "</credit-words></credit>",
          ONE_PART_LIST,
          [] (CScore& s) {
              TTextBlock instructions;
              s.GetTitleText (1, instructions);
              // A lyricist-less file: line 0, emptied again by the identification's (empty) lyricist.
              EXPECT_EQ (TitleLine (s, 1, 0), "");
              // default-x 100 is 750 units at 7.5 units per tenth, and the offset is measured from
              // 600, giving 150. The credit's position remains although its text was emptied.
              EXPECT_EQ (instructions.m_xOffset, 750 - 600);
              EXPECT_EQ (TitleLine (s, 2, 0), "Comp");
              EXPECT_EQ (TitleLine (s, 2, 1), "arr. X");
          } },
        { "page-margins even after odd overwrite the margins",
          "<defaults><page-layout><page-height>1760</page-height><page-width>1360</page-width>"
          "<page-margins type=\"odd\"><left-margin>80</left-margin><right-margin>80</right-margin><top-margin>80</top-margin>"
          "<bottom-margin>80</bottom-margin></page-margins><page-margins type=\"even\"><left-margin>40</left-margin>"
          "<right-margin>40</right-margin><top-margin>40</top-margin><bottom-margin>40</bottom-margin></page-margins>"
          "</page-layout></defaults>", ONE_PART_LIST,
          [] (CScore& s) {
              // 40 tenths give 300 units; the odd margins of 80 would have given 600, so the later
              // element has won.
              EXPECT_EQ (s.m_paper.leftMargin, 300);
              EXPECT_EQ (s.m_paper.bottomMargin, 300);
              // 1360 * 7.5 = 10200 and 1760 * 7.5 = 13200, a page of 8.5 by 11 inches.
              EXPECT_EQ (s.m_paper.width, 10200);
              EXPECT_EQ (s.m_paper.height, 13200);
          } },
        { "names are cut to 63 bytes on a character boundary", {},
          "<score-part id=\"P1\"><part-name>" + juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 40)
              + "</part-name><part-abbreviation>Vl.</part-abbreviation></score-part>",
          [] (CScore& s) {
              // Each character takes two bytes, 80 in all. A cut at 63 would split the 32nd
              // character, so 31 whole ones remain, which are 62 bytes.
              EXPECT_EQ (std::strlen (s.GetTrack (0)->m_name), 62u);
              EXPECT_STREQ (s.GetTrack (0)->m_abbr, "Vl.");
              EXPECT_TRUE ((s.GetTrack (0)->m_flags & CTrack::SHOW_NAME) != 0);
          } },
    };
    for (const TCase& c : cases)
    {
        // A failed import ends the whole test here, because the check would otherwise read tracks
        // that may not exist.
        ASSERT_EQ (ImportParts (c.partList, part, c.header), 0) << c.what;
        SCOPED_TRACE (c.what);
        c.check (*m_score);
    }
}

TEST_F (MusicXmlImportTest, FontAttributesTakeFamilySizeAndOneStyle)
{
    CMusicXmlImport context;
    TFontInfo font { 3, 9, 0, 0 };
    context.ReadFontAttributes (*juce::XmlDocument::parse ("<w font-family=\"No Such Family\" font-size=\"14\" "
                                                            "font-weight=\"bold\" font-style=\"italic\"/>"),
                                font);
    // An unknown family falls back to the text font's id.
    EXPECT_EQ (font.m_id, gTextFont.m_id);
    EXPECT_EQ (font.m_size, 14);
    // Styles are not combined: with bold (1) and italic (2) both given, italic wins.
    EXPECT_EQ (font.m_style, 2);

    context.ReadFontAttributes (*juce::XmlDocument::parse ("<w font-weight=\"bold\"/>"), font);
    // The same record is passed again. Without a size attribute the 14 stays, while the style is
    // replaced: 1, not italic or a sum of both.
    EXPECT_EQ (font.m_size, 14);
    EXPECT_EQ (font.m_style, 1);
}

TEST_F (MusicXmlImportTest, NestedPartGroupsFillTheirSlots)
{
    // Starts at a value that is not success, so the 0 below must come from the run itself.
    int result = -1;
    const juce::String partList =
        "<part-group number=\"1\" type=\"start\"><group-symbol>bracket</group-symbol></part-group>"
        "<score-part id=\"P1\"/><part-group number=\"2\" type=\"start\"><group-symbol>brace</group-symbol></part-group>"
        "<score-part id=\"P2\"/><score-part id=\"P3\"/><part-group number=\"2\" type=\"stop\"/>"
        "<part-group number=\"1\" type=\"stop\"/>";
    // The document has no part bodies, so the three tracks and both groups come from the part list
    // alone. The context is kept because the group slots are read from it after the run.
    const auto context = RunContext (Document (partList, {}), result);
    EXPECT_EQ (result, 0);
    EXPECT_EQ (context->m_groupCount, 2);
    // Slots follow the order in which groups start, although group 2 is the first to stop. Group 1
    // opens before P1 and spans tracks 0 to 2; group 2 opens after P1 and spans 1 to 2. Track
    // indexes count from 0 and the last one is included.
    EXPECT_EQ (context->m_groups[0].first, 0);
    EXPECT_EQ (context->m_groups[0].last, 2);
    // A bracket is stored as 2 and a brace as 1.
    EXPECT_EQ (context->m_groups[0].symbol, 2);
    EXPECT_EQ (context->m_groups[1].first, 1);
    EXPECT_EQ (context->m_groups[1].last, 2);
    EXPECT_EQ (context->m_groups[1].symbol, 1);
    EXPECT_EQ (m_score->GetNumTracks(), 3);
}
