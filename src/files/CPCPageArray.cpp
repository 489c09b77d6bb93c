#include "files/CPCPageArray.h"

#include "files/CDataFile.h"
#include "files/CPCLineArray.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"

// The pages the structure was given.
int CPCPageArray::GetNumElements() const { return m_score.m_pPages->GetCount(); }

// The record in file order.
bool CPCPageArray::ReadRecord (CDataFile& file, int index)
{
    CPage& page = (*m_score.m_pPages)[index];
    page.Init (&m_score);
    page.m_number = static_cast<std::int16_t> (index);
    file.ReadLong();
    file.ReadLong();
    page.m_topLine = file.ReadShort();
    page.m_numLines = file.ReadShort();
    // The layout walks the systems by these: none below 0 or past the score's.
    const int systems = m_score.m_pLines->GetCount();
    if (page.m_topLine < 0 || page.m_topLine > systems || page.m_numLines < 0 || page.m_numLines > systems)
        return false;
    file.ReadShort();
    file.ReadShort();
    for (int i = 0; i < 8; ++i)
        file.ReadLong();
    for (std::int16_t& value : page.m_macCoords)
        value = static_cast<std::int16_t> (ScalePCCoord (file.ReadShort()));
    page.m_barsPerLine = file.ReadShort();
    page.m_linesPerPage = file.ReadShort();
    file.ReadShort();
    file.ReadLong();
    page.m_isBlank = 0;
    page.m_length = CPage::RECORD_SIZE;
    return true;
}
