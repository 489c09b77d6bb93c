#pragma once

// The MusicXML export tests' common ground: a score imported from a small
// document (the import's fixture), exported again, the text parsed back,
// and the text checked against the schema copy of the test data with
// xmllint.

#include "interchange/CMusicXmlExport.h"
#include "support/MusicXmlFixture.h"

#include <memory>

namespace MusicXmlExportFixture
{
    class Test : public MusicXmlFixture::Test
    {
    protected:
        // The document text of m_score.
        juce::String ExportText();
        // The document of m_score parsed back.
        std::unique_ptr<juce::XmlElement> Export();
        // Imports a one-part document of measures and exports it.
        std::unique_ptr<juce::XmlElement> RoundMeasures (const juce::String& measures, const juce::String& header = {});
    };

    // xmllint's complaints about a document checked against the schema copy
    // of the test data; empty when it is valid.
    juce::String SchemaErrors (const juce::String& text);

    // Measure n (1-based) of part id.
    juce::XmlElement* PartMeasure (juce::XmlElement& root, const juce::String& part, int number);
    // The children of an element with a tag, in order.
    std::vector<juce::XmlElement*> Children (juce::XmlElement& element, const juce::String& tag);
    // The tags of an element's children joined by spaces.
    juce::String ChildTags (const juce::XmlElement& element);
    // Every descendant with a tag, in document order.
    std::vector<juce::XmlElement*> Descendants (juce::XmlElement& element, const juce::String& tag);
    // The text of the first descendant at a path of tags ("pitch/step"); empty when none.
    juce::String TextAt (juce::XmlElement& element, const juce::String& path);
}
