/*
 * Reads the engraver settings and title-page text of old binary scores from a stream, and rewrites
 * the fingering marks of notes and rests already loaded. The two readers take their fields
 * strictly in stored order and consult the global gFileVersion, which must hold the file's version
 * before they run. The fingering pass uses no stream: it walks the score and changes marks in
 * place. It leaves the codes it tests as they were, so a second pass would shift the offsets
 * again.
 */
#include "files/OldBinaryRecords.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"

#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/score/TTextBlock.h"
#include "notation/CRawHead.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"
#include "prefs/TEngraverSettings.h"
#include "render/TextHelpers.h"
#include "model/items/FieldCast.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr std::uint32_t TAG_ENGR = CBinStream::MakeTag ('E', 'N', 'G', 'R');
    constexpr std::uint32_t TAG_TITL = CBinStream::MakeTag ('T', 'I', 'T', 'L');

    // The spacing and thickness words from "staffSpace" on that the chunk
    // stores as one run.
    constexpr int ENGRAVER_RUN_WORDS = 30;

    // Thin lines of older files were drawn at least this thick.
    constexpr int LEAST_LINE_UNITS = 11;

    // The music characters of the fingering codes 100-115; 116 keeps 1.
    constexpr std::uint16_t FINGERING_GLYPHS[] = { 0xED17, 0xED19, 0xED1A, 0xED1B, 0xED1C, 0xED24, 0xED25, 0xED26,
                                                   0xE834, 0xE835, 0xE836, 0xE837, 0xE838, 0xE839, 0xE83A, 0xE83B };
    constexpr int FINGERING_CHARACTER_AT = 40;   // in the mark record
}

// The run of the chunk, then the values the files did not hold yet.
bool ReadMacEngraver (TEngraverSettings& settings, CBinStream& stream)
{
    // Nothing is assigned before this test, so a failed read leaves the caller's settings as they
    // were.
    if (stream.OpenChunk (TAG_ENGR) <= 0)
    {
        stream.EndChunk();
        return false;
    }
    TEngraverSettings& s = settings;
    s.barsPerLine = stream.ReadShort();
    s.linesPerPage = stream.ReadShort();
    std::int16_t run[ENGRAVER_RUN_WORDS];
    for (std::int16_t& value : run)
        value = stream.ReadCoord();
    // The copy below fills the members by position, so adding, removing or resizing one between
    // staffSpace and reserved28 stops the build here. Swapping two members of equal size is not
    // caught and would exchange their values.
    static_assert (offsetof (TEngraverSettings, reserved28) + sizeof (s.reserved28) - offsetof (TEngraverSettings, staffSpace)
                   == sizeof (run));
    std::memcpy (&s.staffSpace, run, sizeof (run));
    s.accToNote = stream.ReadCoord();
    s.accGap = stream.ReadCoord();
    s.gracePct = stream.ReadShort();
    s.smallClefPct = stream.ReadShort();
    s.minMultiBar = stream.ReadShort();
    s.maxMultiBar = stream.ReadShort();
    // Values are known only by their place: all eight are read, but just the fourth and fifth are
    // kept.
    for (int i = 0; i < 8; ++i)
    {
        const std::int16_t value = stream.ReadCoord();
        if (i == 3)
            s.tieThickness = value;
        else if (i == 4)
            s.slurThickness = value;
    }
    stream.ReadCoord();
    stream.ReadCoord();

    // A stored 7 becomes 11, while 14 stays 14.
    for (std::int16_t* units : { &s.staffLineUnits, &s.stemLineUnits, &s.legerLineUnits })
        *units = static_cast<std::int16_t> (std::max<int> (*units, LEAST_LINE_UNITS));
    s.tupletSide = 0;
    s.tupletAvoidStaff = 1;
    s.dynamicAlign = 1;
    s.dynamicHOffset = 0;
    // A stored gap of 300 becomes 25; one below 275 turns negative.
    s.clefToNote = ClampToField<std::int16_t> (s.clefToNote - 275);
    s.clefToOther = ClampToField<std::int16_t> (s.clefToOther - 275);
    stream.EndChunk();
    // Runs after the slur and tie values were read above; only an exact zero counts as missing.
    for (std::int16_t* thickness : { &s.slurThickness, &s.tieThickness, &s.hairpinThickness })
        if (*thickness == 0)
            *thickness = 16;
    if (s.tupletThickness == 0)
        s.tupletThickness = 12;
    s.hyphenSpaces = 8;
    if (gFileVersion < 1024)
        s.endOfBarSpace = 100;
    return true;
}

// The block's frame (a chunk when it starts with its tag), then its lines.
void ReadMacTitleBlock (TTextBlock& block, CBinStream& stream)
{
    stream.EndChunk();
    // The tag is already consumed by this test, so the chunk is opened with 0 instead of the tag.
    if (stream.ReadTag() == TAG_TITL)
        stream.OpenChunk (0);
    block.m_allPages = stream.ReadBool() ? 1 : 0;
    const int kind = stream.ReadByte();
    stream.ReadShort();
    block.m_xOffset = stream.ReadCoord();
    // Read even for kind 3, which ignores it, so that the first line's count comes next. Otherwise
    // integer division scales it: 100 becomes 83.
    const int y = stream.ReadCoord();
    block.m_yOffset = kind == 3 ? 0 : y * 100 / 120;
    std::memset (block.m_lines, 0, sizeof (block.m_lines));

    for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
    {
        // A negative count is taken as an empty line.
        const int stored = std::max<int> (0, stream.ReadShort());
        const int kept = std::min (stored, TTextBlock::LINE_SIZE - 1);
        char* text = block.m_lines[line];
        stream.ReadChars (text, kept);
        text[kept] = 0;
        // The bytes that did not fit must still be consumed, or the font record would be read from
        // the middle of the text.
        for (int i = kept; i < stored; ++i)
            stream.ReadByte();
        AnsiToUtf8 (text, TTextBlock::LINE_SIZE);
        TFontInfo& font = block.m_fonts[line];
        stream.ReadFontRecord (font);
        font.m_size = ClampToField<std::int16_t> (font.m_size * 1.1);
    }
    stream.EndChunk();
    if (gFileVersion < 1024)
        block.m_allPages = 0;
}

// Each fingering mark: its music character, then its offsets by the stem.
void ConvertOldFingerings (CRawHead& item)
{
    const int count = item.GetNumMarks();
    if (count == 0)
        return;
    const bool note = item.IsNoteOrRawNote();
    const auto* asNote = note ? static_cast<const CRawNote*> (&item) : nullptr;
    const bool stemUp = (item.GetRecordByte (24) & 0x01) != 0;
    // Stays 0 for rests and for stems down, so a rest flagged stem-up merely has its offset
    // negated below.
    int b = 0;
    if (note && stemUp)
    {
        const THeadPart* first = asNote->GetPart (0);
        // With no parts the index is held at 0 instead of -1, and a null part makes the spread 0.
        const THeadPart* last = asNote->GetPart (std::max (0, asNote->m_numParts - 1));
        const int spread = first != nullptr && last != nullptr ? first->m_sPos - last->m_sPos : 0;
        // A stem length of 14 and a spread of 4 give (7 + 4) * 50 = 550; a mark at 30 then lands
        // at -580.
        b = (asNote->GetStemLength (false) / 2 + spread) * 50;
    }
    for (int i = 0; i < count; ++i)
    {
        TNoteMark* mark = item.GetMark (i);
        if (mark == nullptr)
            break;
        const int code = mark->m_code;
        // The length test makes sure the two bytes written at 40 lie inside this mark's record.
        if (code < 100 || code > 116 || mark->m_length < FINGERING_CHARACTER_AT + 2)
            continue;
        // Code 116 lies one past the table's sixteen entries, so it must not index it.
        const std::uint16_t glyph = code < 116 ? FINGERING_GLYPHS[code - 100] : 1;
        std::memcpy (reinterpret_cast<std::uint8_t*> (mark) + FINGERING_CHARACTER_AT, &glyph, sizeof (glyph));
        int h = mark->m_hOffset + 100;
        int v = mark->m_vOffset;
        if (stemUp)
        {
            // Codes from 108 on, 116 included, take back the 100 added above and keep their
            // horizontal offset.
            if (code >= 108)
            {
                h -= 100;
                v += 75;
            }
            else if (code == 100)
                v = static_cast<int> (v + 570.0);
            else
                v = -b - v;
        }
        else
        {
            if (code >= 108)
            {
                h -= 100;
                v -= 50;
            }
            else if (code == 100)
                v = static_cast<int> (v + 310.0);
            else
                v = static_cast<int> (-v - 30.0);
        }
        // The sums are made in int and limited only here, so an extreme stored offset cannot wrap
        // around in 16 bits.
        mark->m_hOffset = ClampToField<std::int16_t> (h);
        mark->m_vOffset = ClampToField<std::int16_t> (v);
    }
}

// Track by track, measure by measure.
void ConvertScoreFingerings (CScore& score)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            // The type test must precede the cast, since a track-bar holds other kinds of item
            // too. The conversion overwrites bytes within existing marks and resizes no record, so
            // the walk stays valid.
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->IsNoteOrRest())
                    ConvertOldFingerings (static_cast<CRawHead&> (*item));
        }
}
