#include "files/BinaryScoreFile.h"
#include "model/items/FieldCast.h"

#include "files/BinaryScoreFixups.h"
#include "files/BinaryScoreRecords.h"
#include "files/OldBinaryRecords.h"
#include "files/OldLyricExpansion.h"
#include "files/ScoreFileLinks.h"
#include "items/CText.h"
#include "model/items/CBinStream.h"
#include "model/items/CLyricArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrackBinary.h"
#include "model/items/CTrkBarReader.h"
#include "model/items/FileVersion.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/TCharFontMap.h"
#include "model/score/TFontTable.h"
#include "notation/CRawHead.h"
#include "platform/AsciiCase.h"
#include "prefs/TEngraverSettings.h"
#include "render/FontTable.h"
#include "render/OldFontGlyphs.h"

#include <algorithm>

namespace
{
    constexpr std::uint32_t TAG_HEADER = CBinStream::MakeTag ('S', 'T', 'S', 'C');
    constexpr std::uint32_t TAG_TRACKS = CBinStream::MakeTag ('T', 'R', 'K', 'L');
    constexpr std::uint32_t TAG_PAGES = CBinStream::MakeTag ('P', 'A', 'G', 'L');
    constexpr std::uint32_t TAG_SYSTEMS = CBinStream::MakeTag ('L', 'I', 'N', 'L');
    constexpr std::uint32_t TAG_BARS = CBinStream::MakeTag ('B', 'A', 'R', 'L');
    constexpr std::uint32_t TAG_ENGRAVER = CBinStream::MakeTag ('E', 'N', 'G', 'R');
    constexpr std::uint32_t TAG_PAGE_ITEMS = CBinStream::MakeTag ('P', 'G', 'T', 'X');
    constexpr std::uint32_t TAG_PLUGINS = CBinStream::MakeTag ('V', 'S', 'T', 'D');
    constexpr std::uint32_t TAG_TITLES = CBinStream::MakeTag ('T', 'I', 'T', 'L');
    constexpr std::uint32_t TAG_FONT_MAP = CBinStream::MakeTag ('F', 'M', 'A', 'P');
    constexpr std::uint32_t TAG_FONT_TABLE = CBinStream::MakeTag ('F', 'N', 'T', 'S');
    constexpr std::uint32_t TAG_NOTE_SPACING = CBinStream::MakeTag ('A', 'L', 'O', 'T');
    constexpr std::uint32_t TAG_DEVICES = CBinStream::MakeTag ('O', 'D', 'E', 'V');
    constexpr std::uint32_t TAG_LYRIC_LINES = CBinStream::MakeTag ('L', 'Y', 'R', 'C');
    constexpr std::uint32_t TAG_END = 0xFFFFFFFFu;

    // A file marked 5.0 was written with the 4.32 layout.
    constexpr int VERSION_MARKED_5_0 = 0x0500;
    constexpr int VERSION_READ_FOR_5_0 = 0x0420;
    constexpr int MAX_TRACKS = 128;
    constexpr int MAX_LIST_COUNT = 32767;
    // Every record of the lists, every measure's contents and every
    // track-bar starts with a four-byte tag (or as many bytes of fields).
    constexpr int MIN_RECORD_BYTES = 4;
    constexpr int MULTI_REST_PCT_ABSENT = 90;
    constexpr std::uint8_t MAC_FILE_BIT = 0x10;

    // Stores the code for the caller and throws it.
    [[noreturn]] void Fail (TErrorCode code)
    {
        gErrorCode = code;
        throw TError { code };
    }

    constexpr float PROGRESS_STEP = 0.1f;

    // Advances the progress bar, when one is shown (0 resets it).
    void StepReadProgress (float fraction)
    {
        if (gScoreFileLinks.stepProgress)
            gScoreFileLinks.stepProgress (fraction);
    }

    // Clears the reading context and the progress bar when the read ends,
    // on every way out.
    struct TReadingContextGuard
    {
        ~TReadingContextGuard()
        {
            ResetFileVersion();
            StepReadProgress (0.0f);
        }
    };

    // A flag byte: true when not 0 (inverted: true when 0).
    bool Flag (CBinStream& stream, bool inverted = false)
    {
        return (stream.ReadByte() != 0) != inverted;
    }

    // The six page values of the header in current units: files before 4.0
    // stored them at the print scale, every file in the old unit.
    std::int32_t ScalePageValue (std::int32_t value, int printPct)
    {
        std::int64_t v = value;
        if (gFileVersion < FILE_VERSION_4_0)
            v = (v * printPct * 20 + 199) / 400;
        return ClampToField<std::int32_t> (static_cast<double> (v * 100 / 120));
    }

    // The header's element counts: none may be negative, tracks at most 128.
    void CheckHeaderCounts (const std::int16_t counts[4])
    {
        for (int i = 0; i < 4; ++i)
            if (counts[i] < 0)
                Fail (ERROR_CORRUPTED_FILE);
        if (counts[0] > MAX_TRACKS)
            Fail (ERROR_CORRUPTED_FILE);
    }

    // Margins and paper; a sheet wider than high is stored upright and
    // marked landscape.
    void ReadBinaryPaper (CScore& score, CBinStream& stream, int printPct)
    {
        std::int32_t values[6];
        for (std::int32_t& v : values)
            v = ScalePageValue (stream.ReadLong(), printPct);
        TPaper& paper = score.m_paper;
        paper.leftMargin = values[0];
        paper.topMargin = values[1];
        paper.rightMargin = values[2];
        paper.bottomMargin = values[3];
        paper.width = values[4];
        paper.height = values[5];
        score.m_settings.landScape = paper.width > paper.height;
        if (score.m_settings.landScape)
            std::swap (paper.width, paper.height);
    }

    // The time-code part of files from 4.0: the bytes as stored, the two
    // times converted like every other value, type and frames counted from 1.
    void ReadBinaryTimeCode (CScore& score, CBinStream& stream)
    {
        CScore::TSettings& s = score.m_settings;
        s.timeCode.pos = static_cast<std::int8_t> (stream.ReadByte());
        s.timeCode.atEnd = stream.ReadByte() != 0;
        s.timeCode.type = static_cast<std::int8_t> (stream.ReadByte());
        s.timeCode.hideFirst = stream.ReadByte() != 0;
        s.timeCode.centerText = stream.ReadByte() != 0;
        s.timeCode.drawGrid = stream.ReadByte() != 0;
        s.timeCode.drawTempo = stream.ReadByte() != 0;
        stream.ReadByte();
        s.timeCode.videoAtTime = stream.ReadLong();
        s.timeCode.videoFromTime = stream.ReadLong();
        s.timeCode.frames = stream.ReadShort();
        s.timeCode.start = stream.ReadLong();
        stream.ReadFontRecord (score.m_fontSets[0].m_fonts[TFontSet::TIME_CODE]);
        s.timeCode.type = static_cast<std::int8_t> (s.timeCode.type + 1);
        s.timeCode.frames = static_cast<std::int16_t> (s.timeCode.frames + 1);
    }

    // The film-cue line settings of files from 4.16.
    void ReadHollywoodLines (CScore& score, CBinStream& stream)
    {
        CScore::THollywoodLines& h = score.m_hollywood;
        h.lineWidth = stream.ReadShort();
        h.lineXOffset = stream.ReadShort();
        h.lineYOffset = stream.ReadShort();
        h.topGap = stream.ReadShort();
        h.bottomGap = stream.ReadShort();
    }

    // The four structure lists, each checked by its tag and its count; then
    // the measures' contents and the track-bars that the counts promise must
    // fit in the rest of the file, or a few bytes would make thousands of
    // empty measures.
    void ReadStructureLists (CScore& score, CBinStream& stream)
    {
        score.m_pTracks->ReadLegacy (&score, stream, TAG_TRACKS, MAX_TRACKS, MIN_RECORD_BYTES);
        score.m_pPages->ReadLegacy (&score, stream, TAG_PAGES, MAX_LIST_COUNT, MIN_RECORD_BYTES);
        score.m_pLines->ReadLegacy (&score, stream, TAG_SYSTEMS, MAX_LIST_COUNT, MIN_RECORD_BYTES);
        score.m_pBars->ReadLegacy (&score, stream, TAG_BARS, MAX_LIST_COUNT, MIN_RECORD_BYTES);
        const std::int64_t records = static_cast<std::int64_t> (score.m_pBars->GetCount()) * (score.m_pTracks->GetCount() + 1);
        if (records * MIN_RECORD_BYTES > stream.GetBytesLeft())
            Fail (ERROR_CORRUPTED_FILE);
    }

    // Every track gets one track-bar per measure read, each filled from its
    // "BDAT" block.
    void ReadBinaryTrackBars (CScore& score, CBinStream& stream)
    {
        const int bars = score.m_pBars->GetCount();
        for (int t = 0; t < score.m_pTracks->GetCount(); ++t)
        {
            CTrack& track = (*score.m_pTracks)[t];
            track.SetNumTrkBars (bars);
            for (int b = 0; b < bars; ++b)
            {
                CTrkBar& trkBar = *track.GetTrkBar (b);
                if (trkBar.InitializeAt (&score, t, b) == nullptr)
                    ThrowMemoryError();
                CTrkBarReader (trkBar).ReadItems (&score, stream);
            }
        }
    }

    // What the tagged chunks fill besides the score itself: the file's font
    // table, character font map and lyric lines.
    struct TChunkTables
    {
        TFontTable fontTable;
        TCharFontMap charMap;
        CLyricArray lyricLines;
    };

    // The chunk whose tag and length were just read, by its reader, which
    // opens it again by its tag; false for a tag without a reader here.
    bool ReadKnownChunk (CScore& score, CBinStream& stream, std::uint32_t tag, TChunkTables& tables)
    {
        switch (tag)
        {
            case TAG_PAGE_ITEMS:
                stream.Skip (-8);
                if (stream.OpenChunk (TAG_PAGE_ITEMS) > 0)
                {
                    stream.ReadLong();
                    score.m_pPageItems->ReadLegacyList (&score, stream);
                }
                stream.EndChunk();
                return true;
            case TAG_LYRIC_LINES:
                stream.Skip (-8);
                if (stream.OpenChunk (TAG_LYRIC_LINES) > 0)
                {
                    stream.ReadLong();
                    tables.lyricLines.ReadLegacyList (&score, stream);
                }
                stream.EndChunk();
                return true;
            case TAG_ENGRAVER:
                stream.Skip (-8);
                ReadMacEngraver (score.m_engraver, stream);
                stream.EndChunk();
                return true;
            case TAG_PLUGINS:
                stream.Skip (-8);
                ReadPluginChunk (score, stream);
                return true;
            case TAG_TITLES:
                stream.Skip (-8);
                ReadTitleChunk (score, stream);
                return true;
            case TAG_FONT_MAP:
                stream.Skip (-8);
                ReadFontMapChunk (tables.charMap, stream);
                return true;
            case TAG_FONT_TABLE:
                stream.Skip (-8);
                ReadFontTableChunk (tables.fontTable, stream);
                return true;
            case TAG_NOTE_SPACING:
                stream.Skip (-8);
                ReadNoteSpacingChunk (score.m_noteSpacing, stream);
                return true;
            case TAG_DEVICES:
                stream.Skip (-8);
                ReadOutputDevicesChunk (score, stream);
                return true;
            default:
                return false;
        }
    }

    // The tagged chunks up to the end tag, the end of the file or a length
    // that cannot be a chunk's. Chunks without a reader here are skipped.
    void ReadTaggedChunks (CScore& score, CBinStream& stream, TChunkTables& tables)
    {
        while (stream.GetBytesLeft() >= 8)
        {
            const std::uint32_t tag = stream.ReadTag();
            if (tag == TAG_END)
                return;
            const std::int32_t length = stream.ReadLong();
            if (length < 0 || length > stream.GetBytesLeft())
                return;
            if (! ReadKnownChunk (score, stream, tag, tables))
                stream.Skip (length);
        }
    }

    // The glyph substitutions the character font map holds for the old
    // music font's codes 32-255 become the score's font map, their fonts
    // through the file's font table.
    void FillSymbolList (CScore& score, const TChunkTables& tables)
    {
        const TCharFontMap& map = tables.charMap;
        constexpr int FIRST_CODE = 32;
        for (int code = FIRST_CODE; code < TCharFontMap::NUM_CODES; ++code)
        {
            const TCharFontMap::TEntry& entry = map.m_entries[code];
            if (entry.m_inUse == 0)
                continue;
            TFontMapEntry mapped;
            mapped.m_symbol = static_cast<std::int16_t> (gOldFontGlyphs[static_cast<std::size_t> (code)]);
            mapped.m_fontId = static_cast<std::uint16_t> (std::max (0, MapFileFontId (FontTableEntries (tables.fontTable), entry.m_fontId)));
            mapped.m_size = entry.m_size;
            mapped.m_char = entry.m_char;
            mapped.m_xOffset = entry.m_xOffset;
            mapped.m_yOffset = entry.m_yOffset;
            score.m_fontMap.push_back (mapped);
        }
    }
}

namespace
{
    // Where a page text of the old files goes: the character after its
    // first "#" names a footer ("P") or a header ("D"); others stay texts.
    enum class TPageTextPlace { STAYS, FOOTER, HEADER };

    // The place the text's first "#" names.
    TPageTextPlace PlaceOf (const juce::String& text)
    {
        const int hash = text.indexOfChar ('#');
        if (hash < 0 || hash + 1 >= text.length())
            return TPageTextPlace::STAYS;
        const juce::juce_wchar next = AsciiCase::UpperLetter (text[hash + 1]);
        return next == 'P' ? TPageTextPlace::FOOTER : next == 'D' ? TPageTextPlace::HEADER : TPageTextPlace::STAYS;
    }

    // Page texts holding "#P" or "#D" become the first footer and the
    // headers, and leave the page items.
    void MovePageNumberTexts (CScore& score)
    {
        CItemArray& items = *score.m_pPageItems;
        CBarItem* item = items.GetFirstRecord();
        while (item != nullptr)
        {
            const TItemType type = item->GetType();
            if (type != TEXT_OBJ && type != PAGETEXT_OBJ)
            {
                item = items.GetRecordAfter (item);
                continue;
            }
            CText& text = static_cast<CText&> (*item);
            const juce::String words = text.GetText();
            const TPageTextPlace place = PlaceOf (words);
            if (place == TPageTextPlace::STAYS)
            {
                item = items.GetRecordAfter (item);
                continue;
            }
            THeaderFooter& target = place == TPageTextPlace::FOOTER ? score.m_footers[0]
                                  : score.m_headers[0].GetText().isEmpty() ? score.m_headers[0] : score.m_headers[1];
            target.SetText (words);
            if (const TFontInfo* font = text.GetSingleFont())
                target.m_font = *font;
            item = items.RemoveItem (item);
        }
    }
}

namespace
{
    constexpr int BAR_NUMBER_TRACK_BYTE = 21;   // the bar number's second body byte

    // A measure's bar-number item shows the bar numbers of the track it names.
    void ShowBarNumbersOfTrack (CScore& score, CBar& bar)
    {
        if (bar.GetItems() == nullptr)
            return;
        for (CBarItem* item : bar.GetItems()->GetLiveRecords())
            if (item->GetType() == BARNUMBER_OBJ)
                if (CTrack* track = score.GetTrack (item->GetRecordByte (BAR_NUMBER_TRACK_BYTE)))
                    track->m_staffFlags2 |= CTrack::DRAW_BAR_NUMBERS;
    }
}

// Header, then the rest; the stream closes and the context clears on every way out.
TErrorCode ReadBinaryScore (CScore& score, const juce::File& file)
{
    TReadingContextGuard context;
    StepReadProgress (PROGRESS_STEP);
    CBinStream stream (file);
    if (ReadBinaryHeader (score, stream) == 0)
        ReadBinaryChunks (score, stream);
    if (score.GetNumTracks() > 0 && score.GetNumBars() > 0)
        score.SetCurPosition (0, -1, 0, -1);
    return ERROR_NONE;
}

// The "STSC" chunk field by field, with the parts each version adds.
int ReadBinaryHeader (CScore& score, CBinStream& stream)
{
    stream.EndChunk();
    if (stream.OpenChunk (TAG_HEADER) <= 0)
        Fail (ERROR_INVALID_FILE);

    CScore::TSettings& s = score.m_settings;
    const int version = static_cast<std::uint16_t> (stream.ReadShort());
    const int minVersion = static_cast<std::uint16_t> (stream.ReadShort());
    if (minVersion > CScore::PROGRAM_VERSION)
    {
        stream.EndChunk();
        Fail (ERROR_NEWER_VERSION);
    }
    const int release = stream.ReadByte();
    s.fileType = stream.ReadByte();
    BeginBinaryRead (version == VERSION_MARKED_5_0 ? VERSION_READ_FOR_5_0 : version, release,
                     (s.fileType & MAC_FILE_BIT) != 0);

    stream.ReadByte();   // kept by the old program, used by no one
    s.showMargins = Flag (stream);
    s.leftEdge = Flag (stream, true);
    s.transposed = Flag (stream);
    s.playRepeats = Flag (stream);
    s.playStyle = static_cast<std::int8_t> (stream.ReadByte());
    s.separations = Flag (stream);
    s.filledRests = Flag (stream);
    s.showRulers = Flag (stream);
    s.showVoiceColors = Flag (stream);
    s.doubleBarAtEnd = Flag (stream, true);
    s.multiRestPct = stream.ReadByte();
    s.capoPos = static_cast<std::int8_t> (stream.ReadByte());
    s.capoTextPos = static_cast<std::int8_t> (stream.ReadByte());
    s.rightJustifyTrackNames = Flag (stream);
    s.showFrames = Flag (stream, true);
    score.m_zoom = stream.ReadShort();
    score.m_linearZoom = score.m_zoom;
    const std::int16_t viewType = stream.ReadShort();
    s.viewType = viewType == 1 ? 0 : viewType == 2 ? 1 : viewType;
    const int printPct = stream.ReadShort();
    score.m_pageScale = static_cast<std::int16_t> (printPct);
    for (int i = 0; i < 5; ++i)
        stream.ReadShort();
    std::int16_t counts[4];
    stream.ReadShorts (counts, 4);
    CheckHeaderCounts (counts);
    ReadBinaryPaper (score, stream, printPct);

    TFontInfo* fonts = score.m_fontSets[0].m_fonts;
    for (int slot : { TFontSet::BAR_NUM, TFontSet::TRACK_NUM, TFontSet::TRACK_ABBR, TFontSet::GUITAR })
        stream.ReadFontRecord (fonts[slot]);
    if (s.multiRestPct != 0)
        stream.ReadFontRecord (fonts[TFontSet::MULTI_REST]);
    else
        s.multiRestPct = MULTI_REST_PCT_ABSENT;
    if (gFileVersion >= FILE_VERSION_4_0)
        ReadBinaryTimeCode (score, stream);
    if (gFileVersion >= FILE_VERSION_4_16)
    {
        stream.ReadFontRecord (fonts[TFontSet::ALT_METER]);
        ReadHollywoodLines (score, stream);
    }
    s.timeCode.centerText = true;
    s.showFrames = false;
    stream.EndChunk();
    return 0;
}

// Lists, measure contents, track-bars, the tagged chunks, then the links.
int ReadBinaryChunks (CScore& score, CBinStream& stream)
{
    ReadStructureLists (score, stream);
    StepReadProgress (PROGRESS_STEP);
    for (int b = 0; b < score.m_pBars->GetCount(); ++b)
        (*score.m_pBars)[b].ReadConditions (stream);
    StepReadProgress (PROGRESS_STEP);
    ReadBinaryTrackBars (score, stream);
    StepReadProgress (PROGRESS_STEP);

    score.RelinkAll (false);
    score.m_line.Init (&score, score.GetNumTracks());
    score.m_linePage.Init (&score);
    StepReadProgress (PROGRESS_STEP);
    StartBinaryScorePlayers (score);
    StepReadProgress (PROGRESS_STEP);

    TChunkTables tables;
    ReadTaggedChunks (score, stream, tables);
    MovePageNumberTexts (score);
    FillSymbolList (score, tables);
    score.RemapBinaryFonts (FontTableEntries (tables.fontTable));
    JoinOldSpanners (score);
    MergeGrandStaffTracks (score);
    ConvertOldSpacing (score);
    score.m_line.Init (&score, score.GetNumTracks());   // merged tracks change the count

    for (int t = 0; t < score.GetNumTracks(); ++t)
        score.GetTrack (t)->m_uniqueId = score.m_nextTrackId++;
    gOldBinaryHeader = false;
    gReadingMacFile = false;
    gEngraver = score.m_engraver;
    score.RelinkAll (false);
    ConvertScoreFingerings (score);
    score.RecalcBars();
    score.FinishBinaryRead (gScoreFileLinks.findMidiOutputByName);
    ExpandOldLyrics (score, tables.lyricLines, FontTableEntries (tables.fontTable));
    for (int t = 0; t < score.GetNumTracks(); ++t)
        CTrackBinary (*score.GetTrack (t)).RestoreVoicesByName();
    StepReadProgress (PROGRESS_STEP);
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        CBar& bar = *score.GetBar (b);
        bar.LinkChain();
        bar.BuildBeatChart();
        bar.LinkItems();
        ShowBarNumbersOfTrack (score, bar);
    }
    return 0;
}

// Shows the score's audio graph and gives every track its player, unless the
// score is only previewed.
void StartBinaryScorePlayers (CScore& score)
{
    if (gPreviewOpen)
        return;
    if (gScoreFileLinks.showScoreGraph)
        gScoreFileLinks.showScoreGraph (score);
    for (int t = 0; t < score.GetNumTracks(); ++t)
        score.GetTrack (t)->AllocateInstance();
}
