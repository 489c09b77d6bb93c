#include "items/CText.h"
#include "items/ItemLinks.h"

#include "model/items/CBarItemPlacement.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/HitState.h"
#include "model/items/FileVersion.h"
#include "model/items/TDragInfo.h"
#include "model/items/TrkBarFixture.h"
#include "model/score/CBar.h"
#include "notation/DragState.h"
#include "support/RawItems.h"
#include "render/FontTable.h"
#include "support/XmlText.h"

#include <cstring>

namespace
{
    // A text record with room behind the fixed part, its text stored and its
    // length the natural one.
    struct TTextRecord
    {
        RawItems::TBytes bytes = RawItems::Record (TEXT_OBJ, 512, 0, 100);
        CText& text = reinterpret_cast<CText&> (RawItems::Item (bytes));

        TTextRecord (const juce::String& stored, int kind, bool single = true)
        {
            text.m_textKind = static_cast<std::int16_t> (kind);
            text.m_noStyles = single ? 1 : 0;
            text.m_sequenceStart = -1;
            text.m_lineSpacing = 100;
            text.SetText (stored);
            if (single)
            {
                TFontInfo font { 2, 14, 1, 0 };
                text.StoreFont (font);
            }
            text.SetLength (text.GetSize());
        }

        // Makes the text styled with the entries (starts) and lines (positions).
        void Style (const std::vector<int>& starts, const std::vector<int>& lines)
        {
            std::uint8_t* block = bytes.data() + CText::RECORD_LENGTH + text.m_dataLength;
            const auto ns = static_cast<std::int16_t> (starts.size());
            const auto nb = static_cast<std::int16_t> (lines.size());
            std::memcpy (block, &ns, 2);
            std::memcpy (block + 2 + 8 * ns, &nb, 2);
            text.SetLength (text.StyledLength (ns, nb));
            for (int i = 0; i < ns; ++i)
                *text.GetStyle (i) = TTextStyle { static_cast<std::int16_t> (starts[(size_t) i]), TFontInfo { 1, static_cast<std::int16_t> (10 + i), 0, 0 } };
            for (int j = 0; j < nb; ++j)
                *text.GetBreak (j) = TTextBreak { static_cast<std::int16_t> (lines[(size_t) j]), 200, 180, 140 };
        }
    };

    // The element a text writes.
    std::unique_ptr<juce::XmlElement> Written (const CText& text)
    {
        auto element = std::make_unique<juce::XmlElement> ("Text");
        text.WriteXml (*element);
        return element;
    }

    class TextTest : public TrkBarFixture::Test
    {
    };
}

// The rehearsal symbols of every style, the sequence start -1 that shows
// none, and the kinds' names.
TEST_F (TextTest, DisplayTextOfRehearsalMarks)
{
    const struct { int number; int type; int start; int kind; const char* shown; } cases[] = {
        { 27, 0, 0, CText::REHEARSAL_TEXT, "Mark BB" },
        { 27, 1, 0, CText::REHEARSAL_TEXT, "Mark B2" },
        { 27, 4, 0, CText::REHEARSAL_TEXT, "28" },
        { 27, 2, 0, CText::REHEARSAL_TEXT, "Mark bb" },
        { 25, 3, 0, CText::REHEARSAL_TEXT, "Mark z" },
        { 26, 3, 0, CText::REHEARSAL_TEXT, "Mark a1" },
        { 0, 0, 3, CText::REHEARSAL_TEXT, "Mark A" },
        { 4, 0, -1, CText::REHEARSAL_TEXT, "Mark " },
        { 4, 0, 0, CText::SYSTEM_TEXT, "Mark " },
    };
    for (const auto& c : cases)
    {
        TTextRecord record ("Mark ", c.kind);
        record.text.m_sequenceNumber = static_cast<std::int16_t> (c.number);
        record.text.m_sequenceType = static_cast<std::int8_t> (c.type);
        record.text.m_sequenceStart = static_cast<std::int16_t> (c.start);
        EXPECT_EQ (record.text.GetDisplayText (0), juce::String (c.shown)) << c.number << " " << c.type;
    }
    EXPECT_EQ (CText::GetKindName (5), "Extract Part Text");
    EXPECT_EQ (CText::GetKindName (6), "");
}

// A numbered mark with the bar number shows its stored text and the bar's
// number (its count number + 1), not its sequence number.
TEST_F (TextTest, DisplayTextAppendsTheBarNumber)
{
    Build (1, 4);
    gScore = &m_score;
    m_score.GetBar (2)->m_actualNumber = 6;
    TTextRecord record ("No. ", CText::REHEARSAL_TEXT);
    record.text.m_sequenceStart = 0;
    record.text.m_sequenceNumber = 11;
    record.text.m_sequenceType = 4;
    record.text.m_appendBarNumber = 1;
    EXPECT_EQ (record.text.GetDisplayText (2), "No. 7");
    record.text.m_sequenceType = 0;
    EXPECT_EQ (record.text.GetDisplayText (2), "No. L7");
}

// The stored length is even and counts the NUL; the natural length follows
// it for single-font and styled texts.
TEST_F (TextTest, TextLengths)
{
    const struct { const char* text; int dataLength; int single; } cases[] = {
        { "abc", 4, 90 }, { "abcd", 6, 92 }, { "", 2, 88 }, { "\xc3\xa9t\xc3\xa9", 6, 92 },
    };
    for (const auto& c : cases)
    {
        TTextRecord record (juce::String::fromUTF8 (c.text), CText::MEASURE_TEXT);
        EXPECT_EQ (record.text.m_dataLength, c.dataLength) << c.text;
        EXPECT_EQ (record.text.GetSize(), c.single) << c.text;
        EXPECT_EQ (record.text.GetText(), juce::String::fromUTF8 (c.text));
    }
    TTextRecord styled ("two\nlines", CText::MEASURE_TEXT, false);
    styled.Style ({ 0, 2 }, { 0, 4 });
    EXPECT_EQ (styled.text.GetSize(), 10 + 84 + 8 * 4);
}

// Single-font and styled texts write, read and write again the same; the
// record read is as long as what was read.
TEST_F (TextTest, XmlRoundTrip)
{
    TTextRecord single ("Allegro", CText::EXPRESSION_TEXT);
    single.text.m_showEnclosure = 1;
    single.text.m_hOffset = -40;
    single.text.m_repelVOffset = 12;
    single.text.m_enclosure.enclType = 2;
    TTextRecord styled (juce::String::fromUTF8 ("Rit\xc3\xa9\nmolto"), CText::SYSTEM_TEXT, false);
    styled.text.m_inConductor = 1;
    styled.Style ({ 0, 3 }, { 0, 6 });
    for (const CText* text : { &single.text, &styled.text })
    {
        const auto first = Written (*text);
        const CBarItem* read = CTrkBar::ReadItemXml (*first);
        ASSERT_NE (read, nullptr);
        EXPECT_FALSE (read->IsDeleted());
        EXPECT_EQ (read->m_length, text->m_length);
        EXPECT_EQ (XmlText::Line (*Written (static_cast<const CText&> (*read))), XmlText::Line (*first));
    }
}

// Damaged elements: a "dataLength" that disagrees with the text (the style
// block still lands behind the text read), counts above 256, a first line
// not at 0, a styled text without its block, a text too long for any
// record, and an empty text (kept only for a rehearsal mark).
TEST_F (TextTest, DamagedElements)
{
    TTextRecord styled ("A longer text than stated", CText::MEASURE_TEXT, false);
    styled.Style ({ 0 }, { 0 });
    auto element = Written (styled.text);
    element->setAttribute ("dataLength", 2);
    const CBarItem* read = CTrkBar::ReadItemXml (*element);
    ASSERT_NE (read, nullptr);
    const auto& text = static_cast<const CText&> (*read);
    EXPECT_FALSE (text.IsDeleted());
    EXPECT_EQ (text.m_dataLength, 26);
    EXPECT_EQ (text.GetNumStyles(), 1);
    EXPECT_EQ (text.GetBreak (0)->height, 180);
    EXPECT_EQ (text.m_length, text.GetSize());

    const juce::String longText = juce::String::repeatedString ("x", 20000);
    const struct { const char* what; const char* styles; juce::String text; int kind; bool deleted; } cases[] = {
        { "styles 300", "numStyles=\"300\" numBreaks=\"1\"", "a", 0, true },
        { "breaks 300", "numStyles=\"1\" numBreaks=\"300\"", "a", 0, true },
        { "no style", "numStyles=\"0\" numBreaks=\"1\"", "a", 0, true },
        { "first line at 1", "numStyles=\"1\" numBreaks=\"1\" break0-position=\"1\"", "a", 0, true },
        { "no block", nullptr, "a", 0, true },
        { "long text", "numStyles=\"1\" numBreaks=\"1\"", longText, 0, true },
        { "empty", "numStyles=\"1\" numBreaks=\"1\"", "", 0, true },
        { "empty mark", "numStyles=\"1\" numBreaks=\"1\"", "", 2, false },
        { "good", "numStyles=\"1\" numBreaks=\"1\"", "a", 0, false },
    };
    for (const auto& c : cases)
    {
        juce::String xml = "<Text status=\"29\" length=\"90\" type=\"" + juce::String (c.kind) + "\" text=\"" + c.text + "\">";
        if (c.styles != nullptr)
            xml << "<Styles " << c.styles << "/>";
        xml << "</Text>";
        const CBarItem* item = CTrkBar::ReadItemXml (*XmlText::Parse (xml));
        EXPECT_TRUE (item == nullptr || item->IsDeleted() == c.deleted) << c.what;
        if (! c.deleted)
        {
            EXPECT_NE (item, nullptr) << c.what;
        }
    }
}

// A drag step: the horizontal distance of a staff text waits in
// gDragTextDX, a page text's moves it at once; Alt sends the vertical one
// to the repel offset.
TEST_F (TextTest, DragSteps)
{
    TTextRecord staffText ("f", CText::MEASURE_TEXT);
    TTextRecord pageText ("Title", CText::PAGE_TEXT);
    pageText.text.m_type = PAGETEXT_OBJ;
    TDragInfo step;
    step.unitDelta[0] = 16;
    step.unitDelta[1] = 30;
    for (bool alt : { false, true })
        for (CText* text : { &staffText.text, &pageText.text })
        {
            ResetTextDrag();
            text->m_hOffset = text->m_vOffset = text->m_repelVOffset = 0;
            gAltDown = alt;
            text->BeginDrag (step);
            text->MoveTo (step);
            EXPECT_EQ (gDragText, text);
            EXPECT_EQ (text->m_vOffset, alt ? 0 : 30);
            EXPECT_EQ (text->m_repelVOffset, alt ? 30 : 0);
            EXPECT_EQ (text->m_hOffset, text->IsPageText() ? 16 : 0);
            EXPECT_EQ (gDragTextDX, text->IsPageText() ? 0 : 16);
        }
}

// Marks restarting at 5 and without a sequence between continuing ones in
// the bar-level lists of four measures: A, (none), E, F; a mark of a
// track-bar keeps its number.
TEST_F (TextTest, NumberRehearsalMarks)
{
    Build (1, 4);
    const int starts[] = { 0, -1, 5, 0 };
    for (int b = 0; b < 4; ++b)
    {
        TTextRecord record ("", CText::REHEARSAL_TEXT);
        record.text.m_sequenceStart = static_cast<std::int16_t> (starts[b]);
        record.text.m_sequenceNumber = 99;
        ASSERT_NE (m_score.GetBar (b)->AddBarItem (record.text), nullptr);
    }
    TTextRecord staffMark ("", CText::REHEARSAL_TEXT);
    staffMark.text.m_sequenceStart = 0;
    staffMark.text.m_sequenceNumber = 42;
    RawItems::Fill (*TrkBar (0, 0).GetItems(), { staffMark.bytes });
    m_score.NumberRehearsalMarks();
    const char* shown[] = { "A", "", "E", "F" };
    for (int b = 0; b < 4; ++b)
    {
        CBarItem* cursor = nullptr;
        ASSERT_TRUE (m_score.GetBar (b)->FindItemAt (cursor, TEXT_OBJ));
        EXPECT_EQ (static_cast<CText*> (cursor)->GetDisplayText (b), juce::String (shown[b])) << b;
    }
    EXPECT_EQ (reinterpret_cast<CText&> (*RawItems::Records (*TrkBar (0, 0).GetItems())[0]).m_sequenceNumber, 42);
}

// Linking remembers the offsets; an alteration's two values are added.
TEST_F (TextTest, LinkOffsets)
{
    TTextRecord record ("p", CText::MEASURE_TEXT);
    record.text.m_hOffset = 10;
    record.text.m_vOffset = 20;
    RawItems::TBytes altered = RawItems::Record (ITEMALTERED_OBJ, 60, 0, 0);
    const std::int16_t values[] = { 5, -7 };
    std::memcpy (altered.data() + ItemAlteredField::VALUES, values, sizeof (values));
    record.text.ApplyAlteredOffsets (reinterpret_cast<const CItemAltered&> (RawItems::Item (altered)));
    EXPECT_EQ (record.text.m_mainHOffset, 10);
    EXPECT_EQ (record.text.m_mainVOffset, 20);
    EXPECT_EQ (record.text.m_hOffset, 15);
    EXPECT_EQ (record.text.m_vOffset, 13);
}

// A font given with size 0 (a change of the score's font set) changes the
// single font's face and style but keeps its size; a styled text keeps its
// styles.
TEST_F (TextTest, StoredFontOfSizeZeroKeepsTheSize)
{
    TTextRecord single ("Allegro", 0);
    single.text.StoreFont (TFontInfo { 7, 0, 2, 0 });
    const TFontInfo* font = single.text.GetSingleFont();
    ASSERT_NE (font, nullptr);
    EXPECT_EQ (font->m_id, 7);
    EXPECT_EQ (font->m_style, 2);
    EXPECT_EQ (font->m_size, 14);
    single.text.StoreFont (TFontInfo { 7, 20, 0, 0 });
    EXPECT_EQ (single.text.GetSingleFont()->m_size, 20);
}

// After an older binary file each font takes this machine's id of the name
// the file's font table gives it ("Times" is "Times New Roman"; an id the
// table lacks gives the fallback font); files before 1280 shrink sizes to
// 0.7, a styled text's line heights to 0.8 and its ascents to 0.9.
TEST_F (TextTest, RemapFontsOfOlderFiles)
{
    TFontStorage entry;
    entry.m_id = 7;
    std::strcpy (entry.m_name, "Times");
    const TFontStorage table[] = { entry };
    for (const int version : { 1024, 1280 })
    {
        const bool older = version < 1280;
        gFileVersion = version;
        TTextRecord single ("p", CText::MEASURE_TEXT);
        single.text.StoreFont (TFontInfo { 7, 20, 2, 0 });
        single.text.ConvertOldFont (table);
        EXPECT_EQ (single.text.GetSingleFont()->m_id, GetFontId ("Times New Roman", true));
        EXPECT_EQ (single.text.GetSingleFont()->m_size, older ? 14 : 20);
        EXPECT_EQ (single.text.GetSingleFont()->m_style, 2);

        TTextRecord styled ("pp", CText::MEASURE_TEXT, false);
        styled.Style ({ 0 }, { 0 });
        styled.text.ConvertOldFont (table);
        EXPECT_EQ (styled.text.GetStyle (0)->font.m_id, gFallbackFont.m_id);
        EXPECT_EQ (styled.text.GetStyle (0)->font.m_size, older ? 7 : 10);
        EXPECT_EQ (styled.text.GetBreak (0)->height, older ? 144 : 180);
        EXPECT_EQ (styled.text.GetBreak (0)->ascent, older ? 126 : 140);
    }
}

// A system text of the whole system goes to the measure's list; copied
// onto a track below the system's first staff it becomes a staff text of
// that track; a page text never enters a measure.
TEST_F (TextTest, PlacementOfSystemTexts)
{
    Build (2, 4);
    for (const bool copying : { false, true })
    {
        TTextRecord record ("a tempo", CText::SYSTEM_TEXT);
        record.text.m_inConductor = 1;
        CBarItem* item = m_score.GetBar (0)->AddBarItem (record.text);
        ASSERT_NE (item, nullptr);
        TrkBar (0, 0).LinkChain();
        gCopyDrag = copying;
        TItemPlace place;
        place.m_bar = 1;
        place.m_track = 1;
        place.m_clock = 480;
        place.m_slot = 256;
        CBarItem* placed = item->MoveToBar (place);
        ASSERT_NE (placed, nullptr) << copying;
        EXPECT_EQ (static_cast<CText*> (placed)->m_inConductor, copying ? 0 : 1);
        bool inTrack = false;
        for (CBarItem* r : TrkBar (1, 1).GetItems()->GetLiveRecords())
            inTrack = inTrack || r->m_type == TEXT_OBJ;
        bool inBar = false;
        CBarItem* cursor = nullptr;
        inBar = m_score.GetBar (1)->FindItemAt (cursor, TEXT_OBJ);
        EXPECT_EQ (inTrack, copying);
        EXPECT_EQ (inBar, ! copying);
        if (inBar)
            cursor->m_flags |= BAR_ITEM_DELETED;
    }
    gCopyDrag = false;
    TTextRecord page ("Title", CText::PAGE_TEXT);
    page.text.m_type = PAGETEXT_OBJ;
    EXPECT_EQ (page.text.MoveToBar (TItemPlace {}), nullptr);
}

// A double-click hands the text to the page view's in-place editor.
TEST_F (TextTest, EditActionOpensTheInPlaceEditor)
{
    TTextRecord record ("Fine", CText::SYSTEM_TEXT);
    CBarItem* edited = nullptr;
    gItemLinks.editText = [&edited] (CBarItem& text) { edited = &text; };
    record.text.EditAction();
    EXPECT_EQ (edited, &record.text);
}
