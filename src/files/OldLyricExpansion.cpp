#include "files/OldLyricExpansion.h"

#include "items/CLyric.h"
#include "items/CLyricLine.h"
#include "model/items/CItemArray.h"
#include "model/items/CLyricArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "render/TextHelpers.h"

#include <string>

namespace
{
    // The line of an index in the list; null outside it.
    CLyricLine* LineAt (CLyricArray& lines, int index)
    {
        if (index < 0)
            return nullptr;
        int i = 0;
        for (CBarItem* record : lines.GetLiveRecords())
            if (record->GetType() == LYRICLINE_OBJ && i++ == index)
                return reinterpret_cast<CLyricLine*> (record);
        return nullptr;
    }

    // A syllable's raw 8-bit text: the count byte at its text position and
    // the bytes after it, all inside the line's text; false when they lie
    // outside it.
    bool SyllableText (CLyricLine& line, const TLyricSyllable& syllable, std::string& text)
    {
        const int pos = syllable.textPos;
        if (pos < 0 || pos >= line.m_textLength)
            return false;
        const std::uint8_t* bytes = line.GetBytes() + CLyricLine::RECORD_LENGTH;
        const int count = bytes[pos];
        if (pos + 1 + count > line.m_textLength)
            return false;
        text.assign (reinterpret_cast<const char*> (bytes + pos + 1), static_cast<std::size_t> (count));
        return true;
    }

    // The underscores that follow the first one of the line's text from the
    // syllable's position: the notes the extender runs under.
    int ExtenderNotes (CLyricLine& line, const TLyricSyllable& syllable)
    {
        const std::uint8_t* bytes = line.GetBytes() + CLyricLine::RECORD_LENGTH;
        int pos = syllable.textPos;
        while (pos < line.m_textLength && bytes[pos] != '_')
            ++pos;
        int count = 0;
        while (pos + 1 + count < line.m_textLength && bytes[pos + 1 + count] == '_')
            ++count;
        return count;
    }
}

// The syllable's text and font, or the item deleted.
CLyric* ExpandOldSyllable (CLyric& lyric, CTrkBar& trkBar, CLyricArray& lines)
{
    CLyricLine* line = LineAt (lines, lyric.m_endBar);
    const int index = lyric.m_dataLength;
    lyric.m_endBar = 0;
    TLyricSyllable* syllable = line != nullptr && line->HasTable() ? line->GetSyllable (index) : nullptr;
    std::string text;
    if (syllable == nullptr || ! SyllableText (*line, *syllable, text) || (! text.empty() && text[0] == '_'))
    {
        lyric.MarkDeleted();
        return &lyric;
    }
    if (lyric.HasFlag (CLyric::HAS_UNDERLINE))
        lyric.m_numNotes = static_cast<std::uint8_t> (std::min (255, ExtenderNotes (*line, *syllable)));
    if (text == "-" && lyric.HasFlag (CLyric::IS_DASH))
    {
        lyric.MarkDeleted();
        return &lyric;
    }

    const TLyricRun* run = line->GetRun (CLyricLine::RunOf (*syllable));
    const TFontInfo font = run != nullptr ? run->font : lyric.m_font;
    std::string next;
    const TLyricSyllable* following = line->GetSyllable (index + 1);
    const bool hyphenAfter = following != nullptr && SyllableText (*line, *following, next) && next == "-";

    // The record is sized for the text once made UTF-8, which may be longer
    // than the stored bytes.
    const juce::String words = Latin1ToString (text.data(), static_cast<int> (text.size()));
    auto* grown = static_cast<CLyric*> (trkBar.GetItems()->ResizeItem (&lyric, CLyric::LengthFor (words) - lyric.m_length));
    if (grown == nullptr)
    {
        lyric.m_dataLength = 0;
        return &lyric;
    }
    grown->SetText (words);
    grown->SetFlag (CLyric::TEXT_STORED, true);
    grown->m_font = font;
    if (hyphenAfter)
        grown->SetFlag (CLyric::IS_DASH, true);
    return grown;
}

// Each live lyric without its text, its font mapped; the walk goes on after it.
void ExpandOldLyrics (CScore& score, CLyricArray& lines, std::span<const TFontStorage> fontTable)
{
    if (LineAt (lines, 0) == nullptr)
        return;
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            CItemArray& items = *trkBar->GetItems();
            for (CBarItem* item = items.GetFirstRecord(); item != nullptr; item = items.GetRecordAfter (item))
            {
                if (item->GetType() != LYRIC_OBJ || item->IsMarkedDeleted())
                    continue;
                auto& lyric = static_cast<CLyric&> (*item);
                if (lyric.HasFlag (CLyric::TEXT_STORED))
                    continue;
                item = ExpandOldSyllable (lyric, *trkBar, lines);
                if (! item->IsMarkedDeleted())
                    item->ConvertOldFont (fontTable);
            }
        }
}
