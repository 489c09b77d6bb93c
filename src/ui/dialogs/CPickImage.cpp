#include "ui/dialogs/CPickImage.h"

#include "prefs/TPrefs.h"
#include "render/BundledResources.h"
#include "render/InstrumentList.h"
#include "render/InstrumentTable.h"
#include "ui/controls/ControlFonts.h"

namespace
{
    constexpr juce::uint32 PICK_IMAGE_GROUND = 0xFFC0C0C0;   // silver, brightened by 0.65
    constexpr juce::uint32 PICK_IMAGE_SHADOW = 0x7F808080;
    constexpr float PICK_IMAGE_CORNER = 5.0f;
    constexpr int PICK_IMAGE_KEYPAD_ENTER = 0x50003;   // the key code of the keypad's Enter
}

// The list is made afresh for every chooser, with its pictures decoded.
CPickImage::CImagePane::CImagePane()
{
    m_pictures = BuildTrackImageList();
    m_images.reserve (m_pictures.size());
    for (const int row : m_pictures)
        m_images.push_back (LoadResourceImage (GetInstrumentImageName (row)));
}

// Rows and columns of 60 pixels from (2, 2).
juce::Rectangle<int> CPickImage::CImagePane::CellBounds (int row, int column)
{
    return { 2 + CELL * column, 2 + CELL * row, CELL, CELL };
}

// Row by row in list order.
juce::Rectangle<int> CPickImage::CImagePane::PictureCell (int n) const
{
    return CellBounds (n / COLUMNS, n % COLUMNS);
}

// With 74 pictures, cell (7, 4).
juce::Rectangle<int> CPickImage::CImagePane::NoneCell() const
{
    const int count = static_cast<int> (m_pictures.size());
    const int column = count / COLUMNS == ROWS - 1 ? count % COLUMNS : 0;
    return CellBounds (ROWS - 1, column);
}

// The first listed cell that holds the point.
int CPickImage::CImagePane::PictureAt (juce::Point<int> point) const
{
    for (int n = 0; n < static_cast<int> (m_pictures.size()); ++n)
        if (PictureCell (n).contains (point))
            return n;
    return -1;
}

// Each picture is centred unscaled in a transparent cell-sized image that
// is drawn through the shadow; the frame marks the selection.
void CPickImage::CImagePane::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (PICK_IMAGE_GROUND).brighter (0.65f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), PICK_IMAGE_CORNER);
    const juce::Colour frame (gPrefs.m_theme.buttonC2);
    g.setColour (frame);

    juce::DropShadowEffect shadow;
    shadow.setShadowProperties (juce::DropShadow (juce::Colour (PICK_IMAGE_SHADOW), 4, { 2, 3 }));

    for (int n = 0; n < static_cast<int> (m_pictures.size()); ++n)
    {
        const auto cell = PictureCell (n);
        if (m_pictures[static_cast<size_t> (n)] == m_selected)
            g.drawRoundedRectangle (cell.toFloat(), PICK_IMAGE_CORNER, 2.0f);

        const juce::Image& picture = m_images[static_cast<size_t> (n)];
        if (! picture.isValid())
            continue;
        juce::Image centred (juce::Image::ARGB, CELL, CELL, true);
        {
            juce::Graphics inCell (centred);
            inCell.drawImageAt (picture, (CELL - picture.getWidth()) / 2, (CELL - picture.getHeight()) / 2);
        }
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (cell.getPosition());
        shadow.applyEffect (centred, g, 1.0f, 1.0f);
    }

    g.setColour (frame);
    const auto none = NoneCell();
    if (m_selected == -1)
        g.drawRoundedRectangle (none.toFloat(), PICK_IMAGE_CORNER, 2.0f);
    g.setFont (InterfaceFont (14.0f));
    g.drawFittedText (TRANS ("None"), none, juce::Justification::centredTop, 1, 0.7f);
}

// Pictures first, then "None"; elsewhere nothing changes.
void CPickImage::CImagePane::mouseDown (const juce::MouseEvent& event)
{
    if (const int n = PictureAt (event.getPosition()); n >= 0)
        m_selected = m_pictures[static_cast<size_t> (n)];
    else if (NoneCell().contains (event.getPosition()))
        m_selected = -1;
    else
        return;
    repaint();
}

// The first press of the double-click has selected the cell.
void CPickImage::CImagePane::mouseUp (const juce::MouseEvent& event)
{
    if (event.getNumberOfClicks() < 2)
        return;
    if (auto* picker = findParentComponentOfClass<CPickImage>())
        picker->Dismiss (1);
}

// The instrument's name of the cell under the pointer.
void CPickImage::CImagePane::mouseMove (const juce::MouseEvent& event)
{
    if (const int n = PictureAt (event.getPosition()); n >= 0)
        setTooltip (GetInstrumentName (m_pictures[static_cast<size_t> (n)]));
}

// 608 x 566 at its place; the grid below the buttons.
CPickImage::CPickImage (int initialIndex)
{
    AddButton (m_done, this, { WIDTH - 76, 24, 70, 20 }, 1, TRANS ("Done"));
    AddButton (m_cancel, this, { WIDTH - 76, 50, 70, 20 }, 1, TRANS ("Cancel"));
    for (auto* button : { &m_done, &m_cancel })
    {
        button->m_bDlgStyle = true;
        button->setWantsKeyboardFocus (true);
        button->toFront (false);
    }
    setBounds (getX(), getY(), WIDTH, HEIGHT);
    setOpaque (false);
    m_pane.m_selected = initialIndex;
    AddChild (&m_pane, 2, 80, 604, 484);
}

// Return and Enter choose, Escape cancels.
bool CPickImage::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return true;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey || code == PICK_IMAGE_KEYPAD_ENTER)
        Dismiss (1);
    else if (code == juce::KeyPress::escapeKey)
        Dismiss (0);
    return true;
}

// Done or Cancel.
void CPickImage::buttonClicked (juce::Button* button)
{
    Dismiss (button == &m_done ? 1 : 0);
}

// The chooser on the stack for one run.
int ChooseTrackImage (int currentIndex, juce::Point<int> screenPoint)
{
    CPickImage picker (currentIndex);
    const int result = picker.ShowAtRect (TRANS ("Choose Track Image"), screenPoint);
    return result <= 0 ? -1 : picker.m_pane.m_selected + 1;
}
