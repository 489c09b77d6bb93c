#pragma once

#include "platform/CCairoPrintDevice.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CPrArtist.h"
#include "support/PdfTools.h"

#include <functional>
#include <utility>

// One drawing on paper and on screen side by side: printed through the
// printer artist onto one sheet of a PDF file (page units), the file's page
// read back as a picture at the dots per inch given, and the same drawing
// painted by a screen artist at the pixels per unit that match them, on
// white. Invalid pictures when the file could not be made.
inline std::pair<juce::Image, juce::Image> PrintedAndPainted (const juce::File& pdf, int sheetWidth, int sheetHeight, int dotsPerInch,
                                                              float pixelsPerUnit, const std::function<void (CArtist&)>& draw)
{
    {
        CCairoPrintDevice device (pdf, sheetWidth, sheetHeight, 0, 0, {});
        if (! device.IsOpen())
            return {};
        gPrintLinks.getPageSize = [sheetWidth, sheetHeight] (int& w, int& h) {
            w = sheetWidth;
            h = sheetHeight;
        };
        gPrintArtist.BeginPrinting (device, sheetWidth, sheetHeight, 0, 0);
        const bool started = device.StartPage();
        if (started)
        {
            draw (gPrintArtist);
            device.EndPage();
        }
        gPrintArtist.EndPrinting();
        gPrintLinks.getPageSize = nullptr;
        if (! device.Finish() || ! started)
            return {};
    }
    const juce::Image printed = PdfTools::PagePicture (pdf, 1, dotsPerInch);
    if (! printed.isValid())
        return {};

    juce::Image painted (juce::Image::RGB, printed.getWidth(), printed.getHeight(), true);
    {
        juce::Graphics graphics (painted);
        graphics.fillAll (juce::Colours::white);
        graphics.addTransform (juce::AffineTransform::scale (pixelsPerUnit));
        CArtist artist;
        const CArtistScope drawing (artist, graphics);
        draw (artist);
    }
    return { printed, painted };
}
