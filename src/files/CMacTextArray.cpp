#include "files/CMacTextArray.h"

#include "files/MacBarItemConversions.h"
#include "items/CText.h"
#include "model/items/CBinStream.h"
#include "model/items/CPageItemArray.h"
#include "model/items/ItemFactory.h"
#include "model/items/TError.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CScore.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int STORED_TEXT_HEADER = 12;
    constexpr int MAX_STORED_TEXT_LENGTH = 4096;
    constexpr int TITLE_BLOCK = 0;
    constexpr int INSTRUCTION_BLOCK = 1;
    constexpr int COMPOSER_BLOCK = 2;
    constexpr int COPYRIGHT_BLOCK = 3;
    constexpr int HEADER_LIMIT = 1200;      // a "#P" text above this is a header
    constexpr int TITLE_AREA_LIMIT = 3599;  // texts below this are not title lines
    constexpr int FOOT_AREA = 3600;         // copyright lines lie this near the page's foot

    // The first font of a text, its size as the old program printed it.
    TFontInfo PrintedFont (const CText& text)
    {
        TFontInfo font;
        if (const TFontInfo* single = text.GetSingleFont())
            font = *single;
        else if (const TTextStyle* style = text.GetStyle (0))
            font = style->font;
        font.m_size = static_cast<std::int16_t> (font.m_size * 0.8);
        return font;
    }
}

CMacTextArray::CMacTextArray() : CMacStdArray (CBinStream::MakeTag ('P', 'G', 'T', 'X')) {}

// The chunk's records, then the rules.
bool CMacTextArray::ReadList (CScore& score, CBinStream& stream)
{
    if (! OpenList (stream))
        return false;
    const bool whole = ReadIntoBuffer (stream, std::clamp<std::int64_t> (m_size, 0, stream.GetBytesLeft()));
    stream.EndChunk();
    if (whole)
        ReadRecords (score);
    PlacePageTexts (score);
    return true;
}

// Record by record, up to a length that cannot be a text's.
void CMacTextArray::ReadRecords (CScore& score)
{
    std::vector<std::uint8_t> scratch (MAC_SCRATCH_SIZE);
    const int total = static_cast<int> (m_buffer.size());
    int at = 0;
    for (int i = 0; i < m_count && at + STORED_TEXT_HEADER <= total; ++i)
    {
        const std::uint8_t* record = m_buffer.data() + at;
        const int length = static_cast<std::int16_t> (BigEndianUInt16 (record + 2));
        // An odd or too long length ends the records, and so does one of 0,
        // which would read the same record again for the rest of the count.
        if (length <= 0 || length % 2 != 0 || length > MAX_STORED_TEXT_LENGTH || length < STORED_TEXT_HEADER
            || at + length > total)
            break;
        at += length;
        const auto type = static_cast<TItemType> (record[4]);
        if (type != TEXT_OBJ && type != PAGETEXT_OBJ)
            continue;
        std::fill (scratch.begin(), scratch.end(), std::uint8_t { 0 });
        auto& text = *reinterpret_cast<CText*> (scratch.data());
        if (ReviveMacItem (text, record) < 0 || ! ConvertMacText (text, record + STORED_TEXT_HEADER, length - STORED_TEXT_HEADER))
            continue;
        text.SetSlot (text.m_slot);
        // Counted, as the list keeps its count for the native writer.
        if (score.m_pPageItems->InsertItemAt (score.m_pPageItems->GetCount(), text) == nullptr)
            ThrowMemoryError();
    }
}

// Each text by its "#" code, its height and its alignment.
void CMacTextArray::PlacePageTexts (CScore& score)
{
    TFilled filled;
    CItemArray& items = *score.m_pPageItems;
    CBarItem* item = items.GetFirstRecord();
    while (item != nullptr)
    {
        const TItemType type = item->GetType();
        if ((type != TEXT_OBJ && type != PAGETEXT_OBJ) || item->IsMarkedDeleted())
        {
            item = items.GetRecordAfter (item);
            continue;
        }
        const CText& text = static_cast<const CText&> (*item);
        const juce::String words = text.GetText();
        const TFontInfo font = PrintedFont (text);
        const int v = text.m_vOffset;
        bool used = false;
        const int hash = words.indexOfChar ('#');
        const juce::juce_wchar code = hash >= 0 ? AsciiCase::UpperLetter (words[hash + 1]) : 0;
        if (code == 'P' || code == 'D')
            used = PlacePageNumberText (score, text, words, font, filled);
        else if (v > TITLE_AREA_LIMIT)
            used = v > score.m_paper.height - FOOT_AREA && text.m_pageAlign == 1
                && PlaceBlockLine (score, COPYRIGHT_BLOCK, words, font, filled);
        else
            used = PlaceBlockLine (score, text.m_pageAlign == 0 ? INSTRUCTION_BLOCK
                                        : text.m_pageAlign == 2 ? COMPOSER_BLOCK : TITLE_BLOCK,
                                   words, font, filled);
        item = used ? items.RemoveItem (item) : items.GetRecordAfter (item);
    }
}

// "P" near the top a header, lower a footer; "D" a header.
bool CMacTextArray::PlacePageNumberText (CScore& score, const CText& text, const juce::String& words,
                                         const TFontInfo& font, TFilled& filled)
{
    const juce::juce_wchar code = AsciiCase::UpperLetter (words[words.indexOfChar ('#') + 1]);
    const bool header = code == 'D' || text.m_vOffset < HEADER_LIMIT;
    int& count = header ? filled.headers : filled.footers;
    if (count >= 2)
        return false;
    THeaderFooter record;
    if (header)
        score.GetHeaderFooter (count, record);
    else
        record = score.m_footers[count];
    record.SetText (words);
    record.m_justification = text.m_pageAlign;
    record.m_startingPage = text.m_pageNumber;
    record.m_font = font;
    if (header)
        score.SetHeaderFooter (count, record);
    else
        score.SetFooter (count, record);
    ++count;
    return true;
}

// The next line of the block, the block's lines then ordered by size.
bool CMacTextArray::PlaceBlockLine (CScore& score, int block, const juce::String& words, const TFontInfo& font, TFilled& filled)
{
    int& line = filled.blockLines[block];
    if (line >= TTextBlock::NUM_LINES)
        return false;
    TTextBlock text;
    score.GetTitleText (block, text);
    SetScoreInfoText (text, line, words);
    text.m_fonts[line] = font;
    text.SortLinesBySize();
    score.SetTitleText (block, text);
    ++line;
    const int firstFont = block == COMPOSER_BLOCK ? TFontSet::COMPOSER : block == COPYRIGHT_BLOCK ? TFontSet::COPYRIGHT : -1;
    if (firstFont >= 0)
        for (int i = 0; i < TTextBlock::NUM_LINES; ++i)
            score.m_fontSets[0].m_fonts[firstFont + i] = text.m_fonts[i];
    return true;
}
