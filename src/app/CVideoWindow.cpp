#include "app/CVideoWindow.h"

#include "app/FloatingFocus.h"
#include "ui/panels/CVideoView.h"
#include "ui/panels/VideoOperations.h"

#include <algorithm>

namespace
{
    constexpr int VIDEO_WIDTH = 320;
    constexpr int VIDEO_HEIGHT = 240;
    constexpr int VIDEO_MIN_HEIGHT = 200;
}

// Titled, silver, close button only, hidden; the video view 320 x 240 as
// its owned content.
CVideoWindow::CVideoWindow()
    : CFloatingWindow ("Video Window")
{
    centreWithSize (VIDEO_WIDTH, VIDEO_HEIGHT);
    setResizable (true, false);
    setAlwaysOnTop (true);
    setTitleBarHeight (20);
    setLookAndFeel (&m_look);
    setMouseClickGrabsKeyboardFocus (false);
    std::unique_ptr<CVideoView> view = CreateVideoView();
    view->setName ("Video View");
    view->setSize (VIDEO_WIDTH, VIDEO_HEIGHT);
    setContentOwned (view.release(), true);
    const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds());
    const auto user = area != nullptr ? area->userArea : juce::Rectangle<int> (VIDEO_WIDTH, VIDEO_MIN_HEIGHT);
    setResizeLimits (VIDEO_WIDTH, VIDEO_MIN_HEIGHT, std::max (VIDEO_WIDTH, user.getWidth()),
                     std::max (VIDEO_MIN_HEIGHT, user.getHeight()));
}

// The look is taken off; the content goes with the window.
CVideoWindow::~CVideoWindow()
{
    setLookAndFeel (nullptr);
}

// See the header.
bool CVideoWindow::keyPressed (const juce::KeyPress& key)
{
    FocusMainWindow();
    return PassKeyToMainWindow (key);
}

// See the header.
void CVideoWindow::resized()
{
    juce::DocumentWindow::resized();
    if (isVisible())
        FocusMainWindow();
}

// See the header.
void CVideoWindow::moved()
{
    juce::DocumentWindow::moved();
    if (isVisible())
        FocusMainWindow();
}

// See the header.
void CVideoWindow::closeButtonPressed()
{
    setVisible (false);
}
