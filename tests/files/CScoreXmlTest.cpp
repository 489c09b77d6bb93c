#include "app/ProgramGlobals.h"
#include "platform/CSafeXmlReader.h"
#include "files/CScoreListsXml.h"
#include "files/CScoreXml.h"
#include "files/ScoreXmlFile.h"
#include "files/ScoreFileLinks.h"
#include "model/items/CTrkBar.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "support/RawItems.h"
#include "support/ReferenceScore.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    class ScoreXmlTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetProgramGlobals(); }
        void TearDown() override { ResetProgramGlobals(); }

        // The root written for a score.
        static std::unique_ptr<juce::XmlElement> Write (CScore& score)
        {
            auto root = std::make_unique<juce::XmlElement> ("Score");
            CScoreXml::WriteXml (score, *root);
            return root;
        }

        // A root parsed from text.
        static std::unique_ptr<juce::XmlElement> Parse (const juce::String& text)
        {
            return juce::XmlDocument::parse (text);
        }
    };

    // The tag names of the root's children in order.
    juce::StringArray ChildNames (const juce::XmlElement& root)
    {
        juce::StringArray names;
        for (const auto* child : root.getChildIterator())
            names.add (child->getTagName());
        return names;
    }
}

// The sections stand in the file order; optional ones appear only with
// content; the counts of a linear view are 1.
TEST_F (ScoreXmlTest, SectionOrder)
{
    CScore score;
    score.BuildStructure (2, 3, 0);
    auto root = Write (score);
    EXPECT_EQ (ChildNames (*root).joinIntoString (","),
               "Settings,Engraver,TitlePage,Tracks,Pages,Systems,Measures,TrackData,InstrumentName,Devices,NoteSpacing,AudioEngine");
    EXPECT_EQ (root->getStringAttribute ("numTracks"), "2");
    EXPECT_EQ (root->getStringAttribute ("numBars"), "3");

    const auto* data = root->getChildByName ("TrackData");
    ASSERT_EQ (data->getNumChildElements(), 2);
    EXPECT_EQ (data->getChildElement (1)->getStringAttribute ("number"), "1");
    EXPECT_EQ (data->getChildElement (0)->getNumChildElements(), 3);

    score.m_trackSets.push_back ({ "Empty", {} });
    score.m_trackSets.push_back ({ "Winds", { 4, 7 } });
    RawItems::TBytes gone = RawItems::Note (0, 0, 3);
    RawItems::SetDeleted (gone);
    RawItems::Fill (*score.m_pPageItems, { RawItems::Note (0, 0, 3), gone });
    score.m_pPageItems->SetCount (2);
    score.m_bLinearView = true;
    root = Write (score);
    EXPECT_EQ (ChildNames (*root).joinIntoString (","),
               "Settings,Engraver,TitlePage,Tracks,Pages,Systems,Measures,TrackData,PageItems,InstrumentName,Devices,TrackSets,NoteSpacing,AudioEngine");
    EXPECT_EQ (root->getStringAttribute ("numPages"), "1");
    EXPECT_EQ (root->getStringAttribute ("numLines"), "1");
    const auto* sets = root->getChildByName ("TrackSets");
    ASSERT_EQ (sets->getNumChildElements(), 1);
    EXPECT_EQ (sets->getChildElement (0)->getStringAttribute ("trackIDs"), "4,7");
    const auto* pageItems = root->getChildByName ("PageItems");
    EXPECT_EQ (pageItems->getStringAttribute ("numItems"), "1");
    EXPECT_EQ (pageItems->getNumChildElements(), 1);
}

// Counts size the arrays (tracks at most 128); sections are found without
// regard to case and their children matched by position.
TEST_F (ScoreXmlTest, ReadsByCountAndPosition)
{
    juce::String tracks;
    for (int i = 0; i < 200; ++i)
        tracks << "<Track/>";
    auto root = Parse ("<Score version=\"5.82\" numTracks=\"200\" numBars=\"1\"><TRACKS>" + tracks + "</TRACKS></Score>");
    CScore big;
    ASSERT_EQ (CScoreXml::ReadXml (big, *root), 0);
    EXPECT_EQ (big.GetNumTracks(), 128);

    // Track data whose "Track" children are numbered 1 then 0: the first
    // child fills track 0.
    CScore source;
    source.BuildStructure (2, 1, 0);
    RawItems::Fill (*source.GetTrkBar (1, 0)->GetItems(), { RawItems::Note (0, 0, 3) });
    auto written = Write (source);
    auto* data = written->getChildByName ("TrackData");
    auto* second = data->getChildElement (1);
    data->removeChildElement (second, false);
    data->insertChildElement (second, 0);

    CScore read;
    ASSERT_EQ (CScoreXml::ReadXml (read, *written), 0);
    EXPECT_EQ (RawItems::Records (*read.GetTrkBar (0, 0)->GetItems()).size(), 1u);
    EXPECT_EQ (RawItems::Records (*read.GetTrkBar (1, 0)->GetItems()).size(), 0u);

    // More measures stated than present: the extra ones are initialised.
    auto sparse = Parse ("<Score version=\"5.82\" numTracks=\"1\" numBars=\"3\" numLines=\"1\" numPages=\"1\"/>");
    CScore padded;
    ASSERT_EQ (CScoreXml::ReadXml (padded, *sparse), 0);
    EXPECT_EQ (padded.GetNumBars(), 3);
    EXPECT_EQ (padded.GetTrack (0)->GetNumTrkBars(), 3);

    // Counts no score can hold are refused.
    for (const char* text : { "<Score numBars=\"-3\"/>", "<Score numTracks=\"128\" numBars=\"30000\"/>",
                              "<Score numLines=\"40000\"/>" })
    {
        CScore refused;
        EXPECT_EQ (CScoreXml::ReadXml (refused, *Parse (text)), 3) << text;
    }
}

// Page items are rebuilt from "status": numItems bounds the children read,
// end-of-bar and non-item codes are skipped.
TEST_F (ScoreXmlTest, ReadsPageItems)
{
    CScore source;
    source.BuildStructure (1, 1, 0);
    RawItems::Fill (*source.m_pPageItems, { RawItems::Note (0, 0, 3), RawItems::Rest (0, 0, 2) });
    source.m_pPageItems->SetCount (2);
    auto root = Write (source);
    auto* list = root->getChildByName ("PageItems");
    ASSERT_NE (list, nullptr);
    list->createNewChildElement ("Stray")->setAttribute ("status", 255);
    list->createNewChildElement ("NoStatus");
    list->setAttribute ("numItems", 4);

    CScore read;
    ASSERT_EQ (CScoreXml::ReadXml (read, *root), 0);
    EXPECT_EQ (read.GetNumPageItems(), 2);

    list->setAttribute ("numItems", 1);
    CScore fewer;
    ASSERT_EQ (CScoreXml::ReadXml (fewer, *root), 0);
    EXPECT_EQ (fewer.GetNumPageItems(), 1);
}

// The settings section: flags by their first character, missing children
// leaving fields alone, the rules of old files, margins and film lines.
TEST_F (ScoreXmlTest, ReadsSettings)
{
    const char* text =
        "<Score version=\"5.10\">"
        "<settings framesOff=\"1\" showGrid=\"yes\" multiRestPct=\"70000\">"
        "<Printer name=\"A printer whose name is far longer than thirty-one bytes\"/>"
        "<Chords><major/><minor/><major7/><sus baseline=\"0\" scale=\"100\"/></Chords>"
        "<layout barsPerSystem=\"4\" barsEvenly=\"1\" maxBarsPerSystem=\"6\"/>"
        "<Paper margin=\"600 500 700 800\"/>"
        "<HollywoodLines lineWidth=\"0\"/>"
        "</settings></Score>";
    CScore score;
    score.m_printer.duplex = 3;
    ASSERT_EQ (CScoreXml::ReadXml (score, *Parse (text)), 0);
    const CScore::TSettings& s = score.m_settings;
    EXPECT_TRUE (s.showGrid);
    EXPECT_FALSE (s.showFrames);
    EXPECT_FALSE (s.grooveSymbols);
    EXPECT_EQ (s.multiRestPct, 4464);
    for (int c : score.m_voiceColors)
        EXPECT_EQ (c, 0);
    EXPECT_EQ (score.m_printer.duplex, 0);
    EXPECT_EQ (score.m_printer.name, "A printer whose name is far lon");
    EXPECT_EQ (s.chordBaseline[3], 1);
    EXPECT_EQ (s.chordScale[3], 80);
    EXPECT_FALSE (score.m_layout.barsPerSystem);
    EXPECT_TRUE (score.m_layout.barsEvenly);
    EXPECT_EQ (score.m_layout.barCount, 6);
    EXPECT_EQ (score.m_layout.lowerBarCount, 6);
    EXPECT_EQ (score.m_paper.leftMargin, 600);
    EXPECT_EQ (score.m_paper.topMargin, 500);
    EXPECT_EQ (score.m_paper.rightMargin, 700);
    EXPECT_EQ (score.m_paper.bottomMargin, 800);
    EXPECT_EQ (score.m_hollywood.lineWidth, 12);

    // From version 5.16 on a baseline of 0 stays.
    CScore newer;
    ASSERT_EQ (CScoreXml::ReadXml (newer, *Parse (juce::String (text).replace ("5.10", "5.16"))), 0);
    EXPECT_EQ (newer.m_settings.chordBaseline[3], 0);
    EXPECT_EQ (newer.m_settings.chordScale[3], 100);

    // Without "Chords" the legacy "framesOff" is not read.
    CScore noChords;
    noChords.m_settings.showFrames = true;
    ASSERT_EQ (CScoreXml::ReadXml (noChords, *Parse ("<Score><Settings framesOff=\"1\"/></Score>")), 0);
    EXPECT_TRUE (noChords.m_settings.showFrames);
}

// Title blocks: a line with a break fills the next line, which a missing
// later attribute empties again; the blocks' fonts go into the active set.
TEST_F (ScoreXmlTest, ReadsTitlePageAndFonts)
{
    juce::XmlElement root ("Score");
    auto* page = root.createNewChildElement ("TitlePage");
    auto* title = page->createNewChildElement ("Title");
    title->setAttribute ("line-1", "Sonata\nOp. 2");
    auto* composer = page->createNewChildElement ("Composer");
    composer->setAttribute ("line-1", "Someone");
    composer->setAttribute ("line-3", "Second\nThird\nFourth\nFifth");
    TFontInfo bold { 0, 14, 1, 0 };
    SetFontAttribute (*composer, "font-2", bold);
    for (int i = 0; i < 3; ++i)
        page->createNewChildElement ("Header")->setAttribute ("text", "Header " + juce::String (i));
    auto* settings = root.createNewChildElement ("Settings");
    settings->createNewChildElement ("Fonts")->setAttribute ("tempoFont", ",31,2");

    CScore score;
    const TFontInfo untouched = score.m_fontSets[0].m_fonts[0];
    ASSERT_EQ (CScoreXml::ReadXml (score, root), 0);
    EXPECT_EQ (GetScoreInfoText (score.m_titles[0], 0), "Sonata");
    EXPECT_EQ (GetScoreInfoText (score.m_titles[0], 1), "");
    EXPECT_EQ (GetScoreInfoText (score.m_titles[2], 2), "Second");
    EXPECT_EQ (GetScoreInfoText (score.m_titles[2], 3), "");   // "line-4" is missing
    EXPECT_EQ (score.m_headers[0].GetText(), "Header 0");
    EXPECT_EQ (score.m_headers[1].GetText(), "Header 1");
    EXPECT_EQ (score.m_fontSets[0].m_fonts[TFontSet::COMPOSER + 1].m_size, 14);
    EXPECT_EQ (score.m_fontSets[0].m_fonts[TFontSet::COMPOSER + 1].m_style, 1);
    EXPECT_EQ (score.m_fontSets[0].m_fonts[TFontSet::TEMPO].m_size, 31);
    EXPECT_EQ (score.m_fontSets[0].m_fonts[0].m_size, untouched.m_size);
}

// A text longer than its field is cut at 127 bytes, never inside a character.
TEST_F (ScoreXmlTest, TextFieldsAreCut)
{
    TTextBlock block;
    SetScoreInfoText (block, 0, juce::String::repeatedString ("a", 200));
    EXPECT_EQ (GetScoreInfoText (block, 0).length(), 127);
    SetScoreInfoText (block, 0, juce::String::repeatedString ("a", 126) + juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_EQ (GetScoreInfoText (block, 0), juce::String::repeatedString ("a", 126));
    SetScoreInfoText (block, 4, "ignored");
    EXPECT_EQ (GetScoreInfoText (block, 4), "");

    THeaderFooter footer;
    footer.SetText (juce::String::repeatedString ("b", 300));
    EXPECT_EQ (footer.GetText().length(), 127);
}

// Engraver settings of old files, devices written once per port, track sets
// named by position and counted ones skipped.
TEST_F (ScoreXmlTest, ListsAndDevices)
{
    CScore ports;
    ports.BuildStructure (3, 1, 0);
    const int portIds[3] = { 2, 2, 0 };
    for (int t = 0; t < 3; ++t)
        for (TTrackVoice& voice : ports.GetTrack (t)->m_voices)
            voice.deviceId = portIds[t];
    auto root = Write (ports);
    const auto* devices = root->getChildByName ("Devices");
    EXPECT_EQ (devices->getStringAttribute ("numItems"), "2");
    EXPECT_EQ (devices->getChildElement (0)->getStringAttribute ("ID"), "2");
    EXPECT_EQ (devices->getChildElement (1)->getStringAttribute ("ID"), "0");

    const char* text =
        "<Score version=\"%\" numTracks=\"1\" numBars=\"1\">"
        "<Engraver tieXOffset=\"0\" tieYOffset=\"0\"/>"
        "<TrackSets><Set count=\"1\" trackIDs=\"3\"/><Set count=\"0\" name=\"none\"/><Set count=\"2\" trackIDs=\"5,6,7\"/><Set/></TrackSets>"
        "</Score>";
    CScore old;
    ASSERT_EQ (CScoreXml::ReadXml (old, *Parse (juce::String (text).replace ("%", "5.4"))), 0);
    EXPECT_EQ (old.m_engraver.tieXOffset, 20);
    EXPECT_EQ (old.m_engraver.tieYOffset, 20);
    ASSERT_EQ (old.m_trackSets.size(), 2u);
    EXPECT_EQ (old.m_trackSets[0].name, "Track Set 1");
    EXPECT_EQ (old.m_trackSets[1].name, "Track Set 3");
    EXPECT_EQ (old.m_trackSets[1].trackIds, (std::vector<std::int32_t> { 5, 6 }));

    CScore newer;
    ASSERT_EQ (CScoreXml::ReadXml (newer, *Parse (juce::String (text).replace ("%", "5.5"))), 0);
    EXPECT_EQ (newer.m_engraver.tieXOffset, 0);
}

// Devices are re-bound on this machine: plug-ins by name, MIDI outputs by
// name, the default device for unknown ports, the players kept.
TEST_F (ScoreXmlTest, RebindsDevices)
{
    gScoreFileLinks.findPluginByName = [] (const juce::String& name) { return name == "Synth" ? 3 : -1; };
    gScoreFileLinks.findMidiOutputByName = [] (const juce::String& name) { return name == "Port A" ? 9 : -1; };
    gScoreFileLinks.getDefaultDevice = [] { return 4; };

    struct TCase
    {
        int oldPort;
        const char* name;
        int expected;
    };
    const TCase cases[] = {
        // An audio node keeps the node the track was read with (3100 - 3000).
        { 2500, "Synth", 2003 }, { 3100, "Synth", 3100 }, { 5, "Unknown", 4 },
        { 1, "Unknown", 1 }, { 7, "Port A", 9 }, { 6, "", 0 },
    };
    for (const TCase& c : cases)
    {
        CScore source;
        source.BuildStructure (1, 1, 0);
        for (TTrackVoice& voice : source.GetTrack (0)->m_voices)
        {
            voice.deviceId = c.oldPort;
            voice.pluginIndex = 0;
        }
        auto root = Write (source);
        root->getChildByName ("Devices")->getChildElement (0)->setAttribute ("Name", c.name);
        CScore read;
        ASSERT_EQ (CScoreXml::ReadXml (read, *root), 0);
        EXPECT_EQ (read.GetTrack (0)->m_voices[0].deviceId, c.expected) << c.oldPort << " " << c.name;
    }
}

// With the program's own link, a port this machine does not know becomes
// the "DefaultDevice" preference.
TEST_F (ScoreXmlTest, UnknownPortsTakeTheDefaultDevicePreference)
{
    gPrefs.m_defaultDevice = 6;
    CScore source;
    source.BuildStructure (1, 1, 0);
    for (TTrackVoice& voice : source.GetTrack (0)->m_voices)
        voice.deviceId = 5;
    auto root = Write (source);
    root->getChildByName ("Devices")->getChildElement (0)->setAttribute ("Name", "Nowhere");
    CScore read;
    ASSERT_EQ (CScoreXml::ReadXml (read, *root), 0);
    EXPECT_EQ (read.GetTrack (0)->m_voices[0].deviceId, 6);
}

// A file whose tracks all leave out bar numbers gets them on the first track.
TEST_F (ScoreXmlTest, FirstTrackDrawsBarNumbers)
{
    CScore source;
    source.BuildStructure (2, 1, 0);
    for (int t = 0; t < 2; ++t)
        source.GetTrack (t)->m_staffFlags2 &= static_cast<std::uint8_t> (~0x10);
    auto root = Write (source);
    CScore read;
    ASSERT_EQ (CScoreXml::ReadXml (read, *root), 0);
    EXPECT_NE (read.GetTrack (0)->m_staffFlags2 & 0x10, 0);
    EXPECT_EQ (read.GetTrack (1)->m_staffFlags2 & 0x10, 0);
}


namespace
{
    // A document read from its text both ways: the whole tree, and the
    // reader that takes the track-bars as they come. The codes and, when
    // read, the scores (as their saved texts) are the same.
    void ExpectStreamReadsAsTree (const juce::String& text, const char* name)
    {
        SCOPED_TRACE (name);
        const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());

        CScore fromTree;
        const std::unique_ptr<juce::XmlElement> root = CSafeXmlReader::Parse (bytes);
        const TErrorCode treeCode = root != nullptr ? CScoreXml::ReadXml (fromTree, *root) : ERROR_INVALID_FILE;

        CScore fromStream;
        juce::MemoryInputStream input (bytes, false);
        CSafeXmlReader reader (input, static_cast<juce::int64> (bytes.getSize()));
        ASSERT_TRUE (reader.NextChild());
        const juce::XmlElement head (reader.Current());
        reader.EnterCurrent();
        const TErrorCode streamCode = CScoreXml::ReadXml (fromStream, reader, head);

        EXPECT_EQ (streamCode, treeCode);
        if (treeCode == ERROR_NONE && streamCode == ERROR_NONE)
        {
            EXPECT_TRUE (WriteScoreXmlText (fromStream) == WriteScoreXmlText (fromTree));
        }
    }
}

// The track-bars read as they come give the score the whole tree gives, for
// the program's own files and for files whose track data holds stray text,
// more or fewer tracks and track-bars than the counts, an empty track, a
// second track data section, or sections the head needs only after the
// track data; a text refused after the track data refuses the file.
TEST_F (ScoreXmlTest, StreamedTrackDataReadsAsTheTree)
{
    CScore built;
    ReferenceScore::Build (built);
    const juce::String text = WriteScoreXmlText (built);
    ResetProgramGlobals();

    // The document changed through the framework's tree.
    const auto changed = [&text] (const std::function<void (juce::XmlElement&, juce::XmlElement&)>& change) {
        std::unique_ptr<juce::XmlElement> root = juce::parseXML (text);
        change (*root, *root->getChildByName ("TrackData"));
        return root->toString();
    };

    ExpectStreamReadsAsTree (text, "as written");
    ExpectStreamReadsAsTree (changed ([] (juce::XmlElement&, juce::XmlElement& data) {
        data.prependChildElement (juce::XmlElement::createTextElement ("stray"));
        data.getChildElement (2)->insertChildElement (juce::XmlElement::createTextElement ("stray"), 1);
    }), "stray text among tracks and track-bars");
    ExpectStreamReadsAsTree (changed ([] (juce::XmlElement&, juce::XmlElement& data) {
        data.getChildElement (0)->createNewChildElement ("TrkBar")->setAttribute ("extra", 1);
        data.createNewChildElement ("Track")->createNewChildElement ("TrkBar");
    }), "a track-bar and a track more than the counts");
    ExpectStreamReadsAsTree (changed ([] (juce::XmlElement& root, juce::XmlElement& data) {
        data.getChildElement (1)->deleteAllChildElements();
        data.getChildElement (2)->removeChildElement (data.getChildElement (2)->getChildElement (4), true);
        root.setAttribute ("numTracks", 5);
    }), "an empty track, a short one and tracks missing");
    ExpectStreamReadsAsTree (changed ([] (juce::XmlElement& root, juce::XmlElement& data) {
        root.addChildElement (new juce::XmlElement (data));
        data.deleteAllChildElements();
    }), "an empty track data section before a full one");
    ExpectStreamReadsAsTree (changed ([] (juce::XmlElement& root, juce::XmlElement&) {
        juce::XmlElement* settings = root.getChildByName ("Settings");
        root.removeChildElement (settings, false);
        root.addChildElement (settings);
    }), "settings after the track data");
    ExpectStreamReadsAsTree (changed ([] (juce::XmlElement& root, juce::XmlElement& data) {
        root.removeChildElement (&data, false);
        root.prependChildElement (&data);
    }), "track data first");
    ExpectStreamReadsAsTree (text.replace ("</Score>", "<Broken></Score>"), "refused after the track data");
    ExpectStreamReadsAsTree (text.replace ("<Measures>", "<Measures>&#1;"), "control character before the track data");
}

// "Images": a picture that no item uses writes numItems="0" and no
// "Image"; reading replaces the score's pictures by those of the first
// "numItems" children, a PNG read back at its size and bytes that form no
// picture kept with an empty one; a score opened for preview reads none.
TEST_F (ScoreXmlTest, ImagesSection)
{
    CScore score;
    score.BuildStructure (1, 1, 0);
    auto root = Write (score);
    EXPECT_EQ (root->getChildByName ("Images"), nullptr);
    score.m_images.push_back ({ juce::Image (juce::Image::RGB, 3, 2, true), 4 });
    root = Write (score);
    const auto* images = root->getChildByName ("Images");
    ASSERT_NE (images, nullptr);
    EXPECT_EQ (images->getStringAttribute ("numItems"), "0");
    EXPECT_EQ (images->getNumChildElements(), 0);

    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, 5, 7, true), png));
    juce::MemoryBlock junk ("abc", 3);
    const juce::String text = "<Score><Images numItems=\"2\"><Image uniqueId=\"3\" data=\""
                              + png.getMemoryBlock().toBase64Encoding() + "\"/><Image uniqueId=\"9\" data=\""
                              + junk.toBase64Encoding() + "\"/><Image uniqueId=\"12\" data=\"\"/></Images></Score>";
    auto read = Parse (text);
    CScoreListsXml::ReadImages (score, *read);
    ASSERT_EQ (score.m_images.size(), 2u);
    EXPECT_EQ (score.m_images[0].uniqueId, 3);
    EXPECT_EQ (score.m_images[0].picture.getWidth(), 5);
    EXPECT_EQ (score.m_images[0].picture.getHeight(), 7);
    EXPECT_EQ (score.m_images[1].uniqueId, 9);
    EXPECT_FALSE (score.m_images[1].picture.isValid());

    gPreviewOpen = true;
    CScoreListsXml::ReadImages (score, *Parse ("<Score/>"));
    EXPECT_EQ (score.m_images.size(), 2u);
    gPreviewOpen = false;
    CScoreListsXml::ReadImages (score, *Parse ("<Score/>"));
    EXPECT_TRUE (score.m_images.empty());
}
