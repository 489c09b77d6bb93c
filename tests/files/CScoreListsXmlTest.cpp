#include "files/CScoreListsXml.h"

#include "app/ProgramGlobals.h"
#include "files/ScoreFileLinks.h"
#include "model/items/TemplatePreview.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreLists.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

namespace
{
    class ScoreListsXmlTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetProgramGlobals();
            ScoreFixture::Build (m_score, 1, 2, 2, 1);
        }
        void TearDown() override { ResetProgramGlobals(); }

        // A picture of a size with a red pixel in its corner.
        static juce::Image Picture (int width, int height)
        {
            juce::Image image (juce::Image::ARGB, width, height, true);
            image.setPixelAt (0, 0, juce::Colours::red);
            return image;
        }

        // A picture item of an id in measure 1.
        void UsePicture (int id)
        {
            auto item = RawItems::Record (GRAPHICIMAGE_OBJ, GetItemTypeInfo (GRAPHICIMAGE_OBJ).length, 0, 0);
            RawItems::Item (item).SetValue (id);
            m_items.push_back (item);
            RawItems::Fill (*m_score.GetTrkBar (0, 1)->GetItems(), m_items);
        }

        CScore m_score;
        std::vector<RawItems::TBytes> m_items;
    };
}

// Only the pictures items use are written, as PNG; read back into another
// score each has its id and decodes to its stored width and height, and
// the pictures the score had before are gone.
TEST_F (ScoreListsXmlTest, ImagesRoundTrip)
{
    m_score.m_images.push_back ({ Picture (10, 7), 0 });
    m_score.m_images.push_back ({ Picture (3, 3), 1 });
    m_score.m_images.push_back ({ Picture (21, 4), 5 });
    UsePicture (0);
    UsePicture (5);
    juce::XmlElement root ("Score");
    CScoreListsXml::WriteImages (m_score, root);
    const auto* images = root.getChildByName ("Images");
    ASSERT_NE (images, nullptr);
    EXPECT_EQ (images->getIntAttribute ("numItems"), 2);
    ASSERT_EQ (images->getNumChildElements(), 2);

    CScore other;
    other.m_images.push_back ({ Picture (1, 1), 9 });
    CScoreListsXml::ReadImages (other, root);
    ASSERT_EQ (other.m_images.size(), 2u);
    const TScoreImage* first = other.FindImage (0);
    const TScoreImage* second = other.FindImage (5);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->picture.getWidth(), 10);
    EXPECT_EQ (first->picture.getHeight(), 7);
    EXPECT_EQ (second->picture.getWidth(), 21);
    EXPECT_EQ (second->picture.getHeight(), 4);
    EXPECT_EQ (first->picture.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (other.FindImage (9), nullptr);
}

// A picture no item uses writes numItems 0 and no "Image"; a score
// without pictures writes no section.
TEST_F (ScoreListsXmlTest, UnusedPicturesAreLeftOut)
{
    juce::XmlElement none ("Score");
    CScoreListsXml::WriteImages (m_score, none);
    EXPECT_EQ (none.getChildByName ("Images"), nullptr);
    m_score.m_images.push_back ({ Picture (4, 4), 3 });
    juce::XmlElement root ("Score");
    CScoreListsXml::WriteImages (m_score, root);
    const auto* images = root.getChildByName ("Images");
    ASSERT_NE (images, nullptr);
    EXPECT_EQ (images->getIntAttribute ("numItems"), 0);
    EXPECT_EQ (images->getNumChildElements(), 0);
}

// Bytes that form no picture keep their id with an empty picture; a text
// that does not decode adds nothing; only the first numItems are read.
TEST_F (ScoreListsXmlTest, DamagedImages)
{
    juce::XmlElement root ("Score");
    auto* images = root.createNewChildElement ("Images");
    images->setAttribute ("numItems", 2);
    juce::MemoryBlock junk ("not a picture", 13);
    auto* first = images->createNewChildElement ("Image");
    first->setAttribute ("uniqueId", 6);
    first->setAttribute ("data", junk.toBase64Encoding());
    auto* second = images->createNewChildElement ("Image");
    second->setAttribute ("uniqueId", 7);
    second->setAttribute ("data", "no text of a memory block");
    auto* third = images->createNewChildElement ("Image");
    third->setAttribute ("uniqueId", 8);
    third->setAttribute ("data", junk.toBase64Encoding());
    CScoreListsXml::ReadImages (m_score, root);
    ASSERT_EQ (m_score.m_images.size(), 1u);
    EXPECT_EQ (m_score.m_images[0].uniqueId, 6);
    EXPECT_FALSE (m_score.m_images[0].picture.isValid());
}

// "Video" as the reader takes it: a path opens that film, the volume is set
// in any case (0 when missing), a file without the section touches nothing
// and a preview reads none of it.
TEST_F (ScoreListsXmlTest, VideoSectionOpensTheFilm)
{
    juce::StringArray calls;
    gScoreFileLinks.openVideo = [&calls] (const juce::String& path) { calls.add ("open " + path); };
    gScoreFileLinks.setVideoVolume = [&calls] (int percent) { calls.add ("volume " + juce::String (percent)); };
    struct TCase { const char* xml; bool preview; const char* calls; };
    const TCase cases[] = {
        { "<Score><Video path=\"/films/reel1.avi\" volume=\"64\"/></Score>", false, "open /films/reel1.avi,volume 64" },
        { "<Score><video path=\"/films/reel2.avi\"/></Score>", false, "open /films/reel2.avi,volume 0" },
        { "<Score><Video path=\"\" volume=\"20\"/></Score>", false, "volume 20" },
        { "<Score><Devices numItems=\"0\"/></Score>", false, "" },
        { "<Score><Video path=\"/films/reel1.avi\" volume=\"64\"/></Score>", true, "" },
    };
    for (const TCase& c : cases)
    {
        calls.clear();
        gPreviewOpen = c.preview;
        CScoreListsXml::ReadVideo (*juce::parseXML (c.xml));
        EXPECT_EQ (calls.joinIntoString (","), c.calls) << c.xml;
    }
    gPreviewOpen = false;

    // Written only while a film is loaded.
    juce::String path;
    gScoreFileLinks.getVideoPath = [&path] { return path; };
    gScoreFileLinks.getVideoVolume = [] { return 35; };
    juce::XmlElement none ("Score");
    CScoreListsXml::WriteVideo (none);
    EXPECT_EQ (none.getNumChildElements(), 0);
    path = "/films/reel3.avi";
    juce::XmlElement root ("Score");
    CScoreListsXml::WriteVideo (root);
    EXPECT_EQ (root.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()),
               "<Score><Video path=\"/films/reel3.avi\" volume=\"35\"/></Score>");
}
