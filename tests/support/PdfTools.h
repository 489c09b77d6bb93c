#pragma once

#include <juce_core/juce_core.h>

// Reading PDF files in tests through poppler's command-line tools, which the
// set-up installs (pdfinfo, pdftotext, pdfimages).
namespace PdfTools
{
    // The standard output of a tool run with the arguments; empty when it
    // could not run or failed.
    juce::String Run (const juce::StringArray& arguments);

    // The value of a "Name:   value" line of pdfinfo ("Pages", "Page size",
    // "Title"); empty when there is none.
    juce::String Info (const juce::File& pdf, const juce::String& name);

    // The text of one page (counted from 1), laid out as on the page.
    juce::String PageText (const juce::File& pdf, int page);

    // The pictures pdfimages lists: one line each, after its two header lines.
    juce::StringArray Images (const juce::File& pdf);
}
