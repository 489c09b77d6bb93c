#include "interchange/CMusicXmlDirectionItems.h"
#include "interchange/CImportedDynamics.h"

#include "interchange/MusicXmlReading.h"

#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTiming.h"
#include "model/score/CStaff.h"
#include "render/FontTable.h"
#include "render/MusicNameTables.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CPedal.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "items/HairpinTexts.h"
#include "model/score/TFontSet.h"
#include "items/CTextJumper.h"
#include "model/items/CItemArray.h"
#include "model/items/HeadFields.h"

#include <algorithm>
#include <optional>

namespace
{
    // Offsets of imported dynamics and hairpins from the staff's dynamics
    // row: below the staff a mark stands on the row (the row the score's
    // settings give every dynamic of the staff), above it as far above the
    // top line as the row lies below the bottom line; a hairpin's middle is
    // level with the middle of the marks beside it. The file's default-y and
    // relative-y are another program's page and are not taken over.
    constexpr int DYNAMIC_BELOW_OFFSET = CImportedDynamics::BELOW_ROW_OFFSET;
    constexpr int DYNAMIC_ABOVE_OFFSET = CImportedDynamics::ABOVE_ROW_OFFSET;
    constexpr int HAIRPIN_BELOW_OFFSET = -25;
    constexpr int HAIRPIN_ABOVE_OFFSET = -775;

    // The nearest heights of words to the staff, tenths from the top line:
    // over it up from there, under it down from there (two spaces, the
    // bottom line, and a line's room below it).
    constexpr int WORDS_ABOVE_TENTHS = 0;
    constexpr int WORDS_BELOW_TENTHS = 80;

    // How far right of a dynamic another one at the same spot stands: the
    // marks are drawn centred, so half of each glyph's advance with a word
    // gap between them.
    int BesideDynamicOffset (int firstIndex, int secondIndex)
    {
        return (CDynamic::GetMarkWidth (firstIndex) + 1) / 2 + CDynamic::WORD_GAP + (CDynamic::GetMarkWidth (secondIndex) + 1) / 2;
    }

    // A dynamic already standing at a spot: its horizontal offset and its
    // mark.
    struct TDynamicAtSpot
    {
        int hOffset = 0;
        int index = -1;
    };

    // The rightmost live dynamic of a staff at a clock of the track-bar.
    std::optional<TDynamicAtSpot> RightmostDynamicAt (CTrkBar& trkBar, int clock, int staff)
    {
        std::optional<TDynamicAtSpot> found;
        for (CBarItem* cursor = nullptr; trkBar.GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        {
            if (cursor->IsDeleted() || cursor->m_clock != clock || cursor->GetStaff() != staff)
                continue;
            const auto& dynamic = static_cast<const CDynamic&> (*cursor);
            if (found && found->hOffset >= dynamic.m_hOffset)
                continue;
            found = TDynamicAtSpot { dynamic.m_hOffset, dynamic.m_index };
        }
        return found;
    }

    // Tenths into the items' offset unit: x 100 / 10 in integers.
    int TenthsTimesTen (int tenths)
    {
        return static_cast<int> (static_cast<std::int64_t> (tenths) * 100 / 10);
    }
    // The text of the longest whole-character prefix of at most bytes bytes.
    juce::String CutUtf8 (const juce::String& text, int bytes)
    {
        int used = 0;
        int chars = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p, ++chars)
        {
            const int size = static_cast<int> (juce::CharPointer_UTF8::getBytesRequiredFor (*p));
            if (used + size > bytes)
                break;
            used += size;
        }
        return text.substring (0, chars);
    }

    // The UTF-8 length of a text.
    int Utf8Bytes (const juce::String& text)
    {
        return static_cast<int> (text.getNumBytesAsUTF8());
    }

    // The size of a dynamic's letters set in a text, points: the marks'
    // glyphs are three font units of a staff of the usual size, 3 x 6.25 =
    // 18.75 at 100 %, and a text's size is whole points. (20 set the
    // letters a fifteenth larger than the marks beside them.)
    constexpr int DYNAMIC_LETTER_SIZE = 19;

    constexpr int PEDAL_DOWN_GLYPH = 0xE650;
    constexpr int PEDAL_UP_GLYPH = 0xE655;
    constexpr int SUSTAIN_PEDAL_CONTROLLER = 65;
    // The longest text a text item takes from a file.
    constexpr int MAX_TEXT_ITEM_BYTES = 1024;
    constexpr int PIZZICATO_TEXT_BYTES = 256;
    // The ottava's flags: dashed, "va" shown, brackets shown, no courtesy sign.
    constexpr int OTTAVA_FLAGS = 0x07;

    // The offset of an ottava below its staff (hundredths of the staff's size).
    constexpr int OTTAVA_BELOW_OFFSET = 500;

    // Words with dashes: the nearest their baseline stands to the staff's
    // top line, above and below it, and the dashes' height over the
    // baseline (hundredths of the staff's size, down positive).
    constexpr int DASHED_WORDS_ABOVE = 250;
    constexpr int DASHED_WORDS_BELOW = 650;
    constexpr int DASHES_OVER_BASELINE = -35;

    // A text's frame as the file names it: its type, its pen.
    constexpr int TEXT_FRAME_THICKNESS = 16;
    constexpr int REHEARSAL_FRAME_THICKNESS = 32;
    // Where the program sets a rehearsal mark over the staff.
    constexpr int REHEARSAL_ABOVE_OFFSET = -600;

    // The frame of a request on a text record; none for -1.
    void SetFrame (CText& text, int enclosure, int thickness)
    {
        text.m_enclosure = TEnclosure {};
        text.m_enclosure.enclThickness = static_cast<std::int16_t> (thickness);
        text.m_showEnclosure = enclosure >= 0 ? 1 : 0;
        text.m_enclosure.enclType = static_cast<std::int8_t> (std::max (0, enclosure));
    }
}

// The measure's width maps tenths to slots; without one a text is placed by page units.
bool CMusicXmlDirectionItems::SlotFromDefaultX (int x, bool edge, bool byPageUnits, CBar& bar, CTrkBar& trkBar, int& slot)
{
    const auto& measures = m_import.Part().measures;
    const int width = m_import.m_insert.measure < static_cast<int> (measures.size())
                          ? measures[static_cast<std::size_t> (m_import.m_insert.measure)].width
                          : 0;
    if (width != 0)
    {
        if (edge)
            if (const CLine* line = bar.GetLine(); line != nullptr && line->m_firstBar == m_import.m_insert.measure)
                x -= 60;
        slot = TruncateToInt (static_cast<float> (x) / static_cast<float> (width) * 1024.0f, 32767.0f);
        return true;
    }
    if (! byPageUnits)
        return false;
    const float units = static_cast<float> (x) * m_import.m_millimeters / static_cast<float> (std::max (1, m_import.m_tenths)) / 25.4f * 1200.0f;
    const int d = TruncateToInt (units, MAX_PAGE_UNITS) - 100;
    const CStaff* staff = trkBar.GetStaff();
    const float scaled = (staff != nullptr ? staff->Scale (static_cast<float> (d), 0) : static_cast<float> (d)) * 0.0625f;
    // The measure's place on its system, which a measure read since may not have given it yet.
    CScoreTiming (*m_import.m_pScore).JustifyAppendedSystem();
    slot = bar.XToPos (bar.GetLeft() + TruncateToInt (scaled, MAX_PAGE_UNITS), false);
    return true;
}

// Made at the insertion slot that PlaceAt set.
CBarItem* CMusicXmlDirectionItems::NewItem (CTrkBar& trkBar, TItemType type, int voice, int clock, int staff)
{
    CBarItem* item = trkBar.CreateItem (type, clock);
    if (item == nullptr)
        return nullptr;
    item->IBarItem (voice, clock, m_import.m_insert.slot);
    item->SetStaff (staff);
    return item;
}

// Words as styled text: every line the file gives, and the music's signs
// (a coda, a segno: the music font's private-use characters, or the
// Unicode block of musical symbols) in the music font, since no text font
// has them and they would print as empty boxes.
TextComposition::TContent CMusicXmlDirectionItems::WordsContent (const juce::String& text, const TFontInfo& font, int signSize)
{
    TextComposition::TContent content;
    content.font = font;
    TFontInfo musicFont = gMusicFont;
    musicFont.m_size = static_cast<std::int16_t> (signSize != 0 ? signSize : font.m_size);
    bool inMusic = false;
    int index = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        juce::juce_wchar c = *p;
        if (c == '\r')
            continue;
        const juce::juce_wchar sign = MusicFontSign (c);
        const bool music = sign != 0;
        if (index == 0 || music != inMusic)
            content.runs.push_back ({ index, music ? musicFont : font });
        inMusic = music;
        content.text += juce::String::charToString (music ? sign : c);
        ++index;
    }
    if (content.runs.size() == 1 && ! inMusic)
        content.runs.clear();
    return content;
}

// The music font's code of a character: its own in the private-use area
// (where the music font keeps its signs), the music font's segno and coda
// for Unicode's; 0 for any other character.
juce::juce_wchar CMusicXmlDirectionItems::MusicFontSign (juce::juce_wchar c)
{
    constexpr juce::juce_wchar UNICODE_SEGNO = 0x1D10B;
    constexpr juce::juce_wchar UNICODE_CODA = 0x1D10C;
    if (c >= 0xE000 && c <= 0xF8FF)
        return c;
    if (c == UNICODE_SEGNO)
        return CTextJumper::SEGNO_GLYPH;
    if (c == UNICODE_CODA)
        return CTextJumper::CODA_GLYPH;
    return 0;
}

// The text item made, its fixed fields set, grows to the composed record.
bool CMusicXmlDirectionItems::AddStyledText (CTrkBar& trkBar, CBarItem& item, const TextComposition::TContent& content, std::int16_t vOffset,
                                              int x, CBar& bar)
{
    auto& text = static_cast<CText&> (item);
    text.m_vOffset = vOffset;
    text.m_hOffset = 0;
    int slot = 0;
    if (x != 0 && SlotFromDefaultX (x, false, true, bar, trkBar, slot))
        text.SetSlot (slot);
    std::vector<std::uint8_t> buffer (item.GetBytes(), item.GetBytes() + CText::RECORD_LENGTH);
    TextComposition::TContent fitting = content;
    TextComposition::Clip (fitting);
    if (! TextComposition::Compose (buffer, fitting, -1))
        return false;
    auto* grown = trkBar.GetItems()->ResizeItem (&item, static_cast<int> (buffer.size()) - item.m_length);
    if (grown == nullptr)
        return false;
    std::memcpy (grown->GetBytes(), buffer.data(), buffer.size());
    return true;
}

// A text item, or a playing pizzicato expression for "pizz" words.
bool CMusicXmlDirectionItems::AddText (const TXmlText& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    const int clock = request.x != 0 ? 0 : request.clock;
    if (! m_import.PlaceAt (request.measure, clock, request.staff, bar, trkBar))
        return false;
    m_import.m_insert.voice = 0;
    const int size = request.font.m_size;
    // Words keep to the side their direction names: a height that would put
    // them inside the staff or across it (no default-y at all under the
    // staff, a small one over it) is taken to the nearest place on that side.
    const int tenths = request.above ? std::max (request.y, WORDS_ABOVE_TENTHS) : std::max (request.y, WORDS_BELOW_TENTHS);
    const int y10 = TenthsTimesTen (tenths);
    const int v = request.above ? -16 * size - y10 - 200 : y10 - 16 * size - 200;

    if (request.text.contains ("pizz") || request.text.contains ("Pizz"))
    {
        CBarItem* item = NewItem (*trkBar, EXPRESSION_OBJ, 0, clock, request.staff);
        if (item == nullptr)
            return false;
        auto* expression = static_cast<CExpression*> (item);
        expression->m_hOffset = Clamp16 (TenthsTimesTen (request.x));
        expression->m_vOffset = -300;
        expression->SetExprKind (CExpression::PLAYBACK_EVENT);
        expression->m_playback = TExprPlayback {};
        expression->m_playback.m_ksVelocity = 80;
        expression->m_enclosure = TEnclosure {};
        expression->m_enclosure.enclThickness = 16;
        expression->m_font = gFallbackFont;
        expression->m_font.m_size = 9;
        expression->m_endSlot = expression->m_slot;
        const juce::String text = CutUtf8 (request.text, PIZZICATO_TEXT_BYTES);
        const int bytes = Utf8Bytes (text) + 1;
        auto* grown = static_cast<CExpression*> (trkBar->GetItems()->ResizeItem (item, (bytes + 1) & ~1));
        if (grown == nullptr)
            return true;
        grown->SetFlag (CExpression::HAS_TEXT, true);
        grown->SetFlag2 (CExpression::PRINT_TEXT, true);
        grown->SetText (text);
        return true;
    }

    CBarItem* item = NewItem (*trkBar, TEXT_OBJ, 0, clock, request.staff);
    if (item == nullptr)
        return false;
    SetFrame (static_cast<CText&> (*item), request.enclosure, TEXT_FRAME_THICKNESS);
    const juce::String text = CutUtf8 (request.text, MAX_TEXT_ITEM_BYTES);
    const TextComposition::TContent content = WordsContent (text, request.font, request.signSize);
    if (! TextComposition::IsSingleFont (content) || ! content.runs.empty())
        return AddStyledText (*trkBar, *item, content, Clamp16 (v), request.x, *bar);
    const int dataLength = (Utf8Bytes (text) + 1 + 1) & ~1;
    auto* grown = static_cast<CText*> (trkBar->GetItems()->ResizeItem (item, dataLength + static_cast<int> (sizeof (TFontInfo))));
    if (grown == nullptr)
        return false;
    grown->m_vOffset = Clamp16 (v);
    grown->m_dataLength = static_cast<std::int16_t> (dataLength);
    grown->m_noStyles = 1;
    int slot = 0;
    if (request.x != 0 && SlotFromDefaultX (request.x, false, true, *bar, *trkBar, slot))
        grown->SetSlot (slot);
    grown->m_hOffset = 0;
    grown->SetText (text);
    if (TFontInfo* font = grown->GetSingleFont())
        *font = request.font;
    return true;
}

// The measure's clock pass gives a text the running clock of its staff and
// voice at its slot, and the layout then puts it at that clock's slot. A
// direction's words after a backup stand at the running position among
// another voice's notes (after the second voice's first quarter, over the
// first voice's whole note); left in a voice with no head there, they would
// go to where that voice's note ends. Such a text moves to the first voice
// of its staff with a head (not a grace note) at its clock.
void CMusicXmlDirectionItems::SettleTextVoices (CTrkBar& trkBar)
{
    CItemArray* items = trkBar.GetItems();
    if (items == nullptr)
        return;
    trkBar.LinkChain();
    for (CBarItem* text : items->GetLiveRecords())
    {
        if (text->m_type != TEXT_OBJ)
            continue;
        int voice = -1;
        bool ownVoiceHasHead = false;
        for (CBarItem* head = nullptr; trkBar.GetNextHead (head, { text->GetStaff(), -1 });)
        {
            if (head->GetClock() != text->GetClock() || (head->IsNote() && IsGraceHead (*head)))
                continue;
            ownVoiceHasHead = ownVoiceHasHead || head->GetVoice() == text->GetVoice();
            if (voice < 0)
                voice = head->GetVoice();
        }
        if (! ownVoiceHasHead && voice >= 0)
            text->SetVoice (voice);
    }
}

// A tempo mark of the whole system in the measure's bar-level list.
bool CMusicXmlDirectionItems::AddTempo (const TXmlText& request)
{
    // Between the words and the metronome part: about a word space, in staff sixteenths.
    constexpr std::int16_t WORD_GAP = 100;
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (request.measure, request.clock, request.staff, bar, trkBar))
        return false;
    const int e = std::clamp (request.tempo, CTempo::MIN_VALUE, CTempo::MAX_VALUE);
    CTempo tempo {};
    tempo.InitTempo (static_cast<std::uint16_t> (e), std::clamp (request.beatUnit, 0, 7), request.dotted);
    const int size = request.font.m_size;
    const int y10 = TenthsTimesTen (request.y);
    tempo.SetFlag1 (CTempo::SHOW_TEXT, true);
    tempo.SetFlag1 (CTempo::SHOW_METRO, request.metronome);
    tempo.SetClock (std::max (0, request.clock));
    tempo.SetSlot (m_import.m_insert.slot);
    tempo.SetFlag2 (CTempo::IS_REAL, true);
    // Text and metronome part stand on one baseline, a new mark's gap apart;
    // the text in its own font (the file's weight and size).
    if (request.text.isNotEmpty() && request.textFont.m_size != 0)
    {
        tempo.m_font = request.textFont;
        tempo.m_metroHOffset = WORD_GAP;
    }
    else
        tempo.m_metroHOffset = -25;
    tempo.m_hOffset = Clamp16 (TenthsTimesTen (request.x));
    tempo.m_vOffset = Clamp16 (request.above ? -16 * size - y10 - 200 : 16 * size + y10 + 200);
    tempo.m_metroFont.m_style = request.font.m_style;
    if (size != 0)
        tempo.m_metroFont.m_size = static_cast<std::int16_t> (size);
    if (request.beatUnit != 0)
    {
        tempo.SetFlag1 (CTempo::HAS_PAREN, request.parentheses);
        std::int64_t b = gNoteDurations[std::clamp (request.beatUnit, 0, 7)];
        if (request.dotted)
            b += b / 2;
        const std::int64_t shown = (static_cast<std::int64_t> (e) * 480 + b / 2 - 1) / b;
        tempo.m_displayedValue = static_cast<std::uint16_t> (std::clamp<std::int64_t> (shown, CTempo::MIN_VALUE, CTempo::MAX_VALUE));
    }
    tempo.SetMetroText (request.text);
    return bar->AddBarItem (tempo) != nullptr;
}

// At its beat over the staff, where the program sets its own marks, in the
// score's rehearsal font with the file's attributes.
bool CMusicXmlDirectionItems::AddRehearsal (const TXmlText& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    const juce::String words = CutUtf8 (request.text.trim(), MAX_TEXT_ITEM_BYTES);
    if (words.isEmpty() || ! m_import.PlaceAt (request.measure, request.clock, 0, bar, trkBar))
        return false;
    if (CItemArray* items = bar->GetItems())
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type == TEXT_OBJ && item->IsRehearsalText() && static_cast<CText&> (*item).GetText() == words)
                return true;
    std::vector<std::uint8_t> buffer (static_cast<std::size_t> (CText::RECORD_LENGTH), 0);
    {
        auto& text = *reinterpret_cast<CText*> (buffer.data());
        text.m_type = TEXT_OBJ;
        text.m_length = CText::RECORD_LENGTH;
        text.m_lineSpacing = 100;
        text.m_clock = static_cast<std::int16_t> (std::max (0, request.clock));
        text.m_slot = static_cast<std::int16_t> (m_import.m_insert.slot);
        text.m_textKind = CText::REHEARSAL_TEXT;
        text.m_inConductor = 1;
        text.m_sequenceStart = -1;
        const int size = request.font.m_size;
        text.m_vOffset = Clamp16 (request.above ? REHEARSAL_ABOVE_OFFSET : TenthsTimesTen (WORDS_BELOW_TENTHS) - 16 * size - 200);
        SetFrame (text, request.enclosure, REHEARSAL_FRAME_THICKNESS);
    }
    TextComposition::TContent content;
    content.text = words;
    content.font = request.font;
    if (! TextComposition::Compose (buffer, content, request.measure))
        return false;
    return bar->AddBarItem (*reinterpret_cast<CBarItem*> (buffer.data())) != nullptr;
}

// The words' baseline is the file's height on their side, kept off the
// staff: above, at least DASHED_WORDS_ABOVE over the top line; below, at
// least DASHED_WORDS_BELOW under it (the staff is 400 deep). The line runs
// a little over the baseline, at the words' middle.
bool CMusicXmlDirectionItems::AddDashedWords (const TXmlDashedWords& request)
{
    const TXmlText& words = request.words;
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (words.measure, words.clock, words.staff, bar, trkBar))
        return false;
    m_import.m_insert.voice = 0;
    const juce::String text = CutUtf8 (words.text.replace ("\r", " ").trim(), CExpression::MAX_TEXT_BYTES);
    const int bytes = Utf8Bytes (text);
    CBarItem* item = NewItem (*trkBar, EXPRESSION_OBJ, 0, words.clock, words.staff);
    if (item == nullptr)
        return false;
    if (text.isNotEmpty())
    {
        item = trkBar->GetItems()->ResizeItem (item, CExpression::LengthForText (bytes) - item->m_length);
        if (item == nullptr)
            return false;
    }
    auto& expression = static_cast<CExpression&> (*item);
    const int height = TenthsTimesTen (words.y);
    expression.m_vOffset = Clamp16 (words.above ? -std::max (height, DASHED_WORDS_ABOVE) : std::max (height, DASHED_WORDS_BELOW));
    expression.m_endVOffset = DASHES_OVER_BASELINE;
    expression.SetExprKind (CExpression::NO_PLAYBACK);
    expression.SetFlag2 (CExpression::PRINT_TEXT, true);
    expression.SetLineType (CExpression::LINE_DASHED);
    expression.SetEndCap (0);
    expression.m_font = words.font;
    expression.m_enclosure = TEnclosure {};
    expression.m_enclosure.enclThickness = TEXT_FRAME_THICKNESS;
    if (words.enclosure >= 0)
    {
        expression.SetFlag (CExpression::SHOW_ENCLOSURE, true);
        expression.m_enclosure.enclType = static_cast<std::int8_t> (words.enclosure);
    }
    if (text.isNotEmpty())
    {
        expression.SetFlag (CExpression::HAS_TEXT, true);
        expression.SetText (text);
    }
    expression.m_endBar = Clamp16 (request.endMeasure - words.measure);
    if (CBar* endBar = m_import.m_pScore->GetBar (request.endMeasure))
        expression.m_endSlot = static_cast<std::int16_t> (std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT));
    m_import.m_spanEnds.Add (EXPRESSION_OBJ, m_import.m_partIndex, words.measure, expression.GetClock(), words.staff, request.endMeasure,
                             std::max (0, request.endClock));
    return true;
}

// Kept off the staff as dashed words are, on the line's own height: above,
// at least DASHED_WORDS_ABOVE over the top line, below at least
// DASHED_WORDS_BELOW under it. Hooks alike at both ends make the cap of
// both; ends of different hooks keep the stop's (the record has one cap).
bool CMusicXmlDirectionItems::AddBracket (const TXmlBracket& request)
{
    const TXmlText& start = request.start;
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (start.measure, start.clock, start.staff, bar, trkBar))
        return false;
    m_import.m_insert.voice = 0;
    CBarItem* item = NewItem (*trkBar, EXPRESSION_OBJ, 0, start.clock, start.staff);
    if (item == nullptr)
        return false;
    auto& line = static_cast<CExpression&> (*item);
    const int height = TenthsTimesTen (start.y);
    line.m_vOffset = Clamp16 (start.above ? -std::max (height, DASHED_WORDS_ABOVE) : std::max (height, DASHED_WORDS_BELOW));
    line.m_endVOffset = 0;
    line.SetExprKind (CExpression::NO_PLAYBACK);
    line.SetFlag2 (CExpression::PRINT_TEXT, true);
    line.SetLineType (request.lineType);
    const bool bothEnds = request.endHook != 0 && request.startHook == request.endHook;
    line.SetEndCap (request.endHook | (bothEnds ? CExpression::CAP_AT_START : 0));
    line.m_font = start.font;
    line.m_enclosure = TEnclosure {};
    line.m_enclosure.enclThickness = TEXT_FRAME_THICKNESS;
    line.m_endBar = Clamp16 (request.endMeasure - start.measure);
    if (CBar* endBar = m_import.m_pScore->GetBar (request.endMeasure))
        line.m_endSlot = static_cast<std::int16_t> (std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT));
    m_import.m_spanEnds.Add (EXPRESSION_OBJ, m_import.m_partIndex, start.measure, line.GetClock(), start.staff, request.endMeasure,
                             std::max (0, request.endClock));
    return true;
}

// A hairpin from its start to its end, after a dynamic at its start.
bool CMusicXmlDirectionItems::AddHairpin (const TXmlWedge& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return false;
    CBarItem* item = NewItem (*trkBar, HAIRPIN_OBJ, 0, request.startClock, request.staff);
    if (item == nullptr)
        return false;
    auto& hairpin = static_cast<CHairpin&> (*item);
    hairpin.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.startPlaybackOffset, -128, 127));
    hairpin.m_vOffset = static_cast<std::int16_t> (request.above ? HAIRPIN_ABOVE_OFFSET : HAIRPIN_BELOW_OFFSET);
    hairpin.m_topVOffset = 50;
    hairpin.m_botVOffset = 50;
    hairpin.m_font = gFallbackFont;
    if (request.text.isNotEmpty())
    {
        // "dim." and its dashes play as a diminuendo.
        if (request.kind == 1)
            hairpin.TurnOver (false);
        hairpin.SetText (request.text);
        hairpin.m_useText = 1;
        hairpin.m_font.m_style = request.textStyle;
    }
    else if (request.kind == 1)
    {
        hairpin.TurnOver (false);
        hairpin.SetText (gDecrescendoText);
    }
    // The slot is the one of its clock: a direction's default-x is measured
    // from the note it stands at, not from the measure's start.
    hairpin.m_startHOffset = Clamp16 (request.relativeX);
    for (CBarItem* cursor = nullptr; trkBar->GetNextItemOfType (cursor, DYNAMIC_OBJ, { -1, -1 });)
        if (cursor->m_clock == hairpin.m_clock)
        {
            const int kind = static_cast<CDynamic&> (*cursor).m_index;
            if (kind >= 0 && kind < static_cast<int> (gXmlDynamicNames.size()))
                hairpin.m_startHOffset = static_cast<std::int16_t> (
                    (static_cast<int> (std::strlen (gXmlDynamicNames[static_cast<std::size_t> (kind)])) + 1) * 100);
            break;
        }
    hairpin.m_endBar = Clamp16 (request.endMeasure - request.startMeasure);
    m_import.m_spanEnds.Add (HAIRPIN_OBJ, m_import.m_partIndex, m_import.m_insert.measure, hairpin.GetClock(), request.staff, request.endMeasure,
                    std::max (0, request.endClock));
    if (CBar* endBar = m_import.m_pScore->GetBar (request.endMeasure))
        hairpin.m_endSlot = static_cast<std::int16_t> (std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT));
    hairpin.m_endHOffset = Clamp16 (TenthsTimesTen (request.endX));
    hairpin.SetDefaultValues();
    hairpin.m_playType = CHairpin::PLAY_CONTROLLER;
    hairpin.m_controller = CHairpin::DEFAULT_CONTROLLER;
    return true;
}

// The default velocities of the marks: pppp to sfp as a new track gives
// them, then sfpp, rfz, rf, n, pf, sfzp, ppppp, pppppp, fffff and ffffff.
int CMusicXmlDirectionItems::DefaultDynamicValue (int index)
{
    static constexpr int MORE[CDynamic::NUM_MARKS - 16] = { 100, 112, 112, 1, 64, 112, 10, 5, 127, 127 };
    if (index >= 0 && index < 16)
        return CTrack::DEFAULT_DYNAMIC_VALUES[index];
    return index >= 16 && index < CDynamic::NUM_MARKS ? MORE[index - 16] : 80;
}

// A dynamic mark with the default value of its name; longer names stand further right.
bool CMusicXmlDirectionItems::AddDynamic (const TXmlDynamic& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    // The reader's clock already lies before the grace notes; the slot is
    // the one of that clock (a direction's default-x is measured from the
    // note it stands at, not from the measure's start).
    const int clock = std::max (0, request.clock);
    if (! m_import.PlaceAt (request.measure, clock, request.staff, bar, trkBar))
        return false;
    const std::optional<TDynamicAtSpot> before = RightmostDynamicAt (*trkBar, clock, request.staff);
    CBarItem* item = NewItem (*trkBar, DYNAMIC_OBJ, 0, clock, request.staff);
    if (item == nullptr)
        return false;
    auto& dynamic = static_cast<CDynamic&> (*item);
    int hOffset = request.relativeX;
    dynamic.m_vOffset = static_cast<std::int16_t> (request.above ? DYNAMIC_ABOVE_OFFSET : DYNAMIC_BELOW_OFFSET);
    dynamic.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.playbackOffset, -128, 127));
    const int index = DynamicIndexOf (request.dynamic);
    if (index >= 0)
    {
        dynamic.m_index = static_cast<std::int16_t> (index);
        const int n = request.dynamic.length();
        if (n >= 3)
            hOffset += (n - 2) * 50;
    }
    // A second mark at the same spot ("fp" then "ppp") stands beside the
    // first, not on it.
    if (before)
        hOffset = std::max (hOffset, before->hOffset + BesideDynamicOffset (before->index, dynamic.m_index));
    dynamic.m_hOffset = Clamp16 (hOffset);
    dynamic.m_playType = CDynamic::PLAY_CONTROLLER;
    dynamic.m_ctrl = CDynamic::DEFAULT_CONTROLLER;
    dynamic.m_value = static_cast<std::int16_t> (request.value != 0 ? request.value : DefaultDynamicValue (dynamic.m_index));
    return true;
}

// A dynamic's words with each word made only of the letters the dynamic
// marks are drawn with (f, m, p, r, s, z, n: "fmf", "sempre p") written as
// those letters of the music font, as the marks are; other words stay words.
juce::String CMusicXmlDirectionItems::DynamicLetters (const juce::String& words)
{
    static constexpr std::pair<juce::juce_wchar, juce::juce_wchar> LETTERS[] = {
        { 'p', 0xE520 }, { 'm', 0xE521 }, { 'f', 0xE522 }, { 'r', 0xE523 }, { 's', 0xE524 }, { 'z', 0xE525 }, { 'n', 0xE526 },
    };
    const auto letterOf = [] (juce::juce_wchar c) -> juce::juce_wchar {
        for (const auto& [letter, glyph] : LETTERS)
            if (c == letter)
                return glyph;
        return 0;
    };
    juce::StringArray out;
    for (const juce::String& word : juce::StringArray::fromTokens (words, " ", ""))
    {
        bool letters = word.isNotEmpty();
        for (auto p = word.getCharPointer(); ! p.isEmpty() && letters; ++p)
            letters = letterOf (*p) != 0;
        if (! letters)
        {
            out.add (word);
            continue;
        }
        juce::String glyphs;
        for (auto p = word.getCharPointer(); ! p.isEmpty(); ++p)
            glyphs += juce::String::charToString (letterOf (*p));
        out.add (glyphs);
    }
    return out.joinIntoString (" ");
}

// The words stand where words of a direction without default-y would stand:
// above the staff, or 80 tenths down below it; the dynamic's letters in the
// music font.
bool CMusicXmlDirectionItems::AddUnknownDynamic (const TXmlDynamic& request)
{
    if (request.dynamic.isEmpty())
        return true;
    TXmlText text;
    text.above = request.above;
    text.measure = request.measure;
    text.clock = std::max (0, request.clock);
    text.staff = request.staff;
    text.font = m_import.m_wordFont;
    text.font.m_style = 2;
    text.y = request.above ? WORDS_ABOVE_TENTHS : WORDS_BELOW_TENTHS;
    text.text = DynamicLetters (request.dynamic);
    text.signSize = DYNAMIC_LETTER_SIZE;
    return AddText (text);
}

// A pedal line for a "line" pedal (a bracket, with the sign when asked),
// else the down and up signs.
bool CMusicXmlDirectionItems::AddPedal (const TXmlPedal& request)
{
    if (m_import.Part().pedalStyle == 0)
    {
        // The request's y is the line's offset (-10 x default-y, down
        // positive); the signs take it back in tenths, up positive, so that
        // they stand where the line would and not ten times as far.
        const int tenths = -request.y / 10;
        TXmlPedalSymbol symbol { { request.startMeasure, request.startClock, 0, request.staff, 0, request.x, tenths }, PEDAL_DOWN_GLYPH };
        if (! AddPedalSymbol (symbol))
            return false;
        symbol.measure = request.endMeasure;
        symbol.clock = request.endClock;
        symbol.code = PEDAL_UP_GLYPH;
        return AddPedalSymbol (symbol);
    }
    const CMusicXmlImport::TInsertion saved = m_import.m_insert;
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return false;
    CBarItem* item = trkBar->CreateItem (PEDAL_OBJ, request.startClock);
    const int slot = m_import.m_insert.slot;
    const int measure = m_import.m_insert.measure;
    m_import.m_insert = saved;
    if (item == nullptr)
        return false;
    item->IBarItem (0, request.startClock, slot);
    m_import.m_spanEnds.Add (PEDAL_OBJ, m_import.m_partIndex, measure, item->GetClock(), request.staff, request.endMeasure, std::max (0, request.endClock));
    auto& pedal = static_cast<CPedal&> (*item);
    pedal.SetStaff (request.staff);
    pedal.SetStartStaff (request.staff);
    pedal.SetEndStaff (request.staff);
    pedal.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.startPlaybackOffset, -128, 127));
    // A bracket with its change notches, after the pedal sign when the file
    // shows one; its hooks and notches rise from the line, as a pedal mark
    // the program makes has them (drawn the other way, under the staff they
    // hung into the verse below).
    pedal.m_kind = static_cast<std::uint8_t> (request.sign ? CPedal::WITH_SIGN : CPedal::NOTCHED);
    pedal.SetAbove (true);
    pedal.m_startHOffset = Clamp16 (request.x);
    pedal.m_startSPos = 4;
    pedal.m_startVOffset = Clamp16 (request.y);
    pedal.m_endBar = Clamp16 (request.endMeasure - request.startMeasure);
    if (CBar* endBar = m_import.m_pScore->GetBar (request.endMeasure))
        pedal.m_endSlot = static_cast<std::int16_t> (std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT));
    pedal.m_endSPos = 4;
    pedal.m_endVOffset = Clamp16 (static_cast<std::int64_t> (request.y) - 100);
    // The file's pedal is the sustain pedal: the line names it as one drawn
    // from the palette does, so the data lane shows its points.
    pedal.NameSustain();
    return true;
}

// A music-font sign; the pedal signs press and release the sustain pedal.
bool CMusicXmlDirectionItems::AddPedalSymbol (const TXmlPedalSymbol& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (request.measure, request.clock, request.staff, bar, trkBar))
        return false;
    CBarItem* item = NewItem (*trkBar, SYMBOL_OBJ, request.voice, request.clock, request.staff);
    if (item == nullptr)
        return false;
    auto& symbol = static_cast<CSymbol&> (*item);
    symbol.m_vOffset = Clamp16 (-static_cast<std::int64_t> (TenthsTimesTen (request.y)) - 200);
    symbol.m_hOffset = Clamp16 (TenthsTimesTen (request.x));
    symbol.m_offsetClock = static_cast<std::int8_t> (std::clamp (request.playbackOffset, -128, 127));
    symbol.m_data = static_cast<std::uint16_t> (request.code);
    symbol.m_font = gMusicFont;
    if (request.code == PEDAL_DOWN_GLYPH || request.code == PEDAL_UP_GLYPH)
    {
        symbol.m_playback.m_ctrlNum[0] = SUSTAIN_PEDAL_CONTROLLER;
        symbol.m_playback.m_ctrlValue[0] = request.code == PEDAL_DOWN_GLYPH ? 127 : 0;
    }
    return true;
}

// An ottava over the part's track. A downward shift of the written notes
// ("down") is the 8va above them: kind 0 (two octaves: 2), "up" kind 1 (3).
bool CMusicXmlDirectionItems::AddOttava (const TXmlOctave& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (request.startMeasure, request.startClock, request.staff, bar, trkBar))
        return true;
    CBar* endBar = m_import.m_pScore->GetBar (request.endMeasure);
    if (endBar == nullptr)
        return true;
    const int startSlot = m_import.m_insert.slot;
    const int endSlot = std::clamp (endBar->ClockToPos (std::max (0, request.endClock), false), 0, MAX_SLOT);
    const bool twoOctaves = std::abs (request.size) >= 15;
    const int kind = (request.up ? 1 : 0) + (twoOctaves ? 2 : 0);
    // An 8vb or 15mb hangs below its staff, where the ottava tool puts one.
    const int vOffset = request.up ? OTTAVA_BELOW_OFFSET : -300;
    CBarItem* ottava = m_import.m_pScore->AddOttava (request.startMeasure, startSlot, request.endMeasure, endSlot, m_import.m_partIndex, vOffset, kind,
                                            OTTAVA_FLAGS, request.staff);
    if (ottava != nullptr)
        m_import.m_spanEnds.Add (OTTAVA_OBJ, m_import.m_partIndex, request.startMeasure, ottava->GetClock(), ottava->GetStaff(), request.endMeasure,
                        std::max (0, request.endClock));
    return true;
}
