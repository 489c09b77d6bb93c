/*
 * Reads the page records of the "PAGE" list into pages the score already has. The base class opens
 * the chunk and calls ReadElements, which passes the pages to ReadPage in index order. The records
 * follow each other without chunks of their own, so ReadPage must consume a whole record, dropped
 * values included, or the next page starts at the wrong byte.
 */
#include "files/CMacPageArray.h"

#include "files/MacScoreFile.h"
#include "model/items/CBinStream.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

CMacPageArray::CMacPageArray() : CMacStdArray (CBinStream::MakeTag ('P', 'A', 'G', 'E')) {}

// Page by page.
bool CMacPageArray::ReadElements (CScore& score, CBinStream& stream)
{
    // With 5 stored records and 3 pages, 3 are read.
    for (int p = 0; p < CountWithin (score.m_pPages->GetCount()); ++p)
        ReadPage ((*score.m_pPages)[p], score, stream);
    return true;
}

// The fields in file order; the rectangles and spare values are passed over.
void CMacPageArray::ReadPage (CPage& page, CScore& score, CBinStream& stream)
{
    // Init comes first, as it would otherwise overwrite the values read below.
    page.Init (&score);
    page.m_number = 0;
    page.m_topLine = 0;
    page.m_numLines = 0;
    page.m_barsPerLine = 0;
    page.m_linesPerPage = 0;
    stream.ReadShort();
    stream.ReadShort();
    stream.ReadByte();
    page.m_scalePct = stream.ReadByte();
    page.m_number = stream.ReadShort();
    stream.ReadShort();
    page.m_topLine = stream.ReadShort();
    page.m_numLines = stream.ReadShort();
    stream.ReadShort();
    stream.ReadShort();
    ReadMacRect (stream);
    ReadMacRect (stream);
    stream.ReadCoords (page.m_macCoords, 3);
    page.m_barsPerLine = stream.ReadShort();
    page.m_linesPerPage = stream.ReadShort();
    stream.ReadShort();
    stream.ReadLong();
    page.m_isBlank = 0;
}
