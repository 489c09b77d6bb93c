/*
 * Converts the default print destination's sheet to inches through the general device-page
 * division, whose checks also turn a sheet without a size into no paper.
 */
#include "platform/DefaultPrinterPaper.h"

#include "platform/CPrintDestinations.h"

// See the header.
std::optional<TPaperInches> DevicePaperInches (int wide, int high, int unitsPerInchX, int unitsPerInchY)
{
    if (wide <= 0 || high <= 0 || unitsPerInchX < 1 || unitsPerInchY < 1)
        return std::nullopt;
    // Cast before dividing: whole-number division would cut 5100 / 600 to 8 instead of 8.5.
    return TPaperInches { static_cast<float> (wide) / static_cast<float> (unitsPerInchX),
                          static_cast<float> (high) / static_cast<float> (unitsPerInchY) };
}

// The default destination's sheet for "the printer's own paper" (code 0).
std::optional<TPaperInches> GetDefaultPrinterPaper()
{
    TPrintDestination destination;
    // isFile is read only once Find has succeeded.
    if (! CPrintDestinations::Find (CPrintDestinations::GetDefaultName(), destination) || destination.isFile)
        return std::nullopt;

    constexpr int hundredthsOfMmPerInch = 2540;
    const TPrintSheet sheet = CPrintDestinations::GetSheet (destination, 0);
    // A sheet of 21000 x 29700 gives about 8.27 x 11.69 inches.
    return DevicePaperInches (sheet.width, sheet.height, hundredthsOfMmPerInch, hundredthsOfMmPerInch);
}
