#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <vector>

struct _xmlParserCtxt;

// Parses XML text that may come from anyone (score files, imported MusicXML
// and the entries of its containers, style, library, device and setting
// files, plug-in states) with libxml2's
// event (SAX) parser into the framework's elements (elements, attributes in file order,
// text that is not only white space). The text is refused when it is not
// well-formed, is not valid UTF-8, declares a document type (the text of
// other programs may name one, see TDocumentType) or nests deeper than
// MAX_DEPTH; processing instructions and comments are skipped; nothing is expanded but the predefined entities and
// character references, nothing is fetched. Elements are built in a loop
// over the parser's events, without recursion.
//
// Parse builds the whole tree at once. A reader object instead pulls the
// text from a stream as it goes and hands over one child at a time of the
// element it has entered, whole (TakeCurrent) or entered in turn
// (EnterCurrent), so that a document far larger than any one section needs
// no more memory than its largest section.
class CSafeXmlReader
{
public:
    // The deepest element the text may hold, the root at depth 1. The files
    // the program writes nest a few levels deep; libxml2 itself stops at 256.
    static constexpr int MAX_DEPTH = 200;

    // What a document type declaration does to the text: the program's own
    // files have none (REFUSED); the files of other programs may name the
    // outside definition they follow (NAMED: a declaration that only names
    // one is passed over, one that declares anything itself refuses the
    // text). Nothing is ever fetched.
    enum class TDocumentType
    {
        REFUSED,
        NAMED
    };

    // The root element of the text, or null when the text is refused.
    static std::unique_ptr<juce::XmlElement> Parse (const juce::MemoryBlock& text);
    // The same for text from outside held as a string (its UTF-8 bytes); a
    // named document type is passed over.
    static std::unique_ptr<juce::XmlElement> Parse (const juce::String& text);
    // The root element of the text a stream gives, read as it is parsed;
    // null when the text is refused or longer than maxBytes.
    static std::unique_ptr<juce::XmlElement> Parse (juce::InputStream& input, juce::int64 maxBytes, TDocumentType documentType);
    // The root element of the text of a file from outside; null when the
    // file cannot be opened or its text is refused. A named document type
    // is passed over.
    static std::unique_ptr<juce::XmlElement> ParseFile (const juce::File& file);
    // The root element of a processor's state as the framework stores XML
    // in binary (copyXmlToBinary: a magic number, the text's length, the
    // text); null when the bytes hold no such text or it is refused. A
    // named document type is passed over.
    static std::unique_ptr<juce::XmlElement> ParseBinaryState (const void* data, int sizeInBytes);

    // A reader of the text the stream gives; a text longer than maxBytes is
    // refused. The stream must outlive the reader.
    CSafeXmlReader (juce::InputStream& input, juce::int64 maxBytes, TDocumentType documentType = TDocumentType::REFUSED);
    ~CSafeXmlReader();

    CSafeXmlReader (const CSafeXmlReader&) = delete;
    CSafeXmlReader& operator= (const CSafeXmlReader&) = delete;

    // Moves to the next child (an element or a text) of the element entered
    // last, the document itself before the root is entered; a child that
    // was neither taken nor entered is read past first. False when the
    // entered element ends (it is left) or the text is refused.
    bool NextChild();
    // The child moved to: an element with its name and attributes but none
    // of its children, or a text element.
    const juce::XmlElement& Current() const { return *m_current; }
    // The child moved to with all it holds; null when the text is refused.
    std::unique_ptr<juce::XmlElement> TakeCurrent();
    // Takes back an element it handed over (TakeCurrent) once it has been
    // read: later elements of the same names are made from its elements
    // rather than from new memory.
    void Recycle (std::unique_ptr<juce::XmlElement> element);
    // Enters the element moved to: NextChild goes through its children.
    void EnterCurrent();
    // Reads to the end of the text; whether the whole text was accepted
    // (one root, every element closed, nothing refused).
    bool Finish();
    // Whether the text has been refused so far.
    bool IsRefused() const { return m_refused; }

    // The names and short values one reader shares between its elements.
    class CStrings;

private:
    class CInput;
    class CEvents;
    enum class TNode;

    // Reads the next node the format cares about, keeping the depth.
    TNode Step();
    // Parses the next piece of the text, which queues the events it holds.
    void ParseMore();

    std::unique_ptr<CInput> m_input;
    std::unique_ptr<CStrings> m_strings;
    std::unique_ptr<CEvents> m_events;
    _xmlParserCtxt* m_parser = nullptr;
    bool m_parsed = false;      // the whole text went to the parser
    std::vector<char> m_piece;  // the piece of text being parsed
    // The node Step read: a new element (with whether it is empty) or text.
    std::unique_ptr<juce::XmlElement> m_node;
    bool m_nodeEmpty = false;
    // The child NextChild moved to, and whether it still waits to be taken
    // or entered (its content not yet read).
    std::unique_ptr<juce::XmlElement> m_current;
    bool m_currentWaiting = false;
    bool m_currentEmpty = false;
    // An empty element was entered: the next NextChild ends it.
    bool m_enteredEmpty = false;
    int m_depth = 0;            // elements open in the text
    bool m_rootSeen = false;
    bool m_refused = false;
    bool m_done = false;
};
