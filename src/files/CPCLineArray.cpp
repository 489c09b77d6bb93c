/*
 * Rebuilds the score's systems and their staves from the old records, one value at a time in file
 * order. Nothing but the read position locates a field, so values with no use here are still read
 * and dropped; adding or removing a read shifts everything after it. ReadRecord fills a system,
 * sizes its staff list and hands each staff to ReadStaff, which relies on the file standing right
 * after the previous staff.
 */
#include "files/CPCLineArray.h"

#include "files/CDataFile.h"
#include "model/items/CBinStream.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    constexpr int ROW_STEP = 600;
    constexpr int BRACKET_H_SHIFT = 75;

    // 16-bit values passed over.
    void SkipPCShorts (CDataFile& file, int n)
    {
        for (int i = 0; i < n; ++i)
            file.ReadShort();
    }

    // 32-bit values passed over.
    void SkipPCLongs (CDataFile& file, int n)
    {
        for (int i = 0; i < n; ++i)
            file.ReadLong();
    }
}

// × 500 / 120, then / 5.
int ScalePCCoord (int value) { return CBinStream::ScaleOldCoord (value) / 5; }

// The systems the structure was given.
int CPCLineArray::GetNumElements() const { return m_score.m_pLines->GetCount(); }

// The system record, then one staff record per staff.
bool CPCLineArray::ReadRecord (CDataFile& file, int index)
{
    CLine& line = (*m_score.m_pLines)[index];
    line.Init (&m_score, 0);
    line.m_number = static_cast<std::int16_t> (index);
    file.ReadLong();
    file.ReadLong();
    const int page = file.ReadShort();
    const int firstBar = file.ReadShort();
    const int bars = file.ReadShort();
    const int staves = file.ReadShort();
    // The layout counts measures and pages by these: none below 0, none past
    // what the score has; the staves none past the tracks.
    const int numBars = m_score.GetNumBars();
    // Checked before anything is stored, as the staff count sizes the list and drives the loop
    // below. Page 0 passes even when the score has no pages, while a score without measures fails
    // on the first bar.
    if (page < 0 || page > std::max (0, m_score.m_pPages->GetCount() - 1) || firstBar < 0 || firstBar >= numBars
        || bars < 0 || bars > numBars || staves < 0 || staves > std::min (CLine::MAX_STAVES, m_score.GetNumTracks()))
        return false;
    line.m_pageNumber = page;
    line.m_firstBar = firstBar;
    line.m_numBars = bars;
    line.m_numStaves = staves;
    SkipPCShorts (file, 3);
    line.m_vOffset = ScalePCCoord (file.ReadShort());
    // Converted and dropped; only the read matters, to reach the next field.
    ScalePCCoord (file.ReadShort());
    line.m_hOffset = 0;
    // The sign is dropped: a stored -240 scales to -1000, then -200, and is kept as 200.
    line.m_endHOffset = std::abs (ScalePCCoord (file.ReadShort()));
    SkipPCShorts (file, 3);
    line.m_rightEdgeGap = ScalePCCoord (file.ReadShort());
    SkipPCLongs (file, 4);
    SkipPCShorts (file, 2);
    file.ReadByte();
    file.ReadByte();
    line.m_nameOffset = ScalePCCoord (file.ReadShort());
    SkipPCShorts (file, 3);
    SkipPCLongs (file, 4);
    SkipPCShorts (file, 2);
    file.ReadLong();

    line.GetStaves()->Resize (staves);
    for (int s = 0; s < staves; ++s)
        ReadStaff ((*line.GetStaves())[s], file);
    // Follows the loop because ReadStaff resets each staff to its defaults.
    line.RenumberStaves();
    line.m_repel = 0;
    line.m_vScale = 0.0f;
    line.m_nameIndent = -1;
    line.m_length = CLine::RECORD_SIZE;
    // The reads above are not tested one by one; this catches a file that ended anywhere in the
    // system or its staves.
    return ! file.HasRunOut();
}

// The staff record in file order.
void CPCLineArray::ReadStaff (CStaff& staff, CDataFile& file)
{
    staff.SetDefaults();
    file.ReadLong();
    file.ReadLong();
    file.ReadShort();
    file.ReadByte();
    file.ReadByte();
    file.ReadByte();
    file.ReadByte();
    SkipPCShorts (file, 3);
    // Half of what ScalePCCoord would give: 240 becomes 1000, then 100 instead of 200.
    staff.m_vOffset = CBinStream::ScaleOldCoord (file.ReadShort()) / 10;
    file.ReadShort();
    SkipPCLongs (file, 4);
    for (TBracket& bracket : staff.m_brackets)
    {
        bracket.type = file.ReadByte();
        bracket.staffSpan = file.ReadByte();
        // Bracket and lyric distances are only divided by 5, without the rescaling from the old
        // unit.
        bracket.topVOffset = static_cast<std::int16_t> (file.ReadShort() / 5);
        bracket.botVOffset = static_cast<std::int16_t> (file.ReadShort() / 5);
        bracket.width = static_cast<std::int16_t> (file.ReadShort() / 5);
        // A stored -100 becomes -20, then 55 after the shift.
        bracket.hOffset = static_cast<std::int16_t> (file.ReadShort() / 5 + BRACKET_H_SHIFT);
    }
    for (std::int16_t& offset : staff.m_lyricOffsets)
        offset = static_cast<std::int16_t> (file.ReadShort() / 5);
    const int top = ScalePCCoord (file.ReadShort());
    for (int row = 0; row < CStaff::NUM_CHORD_ROWS; ++row)
        staff.m_chordVOffsets[row] = static_cast<std::int16_t> (top - ROW_STEP * row);
    file.ReadLong();
    staff.m_length = CStaff::RECORD_SIZE;
}
