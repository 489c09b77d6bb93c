#include "items/SpannerFixture.h"

#include "items/CEnding.h"
#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/ItemFactory.h"
#include "model/items/RepaintLinks.h"
#include "model/items/TDragInfo.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "support/CRecordingArtist.h"
#include "support/PlacementFixture.h"
#include "support/XmlText.h"

#include <algorithm>
#include <cstring>

namespace
{
    // A navigation marker of a kind with a text, made as the insertion does.
    RawItems::TBytes Marker (int kind, const juce::String& text)
    {
        RawItems::TBytes bytes = RawItems::Record (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, 0, 0);
        auto& marker = reinterpret_cast<CTextJumper&> (RawItems::Item (bytes));
        marker.InitType (kind);
        marker.SetText (text);
        return bytes;
    }

    CTextJumper& AsMarker (RawItems::TBytes& bytes)
    {
        return reinterpret_cast<CTextJumper&> (RawItems::Item (bytes));
    }

    // The command an edit action posts.
    int gJumpCommand = 0;

    class JumperTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            m_artist.m_metrics.m_ascent = 12.0f;
            m_artist.m_metrics.m_descent = 4.0f;
            LinkBar (0);
            gJumpCommand = 0;
            m_savedDoCommand = gItemLinks.doCommand;
            gItemLinks.doCommand = [] (int id) { gJumpCommand = id; };
        }

        void TearDown() override
        {
            gItemLinks.doCommand = m_savedDoCommand;
            gHitPart = 0;
            SpannerFixture::Test::TearDown();
        }

        void (*m_savedDoCommand) (int) = nullptr;
    };
}

// A new "D.C. al Fine" jumps to bar 1 once, has no text yet, stands 150
// above its anchor line and ends at its measure's end; a segno stands at
// the measure's start.
TEST_F (JumperTest, NewMarkerDefaultsAndAnchor)
{
    auto bytes = Marker (CJumper::DC_AL_FINE, "");
    CTextJumper& marker = AsMarker (bytes);
    EXPECT_EQ (marker.m_length, CTextJumper::RECORD_LENGTH);
    EXPECT_EQ (marker.m_targetBar, 1);
    EXPECT_EQ (marker.m_numPasses, 1);
    EXPECT_EQ (marker.m_passCount, 0);
    EXPECT_EQ (marker.GetText(), "");
    EXPECT_EQ (marker.m_textVOffset, CTextJumper::NEW_TEXT_V_OFFSET);
    EXPECT_EQ (marker.GetAnchor().x, gCurBar->GetRight());
    // The anchor line of a five-line staff is its top line.
    EXPECT_LT (marker.GetAnchor().y, gCurStaff->GetTop (0));

    auto segno = Marker (CJumper::SEGNO, "#1");
    EXPECT_EQ (AsMarker (segno).GetAnchor().x, gCurBar->GetLeft());
}

// "#1" alone draws the segno sign and nothing else; dragging it moves the
// whole text, never the sign's own offsets.
TEST_F (JumperTest, SegnoAloneDrawsTheSignAndDragsAsText)
{
    auto bytes = Marker (CJumper::SEGNO, "#1");
    CTextJumper& marker = AsMarker (bytes);
    m_artist.Clear();
    marker.DrawBody (false);
    const auto glyphs = TopNamed ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (glyphs[0].m_args[2], CTextJumper::SEGNO_GLYPH);
    EXPECT_TRUE (TopNamed ("TextLeft").empty());

    gHitPart = CTextJumper::SEGNO_PART;
    TDragInfo step;
    step.unitDelta[0] = 7;
    step.unitDelta[1] = 3;
    marker.MoveTo (step);
    EXPECT_EQ (marker.m_textHOffset, 7);
    EXPECT_EQ (marker.m_textVOffset, CTextJumper::NEW_TEXT_V_OFFSET - 3);
    EXPECT_EQ (marker.m_segnoHOffset, 0);
    EXPECT_EQ (marker.m_segnoVOffset, 0);
}

// "To Coda #2" ends at the measure's end: a text run, then the coda sign;
// a press on the sign hits it and the drag moves the coda's offsets only.
TEST_F (JumperTest, ToCodaDragsItsCodaSign)
{
    auto bytes = Marker (CJumper::TO_CODA, "To Coda #2");
    CTextJumper& marker = AsMarker (bytes);
    const auto pieces = marker.LayOut();
    ASSERT_EQ (pieces.size(), 2u);
    EXPECT_EQ (pieces[0].text, "To Coda ");
    EXPECT_EQ (pieces[1].glyph, CTextJumper::CODA_GLYPH);
    EXPECT_EQ (pieces[1].box.getRight(), marker.GetAnchor().x);

    ASSERT_TRUE (marker.PointInside (pieces[1].box.getCentre()));
    EXPECT_EQ (gHitPart, CTextJumper::CODA_PART);
    ASSERT_TRUE (marker.PointInside (pieces[0].box.getCentre()));
    EXPECT_EQ (gHitPart, CTextJumper::TEXT_PART);
    EXPECT_FALSE (marker.PointInside (pieces[0].box.getTopLeft() - juce::Point<int> (5, 5)));

    gHitPart = CTextJumper::CODA_PART;
    TDragInfo step;
    step.unitDelta[0] = -4;
    step.unitDelta[1] = 9;
    marker.MoveTo (step);
    EXPECT_EQ (marker.m_codaHOffset, -4);
    EXPECT_EQ (marker.m_codaVOffset, 9);
    EXPECT_EQ (marker.m_textHOffset, 0);
    EXPECT_EQ (marker.m_textVOffset, CTextJumper::NEW_TEXT_V_OFFSET);

    juce::Rectangle<int> bounds;
    marker.GetBounds (bounds);
    EXPECT_TRUE (bounds.contains (pieces[0].box.getCentre()));
}

// The edit action by kind: the repeat's for kind 8, "Edit Navigation
// Marker" for the others; only the markers are copied and moved by a drag.
TEST_F (JumperTest, EditActionAndDragAnswersByKind)
{
    const struct { TItemType type; int length; int kind; int command; bool movable; } cases[] = {
        { JUMPER_OBJ, CJumper::RECORD_LENGTH, CJumper::REPEAT, CJumper::EDIT_REPEAT_COMMAND, false },
        { TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, CJumper::FINE, CJumper::EDIT_MARKER_COMMAND, true },
        { TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, CJumper::SEGNO, CJumper::EDIT_MARKER_COMMAND, true },
        { ENDING_OBJ, CEnding::RECORD_LENGTH, CJumper::FIRST_ENDING, CEnding::EDIT_ENDING_COMMAND, false },
    };
    for (const auto& c : cases)
    {
        RawItems::TBytes bytes = RawItems::Record (c.type, c.length, 0, 0);
        CBarItem& item = RawItems::Item (bytes);
        item.SetRecordByte (JumperField::KIND, c.kind);
        gJumpCommand = 0;
        item.EditAction();
        EXPECT_EQ (gJumpCommand, c.command) << c.kind;
        EXPECT_EQ (item.IsMovable(), c.movable) << c.kind;
        EXPECT_EQ (item.IsCopyable(), c.movable) << c.kind;
    }
}

// An old jump record (code 11) becomes the class its kind names, with the
// length of that class (the factory reads the kind's copy in the subtype
// byte, the length its kind byte).
TEST_F (JumperTest, OldJumpCodeRevivesByKind)
{
    const struct { int kind; TItemType type; int length; } cases[] = {
        { 8, JUMPER_OBJ, 30 }, { 9, ENDING_OBJ, 114 }, { 10, ENDING_OBJ, 114 }, { 3, TEXTJUMPER_OBJ, 86 },
    };
    for (const auto& c : cases)
    {
        RawItems::TBytes bytes (CEnding::RECORD_LENGTH, 0);
        CBarItem& item = RawItems::Item (bytes);
        item.m_type = OLD_JUMPER_OBJ;
        item.m_length = CEnding::RECORD_LENGTH;
        item.SetRecordByte (JumperField::KIND, c.kind);
        item.m_color = static_cast<std::uint8_t> (c.kind);
        EXPECT_EQ (GetItemLength (item), c.length) << c.kind;
        ReviveItem (OLD_JUMPER_OBJ, &item);
        EXPECT_EQ (item.m_type, c.type) << c.kind;
    }
}

// The three elements write, read and write again the same; the pass
// counter is not saved, a missing offset reads 0 and a text of 40 bytes
// keeps 31 bytes of whole characters.
TEST_F (JumperTest, XmlRoundTrips)
{
    RawItems::TBytes repeat = RawItems::Record (JUMPER_OBJ, CJumper::RECORD_LENGTH, 0, 0);
    auto& jumper = reinterpret_cast<CJumper&> (RawItems::Item (repeat));
    jumper.InitType (CJumper::REPEAT);
    jumper.m_numPasses = 3;
    jumper.m_targetBar = 5;
    jumper.m_passCount = 2;
    auto reread = SpannerFixture::RereadXml (jumper, CJumper::RECORD_LENGTH, "Jumper");
    const auto& readJumper = reinterpret_cast<const CJumper&> (RawItems::Item (reread));
    EXPECT_EQ (readJumper.m_numPasses, 3);
    EXPECT_EQ (readJumper.m_targetBar, 5);
    EXPECT_EQ (readJumper.m_passCount, 0);

    auto marker = Marker (CJumper::TO_CODA, "To Coda #2");
    AsMarker (marker).m_codaVOffset = -12;
    AsMarker (marker).m_segnoHOffset = 6;
    auto rereadMarker = SpannerFixture::RereadXml (AsMarker (marker), CTextJumper::RECORD_LENGTH, "TextJumper");
    EXPECT_EQ (AsMarker (rereadMarker).GetText(), "To Coda #2");
    EXPECT_EQ (AsMarker (rereadMarker).m_codaVOffset, -12);

    // A text of 40 bytes whose 31st byte starts a two-byte character.
    const juce::String forty = juce::String::repeatedString ("a", 30) + juce::String::fromUTF8 ("\xc3\xa9") + "123456789";
    AsMarker (rereadMarker).ReadXml (*XmlText::Parse ("<TextJumper status=\"49\" text=\"" + forty + "\"/>"));
    EXPECT_EQ (AsMarker (rereadMarker).GetText(), juce::String::repeatedString ("a", 30));
    EXPECT_EQ (AsMarker (rereadMarker).m_textVOffset, 0);

    RawItems::TBytes endingBytes = RawItems::Record (ENDING_OBJ, CEnding::RECORD_LENGTH, 0, 0);
    auto& ending = reinterpret_cast<CEnding&> (RawItems::Item (endingBytes));
    ending.InitType (CJumper::FIRST_ENDING);
    ending.m_lineVOffsets[2] = -40;
    ending.m_endHeight = 0;
    auto rereadEnding = SpannerFixture::RereadXml (ending, CEnding::RECORD_LENGTH, "Ending");
    const auto& readEnding = reinterpret_cast<const CEnding&> (RawItems::Item (rereadEnding));
    EXPECT_EQ (readEnding.m_lineVOffsets[2], -40);
    EXPECT_EQ (readEnding.m_endHeight, 0);
    EXPECT_EQ (readEnding.GetText(), "1.");
}

// Old binary markers: the offsets from the old unit, and files before 5.0
// lift both signs by 77 and draw the fonts 0.7 as large.
TEST_F (JumperTest, OldMarkerConversionByVersion)
{
    for (const int version : { 0x0420, 0x0500 })
    {
        gFileVersion = version;
        auto bytes = Marker (CJumper::SEGNO, "#1");
        CTextJumper& marker = AsMarker (bytes);
        marker.m_segnoVOffset = 10;
        marker.m_codaVOffset = -10;
        marker.m_font.m_size = 10;
        marker.m_charFont.m_size = 20;
        marker.UpgradeMacRecord (version, CTextJumper::RECORD_LENGTH);
        marker.ConvertOldFont ({});
        const bool old = version < FILE_VERSION_5_0;
        EXPECT_EQ (marker.m_segnoVOffset, old ? 87 : 10) << version;
        EXPECT_EQ (marker.m_codaVOffset, old ? 67 : -10) << version;
        EXPECT_EQ (marker.m_font.m_size, old ? 7 : 10) << version;
        EXPECT_EQ (marker.m_charFont.m_size, old ? 14 : 20) << version;
    }
    gFileVersion = 0;
}

namespace
{
    // Writes a 16-bit value big-endian into a record, as the old Mac files hold it.
    void PutBigEndian (RawItems::TBytes& bytes, int at, int value)
    {
        bytes[static_cast<std::size_t> (at)] = static_cast<std::uint8_t> ((value >> 8) & 0xFF);
        bytes[static_cast<std::size_t> (at + 1)] = static_cast<std::uint8_t> (value & 0xFF);
    }
}

// Old Mac jump records: the jump's bytes as they are and its 16-bit fields
// from big-endian; a marker's six offsets from the old unit, its fonts
// from big-endian and its counted text of the old character set made a
// terminated one; an ending's seven offsets, font and text, its pieces at
// their own height and its full length.
TEST_F (JumperTest, OldMacRecordsAreConverted)
{
    RawItems::TBytes repeat = RawItems::Record (JUMPER_OBJ, CJumper::RECORD_LENGTH, 0, 0);
    repeat[20] = CJumper::REPEAT;
    repeat[23] = 2;
    PutBigEndian (repeat, 26, 300);
    auto& jumper = reinterpret_cast<CJumper&> (RawItems::Item (repeat));
    jumper.SwapMacFields (0x0500, CJumper::RECORD_LENGTH);
    EXPECT_EQ (jumper.m_kind, CJumper::REPEAT);
    EXPECT_EQ (jumper.m_numPasses, 2);
    EXPECT_EQ (jumper.m_targetBar, 300);

    RawItems::TBytes markerBytes = RawItems::Record (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, 0, 0);
    markerBytes[20] = CJumper::TO_CODA;
    const int offsets[] = { 120, -24, 12, 0, -120, 6 };
    for (int i = 0; i < 6; ++i)
        PutBigEndian (markerBytes, 30 + 2 * i, offsets[i]);
    PutBigEndian (markerBytes, 42, 5);    // font id
    PutBigEndian (markerBytes, 44, 14);   // font size
    PutBigEndian (markerBytes, 48, 7);
    PutBigEndian (markerBytes, 50, 24);
    const char oldText[] = { 4, 'C', 'a', 'f', '\xE9' };
    std::memcpy (markerBytes.data() + 54, oldText, sizeof (oldText));
    CTextJumper& marker = AsMarker (markerBytes);
    marker.SwapMacFields (0x0500, CTextJumper::RECORD_LENGTH);
    EXPECT_EQ (marker.m_textHOffset, 500);
    EXPECT_EQ (marker.m_textVOffset, -100);
    EXPECT_EQ (marker.m_segnoHOffset, 50);
    EXPECT_EQ (marker.m_codaHOffset, -500);
    EXPECT_EQ (marker.m_codaVOffset, 25);
    EXPECT_EQ (marker.m_font.m_id, 5);
    EXPECT_EQ (marker.m_font.m_size, 14);
    EXPECT_EQ (marker.m_charFont.m_id, 7);
    EXPECT_EQ (marker.m_charFont.m_size, 24);
    EXPECT_EQ (marker.GetText(), juce::String::fromUTF8 ("Caf\xc3\xa9"));
    EXPECT_EQ (marker.m_length, CTextJumper::RECORD_LENGTH);

    // A count past the field keeps what fits, terminated.
    RawItems::TBytes longBytes = RawItems::Record (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH, 0, 0);
    longBytes[54] = 200;
    std::memset (longBytes.data() + 55, 'x', 31);
    AsMarker (longBytes).SwapMacFields (0x0500, CTextJumper::RECORD_LENGTH);
    EXPECT_EQ (AsMarker (longBytes).GetText(), juce::String::repeatedString ("x", 31));
    EXPECT_EQ (longBytes[54 + 31], 0);

    RawItems::TBytes endingBytes = RawItems::Record (ENDING_OBJ, CEnding::RECORD_LENGTH, 0, 0);
    endingBytes[20] = CJumper::FINAL_ENDING;
    PutBigEndian (endingBytes, 26, 2);
    const int endingOffsets[] = { 24, 60, -12, 0, 96, 12, -60 };
    for (int i = 0; i < 7; ++i)
        PutBigEndian (endingBytes, 30 + 2 * i, endingOffsets[i]);
    PutBigEndian (endingBytes, 44, 3);
    PutBigEndian (endingBytes, 46, 12);
    std::memcpy (endingBytes.data() + 50, "2.", 3);
    std::fill (endingBytes.begin() + 82, endingBytes.begin() + 114, static_cast<std::uint8_t> (0x55));
    CEnding& ending = reinterpret_cast<CEnding&> (RawItems::Item (endingBytes));
    ending.SwapMacFields (0x0500, CEnding::RECORD_LENGTH);
    EXPECT_EQ (ending.m_kind, CJumper::FINAL_ENDING);
    EXPECT_EQ (ending.m_targetBar, 2);
    EXPECT_EQ (ending.m_startHOffset, 100);
    EXPECT_EQ (ending.m_startHeight, 250);
    EXPECT_EQ (ending.m_endHOffset, -50);
    EXPECT_EQ (ending.m_endHeight, 0);
    EXPECT_EQ (ending.m_vOffset, 400);
    EXPECT_EQ (ending.m_textHOffset, 50);
    EXPECT_EQ (ending.m_textVOffset, -250);
    EXPECT_EQ (ending.m_font.m_id, 3);
    EXPECT_EQ (ending.m_font.m_size, 12);
    EXPECT_EQ (ending.GetText(), "2.");
    for (const std::int16_t piece : ending.m_lineVOffsets)
        EXPECT_EQ (piece, 0);
    EXPECT_EQ (ending.m_length, CEnding::RECORD_LENGTH);
}

namespace
{
    CEnding& AsEnding (RawItems::TBytes& bytes)
    {
        return reinterpret_cast<CEnding&> (RawItems::Item (bytes));
    }

    // A new ending of the score's first measure.
    RawItems::TBytes NewEnding()
    {
        RawItems::TBytes bytes = RawItems::Record (ENDING_OBJ, CEnding::RECORD_LENGTH, 0, 0);
        AsEnding (bytes).InitType (CJumper::FIRST_ENDING);
        return bytes;
    }
}

// A new ending reads "1.", spans one measure, has both hooks 250 long and
// its line 400 above the top staff; it draws both hooks and the text.
TEST_F (JumperTest, NewEndingDefaultsAndDrawing)
{
    auto bytes = NewEnding();
    CEnding& ending = AsEnding (bytes);
    EXPECT_EQ (ending.GetText(), "1.");
    EXPECT_EQ (ending.m_kind, CJumper::FIRST_ENDING);
    EXPECT_EQ (ending.m_targetBar, 1);
    EXPECT_EQ (ending.GetBarSpan(), 0);
    EXPECT_EQ (ending.m_startHeight, 250);
    EXPECT_EQ (ending.m_endHeight, 250);
    EXPECT_EQ (ending.m_vOffset, 400);
    EXPECT_EQ (ending.m_endHOffset, -36);
    EXPECT_EQ (ending.m_length, CEnding::RECORD_LENGTH);

    juce::Point<int> start, end;
    ending.GetLinePoints (start, end);
    EXPECT_LT (start.y, gCurLine->GetTop());
    EXPECT_GT (end.x, start.x);
    m_artist.Clear();
    ending.DrawBody (false);
    EXPECT_EQ (TopNamed ("DrawThickLine").size(), 3u) << m_artist.Dump();
    const auto texts = TopNamed ("TextLeft");
    ASSERT_EQ (texts.size(), 1u);
    EXPECT_EQ (texts[0].m_text, "1.");
}

// An ending with endHeight 0 is open: no end hook and, selected, no handle
// at its end.
TEST_F (JumperTest, OpenEndingHasNoEndHook)
{
    auto bytes = NewEnding();
    CEnding& ending = AsEnding (bytes);
    ending.m_endHeight = 0;
    ending.SetSelected (true);
    juce::Point<int> start, end;
    ending.GetLinePoints (start, end);
    m_artist.Clear();
    ending.DrawBody (false);
    EXPECT_EQ (TopNamed ("DrawThickLine").size(), 2u) << m_artist.Dump();
    for (const auto& handle : TopNamed ("DrawHandle"))
        EXPECT_NE (static_cast<int> (handle.m_args[0]), end.x) << m_artist.Dump();
    EXPECT_FALSE (TopNamed ("DrawHandle").empty());
}

// The drag by part: the start hook never shorter than 200 (an end hook
// follows it), the text both ways, the line's height, a later piece's own
// height; the end hook alone.
TEST_F (JumperTest, EndingDragsByPart)
{
    auto bytes = NewEnding();
    CEnding& ending = AsEnding (bytes);
    TDragInfo up;
    up.unitDelta[1] = -120;
    gHitPart = CEnding::START_HOOK_PART;
    ending.MoveTo (up);
    EXPECT_EQ (ending.m_startHeight, CEnding::MIN_START_HOOK);
    EXPECT_EQ (ending.m_endHeight, CEnding::MIN_START_HOOK);

    TDragInfo diagonal;
    diagonal.unitDelta[0] = 10;
    diagonal.unitDelta[1] = 20;
    gHitPart = CEnding::TEXT_PART;
    ending.MoveTo (diagonal);
    EXPECT_EQ (ending.m_textHOffset, CEnding::NEW_TEXT_H_OFFSET + 10);
    EXPECT_EQ (ending.m_textVOffset, CEnding::NEW_TEXT_V_OFFSET - 20);

    gHitPart = CEnding::LINE_PART;
    ending.MoveTo (diagonal);   // vertical only
    EXPECT_EQ (ending.m_vOffset, CEnding::NEW_V_OFFSET - 20);
    gHitPart = CEnding::LINE_PART + 2;
    ending.MoveTo (diagonal);
    EXPECT_EQ (ending.m_lineVOffsets[2], -20);
    EXPECT_EQ (ending.m_vOffset, CEnding::NEW_V_OFFSET - 20);

    gHitPart = CEnding::END_HOOK_PART;
    ending.MoveTo (diagonal);
    EXPECT_EQ (ending.m_endHeight, CEnding::MIN_START_HOOK + 20);
    EXPECT_EQ (ending.m_startHeight, CEnding::MIN_START_HOOK);

    // The start moves sideways while dragged and keeps the distance at the drop.
    gHitPart = CEnding::START_PART;
    ending.BeginDrag (TDragInfo {});
    TDragInfo sideways;
    sideways.bHorizontal = true;
    sideways.unitDelta[0] = 30;
    sideways.unitDelta[1] = 9;
    ending.MoveTo (sideways);
    EXPECT_EQ (ending.m_startHOffset, 0);
    EXPECT_EQ (ending.m_vOffset, CEnding::NEW_V_OFFSET - 20);
    TDropState drop;
    ending.Drop (drop);
    EXPECT_EQ (ending.m_startHOffset, 30);
    EXPECT_EQ (gDraggedItem, nullptr);
}

// In the linear view a first ending lower than the second ending that
// follows it is drawn at the second's height; in the page view at its own.
TEST_F (JumperTest, LinearViewMatchesFollowingEndingHeight)
{
    auto firstBytes = NewEnding();
    auto secondBytes = NewEnding();
    AsEnding (secondBytes).m_kind = CJumper::FINAL_ENDING;
    AsEnding (secondBytes).m_vOffset = 700;
    ASSERT_NE (m_score.GetBar (1)->AddBarItem (AsEnding (secondBytes)), nullptr);
    gChainScore = &m_score;
    LinkBar (0);
    CEnding& first = AsEnding (firstBytes);
    juce::Point<int> start, end;
    first.GetLinePoints (start, end);
    const int ownY = start.y;
    m_score.m_bLinearView = true;
    first.GetLinePoints (start, end);
    EXPECT_LT (start.y, ownY);
    m_score.m_bLinearView = false;
}

// In a measure that shows its key and meter columns the bracket starts
// after them and the slot gap; without them at the measure's edge.
TEST_F (JumperTest, EndingStartsAfterTheLeadingColumns)
{
    auto bytes = NewEnding();
    CEnding& ending = AsEnding (bytes);
    gCurLine->m_maxSpacing = 100;
    gCurBar->m_keyGap = 0;
    gCurBar->m_meterGap = 0;
    gCurBar->m_otherGap = 40;
    juce::Point<int> bare, end;
    ending.GetLinePoints (bare, end);
    gCurBar->m_keyGap = 120;
    gCurBar->m_meterGap = 80;
    const int leading = gCurBar->GetLeftGap() + gCurBar->GetMeterGap();
    ASSERT_GT (leading, 0);
    juce::Point<int> start;
    ending.GetLinePoints (start, end);
    EXPECT_EQ (start.x, bare.x + leading + gCurBar->GetSlotGap());
}

namespace
{
    struct TQueuedRepaint
    {
        int page;
        juce::Rectangle<int> area;
    };
    std::vector<TQueuedRepaint> gQueuedRepaints;

    // Two measures a system, one system a page.
    class EndingRepaintTest : public SpannerFixture::SystemsTest
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::SystemsTest::SetUp();
            gQueuedRepaints.clear();
            gRepaintLinks.addTaskRecord = [] (CScore*, int, int page, int, const juce::Rectangle<int>& area) {
                gQueuedRepaints.push_back ({ page, area });
            };
            gScore = &m_score;
        }

        void TearDown() override
        {
            gScore = nullptr;
            SpannerFixture::SystemsTest::TearDown();
        }
    };
}

// An ending over three measures repaints its first system's bracket with
// its text, and its piece on the next system, on that system's page.
TEST_F (EndingRepaintTest, EveryPieceOnItsPage)
{
    TrkBar (0, 0).LinkChain();
    RawItems::TBytes bytes = RawItems::Record (ENDING_OBJ, CEnding::RECORD_LENGTH, 0, 0);
    CEnding& ending = reinterpret_cast<CEnding&> (RawItems::Item (bytes));
    ending.InitType (CJumper::FIRST_ENDING);
    ending.m_targetBar = 3;
    ending.AddUpdateRect();
    ASSERT_EQ (gQueuedRepaints.size(), 2u);
    juce::Point<int> start, end;
    ending.GetLinePoints (start, end);
    EXPECT_EQ (gQueuedRepaints[0].page, m_score.GetLine (0)->m_pageNumber);
    EXPECT_TRUE (gQueuedRepaints[0].area.contains (start));
    // The text, drawn where the drawing puts it, lies inside.
    m_artist.Clear();
    ending.DrawBody (false);
    const auto texts = m_artist.Named ("TextLeft");
    ASSERT_EQ (texts.size(), 1u);
    const int textX = static_cast<int> (texts[0].m_args[0]);
    const int baseline = static_cast<int> (texts[0].m_args[1]);
    EXPECT_TRUE (gQueuedRepaints[0].area.contains (textX + m_artist.GetStringWidth ("1.") - 1, baseline - 11));
    const CLine& next = *m_score.GetLine (1);
    EXPECT_EQ (gQueuedRepaints[1].page, next.m_pageNumber);
    EXPECT_NE (gQueuedRepaints[1].page, gQueuedRepaints[0].page);
    EXPECT_EQ (gQueuedRepaints[1].area.getX(), next.GetStartX());
    EXPECT_EQ (gQueuedRepaints[1].area.getRight(), m_score.GetBar (2)->GetRight() + gCurPage->XToView (-36) - gCurPage->XToView (0) + 1);

    // A one-measure ending repaints its own system only.
    gQueuedRepaints.clear();
    ending.m_targetBar = 1;
    ending.AddUpdateRect();
    EXPECT_EQ (gQueuedRepaints.size(), 1u);
}

namespace
{
    class MarkerPlacementTest : public PlacementFixture::Test
    {
    };
}

// A navigation marker dropped on a measure of the other system lands in
// that measure's list with its text standing at the drop point: measured
// from the measure's end for an instruction, from its start for a segno.
TEST_F (MarkerPlacementTest, TextStandsAtTheDropPoint)
{
    for (const int kind : { CJumper::DS_AL_CODA, CJumper::SEGNO })
    {
        auto bytes = Marker (kind, kind == CJumper::SEGNO ? "#1" : "D.S. al Coda");
        CBarItem* item = m_score.GetBar (0)->AddBarItem (RawItems::Item (bytes));
        ASSERT_NE (item, nullptr);
        m_score.GetBar (0)->LinkChain();
        const juce::Point<int> staffTop = OnStaff (0, 5, 500);
        const juce::Point<int> target (staffTop.x, staffTop.y - 40);
        TScoreContext start = At (target);
        TScoreContext end = At (target);
        TDropState drop;
        drop.m_bar = 5;
        CBarItem* placed = item->PlaceAt (start, end, drop);
        ASSERT_NE (placed, nullptr) << kind;
        ASSERT_EQ (placed->m_type, TEXTJUMPER_OBJ);
        auto& marker = static_cast<CTextJumper&> (*placed);

        CBar& bar = *m_score.GetBar (5);
        CBarItem* inBar = nullptr;
        ASSERT_TRUE (bar.FindItemAt (inBar, TEXTJUMPER_OBJ)) << kind;
        EXPECT_EQ (inBar, placed);
        bar.LinkChain();
        gCurStaff = bar.GetLine()->GetStaff (CLine::FIRST_SHOWN_STAFF);
        const juce::Point<int> anchor = marker.GetAnchor();   // with the text's offset
        EXPECT_NEAR (anchor.x, target.x, 1) << kind;
        const int unit = std::max (1, static_cast<int> (gCurStaff->Scale (1.0f, 0) * 0.0625f + 0.999f));
        EXPECT_NEAR (anchor.y - CTieType::ScaledSixteenths (*gCurStaff, marker.m_textVOffset, 0, true), target.y, unit) << kind;
        const int edge = kind == CJumper::SEGNO ? bar.GetLeft() : bar.GetRight();
        EXPECT_EQ (marker.m_textHOffset, CTieType::ViewToSixteenths (*gCurStaff, target.x - edge)) << kind;
        EXPECT_GT (marker.m_textVOffset, 0) << kind;
        m_score.GetBar (5)->RemoveBarItem (placed);
    }
}
