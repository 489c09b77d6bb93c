#include "files/MacScoreFile.h"
#include "files/BinaryScoreFile.h"

#include "files/BinaryScoreFixups.h"
#include "files/BinaryScoreRecords.h"
#include "files/CMacBarArray.h"
#include "files/CMacLineArray.h"
#include "files/CMacLyricArray.h"
#include "files/CMacPageArray.h"
#include "files/CMacTextArray.h"
#include "files/CMacTrackArray.h"
#include "files/OldLyricExpansion.h"
#include "files/ScoreFileLinks.h"
#include "items/CGuitarFrame.h"
#include "model/items/CLyricArray.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/TFontTable.h"

#include "model/items/CBinStream.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrackBinary.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "render/SaturatedShort.h"

namespace
{
    constexpr std::uint32_t MAC_MAGIC = CBinStream::MakeTag ('S', 'T', 'D', 'C');
    constexpr std::uint32_t MAC_PATCHES = CBinStream::MakeTag ('P', 'A', 'C', 'H');
    constexpr std::uint32_t MAC_PRINT = CBinStream::MakeTag ('P', 'R', 'N', 'T');
    constexpr int FRAME_NOTE_BEFORE = 20;
    constexpr int FRAME_NOTE_AFTER = 80;
    constexpr int MAC_MAX_TRACKS = 128;
    // The least a bar takes in the file after the header: its "BAR " chunk's
    // tag and length. A page record's fields up to its rectangles.
    constexpr int MAC_MIN_BAR_BYTES = 8;
    constexpr int MAC_MIN_PAGE_BYTES = 34;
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

    // Whether the file after the header can hold the least the header's
    // measures and pages take; the stream is back where it was. True when
    // the header cannot be read (its reader says why) or the file's length
    // is unknown.
    bool HasRoomForCounts (CBinStream& stream)
    {
        const std::int64_t start = stream.Tell();
        stream.EndChunk();
        bool room = true;
        if (stream.ReadTag() == MAC_MAGIC && stream.OpenChunk (0) > 0)
        {
            stream.ReadShort();
            stream.ReadShort();
            std::int16_t counts[4];
            stream.ReadShorts (counts, 4);
            const std::int64_t after = stream.GetBytesAfterBlock();
            const std::int64_t least = std::int64_t { std::max<std::int16_t> (counts[3], 0) } * MAC_MIN_BAR_BYTES
                                       + std::int64_t { std::max<std::int16_t> (counts[1], 0) } * MAC_MIN_PAGE_BYTES;
            room = after < 0 || least <= after;
        }
        stream.EndChunk();
        stream.Skip (static_cast<int> (start - stream.Tell()));
        return room;
    }

    // Clears the reading context when the read ends, on every way out.
    struct TMacReadingGuard
    {
        ~TMacReadingGuard() { ResetFileVersion(); }
    };

    // Passes over an optional trailing record of the tag (its body is never
    // used); a record of another tag is given back.
    void SkipTrailingRecord (CBinStream& stream, std::uint32_t tag)
    {
        stream.EndChunk();
        if (stream.GetBytesLeft() < 8)
            return;
        if (stream.ReadTag() != tag)
        {
            stream.Skip (-4);
            return;
        }
        const std::int32_t length = stream.ReadLong();
        stream.Skip (static_cast<int> (std::clamp<std::int64_t> (length, 0, stream.GetBytesLeft())));
    }

    // The note of the frame's staff and voice nearest after the frame's
    // slot within the old program's reach; null when none.
    const CBarItem* NoteNearFrame (CTrkBar& trkBar, const CBarItem& frame)
    {
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
            if (item->GetType() == NOTE_OBJ && item->GetStaff() == frame.GetStaff() && item->GetVoice() == frame.GetVoice()
                && item->m_slot >= frame.m_slot - FRAME_NOTE_BEFORE && item->m_slot <= frame.m_slot + FRAME_NOTE_AFTER)
                return item;
        return nullptr;
    }

    // Items of a track's last bar stored past its end stay in it, at its
    // last slot: no slot of the score lies past 1023.
    void KeepLastBarSlots (CScore& score)
    {
        const int last = score.GetNumBars() - 1;
        for (int t = 0; t < score.GetNumTracks() && last >= 0; ++t)
            if (CTrkBar* trkBar = score.GetTrkBar (t, last); trkBar != nullptr && trkBar->GetItems() != nullptr)
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                    if (item->m_slot > MAX_SLOT)
                        item->SetSlot (MAX_SLOT);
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
    CScore::TSettings& s = score.m_settings;
    s.version[0] = static_cast<std::int16_t> (version);
    s.version[1] = stream.ReadShort();   // the minimum version, not checked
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

    const int display = stream.ReadByte();
    s.showMargins = (display & 0x40) != 0;
    s.transposed = (display & 0x20) != 0;
    s.playRepeats = (display & 0x10) != 0;
    // No field holds the play style: play style 0, no system separations.
    s.playStyle = 0;
    s.separations = false;
    s.version[2] = stream.ReadByte();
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
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->GetType() == GUITARFRAME_OBJ)
                    if (const CBarItem* note = NoteNearFrame (*trkBar, *item))
                        item->m_clock = note->m_clock;
            }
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
        fonts[slot].m_size = SaturatedShort (fonts[slot].m_size * MAC_FONT_SCALE);
}

// Header, lists, font table and devices, the trailing records, then the
// conversions every old file needs. A header asking for more measures or
// pages than the rest of the file has room for is damaged: the header
// builds them all before any record is read, so that a few bytes would
// otherwise make thousands of measures.
TErrorCode ReadMacScore (CScore& score, CBinStream& stream)
{
    TMacReadingGuard context;
    if (! HasRoomForCounts (stream))
        return ERROR_CORRUPTED_FILE;
    const int header = ReadMacScoreHeader (score, stream);
    if (header != ERROR_NONE)
        return static_cast<TErrorCode> (header);

    CLyricArray lyricLines;
    CMacTrackArray tracks;
    CMacPageArray pages;
    CMacLineArray systems;
    CMacBarArray bars;
    CMacTextArray texts;
    CMacLyricArray lyrics (lyricLines);
    if (! tracks.ReadList (score, stream) || ! pages.ReadList (score, stream) || ! systems.ReadList (score, stream)
        || ! bars.ReadHeader (score, stream) || ! bars.ReadElements (score, stream)
        || ! texts.ReadList (score, stream) || ! lyrics.ReadList (score, stream))
    {
        stream.EndChunk();
        return ERROR_CORRUPTED_FILE;
    }

    TFontTable fontTable;
    stream.EndChunk();
    ReadMacFontTableChunk (fontTable, stream);
    stream.EndChunk();
    ReadMacOutputDevices (score, stream);
    SkipTrailingRecord (stream, MAC_PATCHES);
    SkipTrailingRecord (stream, MAC_PRINT);
    stream.EndChunk();

    MoveLateItems (score);
    KeepLastBarSlots (score);
    score.RelinkAll (false);
    JoinOldSpanners (score);
    MergeGrandStaffTracks (score);
    ConvertOldSpacing (score);
    score.m_line.Init (&score, score.GetNumTracks());   // merged tracks change the count
    ScaleMacFonts (score);
    score.RemapBinaryFonts (FontTableEntries (fontTable));
    // The syllables take their fonts after the score's fonts are mapped:
    // the expansion maps each syllable's font itself, which must happen once.
    ExpandOldLyrics (score, lyricLines, FontTableEntries (fontTable));
    score.RecalcBars();
    for (int t = 0; t < score.GetNumTracks(); ++t)
        score.GetTrack (t)->m_uniqueId = score.m_nextTrackId++;
    StartBinaryScorePlayers (score);
    if (! gPreviewOpen)
        score.RebindBinaryDevices (gScoreFileLinks.findMidiOutputByName);
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        CBar& bar = *score.GetBar (b);
        bar.LinkChain();
        bar.LinkItems();
    }
    if (score.GetNumTracks() > 0 && score.GetNumBars() > 0)
        score.SetCurPosition (0, -1, 0, -1);
    return ERROR_NONE;
}

// The file through one stream, closed on every way out.
TErrorCode ReadMacScore (CScore& score, const juce::File& file)
{
    CBinStream stream (file);
    return ReadMacScore (score, stream);
}
