#include "app/PrintScore.h"

#include "app/CAlert.h"
#include "app/CPagePane.h"
#include "model/score/CScore.h"
#include "platform/CCairoPrintDevice.h"
#include "render/CPrArtist.h"
#include "render/PageViewGlobals.h"
#include "ui/dialogs/CPrintDialog.h"

#include <algorithm>

namespace
{
    // Score units (1/1200 inch) per device unit.
    constexpr int SCORE_UNITS_PER_DEVICE_UNIT = 1200 / CCairoPrintDevice::UNITS_PER_INCH;
    // Hundredths of a millimetre per inch, for the destinations' margins.
    constexpr double MARGIN_UNITS_PER_INCH = 2540.0;

    // A margin reported by a destination in device units.
    int MarginToDevice (int hundredthsOfMm)
    {
        return static_cast<int> (hundredthsOfMm * CCairoPrintDevice::UNITS_PER_INCH / MARGIN_UNITS_PER_INCH);
    }

    // Puts the printing state back however the job ends: the artist, the
    // flag, the score's view and the painted area.
    class CPrintingScope
    {
    public:
        explicit CPrintingScope (CScore* score) : m_pScore (score), m_clip (gClipRect)
        {
            gPrinting = true;
            if (m_pScore != nullptr)
            {
                m_bLinear = m_pScore->IsLinearView();
                m_pScore->SetLinearView (false, false);
            }
        }
        ~CPrintingScope()
        {
            gPrintArtist.EndPrinting();
            gPrinting = false;
            if (m_pScore != nullptr)
                m_pScore->SetLinearView (m_bLinear, false);
            gClipRect = m_clip;
        }
        CPrintingScope (const CPrintingScope&) = delete;
        CPrintingScope& operator= (const CPrintingScope&) = delete;

    private:
        CScore* m_pScore;
        CRect m_clip;
        bool m_bLinear = false;
    };

    // The pages of the range into the device, in the order the destination
    // wants them; stops at a sheet the device cannot start.
    void DrawRange (CPrintDevice& device, const TPrintChoice& choice, bool pdfJob)
    {
        const int count = choice.lastPage - choice.firstPage + 1;
        const bool forward = pdfJob || count == 1;

        for (int k = 0; k < count; ++k)
        {
            if (! device.StartPage())
                break;
            CPagePane::DrawPage (forward ? choice.firstPage - 1 + k : choice.lastPage - 1 - k);
            device.EndPage();
        }
    }

    // The job drawn into the file; false, with the reason (naming the
    // target), when the file could not be written.
    bool RenderJob (CScore* score, const TPrintChoice& choice, const juce::String& title, const juce::File& pdf,
                    const juce::File& target, juce::String& error)
    {
        const CPrintingScope printing (score);
        const bool landscape = choice.landscape;
        const int paperWidth = score != nullptr ? (landscape ? score->m_paper.height : score->m_paper.width) : 0;
        const int paperHeight = score != nullptr ? (landscape ? score->m_paper.width : score->m_paper.height) : 0;
        const auto margins = CPrintDestinations::GetMargins (choice.destination);
        const int offsetX = MarginToDevice (margins.left), offsetY = MarginToDevice (margins.top);

        CCairoPrintDevice device (pdf, paperWidth / SCORE_UNITS_PER_DEVICE_UNIT, paperHeight / SCORE_UNITS_PER_DEVICE_UNIT,
                                  offsetX, offsetY, title);
        gPrintArtist.BeginPrinting (device, device.GetWidth(), device.GetHeight(), offsetX, offsetY);

        // Pages the score does not have would come out blank.
        TPrintChoice range = choice;
        if (score != nullptr)
            range.lastPage = std::min (range.lastPage, score->GetNumPages());

        if (device.IsOpen() && range.firstPage <= range.lastPage)
            DrawRange (device, range, choice.destination.name.contains ("PDF"));

        if (! device.Finish())
        {
            error = TRANS ("The printed pages could not be written to") + " " + target.getFullPathName() + " ("
                    + device.GetError() + ")";
            return false;
        }
        return true;
    }
}

// The default name, the dialog, the job, its hand-over.
bool PrintScore (TPrinterSettings& settings, const juce::String& documentName, int pageCount)
{
    if (settings.GetPrinterName().isEmpty())
        settings.SetPrinterName (CPrintDestinations::GetDefaultName());

    TPrintChoice choice;
    if (! RunPrintDialog (settings, documentName, pageCount, choice))
        return false;

    settings.SetPrinterName (choice.destination.name);
    if (choice.destination.offersDuplex)
        settings.duplex = choice.duplex;

    const bool toFile = choice.destination.isFile;
    if (toFile && choice.file == juce::File())
    {
        CAlert::Show (TRANS ("Print"), TRANS ("No file was chosen for the printed pages."));
        return false;
    }

    // The pages are written beside the chosen file and replace it only when
    // complete; a printer's job is spooled in the temporary folder.
    const juce::TemporaryFile spool = toFile ? juce::TemporaryFile (choice.file) : juce::TemporaryFile (".pdf");
    const juce::File target = toFile ? choice.file : spool.getFile();
    juce::String error;

    if (! RenderJob (gScore, choice, documentName, spool.getFile(), target, error))
    {
        CAlert::Show (TRANS ("Print"), error);
        return false;
    }

    if (toFile && ! spool.overwriteTargetFileWithTemporary())
    {
        CAlert::Show (TRANS ("Print"), TRANS ("The printed pages could not be written to") + " " + target.getFullPathName());
        return false;
    }

    if (! toFile && ! CPrintDestinations::Submit (choice.destination, spool.getFile(), documentName, choice.duplex, error))
    {
        CAlert::Show (TRANS ("Print"), choice.destination.name + " " + TRANS ("did not take the job") + ": " + error);
        return false;
    }
    return true;
}
