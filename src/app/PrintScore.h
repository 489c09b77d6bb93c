#pragma once

#include "model/score/TPrinterSettings.h"

#include <juce_core/juce_core.h>

// Prints the current score's pages. The print dialog offers the
// destinations (platform/CPrintDestinations) filled from the settings;
// when the user confirms, the chosen range is drawn page by page through
// the printer artist into a PDF file of sheets of the chosen paper (a
// printer's own paper, or for a file the score's paper) in the chosen
// orientation, each page scaled to fit its sheet whole and centred on it, which the file destination keeps (an
// older file of its name is replaced only by a complete one) and a printer
// receives with the document name as the job's title. While it
// runs gPrinting is set, gArtist is the printer artist and the score is in
// page view; all three are put back however the job ends.
//
// An empty printer name in the settings becomes the default destination's
// name first, even when the dialog is then cancelled; the system's default
// is never changed. On Print the destination's name (at most 31 bytes),
// the paper and, where offered, the duplex choice are kept in the
// settings; the orientation chosen is used for this job only.
//
// Sheets come out last page first on a printer, so that the stack is in
// order, unless the destination's name contains "PDF" or a single page is
// printed.
//
// Returns true when the job was made and handed on; false when the dialog
// was cancelled, or when the file could not be written or the printer
// refused the job (both told through the alert layer).
bool PrintScore (TPrinterSettings& settings, const juce::String& documentName, int pageCount);
