/*
 * Paints the corner above the track list, with a heading for each marker row on show, and offers
 * the menu that switches those rows and sets the track height. One table ties each row's global
 * flag to its texts, and the menu, the choice and the painting index it in the same order. Menu
 * and Ctrl clicks end in ApplyMenuChoice, which either changes flags, repaints and calls
 * m_rowsChanged, or passes a height to the list. The add box exists where paint last put it, so
 * the mouse handlers depend on an earlier paint.
 */
#include "ui/graphic/CTrackListHeader.h"

#include "commands/PanelItemCommands.h"
#include "model/score/CScore.h"
#include "prefs/TPrefs.h"
#include "ui/graphic/CTrackDataHeader.h"
#include "ui/graphic/CTrackList.h"
#include "ui/palettes/ToolMenus.h"

namespace
{
    // The row flags in the rows' order, with their headings and menu texts.
    struct TlhRow
    {
        // Points at the global flag itself, so menu and painting read its present value and a
        // choice flips it in place.
        bool* shown;
        const char* heading;
        const char* menuText;
    };

    // The position is part of the meaning: entry r answers to menu id MENU_MARKERS + r, and entry
    // 0 carries the add box. A further row also needs the loops that stop at 5 and the
    // MENU_REPEATS limit extended.
    const TlhRow TLH_ROWS[] = { { &gShowMarkers, "Markers", "Show Markers" },
                                { &gShowTempoMarkings, "Tempo Markings", "Show Tempo Markings" },
                                { &gShowTimeSignatures, "Time Signatures", "Show Time Signatures" },
                                { &gShowKeySignatures, "Key Signatures", "Show Key Signatures" },
                                { &gShowRepeats, "Repeats", "Show Repeats" } };

    // Each height doubles as its menu id, so it must stay within the 20 to 80 that ApplyMenuChoice
    // accepts and apart from the MENU_ ids, which are tested first.
    constexpr int TLH_HEIGHTS[] = { 20, 30, 40, 50, 60, 70, 80 };
}

// See the header.
CTrackListHeader::CTrackListHeader()
{
    setName ("Track List Header");
}

// See the header.
juce::PopupMenu CTrackListHeader::MakeMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (MENU_SHOW_ALL, "Show All Markers");
    menu.addItem (MENU_HIDE_ALL, "Hide All Markers");
    menu.addSeparator();
    for (int r = 0; r < 5; ++r)
        menu.addItem (MENU_MARKERS + r, TLH_ROWS[r].menuText, true, *TLH_ROWS[r].shown);
    menu.addSeparator();
    // Without a list the 0 matches no entry and nothing is ticked; the same goes for a height
    // outside the table, such as the list's initial 44.
    const int rowHeight = m_pList != nullptr ? m_pList->m_rowHeight : 0;
    for (int height : TLH_HEIGHTS)
        menu.addItem (height, "Set Track Height (" + juce::String (height) + ")", true, rowHeight == height);
    return menu;
}

// See the header.
void CTrackListHeader::ApplyMenuChoice (int id)
{
    if (id == MENU_SHOW_ALL || id == MENU_HIDE_ALL)
        CTrackDataHeader::SetAllRows (id == MENU_SHOW_ALL);
    else if (id >= MENU_MARKERS && id <= MENU_REPEATS)
        *TLH_ROWS[id - MENU_MARKERS].shown = ! *TLH_ROWS[id - MENU_MARKERS].shown;
    else if (id >= 20 && id <= 80)
    {
        if (m_pList != nullptr)
            m_pList->SetTrackHeight (id);
        // No row flag changed, so the repaint and the m_rowsChanged call below are skipped.
        return;
    }
    else
        return;
    repaint();
    if (m_rowsChanged)
        m_rowsChanged();
}

// The add box tells what it does.
void CTrackListHeader::mouseMove (const juce::MouseEvent& event)
{
    // While the marker row is hidden the box is empty and contains no point, so the tip is cleared
    // everywhere.
    setTooltip (m_addHitPoint.contains (event.getPosition()) ? "Add Hit Point" : "");
}

// The add box sets a hit point at the cursor's time; the arrow's corner
// opens the menu (with Ctrl every row shown, with Ctrl and Shift hidden).
void CTrackListHeader::mouseDown (const juce::MouseEvent& event)
{
    if (gScore == nullptr)
        return;
    if (m_addHitPoint.contains (event.getPosition()))
    {
        // The cursor belongs to the current score, which may be a part, but its measure and clock
        // are turned into a time by the main score. The cast drops any fraction of a clock.
        CScore& main = *gScore->GetMainScore();
        const TScoreContext& context = gScore->GetContext();
        SetHitPoint (main.GetClockTime (context.m_measure, static_cast<int> (context.m_clock)));
        repaint();
        if (m_rowsChanged)
            m_rowsChanged();
        return;
    }
    // In a header 200 wide the corner that passes is x 186 to 199 and y 0 to 14, a little larger
    // than the arrow painted in it.
    if (event.x <= getWidth() - 15 || event.y > 14)
        return;
    if (event.mods.isCtrlDown())
    {
        // Ctrl goes straight to the choice without opening the menu, through the same path, so the
        // repaint and the owner's call follow here too.
        ApplyMenuChoice (event.mods.isShiftDown() ? MENU_HIDE_ALL : MENU_SHOW_ALL);
        return;
    }
    // An id in none of the ranges is ignored by ApplyMenuChoice, so a result that names no item
    // changes nothing.
    ApplyMenuChoice (RunToolMenu (MakeMenu()));
}

// The bands, the title with its arrow and the headings of the shown rows.
void CTrackListHeader::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const juce::Colour header (gPrefs.m_theme.menuBackC);
    g.fillAll (juce::Colour (gPrefs.m_theme.viewBackC).darker (0.1f));
    g.setGradientFill (juce::ColourGradient (header, 0.0f, 0.0f, header.darker (0.3f), 0.0f, 20.0f, false));
    g.fillRect (0, 0, w, 20);
    // The gradient runs from y -10 to 40 but fills only 20 to 40, so the band begins 60 percent of
    // the way from the brighter shade to the plain one.
    g.setGradientFill (juce::ColourGradient (header.brighter (0.4f), 0.0f, -10.0f, header, 0.0f, 40.0f, false));
    g.fillRect (0, 20, w, 20);
    g.setColour (juce::Colours::black);
    g.fillRect (0, 19, w - 1, 1);
    g.fillRect (0, h - 1, w, 1);
    g.setColour (juce::Colours::grey.darker (0.25f));
    g.fillRect (w - 1, 20, 1, h - 20);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.setFont (juce::Font (12.0f, juce::Font::bold));
    g.drawText ("Tracks", 0, 6, w, 14, juce::Justification::centred);
    juce::Path arrow;
    arrow.addTriangle (static_cast<float> (w - 10), 8.0f, static_cast<float> (w), 8.0f, static_cast<float> (w - 5), 14.0f);
    g.setColour (header.darker (0.25f));
    g.fillPath (arrow);
    g.setColour (juce::Colours::grey.darker (0.5f).withAlpha (0.75f));
    g.fillRect (0, 40, w, 1);

    // Cleared before the rows are walked, or a hidden marker row would leave its old box open to
    // clicks.
    m_addHitPoint = {};
    int top = 46;
    g.setFont (juce::Font (12.0f));
    for (int r = 0; r < 5; ++r)
    {
        // A hidden row takes no space: with the first two off, "Time Signatures" moves up to y 46.
        if (! *TLH_ROWS[r].shown)
            continue;
        g.setColour (juce::Colour (0xffb0b0b0));
        g.drawSingleLineText (TLH_ROWS[r].heading, 4, top + 10);
        g.setColour (juce::Colours::black);
        g.fillRect (0, top + 15, w, 1);
        g.setColour (juce::Colours::grey.darker (0.5f).withAlpha (0.75f));
        g.fillRect (0, top + 16, w, 1);
        if (r == 0)
        {
            // Kept for mouseMove and mouseDown. At a width of 200 it covers x 185 to 196, and in
            // the first row y 46 to 57.
            m_addHitPoint = { w - 15, top, 12, 12 };
            g.setColour (juce::Colours::darkgrey);
            g.fillRect (m_addHitPoint);
            g.setColour (juce::Colours::silver);
            g.drawSingleLineText ("+", w - 12, top + 10);
        }
        // The step is the constant of CTrackDataHeader, so a change there moves these headings as
        // well.
        top += CTrackDataHeader::ROW_HEIGHT;
    }
}
