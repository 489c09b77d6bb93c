// Expressions: the record and its text, the dialog's record, tempo changes,
// the technique lookup, drawing (text, line, end caps, enclosure, the
// non-printing colour), handles, the drag and the "Expression" element.

#include "support/PlacementFixture.h"
#include "items/SpannerFixture.h"

#include "items/CExpression.h"
#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/Utf8Field.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TTempoMap.h"
#include "model/score/TChainView.h"
#include "notation/BeamLayout.h"
#include "notation/DragState.h"
#include "render/CArtist.h"
#include "app/ProgramGlobals.h"
#include "support/RawItems.h"
#include "support/ScoreFixture.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // An expression record with room for a text of up to 255 bytes.
    struct TExpressionRecord
    {
        explicit TExpressionRecord (const juce::String& text = {})
            : bytes (RawItems::Record (EXPRESSION_OBJ, 400, 0, 100))
        {
            CExpression& e = Item();
            e.SetLength (text.isEmpty() ? CExpression::RECORD_LENGTH
                                        : CExpression::LengthForText (static_cast<int> (text.getNumBytesAsUTF8())));
            e.m_font = { 0, 10, 0, 0 };
            e.SetFlag2 (CExpression::PRINT_TEXT, true);
            e.m_endSlot = 700;
            if (text.isNotEmpty())
            {
                e.SetFlag (CExpression::HAS_TEXT, true);
                e.SetText (text);
            }
        }
        CExpression& Item() { return reinterpret_cast<CExpression&> (RawItems::Item (bytes)); }
        RawItems::TBytes bytes;
    };
}

// The text area has an even length: n + 1 for an odd n, n + 2 for an even
// one, whether the dialog sets the text or the record is measured.
TEST (ExpressionTest, RecordLengthFollowsTheText)
{
    const std::pair<const char*, int> cases[] = { { "rit.", 84 + 4 + 2 }, { "pizz.", 84 + 5 + 1 }, { "a", 86 } };
    for (const auto& [text, length] : cases)
    {
        EXPECT_EQ (CExpression::LengthForText (static_cast<int> (std::strlen (text))), length) << text;
        auto items = CItemArray::CreateClosed();
        TExpressionRecord record;
        CExpression* e = static_cast<CExpression*> (items->AppendItem (record.Item()));
        ASSERT_NE (e, nullptr);
        TExprAttributes attributes;
        e->GetAttributes (attributes);
        StoreUtf8Field (attributes.text, TExprAttributes::TEXT_SIZE, text);
        attributes.kind = CExpression::PLAYBACK_EVENT;
        e = CExpression::SetAttributes (*items, *e, attributes);
        ASSERT_NE (e, nullptr);
        EXPECT_EQ (e->m_length, length) << text;
        EXPECT_EQ (e->GetSize(), length) << text;
        EXPECT_EQ (e->GetText(), text);
        EXPECT_EQ (e->GetExprKind(), CExpression::PLAYBACK_EVENT);
        EXPECT_TRUE (e->HasFlag2 (CExpression::PRINT_TEXT));
        EXPECT_TRUE (items->IsSound());
    }
}

// The dialog's record keeps 63 bytes of whole characters; an empty text
// clears hasText and keeps the record's length; the enclosure and the top
// staff flag stay.
TEST (ExpressionTest, DialogRecord)
{
    juce::String longText;
    for (int i = 0; i < 40; ++i)
        longText += juce::String::fromUTF8 ("\xC3\xA9");   // 80 bytes
    auto items = CItemArray::CreateClosed();
    TExpressionRecord record (longText);
    record.Item().SetFlag (CExpression::SHOW_ENCLOSURE | CExpression::TOP_STAFF, true);
    CExpression* e = static_cast<CExpression*> (items->AppendItem (record.Item()));
    TExprAttributes attributes;
    e->GetAttributes (attributes);
    EXPECT_EQ (attributes.hasText, 1);
    EXPECT_EQ (std::strlen (attributes.text), 62u);
    EXPECT_EQ (juce::String::fromUTF8 (attributes.text).length(), 31);

    const int length = e->m_length;
    attributes.text[0] = 0;
    e = CExpression::SetAttributes (*items, *e, attributes);
    EXPECT_FALSE (e->HasFlag (CExpression::HAS_TEXT));
    EXPECT_EQ (e->m_length, length);
    EXPECT_EQ (e->GetText(), "");
    EXPECT_TRUE (e->HasFlag (CExpression::SHOW_ENCLOSURE));
    EXPECT_TRUE (e->HasFlag (CExpression::TOP_STAFF));
}

TEST (ExpressionTest, InitTextExpression)
{
    TExpressionRecord record ("pizz");
    CExpression& e = record.Item();
    e.SetFlag (CExpression::SHOW_ENCLOSURE | CExpression::TOP_STAFF, true);
    e.SetLineType (CExpression::LINE_DASHED);
    e.m_opaque = 1;
    TExprPlayback playback;
    playback.Init();
    playback.m_prgChg = 46;
    e.InitTextExpression (playback);
    EXPECT_EQ (e.m_flags, CExpression::PLAYBACK_EVENT << CExpression::KIND_SHIFT);
    EXPECT_EQ (e.m_flags2, CExpression::PRINT_TEXT);
    EXPECT_EQ (e.m_playback.m_prgChg, 46);
    EXPECT_EQ (e.m_font.m_size, 9);
    EXPECT_EQ (e.m_vOffset, -300);
    EXPECT_EQ (e.m_endSlot, e.m_slot);
    EXPECT_EQ (e.m_enclosure.enclThickness, 16);
    EXPECT_EQ (e.m_opaque, 0);
}

// A technique of the text's name gives its record; one that sends
// something makes the expression a playback event; old files' voice numbers
// become channels.
TEST (ExpressionTest, TechniqueAndVoiceConversion)
{
    auto track = std::make_unique<CTrack>();
    CTrackNames::SetTechniqueName (*track, 3, "pizz.");
    TPlayback technique {};
    technique.m_keySwitch[0] = 30;
    technique.m_flags = TPlayback::VELOCITY_FLAG;
    track->SetExpressionEvent (3, technique);
    TExpressionRecord record ("pizz.");
    CExpression& e = record.Item();
    e.SetPlaybackFromTrack (*track);
    EXPECT_EQ (e.GetExprKind(), CExpression::PLAYBACK_EVENT);
    EXPECT_EQ (e.m_playback.m_ksPitch, 30);
    EXPECT_EQ (e.m_playback.m_velType, 1);

    TExpressionRecord unknown ("no such technique");
    const CExpression before = unknown.Item();
    unknown.Item().SetPlaybackFromTrack (*track);
    EXPECT_EQ (std::memcmp (&before, &unknown.Item(), sizeof (CExpression)), 0);

    track->m_voices[1].channel = 5;
    e.m_playback.m_channelNum = 2;
    e.ConvertVoiceSlot (*track);
    EXPECT_EQ (e.m_playback.m_channelNum, 6);
}

TEST (ExpressionTest, ElementWritesReadsAndWritesAgain)
{
    TExpressionRecord record ("cresc. molto");
    CExpression& e = record.Item();
    e.SetExprKind (CExpression::PLAYBACK_EVENT);
    e.SetFlag (CExpression::SHOW_ENCLOSURE | CExpression::PLAY_ALL_VOICES, true);
    e.SetLineType (CExpression::LINE_DASHED);
    e.SetEndCap (CExpression::CAP_BOTH);
    e.m_endBar = 2;
    e.m_hOffset = -16;
    e.m_endVOffset = 40;
    e.m_unisonType = 2;
    e.m_opaque = 1;
    e.m_startTempo = 9000;
    e.m_playback.Init();
    e.m_playback.m_ctrlNum = 12;
    e.m_playback.m_velValue = 200;
    e.m_enclosure.enclType = 1;
    e.m_enclosure.enclThickness = 24;
    const RawItems::TBytes read = SpannerFixture::RereadXml (e, 400, "Expression");
    const auto& back = reinterpret_cast<const CExpression&> (RawItems::Item (read));
    EXPECT_EQ (back.GetText(), "cresc. molto");
    EXPECT_EQ (back.m_length, e.m_length);
    EXPECT_EQ (back.m_flags, e.m_flags);
    EXPECT_EQ (back.m_flags2, e.m_flags2);
    EXPECT_EQ (back.m_playback.m_velValue, 200);
    EXPECT_EQ (back.m_enclosure.enclThickness, 24);
}

// Reading: a file without "printText" gives an item that is not printed; a
// "text" is read only with "hasText", and a long one is kept to 255 bytes
// of whole characters in a record sized for them, whatever "length" says.
TEST (ExpressionTest, ReadingOddElements)
{
    juce::String text;
    for (int i = 0; i < 200; ++i)
        text += juce::String::fromUTF8 ("\xC3\xA9");   // 400 bytes
    juce::XmlElement element ("Expression");
    element.setAttribute ("length", 84);
    element.setAttribute ("status", 37);
    element.setAttribute ("hasText", 1);
    element.setAttribute ("text", text);
    CBarItem* item = CTrkBar::ReadItemXml (element);
    ASSERT_NE (item, nullptr);
    ASSERT_TRUE (item->IsExpression());
    const auto& e = static_cast<const CExpression&> (*item);
    EXPECT_EQ (e.GetText().getNumBytesAsUTF8(), 254u);
    EXPECT_EQ (e.m_length, CExpression::LengthForText (254));
    EXPECT_FALSE (e.HasFlag2 (CExpression::PRINT_TEXT));

    element.removeAttribute ("hasText");
    item = CTrkBar::ReadItemXml (element);
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (static_cast<const CExpression&> (*item).GetText(), "");
    EXPECT_EQ (item->m_length, CExpression::RECORD_LENGTH);
}

TEST (ExpressionTest, EditActionMakesItCurrentForTheCommandRouter)
{
    static std::vector<int> commands;
    commands.clear();
    gItemLinks.doCommand = [] (int id) { commands.push_back (id); };
    CScore score;
    gScore = &score;
    TExpressionRecord record;
    record.Item().EditAction();
    EXPECT_EQ (score.GetContext().m_pItem, &record.Item());
    gScore = nullptr;
    ResetItemLinks();
    EXPECT_EQ (commands, (std::vector<int> { 13061 }));
}

namespace
{
    class ExpressionDrawingTest : public SpannerFixture::Test
    {
    protected:
        void SetUp() override
        {
            SpannerFixture::Test::SetUp();
            LinkBar (0);
        }

        void TearDown() override
        {
            ResetHitState();
            ResetExpressionDrag();
            gShiftDown = gAltDown = gCtrlDown = false;
            gPrinting = false;
            gDragging = false;
            gRaziroFontSetActive = false;
            ResetItemLinks();
            SpannerFixture::Test::TearDown();
        }

        std::vector<CRecordingArtist::TCall> Draw (CExpression& e)
        {
            m_artist.Clear();
            e.Draw();
            return m_artist.TopLevel();
        }
    };

    // The calls of one name among a list.
    std::vector<CRecordingArtist::TCall> Only (const std::vector<CRecordingArtist::TCall>& calls, const std::string& name)
    {
        std::vector<CRecordingArtist::TCall> found;
        for (const auto& call : calls)
            if (call.m_name == name)
                found.push_back (call);
        return found;
    }
}

// Tempo changes: an immediate one is one entry even when the end tempo
// differs; a gradual one steps every 120 clocks with an entry where the
// tempo changes; under 120 clocks nothing is added.
TEST_F (ExpressionDrawingTest, TempoChanges)
{
    CScore& score = *gChainScore;
    ASSERT_EQ (score.GetBar (0)->GetLength(), 1920);
    TExpressionRecord record ("rit.");
    CExpression& e = record.Item();
    e.SetExprKind (CExpression::TEMPO_CHANGE);
    e.m_startTempo = 6000;
    e.m_endTempo = 6002;

    struct TCase
    {
        int slot;
        int endSlot;
        std::vector<std::pair<int, int>> entries;   // clock, tempo
    };
    const TCase cases[] = {
        { 100, 100, { { 0, 6000 } } },
        { 100, 40, { { 0, 6000 } } },
        { 0, 256, { { 0, 6000 }, { 240, 6001 }, { 480, 6002 } } },   // 480 clocks: 4 steps
        { 0, 50, {} },                                                   // 94 clocks
    };
    for (const TCase& c : cases)
    {
        e.m_slot = static_cast<std::int16_t> (c.slot);
        e.m_endSlot = static_cast<std::int16_t> (c.endSlot);
        TTempoMap map;
        EXPECT_TRUE (e.AddTempoChanges (map, score, 0, 3, false));
        std::vector<std::pair<int, int>> entries;
        for (const TTempoEntry& entry : map.m_entries)
            entries.emplace_back (entry.clock, entry.value);
        EXPECT_EQ (entries, c.entries) << c.slot << " " << c.endSlot;
    }

    // The quarter-note tempo of an entry is rounded to the nearest
    // hundredth: 10.01 eighths a minute are 5.005 quarters, stored as 500.
    e.m_slot = 100;
    e.m_endSlot = 100;
    e.m_startTempo = 1001;
    TTempoMap map;
    EXPECT_TRUE (e.AddTempoChanges (map, score, 0, 4, false));
    ASSERT_EQ (map.m_entries.size(), 1u);
    EXPECT_EQ (map.m_entries[0].quarterTempo, 500);
}

// The text at its anchor, then the line from half a font size after the
// text to the end in the line's style, and the end cap by its kind.
TEST_F (ExpressionDrawingTest, LineStylesAndEndCaps)
{
    TExpressionRecord record ("rit.");
    CExpression& e = record.Item();
    const juce::Point<int> anchor = e.GetAnchor();
    struct TCase
    {
        int lineType;
        int cap;
        int lines;
        int style;
        int capDirection;   // -1 up, 1 down, 0 both
    };
    const TCase cases[] = {
        { CExpression::LINE_SOLID, CExpression::CAP_UP, 2, 0, -1 },
        { CExpression::LINE_DASHED, CExpression::CAP_DOWN, 2, 1, 1 },
        { CExpression::LINE_DOTTED, CExpression::CAP_BOTH, 2, 2, 0 },
        { CExpression::LINE_SOLID, 0, 1, 0, 0 },
        { CExpression::LINE_NONE, CExpression::CAP_BOTH, 0, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        e.SetLineType (c.lineType);
        e.SetEndCap (c.cap);
        const auto calls = Draw (e);
        const auto texts = Only (calls, "TextLeft");
        ASSERT_EQ (texts.size(), 1u) << m_artist.Dump();
        EXPECT_EQ (texts[0].m_args[0], anchor.x);
        EXPECT_EQ (texts[0].m_args[1], anchor.y);
        const auto lines = Only (calls, "DrawStyledLine");
        ASSERT_EQ (static_cast<int> (lines.size()), c.lines) << c.lineType << " " << c.cap;
        if (c.lines == 0)
            continue;
        EXPECT_EQ (lines[0].m_args[4], c.style);
        EXPECT_EQ (lines[0].m_args[2], ChainBarSlotToX (0, 700));
        EXPECT_GT (lines[0].m_args[0], anchor.x + m_artist.GetStringWidth ("rit."));
        if (c.lines == 2)
        {
            const auto& cap = lines[1];
            EXPECT_EQ (cap.m_args[0], cap.m_args[2]);
            if (c.capDirection == 0)
            {
                EXPECT_LT (cap.m_args[1], lines[0].m_args[1]);
            }
            else
            {
                EXPECT_EQ (cap.m_args[1], lines[0].m_args[1]);
            }
            EXPECT_EQ (cap.m_args[3] > lines[0].m_args[1], c.capDirection >= 0);
        }
    }

    // A line end left of the text's end is drawn from the text's end with
    // no length, and the cap is still drawn.
    e.m_endSlot = e.m_slot;
    e.SetLineType (CExpression::LINE_SOLID);
    e.SetEndCap (CExpression::CAP_UP);
    const auto lines = Only (Draw (e), "DrawStyledLine");
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[0].m_args[0], lines[0].m_args[2]);
}

// An unprinted expression is drawn in the non-printing colour on screen
// and not at all when printing.
TEST_F (ExpressionDrawingTest, NotPrinted)
{
    TExpressionRecord record ("sotto voce");
    CExpression& e = record.Item();
    e.SetFlag2 (CExpression::PRINT_TEXT, false);
    const auto calls = Draw (e);
    bool grey = false;
    for (const auto& call : calls)
    {
        if (call.m_name == "SetColour" && static_cast<juce::uint32> (call.m_args[0]) == 0xFF8C8C8C)
            grey = true;
        if (call.m_name == "TextLeft")
            break;
    }
    EXPECT_TRUE (grey) << m_artist.Dump();
    gPrinting = true;
    EXPECT_TRUE (Draw (e).empty());
}

// The enclosure is a rectangle; in the groove font set, type 0 is drawn as
// the glyph frame 4.
TEST_F (ExpressionDrawingTest, Enclosure)
{
    TExpressionRecord record ("solo");
    CExpression& e = record.Item();
    e.SetFlag (CExpression::SHOW_ENCLOSURE, true);
    e.m_enclosure.enclThickness = 16;
    Draw (e);
    EXPECT_EQ (m_artist.Named ("DrawRect").size(), 1u) << m_artist.Dump();
    gRaziroFontSetActive = true;
    Draw (e);
    EXPECT_TRUE (m_artist.Named ("DrawRect").empty()) << m_artist.Dump();
}

// The text is the whole item, the line's end its handle; a drag of the end
// moves only the end, Ctrl takes the whole item; a line-less item shows a
// dotted line while dragged and gets its own back at the drop; a part score
// records its offsets for the main score.
TEST_F (ExpressionDrawingTest, HitTestAndDrag)
{
    TExpressionRecord record ("rit.");
    CExpression& e = record.Item();
    CBarItem& item = e;
    const juce::Point<int> anchor = e.GetAnchor();
    gHitPart = 0;
    ASSERT_TRUE (item.HitTestPart ({ anchor.x + 2, anchor.y - 2 }));
    EXPECT_EQ (gHitPart, WHOLE_ITEM_PART);
    juce::Point<int> start;
    juce::Point<int> end;
    e.GetLinePoints (start, end);
    ASSERT_TRUE (item.HitTestPart (end));
    EXPECT_EQ (gHitPart, CExpression::END_HANDLE);
    EXPECT_FALSE (item.HitTestPart ({ end.x + 40, end.y }));

    // While the pointer drags it, the line-less expression draws a dotted
    // line; what it stores keeps no line.
    gHitPart = CExpression::END_HANDLE;
    item.BeginDrag (TDragInfo {});
    gDragging = true;
    const auto dragLines = Only (Draw (e), "DrawStyledLine");
    ASSERT_EQ (dragLines.size(), 1u) << m_artist.Dump();
    EXPECT_EQ (dragLines[0].m_args[4], CExpression::LINE_DOTTED - 1);
    EXPECT_EQ (e.GetLineType(), CExpression::LINE_NONE);
    TDragInfo step;
    step.unitDelta[0] = 48;
    step.unitDelta[1] = 10;
    item.MoveTo (step);
    EXPECT_EQ (gSpanEndDrag, 48);
    EXPECT_EQ (gSpanStartDrag, 0);
    EXPECT_EQ (e.m_vOffset, 0);
    gCtrlDown = true;
    item.MoveTo (step);
    EXPECT_EQ (gSpanStartDrag, 48);
    EXPECT_EQ (e.m_vOffset, 10);
    gCtrlDown = false;

    // In a part score the drop keeps the moves and records them.
    struct TStored
    {
        int type;
        int index;
        std::uint64_t key;
        std::vector<int> values;
    };
    std::vector<TStored> stored;
    gItemLinks.storeAlteration = [&stored] (CScore&, int type, int index, std::uint64_t key, const std::vector<int>& values) {
        stored.push_back ({ type, index, key, values });
    };
    CScore* parent = gChainScore->m_pParent;
    gChainScore->m_pParent = gChainScore;
    TDropState drop;
    item.Drop (drop);
    gChainScore->m_pParent = parent;
    EXPECT_EQ (e.GetLineType(), CExpression::LINE_NONE);
    EXPECT_EQ (e.m_hOffset, 48);
    EXPECT_EQ (e.m_endHOffset, 96);
    ASSERT_EQ (stored.size(), 1u);
    EXPECT_EQ (stored[0].type, 37);
    EXPECT_EQ (stored[0].index, 0);
    EXPECT_EQ (stored[0].key & 0xFFFF, 0u);   // the main score's first track
    EXPECT_EQ (stored[0].values, (std::vector<int> { 48, 10, 96 }));
    EXPECT_EQ (gDraggedItem, nullptr);
    gDragging = false;
    EXPECT_TRUE (Only (Draw (e), "DrawStyledLine").empty());
}

// The end bar is kept within the score when the line is laid out.
TEST_F (ExpressionDrawingTest, EndBarIsClamped)
{
    TExpressionRecord record ("accel.");
    CExpression& e = record.Item();
    e.m_endBar = 12;
    juce::Point<int> start;
    juce::Point<int> end;
    e.GetLinePoints (start, end);
    EXPECT_EQ (e.m_endBar, 3);
    e.m_endBar = -2;
    e.GetLinePoints (start, end);
    EXPECT_EQ (e.m_endBar, 0);
}

// The score's timing adds a bar-level tempo expression's changes: a
// ritardando over the whole second measure slows from 120 to about 60 in steps
// of 120 clocks; an expression of another kind adds nothing.
TEST (ExpressionTest, ScoreTimingAddsTempoExpressions)
{
    ResetProgramGlobals();
    CScore score;
    ScoreFixture::Build (score, 1, 4, 4, 1);
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        score.GetBar (b)->m_tempo = 12000;
        score.GetBar (b)->m_tempoNoteHead = 3;
    }
    score.RelinkAll (false);
    score.RecalcTiming();
    const std::size_t plain = score.m_tempoMap.m_entries.size();

    TExpressionRecord record ("rit.");
    CExpression& e = record.Item();
    e.m_slot = 0;
    e.m_endBar = 1;
    e.m_endSlot = 0;
    e.m_startTempo = 12000;
    e.m_endTempo = 6000;
    e.SetExprKind (CExpression::NO_PLAYBACK);
    ASSERT_NE (score.GetBar (1)->AddBarItem (e), nullptr);
    score.RecalcTiming();
    EXPECT_EQ (score.m_tempoMap.m_entries.size(), plain);

    CBarItem* cursor = nullptr;
    ASSERT_TRUE (score.GetBar (1)->FindItemAt (cursor, EXPRESSION_OBJ));
    static_cast<CExpression*> (cursor)->SetExprKind (CExpression::TEMPO_CHANGE);
    score.RecalcTiming();
    std::vector<int> values;
    for (const TTempoEntry& entry : score.m_tempoMap.m_entries)
        if (entry.clock >= 1920 && entry.clock <= 3840)
            values.push_back (entry.value);
    ASSERT_EQ (values.size(), 17u);   // 16 steps and the end
    EXPECT_TRUE (std::is_sorted (values.rbegin(), values.rend()));
    EXPECT_EQ (values[15], 6376);     // (-6000 × 15 + 7) / 16 + 12000
    // The last step lands on the next barline and is kept there: the
    // measure after the slowing one goes on at its tempo (the steps truncate
    // toward zero: (-6000 × 16 + 7) / 16 + 12000).
    EXPECT_EQ (values.back(), 6001);
    const int first = score.GetBar (1)->m_smpteTime - score.GetBar (0)->m_smpteTime;
    const int slowing = score.GetBar (2)->m_smpteTime - score.GetBar (1)->m_smpteTime;
    const int after = score.GetBar (3)->m_smpteTime - score.GetBar (2)->m_smpteTime;
    EXPECT_EQ (first, 2000);
    EXPECT_GT (slowing, first);
    EXPECT_EQ (after, 3999);
    ResetProgramGlobals();
}

// Older records, from the file's bytes through the swap into host order
// and the conversion: the 32-bit value at 36 becomes the tempos of a tempo
// change (hundredfold before 1024) or the playback record of a program
// change or a controller; the flag bytes take the current bit order; the
// text moves from byte 46 behind the record.
TEST (ExpressionTest, OldRecords)
{
    struct TCase
    {
        int version;
        int kind;
        std::uint8_t value[4];   // bytes 36-39 in the file
        int newKind;
        int startTempo;
        int endTempo;
        int bank;
        int program;
        int ctrlNum;
        int ctrlValue;
    };
    const TCase cases[] = {
        { 1000, 1, { 0, 60, 0, 120 }, CExpression::TEMPO_CHANGE, 12000, 6000, 0, 0, 0, 0 },
        { 1100, 1, { 0x17, 0x70, 0x2E, 0xE0 }, CExpression::TEMPO_CHANGE, 12000, 6000, 0, 0, 0, 0 },
        { 1100, 2, { 4, 5, 1, 41 }, CExpression::PLAYBACK_EVENT, 12000, 12000, 1, 41, 4, 5 },
        { 1100, 3, { 11, 90, 0, 0 }, CExpression::PLAYBACK_EVENT, 12000, 12000, 0, 0, 12, 90 },
        { 1100, 4, { 1, 2, 3, 4 }, CExpression::NO_PLAYBACK, 12000, 12000, 0, 0, 0, 0 },
    };
    for (const TCase& c : cases)
    {
        RawItems::TBytes bytes = RawItems::Record (EXPRESSION_OBJ, 100, 0, 0);
        CExpression& e = reinterpret_cast<CExpression&> (RawItems::Item (bytes));
        // the file's bit order: kind in the low nibble, text flag at bit 4
        bytes[32] = static_cast<std::uint8_t> (c.kind | 0x10);
        bytes[20] = 0;
        bytes[21] = 120;   // hOffset: 500 in current units
        std::copy (std::begin (c.value), std::end (c.value), bytes.begin() + 36);
        std::strcpy (reinterpret_cast<char*> (bytes.data()) + 46, "arco");
        gFileVersion = c.version;
        static_cast<CBarItem&> (e).SwapMacFields (c.version, 100);
        static_cast<CBarItem&> (e).ConvertOldVersion (c.version, 0);
        gFileVersion = 0;
        EXPECT_EQ (e.m_hOffset, 500);
        EXPECT_EQ (e.GetExprKind(), c.newKind) << c.kind;
        EXPECT_EQ (e.m_startTempo, c.startTempo) << c.kind;
        EXPECT_EQ (e.m_endTempo, c.endTempo) << c.kind;
        EXPECT_EQ (e.m_playback.m_bank, c.bank) << c.kind;
        EXPECT_EQ (e.m_playback.m_prgChg, c.program) << c.kind;
        EXPECT_EQ (e.m_playback.m_ctrlNum, c.ctrlNum) << c.kind;
        EXPECT_EQ (e.m_playback.m_ctrlValue, c.ctrlValue) << c.kind;
        EXPECT_EQ (e.GetText(), "arco") << c.kind;
        EXPECT_EQ (e.m_length, CExpression::LengthForText (4));
        EXPECT_FALSE (e.HasFlag (CExpression::SHOW_ENCLOSURE));
        EXPECT_EQ (e.m_enclosure.enclThickness, 16);
    }
}

// A part score's alteration replaces the three offsets and keeps the main
// score's; drawn in the part score, the moved expression takes the
// part-alteration colour and a dotted line back to the main score's place.
TEST_F (ExpressionDrawingTest, PartAlteration)
{
    TExpressionRecord record ("solo");
    CExpression& e = record.Item();
    e.m_hOffset = 10;
    e.m_vOffset = -200;
    RawItems::TBytes altered = RawItems::Record (ITEMALTERED_OBJ, ItemAlteredField::VALUES + 32, 0, 0);
    RawItems::Item (altered).SetRecordInt16 (ItemAlteredField::VALUES, 90);
    RawItems::Item (altered).SetRecordInt16 (ItemAlteredField::VALUES + 2, -400);
    RawItems::Item (altered).SetRecordInt16 (ItemAlteredField::VALUES + 4, 30);
    static_cast<CBarItem&> (e).ApplyAlteredOffsets (reinterpret_cast<const CItemAltered&> (RawItems::Item (altered)));
    EXPECT_EQ (e.m_hOffset, 90);
    EXPECT_EQ (e.m_vOffset, -400);
    EXPECT_EQ (e.m_endHOffset, 30);
    EXPECT_EQ (e.m_mainHOffset, 10);
    EXPECT_EQ (e.m_mainVOffset, -200);

    CScore* parent = gChainScore->m_pParent;
    gChainScore->m_pParent = gChainScore;
    const auto calls = Draw (e);
    gChainScore->m_pParent = parent;
    bool partColour = false;
    for (const auto& call : calls)
        partColour = partColour
                     || (call.m_name == "SetColour" && static_cast<juce::uint32> (call.m_args[0]) == CTieType::PART_OFFSET_COLOUR);
    EXPECT_TRUE (partColour) << m_artist.Dump();
    const auto lines = Only (calls, "DrawStyledLine");
    ASSERT_FALSE (lines.empty());
    EXPECT_EQ (lines.back().m_args[4], 2);   // dotted
    EXPECT_EQ (lines.back().m_args[2], e.GetAnchor().x);

    // In the main score the same record draws no connector.
    EXPECT_TRUE (Only (Draw (e), "DrawStyledLine").empty());
}

namespace
{
    class ExpressionPlacementTest : public PlacementFixture::Test
    {
    };
}

// A dropped expression keeps the height it was dragged to on whichever
// staff it lands; on another track it plays that track's technique of its
// name, on its own track its record stays as it was.
TEST_F (ExpressionPlacementTest, KeepsItsHeightAndTakesTheTracksTechnique)
{
    for (const int track : { 1, 2 })
    {
        SetUp();
        CTrack& target = *m_score.GetTrack (1);
        CTrackNames::SetTechniqueName (target, 3, "pizz.");
        TPlayback technique {};
        technique.m_keySwitch[0] = 30;
        target.SetExpressionEvent (3, technique);
        TExpressionRecord record ("pizz.");
        record.Item().m_vOffset = -420;
        CBarItem& item = Put (RawItems::TBytes (record.bytes.begin(), record.bytes.begin() + record.Item().m_length), 2, 0);
        juce::Rectangle<int> seen;
        item.GetBounds (seen);
        const juce::Point<int> from = OnStaff (2, 0, 100);
        const juce::Point<int> to = OnStaff (track, 1, 300);

        CBarItem* placed = PlaceBox (item, seen.translated (to.x - from.x, to.y - from.y + 40), track, 1);
        ASSERT_NE (placed, nullptr) << track;
        ASSERT_EQ (Live (track, 1).size(), 1u) << track;
        const auto& e = static_cast<const CExpression&> (*placed);
        EXPECT_EQ (e.m_vOffset, -420) << track;
        EXPECT_EQ (e.GetExprKind(), track == 1 ? CExpression::PLAYBACK_EVENT : 0) << track;
        EXPECT_EQ (e.m_playback.m_ksPitch, track == 1 ? 30 : 0) << track;
        TearDown();
    }
}
