// Printing a score through the print dialog into real PDF files: the file
// destination keeps the pages in order, a printer's job (handed to a folder
// here) comes last page first, the range, the orientation and the view are
// honoured, and a file that cannot be written is told and undone.

#include "app/CAlert.h"
#include "app/PrintScore.h"
#include "app/ProgramGlobals.h"
#include "commands/DocumentFiles.h"
#include "commands/SavePageImage.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "platform/CPrintDestinations.h"
#include "render/CPrArtist.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/PdfTools.h"
#include "support/ReferenceScore.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPrintDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    // Whether a PDF page shows the footer of a page index.
    bool ShowsPage (const juce::File& pdf, int pdfPage, int pageIndex, int pageCount = 3)
    {
        return PdfTools::PageText (pdf, pdfPage).contains ("Page " + juce::String (pageIndex + 1) + " of " + juce::String (pageCount));
    }

    class PrintScoreTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            m_pFonts = std::make_unique<CFontTestSetup>();
            ScoreFixture::BuildLaidOut (m_score, 1, 12, 2, 2);
            m_score.SetDocumentName ("Etude");
            // Every page names itself in its footer.
            THeaderFooter footer;
            footer.SetText ("Page #P of #L");
            footer.m_font = gTextFont;
            footer.m_font.m_size = 12;
            footer.m_justification = 1;
            m_score.SetFooter (0, footer);
            gScore = gMainScore = &m_score;
            m_folder = TestEnvironment::MakeTempFolder ("print");
            CAlert::StartRecording();
        }

        void TearDown() override
        {
            gScore = gMainScore = nullptr;
            m_pFonts = nullptr;
            ResetProgramGlobals();
        }

        // Runs PrintScore with the dialog answered by answer (given the
        // running dialog; it ends the dialog itself).
        bool Print (TPrinterSettings& settings, int pages, std::function<void (CPrintDialog&)> answer)
        {
            juce::Timer::callAfterDelay (30, [answer] {
                ASSERT_NE (gCurDlgFrame, nullptr);
                answer (*static_cast<CPrintDialog*> (gCurDlgFrame->m_pOwner));
            });
            return PrintScore (settings, "Etude", pages);
        }

        // An answer that prints the range to a destination (and a file).
        static std::function<void (CPrintDialog&)> PrintTo (const juce::String& destination, int first, int last,
                                                            const juce::File& file = {}, bool landscape = false)
        {
            return [=] (CPrintDialog& dialog) {
                EXPECT_TRUE (dialog.SelectDestination (destination));
                dialog.m_from.SetValue (first);
                dialog.m_to.SetValue (last);
                if (file != juce::File())
                    dialog.m_file.setText (file.getFullPathName(), juce::dontSendNotification);
                (landscape ? dialog.m_landscape : dialog.m_portrait).setToggleState (true, juce::sendNotification);
                dialog.buttonClicked (&dialog.m_done);
            };
        }

        // A printer whose name does not say PDF, its jobs handed to the folder.
        juce::File RedirectToPrinter()
        {
            const auto spool = m_folder.getChildFile ("spool");
            spool.createDirectory();
            TPrintDestination printer;
            printer.name = "Office Laser";
            CPrintDestinations::RedirectToFolder (spool, { printer });
            return spool;
        }

        std::unique_ptr<CFontTestSetup> m_pFonts;
        CScore m_score;
        juce::File m_folder;
    };
}

// The file destination keeps a 3-page PDF of Letter sheets (612 x 792
// points) holding pages 1, 2 and 3 in order, with the document's title.
TEST_F (PrintScoreTest, FileDestinationKeepsThePagesInOrder)
{
    ASSERT_EQ (m_score.GetNumPages(), 3);
    const auto pdf = m_folder.getChildFile ("etude.pdf");
    TPrinterSettings settings = TPrinterSettings::FromScore (m_score);

    ASSERT_TRUE (Print (settings, 3, PrintTo (CPrintDestinations::FILE_DESTINATION, 1, 3, pdf)));

    ASSERT_TRUE (pdf.existsAsFile());
    // Kept beside the test program for a look (pdftoppm renders it), with
    // the same page as the screen draws it.
    pdf.copyFileTo (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("printed-score.pdf"));
    TestEnvironment::WritePictureBesideProgram (RenderPageImage (m_score, 0), "printed-score-screen.png");
    EXPECT_EQ (PdfTools::Info (pdf, "Pages"), "3");
    EXPECT_TRUE (PdfTools::Info (pdf, "Page size").startsWith ("612 x 792 pts")) << PdfTools::Info (pdf, "Page size");
    EXPECT_EQ (PdfTools::Info (pdf, "Title"), "Etude");
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE (ShowsPage (pdf, page, page - 1)) << PdfTools::PageText (pdf, page);

    EXPECT_EQ (settings.GetPrinterName(), "PDF File");
    EXPECT_FALSE (gPrinting);
    EXPECT_EQ (gArtist, &gScreenArtist);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}

// Music goes to paper as text in the music font: the reference score's
// first page carries its clefs and note heads as Bravura characters, and a
// picture of the screen's page is kept beside it for a look.
TEST_F (PrintScoreTest, MusicIsSetInTheMusicFont)
{
    ASSERT_TRUE (m_pFonts->HasMusicFont());
    CScore reference;
    ReferenceScore::Build (reference);
    gScore = gMainScore = &reference;
    const auto pdf = m_folder.getChildFile ("reference.pdf");
    TPrinterSettings settings = TPrinterSettings::FromScore (reference);

    ASSERT_TRUE (Print (settings, 1, PrintTo (CPrintDestinations::FILE_DESTINATION, 1, 1, pdf)));

    const auto text = PdfTools::PageText (pdf, 1);
    EXPECT_TRUE (text.containsChar (0xE050)) << "treble clef";
    EXPECT_TRUE (text.containsChar (0xE062)) << "bass clef";
    EXPECT_TRUE (text.containsChar (0xE0A4)) << "black note head";
    EXPECT_TRUE (PdfTools::Info (pdf, "Page size").startsWith ("612 x 792 pts"));
    pdf.copyFileTo (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("printed-reference.pdf"));
    TestEnvironment::WritePictureBesideProgram (RenderPageImage (reference, 0), "printed-reference-screen.png");
    gScore = gMainScore = &m_score;
}

// A printer whose name lacks "PDF" gets the sheets last page first, so that
// the stack comes out in order; a single page keeps its index either way.
TEST_F (PrintScoreTest, PrinterGetsTheLastPageFirst)
{
    const auto spool = RedirectToPrinter();
    TPrinterSettings settings = TPrinterSettings::FromScore (m_score);

    ASSERT_TRUE (Print (settings, 3, PrintTo ("Office Laser", 1, 3)));
    const auto job = spool.getChildFile ("Etude.pdf");
    ASSERT_TRUE (job.existsAsFile());
    EXPECT_EQ (PdfTools::Info (job, "Pages"), "3");
    EXPECT_TRUE (ShowsPage (job, 1, 2)) << PdfTools::PageText (job, 1);
    EXPECT_TRUE (ShowsPage (job, 2, 1)) << PdfTools::PageText (job, 2);
    EXPECT_TRUE (ShowsPage (job, 3, 0)) << PdfTools::PageText (job, 3);
    EXPECT_EQ (settings.GetPrinterName(), "Office Laser");

    ASSERT_TRUE (Print (settings, 3, PrintTo ("Office Laser", 2, 2)));
    juce::File single;
    for (const auto& f : spool.findChildFiles (juce::File::findFiles, false, "*.pdf"))
        if (f != job)
            single = f;
    ASSERT_TRUE (single.existsAsFile());
    EXPECT_EQ (PdfTools::Info (single, "Pages"), "1");
    EXPECT_TRUE (ShowsPage (single, 1, 1)) << PdfTools::PageText (single, 1);

    const auto file = m_folder.getChildFile ("second.pdf");
    ASSERT_TRUE (Print (settings, 3, PrintTo (CPrintDestinations::FILE_DESTINATION, 2, 2, file)));
    EXPECT_EQ (PdfTools::Info (file, "Pages"), "1");
    EXPECT_TRUE (ShowsPage (file, 1, 1)) << PdfTools::PageText (file, 1);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}

// A score shown in the linear view prints the pages of its page view
// (the menu command counts them) and is shown linear again afterwards.
TEST_F (PrintScoreTest, LinearViewPrintsPages)
{
    ScoreFixture::BuildLaidOut (m_score, 1, 60, 2, 2);
    m_score.SetLinearView (true, false);
    m_score.SetLinearView (false, false);
    const int pages = m_score.GetNumPages();
    ASSERT_GE (pages, 2);
    m_score.SetLinearView (true, false);
    ASSERT_TRUE (m_score.IsLinearView());
    const auto pdf = m_folder.getChildFile ("linear.pdf");

    bool linearWhileAsked = false;
    int rangeEnd = 0;
    juce::Timer::callAfterDelay (30, [&] {
        auto& dialog = *static_cast<CPrintDialog*> (gCurDlgFrame->m_pOwner);
        linearWhileAsked = m_score.IsLinearView();
        rangeEnd = dialog.m_to.GetValue();
        PrintTo (CPrintDestinations::FILE_DESTINATION, 1, pages, pdf) (dialog);
    });
    PrintCurrentScore();

    EXPECT_TRUE (linearWhileAsked);
    EXPECT_EQ (rangeEnd, pages);
    EXPECT_TRUE (m_score.IsLinearView());
    EXPECT_EQ (PdfTools::Info (pdf, "Pages"), juce::String (pages));
    EXPECT_TRUE (ShowsPage (pdf, pages, pages - 1, pages)) << PdfTools::PageText (pdf, pages);
}

// Landscape chosen in the dialog gives landscape sheets for this job; the
// score's own orientation and its stored settings keep theirs. An older
// file of the chosen name is replaced.
TEST_F (PrintScoreTest, LandscapeIsForTheJobOnly)
{
    const auto pdf = m_folder.getChildFile ("wide.pdf");
    ASSERT_TRUE (pdf.replaceWithText ("an older file of the name"));
    TPrinterSettings settings = TPrinterSettings::FromScore (m_score);
    ASSERT_EQ (settings.landscape, 0);

    ASSERT_TRUE (Print (settings, 3, PrintTo (CPrintDestinations::FILE_DESTINATION, 1, 1, pdf, true)));

    EXPECT_TRUE (PdfTools::Info (pdf, "Page size").startsWith ("792 x 612 pts")) << PdfTools::Info (pdf, "Page size");
    // The older file was replaced whole, through no file left beside it.
    EXPECT_EQ (m_folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_FALSE (m_score.m_settings.landScape);
    EXPECT_EQ (settings.landscape, 0);
}

// Each page fits the chosen sheet whole, one scale across and down, centred:
// the Letter page on A4 upright, on A4 lying wide (for the file and for a
// printer), and on the destination's own paper (for a file and a printer
// that reports none: the score's page). The footer, centred on the page,
// stands at the sheet's middle and inside the page's fitted height; the
// paper is kept in the settings.
TEST_F (PrintScoreTest, PageFitsTheChosenPaper)
{
    constexpr double LETTER_W = 612.0, LETTER_H = 792.0, A4_W = 595.2, A4_H = 841.8;
    struct TCase
    {
        const char* destination;
        int paperCode;
        bool landscape;
        double sheetWidth, sheetHeight;
    };
    const TCase cases[] = {
        { CPrintDestinations::FILE_DESTINATION, 0, false, LETTER_W, LETTER_H },
        { CPrintDestinations::FILE_DESTINATION, 9, false, A4_W, A4_H },
        { CPrintDestinations::FILE_DESTINATION, 9, true, A4_H, A4_W },
        { "Office Laser", 9, true, A4_H, A4_W },
        { "Office Laser", 0, false, LETTER_W, LETTER_H },
    };
    const auto spool = RedirectToPrinter();
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.destination) + " paper " + juce::String (c.paperCode) + (c.landscape ? " wide" : ""));
        const auto pdf = m_folder.getChildFile ("fit" + juce::String (++n) + ".pdf");
        TPrinterSettings settings = TPrinterSettings::FromScore (m_score);
        const bool printed = Print (settings, 3, [&] (CPrintDialog& dialog) {
            dialog.m_paper.setSelectedItemIndex (0, juce::dontSendNotification);
            for (int i = 0; i < dialog.m_paper.getNumItems(); ++i)
                if (c.paperCode == 9 && dialog.m_paper.getItemText (i) == "A4")
                    dialog.m_paper.setSelectedItemIndex (i, juce::dontSendNotification);
            PrintTo (c.destination, 1, 1, pdf, c.landscape) (dialog);
        });
        ASSERT_TRUE (printed);
        const auto job = pdf.existsAsFile() ? pdf : spool.getChildFile ("Etude.pdf");
        ASSERT_TRUE (job.existsAsFile());
        EXPECT_EQ (settings.paperSize, c.paperCode);

        const auto sheet = PdfTools::PageSize (job);
        EXPECT_NEAR (sheet.x, c.sheetWidth, 0.5);
        EXPECT_NEAR (sheet.y, c.sheetHeight, 0.5);
        const double scale = std::min (c.sheetWidth / LETTER_W, c.sheetHeight / LETTER_H);
        const double pageBottom = (c.sheetHeight + LETTER_H * scale) / 2.0;
        const auto footer = PdfTools::WordBounds (job, 1, "Page").getUnion (PdfTools::WordBounds (job, 1, "of"));
        ASSERT_FALSE (footer.isEmpty()) << PdfTools::PageText (job, 1);
        EXPECT_NEAR (footer.getCentreX(), c.sheetWidth / 2.0, 8.0);
        EXPECT_LT (footer.getBottom(), pageBottom);
        EXPECT_GT (footer.getBottom(), pageBottom - 72.0 * scale);
        job.deleteFile();
    }
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}

// An empty stored printer takes the default destination's name before the
// dialog opens, so a cancelled dialog keeps it too; nothing is printed and
// the print state is untouched.
TEST_F (PrintScoreTest, CancelKeepsTheDefaultName)
{
    TPrinterSettings settings = TPrinterSettings::FromScore (m_score);
    ASSERT_TRUE (settings.GetPrinterName().isEmpty());
    juce::String shown;

    EXPECT_FALSE (Print (settings, 3, [&shown] (CPrintDialog& dialog) {
        shown = dialog.m_destination.getText();
        dialog.buttonClicked (&dialog.m_cancel);
    }));

    EXPECT_EQ (settings.GetPrinterName(), CPrintDestinations::GetDefaultName());
    EXPECT_EQ (shown, settings.GetPrinterName());
    EXPECT_FALSE (gPrinting);
    EXPECT_EQ (gArtist, &gScreenArtist);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}

// A file that cannot be written (a read-only folder) is told through the
// alert layer and the job answers false; printing is over all the same:
// gPrinting clear, the screen artist back, the view as it was.
TEST_F (PrintScoreTest, UnwritableFileIsToldAndUndone)
{
    // A folder no one may write in, whoever runs the tests.
    const juce::File locked ("/proc");
    m_score.SetLinearView (true, false);
    TPrinterSettings settings = TPrinterSettings::FromScore (m_score);
    const auto pdf = locked.getChildFile ("etude.pdf");

    EXPECT_FALSE (Print (settings, 3, PrintTo (CPrintDestinations::FILE_DESTINATION, 1, 3, pdf)));

    EXPECT_FALSE (pdf.exists());
    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].startsWith ("Print: ")) << CAlert::GetRecorded()[0];
    EXPECT_TRUE (CAlert::GetRecorded()[0].contains (pdf.getFullPathName()));
    EXPECT_FALSE (gPrinting);
    EXPECT_EQ (gArtist, &gScreenArtist);
    EXPECT_EQ (gPrintArtist.GetDevice(), nullptr);
    EXPECT_TRUE (m_score.IsLinearView());
}

// A printer that does not take the job is told through the alert layer and
// the job answers false.
TEST_F (PrintScoreTest, RefusedJobIsTold)
{
    TPrintDestination printer;
    printer.name = "Office Laser";
    CPrintDestinations::RedirectToFolder (m_folder.getChildFile ("no such spool"), { printer });
    TPrinterSettings settings = TPrinterSettings::FromScore (m_score);

    EXPECT_FALSE (Print (settings, 3, PrintTo ("Office Laser", 1, 3)));

    ASSERT_EQ (CAlert::GetRecorded().size(), 1);
    EXPECT_TRUE (CAlert::GetRecorded()[0].startsWith ("Print: Office Laser did not take the job"))
        << CAlert::GetRecorded()[0];
    EXPECT_FALSE (gPrinting);
    EXPECT_EQ (gArtist, &gScreenArtist);
}

// The menu command prints the shown score with a copy of its settings and
// stores the destination back once the job ran.
TEST_F (PrintScoreTest, CommandStoresTheSettingsBack)
{
    const auto spool = RedirectToPrinter();
    m_score.m_printer.duplex = 2;
    juce::Timer::callAfterDelay (30, [] {
        auto& dialog = *static_cast<CPrintDialog*> (gCurDlgFrame->m_pOwner);
        EXPECT_EQ (dialog.m_to.GetValue(), 3);
        PrintTo ("Office Laser", 1, 3) (dialog);
    });

    PrintCurrentScore();

    EXPECT_EQ (m_score.m_printer.name, "Office Laser");
    EXPECT_EQ (m_score.m_printer.duplex, 2);
    EXPECT_EQ (spool.getNumberOfChildFiles (juce::File::findFiles), 1);
}
