// Lending a drawing context to an artist: a scope binds it and gives the
// artist's previous context back, nested scopes unwind in order, a swapped
// gArtist comes back, the artist measures text the same with no context as
// on the measuring context, and an artist left holding a context whose scope
// has ended stops a debug build with a message instead of drawing into
// memory that is gone.

#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CArtistSwap.h"
#include "render/CMeasureGraphics.h"
#include "render/FontTable.h"
#include "support/CFontTestSetup.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // An artist whose context a test can bind without a scope, as a caller
    // from before the scopes did.
    class CLooseArtist : public CArtist
    {
    public:
        void BindWithoutScope (juce::Graphics* graphics) { SetGraphics (graphics); }
    };

    struct TPicture
    {
        juce::Image image { juce::Image::ARGB, 32, 32, true };
        juce::Graphics graphics { image };
    };
}

TEST (CArtistScopeTest, ScopesBindNestAndGiveThePreviousContextBack)
{
    CArtist artist;
    TPicture outer, inner;
    EXPECT_EQ (artist.GetGraphics(), nullptr);
    {
        const CArtistScope first (artist, outer.graphics);
        EXPECT_EQ (artist.GetGraphics(), &outer.graphics);
        EXPECT_TRUE (CArtist::IsContextLive (&outer.graphics));
        {
            const CArtistScope second (artist, inner.graphics);
            EXPECT_EQ (artist.GetGraphics(), &inner.graphics);
            // The same context lent twice stays live until both scopes end.
            const CArtistScope again (artist, outer.graphics);
            EXPECT_EQ (artist.GetGraphics(), &outer.graphics);
        }
        EXPECT_EQ (artist.GetGraphics(), &outer.graphics);
        EXPECT_TRUE (CArtist::IsContextLive (&outer.graphics));
        EXPECT_FALSE (CArtist::IsContextLive (&inner.graphics));
    }
    EXPECT_EQ (artist.GetGraphics(), nullptr);
    EXPECT_FALSE (CArtist::IsContextLive (&outer.graphics));
}

TEST (CArtistScopeTest, SwapAndScopeOnTheArtistInUseComeBack)
{
    CArtist* const before = gArtist;
    CArtist other;
    TPicture picture;
    {
        const CArtistSwap swap (other);
        EXPECT_EQ (gArtist, &other);
        const CArtistScope drawing (picture.graphics);
        EXPECT_EQ (other.GetGraphics(), &picture.graphics);
        EXPECT_EQ (before->GetGraphics(), nullptr);
    }
    EXPECT_EQ (gArtist, before);
    EXPECT_EQ (other.GetGraphics(), nullptr);
}

// Text measured with no context, on the measuring context and on a live
// picture gives one width: measuring needs no paint.
TEST (CArtistScopeTest, MeasuringNeedsNoContext)
{
    CFontTestSetup fonts;
    CArtist artist;
    artist.SetFont (gTextFont.m_id, 14.0f, 1, 0);
    const int bare = artist.GetStringWidth ("Allegro ma non troppo");
    ASSERT_GT (bare, 0);
    {
        ASSERT_NE (gMeasureGraphics, nullptr);
        const CArtistScope measuring (artist, *gMeasureGraphics);
        EXPECT_EQ (artist.GetStringWidth ("Allegro ma non troppo"), bare);
    }
    TPicture picture;
    const CArtistScope drawing (artist, picture.graphics);
    artist.SetFont (gTextFont.m_id, 14.0f, 1, 0);
    EXPECT_EQ (artist.GetStringWidth ("Allegro ma non troppo"), bare);
}

// A binding that escaped its scope: the paint's context is gone, and the
// next font change (as measuring an item does) must not reach it.
TEST (CArtistScopeDeathTest, UseAfterTheContextIsGoneStopsLoudly)
{
#if defined (NDEBUG)
    GTEST_SKIP() << "a release build draws nothing instead";
#endif
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const auto useAfterPaint = [] {
        CLooseArtist artist;
        {
            auto picture = std::make_unique<TPicture>();
            artist.BindWithoutScope (&picture->graphics);
        }
        artist.SetFont (0, 12.0f, 0, 0);
    };
    EXPECT_DEATH (useAfterPaint(), "context whose scope has ended");
}
