#include "tasks/core/SystemSpan.h"

#include "model/score/CLine.h"
#include "model/score/CScore.h"

// Systems on the same page follow each other in the score's list.
int SystemSpan::LastSystem (const CScore& score, int line, bool ctrl, bool alt)
{
    const int count = const_cast<CScore&> (score).GetNumLines();
    if (line < 0 || line >= count)
        return line;
    if (ctrl)
        return count - 1;
    if (! alt)
        return line;
    const int page = const_cast<CScore&> (score).GetLine (line)->m_pageNumber;
    int last = line;
    while (last + 1 < count && const_cast<CScore&> (score).GetLine (last + 1)->m_pageNumber == page)
        ++last;
    return last;
}
