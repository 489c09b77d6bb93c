// Printing scenarios: a landscape score printed through File > Print on
// paper of another size. The print dialog shows the score's orientation,
// and each page comes out on the chosen paper scaled to fit it whole: the
// PDF's sheet is the paper, and the page's marks (the title among them)
// lie inside it, the page centred. A piano piece with a verse printed to
// a PDF file keeps its brace as heavy as the screen draws it and every
// syllable of the verse apart from its neighbours. The print dialog's
// Choose... picks the PDF file in the chooser box.

#include "app/CommandIds.h"
#include "model/score/CScore.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CStaff.h"
#include "platform/CPrintDestinations.h"
#include "support/MorningPiece.h"
#include "support/PdfTools.h"
#include "support/ProgramFixture.h"
#include "support/ScenarioClicks.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPrintDialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
    // A4 in points, portrait.
    constexpr double A4_WIDTH_PT = 595.3;
    constexpr double A4_HEIGHT_PT = 841.9;
    // The A4 paper's code among the dialog's papers.
    constexpr int A4_CODE = 9;
    // A rendering of the page at one pixel a point.
    constexpr int RENDER_DPI = 72;

    // A one-part score on Letter paper laid out wide (11 x 8.5 inches at
    // the default scaling), with a work title.
    const char* const kLandscapeScore = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.0">
  <work><work-title>Landscape Etude</work-title></work>
  <defaults>
    <scaling><millimeters>6.35</millimeters><tenths>40</tenths></scaling>
    <page-layout>
      <page-height>1360</page-height>
      <page-width>1760</page-width>
      <page-margins type="both">
        <left-margin>80</left-margin><right-margin>80</right-margin>
        <top-margin>80</top-margin><bottom-margin>80</bottom-margin>
      </page-margins>
    </page-layout>
  </defaults>
  <part-list><score-part id="P1"><part-name>Flute</part-name></score-part></part-list>
  <part id="P1">
    <measure number="1">
      <attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>
        <clef><sign>G</sign><line>2</line></clef></attributes>
      <note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>
    </measure>
    <measure number="2">
      <note><pitch><step>D</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note>
    </measure>
  </part>
</score-partwise>
)";

    // The smallest rectangle around the picture's dark pixels.
    juce::Rectangle<int> InkBounds (const juce::Image& image)
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() < 0.5f)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    }

    // A rendering fine enough to measure a brace's thickness.
    constexpr int PIECE_DPI = 200;

    // Ink, a smoothed edge's grey included.
    bool PrintInk (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getBrightness() < 0.6f;
    }

    // The rows of a rendered page's staff lines (rows dark across more than
    // half the page), one per line, top to bottom.
    std::vector<int> StaffLineRows (const juce::Image& image)
    {
        std::vector<int> rows;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            int dark = 0;
            for (int x = 0; x < image.getWidth(); ++x)
                dark += PrintInk (image, x, y) ? 1 : 0;
            if (dark > image.getWidth() / 2 && (rows.empty() || rows.back() < y - 1))
                rows.push_back (y);
        }
        return rows;
    }

    class PrintScenariosTest : public ProgramFixture
    {
    protected:
        // File > Import with the file chosen in the chooser; true when a
        // score is shown.
        bool ImportScore (const juce::File& source)
        {
            AnswerFileChooser (source);
            return Perform (CMD_IMPORT) && RunLoopUntil ([] { return Score() != nullptr; });
        }

        // The first page of the PDF rendered at a resolution, kept beside
        // the program under the name.
        juce::Image RenderFirstPage (const juce::File& pdf, int dpi, const juce::String& name)
        {
            const auto image = PdfTools::PagePicture (pdf, 1, dpi);
            if (image.isValid())
                TestEnvironment::WritePictureBesideProgram (image, name);
            return image;
        }

        // File > Print (Ctrl+P): the dialog's orientation read and, when a
        // picture name is given, the desktop kept with the dialog on it;
        // then, as a person answers it, the file destination and A4 chosen
        // in their lists, the path typed into the file field and Print
        // clicked, each with the pointer and keys.
        bool PrintOnA4 (const juce::File& pdf, bool& showedLandscape, const juce::String& picture = {})
        {
            auto printed = std::make_shared<bool> (false);
            AnswerDialog<CPrintDialog> ("Print", [&showedLandscape, pdf, picture, printed] (CPrintDialog& dialog) {
                showedLandscape = dialog.m_landscape.getToggleState() && ! dialog.m_portrait.getToggleState();
                if (picture.isNotEmpty())
                    TestEnvironment::WritePictureBesideProgram (Screenshot(), picture);
                EXPECT_TRUE (ChooseFileDestination (dialog));
                EXPECT_TRUE (ChooseNow (dialog.m_paper, "A4"));
                EXPECT_TRUE (TypeNow (dialog.m_file, pdf.getFullPathName()));
                EXPECT_EQ (dialog.GetChoice().paperCode, A4_CODE);
                ScenarioClicks::ClickWithPointer (dialog.m_done, [printed] { *printed = true; });
            });
            return PressKey ("Ctrl+p") && RunLoopUntil ([printed] { return *printed && NoModal(); }) && pdf.existsAsFile();
        }

        // The sheet is A4 lying wide (landscape), within a point.
        static void ExpectA4Landscape (const juce::File& pdf)
        {
            const auto size = PdfTools::PageSize (pdf);
            EXPECT_NEAR (size.x, A4_HEIGHT_PT, 1.0) << PdfTools::Info (pdf, "Page size");
            EXPECT_NEAR (size.y, A4_WIDTH_PT, 1.0) << PdfTools::Info (pdf, "Page size");
        }
    };
}

// A Letter page laid out wide, imported from MusicXML, is a landscape score:
// the print dialog shows Landscape, and printed on A4 the sheet is A4 lying
// wide with the Letter page scaled to fit it: the title stands whole on the
// sheet, centred across it, its ink there in the rendered page, and every
// mark of the page lies inside the sheet.
TEST_F (PrintScenariosTest, LetterLandscapeScoreFitsA4)
{
    const auto source = m_root.getChildFile ("Landscape Etude.xml");
    ASSERT_TRUE (source.replaceWithText (kLandscapeScore));
    AnswerFileChooser (source);
    ASSERT_TRUE (Perform (CMD_IMPORT));
    RunLoopUntil ([] { return Score() != nullptr; });
    ASSERT_NE (Score(), nullptr);
    ASSERT_GT (Score()->GetPaperWidth (true), Score()->GetPaperHeight (true));

    const auto pdf = m_root.getChildFile ("Landscape Etude.pdf");
    bool landscape = false;
    ASSERT_TRUE (PrintOnA4 (pdf, landscape, "print-dialog-landscape.png"));
    EXPECT_TRUE (landscape) << "the print dialog shows Portrait for a landscape score";
    ExpectA4Landscape (pdf);

    const auto sheet = PdfTools::PageSize (pdf);
    const auto title = PdfTools::WordBounds (pdf, 1, "Landscape");
    ASSERT_FALSE (title.isEmpty()) << PdfTools::PageText (pdf, 1);
    EXPECT_GE (title.getY(), 0.0);
    EXPECT_GE (title.getX(), 0.0);
    EXPECT_LE (title.getRight(), sheet.x);
    EXPECT_LE (title.getBottom(), sheet.y);

    // The first page rendered as a picture: the ink within the sheet with
    // room on every side (the page's own margins), the page's middle on the
    // sheet's middle, and ink where the title's words stand.
    const auto prefix = m_root.getChildFile ("page1");
    ASSERT_TRUE (PdfTools::Run ({ "pdftoppm", "-f", "1", "-l", "1", "-r", juce::String (RENDER_DPI), "-png", "-singlefile",
                                  pdf.getFullPathName(), prefix.getFullPathName() })
                     .isEmpty());
    const auto png = prefix.withFileExtension (".png");
    const auto page = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (page.isValid()) << "pdftoppm made no picture";
    TestEnvironment::WritePictureBesideProgram (page, "print-a4-page1.png");
    EXPECT_NEAR (page.getWidth(), A4_HEIGHT_PT, 2.0);
    EXPECT_NEAR (page.getHeight(), A4_WIDTH_PT, 2.0);

    const auto ink = InkBounds (page);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_GT (ink.getY(), 0);
    EXPECT_GT (ink.getX(), 0);
    EXPECT_LT (ink.getRight(), page.getWidth());
    EXPECT_LT (ink.getBottom(), page.getHeight());
    EXPECT_FALSE (InkBounds (page.getClippedImage (title.toNearestInt())).isEmpty()) << "no ink where the title stands";
    // The title is centred on the page, so on the sheet when the page is.
    const auto wholeTitle = title.getUnion (PdfTools::WordBounds (pdf, 1, "Etude"));
    EXPECT_NEAR (wholeTitle.getCentreX(), sheet.x / 2.0, 3.0);
}

// A portrait score turned to landscape (the score's own orientation
// operation, which the page set-up uses) shows Landscape in the dialog too,
// and prints on A4 lying wide.
TEST_F (PrintScenariosTest, TurnedScoreShowsLandscape)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    Score()->SetLandscape (true, true);

    const auto pdf = m_root.getChildFile ("Piano.pdf");
    bool landscape = false;
    ASSERT_TRUE (PrintOnA4 (pdf, landscape));
    EXPECT_TRUE (landscape);
    ExpectA4Landscape (pdf);
}

// The piano piece printed through File > Print to a PDF file: the brace
// before each system's grand staff is a real brace on paper, not a
// hairline. In the rendered page the ink left of the first system's staves,
// between the upper staff's top line and the lower staff's bottom line, is
// at its widest at least a third of a staff space across (the screen draws
// the brace about half a space thick at its middle), and it reaches over
// most of that height. The page is kept as print-piano-brace.png.
TEST_F (PrintScenariosTest, PianoBracePrintsAsHeavyAsOnScreen)
{
    ASSERT_TRUE (ImportScore (MorningPiece::Write (m_root, "Morning Song.xml")));
    const auto pdf = m_root.getChildFile ("Morning Song.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    const auto page = RenderFirstPage (pdf, PIECE_DPI, "print-piano-brace.png");
    ASSERT_TRUE (page.isValid()) << "pdftoppm made no picture";

    const auto rows = StaffLineRows (page);
    ASSERT_GE (rows.size(), 10u) << "the first system's two staves";
    const int top = rows[0], bottom = rows[9];
    const double space = (rows[4] - rows[0]) / 4.0;
    // The staves begin where the top line's ink begins.
    int staffLeft = 0;
    while (staffLeft < page.getWidth() && ! PrintInk (page, staffLeft, top))
        ++staffLeft;
    ASSERT_LT (staffLeft, page.getWidth());

    int widest = 0, inkedRows = 0;
    const int from = std::max (0, staffLeft - juce::roundToInt (3 * space));
    for (int y = top; y <= bottom; ++y)
    {
        int run = 0, rowWidest = 0;
        for (int x = from; x < staffLeft - 1; ++x)
        {
            run = PrintInk (page, x, y) ? run + 1 : 0;
            rowWidest = std::max (rowWidest, run);
        }
        widest = std::max (widest, rowWidest);
        inkedRows += rowWidest > 0 ? 1 : 0;
    }
    EXPECT_GE (widest, space / 3.0) << "the brace's widest ink in pixels, a space being " << space;
    EXPECT_GE (inkedRows, (bottom - top) * 3 / 4) << "the brace reaches over the grand staff";
}

// The verse of the piano piece printed through File > Print: every
// syllable stands as a word of its own on the page ("ning" and "song,"
// on neighbouring eighths are two words, not "ningsong,"), and the boxes
// of neighbouring syllables on the line leave a gap between them. The page
// is kept as print-lyrics.png.
TEST_F (PrintScenariosTest, PrintedSyllablesStandApart)
{
    ASSERT_TRUE (ImportScore (MorningPiece::Write (m_root, "Morning Song.xml")));
    const auto pdf = m_root.getChildFile ("Morning Song.pdf");
    ASSERT_TRUE (PrintToPdf (pdf));
    RenderFirstPage (pdf, 100, "print-lyrics.png");

    const auto words = PdfTools::Words (pdf, 1);
    juce::String list;
    for (const auto& word : words)
        list << word.text << " @" << juce::String (word.box.getX(), 1) << "-" << juce::String (word.box.getRight(), 1) << "  ";
    std::vector<PdfTools::TWord> verse;
    for (const char* syllable : { "Sing", "a", "ning", "song,", "now" })
    {
        const auto found = std::find_if (words.begin(), words.end(), [syllable] (const auto& w) { return w.text == syllable; });
        EXPECT_NE (found, words.end()) << "\"" << syllable << "\" is not a word of its own: " << list;
        if (found != words.end())
            verse.push_back (*found);
    }
    std::sort (verse.begin(), verse.end(), [] (const auto& a, const auto& b) { return a.box.getX() < b.box.getX(); });
    for (std::size_t i = 1; i < verse.size(); ++i)
        EXPECT_LT (verse[i - 1].box.getRight(), verse[i].box.getX())
            << "\"" << verse[i - 1].text << "\" runs into \"" << verse[i].text << "\": " << list;
}

// The print dialog's Choose... for a file asks in the program's chooser box
// ("Print to File", a save); the name typed there without an extension
// comes back into the dialog's file field as a ".pdf" file, and Done prints
// every page of the score to it.
TEST_F (PrintScenariosTest, PrintToFileTakesTheFileChosenInTheChooser)
{
    ASSERT_TRUE (NewScoreFromTemplate ("Piano"));
    const auto typed = m_root.getChildFile ("Prints").getChildFile ("Chosen Print");
    ASSERT_TRUE (typed.getParentDirectory().createDirectory());
    const auto pdf = typed.withFileExtension (".pdf");

    auto shown = std::make_shared<juce::String>();
    AnswerDialog<CPrintDialog> ("Print", [shown, pdf] (CPrintDialog& dialog) {
        ASSERT_TRUE (ChooseFileDestination (dialog));
        ASSERT_TRUE (dialog.m_choose.isEnabled()) << "Choose... is disabled for a file";
        // Choose... runs the chooser (answered below); Done once the field
        // shows what was chosen there.
        juce::Component::SafePointer<CPrintDialog> safe (&dialog);
        ScenarioClicks::ClickWithPointer (dialog.m_choose, [safe, shown, pdf] {
            ScenarioClicks::WhenTrue ([safe, pdf] { return safe == nullptr || safe->m_file.getText() == pdf.getFullPathName(); },
                                      [safe, shown] {
                                          if (safe == nullptr)
                                              return;
                                          *shown = safe->m_file.getText();
                                          ScenarioClicks::ClickWithPointer (safe->m_done, [] {});
                                      });
        });
    });
    AnswerFileChooser (typed);

    ASSERT_TRUE (PressKey ("Ctrl+p"));
    ASSERT_TRUE (RunLoopUntil ([pdf] { return NoModal() && pdf.existsAsFile(); })) << "nothing printed to " << pdf.getFullPathName();
    EXPECT_EQ (*shown, pdf.getFullPathName());
    EXPECT_FALSE (typed.exists()) << "the name without its extension was written";
    EXPECT_EQ (PdfTools::Info (pdf, "Pages").trim(), juce::String (Score()->GetNumPages()));
}
