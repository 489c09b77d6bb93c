#include "files/CXmlTextWriter.h"

#include <array>

namespace
{
    // Widest run of attributes on one line before the next one wraps.
    constexpr int LINE_WRAP_LENGTH = 60;

    // The characters the framework's writer copies as they are: ASCII
    // letters, digits, space and . , ; : - ( ) _ + = ? ! $ # @ [ ] / | * % ~
    // { } ' and backslash.
    bool IsPlainXmlChar (juce::juce_wchar c)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return true;
        switch (c)
        {
            case ' ': case '.': case ',': case ';': case ':': case '-': case '(': case ')':
            case '_': case '+': case '=': case '?': case '!': case '$': case '#': case '@':
            case '[': case ']': case '/': case '|': case '*': case '%': case '~': case '{':
            case '}': case '\'': case '\\':
                return true;
            default:
                return false;
        }
    }
}

// The declaration and an empty line.
CXmlTextWriter::CXmlTextWriter (juce::OutputStream& out) : m_out (out)
{
    m_buffer.reserve (BUFFER_SIZE + 4096);
    m_buffer.append ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n");
}

// Whatever is held goes out.
CXmlTextWriter::~CXmlTextWriter()
{
    Finish();
}

// The buffer to the stream.
bool CXmlTextWriter::Finish()
{
    if (! m_buffer.empty())
    {
        if (! m_out.write (m_buffer.data(), m_buffer.size()))
            m_failed = true;
        m_buffer.clear();
    }
    return ! m_failed;
}

// Out once full.
void CXmlTextWriter::FlushIfFull()
{
    if (m_buffer.size() >= BUFFER_SIZE)
        Finish();
}

// The UTF-8 bytes of a name.
void CXmlTextWriter::WriteText (const juce::String& text)
{
    m_buffer.append (text.toRawUTF8());
}

// The framework's escapes: the four entities, line ends kept in text, every
// other character that is not plain as a decimal reference. Plain ASCII
// bytes (nearly all of a score's text: short numbers and names) are copied
// as they are; only the other characters are decoded.
void CXmlTextWriter::WriteEscaped (const juce::String& text, bool changeNewLines)
{
    static const std::array<bool, 128> plain = [] {
        std::array<bool, 128> table {};
        for (juce::juce_wchar c = 1; c < 128; ++c)
            table[static_cast<std::size_t> (c)] = IsPlainXmlChar (c);
        return table;
    }();
    const char* p = text.getCharPointer().getAddress();
    for (;;)
    {
        while (static_cast<unsigned char> (*p) < 0x80 && plain[static_cast<unsigned char> (*p)])
            m_buffer.push_back (*p++);
        if (*p == 0)
            break;
        juce::CharPointer_UTF8 next (p);
        const juce::juce_wchar c = next.getAndAdvance();
        p = next.getAddress();
        // A stray continuation byte decodes as 0, which ends the text as
        // it ends the framework's own walk.
        if (c == 0)
            break;
        switch (c)
        {
            case '&': m_buffer.append ("&amp;"); break;
            case '"': m_buffer.append ("&quot;"); break;
            case '>': m_buffer.append ("&gt;"); break;
            case '<': m_buffer.append ("&lt;"); break;
            case '\n':
            case '\r':
                if (! changeNewLines)
                {
                    m_buffer.push_back (static_cast<char> (c));
                    break;
                }
                [[fallthrough]];
            default:
                m_buffer.append ("&#");
                m_buffer.append (std::to_string (static_cast<int> (c)));
                m_buffer.push_back (';');
                break;
        }
    }
}

// "<name" and the attributes, wrapped under the first one past the width.
void CXmlTextWriter::WriteStartTag (const juce::XmlElement& element, int indent)
{
    WriteSpaces (indent);
    m_buffer.push_back ('<');
    const juce::String& name = element.getTagName();
    WriteText (name);
    const int attributeIndent = indent + name.length() + 1;
    int lineLength = 0;
    const int count = element.getNumAttributes();
    for (int i = 0; i < count; ++i)
    {
        if (lineLength > LINE_WRAP_LENGTH)
        {
            WriteNewLine();
            WriteSpaces (attributeIndent);
            lineLength = 0;
        }
        const std::size_t start = m_buffer.size();
        m_buffer.push_back (' ');
        WriteText (element.getAttributeName (i));
        m_buffer.append ("=\"");
        WriteEscaped (element.getAttributeValue (i), true);
        m_buffer.push_back ('"');
        lineLength += static_cast<int> (m_buffer.size() - start);
    }
}

// The start tag, then each child on a line of its own two spaces in (text
// children inline, and the element after a text child without a line
// break or indentation), then the end tag on its own line; or "/>".
void CXmlTextWriter::WriteElement (const juce::XmlElement& element, int indent)
{
    if (element.isTextElement())
    {
        WriteSpaces (indent);
        WriteEscaped (element.getText(), false);
        return;
    }
    WriteStartTag (element, indent);
    const juce::XmlElement* child = element.getFirstChildElement();
    if (child == nullptr)
    {
        m_buffer.append ("/>");
        FlushIfFull();
        return;
    }
    m_buffer.push_back ('>');
    bool lastWasText = false;
    for (; child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
        {
            WriteEscaped (child->getText(), false);
            lastWasText = true;
            continue;
        }
        if (! lastWasText)
            WriteNewLine();
        WriteElement (*child, lastWasText ? 0 : indent + 2);
        lastWasText = false;
    }
    if (! lastWasText)
    {
        WriteNewLine();
        WriteSpaces (indent);
    }
    m_buffer.append ("</");
    WriteText (element.getTagName());
    m_buffer.push_back ('>');
    FlushIfFull();
}

// Closes the open element's start tag; a text child stays on the line, an
// element starts a new one unless it follows text.
int CXmlTextWriter::StartChild (bool isText)
{
    if (m_open.empty())
        return 0;
    TOpen& parent = m_open.back();
    if (! parent.hasChildren)
    {
        m_buffer.push_back ('>');
        parent.hasChildren = true;
    }
    const int indent = parent.lastWasText ? 0 : parent.indent + 2;
    if (! isText && ! parent.lastWasText)
        WriteNewLine();
    parent.lastWasText = isText;
    return indent;
}

// The start tag; its closing waits for the first child or the end.
void CXmlTextWriter::Begin (const juce::XmlElement& head)
{
    const int indent = StartChild (false);
    WriteStartTag (head, indent);
    m_open.push_back ({ head.getTagName(), indent, false, false });
}

// Written at once and let go.
void CXmlTextWriter::Add (std::unique_ptr<juce::XmlElement> element)
{
    if (element == nullptr)
        return;
    if (element->isTextElement())
    {
        StartChild (true);
        WriteEscaped (element->getText(), false);
        return;
    }
    WriteElement (*element, StartChild (false));
}

// "/>" for an element without children, else the end tag on a line of its
// own (unless after text); the root's end is followed by a line end.
void CXmlTextWriter::End()
{
    if (m_open.empty())
        return;
    const TOpen open = m_open.back();
    m_open.pop_back();
    if (! open.hasChildren)
        m_buffer.append ("/>");
    else
    {
        if (! open.lastWasText)
        {
            WriteNewLine();
            WriteSpaces (open.indent);
        }
        m_buffer.append ("</");
        WriteText (open.name);
        m_buffer.push_back ('>');
    }
    if (m_open.empty())
        WriteNewLine();
    FlushIfFull();
}
