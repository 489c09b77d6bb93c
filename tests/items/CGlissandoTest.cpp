#include "items/SpannerFixture.h"

#include "items/CGlissando.h"
#include "model/items/TDragInfo.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "render/FontTable.h"
#include "model/items/FileVersion.h"
#include "support/CRecordingArtist.h"
#include "support/OldItemRecord.h"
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
    TDragInfo step;
    step.unitDelta[0] = 10;
    step.unitDelta[1] = 5;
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

namespace
{
    // The stored line part (record positions 20-37): the staff byte with
    // its reserved bit (a dotted, so wavy, line), the pitch byte with the
    // rhythmic bit (the old "has text"), positions 3 to 5 in the same bar.
    TBigEndianBytes OldLinePart()
    {
        TBigEndianBytes body;
        body.Byte (0x40).Byte (0x80 | 62).Short (3).Short (5).Short (0).Short (600);
        return body.Short (12).Short (0).Short (0).Short (0);
    }
}

// Glissandi of the binary files. From 4.0 on: the text offsets in the old
// unit, the font big-endian, the thickness in quarters, any style but 0
// wavy, "has text" from the rhythmic bit. Before 4.0 the record ended with
// the line part: it gets a straight line of 16 and "gliss." in the text
// font at 9. The font then goes through the file's font table, sized down
// for files before 1280.
TEST_F (GlissandoTest, OldBinaryRecords)
{
    gFileVersion = 0x0400;
    TBigEndianBytes body = OldLinePart();
    body.Byte (1).Byte (4).Byte (0);
    for (int i = 0; i < 7; ++i)
        body.Byte (0);
    body.Short (12).Short (24).Text ("port.");
    for (int i = 5; i < CGlissando::TEXT_BYTES; ++i)
        body.Byte (0);
    body.Short (7).Short (10).Byte (2).Byte (0);
    for (int i = 0; i < CGlissando::NUM_CHILD_OFFSETS; ++i)
        body.Short (0);
    auto room = OldItemRecord::Read (OldItemRecord::Stored (GLISSANDO_OBJ, body));
    auto& current = reinterpret_cast<CGlissando&> (room[0]);
    ASSERT_EQ (current.m_type, GLISSANDO_OBJ);
    EXPECT_EQ (current.m_length, CGlissando::RECORD_LENGTH);
    EXPECT_EQ (current.m_startHOffset, 50);
    EXPECT_EQ (current.m_endSlot, 600);
    EXPECT_EQ (current.m_style, CGlissando::WAVY);
    EXPECT_EQ (current.m_hasText, 1);
    EXPECT_EQ (current.m_scaleType, 1);
    EXPECT_EQ (current.m_lineThickness, 16);
    EXPECT_EQ (current.m_txHOffset, 50);
    EXPECT_EQ (current.m_txVOffset, 100);
    EXPECT_EQ (current.GetText(), "port.");
    EXPECT_EQ (current.m_font.m_id, 7);
    EXPECT_EQ (current.m_font.m_size, 10);
    EXPECT_EQ (current.m_font.m_style, 2);

    TFontStorage table[1];
    table[0].m_id = 7;
    std::strcpy (table[0].m_name, "Liberation Serif");
    current.ConvertOldFont (table);
    EXPECT_EQ (current.m_font.m_id, GetFontId ("Liberation Serif", true));
    EXPECT_EQ (current.m_font.m_size, 7);

    gFileVersion = 0x0300;
    gOldBinaryHeader = true;
    auto oldRoom = OldItemRecord::Read (OldItemRecord::Stored (GLISSANDO_OBJ, OldLinePart(), true));
    const auto& old = reinterpret_cast<const CGlissando&> (oldRoom[0]);
    ASSERT_EQ (old.m_type, GLISSANDO_OBJ);
    EXPECT_EQ (old.m_length, CGlissando::RECORD_LENGTH);
    EXPECT_EQ (old.m_startHOffset, 50);
    EXPECT_EQ (old.m_style, CGlissando::STRAIGHT);
    EXPECT_EQ (old.m_lineThickness, 16);
    EXPECT_EQ (old.GetText(), "gliss.");
    EXPECT_EQ (old.m_font.m_id, gTextFont.m_id);
    EXPECT_EQ (old.m_font.m_size, 9);
    EXPECT_EQ (old.m_txHOffset, 0);
    ResetFileVersion();
}

// A part's glissando takes the linked one's five child offsets or clears
// them; drawn in the part, a dotted line joins the main score's start to it.
TEST_F (GlissandoTest, PartOffsets)
{
    auto linked = Glissando (100, 0, 600, 2, 6);
    for (int i = 0; i < CGlissando::NUM_CHILD_OFFSETS; ++i)
        AsGliss (linked).m_childOffsets[i] = static_cast<std::int16_t> (10 * (i + 1));
    auto bytes = Glissando (100, 0, 600, 2, 6);
    AsGliss (bytes).CopyChildOffset (&AsGliss (linked));
    EXPECT_EQ (AsGliss (bytes).m_childOffsets[4], 50);
    auto items = Fill (TrkBar (0, 1), { bytes });
    LinkBar (1);
    ASSERT_NE (gChainScore, nullptr);
    CScore* parent = gChainScore->m_pParent;
    gChainScore->m_pParent = gChainScore;   // drawn as a part score
    items[0]->DrawBody (false);
    const auto lines = TopNamed ("DrawStyledLine");
    ASSERT_EQ (lines.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (lines[0].m_args[4], CTieType::STYLE_DOTTED);
    FindGliss (items).CopyChildOffset (nullptr);
    EXPECT_EQ (FindGliss (items).m_childOffsets[4], 0);
    m_artist.Clear();
    items[0]->DrawBody (false);
    EXPECT_TRUE (TopNamed ("DrawStyledLine").empty());
    gChainScore->m_pParent = parent;
}
