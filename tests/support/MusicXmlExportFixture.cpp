/*
 * Exports the fixture's score to MusicXML text, parses that text into an element tree and finds
 * elements in it for the tests. The finders return plain pointers into the tree, so the tree that
 * Export or RoundMeasures returned has to outlive them. SchemaErrors stands apart: it takes text,
 * not a tree, and has xmllint judge it.
 */
#include "support/MusicXmlExportFixture.h"

#include "support/TestEnvironment.h"
#include "support/ToolRun.h"

namespace MusicXmlExportFixture
{
    juce::String Test::ExportText()
    {
        CMusicXmlExport context;
        return MakeScorePartwiseText (context, *m_score);
    }

    std::unique_ptr<juce::XmlElement> Test::Export()
    {
        // Null when the exported text is not well-formed XML.
        return juce::XmlDocument::parse (ExportText());
    }

    std::unique_ptr<juce::XmlElement> Test::RoundMeasures (const juce::String& measures, const juce::String& header)
    {
        // A failed import gives null, so that a test does not go on to examine the export of a
        // half-read score.
        if (ImportMeasures (measures, header) != 0)
            return nullptr;
        return Export();
    }

    juce::String SchemaErrors (const juce::String& text)
    {
        const juce::File schema = TestEnvironment::DataFolder ("interchange").getChildFile ("musicxml-schema-3.0/musicxml.xsd");
        // The temporary file is deleted when this object goes, so it has to live until xmllint has
        // ended.
        const juce::TemporaryFile document (".xml");
        if (! document.getFile().replaceWithText (text))
            return "the document could not be written";
        const juce::StringArray command { "xmllint", "--noout", "--nonet", "--schema", schema.getFullPathName(),
                                          document.getFile().getFullPathName() };
        const auto lint = ToolRun::Run (command, true, 60000);
        if (! lint.started)
            return "xmllint could not be started";
        if (! lint.ended)
            return "xmllint did not end within a minute";
        // The exit code decides, not the output, because xmllint also prints a line for a document
        // that validates.
        return lint.exitCode == 0 ? juce::String() : lint.output;
    }

    juce::XmlElement* PartMeasure (juce::XmlElement& root, const juce::String& part, int number)
    {
        // Measures are matched by their number attribute, not by their position in the part; the
        // first match is returned, and null when there is none.
        for (auto* p : root.getChildWithTagNameIterator ("part"))
            if (p->getStringAttribute ("id") == part)
                for (auto* m : p->getChildWithTagNameIterator ("measure"))
                    if (m->getIntAttribute ("number") == number)
                        return m;
        return nullptr;
    }

    std::vector<juce::XmlElement*> Children (juce::XmlElement& element, const juce::String& tag)
    {
        std::vector<juce::XmlElement*> children;
        for (auto* child : element.getChildWithTagNameIterator (tag))
            children.push_back (child);
        return children;
    }

    juce::String ChildTags (const juce::XmlElement& element)
    {
        juce::StringArray tags;
        for (const auto* child : element.getChildIterator())
            if (! child->isTextElement())
                tags.add (child->getTagName());
        return tags.joinIntoString (" ");
    }

    namespace
    {
        void CollectDescendants (juce::XmlElement& element, const juce::String& tag, std::vector<juce::XmlElement*>& out)
        {
            for (auto* child : element.getChildIterator())
            {
                // An element is added before its own descendants are searched, which gives
                // document order; a match inside another match is found too.
                if (child->hasTagName (tag))
                    out.push_back (child);
                CollectDescendants (*child, tag, out);
            }
        }
    }

    std::vector<juce::XmlElement*> Descendants (juce::XmlElement& element, const juce::String& tag)
    {
        std::vector<juce::XmlElement*> found;
        CollectDescendants (element, tag, found);
        return found;
    }

    juce::String TextAt (juce::XmlElement& element, const juce::String& path)
    {
        juce::XmlElement* at = &element;
        for (const auto& tag : juce::StringArray::fromTokens (path, "/", ""))
        {
            // Each tag is looked for at any depth under the first match of the tag before. For
            // "pitch/step" only the first pitch is searched: if it has no step, the answer is
            // empty even when a later pitch has one.
            const auto found = Descendants (*at, tag);
            if (found.empty())
                return {};
            at = found.front();
        }
        return at->getAllSubText().trim();
    }
}
