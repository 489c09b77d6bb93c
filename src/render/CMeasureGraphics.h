#pragma once

#include "render/CArtistScope.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <optional>

// The off-screen graphics context the artist is pointed at whenever texts and
// items are measured outside a paint: a small picture that is never shown.
// Made once at start-up (and by the test program), kept for the run.
//
// A scope (CMeasureGraphics::Scope) lends it to gArtist for its lifetime
// (through a CArtistScope) and puts the artist's previous context back at its
// end; while no context has been made the artist keeps its own, and measures
// with its own font. The context stays live from Create to Release.
class CMeasureGraphics
{
public:
    // Makes the context when there is none yet.
    static void Create();
    // Drops the context (at shutdown); gMeasureGraphics becomes null.
    static void Release();

    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        std::optional<CArtistScope> m_scope;
    };

private:
    juce::Image m_image;
    std::unique_ptr<juce::Graphics> m_pGraphics;
};

// The measuring context, or null before Create.
extern juce::Graphics* gMeasureGraphics;
