#include "model/score/CScoreLists.h"

#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/PartLinks.h"

// See the header.
int CScoreLists::AddImage (const juce::Image& picture)
{
    int id = 0;
    while (FindImage (id) != nullptr)
        ++id;
    m_score.m_images.push_back ({ picture, id });
    return id;
}

// See the header.
const TScoreImage* CScoreLists::FindImage (int id) const
{
    for (const TScoreImage& image : m_score.m_images)
        if (image.uniqueId == id)
            return &image;
    return nullptr;
}

// Every track-bar of every track, then the page items.
bool CScoreLists::IsImageUsed (int id)
{
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
        for (int b = 0; b < m_score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = m_score.GetTrkBar (t, b); trkBar != nullptr && trkBar->HasImageItem (id))
                return true;
    for (int i = 0; i < m_score.GetNumPageItems(); ++i)
        if (const CBarItem* item = m_score.GetPageItem (i);
            item != nullptr && ! item->IsDeleted() && item->IsGraphicImage() && item->GetValue() == id)
            return true;
    return false;
}

// See the header.
void CScoreLists::GetGroupName (int n, TGroupName& out) const
{
    if (n < 0 || n >= static_cast<int> (m_score.m_groupNames.size()))
        out = TGroupName {};
    else
        out = m_score.m_groupNames[static_cast<std::size_t> (n)];
}

// The track-bar's own clock pass reports the track and the staff/voice
// that does not fit.
bool CScoreLists::FindNextMisfit()
{
    const int start = std::max (0, m_score.GetContext().m_measure);
    for (int b = start; b < m_score.GetNumBars(); ++b)
        for (int t = 0; t < m_score.GetNumTracks(); ++t)
        {
            CTrkBar* trkBar = m_score.GetTrkBar (t, b);
            if (trkBar == nullptr)
                continue;
            int track = t;
            int voice = 0;
            if (trkBar->RecalcClocks (&track, &voice) == 0)
                continue;
            constexpr int MIDDLE_OF_MEASURE = 512;
            m_score.SetCurPosition (track, 0, b, -1);
            m_score.SetHPos (MIDDLE_OF_MEASURE);
            m_score.m_context.m_staff = 0;
            if (gPartLinks.scrollViewsToBar)
                gPartLinks.scrollViewsToBar (b);
            return true;
        }
    return false;
}
