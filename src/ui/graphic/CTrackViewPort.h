#pragma once

#include "ui/controls/CSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CTrackData;

// The scrolling window of the track view: it shows the data area (every
// track a row, every measure a column), zooms it horizontally (pixels per
// 200 clocks, 2..200) and vertically (the tracks' common row height,
// 20..240), and keeps the parts beside it (the track list, the markers
// header, the graphic editor) in step with its scroll position through the
// owner's follow-up. Two zoom sliders sit at the ends of the scroll bars.
// Message thread only; every operation is a no-op without a current score.
class CTrackViewPort : public juce::Viewport, public juce::Slider::Listener
{
public:
    static constexpr int MIN_ZOOM = 2;
    static constexpr int MAX_ZOOM = 200;
    static constexpr int DEFAULT_ZOOM = 20;
    static constexpr int MIN_ROW_HEIGHT = 20;
    static constexpr int MAX_ROW_HEIGHT = 240;
    // The track list runs this far below the last row.
    static constexpr int LIST_SPARE = 10000;
    // The room the zoom slider takes from the end of each scroll bar.
    static constexpr int SLIDER_ROOM = 85;
    static constexpr int SLIDER_LENGTH = 70;

    CTrackViewPort();
    ~CTrackViewPort() override;

    // The data area shown and the list sized with the rows (neither owned).
    void SetParts (CTrackData* data, juce::Component* list);

    // What the owner does when the data area moved or was resized: places
    // the track list and the header's origin by the data's position (x and
    // y, negative when scrolled) and gives the graphic editor the zoom and
    // the view's left edge.
    std::function<void (int dataX, int dataY, int zoom, int viewX)> m_onFollow;

    // Makes a measure (-1: the cursor's) visible, or the cursor within a
    // measure wider than the view; the vertical position stays.
    void ScrollToBar (int bar);
    // Lays the measures out at a zoom (-1 keeps the current one), resizes
    // the data area to their width and scrolls to x.
    void SetHorizontalZoom (int zoom, int x);
    // The user's zoom change: kept to 2..200, the view's relative position
    // kept.
    void ChangeHorizontalZoom (int zoom);
    // Gives every track the row height (kept to 20..240): the list becomes
    // the rows' sum + 10000 pixels tall and the data area exactly the sum.
    void SetTrackHeight (int height);
    // One step of zoom: horizontally by 1, vertically by 2 pixels of row.
    void StepZoom (bool horizontal, bool in);
    int GetHorizontalZoom() const { return m_zoom; }
    // The scroll bars shortened by the sliders' room, the sliders placed there.
    void LayoutZoomSliders();

    // Ctrl zooms, Alt changes the row height, Shift scrolls sideways, else
    // the normal scrolling.
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    // A pinch: along the fingers' direction, one zoom step (or one pixel of
    // row) per event; a scale of exactly 1 does nothing.
    void Pinch (float scale, bool horizontal);
    // A swipe scrolls along its larger direction.
    void Swipe (float dx, float dy);
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;

    CSlider m_hSlider;
    CSlider m_vSlider;

private:
    // The follow-up after the data area moved or was resized.
    void FollowData();

    // Tells the view port when its data area moves, after the framework.
    struct TDataWatch : juce::ComponentListener
    {
        explicit TDataWatch (CTrackViewPort& owner) : m_owner (owner) {}
        void componentMovedOrResized (juce::Component&, bool, bool) override { m_owner.FollowData(); }
        CTrackViewPort& m_owner;
    };

    juce::Component* m_pList = nullptr;
    CTrackData* m_pData = nullptr;
    int m_zoom = DEFAULT_ZOOM;
    TDataWatch m_dataWatch { *this };
};
