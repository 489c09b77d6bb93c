#include "render/CMeasureGraphics.h"

#include "render/CArtist.h"

juce::Graphics* gMeasureGraphics = nullptr;

namespace
{
    // The one context of the run.
    std::unique_ptr<CMeasureGraphics> sMeasureContext;
    // Its picture's side, pixels: measuring draws nothing that is kept.
    constexpr int MEASURE_IMAGE_SIDE = 16;
}

// An ARGB picture and a context drawing into it.
void CMeasureGraphics::Create()
{
    if (sMeasureContext != nullptr)
        return;
    auto context = std::make_unique<CMeasureGraphics>();
    context->m_image = juce::Image (juce::Image::ARGB, MEASURE_IMAGE_SIDE, MEASURE_IMAGE_SIDE, true);
    context->m_pGraphics = std::make_unique<juce::Graphics> (context->m_image);
    gMeasureGraphics = context->m_pGraphics.get();
    CArtist::MarkContextLive (gMeasureGraphics);
    sMeasureContext = std::move (context);
}

// Forgets the context.
void CMeasureGraphics::Release()
{
    if (gMeasureGraphics != nullptr)
        CArtist::MarkContextGone (gMeasureGraphics);
    gMeasureGraphics = nullptr;
    sMeasureContext = nullptr;
}

// Lends the measuring context to the artist in use.
CMeasureGraphics::Scope::Scope()
{
    if (gMeasureGraphics != nullptr && gArtist != nullptr)
        m_scope.emplace (*gArtist, *gMeasureGraphics);
}

// The artist's previous context again.
CMeasureGraphics::Scope::~Scope() = default;
