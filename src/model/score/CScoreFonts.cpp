#include "model/score/CScoreFonts.h"

#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "prefs/TEngraverSettings.h"
#include "render/FontTable.h"
#include "render/TFontMapEntry.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>

#include <algorithm>
#include <span>
#include <vector>

TScoreFontLinks gScoreFontLinks;

// No records, no maker.
void ResetScoreFontLinks()
{
    gScoreFontLinks = TScoreFontLinks {};
}

namespace
{
    // Slots of the fonts the items take.
    constexpr int SLOT_MEASURE_TEXT = 11;
    constexpr int SLOT_SYSTEM_TEXT = 12;
    constexpr int SLOT_REHEARSAL_TEXT = 13;
    constexpr int SLOT_PAGE_TITLE = 14;
    constexpr int SLOT_LYRIC = 15;

    // The title blocks that AddTitleItems reads.
    constexpr int BLOCK_TITLE = 0;
    constexpr int BLOCK_COMPOSER = 2;
    constexpr int BLOCK_COPYRIGHT = 3;

    // Whether a record is a text or a page text.
    bool IsText (const CBarItem& item)
    {
        return item.GetType() == TEXT_OBJ || item.GetType() == PAGETEXT_OBJ;
    }

    // A text's slot by its kind: system texts 12, rehearsal texts 13;
    // -1 for other texts.
    int TextSlot (const CBarItem& item)
    {
        if (item.IsSystemText())
            return SLOT_SYSTEM_TEXT;
        if (item.IsRehearsalText())
            return SLOT_REHEARSAL_TEXT;
        return -1;
    }

    // The first line of a title block, or the word in its place.
    juce::String FirstLineOr (const TTextBlock& block, const juce::String& word)
    {
        const juce::String line = juce::String::fromUTF8 (block.m_lines[0]);
        return line.isEmpty() ? word : line;
    }

    // Whether a program font record is there: installed (an id) and filled
    // by start-up (a size).
    bool IsAvailable (const TFontInfo* record)
    {
        return record != nullptr && record->m_id >= 0 && record->m_size > 0;
    }

    // A font record at another size.
    TFontInfo Sized (TFontInfo font, int size)
    {
        font.m_size = static_cast<std::int16_t> (size);
        return font;
    }
}

// The set's defaults; set 1 takes the Raziro text font when it is installed.
void CScoreFonts::SetSetDefaults (TFontSet& set, int t)
{
    if (t == 1 && IsAvailable (gScoreFontLinks.raziroTextFont))
        set.SetRaziroDefaults (*gScoreFontLinks.raziroTextFont);
    else
        set.SetDefaults (gTextFont);
}

// Items receive the slot's record; a size of 0 asks them to keep their own.
TFontInfo CScoreFonts::SlotFont (int slot, bool keepSize) const
{
    TFontInfo font = m_score.GetActiveFont (slot);
    if (keepSize)
        font.m_size = 0;
    return font;
}

// Through the item's own font store.
void CScoreFonts::Give (CBarItem& item, const TFontInfo& font)
{
    item.StoreFont (font);
}

// A tempo mark keeps its metronome's font beside its text's, at a fixed
// place of its record; a size of 0 keeps the mark's own size.
void CScoreFonts::GiveMetronomeFont (CBarItem& tempo, const TFontInfo& font)
{
    if (tempo.GetRecordSize() < TempoField::METRO_FONT + static_cast<int> (sizeof (TFontInfo)))
        return;
    auto* bytes = reinterpret_cast<std::uint8_t*> (&tempo) + TempoField::METRO_FONT;
    TFontInfo stored;
    std::memcpy (&stored, bytes, sizeof (TFontInfo));
    stored.Take (font);
    std::memcpy (bytes, &stored, sizeof (TFontInfo));
}

// The set's slots 19-38 into the title blocks, headers and footers.
void CScoreFonts::CopySetToTitles()
{
    for (int block = 0; block < CScore::NUM_TITLE_BLOCKS; ++block)
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
            m_score.m_titles[block].m_fonts[line] = m_score.GetActiveFont (TFontSet::TITLE + block * TTextBlock::NUM_LINES + line);
    for (int i = 0; i < 2; ++i)
    {
        m_score.m_headers[i].m_font = m_score.GetActiveFont (TFontSet::HEADER + i);
        m_score.m_footers[i].m_font = m_score.GetActiveFont (TFontSet::FOOTER + i);
    }
}

// Steps 1-5 of switching the set (see the header).
void CScoreFonts::ChangeMusicFont (int t)
{
    t = std::clamp (t, 0, CScore::NUM_FONT_SETS - 1);
    if (t == 2 && ! IsAvailable (gScoreFontLinks.bravuraFont))
        t = 0;
    gRaziroFontSetActive = t == 1;
    gBravuraFontSetActive = t == 2;
    const bool changed = t != m_score.m_fontType;
    m_score.m_fontType = static_cast<std::int16_t> (t);
    LoadFontSetDefaults (t);
    CopySetToTitles();
    if (changed)
        ApplyToItems (true, true);
}

// The music font of the set (a record of a font that is not installed
// leaves the music font as it is), then the engraver settings.
void CScoreFonts::LoadFontSetDefaults (int t)
{
    const TFontInfo* record = t == 1 ? gScoreFontLinks.raziroMusicFont
                              : t == 2 ? gScoreFontLinks.bravuraFont
                                       : gScoreFontLinks.standardMusicFont;
    if (IsAvailable (record))
        gMusicFont = *record;
    gEngraver = m_score.m_engraver;
}

// The three sets in; their fonts out to the titles and the items.
void CScoreFonts::SetFontSets (const TFontSet* sets, bool apply)
{
    std::copy (sets, sets + CScore::NUM_FONT_SETS, m_score.m_fontSets);
    if (apply)
        CopySetToTitles();
    ApplyToItems (false, apply);
}

// Switching the set (keepSize): page texts take slot 13, every measure's
// bar numbers slot 0, tempo marks slots 7 and 8 (text and metronome),
// texts slot 12 or 13, and the track-bars' texts slot 11. Replacing the sets
// (whole records): bar numbers and endings slot 0, tempo marks slots 7 and
// 8, and with texts the measures' texts 12 or 13, the track-bars' texts 11
// and lyrics 15.
void CScoreFonts::ApplyToItems (bool keepSize, bool texts)
{
    if (keepSize)
        for (int n = m_score.GetNumPageItems() - 1; n >= 0; --n)
        {
            CBarItem* item = m_score.GetPageItem (n);
            if (item != nullptr && ! item->IsDeleted() && item->GetType() == PAGETEXT_OBJ)
                Give (*item, SlotFont (SLOT_REHEARSAL_TEXT, true));
        }

    for (int b = 0; b < m_score.GetNumBars(); ++b)
    {
        CBar& bar = *m_score.GetBar (b);
        CBarItem* cursor = nullptr;
        while (bar.FindItemAt (cursor, ANY_ITEM_TYPE))
        {
            const TItemType type = cursor->GetType();
            if (type == BARNUMBER_OBJ || (type == ENDING_OBJ && ! keepSize))
                Give (*cursor, SlotFont (TFontSet::BAR_NUM, keepSize));
            else if (type == TEMPO_OBJ)
            {
                Give (*cursor, SlotFont (TFontSet::TEMPO, keepSize));
                GiveMetronomeFont (*cursor, SlotFont (TFontSet::METRONOME, keepSize));
            }
            else if (texts && IsText (*cursor) && TextSlot (*cursor) >= 0)
                Give (*cursor, SlotFont (TextSlot (*cursor), keepSize));
        }
    }
    if (! texts)
        return;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = m_score.GetTrkBar (t, b);
            CBarItem* cursor = nullptr;
            while (trkBar != nullptr && trkBar->GetNextItem (cursor, TItemSV { -1, -1 }))
            {
                if (IsText (*cursor))
                    Give (*cursor, SlotFont (SLOT_MEASURE_TEXT, keepSize));
                else if (cursor->GetType() == LYRIC_OBJ && ! keepSize)
                    Give (*cursor, SlotFont (SLOT_LYRIC, false));
            }
        }
}

// Up to five page texts in the page font at their sizes and heights, each
// measured by a text layout and handed to the page-text maker.
void CScoreFonts::AddTitleItems (int page, bool instrumentation)
{
    if (! gScoreFontLinks.addPageText)
        return;
    const TFontInfo font = m_score.GetActiveFont (SLOT_PAGE_TITLE);
    const double paperHeight = m_score.GetPaperHeight (false);
    for (int i = 0; i < 5; ++i)
    {
        TTitleItem item;
        item.page = page;
        double at = 0.0;
        if (instrumentation)
        {
            if (i >= 2)
                break;
            if (i == 0)
            {
                item.text = TRANS ("INSTRUMENTATION");
                item.font = Sized (font, font.m_size * 3);
                at = 0.1;
            }
            else
            {
                juce::StringArray names;
                for (int t = 0; t < m_score.GetNumTracks(); ++t)
                    names.add (CTrackNames::GetName (*m_score.GetTrack (t), false));
                item.text = names.joinIntoString ("\n");
                item.font = Sized (font, font.m_size * 2);
                at = 0.2;
            }
        }
        else if (i == 2)
        {
            const TTextBlock& block = m_score.m_titles[BLOCK_COMPOSER];
            item.text = FirstLineOr (block, TRANS ("Composer"));
            item.font = Sized (font, block.m_fonts[0].m_size * 2);
            at = 0.1;
        }
        else if (i == 3 || i == 4)
        {
            const TTextBlock& block = m_score.m_titles[i == 3 ? BLOCK_TITLE : BLOCK_COPYRIGHT];
            item.text = FirstLineOr (block, i == 3 ? TRANS ("Title") : TRANS ("Copyright"));
            item.font = Sized (font, static_cast<int> (block.m_fonts[0].m_size * 1.5));
            at = i == 3 ? 0.3 : 0.85;
        }
        if (item.text.isEmpty())
            continue;
        item.y = static_cast<int> (paperHeight * at);

        juce::AttributedString text;
        text.setWordWrap (juce::AttributedString::none);
        text.append (item.text, MakeFont (item.font));
        juce::TextLayout layout;
        layout.createLayout (text, 1.0e6f);
        item.width = static_cast<int> (layout.getWidth());
        item.height = static_cast<int> (layout.getHeight());
        gScoreFontLinks.addPageText (m_score, item);
    }
}

// The active set, its index kept to 0-2.
TFontSet& CScoreFonts::ActiveSet()
{
    return m_score.m_fontSets[std::clamp<int> (m_score.m_fontType, 0, CScore::NUM_FONT_SETS - 1)];
}

// The block and its line fonts into the active set.
void CScoreFonts::SetTitleText (int block, const TTextBlock& text)
{
    if (block < 0 || block >= CScore::NUM_TITLE_BLOCKS)
        return;
    m_score.m_titles[block] = text;
    TFontSet& set = ActiveSet();
    for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        set.m_fonts[TFontSet::TITLE + block * TTextBlock::NUM_LINES + line] = text.m_fonts[line];
}

// A header (0-1) or footer (2-3) copied in, its font into slots 35-38 of
// the active set.
void CScoreFonts::SetHeaderFooter (int index, const THeaderFooter& record)
{
    if (index < 0 || index > 3)
        return;
    (index < 2 ? m_score.m_headers[index] : m_score.m_footers[index - 2]) = record;
    ActiveSet().m_fonts[TFontSet::HEADER + index] = record.m_font;
}

// The score's glyph map made the program's, then its active set.
void CScoreFonts::InstallFonts()
{
    gFontMap = std::span<TFontMapEntry> (m_score.m_fontMap);
    ChangeMusicFont (m_score.m_fontType);
}

// Replaces the glyph map; the program's follows when it is this score's,
// and when the current score's empty map was installed (an empty map has
// no storage to compare, so its first entries would otherwise go unseen).
void CScoreFonts::SetFontMap (const std::vector<TFontMapEntry>& map)
{
    const bool sameStorage = ! m_score.m_fontMap.empty() && gFontMap.data() == m_score.m_fontMap.data();
    const bool installed = sameStorage || (gFontMap.empty() && gScore == &m_score);
    m_score.m_fontMap = map;
    if (installed)
        gFontMap = std::span<TFontMapEntry> (m_score.m_fontMap);
}
