// Score style files written and read back through the chooser and the
// style dialog's seams in a temporary folder: the fonts of every kind, the
// engraver settings and the family come back and one Undo takes the load
// back; the Bravura family without the text fonts; files that change
// nothing.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentLinks.h"
#include "commands/ScoreStyleFile.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "model/score/TFontSet.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "prefs/TEngraverSettings.h"
#include "render/FontTable.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
    class ScoreStyleFileTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            gScoreFontLinks.bravuraFont = &m_bravura;
            m_folder = TestEnvironment::MakeTempFolder ("styles");
            m_styleFile = m_folder.getChildFile ("House.xml");
            gDocumentLinks.chooseFile = [this] (const TFileChoice& choice) {
                m_titles.add (choice.title + " | " + choice.pattern);
                return m_folder.getChildFile ("House");
            };
            gDocumentLinks.runScoreStyleDialog = [this] (juce::File& file, bool& text, bool& engraver, bool& spacing) {
                file = m_styleFile;
                text = m_text;
                engraver = m_engraver;
                spacing = m_spacing;
                return true;
            };
        }
        void TearDown() override
        {
            gScore = nullptr;
            gMainScore = nullptr;
            ResetProgramGlobals();
        }

        // Makes the score the current main score.
        static void MakeCurrent (CScore& score)
        {
            gScore = &score;
            gMainScore = &score;
        }

        // A font as "id/size/style".
        static juce::String FontText (const TFontInfo& f)
        {
            return juce::String (f.m_id) + "/" + juce::String (f.m_size) + "/" + juce::String (f.m_style);
        }

        // The eleven role fonts of the active set, as text.
        static juce::String RoleFonts (const CScore& score)
        {
            juce::StringArray fonts;
            TFontSet sets[CScore::NUM_FONT_SETS];
            score.GetFontSet (sets);
            for (const int slot : { 0, 1, 2, 3, 5, 6, 9, 11, 12, 13, 14 })
                fonts.add (FontText (sets[score.m_fontType].m_fonts[slot]));
            return fonts.joinIntoString (" ");
        }

        // Every font a style carries, as text.
        static juce::String StyleFonts (const CScore& score)
        {
            juce::StringArray fonts;
            const auto add = [&fonts] (const TFontInfo& f) { fonts.add (FontText (f)); };
            for (int t = 0; t < 4; ++t)
            {
                TTextBlock block;
                score.GetTitleText (t, block);
                add (block.m_fonts[t]);
            }
            for (int i = 0; i < 4; ++i)
            {
                THeaderFooter record;
                score.GetHeaderFooter (i, record);
                add (record.m_font);
            }
            return fonts.joinIntoString (" ") + " " + RoleFonts (score);
        }

        // A font different from the defaults for each kind.
        static void DressUp (CScore& score)
        {
            TFontSet sets[CScore::NUM_FONT_SETS];
            score.GetFontSet (sets);
            int n = 0;
            for (const int slot : { 0, 1, 2, 3, 5, 6, 9, 11, 12, 13, 14 })
                sets[score.m_fontType].m_fonts[slot] = TFontInfo { 1, static_cast<std::int16_t> (20 + n++), 1, 0 };
            score.SetFontSets (sets, false);
            for (int t = 0; t < 4; ++t)
            {
                TTextBlock block;
                score.GetTitleText (t, block);
                block.m_fonts[t] = TFontInfo { 1, static_cast<std::int16_t> (40 + t), 2, 0 };
                score.SetTitleText (t, block);
            }
            for (int i = 0; i < 2; ++i)
            {
                THeaderFooter record;
                score.GetHeaderFooter (i, record);
                record.m_font = TFontInfo { 1, static_cast<std::int16_t> (50 + i), 3, 0 };
                score.SetHeaderFooter (i, record);
                score.GetHeaderFooter (i + 2, record);
                record.m_font = TFontInfo { 1, static_cast<std::int16_t> (60 + i), 0, 0 };
                score.SetFooter (i, record);
            }
            score.m_engraver.staffIndent = 123;
        }

        TFontInfo m_bravura { 0, 17, 0, 0 };
        juce::File m_folder, m_styleFile;
        juce::StringArray m_titles;
        bool m_text = true, m_engraver = true, m_spacing = true;
    };
}

// Saved from one score and loaded into another, a style brings the role,
// title, header and footer fonts, the engraver settings and the family;
// one Undo gives the score back as it was.
TEST_F (ScoreStyleFileTest, RoundTripAndUndo)
{
    gFontNames = { "Arial", "Georgia", "Courier" };
    CScore source;
    ScoreFixture::Build (source, 1, 2, 2, 1);
    source.ChangeMusicFont (1);
    DressUp (source);
    MakeCurrent (source);
    ASSERT_TRUE (RoleFonts (source).startsWith ("1/20/1 1/21/1"));
    SaveScoreStyle();
    ASSERT_TRUE (m_styleFile.existsAsFile());
    EXPECT_EQ (m_titles, juce::StringArray ("Save Score Style As | *.xml"));
    const auto written = juce::XmlDocument::parse (m_styleFile);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getChildByName ("FontStyle")->getStringAttribute ("MainFont"), "Corvane Raziro");
    EXPECT_EQ (written->getChildByName ("Fonts")->getChildByName ("Score")->getChildElement (10)->getStringAttribute ("name"),
               "PageText");

    CScore target;
    ScoreFixture::Build (target, 1, 2, 2, 1);
    MakeCurrent (target);
    const juce::String before = StyleFonts (target);
    const int undoSteps = target.GetNumUndoTasks();
    LoadScoreStyle();

    EXPECT_EQ (target.m_fontType, 1);
    EXPECT_EQ (StyleFonts (target), StyleFonts (source));
    EXPECT_EQ (target.m_engraver.staffIndent, 123);
    EXPECT_EQ (gEngraver.staffIndent, 123);
    ASSERT_EQ (target.GetNumUndoTasks(), undoSteps + 1);
    EXPECT_EQ (target.GetUndoText(), "Undo Load Score Style");

    ASSERT_TRUE (target.Undo());
    EXPECT_EQ (target.m_fontType, 0);
    EXPECT_EQ (StyleFonts (target), before);
    EXPECT_NE (target.m_engraver.staffIndent, 123);
}

// A style that cannot be written is told, not taken for saved.
TEST_F (ScoreStyleFileTest, AStyleThatCannotBeWrittenIsTold)
{
    CScore source;
    ScoreFixture::Build (source, 1, 2, 2, 1);
    MakeCurrent (source);
    gDocumentLinks.chooseFile = [this] (const TFileChoice&) {
        return m_folder.getChildFile ("missing folder").getChildFile ("House");
    };
    SaveScoreStyle();
    EXPECT_FALSE (m_folder.getChildFile ("missing folder").exists());
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].startsWith ("Error: The score style could not be saved as"))
        << CAlert::GetRecorded()[0];
}

// "Bravura" switches to the third set even with the text fonts off; a file
// that does not parse files nothing; "Score" children without a name
// change no role font; an "Engraver" without attributes brings the
// factory settings back.
TEST_F (ScoreStyleFileTest, PartialFiles)
{
    CScore score;
    ScoreFixture::Build (score, 1, 2, 2, 1);
    MakeCurrent (score);
    score.m_engraver.staffIndent = 99;
    const juce::String roles = RoleFonts (score);

    struct TCase
    {
        const char* text;
        bool textFonts;
        int fontType;
        bool undoFiled;
        bool engraverReset;
    };
    const TCase cases[] = {
        { "<ScoreStyle><FontStyle MainFont=\"Bravura\"/></ScoreStyle>", false, 2, true, false },
        { "this is not xml <", true, 2, false, false },
        { "<ScoreStyle><fonts><Score><font style=\"Georgia,30,1\"/></Score></fonts></ScoreStyle>", true, 2, true, false },
        { "<Anything><FontStyle MainFont=\"bravura\"/><ENGRAVER/></Anything>", true, 2, true, true },
    };

    for (const TCase& c : cases)
    {
        ASSERT_TRUE (m_styleFile.replaceWithText (c.text));
        m_text = c.textFonts;
        const int steps = score.GetNumUndoTasks();
        LoadScoreStyle();
        EXPECT_EQ (score.m_fontType, c.fontType) << c.text;
        EXPECT_EQ (score.GetNumUndoTasks(), steps + (c.undoFiled ? 1 : 0)) << c.text;
        if (c.engraverReset)
        {
            TEngraverSettings defaults;
            SetEngraverDefaults (defaults);
            EXPECT_EQ (score.m_engraver.staffIndent, defaults.staffIndent) << c.text;
        }
        else
        {
            EXPECT_EQ (score.m_engraver.staffIndent, 99) << c.text;
        }
        EXPECT_EQ (RoleFonts (score), roles) << c.text;
    }

    // The older shape: title, header and footer fonts as attributes.
    gFontNames = { "Arial", "Georgia" };
    ASSERT_TRUE (m_styleFile.replaceWithText (
        "<ScoreStyle><Fonts><Title font2=\"Georgia,33,2\"/><Footer font1=\"Georgia,11,0\"/></Fonts></ScoreStyle>"));
    m_text = true;
    LoadScoreStyle();
    TTextBlock block;
    score.GetTitleText (1, block);
    EXPECT_EQ (block.m_fonts[1].m_size, 33);
    EXPECT_EQ (block.m_fonts[1].m_id, 1);
    THeaderFooter footer;
    score.GetHeaderFooter (2, footer);
    EXPECT_EQ (footer.m_font.m_size, 11);
}
