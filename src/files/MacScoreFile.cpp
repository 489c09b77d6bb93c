#include "files/MacScoreFile.h"

#include "model/items/CBinStream.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrackBinary.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"

namespace
{
    constexpr std::uint32_t MAC_MAGIC = CBinStream::MakeTag ('S', 'T', 'D', 'C');
    constexpr std::uint32_t MAC_TRACK_LIST = CBinStream::MakeTag ('T', 'R', 'A', 'K');
    constexpr int MAC_MAX_TRACKS = 128;
    constexpr int MAC_LATE_SLOT = 1024;
    constexpr int MAC_LATE_OFFSET_CLOCK = -100;
    constexpr double MAC_FONT_SCALE = 1.4;

    // Stores the code for the caller and throws it.
    [[noreturn]] void FailMacRead (CBinStream& stream, TErrorCode code)
    {
        stream.EndChunk();
        gErrorCode = code;
        throw TError { code };
    }

    // A length in points as 1/1200 inch, as the Mac program computed it.
    int PointsToUnits (int points)
    {
        const float inches = static_cast<float> (points / 72.0);
        return static_cast<int> (inches * 1200.0);
    }
}

// Top, left, bottom, right.
juce::Rectangle<int> ReadMacRect (CBinStream& stream)
{
    const int top = stream.ReadShort();
    const int left = stream.ReadShort();
    const int bottom = stream.ReadShort();
    const int right = stream.ReadShort();
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

// The header body field by field.
int ReadMacScoreHeader (CScore& score, CBinStream& stream)
{
    stream.EndChunk();
    if (stream.ReadTag() != MAC_MAGIC)
        return ERROR_INVALID_FILE;
    stream.Skip (0);
    if (stream.OpenChunk (0) <= 0)
    {
        stream.EndChunk();
        return ERROR_INVALID_FILE;
    }

    const int version = stream.ReadShort();
    BeginBinaryRead (version, 0, true);
    stream.ReadShort();   // the minimum version, not checked
    std::int16_t counts[4];
    stream.ReadShorts (counts, 4);
    for (const std::int16_t count : counts)
        if (count < 0)
            FailMacRead (stream, ERROR_CORRUPTED_FILE);
    if (counts[0] > MAC_MAX_TRACKS)
        FailMacRead (stream, ERROR_CORRUPTED_FILE);
    score.BuildStructure (counts[0], counts[3], 0);
    score.m_pPages->Resize (counts[1]);
    score.m_pLines->Resize (counts[2]);

    CScore::TSettings& s = score.m_settings;
    const int display = stream.ReadByte();
    s.showMargins = (display & 0x40) != 0;
    s.transposed = (display & 0x20) != 0;
    s.playRepeats = (display & 0x10) != 0;
    // No field holds the play style: play style 0, no system separations.
    s.playStyle = 0;
    s.separations = false;
    stream.ReadByte();    // the release
    score.m_zoom = stream.ReadShort();
    s.viewType = stream.ReadShort();
    s.leftEdge = (stream.ReadByte() & 0x40) == 0;
    stream.ReadByte();
    for (int i = 0; i < 5; ++i)
        stream.ReadShort();
    score.m_pageScale = 100;

    ReadMacRect (stream);
    const juce::Rectangle<int> page = ReadMacRect (stream);
    const juce::Rectangle<int> paper = ReadMacRect (stream);
    TPaper& p = score.m_paper;
    p.width = PointsToUnits (paper.getWidth());
    p.height = PointsToUnits (paper.getHeight());
    p.topMargin = PointsToUnits (page.getY() - paper.getY());
    p.rightMargin = PointsToUnits (paper.getRight() - page.getRight());
    p.bottomMargin = PointsToUnits (paper.getBottom() - page.getBottom());
    p.leftMargin = PointsToUnits (page.getX() - paper.getX());

    TFontInfo* fonts = score.m_fontSets[0].m_fonts;
    for (const int slot : { TFontSet::BAR_NUM, TFontSet::TRACK_NUM, TFontSet::TRACK_ABBR })
        stream.ReadFontRecord (fonts[slot]);
    s.showFrames = false;
    stream.EndChunk();
    return ERROR_NONE;
}

// The list's frame and header, then one record per existing track.
bool ReadMacTrackList (CScore& score, CBinStream& stream)
{
    stream.EndChunk();
    if (stream.OpenChunk (MAC_TRACK_LIST) <= 0)
    {
        stream.EndChunk();
        return false;
    }
    stream.ReadShort();
    const int count = stream.ReadShort();
    stream.ReadLong();
    for (int t = 0; t < std::min (count, score.GetNumTracks()); ++t)
    {
        CTrack& track = *score.GetTrack (t);
        track.m_number = t;
        CTrackBinary (track).ReadMacRecord (&score, stream);
    }
    stream.EndChunk();
    return true;
}

// Track by track, bar by bar; the moved copies go into the next bar.
void MoveLateItems (CScore& score)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            CTrkBar* next = b + 1 < score.GetNumBars() ? score.GetTrkBar (t, b + 1) : nullptr;
            if (next != nullptr)
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                {
                    if (item->GetType() == EOB_OBJ || item->m_slot < MAC_LATE_SLOT)
                        continue;
                    item->SetSlot (0);
                    item->m_clock = 0;
                    item->SetOffsetClock (MAC_LATE_OFFSET_CLOCK);
                    if (item->GetBarSpan() > 0)
                        item->SetBarSpan (item->GetBarSpan() - 1);
                    next->InsertItem (*item, false);
                    item->MarkDeleted();
                }
            int track = 0;
            int voice = 0;
            trkBar->RecalcClocks (&track, &voice);
            trkBar->PurgeDeletedItems();
        }
}

// The five sizes × 1.4, truncated.
void ScaleMacFonts (CScore& score)
{
    TFontInfo* fonts = score.m_fontSets[0].m_fonts;
    for (const int slot : { TFontSet::GUITAR, TFontSet::MULTI_REST, TFontSet::ALT_METER, TFontSet::TIME_CODE, TFontSet::LYRIC })
        fonts[slot].m_size = static_cast<std::int16_t> (fonts[slot].m_size * MAC_FONT_SCALE);
}
