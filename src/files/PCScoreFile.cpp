#include "files/PCScoreFile.h"
#include "files/BinaryScoreFile.h"

#include "files/BinaryScoreFixups.h"
#include "files/CDataFile.h"
#include "files/CPCBarArray.h"
#include "files/CPCLineArray.h"
#include "files/CPCPageArray.h"
#include "files/CPCTrackArray.h"
#include "files/CPCTrkBarArray.h"
#include "files/OldBinaryRecords.h"
#include "files/OldLyricExpansion.h"
#include "files/PCItemConversions.h"
#include "files/ScoreFileLinks.h"
#include "items/CLyricLine.h"
#include "items/CTextJumper.h"
#include "model/items/CBinStream.h"
#include "model/items/CLyricArray.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/FileVersion.h"
#include "model/items/ItemFactory.h"
#include "model/items/TemplatePreview.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CStaff.h"
#include "model/score/TFontTable.h"
#include "notation/CRawHead.h"
#include "render/FontTable.h"
#include "render/TextHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
    constexpr std::uint32_t TAG_STP0 = CBinStream::MakeTag ('S', 'T', 'P', '0');
    constexpr std::uint32_t TAG_STP1 = CBinStream::MakeTag ('S', 'T', 'P', '1');
    constexpr std::uint32_t TAG_SCORE = CBinStream::MakeTag ('S', 'C', 'O', 'R');
    constexpr std::uint32_t TAG_PC_TITLES = CBinStream::MakeTag ('T', 'I', 'T', 'L');

    constexpr int HEADER_FIELDS_BYTES = 26;
    constexpr int SCORE_FIELDS_BYTES = 24;
    constexpr int PC_MAX_TRACKS = 128;
    constexpr int PC_MAX_COUNT = 32767;
    constexpr int PC_LIST_HEADER_BYTES = 12;
    // The least bytes a record of each list takes in the file.
    constexpr std::int64_t TRACK_RECORD_BYTES = 240;
    constexpr std::int64_t PAGE_RECORD_BYTES = 64;
    constexpr std::int64_t SYSTEM_RECORD_BYTES = 90;
    constexpr std::int64_t BAR_RECORD_BYTES = 120;
    constexpr std::int64_t TRKBAR_RECORD_BYTES = 6;
    constexpr int PC_FONT_BYTES = 34;
    constexpr int MAX_FONTS = 128;
    constexpr int NUM_SKIPPED_SECTIONS = 2;
    constexpr int PRINT_PCT = 100;
    constexpr std::int32_t MAX_PAPER_SIDE = 60000;   // 50 inches

    // Clears the reading context when the read ends, on every way out.
    struct TPCReadingGuard
    {
        ~TPCReadingGuard() { ResetFileVersion(); }
    };

    // Stores the code for the caller and throws it.
    [[noreturn]] void FailPCRead (TErrorCode code)
    {
        gErrorCode = code;
        throw TError { code };
    }

    // A chunk's tag and 32-bit length; false when the file cannot hold the
    // body the length states.
    bool ReadChunkFrame (CDataFile& file, std::uint32_t& tag, std::int32_t& length)
    {
        if (file.GetBytesLeft() < 8)
            return false;
        tag = file.ReadTag();
        length = file.ReadLong();
        return length >= 0 && length <= file.GetBytesLeft();
    }

    // A chunk's body as a file of its own, so that nothing read from it can
    // pass its end.
    std::unique_ptr<CDataFile> ReadBody (CDataFile& file, int length)
    {
        juce::MemoryBlock block (static_cast<std::size_t> (length));
        file.ReadBytes (block.getData(), length);
        return std::make_unique<CDataFile> (std::make_unique<juce::MemoryInputStream> (std::move (block)));
    }

    // The header chunk: versions, view, paper. Answers false for another tag
    // or a body too short for its fields.
    bool ReadPCHeader (CScore& score, CDataFile& file)
    {
        std::uint32_t tag = 0;
        std::int32_t length = 0;
        if (! ReadChunkFrame (file, tag, length) || (tag != TAG_STP0 && tag != TAG_STP1) || length < HEADER_FIELDS_BYTES)
            return false;
        auto body = ReadBody (file, length);
        const int version = static_cast<std::uint16_t> (body->ReadShort());
        body->ReadShort();   // the minimum version, not checked
        const int release = body->ReadShort();
        BeginBinaryRead (version, release, false);
        gReadingPcFile = true;
        score.m_zoom = body->ReadShort();
        score.m_linearZoom = score.m_zoom;
        score.m_settings.viewType = body->ReadShort();
        for (int i = 0; i < 8; ++i)
            body->ReadByte();
        const std::int32_t width = body->ReadLong();
        const std::int32_t height = body->ReadLong();
        // A sheet without a size, or larger than any printer takes, keeps
        // the score's: the layout multiplies page widths by positions.
        if (width > 0 && height > 0 && width <= MAX_PAPER_SIDE && height <= MAX_PAPER_SIDE)
        {
            score.m_paper.width = width;
            score.m_paper.height = height;
        }
        score.m_pageScale = PRINT_PCT;
        // The file holds no font set: the score starts from a new score's.
        CScoreFonts::SetSetDefaults (score.m_fontSets[0], 0);
        return true;
    }

    // The counts a file of this many bytes can hold records for: 10 otherwise.
    void CheckStructureCounts (const CDataFile& file, int tracks, int pages, int systems, int bars)
    {
        if (tracks < 1 || tracks > PC_MAX_TRACKS || bars < 1 || bars > PC_MAX_COUNT
            || pages < 0 || pages > PC_MAX_COUNT || systems < 0 || systems > PC_MAX_COUNT)
            FailPCRead (ERROR_CORRUPTED_FILE);
        const std::int64_t needed = PC_LIST_HEADER_BYTES * (4 + static_cast<std::int64_t> (tracks))
                                  + tracks * TRACK_RECORD_BYTES + pages * PAGE_RECORD_BYTES
                                  + systems * SYSTEM_RECORD_BYTES + bars * BAR_RECORD_BYTES
                                  + static_cast<std::int64_t> (tracks) * bars * TRKBAR_RECORD_BYTES;
        if (needed > file.GetBytesLeft())
            FailPCRead (ERROR_CORRUPTED_FILE);
    }

    // The "SCOR" chunk: settings, then the structure from its counts.
    bool ReadScoreChunk (CScore& score, CDataFile& file)
    {
        std::uint32_t tag = 0;
        std::int32_t length = 0;
        if (! ReadChunkFrame (file, tag, length) || tag != TAG_SCORE || length < SCORE_FIELDS_BYTES)
            return false;
        auto body = ReadBody (file, length);
        CScore::TSettings& s = score.m_settings;
        body->ReadByte();
        s.showMargins = body->ReadByte() != 0;
        s.leftEdge = body->ReadByte() == 0;
        s.transposed = body->ReadByte() != 0;
        s.playRepeats = body->ReadByte() != 0;
        s.playStyle = static_cast<std::int8_t> (body->ReadByte());
        const int separations = body->ReadByte();
        s.separations = separations == 1;
        s.separationsRight = separations == 2;
        s.filledRests = body->ReadByte() != 0;
        s.showRulers = body->ReadByte() != 0;
        s.showVoiceColors = body->ReadByte() != 0;
        s.doubleBarAtEnd = body->ReadByte() == 0;
        s.multiRestPct = body->ReadByte();
        s.capoPos = static_cast<std::int8_t> (body->ReadByte());
        s.capoTextPos = static_cast<std::int8_t> (body->ReadByte());
        s.rightJustifyTrackNames = body->ReadByte() != 0;
        body->ReadByte();
        const int tracks = body->ReadShort();
        const int pages = body->ReadShort();
        const int systems = body->ReadShort();
        const int bars = body->ReadShort();
        CheckStructureCounts (file, tracks, pages, systems, bars);
        if (! score.BuildStructure (tracks, bars, 0))
            ThrowMemoryError();
        score.m_pPages->Resize (pages);
        score.m_pLines->Resize (systems);
        return true;
    }

    // The four lists, then each track's track-bars.
    bool ReadPCLists (CScore& score, CDataFile& file)
    {
        if (! CPCTrackArray (score).Read (file) || ! CPCPageArray (score).Read (file)
            || ! CPCLineArray (score).Read (file) || ! CPCBarArray (score).Read (file))
            return false;
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrack& track = *score.GetTrack (t);
            std::memset (track.m_voiceNames, 0, sizeof (track.m_voiceNames));
            if (! CPCTrkBarArray (score, t).Read (file))
                return false;
        }
        return true;
    }

    // A section's header, whose last field is its byte size, and its bytes;
    // an empty block when the file cannot hold them.
    std::vector<std::uint8_t> ReadPCSection (CDataFile& file)
    {
        if (file.GetBytesLeft() < PC_LIST_HEADER_BYTES)
            return {};
        file.ReadTag();
        file.ReadShort();
        file.ReadShort();
        std::vector<std::uint8_t> bytes;
        file.ReadBlock (file.ReadLong(), bytes);
        return bytes;
    }

    // The page items, each converted, after the score's own; the list keeps
    // its count (what the native writer writes by), so each is inserted at
    // the end of the counted records.
    void ReadPCPageItems (CScore& score, const std::vector<std::uint8_t>& bytes)
    {
        ForEachV2Record (bytes.data(), static_cast<int> (bytes.size()), [&] (CBarItem& scratch, const std::uint8_t* old, int length) {
            if (ConvertV2Item (old, length, scratch, CItemArray::LEGACY_SCRATCH_SIZE)
                && score.m_pPageItems->InsertItemAt (score.m_pPageItems->GetCount(), scratch) == nullptr)
                ThrowMemoryError();
            return true;
        });
    }

    // The lyric lines copied as they stand, each with the length its own
    // counts give; a line whose counts reach past its record is dropped.
    void ReadLyricLines (CLyricArray& lines, const std::vector<std::uint8_t>& bytes)
    {
        ForEachV2Record (bytes.data(), static_cast<int> (bytes.size()), [&] (CBarItem& scratch, const std::uint8_t* old, int length) {
            std::memcpy (scratch.GetBytes() + 8, old, static_cast<std::size_t> (length));
            scratch.m_length = static_cast<std::int16_t> (length + 8);
            if (scratch.m_type != LYRICLINE_OBJ)
                return true;
            ReviveItem (scratch.m_type, &scratch);
            const int own = reinterpret_cast<CLyricLine&> (scratch).ComputeLength();
            if (own < CLyricLine::RECORD_LENGTH || own > length + 8)
                return true;
            scratch.SetLength (own);
            if (lines.AppendItem (scratch) == nullptr)
                ThrowMemoryError();
            return true;
        });
    }

    // Font records of 34 bytes into the emptied table.
    void ReadFontTable (TFontTable& table, const std::vector<std::uint8_t>& bytes)
    {
        table.SetCount (0);
        const int count = std::min<int> (static_cast<int> (bytes.size()) / PC_FONT_BYTES, MAX_FONTS);
        for (int i = 0; i < count; ++i)
        {
            TFontStorage font;
            std::memcpy (&font, bytes.data() + i * PC_FONT_BYTES, PC_FONT_BYTES);
            table.Add (font);
        }
    }

    // The staff records of these files hold no clef or key: every system's
    // staff of a track opens with the track's.
    void ApplyTrackClefsAndKeys (CScore& score)
    {
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            CTrack& track = *score.GetTrack (t);
            track.SetClef (track.m_clef, true);
            for (int l = 0; l < score.GetNumLines(); ++l)
                if (CStaff* staff = t < score.GetLine (l)->m_numStaves ? score.GetLine (l)->GetStaff (t) : nullptr)
                    staff->m_key = track.m_key;
        }
    }

    // The file holds no font set but the title, header and footer fonts of
    // its "TITL" chunk: every other slot keeps a new score's font, which
    // names none of the file's fonts and is drawn at its own size.
    void KeepNewScoreFonts (CScore& score)
    {
        TFontSet fresh;
        CScoreFonts::SetSetDefaults (fresh, 0);
        for (int slot = 0; slot < TFontSet::TITLE; ++slot)
            score.m_fontSets[0].m_fonts[slot] = fresh.m_fonts[slot];
    }

    // The old navigation markers keep no font for their signs (nor, in a
    // damaged record, for their text): a font of no size takes a new
    // marker's, after the file's fonts are mapped.
    void FillMarkerFonts (CScore& score)
    {
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CItemArray* items = score.GetBar (b)->GetItems();
            if (items == nullptr)
                continue;
            for (CBarItem* item : items->GetLiveRecords())
                if (item->GetType() == TEXTJUMPER_OBJ)
                {
                    CTextJumper& marker = static_cast<CTextJumper&> (*item);
                    if (marker.m_charFont.m_size <= 0)
                        marker.m_charFont = gMusicFont;
                    if (marker.m_font.m_size <= 0)
                        marker.m_font = gTextFont;
                }
        }
    }

    // The tagged chunks to the end of the file; a length the file cannot
    // hold ends the loop.
    void ReadPCChunks (CScore& score, CDataFile& file)
    {
        std::uint32_t tag = 0;
        std::int32_t length = 0;
        while (ReadChunkFrame (file, tag, length))
        {
            if (tag == TAG_PC_TITLES)
                ReadPCTitleChunk (score, *ReadBody (file, length));
            else
                file.Skip (length);
        }
    }

    // A six-byte font record: id, size, style and a byte.
    void ReadPCFont (CDataFile& file, TFontInfo& font)
    {
        font.m_id = file.ReadShort();
        font.m_size = file.ReadShort();
        font.m_style = file.ReadByte();
        font.m_spare = file.ReadByte();
    }

    // A 16-bit length and that much 8-bit text: at most 127 bytes kept and
    // terminated, the rest passed over, the kept text made UTF-8.
    void ReadPCText (CDataFile& file, char* field, int size)
    {
        const int stored = std::max<int> (0, file.ReadShort());
        const int kept = std::min (stored, size - 1);
        std::memset (field, 0, static_cast<std::size_t> (size));
        file.ReadBytes (field, kept);
        file.Skip (stored - kept);
        AnsiToUtf8 (field, size);
    }
}

// The steps in order; the guard clears the context, the file closes itself.
TErrorCode ReadPCScore (CScore& score, const juce::File& path)
{
    TPCReadingGuard context;
    CDataFile file (path);
    if (! ReadPCHeader (score, file) || ! ReadScoreChunk (score, file))
        FailPCRead (ERROR_INVALID_FILE);
    if (! ReadPCLists (score, file))
        FailPCRead (ERROR_INVALID_FILE);

    score.RelinkAll (false);
    ApplyTrackClefsAndKeys (score);
    JoinOldSpanners (score);
    MergeGrandStaffTracks (score);
    ConvertOldSpacing (score);
    score.m_line.Init (&score, score.GetNumTracks());
    score.m_linePage.Init (&score);
    ConvertScoreFingerings (score);

    ReadPCPageItems (score, ReadPCSection (file));
    CLyricArray lyricLines;
    ReadLyricLines (lyricLines, ReadPCSection (file));
    TFontTable fontTable;
    ReadFontTable (fontTable, ReadPCSection (file));
    for (int i = 0; i < NUM_SKIPPED_SECTIONS; ++i)
        ReadPCSection (file);
    ExpandOldLyrics (score, lyricLines, FontTableEntries (fontTable));
    ReadPCChunks (score, file);
    file.Close();

    score.RemapBinaryFonts (FontTableEntries (fontTable));
    KeepNewScoreFonts (score);
    FillMarkerFonts (score);
    score.RecalcBars();
    score.UpdateLayout();
    score.Paginate (false, false, nullptr);
    for (int t = 0; t < score.GetNumTracks(); ++t)
        score.GetTrack (t)->m_uniqueId = score.m_nextTrackId++;
    StartBinaryScorePlayers (score);
    score.RebindBinaryDevices (gScoreFileLinks.findMidiOutputByName);
    gReadingMacFile = false;
    gOldBinaryHeader = false;
    for (int b = 0; b < score.GetNumBars(); ++b)
    {
        CBar& bar = *score.GetBar (b);
        bar.LinkChain();
        bar.BuildBeatChart();
        bar.LinkItems();
    }
    score.SetCurPosition (0, -1, 0, -1);
    return ERROR_NONE;
}

// Title blocks, headers, footers in file order.
void ReadPCTitleChunk (CScore& score, CDataFile& body)
{
    for (int b = 0; b < CScore::NUM_TITLE_BLOCKS; ++b)
    {
        TTextBlock block = score.m_titles[b];
        block.m_allPages = body.ReadByte() != 0 ? 1 : 0;
        body.ReadByte();
        body.ReadShort();
        block.m_xOffset = body.ReadShort();
        block.m_yOffset = body.ReadShort();
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        {
            ReadPCText (body, block.m_lines[line], TTextBlock::LINE_SIZE);
            ReadPCFont (body, block.m_fonts[line]);
        }
        score.SetTitleText (b, block);
    }
    for (int index = 0; index < 4; ++index)
    {
        THeaderFooter text = index < 2 ? score.m_headers[index] : score.m_footers[index - 2];
        body.ReadByte();
        body.ReadByte();
        text.m_justification = body.ReadShort();
        text.m_xOffset = body.ReadShort();
        text.m_yOffset = body.ReadShort();
        text.m_allPages = body.ReadShort() != 0 ? 1 : 0;
        body.ReadShort();
        body.ReadShort();
        ReadPCText (body, text.m_text, THeaderFooter::TEXT_SIZE);
        ReadPCFont (body, text.m_font);
        score.SetHeaderFooter (index, text);
    }
}
