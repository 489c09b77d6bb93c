#pragma once

#include "ui/controls/CPane.h"
#include "ui/controls/CSplitter.h"
#include "ui/graphic/CDataLane.h"
#include "ui/graphic/CPianoLane.h"
#include "ui/graphic/CPianoViewport.h"
#include "ui/graphic/CStaffLane.h"

#include <memory>

class CGraphicInfo;
class CGraphicViewPort;

// The component the graphic view port scrolls horizontally: the upper lane
// (the piano roll in its inner view port, or the staff lane), a splitter
// and the data lane, stacked by a stretchable layout of three rows (upper
// 60 %, splitter 8 pixels, data 40 %). A double click on the splitter
// collapses the data lane or brings it back.
class CGraphicData : public CPane
{
public:
    static constexpr int SPLITTER_HEIGHT = 8;
    static constexpr int NUM_PITCHES = 128;
    // The pitch put in the middle of the piano roll the first time.
    static constexpr int FIRST_CENTRE_PITCH = 60;

    CGraphicData();
    ~CGraphicData() override;

    // Scrolls to a measure; the lanes' position lines follow.
    void ScrollTo (int bar, int clock);
    // The header and the data area repainted.
    void RepaintAll();
    // Piano roll (the inner view port shown) or staff view; the vertical
    // scroll bar takes the roll's range or none.
    void SetPianoRollMode (bool pianoRoll);
    // The data lane's row, below the splitter (empty while collapsed).
    juce::Rectangle<int> GetDataLaneBounds() const;
    // The vertical scroll bar moved in piano-roll mode.
    void SetPianoScroll (int y);
    // The splitter over the visible part only.
    void PlaceSplitter();
    // The data lane collapsed, or its remembered share restored.
    void ToggleDataLane();
    // A mouse move handed to the piano lane, in its coordinates.
    void ForwardMouseMove (const juce::MouseEvent& event);
    // Whether the note lanes are built (the editor can open below the
    // linear score).
    bool HasLanes() const { return true; }

    // --- Component ---
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void handleCommandMessage (int commandId) override;

    juce::StretchableLayoutManager m_layout;
    std::unique_ptr<CSplitter> m_pSplitter;
    int m_centrePitch = FIRST_CENTRE_PITCH;
    int m_upperPercent = 60;
    // The piano roll (in the inner view port) and the staff lane.
    CPianoLane m_pianoLane;
    CPianoViewport m_pianoView;
    CStaffLane m_staffLane;
    // The data lane below the splitter.
    CDataLane m_dataLane;
    // Not owned; set by the container.
    CGraphicInfo* m_pInfo = nullptr;
    CGraphicViewPort* m_pViewPort = nullptr;
    juce::Component* m_pHeader = nullptr;

private:
    // The row height of the piano roll (14 without an info bar).
    int RowHeight() const;
    bool IsPianoRoll() const;
};
