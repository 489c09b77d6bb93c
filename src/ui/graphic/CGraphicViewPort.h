#pragma once

#include "ui/controls/CSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

class CGraphicData;
class CGraphicInfo;

// The scrolling window of the graphic editor: it scrolls the data area
// horizontally, carries the two zoom sliders (beside its scroll bars) and
// the piano roll's vertical scroll bar, keeps the horizontal zoom of the
// linear views and keeps the track view, the linear score view and the
// header in step with its position. In score-follow mode (the editor under
// the linear score) the horizontal slider is the score's zoom. The
// lower container hands it the info bar, the data area and the header.
class CGraphicViewPort : public juce::Viewport, public juce::Slider::Listener
{
public:
    // The horizontal zoom's range and start (pixels per 200 clocks), the
    // score zoom's range in score-follow mode, the vertical zoom's range.
    static constexpr int MIN_ZOOM = 2;
    static constexpr int MAX_ZOOM = 200;
    static constexpr int DEFAULT_ZOOM = 20;
    static constexpr int MIN_FOLLOW_ZOOM = 25;
    static constexpr int MAX_FOLLOW_ZOOM = 800;
    static constexpr int FOLLOW_ZOOM_STEP = 5;
    static constexpr int MIN_ROW = 8;
    static constexpr int MAX_ROW = 20;
    // The room of a zoom slider beside its scroll bar, and its length.
    static constexpr int SLIDER_ROOM = 85;
    static constexpr int SLIDER_LENGTH = 70;

    CGraphicViewPort();
    ~CGraphicViewPort() override;

    // The zoom at a value (clamped; the cursor stays in the middle), or in
    // score-follow mode the score's zoom.
    void SetHorizontalZoom (int zoom);
    // The piano roll's row height (keeping the middle pitch in the middle)
    // or the staff view's zoom, clamped to 8..20.
    void SetVerticalZoom (int zoom);
    // Both sliders from the state, without notifying.
    void SyncZoomSliders();
    // One step of a zoom.
    void ZoomStep (bool horizontal, bool zoomIn);
    // Scrolls so that a measure (-1 the cursor's) or the cursor in it shows.
    void ScrollToBar (int bar);
    // The track view or main view moved: the zoom (-1 keeps it) and view x.
    void SetZoomAndPosition (int zoom, int x);
    // The sliders beside the scroll bars.
    void LayoutScrollBars();
    // The data area's width for the zoom (score-follow: the score view's
    // width less the info bar), the measures laid out.
    int ComputeContentWidth();
    // A pinch (scale against the last step) and a swipe fed by the gestures.
    void Pinch (float factor, bool horizontal);
    void Swipe (float dx, float dy);
    // The piano roll's vertical scroll bar: its range, the visible part and
    // its single step (an empty range in staff view).
    void SetPianoScrollRange (double maximum, double start, double size, double step);
    void SetPianoScrollStart (double start);
    juce::ScrollBar& GetPianoScrollBar() { return m_pianoBar; }

    // --- Component ---
    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void sliderValueChanged (juce::Slider* slider) override;

    CSlider m_hZoomSlider;
    CSlider m_vZoomSlider;
    int m_hZoom = DEFAULT_ZOOM;
    // Not owned; set by the container.
    juce::Component* m_pHeader = nullptr;
    CGraphicInfo* m_pInfo = nullptr;
    CGraphicData* m_pData = nullptr;

private:
    // The piano roll's scroll bar moved: the data area scrolls the roll.
    struct TPianoBarListener : juce::ScrollBar::Listener
    {
        explicit TPianoBarListener (CGraphicViewPort& port) : m_port (port) {}
        void scrollBarMoved (juce::ScrollBar* bar, double start) override;
        CGraphicViewPort& m_port;
    };

    // Whether the data area is the viewed component (not the mixer).
    bool ShowsData() const;
    // The cursor's x in the strip, or the view x without a score.
    int CursorX() const;

    juce::ScrollBar m_pianoBar { true };
    TPianoBarListener m_pianoBarListener { *this };
    bool m_bInVisibleAreaChange = false;
};
