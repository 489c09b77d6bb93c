#include "commands/LyricInsertion.h"

#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "notation/CRawNote.h"

#include <algorithm>
#include <cstdint>
#include <vector>

int gLyricVerse = 0;
bool gIncludeVerseNumber = false;

namespace
{
    // A syllable copies the tie-out of a note starting this near before it.
    constexpr int LYRICINSERT_TIE_OUT_REACH = 20;
    // A syllable of the verse this near the slot is replaced.
    constexpr int LYRICINSERT_REPLACE_SLOTS = 10;

    // The notes of the voice in a track-bar, in clock order.
    std::vector<CBarItem*> LyricInsertionNotes (CTrkBar& trkBar, TItemSV filter)
    {
        std::vector<CBarItem*> notes;
        CBarItem* cursor = nullptr;
        while (trkBar.GetItems() != nullptr && trkBar.GetNextNote (cursor, filter))
            if (cursor->m_type == NOTE_OBJ)
                notes.push_back (cursor);
        return notes;
    }
}

// Trimmed, its underscores counted and cut, the record built with the
// score's lyric font and inserted; the measure laid out again.
CLyric* InsertLyricAtCursor (const juce::String& typed)
{
    CScore* score = gScore;
    if (score == nullptr || score->GetNumTracks() <= 0 || score->GetNumBars() <= 0)
        return nullptr;
    TScoreContext& context = score->m_context;
    CTrkBar* trkBar = context.GetTrkBar (*score);
    if (trkBar == nullptr)
        return nullptr;

    juce::String text = typed.trim();
    const int underscores = text.length() - text.removeCharacters ("_").length();
    text = text.dropLastCharacters (underscores);
    const int slot = context.m_hPos;
    const int clock = static_cast<int> (context.m_clock);

    if (CBarItem* old = CTrkBarSearch (*trkBar).FindNearestLyric (TItemSV { context.m_staff, -1 }, slot, gLyricVerse);
        old != nullptr && std::abs (old->m_slot - slot) <= LYRICINSERT_REPLACE_SLOTS)
        old->Delete();

    alignas (CLyric) std::uint8_t storage[CLyric::MAX_RECORD_LENGTH + 2] = {};
    auto& lyric = *reinterpret_cast<CLyric*> (storage);
    lyric.Init (LYRIC_OBJ, CLyric::RECORD_LENGTH);
    lyric.IBarItem (context.m_voice, clock, slot);
    lyric.SetStaff (context.m_staff);
    lyric.SetFlag (CLyric::SHOW_VERSE, gIncludeVerseNumber);
    lyric.SetFlag (CLyric::HAS_UNDERLINE, underscores > 0);
    lyric.m_numNotes = static_cast<std::uint8_t> (std::min (underscores, 255));
    // The hyphen is the dash flag, drawn between the syllables; kept in the
    // text as well it would show twice and come back doubled in the box.
    const bool dash = text.endsWith ("-");
    if (dash)
        text = text.dropLastCharacters (1);
    lyric.SetFlag (CLyric::IS_DASH, dash);
    lyric.m_verse = static_cast<std::int16_t> (std::clamp (gLyricVerse, 0, CLyric::NUM_VERSES - 1));
    lyric.m_font = score->GetActiveFont (TFontSet::LYRIC);
    // The same cut to whole characters that reading a file makes.
    lyric.SetText (text);

    for (CBarItem* note : LyricInsertionNotes (*trkBar, TItemSV { context.m_staff, context.m_voice }))
        if (note->m_slot > slot - LYRICINSERT_TIE_OUT_REACH)
        {
            const THeadPart* head = static_cast<CRawNote*> (note)->GetPart (0);
            lyric.SetFlag (CLyric::TIE_OUT, head != nullptr && (head->m_links & THeadPart::TIE_OUT) != 0);
            break;
        }

    if (trkBar->InsertItem (lyric, false) == nullptr)
        return nullptr;

    CLyric* inserted = nullptr;
    if (CBar* bar = context.GetBar (*score))
    {
        bar->BuildBeatChart();
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextItem (cursor, TItemSV { context.m_staff, -1 }))
            if (cursor->m_type == LYRIC_OBJ && cursor->m_clock == clock && static_cast<CLyric*> (cursor)->m_verse == lyric.m_verse
                && ! cursor->IsDeleted())
                inserted = static_cast<CLyric*> (cursor);
        if (inserted != nullptr)
            context.m_hPos = inserted->m_slot;
        if (CLine* line = context.GetLine (*score))
            line->JustifyBars();
    }
    gIncludeVerseNumber = false;
    return inserted;
}
