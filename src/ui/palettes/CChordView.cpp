#include "ui/palettes/CChordView.h"

#include "commands/CommandLinks.h"
#include "items/CGuitarFrame.h"
#include "items/CGuitarLib.h"
#include "items/ChordRecognition.h"
#include "model/items/ItemTypes.h"
#include "prefs/ChordTunings.h"
#include "prefs/TPrefs.h"
#include "tasks/edit/EditChordFrame.h"
#include "ui/palettes/CChordPanel.h"
#include "ui/palettes/CChordPanelArtist.h"
#include "ui/palettes/CDragFrame.h"
#include "ui/palettes/CToolBox.h"
#include "ui/palettes/ToolMenus.h"

#include <algorithm>
#include <cstring>

namespace
{
    const juce::String GRID_DROP_DESCRIPTION ("FrameDrop");
    constexpr int GRID_BEVEL = 3;
    // The separators start two pixels in, where the cells' frames begin.
    constexpr int GRID_LINE_START = 2;
    // The frames stand this far above their cell's bottom.
    constexpr int GRID_FRAME_BOTTOM = 10;
    // The chosen default frame's cell, when the chord has no library frame.
    constexpr juce::uint32 GRID_DEFAULT_CHOSEN = 0xffd3d3d3;
}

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

// The match of a filled cell; the match list is trusted only as far as
// both its count and its size reach.
int CChordView::GetCellFrame (int cell) const
{
    if (cell < 0 || cell >= m_matchCount || cell >= static_cast<int> (m_matchIndices.size()))
        return -1;
    return m_matchIndices[static_cast<std::size_t> (cell)];
}

// A bevel, then three vertical and four horizontal one-pixel lines.
void CChordView::DrawGrid (juce::Graphics& g)
{
    const TTheme& theme = gPrefs.m_theme;
    juce::LookAndFeel_V2::drawBevel (g, 0, 0, getWidth(), getHeight(), GRID_BEVEL, juce::Colour (theme.sectionC3),
                                     juce::Colour (theme.sectionFrameC), true, true);
    g.setColour (juce::Colour (theme.sectionFrameC));
    for (int k = 1; k < m_gridColumns; ++k)
        g.fillRect (GRID_LINE_START + k * m_cellPixels, 0, 1, getHeight());
    for (int k = 1; k < NUM_CELLS / GRID_COLUMNS; ++k)
        g.fillRect (0, GRID_LINE_START + k * m_cellPixels, getWidth(), 1);
}

// The chord's frames (or its default frame) cell by cell, the chosen one
// highlighted; the settings' shown frames and large chords do not apply.
void CChordView::paint (juce::Graphics& g)
{
    const TTheme& theme = gPrefs.m_theme;
    g.fillAll (juce::Colour (theme.sectionBackC));
    DrawGrid (g);

    CChordPanelArtist artist (g, true, true);
    const int size = GetChordFrameSize();
    const juce::Rectangle<int> area = g.getClipBounds();
    const int shown = std::min (m_matchCount, NUM_CELLS);
    for (int i = 0; i < shown; ++i)
    {
        const juce::Rectangle<int> cell = GetCellRect (i);
        const CGuitarFrame* entry = gGuitarLib.GetChord (GetCellFrame (i));
        if (entry == nullptr || ! cell.intersects (area))
            continue;
        CGuitarFrame frame = *entry;
        frame.m_alwaysShow = 1;
        if (i == m_chosenFrame)
        {
            g.setColour (juce::Colour (theme.accentC));
            g.fillRect (cell);
        }
        artist.DrawFrame (frame, { cell.getCentreX() - GetFretNumberRoom (frame), cell.getBottom() - GRID_FRAME_BOTTOM }, size,
                          false, juce::Colour (theme.chordTextC));
    }

    if (m_matchCount == 0)
    {
        const juce::Rectangle<int> cell = GetCellRect (0);
        CGuitarFrame frame;
        MakeDefaultFrame (frame);
        frame.m_alwaysShow = 1;
        if (m_chosenFrame == 0)
        {
            g.setColour (juce::Colour (GRID_DEFAULT_CHOSEN));
            g.fillRect (cell);
        }
        artist.DrawFrame (frame, { cell.getCentreX(), cell.getBottom() - GRID_FRAME_BOTTOM }, size, false, juce::Colours::black);
    }

    if (! isEnabled())
        CToolBox::DimWaitingCell (g, getLocalBounds().toFloat());
}

// The cell chosen; then its menu, its editor, or the drag pane loaded;
// then the page follows the choice. Nothing while the grid is disabled.
void CChordView::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    if (gDragFramePane != nullptr)
    {
        gDragFramePane->setVisible (false);
        gDragFramePane->Unload();
    }
    const int cell = FindCell (event.getPosition());
    if (cell < 0)
        return;
    m_chosenFrame = cell;
    gCurChordIndex = GetCellFrame (cell);

    if (event.mods.isPopupMenu() && gCurChordIndex >= 0)
    {
        juce::PopupMenu menu;
        menu.addItem (EDIT_FRAME_ITEM, juce::translate ("Edit Frame"), gCommandLinks.editChordFrame && HasChordFrameDialog());
        menu.addItem (REMOVE_FRAME_ITEM, juce::translate ("Remove Frame"));
        const int chosen = RunToolMenu (menu);
        if (chosen == 0)
            return;
        if (chosen == EDIT_FRAME_ITEM)
            EditCell (cell);
        else if (chosen == REMOVE_FRAME_ITEM && RemoveCellFrame())
        {
            FinishChoice (false);
            return;
        }
    }
    else if (event.getNumberOfClicks() >= 2)
        EditCell (cell);
    else
        LoadDragPane (cell);
    FinishChoice (true);
}

// The frame dragged out once the mouse is far enough from the press.
void CChordView::mouseDrag (const juce::MouseEvent& event)
{
    if (gDragFramePane != nullptr && isEnabled())
        gDragFramePane->FollowDrag (*this, *this, event);
}

// The drag pane put away.
void CChordView::mouseUp (const juce::MouseEvent&)
{
    if (gDragFramePane != nullptr)
        gDragFramePane->EndDrag (*this);
}

// Only chord frames.
bool CChordView::isInterestedInDragSource (const SourceDetails& details)
{
    return details.description.toString() == GRID_DROP_DESCRIPTION;
}

// A frame of this grid dropped on another filled cell takes that frame's
// place in the library. A drag from anywhere else (the chord box), or with
// no frame of the chord chosen, moves nothing: the chosen position would
// name no frame of this chord.
void CChordView::itemDropped (const SourceDetails& details)
{
    if (gDragFramePane == nullptr || details.sourceComponent.get() != gDragFramePane.get()
        || ! gDragFramePane->StartedIn (*this))
        return;
    const int target = FindCell (details.localPosition.toInt());
    const int to = GetCellFrame (target);
    const int from = GetCellFrame (m_chosenFrame);
    if (to < 0 || from < 0)
        return;
    gGuitarLib.MoveChord (from, to);
    if (gChordPanel != nullptr)
        gChordPanel->RefreshMatches (false);
    repaint();
}

// Accepted edits lose the factory mark; the user library is written only
// when a byte of the frame changed.
bool CChordView::EditLibraryFrame (int libraryIndex, juce::Rectangle<int> cellRect)
{
    const CGuitarFrame* entry = gGuitarLib.GetChord (libraryIndex);
    if (entry == nullptr || ! gCommandLinks.editChordFrame)
        return false;
    const CGuitarFrame kept = *entry;
    CGuitarFrame edited = kept;
    if (! gCommandLinks.editChordFrame (nullptr, edited, localAreaToGlobal (cellRect)))
        return false;

    edited.SetFactoryChord (false);
    // The editor may have run the message loop: the entry is found again.
    if (! gGuitarLib.ReplaceChord (libraryIndex, edited))
        return false;
    if (m_chosenFrame >= m_matchCount)
    {
        m_chosenFrame = m_matchCount;
        gGuitarLib.AddChord (edited);
    }
    if (std::memcmp (static_cast<const void*> (&edited), static_cast<const void*> (&kept), CGuitarFrame::RECORD_LENGTH) != 0)
        SaveChordLibrary (gGuitarLib);
    return true;
}

// A cleared record of the page's chord with the tuning's strings.
void CChordView::MakeDefaultFrame (CGuitarFrame& frame) const
{
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.m_tuning = static_cast<std::uint8_t> (m_chordTuning);
    frame.m_root = static_cast<std::uint8_t> (m_chordRoot);
    frame.m_chordType = static_cast<std::uint8_t> (m_chordSuffix);
    frame.m_bass = static_cast<std::uint8_t> (m_chordBass);
    if (const TChordTuning* tuning = GetChordTuning (m_chordTuning))
        frame.m_numStrings = static_cast<std::uint8_t> (std::clamp<int> (tuning->numStrings, 0, CGuitarFrame::MAX_STRINGS));
}

// The pane at the cell; a filled cell's frame in it, an empty cell leaves
// it carrying nothing.
void CChordView::LoadDragPane (int cell)
{
    if (gDragFramePane == nullptr)
        return;
    gDragFramePane->setBounds (GetCellRect (cell));
    if (const CGuitarFrame* entry = gGuitarLib.GetChord (GetCellFrame (cell)))
        gDragFramePane->LoadFrame (*entry);
}

// An empty cell edits a new default frame of the current chord, added to
// the library when accepted; a filled cell edits its library frame.
void CChordView::EditCell (int cell)
{
    const int index = GetCellFrame (cell);
    if (index >= 0)
    {
        EditLibraryFrame (index, GetCellRect (cell));
        return;
    }
    if (! gCommandLinks.editChordFrame)
        return;
    CGuitarFrame frame;
    frame.Init (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH);
    frame.InitNew();
    frame.m_tuning = gCurChord.m_tuning;
    frame.m_root = gCurChord.m_root;
    frame.m_chordType = gCurChord.m_chordType;
    frame.m_bass = gCurChord.m_bass;
    frame.m_numStrings = gCurChord.m_numStrings;
    if (! gCommandLinks.editChordFrame (nullptr, frame, localAreaToGlobal (GetCellRect (cell))))
        return;
    if (m_chosenFrame >= m_matchCount)
        m_chosenFrame = m_matchCount;
    gGuitarLib.AddChord (frame);
}

// Factory frames stay. After a removal the chosen position names another
// frame (or none): the page's index is taken again, and the removed index
// is never applied to the score.
bool CChordView::RemoveCellFrame()
{
    const CGuitarFrame* entry = gGuitarLib.GetChord (gCurChordIndex);
    if (entry == nullptr || entry->IsFactoryChord())
        return false;
    CGuitarFrame removed;
    if (! gGuitarLib.RemoveChord (gCurChordIndex, removed))
        return false;
    gCurChordIndex = gChordPanel != nullptr ? gChordPanel->FindChosenFrame() : -1;
    return true;
}

// The matches again, the grid and the page repainted, and the chosen
// library frame applied to the score's selected chord symbol.
void CChordView::FinishChoice (bool applyToScore)
{
    if (gChordPanel != nullptr)
        gChordPanel->RefreshMatches (false);
    repaint();
    if (auto* parent = getParentComponent())
        parent->repaint();
    if (applyToScore && gCurChordIndex != -1 && gChordPanel != nullptr)
        gChordPanel->ApplyChordToSelection (gCurChordIndex);
}
