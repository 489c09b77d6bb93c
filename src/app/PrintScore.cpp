#include "app/PrintScore.h"

#include "app/CAlert.h"
#include "app/CPagePane.h"
#include "model/score/CScore.h"
#include "platform/CCairoPrintDevice.h"
#include "render/CPrArtist.h"
#include "render/PageViewGlobals.h"
#include "ui/dialogs/CPrintDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
    // Score units (1/1200 inch) per device unit.
    constexpr int SCORE_UNITS_PER_DEVICE_UNIT = 1200 / CCairoPrintDevice::UNITS_PER_INCH;
    // Hundredths of a millimetre per inch, the unit of the destinations' papers.
    constexpr std::int64_t HUNDREDTHS_OF_MM_PER_INCH = 2540;

    // A length a destination reports (hundredths of a millimetre) in device units.
    int HundredthsToDevice (int hundredthsOfMm)
    {
        return static_cast<int> (static_cast<std::int64_t> (hundredthsOfMm) * CCairoPrintDevice::UNITS_PER_INCH
                                 / HUNDREDTHS_OF_MM_PER_INCH);
    }

    // Where the page stands on the sheet, device units.
    struct TSheetPlacement
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // The page scaled by one factor to the largest size that fits the
    // sheet whole, centred on it: a page of another shape or size than the
    // paper is never cut off or distorted. A page without a size takes the
    // whole sheet.
    TSheetPlacement FitPage (int pageWidth, int pageHeight, int sheetWidth, int sheetHeight)
    {
        if (pageWidth <= 0 || pageHeight <= 0)
            return { 0, 0, sheetWidth, sheetHeight };
        const double scale = std::min (static_cast<double> (sheetWidth) / pageWidth,
                                       static_cast<double> (sheetHeight) / pageHeight);
        const int width = std::min (sheetWidth, static_cast<int> (std::lround (pageWidth * scale)));
        const int height = std::min (sheetHeight, static_cast<int> (std::lround (pageHeight * scale)));
        return { (sheetWidth - width) / 2, (sheetHeight - height) / 2, width, height };
    }

    // The sheet in device units, turned to the orientation of the job: the
    // paper's size, or, when the destination has no paper of its own (a
    // file), the score's paper as it lies (the score is in page view).
    juce::Point<int> SheetSize (const CScore* score, const TPrintSheet& sheet, bool landscape)
    {
        int width = 0, height = 0;
        if (sheet.width > 0 && sheet.height > 0)
        {
            width = HundredthsToDevice (sheet.width);
            height = HundredthsToDevice (sheet.height);
        }
        else if (score != nullptr)
        {
            width = score->GetPaperWidth (true) / SCORE_UNITS_PER_DEVICE_UNIT;
            height = score->GetPaperHeight (true) / SCORE_UNITS_PER_DEVICE_UNIT;
        }
        const int shortSide = std::min (width, height), longSide = std::max (width, height);
        return landscape ? juce::Point<int> { longSide, shortSide } : juce::Point<int> { shortSide, longSide };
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
    bool RenderJob (CScore* score, const TPrintChoice& choice, const TPrintSheet& sheet, const juce::String& title,
                    const juce::File& pdf, const juce::File& target, juce::String& error)
    {
        const CPrintingScope printing (score);
        const auto size = SheetSize (score, sheet, choice.landscape);
        const int offsetX = HundredthsToDevice (sheet.margins.left), offsetY = HundredthsToDevice (sheet.margins.top);

        CCairoPrintDevice device (pdf, size.x, size.y, offsetX, offsetY, title);
        // The page as the printer artist draws it (view units while printing).
        const auto place = score != nullptr ? FitPage (score->GetPageWidth(), score->GetPageHeight(), size.x, size.y)
                                            : FitPage (0, 0, size.x, size.y);
        gPrintArtist.BeginPrinting (device, place.width, place.height, offsetX - place.x, offsetY - place.y);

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
    settings.paperSize = choice.paperCode;
    if (choice.destination.offersDuplex)
        settings.duplex = choice.duplex;
    const TPrintSheet sheet = CPrintDestinations::GetSheet (choice.destination, choice.paperCode);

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

    if (! RenderJob (gScore, choice, sheet, documentName, spool.getFile(), target, error))
    {
        CAlert::Show (TRANS ("Print"), error);
        return false;
    }

    if (toFile && ! spool.overwriteTargetFileWithTemporary())
    {
        CAlert::Show (TRANS ("Print"), TRANS ("The printed pages could not be written to") + " " + target.getFullPathName());
        return false;
    }

    if (! toFile
        && ! CPrintDestinations::Submit (choice.destination, spool.getFile(), documentName, choice.duplex, error,
                                         choice.paperCode != 0 ? sheet.media : juce::String()))
    {
        CAlert::Show (TRANS ("Print"), choice.destination.name + " " + TRANS ("did not take the job") + ": " + error);
        return false;
    }
    return true;
}
