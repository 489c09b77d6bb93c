#pragma once

#include <optional>

// The paper of the system's default printer, which the page settings offer
// as the starting paper size: its portrait width and height in inches, as
// 32-bit floats so that they compare exactly with the paper-size table.

struct TPaperInches
{
    float width = 0.0f;
    float height = 0.0f;
};

// A device's page in inches: each length in device units divided, in 32-bit
// floats, by that direction's units per inch (600 dpi: 5100 x 6600 pixels
// give 8.5 x 11). Nothing for an empty page or a resolution below 1.
std::optional<TPaperInches> DevicePaperInches (int wide, int high, int unitsPerInchX, int unitsPerInchY);

// The default media of the default CUPS destination, from its size in
// hundredths of a millimetre (2540 an inch), portrait. Nothing without a
// scheduler, without a default printer (the file destination is the
// default then), or when the printer names no default size.
std::optional<TPaperInches> GetDefaultPrinterPaper();
