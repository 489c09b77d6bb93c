// The streaming text writer gives exactly the text the framework's tree
// writer gives, for single elements with every kind of character and
// layout, and for whole score documents: the reference file read back, the
// reference score built now, and a larger generated score with texts that
// need escapes. A file saved through the stream holds exactly the bytes the
// whole tree compressed in one piece gives.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "files/CScoreXml.h"
#include "files/CXmlTextWriter.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "support/ReferenceScore.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // The document text of the tree writer: the whole tree, then toString.
    juce::String TreeText (CScore& score)
    {
        juce::XmlElement root ("Score");
        CScoreXml::WriteXml (score, root);
        return root.toString();
    }

    // The text of an element streamed as a root whose children are handed
    // over whole, the first one opened and closed with its own children
    // handed over one by one.
    juce::String StreamedText (const juce::XmlElement& element)
    {
        juce::MemoryOutputStream out;
        {
            CXmlTextWriter writer (out);
            juce::XmlElement head (element.getTagName());
            for (int i = 0; i < element.getNumAttributes(); ++i)
                head.setAttribute (element.getAttributeName (i), element.getAttributeValue (i));
            writer.Begin (head);
            bool first = true;
            for (const auto* child : element.getChildIterator())
            {
                if (first && ! child->isTextElement())
                {
                    juce::XmlElement childHead (child->getTagName());
                    for (int i = 0; i < child->getNumAttributes(); ++i)
                        childHead.setAttribute (child->getAttributeName (i), child->getAttributeValue (i));
                    writer.Begin (childHead);
                    for (const auto* grandChild : child->getChildIterator())
                        writer.Add (std::make_unique<juce::XmlElement> (*grandChild));
                    writer.End();
                }
                else
                    writer.Add (std::make_unique<juce::XmlElement> (*child));
                first = false;
            }
            writer.End();
            EXPECT_TRUE (writer.Finish());
        }
        return out.toUTF8();
    }

    // Where two texts first differ.
    int FirstDifference (const juce::String& a, const juce::String& b)
    {
        int i = 0;
        while (i < a.length() && i < b.length() && a[i] == b[i])
            ++i;
        return i;
    }

    // The bytes the saved file would hold if the text were compressed in
    // one piece, as the tree writer's save did.
    juce::MemoryBlock CompressedWhole (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        {
            juce::GZIPCompressorOutputStream zip (out, 9, 0);
            zip.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
            zip.flush();
        }
        return out.getMemoryBlock();
    }

    class CXmlTextWriterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
            m_folder = TestEnvironment::MakeTempFolder ("textwriter");
        }
        void TearDown() override { ResetProgramGlobals(); }

        // The stream writer's and the tree writer's texts are the same, and
        // so are the saved bytes and the tree text compressed whole.
        void ExpectSameAsTree (CScore& score, const juce::String& name)
        {
            const juce::String tree = TreeText (score);
            const juce::String streamed = WriteScoreXmlText (score);
            EXPECT_TRUE (streamed == tree) << "text of " << name << " differs from character "
                                           << FirstDifference (streamed, tree);
            const juce::File file = m_folder.getChildFile (name + NATIVE_EXTENSION);
            ASSERT_EQ (WriteScoreFile (score, file), 0);
            juce::MemoryBlock saved;
            ASSERT_TRUE (file.loadFileAsData (saved));
            EXPECT_TRUE (saved == CompressedWhole (tree)) << name;
        }

        juce::File m_folder;
    };
}

// Single elements: escapes of every kind in attributes and texts, line ends
// in both, characters beyond ASCII, wrapped attribute runs, empty elements,
// elements after text, nesting.
TEST_F (CXmlTextWriterTest, WritesElementsAsTheFrameworkDoes)
{
    const char* const documents[] = {
        "<Score/>",
        "<Score a=\"1\"/>",
        "<Score><Empty/></Score>",
        "<Score a=\"&amp;&lt;&gt;&quot;'\" b=\"tab&#9;cr&#13;lf&#10;\"><T>x &amp; y\n\r z</T></Score>",
        "<Score><T>caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5 `^{}|~</T><U name=\"\xc3\xbc\xc3\xb1\xf0\x9f\x8e\xb5\"/></Score>",
        ("<Score><Long aaaaaaaaaa=\"1111111111\" bbbbbbbbbb=\"2222222222\" cccccccccc=\"3333333333\" "
         "dddddddddd=\"4444444444\" eeeeeeeeee=\"5555555555\" ffffffffff=\"6666666666\" g=\"7\"/></Score>"),
        "<Score><A><B><C x=\"1\"><D/></C></B></A><E/></Score>",
        "<Score>lead<A>one</A>between<B/><C><D/>tail</C>end</Score>",
        "<Score><A>text<B/></A><A><B/>text</A></Score>",
    };
    for (const char* document : documents)
    {
        const std::unique_ptr<juce::XmlElement> element = juce::parseXML (juce::String::fromUTF8 (document));
        ASSERT_NE (element, nullptr) << document;
        EXPECT_EQ (StreamedText (*element), element->toString()) << document;
    }

    // Control characters the writer stores as references, in both places.
    juce::XmlElement controls ("Score");
    controls.setAttribute ("c", juce::String::charToString (1) + "\x7f" + juce::String::charToString (0x1f));
    controls.createNewChildElement ("T")->addTextElement (juce::String::charToString (2) + "a" + juce::String::charToString (0xFFFD));
    EXPECT_EQ (StreamedText (controls), controls.toString());

    // A stray continuation byte ends a text for the framework's writer; the
    // plain bytes before it are written, those after it are not.
    juce::XmlElement stray ("Score");
    stray.setAttribute ("s", juce::String (juce::CharPointer_UTF8 ("ab\x80yz")));
    stray.createNewChildElement ("T")->addTextElement (juce::String (juce::CharPointer_UTF8 ("12\x80<3")));
    EXPECT_EQ (StreamedText (stray), stray.toString());
}

// The reference file read back, the reference score built now and a larger
// generated score with texts needing escapes: the same text and bytes.
TEST_F (CXmlTextWriterTest, WritesScoresAsTheTreeWriter)
{
    {
        CScore read;
        ASSERT_EQ (LoadScoreFile (read, TestEnvironment::DataFolder ("files").getChildFile (juce::String ("reference") + NATIVE_EXTENSION)), 0);
        ExpectSameAsTree (read, "read");
    }
    ResetProgramGlobals();
    {
        CScore built;
        ReferenceScore::Build (built);
        ExpectSameAsTree (built, "built");
    }
    ResetProgramGlobals();
    {
        CScore generated;
        generated.BuildStructure (9, 120, 0);
        generated.m_extractPath = "parts/\"a&b\" <c>\r\n";
        generated.m_extractNames = juce::String::fromUTF8 ("Fl\xc3\xb6te\tOboe\x01");
        TTextBlock title {};
        std::strcpy (title.m_lines[0], "Title & \"Sub\" <1>");
        generated.SetTitleText (0, title);
        ExpectSameAsTree (generated, "generated");
    }
}
