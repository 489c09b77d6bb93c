#include "app/CTransport.h"

CTransport* gTransport = nullptr;

namespace
{
    // The progress bar's place at the bar's right end.
    constexpr int PROGRESS_WIDTH = 120;
    constexpr int PROGRESS_HEIGHT = 6;
}

// Published at once.
CTransport::CTransport()
{
    setName ("Transport");
    gTransport = this;
}

// Unpublished.
CTransport::~CTransport()
{
    if (gTransport == this)
        gTransport = nullptr;
}

// The progress bar, hidden until a long operation steps it.
void CTransport::BuildControls()
{
    addChildComponent (m_progress);
    resized();
}

// No button is built yet.
juce::Button* CTransport::GetButton (int) const
{
    return nullptr;
}

// Remembers the tool; the tool buttons come with the bar.
void CTransport::SetTool (int tool, int)
{
    m_tool = tool;
}

// The progress bar at the right end, near the bottom.
void CTransport::resized()
{
    m_progress.setBounds (getWidth() - PROGRESS_WIDTH - 8, getHeight() - PROGRESS_HEIGHT - 4, PROGRESS_WIDTH,
                          PROGRESS_HEIGHT);
}
