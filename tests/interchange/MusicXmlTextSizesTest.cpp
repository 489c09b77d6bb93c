// Texts of real files printed at the size the file or the program's fonts
// give them: chord symbols (which came out at half the usual size), the
// road map's jump instructions ("To Coda", "D.S. al Coda", which came out in
// the small text font) and titles set in a serif family. Imported, laid out
// and drawn through a recording artist that logs the fonts of every text.

#include "interchange/CMusicXmlHarmony.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/items/CScoreItem.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "platform/CInstalledFonts.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/PageViewGlobals.h"
#include "support/CRecordingArtist.h"
#include "support/MusicXmlFixture.h"
#include "support/TestEnvironment.h"

#include <memory>

namespace
{
    juce::File TextSizesCaseFile (const juce::String& path)
    {
        return TestEnvironment::DataFolder ("interchange").getChildFile (path);
    }

    class MusicXmlTextSizesTest : public MusicXmlFixture::Test
    {
    protected:
        // The first page drawn as printed through a recording artist; the
        // first staff's space goes to m_space.
        void DrawFirstPage()
        {
            CScore& score = *m_score;
            gScore = &score;
            score.m_zoom = 100;
            CPage& page = *score.GetPage (0);
            page.Relayout();
            CLine& line = *score.GetLine (page.m_topLine);
            line.LinkChain();
            m_space = line.GetStaff (0)->GetSpaceSize (0);
            m_artist = std::make_unique<CRecordingArtist>();
            CArtist* const real = gArtist;
            gArtist = m_artist.get();
            page.Draw();
            gArtist = real;
            gScore = nullptr;
        }

        // The height of the font the first text drawn as exactly that was
        // set in (0 when no such text was drawn).
        float DrawnHeightOf (const juce::String& text) const
        {
            float height = 0.0f;
            for (const auto& call : m_artist->m_calls)
            {
                if (call.m_name == "SetFont")
                    height = static_cast<float> (call.m_args[1]);
                else if ((call.m_name == "TextLeft" || call.m_name == "TextCentred" || call.m_name == "TextRight") && call.m_text == text)
                    return height;
            }
            return 0.0f;
        }

        // The live jump marks of a measure with a text of their own.
        std::vector<const CTextJumper*> Jumps (int bar) const
        {
            std::vector<const CTextJumper*> jumps;
            for (int n = 0; const CBarItem* jump = m_score->GetBar (bar)->GetJump (n); ++n)
                if (jump->m_type == TEXTJUMPER_OBJ)
                    jumps.push_back (static_cast<const CTextJumper*> (jump));
            return jumps;
        }

        std::unique_ptr<CRecordingArtist> m_artist;
        float m_space = 0.0f;
    };
}

// A chord symbol's letters are set in the chord font at about two staff
// spaces, larger than the small text font of bar numbers they came out in
// (half that), on the case file, the lead sheet and the suite's chord
// names. The pages are kept beside the program for a person to look at.
TEST_F (MusicXmlTextSizesTest, ChordSymbolsStandAboutTwoSpacesTall)
{
    const struct
    {
        const char* file;
        const char* root;
        const char* picture;
    } cases[] = {
        { "real-file-cases/chord-symbol-size.musicxml", "C", "real-chord-symbol-size.png" },
        { "real-file-cases/lead-sheet-chord-symbols.musicxml", "E", "real-lead-sheet-chords.png" },
        { "musicxml-suite/71a-Chordnames.xml", "C", "suite-71a-chordnames.png" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        ASSERT_EQ (Import (TextSizesCaseFile (c.file)), 0);
        EXPECT_EQ (m_score->GetActiveFont (TFontSet::GUITAR).m_size, CMusicXmlHarmony::CHORD_FONT_SIZE);
        TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), c.picture);
        DrawFirstPage();
        ASSERT_GT (m_space, 0.0f);
        const float height = DrawnHeightOf (c.root);
        EXPECT_GE (height, 2.0f * m_space) << "the chord root is drawn " << height / m_space << " spaces tall";
        EXPECT_LE (height, 4.0f * m_space) << "the chord root is drawn " << height / m_space << " spaces tall";
    }
}

// A size the file gives its chord symbols (on the harmony, its root or its
// kind) is the chord font's; the first one given holds for the score.
TEST_F (MusicXmlTextSizesTest, ChordFontTakesTheFilesSize)
{
    const auto harmony = [] (const juce::String& attributes, const juce::String& rootAttributes) {
        return "<harmony" + attributes + "><root><root-step" + rootAttributes + ">C</root-step></root><kind>major</kind></harmony>";
    };
    const struct
    {
        const char* what;
        juce::String first;
        juce::String second;
        int size;
    } cases[] = {
        { "none given: the chord font", harmony ({}, {}), harmony ({}, {}), CMusicXmlHarmony::CHORD_FONT_SIZE },
        { "on the harmony", harmony (" font-size=\"18\"", {}), harmony ({}, {}), 18 },
        { "on the root", harmony ({}, " font-size=\"11.5\""), harmony ({}, {}), 11 },
        { "the first one holds", harmony ({}, {}), harmony (" font-size=\"20\"", {}) + harmony (" font-size=\"9\"", {}), 20 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const juce::String note = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>";
        ASSERT_EQ (ImportMeasures ("<measure number=\"1\"><attributes><divisions>1</divisions></attributes>" + c.first + note
                                   + "</measure><measure number=\"2\">" + c.second + note + "</measure>"),
                   0);
        EXPECT_EQ (m_score->GetActiveFont (TFontSet::GUITAR).m_size, c.size);
    }
}

// "To Coda" and "D.S. al Coda" are set as the file sets them (12 points,
// the To Coda bold), as tall on the page as the words beside them, not in
// the small text font of the marks the program makes.
TEST_F (MusicXmlTextSizesTest, JumpInstructionsTakeTheWordsFont)
{
    ASSERT_EQ (Import (TextSizesCaseFile ("real-file-cases/road-map-text-sizes.musicxml")), 0);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-road-map-text-sizes.png");
    const auto toCoda = Jumps (1);
    const auto dalSegno = Jumps (2);
    ASSERT_EQ (toCoda.size(), 1u);
    ASSERT_EQ (dalSegno.size(), 1u);
    EXPECT_EQ (toCoda[0]->GetText(), "To Coda");
    EXPECT_EQ (toCoda[0]->m_font.m_size, 12);
    EXPECT_EQ (toCoda[0]->m_font.m_style, 1);
    EXPECT_EQ (dalSegno[0]->GetText(), "D.S. al Coda");
    EXPECT_EQ (dalSegno[0]->m_font.m_size, 12);

    DrawFirstPage();
    const float words = DrawnHeightOf ("Solo");
    ASSERT_GT (words, 0.0f);
    EXPECT_EQ (DrawnHeightOf ("To Coda"), words);
    EXPECT_EQ (DrawnHeightOf ("D.S. al Coda"), words);
}

// A title and composer credited in "serif" and in "Palatino Linotype",
// which this machine may lack, keep a serif face: their font's name is one
// that maps to the serif face whatever families are installed.
TEST_F (MusicXmlTextSizesTest, SerifCreditsKeepASerifFace)
{
    ASSERT_EQ (Import (TextSizesCaseFile ("real-file-cases/serif-credits.musicxml")), 0);
    TestEnvironment::WritePictureBesideProgram (PaintFirstPage (*m_score), "real-serif-credits.png");
    const auto onlyLiberation = [] (const juce::String& family) { return family == "Liberation Sans" || family == "Liberation Serif"; };
    TTextBlock title;
    m_score->GetTitleText (0, title);
    TTextBlock composer;
    m_score->GetTitleText (2, composer);
    EXPECT_EQ (juce::String::fromUTF8 (title.m_lines[0]), "Blue Evening");
    EXPECT_EQ (juce::String::fromUTF8 (composer.m_lines[0]), "A. Writer");
    EXPECT_EQ (CInstalledFonts::MapTypefaceName (GetFontName (title.m_fonts[0].m_id), onlyLiberation), "Liberation Serif");
    EXPECT_EQ (CInstalledFonts::MapTypefaceName (GetFontName (composer.m_fonts[0].m_id), onlyLiberation), "Liberation Serif");
    EXPECT_EQ (title.m_fonts[0].m_size, 24);
}
