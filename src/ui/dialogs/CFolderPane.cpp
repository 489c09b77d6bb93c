/*
 * Draws a folder tree as a flat list and reports left clicks on its rows. Each row is an XML
 * element reached through m_pRows, whose "level", "isFolder" and "name" attributes decide the
 * picture; GetLevel also looks at the following row to find where a branch ends. The elements
 * belong to someone else, so painting and clicking check the pointer and the row first.
 */
#include "ui/dialogs/CFolderPane.h"

#include "prefs/TPrefs.h"

namespace
{
    constexpr juce::uint32 FOLDER_MARK_GREY = 0xFFD3D3D3;
}

// The list's own scroll-bar look.
CFolderPane::CFolderPane()
{
    setLookAndFeel (&m_scrollLF);
}

// The look released before the list goes.
CFolderPane::~CFolderPane()
{
    setLookAndFeel (nullptr);
}

// The "level" attribute of the row's element.
int CFolderPane::GetLevel (int row) const
{
    if (m_pRows == nullptr || row < 0 || row >= m_pRows->size())
        return 0;
    return (*m_pRows)[row]->getIntAttribute ("level", 0);
}

// Indent 8 per level plus 4; folders with sub-folders get a filled square.
void CFolderPane::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (m_pRows == nullptr || row < 0 || row >= m_pRows->size())
        return;
    const juce::XmlElement& element = *(*m_pRows)[row];
    const int level = GetLevel (row);
    // Level 0 starts at x 4, level 2 at 20.
    const int indent = 8 * level + 4;
    const bool hasFolders = element.getIntAttribute ("isFolder", 0) != 0;

    g.setColour (juce::Colour (FOLDER_MARK_GREY));
    if (hasFolders)
    {
        g.fillRect (indent + 1, height - 10, 7, 7);
        g.fillRect (indent + 2, height / 2 + 1, 8, 1);
    }
    else
        g.fillRect (indent + 4, height / 2 + 1, 6, 1);

    if (selected)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (gPrefs.m_theme.accentC), 0.0f,
                                                           juce::Colour (gPrefs.m_theme.panelBackC),
                                                           static_cast<float> (height)));
        // Starts to the right of the row's own connector at 8 * level + 8, so the highlight covers
        // no connector.
        g.fillRect (indent + 8, 0, width - indent - 8, height);
    }

    g.setColour (juce::Colours::white);
    g.drawText (element.getStringAttribute ("name"), indent + 11, 0, width - indent - 11, height - 1,
                juce::Justification::centredLeft, true);

    // A branch ends where the next row is shallower, or at the end of the list.
    const bool lastOfLevel = row + 1 >= m_pRows->size() || GetLevel (row + 1) < level;
    // One vertical line per level down to the row's own: level 2 draws at x 8, 16 and 24. The
    // row's own line stops near the middle when its branch ends, at 12 in a plain row 20 high.
    for (int k = 0; k <= level; ++k)
    {
        // The first row has nothing above it to connect to.
        const int top = row == 0 ? 8 : 0;
        int bottom = height;
        if (k == level && lastOfLevel)
            bottom = height / 2 + (hasFolders ? 4 : 2);
        if (bottom > top)
            g.fillRect (8 + 8 * k, top, 1, bottom - top);
    }
}

// Left clicks on rows that exist.
void CFolderPane::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu() || m_pRows == nullptr || row < 0 || row >= m_pRows->size())
        return;
    if (onFolderClicked)
        onFolderClicked (row);
}
