/*
 * Paints a backdrop and, over it, the score in gPreviewScore, read afresh at each paint; while
 * that is null the backdrop stands alone. The page is drawn with shared globals, so paint puts its
 * own clip in gUpdateRect and restores the old value at the end.
 */
#include "app/CPreviewPane.h"

#include "app/CMainView.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "ui/panels/FillPaperBackground.h"

CScore* gPreviewScore = nullptr;
CPreviewPane* gPreviewPane = nullptr;

namespace
{
    constexpr juce::uint32 PREVIEW_BLUE = 0xff4682b4;
    constexpr juce::uint32 PREVIEW_DEEP = 0xff001b4c;
    constexpr int PREVIEW_MARGIN = 20;
}

// Named; shown by the new-score command.
CPreviewPane::CPreviewPane()
{
    setName ("Preview Pane");
}

// See the header.
void CPreviewPane::paint (juce::Graphics& g)
{
    const juce::Image* background = gMainView != nullptr ? &gMainView->GetBackgroundPicture() : nullptr;

    if (background != nullptr && background->isValid())
        gMainView->DrawBackgroundPicture (g, getLocalBounds());
    else
    {
        // Radial about the top left corner with the pane's height as radius: at height 600, points
        // 600 or more pixels away are fully deep blue.
        g.setGradientFill (juce::ColourGradient (juce::Colour (PREVIEW_BLUE), 0.0f, 0.0f, juce::Colour (PREVIEW_DEEP),
                                                 0.0f, static_cast<float> (getHeight()), true));
        g.fillAll();
    }

    CScore* score = gPreviewScore;

    if (score == nullptr)
        return;

    const CRect previousClip = gUpdateRect;
    g.setOrigin (PREVIEW_MARGIN, PREVIEW_MARGIN);
    // Read after the origin moves, so it is in page coordinates: pane x 0 becomes -20.
    const auto clip = g.getClipBounds();
    gUpdateRect = CRect { clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight() };
    const CArtistScope drawing (g);
    gArtist->SetPattern (score->m_background);
    FillPaperBackground (g, score->m_background);
    g.fillRect (0, 0, score->GetPageWidth(), score->GetPageHeight());

    CPage* page = score->IsLinearView() ? &score->m_linePage : score->GetPage (0);

    if (page != nullptr)
    {
        gArtist->SetColour (juce::Colours::black);
        page->Draw();
        // Entries left in this shared list would otherwise carry over into later drawing.
        gDeferredItems.clear();
    }

    gUpdateRect = previousClip;
}
