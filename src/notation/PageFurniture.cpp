#include "notation/PageFurniture.h"

#include "model/items/CTrack.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/THeaderFooter.h"
#include "model/score/TTextBlock.h"
#include "notation/CBarNumber.h"

#include <cstring>

namespace
{
    // The first measure numbers the first measure of every system.
    bool AddSystemMeasureNumbers (CScore& score)
    {
        CBar* first = score.GetBar (0);
        if (first == nullptr || first->GetBarNumberItem (true) != nullptr)
            return true;
        CBarNumber numbers {};
        std::memset (static_cast<void*> (&numbers), 0, sizeof (numbers));
        numbers.Init (BARNUMBER_OBJ, CBarNumber::RECORD_LENGTH);
        numbers.InitDefaults (score.GetActiveFont (TFontSet::BAR_NUM));
        const bool stored = first->AddBarItem (numbers) != nullptr;
        score.RecalcBars();
        return stored;
    }

    // Right on odd pages, left on even ones, from the second page on,
    // unless a header or footer of the score's own says anything.
    void AddPageNumbers (CScore& score)
    {
        for (int i = 0; i < 4; ++i)
        {
            THeaderFooter record;
            score.GetHeaderFooter (i, record);
            if (record.m_text[0] != 0)
                return;
        }
        constexpr int RIGHT = 2;
        THeaderFooter pageNumber;
        score.GetHeaderFooter (0, pageNumber);
        pageNumber.SetText ("#P");
        pageNumber.m_justification = RIGHT;
        pageNumber.m_startingPage = 1;
        pageNumber.m_allPages = 1;
        score.SetHeaderFooter (0, pageNumber);
    }

    // A copyright, if any, on every page.
    void RepeatCopyright (CScore& score)
    {
        TTextBlock copyright;
        score.GetTitleText (3, copyright);
        if (copyright.m_lines[0][0] == 0)
            return;
        copyright.m_allPages = 1;
        score.SetTitleText (3, copyright);
    }

    // A track that shows its name and has a short one shows it on the
    // later systems.
    void ShowShortNames (CScore& score)
    {
        for (int t = 0; t < score.GetNumTracks(); ++t)
            if (CTrack* track = score.GetTrack (t); track != nullptr && (track->m_flags & CTrack::SHOW_NAME) != 0 && track->m_abbr[0] != 0)
                track->m_flags |= CTrack::SHOW_ABBR;
    }
}

// Measure numbers, page numbers, the copyright and the short names.
bool AddPageFurniture (CScore& score)
{
    const bool stored = AddSystemMeasureNumbers (score);
    AddPageNumbers (score);
    RepeatCopyright (score);
    ShowShortNames (score);
    return stored;
}
