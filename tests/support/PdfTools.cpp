#include "support/PdfTools.h"

// The tool's output when it exits with 0.
juce::String PdfTools::Run (const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    if (! process.start (arguments, juce::ChildProcess::wantStdOut))
        return {};
    const auto out = process.readAllProcessOutput();
    return process.getExitCode() == 0 ? out : juce::String();
}

// The first line that starts with the name and a colon.
juce::String PdfTools::Info (const juce::File& pdf, const juce::String& name)
{
    for (const auto& line : juce::StringArray::fromLines (Run ({ "pdfinfo", pdf.getFullPathName() })))
        if (line.startsWith (name + ":"))
            return line.fromFirstOccurrenceOf (":", false, false).trim();
    return {};
}

// pdftotext on the one page, to standard output.
juce::String PdfTools::PageText (const juce::File& pdf, int page)
{
    return Run ({ "pdftotext", "-f", juce::String (page), "-l", juce::String (page), "-layout", pdf.getFullPathName(), "-" });
}

// pdfimages -list without its header.
juce::StringArray PdfTools::Images (const juce::File& pdf)
{
    auto lines = juce::StringArray::fromLines (Run ({ "pdfimages", "-list", pdf.getFullPathName() }));
    lines.removeEmptyStrings();
    lines.removeRange (0, 2);
    return lines;
}
