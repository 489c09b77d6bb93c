#include "ui/graphic/CTrackList.h"

#include "commands/CurrentScore.h"
#include "files/ScoreXmlFile.h"
#include "model/items/CTrack.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "ui/graphic/CTrackData.h"
#include "ui/graphic/CTrackViewPort.h"

#include <algorithm>

namespace
{
    // The track whose row holds y (edges inclusive), or -1.
    int TlTrackAtY (int y)
    {
        if (gScore == nullptr)
            return -1;
        int top = 0;
        for (int t = 0; t < gScore->GetNumTracks(); ++t)
        {
            const int height = gScore->GetTrack (t)->m_trackListHeight;
            if (y >= top && y <= top + height)
                return t;
            top += height;
        }
        return -1;
    }
}

// See the header.
int TrackListDropIndex (int y)
{
    if (gScore == nullptr)
        return -1;
    int found = -1;
    int top = 0;
    for (int t = 0; t < gScore->GetNumTracks(); ++t)
    {
        if (top <= y)
            found = t;
        top += gScore->GetTrack (t)->m_trackListHeight;
    }
    return found;
}

// See the header.
bool ReorderTracks (CScore& score, int from, int to)
{
    if (score.IsPartScore() || from == to || from < 0 || to < 0 || from >= score.GetNumTracks() || to >= score.GetNumTracks())
        return false;
    auto* task = new CScoreTask();
    task->BeginTask (&score, "Reorder Tracks");
    task->SaveAll();
    score.AddUndoTask (task);
    score.MoveTrack (from, to);
    score.m_bModified = true;
    return true;
}

// See the header.
TInstrumentDropPlace InstrumentDropPlace (int y)
{
    TInstrumentDropPlace place;
    if (gScore == nullptr)
        return place;
    int top = 0;
    const int count = gScore->GetNumTracks();
    for (int t = 0; t < count; ++t)
    {
        const int height = gScore->GetTrack (t)->m_trackListHeight;
        if (y < top + height / 3)
            return { t, false };
        if (y < top + height - height / 3)
            return { t, true };
        top += height;
    }
    return { count, false };
}

// The 128 cells, each serving its track.
CTrackList::CTrackList()
{
    setName ("Track List");
    for (int i = 0; i < NUM_CELLS; ++i)
    {
        m_cells[static_cast<std::size_t> (i)].Init (i, this);
        addChildComponent (m_cells[static_cast<std::size_t> (i)]);
    }
}

// The cells and the strip are members; a strip still shown elsewhere leaves.
CTrackList::~CTrackList()
{
    if (auto* parent = m_dragStrip.getParentComponent())
        parent->removeChildComponent (&m_dragStrip);
}

// See the header.
void CTrackList::SetTrackHeight (int height)
{
    if (m_pViewPort != nullptr)
        m_pViewPort->SetTrackHeight (height);
    if (gScore != nullptr)
        m_rowHeight = gScore->m_settings.trackHeight;
    resized();
}

// The solo rule, then each cell read again.
void CTrackList::UpdateCells()
{
    bool anySolo = false;
    if (CScore* main = gMainScore != nullptr ? gMainScore->GetMainScore() : nullptr; main != nullptr)
        for (int t = 0; t < main->GetNumTracks() && ! anySolo; ++t)
            anySolo = main->GetTrack (t)->IsSolo (-1);

    const int count = gScore != nullptr ? std::min (gScore->GetNumTracks(), static_cast<int> (NUM_CELLS)) : 0;
    for (int j = 0; j < NUM_CELLS; ++j)
    {
        CTrackListCell& cell = m_cells[static_cast<std::size_t> (j)];
        cell.m_track = j;
        cell.setVisible (j < count);
        if (j >= count)
            continue;
        const CTrack& track = *gScore->GetTrack (j);
        const bool solo = track.IsSolo (-1);
        cell.m_mute.setToggleState (anySolo ? ! solo : track.IsMute (-1) && ! solo, juce::dontSendNotification);
        cell.m_solo.setToggleState (solo, juce::dontSendNotification);
        cell.Update();
        cell.repaint();
    }
    resized();
}

// See the header.
void CTrackList::ShowCellController (int track, int controller, int value)
{
    if (gScore == nullptr || track < 0 || track >= std::min (gScore->GetNumTracks(), static_cast<int> (NUM_CELLS)))
        return;
    CTrackListCell& cell = m_cells[static_cast<std::size_t> (track)];
    if (controller == 7)
        cell.m_volume.setValue (value, juce::dontSendNotification);
    else if (controller == 10)
        cell.m_pan.setValue (value, juce::dontSendNotification);
}

// See the header.
void CTrackList::ScrollToTrack (int index)
{
    if (m_pViewPort != nullptr && gScore != nullptr)
        m_pViewPort->setViewPosition (m_pViewPort->getViewPositionX(), CTrackData::RowTop (*gScore, index));
}

// See the header.
juce::Rectangle<int> CTrackList::GetCellArea (int index) const
{
    return index >= 0 && index < NUM_CELLS ? m_cells[static_cast<std::size_t> (index)].getBounds() : juce::Rectangle<int>();
}

// The press makes the row's track current and may start a reorder.
void CTrackList::mouseDown (const juce::MouseEvent& event)
{
    m_pressedTrack = -1;
    if (gWritingScore || gScore == nullptr)
        return;
    const int track = TlTrackAtY (event.y);
    if (track >= 0)
    {
        MoveCursor (false, track, -1, -1);
        repaint();
        for (auto& cell : m_cells)
            if (cell.isVisible())
                cell.repaint();
        if (m_repaintViews)
            m_repaintViews();
        if (event.getNumberOfClicks() >= 2)
        {
            if (event.x < NUMBER_CLICK_WIDTH)
            {
                if (m_numberDoubleClicked)
                    m_numberDoubleClicked();
            }
            else if (event.x < m_cells[static_cast<std::size_t> (track)].m_picture.getRight())
                gScore->GetTrack (track)->ShowInstrumentWindow();
            return;
        }
        m_pressedTrack = track;
    }
    m_reordering = false;
    m_pressPos = event.getPosition();
}

// The strip starts on the pressed row of its host and follows the pointer
// vertically, from 40 pixels above the list down to its bottom. A part's
// rows do not lift: its tracks are copies of the main score's, in the
// order the main score holds them.
void CTrackList::mouseDrag (const juce::MouseEvent& event)
{
    if (gPlaying || gWritingScore || event.mods.isRightButtonDown() || event.y == m_pressPos.y || m_pressedTrack < 0
        || gScore == nullptr || gScore->IsPartScore())
        return;
    if (m_reordering)
    {
        m_dragStrip.m_dragger.dragComponent (&m_dragStrip, event, &m_dragStrip);
        return;
    }
    m_reordering = true;
    juce::Component& host = m_pStripHost != nullptr ? *m_pStripHost : *this;
    const juce::Point<int> origin = host.getLocalPoint (this, juce::Point<int>());
    const int width = &host == this ? getWidth() : std::max (getWidth(), host.getWidth() - 32);
    const int height = gScore->GetTrack (m_pressedTrack)->m_trackListHeight;
    host.addAndMakeVisible (m_dragStrip);
    m_dragStrip.setBounds (origin.x, origin.y + CTrackData::RowTop (*gScore, m_pressedTrack), width, height);
    m_dragStrip.toFront (false);
    m_dragStrip.StartDrag (event, { origin.x, origin.y - 40, width, getHeight() + 40 });
}

// The pressed track goes to the last row whose top is at or above the
// strip's middle; above every row nothing moves and nothing is filed.
void CTrackList::mouseUp (const juce::MouseEvent&)
{
    if (gWritingScore || ! m_reordering)
        return;
    m_reordering = false;
    int middle = m_dragStrip.getBounds().getCentreY();
    if (auto* host = m_dragStrip.getParentComponent())
    {
        middle = getLocalPoint (host, m_dragStrip.getBounds().getCentre()).y;
        host->removeChildComponent (&m_dragStrip);
    }
    m_dragStrip.setVisible (false);
    const int to = TrackListDropIndex (middle);
    if (to < 0 || gScore == nullptr || m_pressedTrack < 0)
        return;
    ReorderTracks (*gScore, m_pressedTrack, to);
    UpdateCells();
    if (m_repaintViews)
        m_repaintViews();
}

// Handed to the view port.
void CTrackList::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (m_pViewPort != nullptr)
        m_pViewPort->mouseWheelMove (event.getEventRelativeTo (m_pViewPort), wheel);
}

// The header colour and the right edge.
void CTrackList::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (gPrefs.m_theme.menuBackC));
    g.setColour (juce::Colours::dimgrey);
    g.fillRect (getWidth() - 1, 0, 1, getHeight());
}

// Each cell at the sum of the rows above it.
void CTrackList::resized()
{
    if (gScore == nullptr)
        return;
    int y = 0;
    for (int j = 0; j < NUM_CELLS; ++j)
    {
        CTrackListCell& cell = m_cells[static_cast<std::size_t> (j)];
        const bool shown = j < gScore->GetNumTracks();
        const int height = shown ? gScore->GetTrack (j)->m_trackListHeight : m_rowHeight;
        cell.setBounds (0, y, getWidth(), height);
        if (! shown)
            cell.setVisible (false);
        y += height;
    }
}

// Only a pinch with the fingers above each other (the row height).
void CTrackList::GestureMagnify (const juce::MouseEvent&, float scale, bool horizontal)
{
    if (m_pViewPort != nullptr && ! horizontal)
        m_pViewPort->Pinch (scale, false);
}

// Only a swipe with a vertical part.
void CTrackList::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (m_pViewPort != nullptr && dy != 0.0f)
        m_pViewPort->Swipe (dx, dy);
}

// See the header.
bool CTrackList::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == "InstrumentDrop" && m_acceptsInstrument && m_acceptsInstrument();
}

// See the header.
void CTrackList::HighlightDropRow (int y)
{
    const TInstrumentDropPlace place = y >= 0 ? InstrumentDropPlace (y) : TInstrumentDropPlace {};
    for (int i = 0; i < NUM_CELLS; ++i)
    {
        CTrackListCell& cell = m_cells[static_cast<std::size_t> (i)];
        const bool lit = y >= 0 && place.onTrack && place.track == i;
        if (cell.m_dropHighlight != lit)
        {
            cell.m_dropHighlight = lit;
            cell.repaint();
        }
    }
}

// See the header.
void CTrackList::itemDragMove (const SourceDetails& details)
{
    HighlightDropRow (details.localPosition.y);
}

// See the header.
void CTrackList::itemDragExit (const SourceDetails&)
{
    HighlightDropRow (-1);
}

// See the header.
void CTrackList::itemDropped (const SourceDetails& details)
{
    HighlightDropRow (-1);
    if (gScore == nullptr || ! m_dropInstrument || ! isInterestedInDragSource (details))
        return;
    m_dropInstrument (InstrumentDropPlace (details.localPosition.y));
    UpdateCells();
}
