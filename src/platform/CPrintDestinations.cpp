#include "platform/CPrintDestinations.h"

#include <cups/cups.h>

#include <algorithm>

namespace
{
    // Duplex codes of the print settings.
    constexpr int DUPLEX_LONG_EDGE = 2;
    constexpr int DUPLEX_SHORT_EDGE = 3;

    // Where jobs go instead of the scheduler, and the destinations added with it.
    struct TRedirect
    {
        juce::File folder;
        juce::Array<TPrintDestination> extra;
    };

    TRedirect& Redirect()
    {
        static TRedirect redirect;
        return redirect;
    }

    // "name" or "name/instance", as CUPS names a destination.
    juce::String DestinationName (const cups_dest_t& dest)
    {
        juce::String name = juce::String::fromUTF8 (dest.name);
        if (dest.instance != nullptr)
            name << "/" << juce::String::fromUTF8 (dest.instance);
        return name;
    }

    // Runs the action on the named CUPS destination and its details; false
    // when the scheduler does not know it.
    template <typename Action>
    bool WithDestInfo (const juce::String& name, Action action)
    {
        const auto slash = name.indexOfChar ('/');
        const auto base = slash < 0 ? name : name.substring (0, slash);
        const auto instance = slash < 0 ? juce::String() : name.substring (slash + 1);
        cups_dest_t* dest = cupsGetNamedDest (CUPS_HTTP_DEFAULT, base.toRawUTF8(),
                                              instance.isEmpty() ? nullptr : instance.toRawUTF8());
        if (dest == nullptr)
            return false;

        cups_dinfo_t* info = cupsCopyDestInfo (CUPS_HTTP_DEFAULT, dest);
        if (info != nullptr)
        {
            action (*dest, info);
            cupsFreeDestInfo (info);
        }
        cupsFreeDests (1, dest);
        return info != nullptr;
    }

    // The printing system's paper codes for the papers a printer takes;
    // the sizes are the papers' own, in hundredths of a millimetre.
    const TPrintPaper kPapers[] = {
        { 1, "Letter", 21590, 27940, "na_letter_8.5x11in" },
        { 5, "Legal", 21590, 35560, "na_legal_8.5x14in" },
        { 3, "Tabloid", 27940, 43180, "na_ledger_11x17in" },
        { 8, "A3", 29700, 42000, "iso_a3_297x420mm" },
        { 9, "A4", 21000, 29700, "iso_a4_210x297mm" },
        { 11, "A5", 14800, 21000, "iso_a5_148x210mm" },
    };

    // A file name in the folder for the title that no file has yet.
    juce::File FreeFileFor (const juce::File& folder, const juce::String& title)
    {
        auto stem = juce::File::createLegalFileName (title);
        if (stem.isEmpty())
            stem = "Job";
        return folder.getNonexistentChildFile (stem, ".pdf", true);
    }
}

// The scheduler's destinations, the extra ones of a redirect, the file.
juce::Array<TPrintDestination> CPrintDestinations::List()
{
    juce::Array<TPrintDestination> list;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2 (CUPS_HTTP_DEFAULT, &dests);

    for (int i = 0; i < count; ++i)
    {
        TPrintDestination d;
        d.name = DestinationName (dests[i]);
        d.isDefault = dests[i].is_default != 0;
        WithDestInfo (d.name, [&d] (cups_dest_t& dest, cups_dinfo_t* info) {
            d.offersDuplex = cupsCheckDestSupported (CUPS_HTTP_DEFAULT, &dest, info, CUPS_SIDES,
                                                     CUPS_SIDES_TWO_SIDED_PORTRAIT)
                             != 0;
        });

        if (d.isDefault)
            list.insert (0, d);
        else
            list.add (d);
    }
    cupsFreeDests (count, dests);

    list.addArray (Redirect().extra);

    TPrintDestination file;
    file.name = FILE_DESTINATION;
    file.isFile = true;
    list.add (file);
    return list;
}

// The first default of the list; the file destination is the last resort.
juce::String CPrintDestinations::GetDefaultName()
{
    for (const auto& d : List())
        if (d.isDefault)
            return d.name;
    return FILE_DESTINATION;
}

// Looks the name up in the list, exactly.
bool CPrintDestinations::Find (const juce::String& name, TPrintDestination& out)
{
    for (const auto& d : List())
    {
        if (d.name == name)
        {
            out = d;
            return true;
        }
    }
    return false;
}

// The list of papers.
std::span<const TPrintPaper> CPrintDestinations::Papers()
{
    return kPapers;
}

// Looks the code up in the list.
const TPrintPaper* CPrintDestinations::FindPaper (int code)
{
    for (const auto& paper : kPapers)
        if (paper.code == code)
            return &paper;
    return nullptr;
}

// The paper's size, a printer's margins and media for it; a printer's
// default paper for code 0.
TPrintSheet CPrintDestinations::GetSheet (const TPrintDestination& destination, int paperCode)
{
    TPrintSheet sheet;
    const TPrintPaper* paper = FindPaper (paperCode);
    if (paper != nullptr)
    {
        sheet.width = paper->width;
        sheet.height = paper->height;
        sheet.media = paper->media;
    }

    if (destination.isFile || Redirect().extra.contains (destination))
        return sheet;

    WithDestInfo (destination.name, [&sheet, paper] (cups_dest_t& dest, cups_dinfo_t* info) {
        cups_size_t size {};
        const bool found = paper != nullptr
                               ? cupsGetDestMediaBySize (CUPS_HTTP_DEFAULT, &dest, info, paper->width, paper->height,
                                                         CUPS_MEDIA_FLAGS_DEFAULT, &size)
                                     != 0
                               : cupsGetDestMediaDefault (CUPS_HTTP_DEFAULT, &dest, info, 0, &size) != 0;
        if (! found)
            return;
        sheet.margins.left = std::max (0, size.left);
        sheet.margins.top = std::max (0, size.top);
        if (paper == nullptr)
        {
            sheet.width = std::min (size.width, size.length);
            sheet.height = std::max (size.width, size.length);
        }
        else
            sheet.media = juce::String::fromUTF8 (size.media);
    });
    return sheet;
}

// To the folder while redirected, else to the scheduler with the sides and
// media options.
bool CPrintDestinations::Submit (const TPrintDestination& destination, const juce::File& pdf,
                                 const juce::String& title, int duplex, juce::String& error, const juce::String& media)
{
    if (const auto& folder = Redirect().folder; folder != juce::File())
    {
        if (! folder.isDirectory() || ! pdf.copyFileTo (FreeFileFor (folder, title)))
        {
            error = "The job could not be handed to " + destination.name;
            return false;
        }
        return true;
    }

    cups_option_t* options = nullptr;
    int numOptions = 0;
    const char* sides = duplex == DUPLEX_LONG_EDGE    ? CUPS_SIDES_TWO_SIDED_PORTRAIT
                        : duplex == DUPLEX_SHORT_EDGE ? CUPS_SIDES_TWO_SIDED_LANDSCAPE
                                                      : CUPS_SIDES_ONE_SIDED;
    if (destination.offersDuplex)
        numOptions = cupsAddOption (CUPS_SIDES, sides, numOptions, &options);
    if (media.isNotEmpty())
        numOptions = cupsAddOption (CUPS_MEDIA, media.toRawUTF8(), numOptions, &options);

    const auto slash = destination.name.indexOfChar ('/');
    const auto base = slash < 0 ? destination.name : destination.name.substring (0, slash);
    const int job = cupsPrintFile2 (CUPS_HTTP_DEFAULT, base.toRawUTF8(), pdf.getFullPathName().toRawUTF8(),
                                    title.toRawUTF8(), numOptions, options);
    cupsFreeOptions (numOptions, options);

    if (job <= 0)
    {
        error = juce::String::fromUTF8 (cupsLastErrorString());
        return false;
    }
    return true;
}

// Jobs into the folder; the extra destinations listed.
void CPrintDestinations::RedirectToFolder (const juce::File& folder, const juce::Array<TPrintDestination>& extra)
{
    Redirect().folder = folder;
    Redirect().extra = extra;
}

// No redirect.
void ResetPrintDestinations()
{
    Redirect() = {};
}
