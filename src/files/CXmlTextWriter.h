#pragma once

#include "files/CXmlSink.h"

#include <memory>
#include <string>
#include <vector>

// Streams the document text to an output stream as the elements come, in
// exactly the form the framework's XmlElement::writeTo gives the whole tree
// with its default format: the UTF-8 declaration and an empty line, two
// spaces of indentation a level, "\r\n" line ends, attributes wrapped onto
// a new line (under the first one) once a line's attributes pass 60
// characters, every character but letters, digits, space and a few signs
// written as an entity or character reference (line ends too, in
// attributes), an element without children closed with "/>", and a final
// line end after the root. Only the open elements and one element handed
// over whole are held at a time. The text goes out in blocks of
// BUFFER_SIZE bytes.
class CXmlTextWriter : public CXmlSink
{
public:
    static constexpr std::size_t BUFFER_SIZE = 65536;

    // Writes the declaration.
    explicit CXmlTextWriter (juce::OutputStream& out);
    // Writes what is held (Finish).
    ~CXmlTextWriter() override;

    CXmlTextWriter (const CXmlTextWriter&) = delete;
    CXmlTextWriter& operator= (const CXmlTextWriter&) = delete;

    void Begin (const juce::XmlElement& head) override;
    void Add (std::unique_ptr<juce::XmlElement> element) override;
    void End() override;

    // Writes the held text to the stream; false when the stream refused a
    // byte, now or before.
    bool Finish();

private:
    // An element whose start tag is written.
    struct TOpen
    {
        juce::String name;
        int indent = 0;
        bool hasChildren = false;    // its start tag is closed with ">"
        bool lastWasText = false;    // its last child was text
    };

    // What a new child of the innermost open element does first: close the
    // start tag, and start a new line unless it follows text; the child's
    // indentation.
    int StartChild (bool isText);
    // The name and attributes of an element at an indentation, without the
    // closing of the start tag.
    void WriteStartTag (const juce::XmlElement& element, int indent);
    // A whole element at an indentation, as the framework writes it.
    void WriteElement (const juce::XmlElement& element, int indent);
    // A text with the framework's escapes; line ends as references when
    // changeNewLines (attributes), as they are otherwise.
    void WriteEscaped (const juce::String& text, bool changeNewLines);
    void WriteSpaces (int count) { m_buffer.append (static_cast<std::size_t> (count), ' '); }
    void WriteNewLine() { m_buffer.append ("\r\n"); }
    void WriteText (const juce::String& text);
    // Passes the buffer on once it is full.
    void FlushIfFull();

    juce::OutputStream& m_out;
    std::string m_buffer;
    std::vector<TOpen> m_open;
    bool m_failed = false;
};
