#include "model/score/TPrinterSettings.h"

#include "model/items/Utf8Field.h"
#include "model/score/CScore.h"

// The name field as text.
juce::String TPrinterSettings::GetPrinterName() const
{
    return ReadUtf8Field (printerName, PRINTER_NAME_SIZE);
}

// The name cut at a character boundary to leave room for the terminator.
void TPrinterSettings::SetPrinterName (const juce::String& name)
{
    StoreUtf8Field (printerName, PRINTER_NAME_SIZE, name);
}

// Copies the score's orientation and "Printer" values.
TPrinterSettings TPrinterSettings::FromScore (const CScore& score)
{
    TPrinterSettings settings;
    settings.landscape = score.m_settings.landScape ? 1 : 0;
    settings.duplex = score.m_printer.duplex;
    settings.paperSize = score.m_printer.sizeIndex;
    settings.scale = score.m_printer.scale;
    settings.paperSource = score.m_printer.source;
    settings.SetPrinterName (score.m_printer.name);
    return settings;
}

// Copies the "Printer" values back.
void TPrinterSettings::StoreInto (CScore& score) const
{
    score.m_printer.duplex = duplex;
    score.m_printer.sizeIndex = paperSize;
    score.m_printer.scale = scale;
    score.m_printer.source = paperSource;
    score.m_printer.name = GetPrinterName();
}
