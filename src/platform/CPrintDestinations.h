#pragma once

#include <juce_core/juce_core.h>

#include <span>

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

// A paper a job can be printed on: its code in the print settings, its name
// in the dialog, its portrait size in hundredths of a millimetre and the
// name a print scheduler knows it by.
struct TPrintPaper
{
    int code;
    const char* name;
    int width;
    int height;
    const char* media;
};

// The sheet a job is printed on: its portrait size and margins in hundredths
// of a millimetre, and the media name to ask the destination for (empty:
// its own default). A size of 0 means the destination did not say.
struct TPrintSheet
{
    int width = 0;
    int height = 0;
    TPrintMargins margins;
    juce::String media;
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

    // The papers a job can ask for by code; code 0 is none of them (the
    // destination's own paper).
    static std::span<const TPrintPaper> Papers();
    // The paper of a code, or null for 0 and unknown codes.
    static const TPrintPaper* FindPaper (int code);

    // The sheet of a paper code on a destination: for code 0 a printer's
    // default paper (nothing for the file destination, which has none);
    // for a paper of the list its size, with the margins a printer reports
    // for it and its media name.
    static TPrintSheet GetSheet (const TPrintDestination& destination, int paperCode);

    // Hands a PDF file to a destination under a job title; duplex is 2 (long
    // edge) or 3 (short edge) for two-sided printing, else one-sided; a
    // media name asks for that paper. False, with the reason in error, when
    // the scheduler refused the job.
    static bool Submit (const TPrintDestination& destination, const juce::File& pdf, const juce::String& title,
                        int duplex, juce::String& error, const juce::String& media = {});

    // From now on jobs are copied into the folder as "<title>.pdf" (a number
    // added when the name is taken) instead of reaching the scheduler, and
    // the extra destinations are listed before the file destination.
    static void RedirectToFolder (const juce::File& folder, const juce::Array<TPrintDestination>& extra);
};

// Back to the scheduler: no folder, no extra destinations.
void ResetPrintDestinations();
