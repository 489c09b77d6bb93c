#include "items/CHitPoint.h"

#include "model/items/CTrkBar.h"
#include "model/items/TrkBarFixture.h"
#include "support/XmlText.h"

namespace
{
    class HitPointTest : public TrkBarFixture::Test
    {
    };

    // A hit point record at a video time.
    CHitPoint MakeHitPoint (const juce::String& title, double ms)
    {
        CHitPoint hit {};
        hit.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
        hit.SetTitle (title);
        hit.m_videoPosition = ms;
        return hit;
    }
}

// Titles keep at most 63 bytes of whole characters.
TEST_F (HitPointTest, TitleKeepsWholeCharacters)
{
    const juce::String ascii = juce::String::repeatedString ("a", 70);
    EXPECT_EQ (MakeHitPoint (ascii, 0).GetTitle(), ascii.substring (0, 63));
    const juce::String accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 40);
    EXPECT_EQ (MakeHitPoint (accented, 0).GetTitle(), accented.substring (0, 31));
}

// Writes, reads and writes again the same; a damaged video time reads as 0.
TEST_F (HitPointTest, XmlRoundTrip)
{
    CHitPoint hit = MakeHitPoint ("Door slams", 83456.25);
    hit.m_enclosure.enclType = 2;
    juce::XmlElement first ("Hit");
    hit.WriteXml (first);
    const auto* read = static_cast<const CHitPoint*> (CTrkBar::ReadItemXml (first));
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->m_length, CHitPoint::RECORD_LENGTH);
    EXPECT_DOUBLE_EQ (read->m_videoPosition, 83456.25);
    juce::XmlElement second ("Hit");
    read->WriteXml (second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));

    first.setAttribute ("videoPosition", "nan");
    read = static_cast<const CHitPoint*> (CTrkBar::ReadItemXml (first));
    ASSERT_NE (read, nullptr);
    EXPECT_EQ (read->m_videoPosition, 0.0);
}
