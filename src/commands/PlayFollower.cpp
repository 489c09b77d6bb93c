#include "commands/PlayFollower.h"

#include "commands/CTapeDeck.h"
#include "audio/TapeDeckSeams.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/ScoreAccessors.h"
#include "model/items/TError.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include <algorithm>
#include <memory>


namespace
{
    // The last shown play position: measure, beat and clock / 30.
    struct TShownPlayPosition
    {
        int measure = 0;
        int beat = 0;
        int clockStep = 0;
    };

    TShownPlayPosition gShownPlay;
    std::unique_ptr<juce::Component> gPlayLine;

    // The clocks of one step of the play line.
    constexpr int PLAY_LINE_STEP = 30;
    // The end of the score in a play range.
    constexpr int END_OF_SCORE = 0x7FFF;
    // The tape deck's stop command.
    constexpr int STOP_COMMAND = 0x3003;

    // A plain bar in the highlight colour.
    class CPlayLineComponent : public juce::Component
    {
    public:
        CPlayLineComponent()
        {
            setInterceptsMouseClicks (false, false);
            setName ("PlayLine");
        }

        // A translucent blue bar with a darker middle line.
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (0x400060ff));
            g.setColour (juce::Colour (0xc00040c0));
            g.fillRect (getWidth() / 2, 0, 1, getHeight());
        }
    };

    // The length of a measure for the multi-rest share: nominal or actual, the larger.
    int RestShareLength (CBar& bar)
    {
        return std::max (bar.GetLength(), static_cast<int> (bar.m_actualLength));
    }

    // x inside a multi-measure rest: the rest's first measure's width is
    // shared out over the clocks of all its measures.
    int MultiRestX (CScore& score, int measure, int clock)
    {
        int first = measure;
        while (first > 0 && (score.GetBar (first)->m_flags & CBar::HIDDEN) != 0)
            --first;

        CBar& rest = *score.GetBar (first);
        const int count = std::max (1, static_cast<int> (rest.m_multiBarAmount));
        long long total = 0;
        long long before = clock;

        for (int m = first; m < first + count && m < score.GetNumBars(); ++m)
        {
            const int length = RestShareLength (*score.GetBar (m));
            total += length;
            if (m < measure)
                before += length;
        }

        if (total <= 0)
            return rest.GetLeft();
        return rest.GetLeft() + static_cast<int> ((rest.GetWidth() * before + total / 2 - 1) / total);
    }

    // Stops the tape deck as the transport's Stop does.
    void StopAtEnd()
    {
        if (gPlayState == 0)
            SetUpPlayRange();
        if (gPrefs.m_playInFullScreen && gDocumentLinks.showHiddenPanels)
            gDocumentLinks.showHiddenPanels();
        HandleRecordCommand (STOP_COMMAND);
        if (gDocumentLinks.updatePlayButtons)
            gDocumentLinks.updatePlayButtons();
    }

    // Punch recording past the end: measures appended until M lies inside.
    bool AppendUntilInside (CScore& score, int measure)
    {
        while (measure >= score.GetNumBars())
        {
            if (score.AppendBar() == nullptr)
            {
                gErrorCode = ERROR_OUT_OF_MEMORY;
                return false;
            }
        }
        score.ReflowBars (true, false, 0, nullptr);
        if (gCurrentScoreViews.repaintScoreView != nullptr)
            gCurrentScoreViews.repaintScoreView();
        ScrollViewsTo (score.GetContext().m_track, measure, 0, -1);
        return true;
    }

    // The play line hidden and the other views told there is no position.
    void HidePlayLine()
    {
        if (gPlayLine != nullptr && gPlayLine->isVisible())
        {
            gPlayLine->setVisible (false);
            if (gDocumentLinks.showPlayPosition)
                gDocumentLinks.showPlayPosition (-1, 0);
        }
    }

    // Scrolls so that the played measure stays in sight.
    void ScrollAlong (CScore& score, CBar& bar, int measure, int x)
    {
        if (score.IsLinearView() && gDocumentLinks.getViewArea && gDocumentLinks.getContentWidth
            && gDocumentLinks.setViewX)
        {
            const juce::Rectangle<int> view = gDocumentLinks.getViewArea();
            if (bar.GetRight() >= view.getRight() && x >= gDocumentLinks.getContentWidth() - view.getWidth())
            {
                gDocumentLinks.setViewX (x);
                return;
            }
        }
        const TScoreContext& context = score.GetContext();
        ScrollViewsTo (context.m_track, measure, 0, context.m_hPos);
    }

    // The play line over the played system, in its page pane's units.
    void PlacePlayLine (CBar& bar, int x)
    {
        CLine* line = bar.GetLine();
        if (line == nullptr || ! gDocumentLinks.placePlayLine)
            return;
        const int top = line->GetTop();
        const int height = std::max (0, line->GetBottom() - top + 32);
        gDocumentLinks.placePlayLine (line->m_pageNumber, { x - 5, top - 16, 11, height });
    }
}

// The component, made on first use.
juce::Component& GetPlayLine()
{
    if (gPlayLine == nullptr)
        gPlayLine = std::make_unique<CPlayLineComponent>();
    return *gPlayLine;
}

// The loop range or the whole score, into the tape deck.
void SetUpPlayRange()
{
    TPlayRange range;
    if (gLoopOn && gScore != nullptr)
    {
        const TLoopRange& loop = gScore->m_loop;
        range = { loop.m_startBar, loop.m_startClock, loop.m_endBar, loop.m_endClock };
        const bool empty = loop.m_startBar > loop.m_endBar
                           || (loop.m_startBar == loop.m_endBar && loop.m_startClock >= loop.m_endClock);
        if (empty)
        {
            range.endBar = END_OF_SCORE;
            range.endClock = END_OF_SCORE;
        }
        const int track = gScore->GetNumTracks() > 0 ? gScore->GetContext().m_track : 0;
        gScore->SetCurPosition (track, GetCurrentStaff(), std::max (0, loop.m_startBar), -1);
        gScore->GetContext().m_clock = loop.m_startClock;
    }
    else
    {
        range = { 0, 0, END_OF_SCORE, END_OF_SCORE };
    }

    gPlayRange = range;
    if (gTapeDeck != nullptr)
    {
        const int deck[6] = { 0, range.startBar, range.startClock, 127, range.endBar, range.endClock };
        std::copy (std::begin (deck), std::end (deck), gTapeDeck->m_playRange);
    }
}

// Multi-rest share, linear spread, or the beat chart's position.
int GetPlayLineX (CScore& score, int measure, int clock)
{
    CBar& bar = *score.GetBar (measure);
    if ((bar.m_flags & CBar::HIDDEN) != 0 || bar.m_multiBarAmount > 0)
        return MultiRestX (score, measure, clock);
    if (score.IsLinearView())
        return bar.ClockToX (clock);
    const int position = bar.ClockToPos (clock, false);
    return bar.PosToX (position > 0 ? position : 0);
}

// One tick of the transport's timer.
void FollowPlayPosition()
{
    if (gExportingAudio || gScore == nullptr)
        return;

    if (! gPlaying)
    {
        HidePlayLine();
        return;
    }

    TPlayPosition play;
    if (! gDocumentLinks.getPlayPosition || ! gDocumentLinks.getPlayPosition (play))
        return;

    CScore& score = *gScore;

    if (play.measure >= score.GetNumBars())
    {
        if (gPlayState == 2)
        {
            if (! AppendUntilInside (score, play.measure))
            {
                StopAtEnd();
                return;
            }
        }
        else
        {
            if (gDocumentLinks.wait)
                gDocumentLinks.wait (100);
            if (gDocumentLinks.getPlayPosition (play) && play.measure < score.GetNumBars())
                return;
            StopAtEnd();
            return;
        }
    }

    const int step = play.clock / PLAY_LINE_STEP;
    if (play.measure != gShownPlay.measure || play.beat != gShownPlay.beat || step != gShownPlay.clockStep)
    {
        gShownPlay = { play.measure, play.beat, step };
        TScoreContext& context = score.GetContext();
        context.m_measure = play.measure;
        context.m_clock = play.clock;

        CBar& bar = *score.GetBar (play.measure);
        const int x = GetPlayLineX (score, play.measure, play.clock);
        ScrollAlong (score, bar, play.measure, x);

        if (gDocumentLinks.showPlayPosition)
            gDocumentLinks.showPlayPosition (play.measure, play.clock);
        PlacePlayLine (bar, x);
    }

    if (gDocumentLinks.setBarSliderValue)
        gDocumentLinks.setBarSliderValue (play.measure);
}

// Start values; the line taken off its page and deleted (the next use
// makes it again), so that no component outlives the framework.
void ResetPlayFollower()
{
    gShownPlay = {};
    gExportingAudio = false;
    if (gPlayLine != nullptr)
    {
        if (auto* parent = gPlayLine->getParentComponent())
            parent->removeChildComponent (gPlayLine.get());
        gPlayLine.reset();
    }
}
