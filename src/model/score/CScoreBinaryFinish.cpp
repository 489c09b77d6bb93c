#include "model/score/CScoreBinaryFinish.h"

#include "model/items/CItemArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CScore.h"
#include "render/FontTable.h"

namespace
{
    constexpr int VERSION_3_1 = 0x0301;     // before it, pickups relink the bar items
    constexpr int VERSION_5_0 = 0x0500;
    constexpr int VERSION_5_19 = 0x0513;    // from here the files hold all three font sets
    constexpr int DRUM_CHANNEL = 9;         // channel 10 counted from 0
    constexpr int BANK_SELECT = 0;
    constexpr int BANK_SELECT_FINE = 32;
    constexpr int NO_PRINT_PCT = 100;
    constexpr int NO_MULTI_REST_PCT = 90;
    constexpr int NUM_VERSES = 8;

    // A size of the old files in points at the current scale: × 0.7, rounded.
    std::int16_t ScaleOldSize (int size)
    {
        return static_cast<std::int16_t> (static_cast<int> (size * 0.7 + 0.5));
    }

    // Every item of the list through the font table.
    void RemapItemFonts (CItemArray* items, std::span<const TFontStorage> fontTable)
    {
        if (items == nullptr)
            return;
        for (CBarItem* item : items->GetLiveRecords())
            item->ConvertOldFont (fontTable);
    }

    // A header's or footer's font; files before 5.0 also scale its size.
    void RemapHeaderFooter (THeaderFooter& text, std::span<const TFontStorage> fontTable)
    {
        MapFontName (fontTable, text.m_font);
        if (gFileVersion < VERSION_5_0)
            text.m_font.m_size = ScaleOldSize (text.m_font.m_size);
    }
}

// Each line's font mapped and scaled.
void CScoreBinaryFinish::RemapTitleBlock (TTextBlock& block, std::span<const TFontStorage> fontTable)
{
    for (TFontInfo& font : block.m_fonts)
    {
        MapFontName (fontTable, font);
        font.m_size = ScaleOldSize (font.m_size);
    }
}

// Measures, tracks and their items, the title page, page items, font sets.
void CScoreBinaryFinish::RemapFonts (std::span<const TFontStorage> fontTable)
{
    CScore& score = m_score;
    for (int b = 0; b < score.GetNumBars(); ++b)
        RemapItemFonts (score.GetBar (b)->GetItems(), fontTable);
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CTrack& track = *score.GetTrack (t);
        if (track.m_tabFont.m_size != 0)
            MapFontName (fontTable, track.m_tabFont);
        for (TFontInfo& font : track.m_techniqueFonts)
            if (font.m_size != 0)
                MapFontName (fontTable, font);
        for (int b = 0; b < track.GetNumTrkBars(); ++b)
            if (CTrkBar* trkBar = track.GetTrkBar (b))
                RemapItemFonts (trkBar->GetItems(), fontTable);
    }

    for (TTextBlock& block : score.m_titles)
        RemapTitleBlock (block, fontTable);
    for (THeaderFooter& text : score.m_headers)
        RemapHeaderFooter (text, fontTable);
    for (THeaderFooter& text : score.m_footers)
        RemapHeaderFooter (text, fontTable);
    RemapItemFonts (score.m_pPageItems.get(), fontTable);

    const int sets = gFileVersion < VERSION_5_19 ? 1 : CScore::NUM_FONT_SETS;
    for (int s = 0; s < sets; ++s)
        for (const int slot : { TFontSet::BAR_NUM, TFontSet::TRACK_NUM, TFontSet::TRACK_ABBR, TFontSet::GUITAR,
                                TFontSet::MULTI_REST, TFontSet::ALT_METER, TFontSet::TIME_CODE, TFontSet::LYRIC })
        {
            TFontInfo& font = score.m_fontSets[s].m_fonts[slot];
            MapFontName (fontTable, font);
            if (gFileVersion >= VERSION_5_0)
                continue;
            font.m_size = ScaleOldSize (font.m_size);
            if (slot == TFontSet::GUITAR)
                font.m_size = static_cast<std::int16_t> (font.m_size + 2);
        }
}

// The voices on the port; a lost output's programs lose their banks.
void CScoreBinaryFinish::PointTrackAt (int t, int port, bool lost)
{
    CTrack& track = *m_score.GetTrack (t);
    track.SetVoiceDevices (port);
    if (! lost)
        return;
    for (TTrackVoice& voice : track.m_voices)
        voice.patchId = (voice.patchId & 0xFF) | ~0xFF;
    if (track.m_voices[0].channel == DRUM_CHANNEL)
        track.InitDrumMap();
    for (int b = 0; b < track.GetNumTrkBars(); ++b)
    {
        CTrkBar* trkBar = track.GetTrkBar (b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        // Only controller messages select banks; other data keeps its bytes.
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (item->GetType() == CONTROLLER_OBJ)
            {
                // A data item's first data byte is the low byte of its slot field.
                const int controller = item->m_slot & 0xFF;
                if (controller == BANK_SELECT || controller == BANK_SELECT_FINE)
                    item->MarkDeleted();
            }
    }
}

// Each stored output looked up by name; its tracks follow it.
void CScoreBinaryFinish::RebindDevices (const TFindMidiOutput& findOutput)
{
    CScore& score = m_score;
    const int tracks = score.GetNumTracks();
    if (score.m_outputDevices.empty())
    {
        for (int t = 0; t < tracks; ++t)
            score.GetTrack (t)->SetVoiceDevices (0);
        return;
    }

    std::vector<bool> handled (static_cast<std::size_t> (tracks), false);
    for (TOutputDevice& device : score.m_outputDevices)
    {
        if (device.port >= 2000)
            continue;
        const int found = findOutput ? findOutput (device.name) : -1;
        const int port = std::max (0, found);
        for (int t = 0; t < tracks; ++t)
            if (! handled[static_cast<std::size_t> (t)] && score.GetTrack (t)->m_voices[0].deviceId == device.port)
            {
                PointTrackAt (t, port, found < 0);
                handled[static_cast<std::size_t> (t)] = true;
            }
        device.port = port;
    }
    // The outputs now have the programs and controller values the tracks ask for.
    for (int t = 0; t < tracks; ++t)
        score.GetTrack (t)->SendVoiceSetup();
}

// A lyric with the extension flag: an empty one continues the current
// syllable, another starts one; without the flag the count is 0.
void CScoreBinaryFinish::JoinLyricExtensions()
{
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrack& track = *m_score.GetTrack (t);
        for (int verse = 0; verse < NUM_VERSES; ++verse)
        {
            CBarItem* current = nullptr;
            for (int b = 0; b < track.GetNumTrkBars(); ++b)
            {
                CTrkBar* trkBar = track.GetTrkBar (b);
                if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                    continue;
                for (CBarItem* lyric : trkBar->GetItems()->GetLiveRecords())
                {
                    if (lyric->GetType() != LYRIC_OBJ || lyric->GetRecordInt16 (LyricField::VERSE) != verse)
                        continue;
                    const bool extended = (lyric->GetRecordByte (LyricField::FLAGS) & LyricField::EXTENDER) != 0;
                    const bool empty = lyric->GetRecordByte (LyricField::RECORD_LENGTH) == 0;
                    if (! extended)
                        lyric->SetRecordByte (LyricField::NUM_NOTES, 0);
                    else if (empty && current != nullptr)
                    {
                        current->SetRecordByte (LyricField::NUM_NOTES, current->GetRecordByte (LyricField::NUM_NOTES) + 1);
                        lyric->MarkDeleted();
                    }
                    else
                    {
                        lyric->SetRecordByte (LyricField::NUM_NOTES, 1);
                        current = lyric;
                    }
                }
            }
        }
    }
}

// Measures, layout values, lyrics, devices, then the score's own values.
void CScoreBinaryFinish::Finish (const TFindMidiOutput& findOutput)
{
    CScore& score = m_score;
    for (int b = 0; b < score.GetNumBars(); ++b)
        score.GetBar (b)->FixLegacyTempo();
    if (gFileVersion < VERSION_3_1)
    {
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (score.GetBar (b)->IsPickup())
            {
                for (int r = b; r < score.GetNumBars(); ++r)
                    score.GetBar (r)->LinkItems();
                break;
            }
    }
    for (int l = 0; l < score.m_pLines->GetCount(); ++l)
        (*score.m_pLines)[l].UpdateLayout();

    JoinLyricExtensions();
    if (! gPreviewOpen)
        RebindDevices (findOutput);

    // The score is this program's from now on: it is saved as such.
    score.m_settings.version[0] = CScore::PROGRAM_VERSION;
    score.m_settings.version[1] = CScore::PROGRAM_MIN_VERSION;
    score.m_settings.version[2] = CScore::PROGRAM_RELEASE;
    if (score.m_pageScale == 0)
        score.m_pageScale = NO_PRINT_PCT;
    if (score.m_settings.multiRestPct == 0)
        score.m_settings.multiRestPct = NO_MULTI_REST_PCT;
}
