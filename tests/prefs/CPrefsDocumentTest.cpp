// The "Prefs" document: every stored field comes back from a write and a
// read, missing and odd values read as the document's rules say, and the
// store keeps the tool-panel layout, the command keys and the palette keys.

#include "app/ProgramGlobals.h"
#include "model/score/CScoreNavigation.h"
#include "platform/CSystemFolders.h"
#include "platform/DataFolders.h"
#include "prefs/CPrefsDocument.h"
#include "prefs/PaletteKeyMaps.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    // Gives the tests a record at its defaults, a temp folder for its files and a fixed font list,
    // since the document stores fonts by family name and reads them back as ids.
    class CPrefsDocumentTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CSystemFolders::PointAt (TestEnvironment::MakeTempFolder ("prefsdoc"));
            SetProgramNames ("Kestrelbay", "Staverly 5");
            // A font's id is its place in this list, so "Times New Roman" is 2, "CorvaneU" 3 and
            // "Zz Serif" 4. The ids expected in the tests depend on this order.
            gFontNames = { "Aa Sans", "Liberation Sans", "Times New Roman", "CorvaneU", "Zz Serif" };
            gFallbackFont = { 2, 10, 0, 0 };
            gTextFont = gFallbackFont;
            gMusicFont = { 3, 18, 0, 0 };
            gPrefs.InitResourcePaths();
        }

        void TearDown() override { ResetProgramGlobals(); }

        // The record read from a document text over the defaults.
        static TPrefs ReadText (const juce::String& text)
        {
            TPrefs prefs = gPrefs;
            const auto xml = juce::parseXML (text);
            // ASSERT cannot be used in a function that returns a value, so the null has to be
            // tested again before the read.
            EXPECT_NE (xml, nullptr);
            if (xml != nullptr)
                CPrefsDocument::Read (prefs, *xml);
            return prefs;
        }

        // Every attribute of the element and its children changed to another
        // valid value: flags and 0/1 numbers swapped, other numbers up by 3,
        // texts lengthened, font families moved to another installed font.
        static void ChangeEveryValue (juce::XmlElement& element)
        {
            // Under "FontNames" an attribute without a hyphen is a family name, while those like
            // "Meter-size" and "Meter-face" hold numbers and take the general steps below.
            const bool fonts = element.hasTagName ("FontNames");
            for (int i = 0; i < element.getNumAttributes(); ++i)
            {
                const auto name = element.getAttributeName (i);
                const auto value = element.getAttributeValue (i);
                juce::String changed;
                // The named attributes come before the general steps, whose result would not
                // survive the read. A "MiddleC" of 2 raised by 3 would be 5, which reads back as
                // 2, and the two documents would no longer match.
                if (name == "MainWindowBounds")
                    changed = "5 6 700 500";
                else if (name == "VoiceColors")
                    changed = "1,2,3,4,5,6,7,8";
                else if (name == "DialogOpacity")
                    changed = "0.25";
                else if (name == "QuantizeIndex" || name == "MiddleC" || name == "StaccatoValue" || name == "TenutoValue")
                    changed = juce::String (value.getIntValue() == 2 ? 1 : 2);
                else if (fonts && ! name.contains ("-"))
                    changed = value == "Zz Serif" ? "Aa Sans" : "Zz Serif";
                else if (value == "0" || value == "1")
                    changed = value == "0" ? "1" : "0";
                else if (value.containsOnly ("-0123456789"))
                    changed = juce::String (value.getIntValue() + 3);
                else
                    changed = value + "/x";
                // The attribute exists already, so its value is replaced in place, and the count
                // and order the loop index relies on stay the same.
                element.setAttribute (name, changed);
            }
            for (auto* child : element.getChildIterator())
                ChangeEveryValue (*child);
        }
    };
}

// A document whose every value differs from the defaults reads into a
// record that writes the same document again, except the extraction
// percentage (each run starts at 0) and "Meter" (always the music font).
TEST_F (CPrefsDocumentTest, EveryStoredFieldSurvivesWriteAndRead)
{
    auto document = CPrefsDocument::Write (gPrefs);
    ChangeEveryValue (*document);
    // ChangeEveryValue has moved "Meter" to another font, which the record would not write back.
    // The three values are set to those of gMusicFont, "CorvaneU" at size 18, so that the final
    // comparison can hold.
    document->getChildByName ("FontNames")->setAttribute ("Meter", "CorvaneU");
    document->getChildByName ("FontNames")->setAttribute ("Meter-size", gMusicFont.m_size);
    document->getChildByName ("FontNames")->setAttribute ("Meter-face", 0);

    TPrefs prefs = gPrefs;
    CPrefsDocument::Read (prefs, *document);
    EXPECT_EQ (prefs.m_extractPercentage, 0);
    const auto again = CPrefsDocument::Write (prefs);
    // Changed only after the read, so that the read was given the altered percentage and had to
    // drop it.
    document->getChildByName ("Extract")->setAttribute ("Percentage", 0);
    // Comparing the texts checks names, order and values at once; a field that is written but not
    // read shows up here with its default value.
    EXPECT_EQ (again->toString(), document->toString());

    // The fields the issue names, seen in the record itself.
    EXPECT_EQ (prefs.m_dynamics[0], 33);
    // The expected numbers are the defaults raised by 3: 110 gives 113 here, 4 bars per line give
    // 7, and a text size of 10 gives 13.
    EXPECT_EQ (prefs.m_dynamics[15], 113);
    EXPECT_TRUE (prefs.m_staccato);
    EXPECT_TRUE (prefs.m_tenuto);
    EXPECT_EQ (prefs.m_engraver.barsPerLine, 7);
    EXPECT_EQ (prefs.m_fonts[PREF_FONT_BAR_TEXT].m_id, 4);
    EXPECT_EQ (prefs.m_fonts[PREF_FONT_BAR_TEXT].m_size, 13);
    EXPECT_EQ (prefs.m_musicFolder, gPrefs.m_musicFolder + "/x");
    EXPECT_EQ (prefs.m_mainWindowBounds, juce::Rectangle<int> (5, 6, 700, 500));
}

// Missing and odd values, each read over the defaults.
TEST_F (CPrefsDocumentTest, MissingAndOddValues)
{
    struct TCase
    {
        const char* what;
        const char* document;
        std::function<bool (const TPrefs&)> holds;
    };
    // Numbers above their limit are cut to it: a colour of 200 reads as 143, a quantize index of
    // 20 as 8, a middle C of 5 as 2. A short colour list such as "3,4" leaves the rest at 0, but a
    // list of zeros brings the default colours back. "ShowTimeCode" and "ShowTempo" count only
    // when "Playback" has a "Transport" child. "y" and "t" read as on.
    const TCase cases[] = {
        { "missing Version reads 0", "<Prefs/>", [] (const TPrefs& p) { return p.m_version == 0; } },
        { "missing window flags read on", "<Prefs IsFullScreen=\"0\"/>",
          [] (const TPrefs& p) { return ! p.m_isFullScreen && p.m_showBorder; } },
        { "missing bounds keep 0 0 1024 768", "<Prefs ShowBorder=\"0\"/>",
          [] (const TPrefs& p) { return p.m_mainWindowBounds == juce::Rectangle<int> (0, 0, 1024, 768) && ! p.m_showBorder; } },
        { "bounds of no size", "<Prefs MainWindowBounds=\"0 0 0 0\"/>",
          [] (const TPrefs& p) { return p.m_mainWindowBounds == juce::Rectangle<int> (0, 0, 1024, 768); } },
        { "Playback without Transport keeps both", "<Prefs><Playback ShowTimeCode=\"1\" ShowTempo=\"1\"/></Prefs>",
          [] (const TPrefs& p) { return ! p.m_showTimeCode && ! p.m_showTempo; } },
        { "Transport reads them, missing as off",
          "<Prefs><Playback ShowTempo=\"y\"><transport/></Playback></Prefs>",
          [] (const TPrefs& p) { return ! p.m_showTimeCode && p.m_showTempo; } },
        { "two voice colours", "<Prefs VoiceColors=\"3,4\"/>",
          [] (const TPrefs& p) { return p.m_voiceColors[0] == 3 && p.m_voiceColors[1] == 4 && p.m_voiceColors[2] == 0 && p.m_voiceColors[7] == 0; } },
        { "zero voice colours are the defaults", "<Prefs VoiceColors=\"0,0,0,0,0,0,0,0\"/>",
          [] (const TPrefs& p) { return p.m_voiceColors[1] == 5 && p.m_voiceColors[7] == 72; } },
        { "voice colour past the palette", "<Prefs VoiceColors=\"200,1\"/>",
          [] (const TPrefs& p) { return p.m_voiceColors[0] == 143; } },
        { "quantize and middle C within their tables",
          "<Prefs><Playback QuantizeIndex=\"20\" MiddleC=\"5\"/></Prefs>",
          [] (const TPrefs& p) { return p.m_quantizeIndex == 8 && p.m_middleC == 2; } },
        { "fonts: unknown family, size 0, Meter",
          "<Prefs><FontNames BarText=\"Not Installed\" Tempo-size=\"0\" Meter=\"Zz Serif\" Meter-size=\"9\"/></Prefs>",
          [] (const TPrefs& p) {
              // The unknown family gives id 2, that of the fallback font, and the size of 0 gives
              // 12. "Meter" stays at the music font's id 3 and size 18 whatever the document asks
              // for.
              return p.m_fonts[PREF_FONT_BAR_TEXT].m_id == 2 && p.m_fonts[PREF_FONT_TEMPO].m_size == 12
                     && p.m_fonts[PREF_FONT_METER].m_id == 3 && p.m_fonts[PREF_FONT_METER].m_size == 18;
          } },
        { "elements found ignoring case, missing ones keep",
          "<Prefs><AUTOFLAGS Beam=\"0\"/><record Tuplets=\"0\"><FILTER Notes=\"1\"/></record></Prefs>",
          [] (const TPrefs& p) { return ! p.m_beam && ! p.m_tuplets && p.m_filterNotes && p.m_space && p.m_oneVoice; } },
        { "step input", "<Prefs><StepInput StepVelocity=\"64\" StepEnterTypedPitch=\"1\" SplitStaves=\"t\"/></Prefs>",
          [] (const TPrefs& p) { return p.m_stepVelocity == 64 && p.m_stepEnterTypedPitch && p.m_splitStaves && p.m_stepDurationPct == 90; } },
        { "PathNames: folders keep, last device empties",
          "<Prefs><PathNames AudioExport=\"/a\"/></Prefs>",
          [] (const TPrefs& p) { return p.m_audioExport == "/a" && p.m_musicFolder == gPrefs.m_musicFolder && p.m_lastDevice.isEmpty(); } },
    };
    // Set to a text first, so that the empty device expected in the "PathNames" case must come
    // from the read.
    gPrefs.m_lastDevice = "Synth";
    for (const auto& c : cases)
        EXPECT_TRUE (c.holds (ReadText (c.document))) << c.what;
}

// Without a "Prefs" value nothing is read; with one, the record, the
// tool-panel layout, the command keys and the palette keys come back.
TEST_F (CPrefsDocumentTest, StoreKeepsLayoutAndKeys)
{
    InitPreferences();
    juce::XmlElement none ("ToolPanel");
    EXPECT_FALSE (gToolPanelLinks.getStoredLayout (none));
    EXPECT_FALSE (ReadPrefs());
    // A "Prefs" without a version would have read as 0, so 1284 shows that the record was left
    // alone.
    EXPECT_EQ (gPrefs.m_version, 1284);
    EXPECT_TRUE (gDynamicsKeys.isEmpty());

    gPrefs.m_extractPercentage = 40;
    gPrefs.m_dynamics[3] = 77;
    gToolPanelLayout = juce::parseXML ("<ToolPanel Version=\"2\"><Palette type=\"3\" open=\"1\"/></ToolPanel>");
    gKeyMappingsWriter = [] { return juce::parseXML ("<KEYMAPPINGS basedOnDefaults=\"1\"/>"); };
    // The Finale preset has '0' in the first dynamics slot where the default preset has '1', so
    // the key checked at the end tells the stored keys from the presets a read starts with.
    SetKeyPreset (KEY_PRESET_FINALE, 0);
    SavePreferences();
    // Saving leaves neither the layout nor the palette keys in memory, so what is found after the
    // next read comes from the file.
    EXPECT_EQ (gToolPanelLayout, nullptr);
    EXPECT_TRUE (gDynamicsKeys.isEmpty());

    // The record returns to its defaults and the store is opened again after the save, so the 77
    // below can come only from the file.
    ResetPrefs();
    gPrefs.InitResourcePaths();
    InitPreferences();
    ASSERT_TRUE (ReadPrefs());
    EXPECT_EQ (gPrefs.m_extractPercentage, 0);
    EXPECT_EQ (gPrefs.m_dynamics[3], 77);
    ASSERT_NE (gToolPanelLayout, nullptr);
    // The tag "x" has to be replaced along with the content, or the two texts could not be equal.
    juce::XmlElement copy ("x");
    EXPECT_TRUE (GetToolPanelLayout (copy));
    EXPECT_EQ (copy.toString(), gToolPanelLayout->toString());
    // A score opened without a layout of its own takes this one.
    juce::XmlElement forScore ("ToolPanel");
    ASSERT_NE (gToolPanelLinks.getStoredLayout, nullptr);
    EXPECT_TRUE (gToolPanelLinks.getStoredLayout (forScore));
    EXPECT_EQ (forScore.toString(), gToolPanelLayout->toString());
    EXPECT_EQ (gDynamicsKeys[0], juce::KeyPress ('0', 0, '0'));   // the Finale preset came back
    const auto document = ReadPrefsDocument();
    juce::StringArray children;
    for (auto* child : document->getChildIterator())
        children.add (child->getTagName());
    // The arrays are compared in order, so this fixes the place of each element as well as its
    // presence.
    EXPECT_EQ (children, juce::StringArray ({ "AutoFlags", "Playback", "Record", "StepInput", "Libraries", "Engraver",
                                              "FontNames", "PathNames", "Extract", "ToolPanel", "KEYMAPPINGS",
                                              "MetaKeys" }));
}
