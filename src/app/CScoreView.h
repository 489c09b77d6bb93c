#pragma once

#include "app/CPagePane.h"
#include "ui/controls/CPane.h"

#include <memory>
#include <vector>

class CScore;
class CScoreViewPort;

// The scrolling surface on which the pages of the shown score lie: one page
// pane per page, side by side, stacked, in facing pairs or as the linear
// view's single strip. It makes positions, pages and measures visible,
// follows the play position and takes pinches and pans. Coordinates are
// the view's own, in pixels; the panes lie at their pages' places in it.
class CScoreView : public CPane, public juce::DragAndDropTarget
{
public:
    CScoreView();
    ~CScoreView() override;

    // Makes one pane per page of the score (the strip's one in the linear
    // view), replacing a pane whose blank flag no longer matches its page;
    // lays them out when the main view shows a score. False only when a
    // pane cannot be made (the panes made so far are kept); a null score
    // changes nothing.
    bool UpdatePagePanes (CScore* score);
    // Places the panes and sizes the view, then makes the current position
    // visible.
    void LayoutPages();
    // Deletes every pane.
    void DeletePagePanes();
    // The panes deleted and no score shown (the shown score was closed).
    void ForgetScore();
    // The pane of a page; null outside the pages (1 in the linear view) or
    // the panes.
    CPagePane* GetPagePane (int index) const;
    // GetPagePane on gScoreView, null also without a shown score or for a
    // pane not on the screen.
    static CPagePane* GetValidPagePane (int index);
    // The first pane, in page order, under a point in screen coordinates.
    CPagePane* GetPagePaneAt (int x, int y) const;

    // Makes a staff of a track in a measure visible; position: a place in
    // the measure in 1/1024 of its note area, -1 none. While playing, the
    // first measure of a page's first system turns the page.
    void ScrollToPosition (int track, int measure, int staff, int position);
    // A page's left edge (clamped to the last pane), the height kept.
    void ScrollToPage (int index);
    // A page's top left corner with a 10-pixel margin.
    void ScrollToPageTop (int index);
    // A measure's left edge less 10 (279 in the linear view); 0 for the first.
    void ScrollToMeasure (int measure);
    // Hand scrolling: the move since the last point as a smooth wheel step.
    void DragScroll (const juce::MouseEvent& event);
    // Scrolls the view as a smooth wheel movement of dx, dy (wheel units).
    static void WheelScroll (float dx, float dy);

    CScore* GetShownScore() const { return m_pScore; }
    int GetNumPanes() const { return static_cast<int> (m_panes.size()); }

    void GesturePan (const juce::MouseEvent& event, float dx, float dy) override;
    void GestureMagnify (const juce::MouseEvent& event, float scale, bool horizontal) override;

    // A drag from the file tree with files selected and no folder among them.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails&) override {}
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    // A pane for page j of the score; null when it cannot be made.
    CPagePane* MakePane (CScore& score, int j);
    // The view's position and the viewport.
    static CScoreViewPort* Port();

    std::vector<std::unique_ptr<CPagePane>> m_panes;
    CScore* m_pScore = nullptr;
};

// The viewport of the score view: it paints nothing, lets keys pass to the
// commands and makes the track view, the linear header and edge and the
// rulers follow every scroll.
class CScoreViewPort : public juce::Viewport
{
public:
    CScoreViewPort();

    void paint (juce::Graphics&) override {}
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void visibleAreaChanged (const juce::Rectangle<int>& area) override;

    CScore* m_pScore = nullptr;
    juce::Point<int> m_lastDragPoint;
};

extern CScoreView* gScoreView;
extern CScoreViewPort* gScoreViewPort;
// When the last pinch step was taken (milliseconds); a pinch after a second
// takes the pinch point as the current position.
extern juce::uint32 gLastMagnifyTime;

// The pinch's zoom limits.
constexpr int MIN_PINCH_ZOOM = 25;
constexpr int MAX_PINCH_ZOOM = 800;
