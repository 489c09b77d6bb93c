/*
 * Fills the score's systems and staves from the old Mac system list. ReadList closes the list
 * chunk first, because the systems lie behind it, and ReadElements then hands the systems to
 * ReadSystem by index. ReadSystem takes a "LINE" chunk for the system's own fields and a "STAF"
 * chunk whose records go one by one to ReadStaff. The stream has a running position, so a read
 * whose value is dropped still matters: removing it would shift the fields behind it.
 */
#include "files/CMacLineArray.h"

#include "files/MacScoreFile.h"
#include "model/items/CBinStream.h"
#include "model/items/OldRecordReading.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr std::uint32_t TAG_SYSTEM = CBinStream::MakeTag ('L', 'I', 'N', 'E');
    constexpr std::uint32_t TAG_STAVES = CBinStream::MakeTag ('S', 'T', 'A', 'F');

    // Skips n 16-bit values.
    void SkipShorts (CBinStream& stream, int n)
    {
        for (int i = 0; i < n; ++i)
            stream.ReadShort();
    }

    // A bracket's stored horizontal offset as the current one.
    std::int16_t BracketHOffset (int value)
    {
        // The division by -120 flips the sign and the cast cuts the fraction: a stored 12 gives
        // -50 and so 125, a stored 1 gives -4.17, cut to -4, and so 79.
        return static_cast<std::int16_t> (75 - static_cast<int> (static_cast<float> (value * 5 * 100.0 / -120)));
    }
}

CMacLineArray::CMacLineArray() : CMacStdArray (CBinStream::MakeTag ('L', 'I', 'N', 'L')) {}

// The list's fields only; the systems follow the chunk.
bool CMacLineArray::ReadList (CScore& score, CBinStream& stream)
{
    if (! OpenList (stream))
        return false;
    stream.EndChunk();
    ReadElements (score, stream);
    return true;
}

// System by system until one cannot be read.
bool CMacLineArray::ReadElements (CScore& score, CBinStream& stream)
{
    for (int i = 0; i < CountWithin (score.m_pLines->GetCount()); ++i)
        if (! ReadSystem ((*score.m_pLines)[i], score, stream))
            break;
    return true;
}

// The system's fields, then its staves.
bool CMacLineArray::ReadSystem (CLine& line, CScore& score, CBinStream& stream)
{
    // Done before the chunk is opened, so a system whose "LINE" chunk fails is left initialised
    // with number and page 0.
    line.Init (&score, 0);
    line.m_number = 0;
    line.m_pageNumber = 0;
    if (! OpenTaggedChunk (stream, TAG_SYSTEM))
        return false;
    stream.ReadShort();
    stream.ReadByte();
    line.m_scalePct = stream.ReadByte();
    line.m_number = stream.ReadShort();
    stream.ReadShort();
    line.m_pageNumber = stream.ReadShort();
    line.m_firstBar = stream.ReadShort();
    line.m_numBars = stream.ReadShort();
    // A damaged count builds no more staves than a system holds or the score has tracks.
    const int staves = std::clamp<int> (stream.ReadShort(), 0, std::min (CLine::MAX_STAVES, score.GetNumTracks()));
    stream.ReadCoord();
    stream.ReadCoord();
    line.m_vOffset = stream.ReadCoord();
    stream.ReadCoord();
    line.m_hOffset = 0;
    // The sign is dropped: a stored -300 and a stored 300 both give 300.
    line.m_endHOffset = std::abs (static_cast<int> (stream.ReadCoord()));
    SkipShorts (stream, 4);
    line.m_rightEdgeGap = stream.ReadCoord();
    ReadMacRect (stream);
    SkipShorts (stream, 3);
    line.m_nameOffset = stream.ReadCoord();
    if (! OpenTaggedChunk (stream, TAG_STAVES))
        return false;
    stream.ReadShort();
    stream.ReadShort();
    stream.ReadLong();
    // The count comes from the "LINE" chunk but is stored once the "STAF" chunk is open, together
    // with the resize. If that open fails, the fields read above stay filled and the staff count
    // stays as Init left it.
    line.m_numStaves = staves;
    line.m_pStaves->Resize (staves);
    for (int i = 0; i < staves; ++i)
        ReadStaff ((*line.m_pStaves)[i], stream);
    stream.EndChunk();
    // Has to follow the loop, as ReadStaff stores the file's own number in m_number.
    line.RenumberStaves();
    line.m_repel = 0;
    line.m_vScale = 0.0f;
    line.m_nameIndent = -1;
    line.m_length = CLine::RECORD_SIZE;
    return true;
}

// The staff's fields in file order.
void CMacLineArray::ReadStaff (CStaff& staff, CBinStream& stream)
{
    // Defaults come first so that the reads below can overwrite them; fields the file does not
    // supply keep them.
    staff.SetDefaults();
    staff.m_staffY = 0;
    staff.m_staffType = 0;
    stream.ReadShort();
    stream.ReadShort();
    stream.ReadByte();
    staff.SetScale (stream.ReadByte());
    staff.m_number = stream.ReadShort();
    stream.ReadByte();
    stream.ReadByte();
    stream.ReadShort();
    stream.ReadByte();
    staff.m_fontSize = stream.ReadByte();
    stream.ReadByte();
    const int clef = stream.ReadByte();
    staff.m_oldClef = static_cast<std::int16_t> (clef);
    // The file has a single clef byte, so the entries of m_clefs start out equal to it and to
    // m_oldClef.
    for (auto& c : staff.m_clefs)
        c = clef;
    staff.m_key = stream.ReadByte();
    // The byte is signed: 0xFE means -2, not 254.
    staff.m_slashSPos = static_cast<std::int8_t> (stream.ReadByte());
    staff.m_lineMap = static_cast<std::uint16_t> (stream.ReadShort());
    // The widths keep the four-bit field's own bits in order as it moves. A plain reversal, as
    // used for the next byte, would turn its 0001 into 1000.
    staff.m_flagsA = CBinStream::ReorderBitFields (stream.ReadByte(), { 1, 1, 1, 1, 4 });
    staff.m_flagsB = ReverseBitOrder (stream.ReadByte());
    staff.m_vOffset = stream.ReadCoord();
    staff.m_staffY = stream.ReadShort();
    ReadMacRect (stream);
    // A stored bracket takes eight bytes: type, span, four bytes passed over and a 16-bit offset.
    for (TBracket& bracket : staff.m_brackets)
    {
        bracket.type = stream.ReadByte();
        bracket.staffSpan = stream.ReadByte();
        stream.ReadByte();
        stream.ReadByte();
        stream.ReadByte();
        stream.ReadByte();
        bracket.hOffset = BracketHOffset (stream.ReadShort());
    }
    for (auto& offset : staff.m_lyricOffsets)
        offset = stream.ReadCoord();
    staff.m_numChordRows = 1;
    const int d = stream.ReadCoord();
    // One stored offset serves the whole array: row i lies 600 * i below d in value, so a d of
    // 1000 gives 400 for i = 1.
    for (int i = 0; i < CStaff::NUM_CHORD_ROWS; ++i)
        staff.m_chordVOffsets[i] = static_cast<std::int16_t> (d - 600 * i);
    stream.ReadLong();
    for (auto& repel : staff.m_repel)
        repel = 0;
    staff.m_length = CStaff::RECORD_SIZE;
}
