#include "ui/itemdialogs/CFramePane.h"

#include "items/CGuitarFrame.h"
#include "model/score/CScoreTask.h"
#include "prefs/ChordTunings.h"
#include "render/ChordTables.h"
#include "ui/controls/ControlColours.h"
#include "ui/controls/ControlFonts.h"
#include "ui/palettes/CChordPanelArtist.h"
#include "ui/palettes/ToolMenus.h"

#include <algorithm>
#include <cstring>
#include <limits>

// Kept for the pane's life.
void CFramePane::SetFrame (CGuitarFrame* frame, CScoreTask* task)
{
    m_pFrame = frame;
    m_pTask = task;
    repaint();
}

// The smallest of the three counts.
int CFramePane::StringCount() const
{
    if (m_pFrame == nullptr)
        return 0;
    return std::min ({ static_cast<int> (m_pFrame->m_numStrings), NUM_FINGER_RECTS, CGuitarFrame::MAX_STRINGS });
}

// The grid centred: its bottom numFrets x 10 below the middle, the strings
// centred on it, a 16-pixel rectangle 16 below the grid under each.
void CFramePane::LayOut()
{
    const int frets = m_pFrame != nullptr ? m_pFrame->m_numFrets : 0;
    const int strings = StringCount();
    m_baseY = frets * STRING_SPACING / 2 + getHeight() / 2;
    m_firstStringX = getWidth() / 2 - (strings * STRING_SPACING - STRING_SPACING) / 2;
    for (int j = 0; j < NUM_FINGER_RECTS; ++j)
    {
        const int x = m_firstStringX + 2 + STRING_SPACING * j;
        m_fingerRects[static_cast<std::size_t> (j)] = { x - 8, m_baseY + 16, 16, 16 };
    }
}

// 20 wide from 10 left of the string's line, 20 high from the row above
// the nut down.
juce::Rectangle<int> CFramePane::GetCellRect (int string, int row) const
{
    const int frets = m_pFrame != nullptr ? m_pFrame->m_numFrets : 0;
    const int top = m_baseY - frets * STRING_SPACING - STRING_SPACING;
    return { m_firstStringX + STRING_SPACING * string - STRING_SPACING / 2, top + STRING_SPACING * row, STRING_SPACING,
             STRING_SPACING };
}

// The frame's own drawing at four times its size; what the drawing must
// not show here is put back afterwards.
void CFramePane::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (BACKGROUND));
    g.fillRoundedRectangle (bounds, 2.0f);
    g.setColour (ThemeColour (TThemeRole::sectionOutline));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f, 1.0f);
    if (m_pFrame == nullptr)
        return;
    LayOut();
    CGuitarFrame& frame = *m_pFrame;

    const std::uint8_t alwaysShow = frame.m_alwaysShow;
    std::int8_t fingers[CGuitarFrame::MAX_STRINGS];
    std::memcpy (fingers, frame.m_fingerPos, sizeof (fingers));
    frame.m_alwaysShow = 1;
    std::memset (frame.m_fingerPos, 0, sizeof (frame.m_fingerPos));
    {
        CChordPanelArtist artist (g, false, true);
        artist.DrawFrame (frame, { getWidth() / 2, m_baseY }, DRAW_PERCENT, false, juce::Colours::black);
    }
    std::memcpy (frame.m_fingerPos, fingers, sizeof (fingers));
    frame.m_alwaysShow = alwaysShow;

    g.setFont (InterfaceFont (13.0f, juce::Font::bold));
    for (int j = 0; j < StringCount(); ++j)
    {
        const juce::Rectangle<int> box = m_fingerRects[static_cast<std::size_t> (j)];
        g.setColour (AlphaOf (ThemeColour (TThemeRole::sectionOutline), 0.4f));
        g.fillRect (box);
        const int finger = frame.m_fingerPos[j];
        if (finger < 1 || finger > CGuitarFrame::THUMB)
            continue;
        g.setColour (juce::Colours::black);
        const juce::String text = finger == CGuitarFrame::THUMB ? juce::String ("T") : juce::String (finger - 1);
        g.drawText (text, box, juce::Justification::centred, false);
    }
}

// The fingering rectangles first, then the grid's rows; anything else is
// left alone.
void CFramePane::mouseDown (const juce::MouseEvent& event)
{
    if (m_pFrame == nullptr)
        return;
    LayOut();
    const juce::Point<int> at = event.getPosition();
    const int strings = StringCount();
    for (int i = 0; i < strings; ++i)
    {
        if (m_fingerRects[static_cast<std::size_t> (i)].contains (at))
        {
            ChooseFinger (i);
            return;
        }
        const juce::Rectangle<int> topCell = GetCellRect (i, 0);
        if (at.x < topCell.getX() || at.x >= topCell.getRight())
            continue;
        const int below = at.y - topCell.getY();
        if (below < 0)
            return;
        const int row = below / STRING_SPACING;
        // A fret row beyond the frame's rows, or beyond what a fret byte holds.
        if (row > m_pFrame->m_numFrets || row > std::numeric_limits<std::int8_t>::max())
            return;
        PressCell (i, row, event.mods.isShiftDown());
        return;
    }
}

// The menu through the program's menu runner, the current finger ticked.
void CFramePane::ChooseFinger (int string)
{
    const int current = m_pFrame->m_fingerPos[string];
    juce::PopupMenu menu;
    const char* const names[NUM_FINGER_CHOICES] = { "None", "0", "1", "2", "3", "4", "T" };
    for (int id = 1; id <= NUM_FINGER_CHOICES; ++id)
        menu.addItem (id, id == 1 ? TRANS (names[0]) : juce::String (names[id - 1]), true, current == id - 1);
    const int chosen = RunToolMenu (menu);
    if (chosen < 1 || chosen > NUM_FINGER_CHOICES || m_pFrame == nullptr)
        return;
    m_pFrame->m_fingerPos[string] = static_cast<std::int8_t> (chosen - 1);
    Changed();
}

// The frets and barres are stored from the last string drawn.
void CFramePane::PressCell (int string, int row, bool shift)
{
    CGuitarFrame& frame = *m_pFrame;
    const int stored = StringCount() - string - 1;
    std::int8_t& fret = frame.m_fretPos[stored];
    if (row == 0)
        fret = static_cast<std::int8_t> (fret == OPEN ? MUTED : (fret == MUTED ? NOT_PLAYED : OPEN));
    else
        fret = static_cast<std::int8_t> (row);
    frame.m_barre[stored] = static_cast<std::int8_t> (shift && row > 0 ? row : 0);
    // A fingering of a known tuning is identified again as the library
    // identifies its chords.
    if (GetChordTuning (frame.m_tuning) != nullptr)
        frame.m_uniqueID = static_cast<std::int16_t> (gChordSuffixes[static_cast<std::size_t> (frame.m_chordType % NUM_CHORD_SUFFIXES)].intervals);
    Changed();
}

// See the header.
void CFramePane::Changed()
{
    repaint();
    if (m_pTask != nullptr)
        m_pTask->FinishTask();
}
