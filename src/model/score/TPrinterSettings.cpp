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

// Copies the score's orientation and "Printer" values. The orientation is
// the page's as it lies: a page wider than tall is landscape whether the
// orientation flag turned it or its paper was given wide (as a MusicXML
// page layout gives it).
TPrinterSettings TPrinterSettings::FromScore (const CScore& score)
{
    TPrinterSettings settings;
    const bool turned = score.m_settings.landScape;
    const int width = turned ? score.m_paper.height : score.m_paper.width;
    const int height = turned ? score.m_paper.width : score.m_paper.height;
    settings.landscape = width > height ? 1 : 0;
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
