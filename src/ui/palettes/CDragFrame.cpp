#include "ui/palettes/CDragFrame.h"

#include "model/items/ItemTypes.h"

std::unique_ptr<CDragFrame> gDragFramePane;

// A new frame record, hidden.
CDragFrame::CDragFrame()
{
    m_frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    m_frame.InitNew();
    setVisible (false);
}

void CDragFrame::paint (juce::Graphics& g) { juce::ignoreUnused (g); }
void CDragFrame::LoadFrame (const CGuitarFrame& frame) { m_frame = frame; }

// One pane for the whole run.
void MakeDragFramePane()
{
    if (gDragFramePane == nullptr)
        gDragFramePane = std::make_unique<CDragFrame>();
}

// Out of its parent and hidden.
void ReleaseDragFramePane()
{
    if (gDragFramePane == nullptr)
        return;
    gDragFramePane->setVisible (false);
    if (auto* parent = gDragFramePane->getParentComponent())
        parent->removeChildComponent (gDragFramePane.get());
}

int GetChordFrameSize() { return CDragFrame::NORMAL_SIZE; }

// Room for the fret number left of the frame.
int GetFretNumberRoom (const CGuitarFrame& frame)
{
    if (frame.m_startFret > 8)
        return 6;
    return frame.m_startFret >= 1 ? 4 : 0;
}
