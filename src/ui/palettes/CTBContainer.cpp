#include "ui/palettes/CTBContainer.h"

#include "prefs/TPrefs.h"
#include "render/UiNameTables.h"
#include "ui/controls/ControlColours.h"
#include "ui/palettes/CSymbolPanel.h"
#include "ui/palettes/CToolBox.h"

// The kept top lies in 0..m_maxY (0 when the page is too short for any).
void CTBContainer::CConstrain::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>&,
                                            const juce::Rectangle<int>&, bool, bool, bool, bool)
{
    bounds.setY (juce::jlimit (0, juce::jmax (0, m_maxY), bounds.getY()));
}

// Open, not dragging, holding nothing yet; the title bar and inset of every
// section, no inner panel, and no keyboard focus from a click.
CTBContainer::CTBContainer()
{
    m_titleHeight = TITLE_HEIGHT;
    m_inset = INSET;
    m_bInnerPanel = false;
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

// The old box is let go first, so that a box moving between sections is
// never a child of two.
void CTBContainer::SetKind (int kind)
{
    removeAllChildren();
    m_kind = kind;

    auto* page = GetPage();
    CToolBox* box = page != nullptr ? page->GetBox (kind) : nullptr;

    if (box == nullptr)
    {
        SetTitle ({});
        return;
    }

    addChildComponent (box);
    box->setVisible (true);
    UpdateSize();
    SetTitle (FindToolBoxInfo (kind).name);
}

// The box's own layout gives its size (cell size times columns and rows);
// one extra pixel of width leaves room for its right grid line.
void CTBContainer::UpdateSize()
{
    CToolBox* box = GetBox();

    if (box == nullptr)
        return;

    const auto boxBounds = box->Layout();
    const int w = boxBounds.getWidth(), h = boxBounds.getHeight();

    box->setVisible (m_bOpen);
    box->setBounds (m_inset, m_titleHeight, w + 1, h);

    const int height = m_bOpen ? h + m_inset + m_titleHeight + 1 : m_titleHeight + 1;
    setSize (w + 2 * m_inset + 2, height);
}

// The box is the section's only child while it holds one.
CToolBox* CTBContainer::GetBox() const
{
    auto* page = GetPage();
    CToolBox* box = page != nullptr ? page->GetBox (m_kind) : nullptr;
    return box != nullptr && box->getParentComponent() == this ? box : nullptr;
}

// The strip at the title bar's right end.
bool CTBContainer::InOpenCloseArea (int x) const
{
    return x > getWidth() - OPEN_CLOSE_WIDTH;
}

// The mixer never becomes the current box (the page refuses it).
void CTBContainer::mouseDown (const juce::MouseEvent& event)
{
    m_bDragging = false;
    m_dragger.startDraggingComponent (this, event);

    if (InOpenCloseArea (event.x))
        return;

    if (auto* page = GetPage())
        page->MakeBoxCurrent (m_kind);
}

// The drag starts only past DRAG_START pixels, so that a click never
// shifts a section; once started the section rides above the others.
void CTBContainer::mouseDrag (const juce::MouseEvent& event)
{
    auto* page = GetPage();

    if (page == nullptr)
        return;

    if (! m_bDragging)
    {
        if (event.getDistanceFromDragStart() <= DRAG_START)
            return;
        m_bDragging = true;
        toFront (false);
    }

    m_constrain.m_maxY = page->getHeight() - PAGE_BOTTOM_GAP;
    m_dragger.dragComponent (this, event, &m_constrain);
}

// A drag let go near its start puts the section back where the layout has
// it and stores nothing; a click on an open section outside the mark
// changes nothing.
void CTBContainer::mouseUp (const juce::MouseEvent& event)
{
    auto* page = GetPage();

    if (page == nullptr)
        return;

    if (m_bDragging)
    {
        m_bDragging = false;

        if (event.getDistanceFromDragStart() < DROP_MIN)
        {
            page->Layout();
            return;
        }

        m_dragger.dragComponent (this, event, &m_constrain);
        page->MoveSection (*this, getY());
        page->StoreLayoutInScore();
        return;
    }

    if (InOpenCloseArea (event.x))
        m_bOpen = ! m_bOpen;
    else if (! m_bOpen)
        m_bOpen = true;
    else
        return;

    RelayoutAndStore();
}

// The mark keeps its own meaning: two clicks there toggle twice.
void CTBContainer::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (InOpenCloseArea (event.x) || ! m_bOpen)
        return;

    m_bOpen = false;
    RelayoutAndStore();
}

// Closed: a square outline; open: a bar, like a minus sign. Both at half
// strength in the theme's section mark colour.
void CTBContainer::paint (juce::Graphics& g)
{
    CSectionPane::paint (g);

    const int w = getWidth();
    g.setColour (AlphaOf (juce::Colour (gPrefs.m_theme.sectionMarkC), 0.5f));

    if (m_bOpen)
        g.drawLine (static_cast<float> (w - 16), 11.0f, static_cast<float> (w - 8), 11.0f, 2.0f);
    else
        g.drawRect (juce::Rectangle<float> (static_cast<float> (w - 16), 7.0f, 8.0f, 8.0f), 2.0f);
}

// The nearest symbol page above the section.
CSymbolPanel* CTBContainer::GetPage() const
{
    return findParentComponentOfClass<CSymbolPanel>();
}

// The page's layout follows the open state, and the score keeps it.
void CTBContainer::RelayoutAndStore()
{
    if (auto* page = GetPage())
    {
        page->Layout();
        page->StoreLayoutInScore();
    }
}
