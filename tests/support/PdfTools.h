#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

// Reading PDF files in tests through poppler's command-line tools, which the
// set-up installs (pdfinfo, pdftotext, pdftohtml, pdfimages, pdftoppm).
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

    // The size of a page's sheet in points (pdfinfo's "Page size" of that
    // page); 0 x 0 when it cannot be read.
    juce::Point<double> PageSize (const juce::File& pdf, int page = 1);

    // The box of the first word of that text on a page, in points from the
    // sheet's top left corner (pdftotext's word boxes); empty when the page
    // has no such word.
    juce::Rectangle<double> WordBounds (const juce::File& pdf, int page, const juce::String& word);

    // One word of a page as pdftotext reads it, with its box in points.
    struct TWord
    {
        juce::String text;
        juce::Rectangle<double> box;
    };
    // Every word of a page, in pdftotext's reading order.
    std::vector<TWord> Words (const juce::File& pdf, int page);

    // A piece of a page's text set in one font, as pdftohtml reads it: its
    // characters and the font's family name ("ABCDEF+Bravura", the subset's
    // tag before the name).
    struct TFontRun
    {
        juce::String text;
        juce::String family;
    };
    // The page's text in pieces of one font each, in pdftohtml's order.
    std::vector<TFontRun> FontRuns (const juce::File& pdf, int page);

    // The pictures pdfimages lists: one line each, after its two header lines.
    juce::StringArray Images (const juce::File& pdf);

    // A page (counted from 1) rendered by pdftoppm at a resolution in dots
    // per inch, through a scratch picture beside the PDF; invalid when it
    // could not be made.
    juce::Image PagePicture (const juce::File& pdf, int page, int dpi);
}
