#include "ui/panels/CVideoView.h"

#include "ui/panels/TransportControl.h"
#include "ui/panels/VideoOperations.h"

// The film, the time pane and the transport, all shown; the film's menu
// answered by the view.
CVideoView::CVideoView()
{
    m_movie.controlsShown = [this] { return m_controlsShown; };
    m_movie.timePaneShown = [this] { return m_timePaneShown; };
    m_movie.menuChosen = [this] (int item) { DoMenuItem (item); };
    addAndMakeVisible (m_movie);
    addAndMakeVisible (m_timePane);
    m_transport = std::make_unique<TransportControl> (*this, m_movie, m_timePane);
    addAndMakeVisible (*m_transport);
}

// The program's pointer forgets the view when it goes.
CVideoView::~CVideoView()
{
    if (gVideoView == this)
        gVideoView = nullptr;
    m_transport.reset();
}

// See the header.
void CVideoView::SetControlsShown (bool shown)
{
    m_controlsShown = shown;
    resized();
}

// See the header.
void CVideoView::ToggleTimePane()
{
    m_timePaneShown = ! m_timePaneShown;
    resized();
}

// See the header.
bool CVideoView::IsTimePaneShown() const
{
    return m_timePaneShown;
}

// See the header.
void CVideoView::DoMenuItem (int item)
{
    if (item == CShowComponent::MENU_CONTROLS)
        SetControlsShown (! m_controlsShown);
    else if (item == CShowComponent::MENU_TIME_PANE)
        ToggleTimePane();
}

// See the header.
void CVideoView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

// See the header.
void CVideoView::resized()
{
    auto area = getLocalBounds();
    m_transport->setVisible (m_controlsShown);
    m_timePane.setVisible (m_controlsShown && m_timePaneShown);
    if (m_controlsShown)
    {
        m_transport->setBounds (area.removeFromBottom (TransportControl::HEIGHT));
        if (m_timePaneShown)
            m_timePane.setBounds (area.removeFromTop (CVideoTimePane::HEIGHT));
    }

    int width = 0;
    int height = 0;
    m_movie.GetMovieSize (width, height);
    if (width > 0 && height > 0 && ! area.isEmpty())
    {
        const auto fitted = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                .appliedTo (juce::Rectangle<double> (0.0, 0.0, width, height), area.toDouble());
        m_movie.setBounds (fitted.toNearestInt());
    }
    else
        m_movie.setBounds (area);
}
