#include "items/SpannerFixture.h"

#include "items/CGlissando.h"
#include "model/items/TDragStep.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "render/FontTable.h"
#include "support/CRecordingArtist.h"
#include "support/XmlText.h"

using TrkBarFixture::Note;

namespace
{
    // A glissando from slot 100 to an end slot bars on, between positions.
    RawItems::TBytes Glissando (int slot, int endBar, int endSlot, int sPos, int endSPos)
    {
        return RawItems::Spanner (GLISSANDO_OBJ, CGlissando::RECORD_LENGTH, 0, slot, endBar, endSlot, sPos, endSPos, 60);
    }

    CGlissando& AsGliss (RawItems::TBytes& bytes) { return reinterpret_cast<CGlissando&> (RawItems::Item (bytes)); }

    CGlissando& FindGliss (const std::vector<CBarItem*>& items)
    {
        return *static_cast<CGlissando*> (*std::find_if (items.begin(), items.end(), [] (CBarItem* i) { return i->m_type == GLISSANDO_OBJ; }));
    }

    // A note with one head part at a position carrying glissando bits.
    RawItems::TBytes GlissNote (int clock, int slot, int sPos, std::uint8_t links)
    {
        RawItems::TBytes bytes = Note (clock, slot, 3, 0, { { sPos, 60 + sPos } });
        reinterpret_cast<CRawNote&> (RawItems::Item (bytes)).GetPart (0)->SetLinkBits (links, true);
        return bytes;
    }

    class GlissandoTest : public SpannerFixture::Test
    {
    };
}

// With text and none stored: "gliss." drawn along the line and stored, the
// font the default text font at 9. A wavy line ignores its thickness; a
// straight one of thickness 0 draws only its text.
TEST_F (GlissandoTest, DrawsLineAndDefaultText)
{
    struct TCase
    {
        int style;
        int thickness;
        std::size_t strokes;
        std::size_t glyphLines;
    };
    const TCase cases[] = { { CGlissando::STRAIGHT, 20, 1, 0 }, { CGlissando::WAVY, 20, 0, 1 }, { CGlissando::STRAIGHT, 0, 0, 0 } };
    for (const auto& c : cases)
    {
        auto bytes = Glissando (100, 0, 600, 4, -2);
        AsGliss (bytes).m_style = static_cast<std::uint8_t> (c.style);
        AsGliss (bytes).m_lineThickness = static_cast<std::uint8_t> (c.thickness);
        AsGliss (bytes).m_hasText = 1;
        auto items = Fill (TrkBar (0, 0), { bytes });
        LinkBar (0);
        m_artist.Clear();
        CGlissando& gliss = FindGliss (items);
        gliss.DrawBody (false);
        EXPECT_EQ (m_artist.Named ("DrawThickLine").size(), c.strokes) << c.style << c.thickness;
        const auto glyphs = m_artist.Named ("DrawGlyphLine");
        ASSERT_EQ (glyphs.size(), c.glyphLines);
        if (! glyphs.empty())
        {
            EXPECT_EQ (glyphs[0].m_args.back(), CGlissando::WAVY_GLYPH);
        }
        const auto texts = TopNamed ("DrawRotatedText");
        ASSERT_EQ (texts.size(), 1u) << m_artist.Dump();
        EXPECT_EQ (texts[0].m_text, juce::String ("gliss."));
        EXPECT_GT (texts[0].m_args.back(), 0.0);   // the line falls to the right
        EXPECT_EQ (gliss.GetText(), juce::String ("gliss."));
        EXPECT_EQ (gliss.m_font.m_size, CGlissando::DEFAULT_FONT_SIZE);
        EXPECT_EQ (gliss.m_font.m_id, gTextFont.m_id);
    }
}

// The middle handle moves the whole line; in a part score only the child
// offsets, which the element saves. Ends that coincide put the middle on
// the start.
TEST_F (GlissandoTest, HandlesAndDrag)
{
    auto items = Fill (TrkBar (0, 0), { Glissando (100, 0, 600, 4, -2) });
    LinkBar (0);
    CGlissando& gliss = FindGliss (items);
    std::array<juce::Point<int>, 4> points {};
    ASSERT_EQ (gliss.GetShapePoints (points.data(), 4), 3);
    ASSERT_TRUE (gliss.HitTestPart (points[1]));
    EXPECT_EQ (gHitPart, CGlissando::MIDDLE_HANDLE);
    TDragStep step;
    step.dH = 10;
    step.dV = 5;
    gliss.MoveTo (step);
    EXPECT_EQ (gliss.m_startHOffset, 10);
    EXPECT_EQ (gliss.m_endHOffset, 10);
    EXPECT_EQ (gliss.m_startVOffset, 5);
    EXPECT_EQ (gliss.m_endVOffset, 5);

    CScore part;
    part.m_pParent = gChainScore;
    CScore* main = gChainScore;
    gChainScore = &part;
    gliss.MoveTo (step);
    gChainScore = main;
    EXPECT_EQ (gliss.m_startHOffset, 10);
    EXPECT_EQ (gliss.m_childOffsets[0], 10);
    EXPECT_EQ (gliss.m_childOffsets[3], 5);
    juce::XmlElement element ("Glissando");
    gliss.WriteXml (element);
    EXPECT_EQ (element.getStringAttribute ("childOffsets"), juce::String ("10,5,10,5,0"));

    gliss.m_endSlot = gliss.m_slot;
    gliss.m_endSPos = gliss.m_startSPos;
    std::fill (std::begin (gliss.m_childOffsets), std::end (gliss.m_childOffsets), std::int16_t { 0 });
    gliss.m_startHOffset = gliss.m_endHOffset = 0;
    gliss.m_startVOffset = gliss.m_endVOffset = 0;
    gliss.m_hasText = 1;
    ASSERT_EQ (gliss.GetShapePoints (points.data(), 4), 4);
    EXPECT_EQ (points[1], points[0]);
    EXPECT_EQ (points[3], points[0]);
}

// Deleting one whose end note lies before its start note still clears
// "glissIn" and unmutes the items between the two notes.
TEST_F (GlissandoTest, DeleteBackwards)
{
    auto middle = Note (480, 400, 3, 0, { { 0, 60 } });
    RawItems::Item (middle).SetMute (true);
    auto items = Fill (TrkBar (0, 0), { GlissNote (0, 200, -2, THeadPart::GLISS_IN), middle, Glissando (600, 0, 200, 4, -2),
                                        GlissNote (960, 600, 4, THeadPart::GLISS_OUT) });
    LinkBar (0);
    FindGliss (items).Delete();
    EXPECT_TRUE (FindGliss (items).IsDeleted());
    for (CBarItem* item : items)
        if (item->IsNote())
        {
            EXPECT_EQ (static_cast<CRawNote*> (item)->GetPart (0)->m_links & (THeadPart::GLISS_IN | THeadPart::GLISS_OUT), 0) << item->m_slot;
            EXPECT_FALSE (item->IsMuted()) << item->m_slot;
        }
}

// The element writes, reads and writes again the same; a text of 40 bytes
// keeps 31.
TEST_F (GlissandoTest, XmlRoundTrip)
{
    auto bytes = Glissando (100, 1, 200, 3, -1);
    CGlissando& gliss = AsGliss (bytes);
    gliss.m_style = CGlissando::WAVY;
    gliss.m_hasText = 1;
    gliss.m_scaleType = 2;
    gliss.m_lineThickness = 24;
    gliss.m_txHOffset = -7;
    gliss.FillDefaults();
    gliss.m_childOffsets[4] = 9;
    auto copy = SpannerFixture::RereadXml (gliss, CGlissando::RECORD_LENGTH, "Glissando");
    CGlissando& read = AsGliss (copy);

    const juce::String forty = juce::String::repeatedString ("abcd", 10);
    read.ReadXml (*XmlText::Parse ("<Glissando status=\"21\" text=\"" + forty + "\"/>"));
    EXPECT_EQ (read.GetText(), forty.substring (0, 31));
    EXPECT_EQ (read.m_text[31], 0);
}
