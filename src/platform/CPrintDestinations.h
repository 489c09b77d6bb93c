#pragma once

#include <juce_core/juce_core.h>

// One place a print job can go.
struct TPrintDestination
{
    juce::String name;          // the CUPS destination's name, or FILE_DESTINATION
    bool isFile = false;        // the job stays a PDF file of the user's choice
    bool isDefault = false;     // the system's default destination
    bool offersDuplex = false;  // two-sided printing can be asked for

    bool operator== (const TPrintDestination&) const = default;
};

// Where the job's pages start on the sheet: the destination's unprintable
// margins, in hundredths of a millimetre (all 0 when it reports none).
struct TPrintMargins
{
    int left = 0;
    int top = 0;
};

// The machine's printers as the print job sees them: the destinations the
// CUPS scheduler knows, read through libcups, and the file destination
// "PDF File". Without a scheduler only the file destination is offered.
//
// A job reaches a CUPS destination as a PDF file handed to the scheduler.
// Tests point that hand-over at a folder and may add destinations of their
// own (RedirectToFolder); ResetPrintDestinations undoes both.
class CPrintDestinations
{
public:
    static constexpr const char* FILE_DESTINATION = "PDF File";

    // The CUPS destinations (the default first), then the file destination.
    static juce::Array<TPrintDestination> List();

    // The default destination's name: the CUPS default, else the file
    // destination. The system's default is only read, never changed.
    static juce::String GetDefaultName();

    // The destination of a name from the list; false when there is none.
    static bool Find (const juce::String& name, TPrintDestination& out);

    // The destination's margins for its default paper (0 when it reports none).
    static TPrintMargins GetMargins (const TPrintDestination& destination);

    // Hands a PDF file to a destination under a job title; duplex is 2 (long
    // edge) or 3 (short edge) for two-sided printing, else one-sided. False,
    // with the reason in error, when the scheduler refused the job.
    static bool Submit (const TPrintDestination& destination, const juce::File& pdf, const juce::String& title,
                        int duplex, juce::String& error);

    // From now on jobs are copied into the folder as "<title>.pdf" (a number
    // added when the name is taken) instead of reaching the scheduler, and
    // the extra destinations are listed before the file destination.
    static void RedirectToFolder (const juce::File& folder, const juce::Array<TPrintDestination>& extra);
};

// Back to the scheduler: no folder, no extra destinations.
void ResetPrintDestinations();
