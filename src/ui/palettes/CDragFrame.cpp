#include "ui/palettes/CDragFrame.h"

#include "model/items/ItemTypes.h"
#include "model/score/CScore.h"
#include "notation/DragState.h"
#include "prefs/TPrefs.h"
#include "render/Cursors.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordPanelArtist.h"

std::unique_ptr<CDragFrame> gDragFramePane;

namespace
{
    const juce::String FRAME_DRAG_DESCRIPTION ("FrameDrop");
    // The cursor slots: none while the frame is dragged, the arrow after.
    constexpr int DRAG_FRAME_HIDDEN_CURSOR = 0;
    constexpr int DRAG_FRAME_ARROW_CURSOR = 1;
    // The frame stands this far above the pane's bottom.
    constexpr int DRAG_FRAME_BOTTOM = 10;
}

// A new frame record, hidden, carrying nothing.
CDragFrame::CDragFrame()
{
    m_frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    m_frame.InitNew();
    setVisible (false);
    setInterceptsMouseClicks (false, false);
}

// Through the chord page's drawing, with its name.
void CDragFrame::paint (juce::Graphics& g)
{
    CChordPanelArtist artist (g, false, false);
    CGuitarFrame drawn = m_frame;
    artist.DrawFrame (drawn, { getWidth() / 2 - GetFretNumberRoom (drawn), getHeight() - DRAG_FRAME_BOTTOM }, m_size, true,
                      juce::Colour (gPrefs.m_theme.chordTextC));
}

// The copy in the chord page's spelling.
void CDragFrame::LoadFrame (const CGuitarFrame& frame)
{
    m_frame = frame;
    m_size = GetChordFrameSize();
    m_frame.m_enharmonic = gRootFlat ? 1 : 0;
    m_frame.m_bassEnharmonic = gBassFlat ? 1 : 0;
    m_frame.m_alwaysShow = 0;
    m_hasFrame = true;
}

// The framework's drag needs a mouse button really held: an event made up
// by the program itself moves the pane but starts no drag.
void CDragFrame::FollowDrag (juce::Component& source, juce::DragAndDropContainer& container, const juce::MouseEvent& event)
{
    gShiftDown = event.mods.isShiftDown();
    gAltDown = event.mods.isAltDown();
    gCtrlDown = event.mods.isCtrlDown();
    if (! m_hasFrame || isVisible() || event.getDistanceFromDragStart() <= DRAG_THRESHOLD)
        return;

    source.addAndMakeVisible (this);
    SetCursor (&source, DRAG_FRAME_HIDDEN_CURSOR);
    if (CScore* score = gScore)
        score->m_context.m_pItem = &m_frame;
    m_dragSource = &source;
    if (event.source.isDragging())
        container.startDragging (FRAME_DRAG_DESCRIPTION, this, juce::ScaledImage());
}

// Hidden and out of the source.
void CDragFrame::EndDrag (juce::Component& source)
{
    SetCursor (&source, DRAG_FRAME_ARROW_CURSOR);
    if (! isVisible())
        return;
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
}

// Out of the source it was shown in, and forgetting it.
void CDragFrame::PutAway()
{
    setVisible (false);
    if (auto* parent = getParentComponent())
        parent->removeChildComponent (this);
    m_hasFrame = false;
    m_dragSource = nullptr;
}

// One pane for the whole run.
void MakeDragFramePane()
{
    if (gDragFramePane == nullptr)
        gDragFramePane = std::make_unique<CDragFrame>();
}

// Out of its parent first.
void DeleteDragFramePane()
{
    if (gDragFramePane == nullptr)
        return;
    gDragFramePane->PutAway();
    gDragFramePane.reset();
}

// The one pane stays for the run.
void ResetDragFramePane()
{
    if (gDragFramePane != nullptr)
        gDragFramePane->PutAway();
}

// "LargeTools" draws and drags the frames larger.
int GetChordFrameSize() { return gPrefs.m_largeTools ? CDragFrame::LARGE_SIZE : CDragFrame::NORMAL_SIZE; }

// Room for the fret number left of the frame.
int GetFretNumberRoom (const CGuitarFrame& frame)
{
    constexpr int HIGH_FRET = 8;
    if (frame.m_startFret > HIGH_FRET)
        return 6;
    return frame.m_startFret >= 1 ? 4 : 0;
}
