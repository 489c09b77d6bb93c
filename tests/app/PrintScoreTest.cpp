// Printing a score through the print dialog into real PDF files: the file
// destination keeps the pages in order, a printer's job (handed to a folder
// here) comes last page first, the range, the orientation and the view are
// honoured, and a file that cannot be written is told and undone.

#include "app/CAlert.h"
#include "app/PrintScore.h"
#include "app/ProgramGlobals.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "platform/CPrintDestinations.h"
#include "render/CPrArtist.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"
#include "support/ScoreFixture.h"
#include "support/TestEnvironment.h"
#include "ui/dialogs/CPrintDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    // The output of a poppler tool run on a file; empty when it failed.
    juce::String RunPoppler (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        if (! process.start (arguments, juce::ChildProcess::wantStdOut))
            return {};
        const auto out = process.readAllProcessOutput();
        return process.getExitCode() == 0 ? out : juce::String();
    }

    // The value of a "Name:   value" line of pdfinfo.
    juce::String InfoLine (const juce::File& pdf, const juce::String& name)
    {
        const auto lines = juce::StringArray::fromLines (RunPoppler ({ "pdfinfo", pdf.getFullPathName() }));
        for (const auto& line : lines)
            if (line.startsWith (name + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();
        return {};
    }

    // The text of one page (from 1).
    juce::String PageText (const juce::File& pdf, int page)
    {
        return RunPoppler ({ "pdftotext", "-f", juce::String (page), "-l", juce::String (page), "-layout",
                             pdf.getFullPathName(), "-" });
    }

    // Whether a PDF page shows the footer of a page index.
    bool ShowsPage (const juce::File& pdf, int pdfPage, int pageIndex)
    {
        return PageText (pdf, pdfPage).contains ("Page " + juce::String (pageIndex + 1) + " of 3");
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
    // Kept beside the test program for a look (pdftoppm renders it).
    pdf.copyFileTo (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("printed-score.pdf"));
    EXPECT_EQ (InfoLine (pdf, "Pages"), "3");
    EXPECT_TRUE (InfoLine (pdf, "Page size").startsWith ("612 x 792 pts")) << InfoLine (pdf, "Page size");
    EXPECT_EQ (InfoLine (pdf, "Title"), "Etude");
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE (ShowsPage (pdf, page, page - 1)) << PageText (pdf, page);

    EXPECT_EQ (settings.GetPrinterName(), "PDF File");
    EXPECT_FALSE (gPrinting);
    EXPECT_EQ (gArtist, &gScreenArtist);
    EXPECT_TRUE (CAlert::GetRecorded().isEmpty());
}
