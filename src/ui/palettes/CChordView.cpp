#include "ui/palettes/CChordView.h"

#include "items/CGuitarFrame.h"

// An empty grid of fifty-pixel cells.
CChordView::CChordView() = default;

CChordView::~CChordView() = default;

// Four columns, three pixels in from the box.
juce::Rectangle<int> CChordView::GetCellRect (int cell) const
{
    const int columns = m_gridColumns > 0 ? m_gridColumns : GRID_COLUMNS;
    return { (cell % columns) * m_cellPixels + 3, (cell / columns) * m_cellPixels + 3, m_cellPixels - 1, m_cellPixels - 1 };
}

// The first of the twenty cells that holds the point.
int CChordView::FindCell (juce::Point<int> point) const
{
    for (int i = 0; i < NUM_CELLS; ++i)
        if (GetCellRect (i).contains (point))
            return i;
    return -1;
}

// The match of a filled cell.
int CChordView::GetCellFrame (int cell) const
{
    if (cell < 0 || cell >= m_matchCount || cell >= static_cast<int> (m_matchIndices.size()))
        return -1;
    return m_matchIndices[static_cast<std::size_t> (cell)];
}

void CChordView::DrawGrid (juce::Graphics& g) { juce::ignoreUnused (g); }

bool CChordView::EditLibraryFrame (int libraryIndex, juce::Rectangle<int> cellRect)
{
    juce::ignoreUnused (libraryIndex, cellRect);
    return false;
}

void CChordView::paint (juce::Graphics& g) { DrawGrid (g); }
void CChordView::mouseDown (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
void CChordView::mouseDrag (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
void CChordView::mouseUp (const juce::MouseEvent& event) { juce::ignoreUnused (event); }
bool CChordView::isInterestedInDragSource (const SourceDetails& details) { return details.description.toString() == "FrameDrop"; }
void CChordView::itemDropped (const SourceDetails& details) { juce::ignoreUnused (details); }
void CChordView::MakeDefaultFrame (CGuitarFrame& frame) const { frame.InitNew(); }
void CChordView::LoadDragPane (int cell) { juce::ignoreUnused (cell); }
void CChordView::EditCell (int cell) { juce::ignoreUnused (cell); }
void CChordView::RemoveCellFrame() {}
void CChordView::FinishChoice() {}
