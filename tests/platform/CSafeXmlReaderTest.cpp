#include "platform/CSafeXmlReader.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // The reader's result for a text given as bytes.
    std::unique_ptr<juce::XmlElement> ParseSafeXmlText (const std::string& text)
    {
        return CSafeXmlReader::Parse (juce::MemoryBlock (text.data(), text.size()));
    }

    // Elements nested to a depth, the root counted, each holding the next.
    std::string NestedSafeXmlText (int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<E>";
        for (int i = 0; i < depth; ++i)
            text += "</E>";
        return text;
    }

    // Reads the root's children one at a time, giving each back once read,
    // and expects each to read as the whole tree holds it; the number read.
    int ReadChildrenGivingThemBack (const std::string& text)
    {
        const std::unique_ptr<juce::XmlElement> tree = ParseSafeXmlText (text);
        if (tree == nullptr)
        {
            ADD_FAILURE() << "the text does not parse";
            return -1;
        }
        juce::MemoryInputStream input (text.data(), text.size(), false);
        CSafeXmlReader reader (input, static_cast<juce::int64> (text.size()));
        EXPECT_TRUE (reader.NextChild());
        reader.EnterCurrent();
        const auto format = juce::XmlElement::TextFormat().singleLine().withoutHeader();
        const juce::XmlElement* expected = tree->getFirstChildElement();
        int i = 0;
        while (reader.NextChild())
        {
            std::unique_ptr<juce::XmlElement> child = reader.TakeCurrent();
            if (child == nullptr || expected == nullptr)
            {
                ADD_FAILURE() << "child " << i << (child == nullptr ? " not handed over" : " not in the tree");
                return i;
            }
            EXPECT_EQ (child->toString (format), expected->toString (format)) << i;
            reader.Recycle (std::move (child));
            expected = expected->getNextElement();
            ++i;
        }
        EXPECT_EQ (expected, nullptr) << "children of the tree not handed over";
        EXPECT_TRUE (reader.Finish());
        return i;
    }

    struct TSafeXmlCase
    {
        const char* name;
        std::string text;
        bool accepted;
    };
}

// Text that is sound is accepted whole; text that is not, or that nests too
// deep, declares entities or is not UTF-8, is refused as a whole.
TEST (CSafeXmlReaderTest, AcceptsOrRefusesText)
{
    const TSafeXmlCase cases[] = {
        { "nesting at the limit", NestedSafeXmlText (CSafeXmlReader::MAX_DEPTH), true },
        { "nesting one over the limit", NestedSafeXmlText (CSafeXmlReader::MAX_DEPTH + 1), false },
        { "nesting far over the limit", NestedSafeXmlText (60000), false },
        { "invalid UTF-8 in an attribute", "<Score name=\"a\xED\x41\"/>", false },
        { "invalid UTF-8 in text", "<Score>a\xC3</Score>", false },
        { "text ending inside a UTF-8 sequence", "<Score>\xE2\x82", false },
        { "text ending inside a character reference", "<Score>&#x", false },
        { "instruction inside an element before text", "<Score><?x?>w</Score>", true },
        { "entity declared and used", "<!DOCTYPE Score [<!ENTITY e \"x\">]><Score>&e;</Score>", false },
        { "external entity", "<!DOCTYPE Score [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Score>&e;</Score>", false },
        { "entity never declared", "<Score>&e;</Score>", false },
        { "two roots", "<Score/><Score/>", false },
        { "unclosed element", "<Score><Track>", false },
        { "empty text", "", false },
    };
    for (const TSafeXmlCase& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (ParseSafeXmlText (c.text) != nullptr, c.accepted);
    }
}

// The tree holds the elements, the attributes in file order with predefined
// entities and character references replaced, and text that is not only
// white space; comments and instructions leave no trace.
TEST (CSafeXmlReaderTest, BuildsTreeOfText)
{
    const std::unique_ptr<juce::XmlElement> root = ParseSafeXmlText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Score z=\"1\" a=\"&lt;&#x41;&amp;\" m=\"\xC3\xA9\">\n"
        "  <!-- note -->\n"
        "  <Track number=\"0\"><?x?>w &gt; v</Track>\n"
        "  <Page/>\n"
        "</Score>\n");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Score");
    ASSERT_EQ (root->getNumAttributes(), 3);
    EXPECT_EQ (root->getAttributeName (0), "z");
    EXPECT_EQ (root->getAttributeName (1), "a");
    EXPECT_EQ (root->getAttributeName (2), "m");
    EXPECT_EQ (root->getStringAttribute ("a"), "<A&");
    EXPECT_EQ (root->getStringAttribute ("m"), juce::String (juce::CharPointer_UTF8 ("\xC3\xA9")));
    ASSERT_EQ (root->getNumChildElements(), 2);
    const juce::XmlElement* const track = root->getChildElement (0);
    EXPECT_EQ (track->getTagName(), "Track");
    EXPECT_EQ (track->getIntAttribute ("number", -1), 0);
    EXPECT_EQ (track->getAllSubText(), "w > v");
    EXPECT_EQ (root->getChildElement (1)->getTagName(), "Page");
    EXPECT_EQ (root->getChildElement (1)->getNumChildElements(), 0);
}

// Text comes as the parser's pieces (around references, at character data)
// but reads as a tree holds it: one text per run, character data a run of
// its own, a comment ending a run; an ampersand in an attribute, which the
// parser hands over as a reference, and namespace declarations read as the
// attributes they are written as.
TEST (CSafeXmlReaderTest, TextRunsAndAttributesReadAsWritten)
{
    const std::unique_ptr<juce::XmlElement> root = ParseSafeXmlText (
        "<Score a=\"x &amp; y &amp;#38; &#38;\" xmlns:p=\"urn:p\">a &amp; &#x62;<![CDATA[<c>]]>d<!--x-->e<p:T p:v=\"1\"/></Score>");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("a"), "x & y &#38; &");
    EXPECT_EQ (root->getStringAttribute ("xmlns:p"), "urn:p");
    ASSERT_EQ (root->getNumChildElements(), 5);
    EXPECT_EQ (root->getChildElement (0)->getText(), "a & b");
    EXPECT_EQ (root->getChildElement (1)->getText(), "<c>");
    EXPECT_EQ (root->getChildElement (2)->getText(), "d");
    EXPECT_EQ (root->getChildElement (3)->getText(), "e");
    EXPECT_EQ (root->getChildElement (4)->getTagName(), "p:T");
    EXPECT_EQ (root->getChildElement (4)->getStringAttribute ("p:v"), "1");
    EXPECT_EQ (ParseSafeXmlText ("<Score><q:T/></Score>"), nullptr) << "a prefix never declared";
}

// Control characters in a text come back as they were written: the
// framework's writer stores them as references XML forbids ("&#1;"), and a
// file the program saved must open again. Tab and the line ends pass as they
// are; a raw control byte is still refused.
TEST (CSafeXmlReaderTest, ControlCharactersWrittenByTheProgramReadBack)
{
    const juce::String withControls = juce::String ("a") + juce::String::charToString (1) + "b"
                                      + juce::String::charToString (0x1F) + "c\td";
    juce::XmlElement written ("Score");
    written.setAttribute ("title", withControls);
    written.addTextElement (withControls);
    const std::string text = written.toString().toStdString();
    ASSERT_NE (text.find ("&#1;"), std::string::npos) << "the writer's form this guards";

    const std::unique_ptr<juce::XmlElement> read = ParseSafeXmlText (text);
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->getStringAttribute ("title"), withControls);
    EXPECT_EQ (read->getAllSubText(), withControls);

    EXPECT_EQ (ParseSafeXmlText ("<Score t=\"&#x1f;&#9;&#65;\"/>")->getStringAttribute ("t"),
               juce::String::charToString (0x1F) + "\tA");
    EXPECT_EQ (ParseSafeXmlText ("<Score>a\x01</Score>"), nullptr);
}

// Names and short values repeat across thousands of elements (the reader
// shares their strings): every element keeps its own name, attribute names
// and values, past the number of values shared, and short values with a
// control character or beyond ASCII come back as they were written.
TEST (CSafeXmlReaderTest, RepeatedNamesAndValuesReadBackExactly)
{
    constexpr int count = 6000;
    std::string text = "<Root>";
    for (int i = 0; i < count; ++i)
        text += "<" + std::string (i % 2 == 0 ? "A" : "B") + " v=\"" + std::to_string (i) + "\" w=\"" + std::to_string (i % 3)
                + "\" long=\"12345678" + std::to_string (i) + "\"/>";
    text += "<C s=\"&#1;x\" u=\"\xc3\xa9\" e=\"\" n=\"-0\"/></Root>";
    const std::unique_ptr<juce::XmlElement> root = ParseSafeXmlText (text);
    ASSERT_NE (root, nullptr);
    ASSERT_EQ (root->getNumChildElements(), count + 1);
    int i = 0;
    for (const auto* child : root->getChildIterator())
    {
        if (i == count)
            break;
        ASSERT_EQ (child->getTagName(), i % 2 == 0 ? "A" : "B") << i;
        ASSERT_EQ (child->getNumAttributes(), 3) << i;
        EXPECT_EQ (child->getAttributeName (0), "v");
        EXPECT_EQ (child->getStringAttribute ("v"), juce::String (i));
        EXPECT_EQ (child->getStringAttribute ("w"), juce::String (i % 3));
        EXPECT_EQ (child->getStringAttribute ("long"), "12345678" + juce::String (i));
        ++i;
    }
    const juce::XmlElement* last = root->getChildElement (count);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->getStringAttribute ("s"), juce::String::charToString (1) + "x");
    EXPECT_EQ (last->getStringAttribute ("u"), juce::String::fromUTF8 ("\xc3\xa9"));
    EXPECT_TRUE (last->hasAttribute ("e"));
    EXPECT_EQ (last->getStringAttribute ("e"), "");
    EXPECT_EQ (last->getStringAttribute ("n"), "-0");
}

// The text is pulled in pieces: a control-character reference is turned
// into its stand-in wherever a piece ends, around it or inside it.
TEST (CSafeXmlReaderTest, ControlReferencesAcrossPiecesReadBack)
{
    constexpr int piece = 65536;
    for (int offset = piece - 14; offset <= piece + 2; ++offset)
    {
        SCOPED_TRACE (offset);
        // A comment pads the text so that the first reference starts at the offset.
        const std::string head = "<Score><!--";
        const std::string lead = "--><T v=\"";
        const std::string text = head + std::string (static_cast<std::size_t> (offset) - head.size() - lead.size(), 'a') + lead
                                 + "&#x1f;&#2;b\"/></Score>";
        const std::unique_ptr<juce::XmlElement> root = ParseSafeXmlText (text);
        ASSERT_NE (root, nullptr);
        ASSERT_NE (root->getChildByName ("T"), nullptr);
        EXPECT_EQ (root->getChildByName ("T")->getStringAttribute ("v"),
                   juce::String::charToString (0x1F) + juce::String::charToString (2) + "b");
    }
}

// Reading child by child: a child neither taken nor entered is read past,
// an entered empty element has no children, text children come in their
// place, a text longer than the limit is refused, and what follows the
// children read is still checked by Finish.
TEST (CSafeXmlReaderTest, HandsOverOneChildAtATime)
{
    const std::string text = "<R a=\"1\"><A><X/><Y/></A>t<B/><C><D k=\"2\">u</D></C></R>";
    {
        juce::MemoryInputStream input (text.data(), text.size(), false);
        CSafeXmlReader reader (input, static_cast<juce::int64> (text.size()));
        ASSERT_TRUE (reader.NextChild());
        EXPECT_EQ (reader.Current().getTagName(), "R");
        EXPECT_EQ (reader.Current().getStringAttribute ("a"), "1");
        EXPECT_EQ (reader.Current().getNumChildElements(), 0);
        reader.EnterCurrent();
        ASSERT_TRUE (reader.NextChild());
        EXPECT_EQ (reader.Current().getTagName(), "A");      // read past
        ASSERT_TRUE (reader.NextChild());
        EXPECT_EQ (reader.Current().getText(), "t");
        ASSERT_TRUE (reader.NextChild());
        EXPECT_EQ (reader.Current().getTagName(), "B");
        reader.EnterCurrent();
        EXPECT_FALSE (reader.NextChild());                    // B is empty
        ASSERT_TRUE (reader.NextChild());
        const std::unique_ptr<juce::XmlElement> c = reader.TakeCurrent();
        ASSERT_NE (c, nullptr);
        EXPECT_EQ (c->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()), "<C><D k=\"2\">u</D></C>");
        EXPECT_FALSE (reader.NextChild());                    // the end of R
        EXPECT_FALSE (reader.NextChild());                    // the end of the text
        EXPECT_TRUE (reader.Finish());
        EXPECT_FALSE (reader.IsRefused());
    }
    {
        juce::MemoryInputStream input (text.data(), text.size(), false);
        CSafeXmlReader reader (input, static_cast<juce::int64> (text.size()) - 1);
        EXPECT_FALSE (reader.Finish());
    }
    {
        const std::string broken = "<R><A/>" + std::string (100000, ' ') + "<B></R>";
        juce::MemoryInputStream input (broken.data(), broken.size(), false);
        CSafeXmlReader reader (input, static_cast<juce::int64> (broken.size()));
        ASSERT_TRUE (reader.NextChild());
        reader.EnterCurrent();
        ASSERT_TRUE (reader.NextChild());
        EXPECT_EQ (reader.Current().getTagName(), "A");
        EXPECT_FALSE (reader.Finish());
    }
}

// Children given back once read are made again for later children of the
// same names: each child still reads exactly as the whole tree holds it,
// whether its attributes are the same ones, fewer, more, others or in
// another order, and whatever children and text it holds.
TEST (CSafeXmlReaderTest, ChildrenGivenBackReadAsTheTree)
{
    const std::string text = "<R><A x=\"1\" y=\"2\"><B/><B k=\"1\"/></A><A x=\"3\"/><A y=\"4\" x=\"5\"><B k=\"2\"/>t</A>"
                             "<A x=\"6\" y=\"7\" z=\"8\"><B/><C/></A><A/><A x=\"9\" w=\"0\"/>u<A x=\"1\" y=\"2\"/></R>";
    EXPECT_EQ (ReadChildrenGivingThemBack (text), 8);
}

// More names than the reader keeps spare elements of: children given back
// still read exactly as the tree holds them, before and after the spares of
// the first names are let go, and when those names come again.
TEST (CSafeXmlReaderTest, ManyNamesGivenBackReadAsTheTree)
{
    constexpr int names = 700;
    std::string text = "<R>";
    for (int i = 0; i < 2 * names; ++i)
        text += "<N" + std::to_string (i % names) + " a=\"" + std::to_string (i) + "\"" + (i % 3 == 0 ? " b=\"x\"" : "")
                + "><M c=\"" + std::to_string (i) + "\"/></N" + std::to_string (i % names) + ">";
    text += "</R>";
    EXPECT_EQ (ReadChildrenGivingThemBack (text), 2 * names);
}

// Names that share a slot of the reader's name table ("maxMulti" and
// "maxBarsPerSystem" do) stay apart within one element: both attributes are
// kept with their own values, and the element keeps its own name.
TEST (CSafeXmlReaderTest, NamesSharingASlotStayApart)
{
    const auto root = ParseSafeXmlText ("<Score><layout maxMulti=\"16\" maxBarsPerSystem=\"4\"/>"
                                        "<maxMulti maxBarsPerSystem=\"7\"/></Score>");
    ASSERT_NE (root, nullptr);
    const juce::XmlElement* layout = root->getChildByName ("layout");
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->getNumAttributes(), 2);
    EXPECT_EQ (layout->getIntAttribute ("maxMulti"), 16);
    EXPECT_EQ (layout->getIntAttribute ("maxBarsPerSystem"), 4);
    const juce::XmlElement* second = root->getChildElement (1);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getTagName(), "maxMulti");
    EXPECT_EQ (second->getIntAttribute ("maxBarsPerSystem"), 7);
}

// Text from other programs may name the definition it follows: a document
// type that only names one is passed over (nothing fetched) where the
// reader lets named types through, and refused where it does not (the
// program's own files); one that declares anything itself is refused by both.
TEST (CSafeXmlReaderTest, DocumentTypesThatOnlyNameTheirDefinitionPassWhereAllowed)
{
    using TDocumentType = CSafeXmlReader::TDocumentType;
    const std::string partwise = "<score-partwise><part-list/></score-partwise>";
    const struct
    {
        const char* name;
        std::string text;
        bool named;     // accepted where named types pass
    } cases[] = {
        { "public and system names",
          "<?xml version=\"1.0\"?><!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.0 Partwise//EN\" "
          "\"http://www.musicxml.org/dtds/partwise.dtd\">" + partwise, true },
        { "a system name on this machine", "<!DOCTYPE score-partwise SYSTEM \"file:///etc/passwd\">" + partwise, true },
        { "an empty declaration list", "<!DOCTYPE score-partwise []>" + partwise, true },
        { "an entity of its own", "<!DOCTYPE score-partwise [<!ENTITY e \"x\">]><score-partwise>&e;</score-partwise>", false },
        { "an outside entity", "<!DOCTYPE score-partwise [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><score-partwise>&e;</score-partwise>", false },
        { "an entity of the named definition", "<!DOCTYPE score-partwise SYSTEM \"partwise.dtd\"><score-partwise>&e;</score-partwise>", false },
        { "an element declaration", "<!DOCTYPE score-partwise [<!ELEMENT score-partwise ANY>]>" + partwise, false },
        { "a default attribute", "<!DOCTYPE score-partwise [<!ATTLIST score-partwise version (1|2) \"1\">]>" + partwise, false },
        { "a notation", "<!DOCTYPE score-partwise [<!NOTATION n SYSTEM \"x\">]>" + partwise, false },
    };
    for (const auto& c : cases)
        for (const TDocumentType type : { TDocumentType::REFUSED, TDocumentType::NAMED })
        {
            juce::MemoryInputStream input (c.text.data(), c.text.size(), false);
            const auto root = CSafeXmlReader::Parse (input, static_cast<juce::int64> (c.text.size()), type);
            EXPECT_EQ (root != nullptr, type == TDocumentType::NAMED && c.named) << c.name << (type == TDocumentType::NAMED ? " (named)" : "");
            if (root != nullptr)
            {
                EXPECT_TRUE (root->hasTagName ("score-partwise")) << c.name;
            }
        }
}

// A settings file that is not there yet reads as nothing, under a locale
// whose C library messages are not ASCII too: the framework words a failed
// open with such a message and cannot take it as text (it asserted at every
// start-up under a Turkish locale, once for each library file the user had
// not made). A file that is there still reads.
TEST (CSafeXmlReaderTest, MissingFileReadsAsNothingUnderEveryLocale)
{
    const juce::TemporaryFile temporary (".xml");
    const juce::File there = temporary.getFile();
    ASSERT_TRUE (there.replaceWithText ("<Library><Item/></Library>"));
    const juce::File missing = there.getSiblingFile ("not-made-yet.xml");
    ASSERT_FALSE (missing.exists());
    for (const char* name : { "C", ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here; the "C" pass still runs
        EXPECT_EQ (CSafeXmlReader::ParseFile (missing), nullptr) << name;
        EXPECT_EQ (CSafeXmlReader::ParseFile (there.getParentDirectory()), nullptr) << name << " a folder";
        const auto read = CSafeXmlReader::ParseFile (there);
        ASSERT_NE (read, nullptr) << name;
        EXPECT_EQ (read->getTagName(), "Library") << name;
    }
}
