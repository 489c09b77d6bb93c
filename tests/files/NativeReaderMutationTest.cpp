// The native reader given thousands of damaged copies of a score the program
// saved: values replaced by extremes, empty text and garbage, attributes
// dropped, elements deleted, duplicated, moved, nested deeper and swapped
// between parents. Each copy must read with a result code and no sanitizer
// report (what a reader throws becomes a code, as when a file is opened); a
// copy that reads must lay out, save, and read back from its save. Copies
// are read as an opened file is: their text streamed through the safe reader.
// The damage is drawn from a fixed seed with mappings of our own, so every
// run and every standard library makes the same copies.

#include "app/CAlert.h"
#include "app/ProgramGlobals.h"
#include "platform/CSafeXmlReader.h"
#include "files/ScoreFileOpen.h"
#include "files/ScoreXmlFile.h"
#include "model/score/CScore.h"
#include "support/ReferenceScore.h"

#include <gtest/gtest.h>

#include "model/items/TError.h"

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{
    // Copies made and the damages each copy takes (a copy reads, lays out,
    // saves and reads again, several milliseconds under the sanitizers, so
    // each carries several damages).
    constexpr int NUM_MUTANTS = 300;
    constexpr int MIN_DAMAGES = 4;
    constexpr int MAX_DAMAGES = 12;
    constexpr std::uint32_t SEED = 20261212;

    // The UTF-8 bytes of a text, as a file holds them once inflated.
    juce::MemoryBlock TextBytes (const juce::String& text)
    {
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // What replaces a value.
    const char* const EXTREME_VALUES[] = {
        "0", "-1", "1", "2147483647", "-2147483648", "4294967296", "99999999999999999999",
        "1e999", "-1e999", "nan", "", "garbage", "0x7fffffff", "-0", "1,2,3", ",,,,,,,,",
        "32767", "-32768", "65535", "255", "256", "1.5",
    };

    // The fixed-seed draws: a number below n, by the generator's own output
    // (which the standard fixes) and a plain modulo.
    class CDraw
    {
    public:
        explicit CDraw (std::uint32_t seed) : m_engine (seed) {}
        int Below (int n) { return n > 0 ? static_cast<int> (m_engine() % static_cast<std::uint32_t> (n)) : 0; }

    private:
        std::mt19937 m_engine;
    };

    // An element and its parent (null for the root).
    struct TNode
    {
        juce::XmlElement* element;
        juce::XmlElement* parent;
    };

    // Every element of the tree, parents before children.
    std::vector<TNode> Nodes (juce::XmlElement& root)
    {
        std::vector<TNode> nodes { { &root, nullptr } };
        for (size_t i = 0; i < nodes.size(); ++i)
            for (auto* child : nodes[i].element->getChildIterator())
                nodes.push_back ({ child, nodes[i].element });
        return nodes;
    }

    // The place of a child among its parent's child elements.
    int IndexOfChild (juce::XmlElement& parent, const juce::XmlElement* child)
    {
        int index = 0;
        for (const auto* e : parent.getChildIterator())
        {
            if (e == child)
                return index;
            ++index;
        }
        return -1;
    }

    // Whether the element lies inside (or is) the other.
    bool IsWithin (juce::XmlElement* element, juce::XmlElement* other)
    {
        return element == other || other->findParentElementOf (element) != nullptr;
    }

    // One damage to the tree; answers what was done.
    std::string Damage (juce::XmlElement& root, CDraw& draw)
    {
        const std::vector<TNode> nodes = Nodes (root);
        const TNode node = nodes[static_cast<size_t> (draw.Below (static_cast<int> (nodes.size())))];
        juce::XmlElement& element = *node.element;
        const std::string name = element.getTagName().toStdString();
        const int kind = draw.Below (10);

        // Values: an extreme in place of an attribute's value, or the
        // attribute dropped (the root's too).
        if (kind < 4 || node.parent == nullptr)
        {
            if (element.getNumAttributes() == 0)
                return "nothing";
            const juce::String attribute = element.getAttributeName (draw.Below (element.getNumAttributes()));
            if (kind == 3)
            {
                element.removeAttribute (attribute);
                return "drop " + name + "@" + attribute.toStdString();
            }
            const char* value = EXTREME_VALUES[draw.Below (static_cast<int> (std::size (EXTREME_VALUES)))];
            element.setAttribute (attribute, value);
            return name + "@" + attribute.toStdString() + "=" + value;
        }

        juce::XmlElement& parent = *node.parent;
        switch (kind)
        {
            case 4:
                parent.removeChildElement (&element, true);
                return "delete " + name;
            case 5:
                parent.insertChildElement (new juce::XmlElement (element), IndexOfChild (parent, &element) + 1);
                return "duplicate " + name;
            case 6:
            {
                // Under another element that is not inside it.
                const TNode target = nodes[static_cast<size_t> (draw.Below (static_cast<int> (nodes.size())))];
                if (IsWithin (target.element, &element))
                    return "nothing";
                parent.removeChildElement (&element, false);
                target.element->insertChildElement (&element, draw.Below (target.element->getNumChildElements() + 1));
                return "move " + name + " under " + target.element->getTagName().toStdString();
            }
            case 7:
            {
                // Inside a new element of its own name.
                const int index = IndexOfChild (parent, &element);
                parent.removeChildElement (&element, false);
                auto* wrapper = new juce::XmlElement (element.getTagName());
                wrapper->addChildElement (&element);
                parent.insertChildElement (wrapper, index);
                return "nest " + name;
            }
            default:
            {
                // Places exchanged with an element of another parent, neither
                // inside the other.
                const TNode other = nodes[static_cast<size_t> (draw.Below (static_cast<int> (nodes.size())))];
                if (other.parent == nullptr || other.parent == &parent || IsWithin (other.element, &element)
                    || IsWithin (&element, other.element))
                    return "nothing";
                const int index = IndexOfChild (parent, &element);
                const int otherIndex = IndexOfChild (*other.parent, other.element);
                parent.removeChildElement (&element, false);
                other.parent->removeChildElement (other.element, false);
                parent.insertChildElement (other.element, index);
                other.parent->insertChildElement (&element, otherIndex);
                return "swap " + name + " with " + other.element->getTagName().toStdString();
            }
        }
    }

    class NativeReaderMutationTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            CAlert::StartRecording();
        }
        void TearDown() override { ResetProgramGlobals(); }
    };
}

// Every damaged copy reads with a code; one that reads lays out, and its save
// reads back.
TEST_F (NativeReaderMutationTest, DamagedCopiesReadWithCode)
{
    // The reference score cut to its first track and its first four
    // measures (the key and clef changes included), saved.
    juce::String saved;
    {
        CScore score;
        ReferenceScore::Build (score);
        while (score.GetNumTracks() > 1)
            score.DeleteTrack (1);
        score.DeleteBars (ReferenceScore::CHANGE_BAR + 1, ReferenceScore::NUM_BARS - ReferenceScore::CHANGE_BAR - 1);
        saved = WriteScoreXmlText (score);
    }
    const std::unique_ptr<juce::XmlElement> original = CSafeXmlReader::Parse (TextBytes (saved));
    ASSERT_NE (original, nullptr);

    CDraw draw (SEED);
    int opened = 0;
    int numDamages = 0;
    for (int mutant = 0; mutant < NUM_MUTANTS; ++mutant)
    {
        juce::XmlElement copy (*original);
        std::string damages;
        const int count = MIN_DAMAGES + draw.Below (MAX_DAMAGES - MIN_DAMAGES + 1);
        for (int d = 0; d < count; ++d)
        {
            const std::string damage = Damage (copy, draw);
            damages += damage + "; ";
            numDamages += damage != "nothing" ? 1 : 0;
        }

        ResetProgramGlobals();
        CAlert::StartRecording();
        // Read as a file is read: the text streamed through the safe reader.
        const juce::String text = copy.toString();
        CScore score;
        if (RunScoreReader ([&] { return ReadScoreXmlText (score, TextBytes (text)); }) != ERROR_NONE)
            continue;
        ++opened;
        score.UpdateLayout();
        const juce::String resaved = WriteScoreXmlText (score);
        CScore again;
        ASSERT_EQ (RunScoreReader ([&] { return ReadScoreXmlText (again, TextBytes (resaved)); }), ERROR_NONE) << "copy " << mutant << ": " << damages;
        again.UpdateLayout();
    }
    // Most damage leaves a readable score; the damages made are a few
    // thousand.
    EXPECT_GT (opened, NUM_MUTANTS / 2);
    EXPECT_GT (numDamages, 2000);
    RecordProperty ("damages", numDamages);
    RecordProperty ("opened", opened);
}
