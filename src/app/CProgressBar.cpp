#include "app/CProgressBar.h"

#include "app/CTransport.h"
#include "commands/DocumentSeams.h"
#include "files/ScoreXmlFile.h"
#include "model/items/TemplatePreview.h"
#include "ui/dialogs/CProgressDlg.h"

#include <algorithm>

double gProgressFraction = 0.0;

namespace
{
    constexpr int PROGRESS_STEP_MS = 20;
}

// The done part from the left.
void CProgressBar::paint (juce::Graphics& g)
{
    if (gProgressFraction <= 0.0)
        return;

    g.setColour (juce::Colours::skyblue);
    g.fillRect (0, 0, static_cast<int> (getWidth() * gProgressFraction), getHeight());
}

// Accumulates, shows and lets the screen follow.
void StepProgress (float fraction)
{
    if (gPreviewOpen)
        return;

    if (fraction == 0.0f)
        gProgressFraction = 0.0;
    else
        gProgressFraction = std::min (1.0, gProgressFraction + fraction);

    if (gTransport != nullptr)
    {
        gTransport->m_progress.setVisible (gProgressFraction > 0.0);
        gTransport->m_progress.repaint();
    }

    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating(); manager != nullptr && fraction != 0.0f)
        manager->runDispatchLoopUntil (PROGRESS_STEP_MS);
}

// Only with a transport pane.
void StepProgressIfReady (float fraction)
{
    if (gTransport != nullptr)
        StepProgress (fraction);
}

// Saving, opening, or an import's progress window open.
bool IsScoreFileBusy()
{
    return gWritingScore || gLoadingScore || IsProgressWindowOpen();
}
