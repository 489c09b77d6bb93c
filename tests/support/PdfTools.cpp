#include "support/PdfTools.h"
#include "support/ToolRun.h"

#include <map>

// The tool's output when it exits with 0.
juce::String PdfTools::Run (const juce::StringArray& arguments)
{
    const auto run = ToolRun::Run (arguments, false);
    return run.Succeeded() ? run.output : juce::String();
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

// pdfinfo of the one page: "Page    1 size: W x H pts".
juce::Point<double> PdfTools::PageSize (const juce::File& pdf, int page)
{
    const auto number = juce::String (page);
    for (const auto& line : juce::StringArray::fromLines (Run ({ "pdfinfo", "-f", number, "-l", number, pdf.getFullPathName() })))
    {
        if (! line.startsWith ("Page") || ! line.contains (" size:") || line.upToFirstOccurrenceOf (" size:", false, false).getTrailingIntValue() != page)
            continue;
        auto tokens = juce::StringArray::fromTokens (line.fromFirstOccurrenceOf ("size:", false, false), " ", "");
        tokens.removeEmptyStrings();
        if (tokens.size() >= 3)
            return { tokens[0].getDoubleValue(), tokens[2].getDoubleValue() };
    }
    return {};
}

// The first of the page's words with that text.
juce::Rectangle<double> PdfTools::WordBounds (const juce::File& pdf, int page, const juce::String& word)
{
    for (const auto& found : Words (pdf, page))
        if (found.text == word)
            return found.box;
    return {};
}

// The word lines of pdftotext -bbox: each word's text and four coordinates.
std::vector<PdfTools::TWord> PdfTools::Words (const juce::File& pdf, int page)
{
    const auto number = juce::String (page);
    const auto html = Run ({ "pdftotext", "-f", number, "-l", number, "-bbox", pdf.getFullPathName(), "-" });
    std::vector<TWord> words;
    for (const auto& line : juce::StringArray::fromLines (html))
    {
        if (! line.contains ("<word "))
            continue;
        const auto value = [&line] (const char* name) {
            return line.fromFirstOccurrenceOf (juce::String (name) + "=\"", false, false)
                .upToFirstOccurrenceOf ("\"", false, false)
                .getDoubleValue();
        };
        const auto text = line.fromFirstOccurrenceOf (">", false, false).upToLastOccurrenceOf ("</word>", false, false);
        words.push_back ({ text.replace ("&lt;", "<").replace ("&gt;", ">").replace ("&quot;", "\"").replace ("&#39;", "'").replace ("&amp;", "&"),
                           juce::Rectangle<double>::leftTopRightBottom (value ("xMin"), value ("yMin"), value ("xMax"), value ("yMax")) });
    }
    return words;
}

// pdftohtml's XML of the page: the font entries by id, then each text
// element's characters (its markup taken away) with its font's family.
std::vector<PdfTools::TFontRun> PdfTools::FontRuns (const juce::File& pdf, int page)
{
    const auto number = juce::String (page);
    const auto xml = juce::XmlDocument::parse (Run ({ "pdftohtml", "-xml", "-i", "-q", "-stdout", "-f", number, "-l", number, pdf.getFullPathName() }));
    std::vector<TFontRun> runs;
    if (xml == nullptr)
        return runs;
    std::map<juce::String, juce::String> families;
    for (const auto* sheet : xml->getChildWithTagNameIterator ("page"))
    {
        // The page's font entries: an id and the family it names.
        for (const auto* entry : sheet->getChildIterator())
            if (entry->hasAttribute ("id") && entry->hasAttribute ("family"))
                families[entry->getStringAttribute ("id")] = entry->getStringAttribute ("family");
        for (const auto* text : sheet->getChildWithTagNameIterator ("text"))
            runs.push_back ({ text->getAllSubText(), families[text->getStringAttribute ("font")] });
    }
    return runs;
}

// pdfimages -list without its header.
juce::StringArray PdfTools::Images (const juce::File& pdf)
{
    auto lines = juce::StringArray::fromLines (Run ({ "pdfimages", "-list", pdf.getFullPathName() }));
    lines.removeEmptyStrings();
    lines.removeRange (0, 2);
    return lines;
}

// pdftoppm writes "<prefix>.png" for one page with -singlefile.
juce::Image PdfTools::PagePicture (const juce::File& pdf, int page, int dpi)
{
    const auto prefix = pdf.getSiblingFile (pdf.getFileNameWithoutExtension() + "-page" + juce::String (page));
    Run ({ "pdftoppm", "-f", juce::String (page), "-l", juce::String (page), "-r", juce::String (dpi), "-png", "-singlefile",
           pdf.getFullPathName(), prefix.getFullPathName() });
    return juce::ImageFileFormat::loadFrom (prefix.withFileExtension (".png"));
}
