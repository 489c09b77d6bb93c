#include "ui/palettes/CSymbolPanel.h"

#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "render/UiNameTables.h"
#include "ui/palettes/CDrumTools.h"
#include "ui/palettes/CGrafTools.h"
#include "ui/palettes/CGroupTools.h"
#include "ui/palettes/CGuitarTools.h"
#include "ui/palettes/CHeadTools.h"
#include "ui/palettes/CJazzTools.h"
#include "ui/palettes/CMixerTools.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/CToolPanel.h"
#include "platform/AsciiCase.h"

#include <algorithm>
#include <vector>

CSymbolPanel* gSymbolPanel = nullptr;
int gSymbolScroll = 0;

// The boxes first (the sections hold them), then the sections in the kinds
// table's order with the first four open; published when it is the first
// page.
CSymbolPanel::CSymbolPanel()
{
    setName ("CSymbolPanel");

    jassert (GetToolBoxInfos().size() == m_sections.size());

    for (const auto& row : GetToolBoxInfos())
        m_boxes[static_cast<size_t> (row.kind)] = MakeBox (row.kind);

    if (gSymbolPanel == nullptr)
        gSymbolPanel = this;

    for (const auto& row : GetToolBoxInfos())
        GetBox (row.kind)->InitBox ({ SECTION_LEFT, SECTION_LEFT }, row.kind, row.cells, BOX_COLUMNS, row.startCell);

    if (gSymbolPanel == this)
        InstallPaletteNoteTools (GetNoteBox());

    for (auto& section : m_sections)
        addAndMakeVisible (section);

    ResetOrder();
    Layout();
}

// Unpublished when it was published.
CSymbolPanel::~CSymbolPanel()
{
    if (gSymbolPanel == this)
        gSymbolPanel = nullptr;
}

// Boxes are kept by kind.
CToolBox* CSymbolPanel::GetBox (int kind) const
{
    if (kind < 0 || kind >= NUM_SECTIONS)
        return nullptr;
    return m_boxes[static_cast<size_t> (kind)].get();
}

// The note box is made as its own class.
CNoteTools* CSymbolPanel::GetNoteBox() const
{
    return static_cast<CNoteTools*> (GetBox (NOTE_KIND));
}

// Marking and publishing happen only for a section that holds the kind.
CToolBox* CSymbolPanel::FindBox (int kind)
{
    if (kind == MIXER_KIND)
        return nullptr;

    for (auto& section : m_sections)
        if (section.m_kind == kind)
        {
            CToolBox* box = GetBox (kind);
            if (box == nullptr)
                return nullptr;
            MarkSection (kind);
            box->PublishTool();
            return box;
        }

    return nullptr;
}

// The page remembers the box so that it can publish its tool again.
CToolBox* CSymbolPanel::MakeBoxCurrent (int kind)
{
    CToolBox* box = FindBox (kind);

    if (box == nullptr)
        return nullptr;

    m_curKind = kind;
    m_pCurBox = box;
    box->repaint();
    return box;
}

// Sections without a box take a fixed step so that the stack keeps its
// rhythm.
void CSymbolPanel::Layout()
{
    int y = gSymbolScroll + SECTION_TOP;

    for (auto& section : m_sections)
    {
        section.setBounds (SECTION_LEFT, y, SECTION_WIDTH, CTBContainer::TITLE_HEIGHT);

        if (section.GetBox() != nullptr)
        {
            section.UpdateSize();
            y += section.getHeight() + SECTION_GAP;
        }
        else
            y += EMPTY_SECTION_STEP;
    }

    repaint();
}

// The drop place is read from the stack as laid out without the drag; the
// sections between the old and the new place close the gap.
void CSymbolPanel::MoveSection (CTBContainer& section, int dropY)
{
    Layout();

    const int from = IndexOf (section);

    if (from < 0)
        return;

    int target = NUM_SECTIONS - 1;

    for (int i = 0; i < NUM_SECTIONS; ++i)
        if (m_sections[static_cast<size_t> (i)].getBottom() > dropY)
        {
            target = i;
            break;
        }

    std::vector<TSectionContents> contents;

    for (const auto& s : m_sections)
        contents.push_back ({ s.m_kind, s.m_bOpen, s.m_bFlatOutline });

    const TSectionContents moved = contents[static_cast<size_t> (from)];
    contents.erase (contents.begin() + from);
    contents.insert (contents.begin() + target, moved);

    for (size_t i = 0; i < m_sections.size(); ++i)
    {
        m_sections[i].m_bOpen = contents[i].open;
        m_sections[i].m_bFlatOutline = contents[i].marked;
        m_sections[i].SetKind (contents[i].kind);
    }

    MakeBoxCurrent (moved.kind);
    Layout();
}

// Every section takes its kind again, so that each box sits in its section.
void CSymbolPanel::ResetOrder()
{
    for (size_t i = 0; i < m_sections.size(); ++i)
    {
        m_sections[i].m_bOpen = static_cast<int> (i) < DEFAULT_OPEN_SECTIONS;
        m_sections[i].SetKind (GetToolBoxInfos()[i].kind);
    }
}

// By address.
int CSymbolPanel::IndexOf (const CTBContainer& section) const
{
    for (size_t i = 0; i < m_sections.size(); ++i)
        if (&m_sections[i] == &section)
            return static_cast<int> (i);
    return -1;
}

// The first marked one; the page keeps at most one.
CTBContainer* CSymbolPanel::MarkedSection()
{
    for (auto& section : m_sections)
        if (section.m_bFlatOutline)
            return &section;
    return nullptr;
}

// Each section repainted, as its frame may change colour.
void CSymbolPanel::MarkSection (int kind)
{
    for (auto& section : m_sections)
    {
        section.m_bFlatOutline = section.m_kind == kind;
        section.repaint();
    }
}

// The score decides by "PalettesWithScore" whether it keeps the layout.
void CSymbolPanel::StoreLayoutInScore()
{
    if (gScore != nullptr)
        gScore->SaveToolPanel();
}

// Shared by all symbol pages.
void CSymbolPanel::ScrollTo (int offset)
{
    gSymbolScroll = juce::jlimit (SCROLL_MIN, 0, offset);
    Layout();
}

// Leaving the Symbols tab for another one happens after the tool record
// took that tab.
void CSymbolPanel::PaneActivated (bool)
{
    const int tab = gToolState.m_tab;

    if (gToolState.m_tool == TToolState::INSERT_TOOL && tab >= CToolPanel::TEXT_TAB && tab <= CToolPanel::LYRICS_TAB)
        gToolState.m_kind = CToolBox::FIRST_TAB_KIND + tab;
    else if (m_pCurBox != nullptr)
        m_pCurBox->PublishTool();
}

// The offset at the press.
void CSymbolPanel::mouseDown (const juce::MouseEvent&)
{
    m_pressScroll = gSymbolScroll;
}

// Follows the pointer from the press.
void CSymbolPanel::mouseDrag (const juce::MouseEvent& event)
{
    ScrollTo (m_pressScroll + event.getDistanceFromDragStartY());
}

// Only the wheel's vertical direction counts.
void CSymbolPanel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    WheelBy (wheel.deltaY);
}

// The closing swipe is the tool panel's.
void CSymbolPanel::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (IsToolPanelCloseSwipe (dx, dy))
    {
        if (gToolPanelShellLinks.clickPanelButton)
            gToolPanelShellLinks.clickPanelButton();
        return;
    }

    WheelBy (dy / SWIPE_PER_WHEEL);
}

// No movement, no step.
void CSymbolPanel::WheelBy (float dy)
{
    if (dy > 0.0f)
        ScrollTo (gSymbolScroll + WHEEL_STEP);
    else if (dy < 0.0f)
        ScrollTo (gSymbolScroll - WHEEL_STEP);
}

// Kinds are looked up in the kinds table.
bool CSymbolPanel::IsToolBoxKind (int kind)
{
    const auto rows = GetToolBoxInfos();
    return std::any_of (rows.begin(), rows.end(), [kind] (const TToolBoxInfo& row) { return row.kind == kind; });
}

// Only a whole decimal number is a type: the framework would read "x" as 0,
// which is the note box's kind.
int CSymbolPanel::KindOfPalette (const juce::XmlElement& palette)
{
    const juce::String type = palette.getStringAttribute ("type").trim();
    const juce::String digits = type.startsWithChar ('-') ? type.substring (1) : type;

    if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 9)
        return -1;
    return type.getIntValue();
}

// One line per kind with a box class of its own; the others are plain boxes.
std::unique_ptr<CToolBox> CSymbolPanel::MakeBox (int kind)
{
    switch (kind)
    {
        case CToolBox::NOTES_KIND: return std::make_unique<CNoteTools>();
        case CToolBox::GROUPS_KIND: return std::make_unique<CGroupTools>();
        case CToolBox::HEADS_KIND: return std::make_unique<CHeadTools>();
        case CToolBox::GUITAR_KIND: return std::make_unique<CGuitarTools>();
        case CToolBox::DRUMS_KIND: return std::make_unique<CDrumTools>();
        case CToolBox::JAZZ_KIND: return std::make_unique<CJazzTools>();
        case CToolBox::GRAPHICS_KIND: return std::make_unique<CGrafTools>();
        case CToolBox::MIXER_KIND: return std::make_unique<CMixerTools>();
        default: return std::make_unique<CToolBox>();
    }
}

// The order is rebuilt from the top: the children's kinds first, then the
// rest; the box current before is selected again in its own cell.
void ReadPaletteLayout (CSymbolPanel& page, const juce::XmlElement& element)
{
    const CTBContainer* marked = page.MarkedSection();
    const int currentKind = marked != nullptr ? marked->m_kind : -1;

    if (element.hasAttribute ("Version") && element.getIntAttribute ("Version") != CSymbolPanel::LAYOUT_VERSION)
        page.ResetOrder();

    std::vector<const juce::XmlElement*> palettes;

    for (const auto* child : element.getChildIterator())
        if (AsciiCase::Equal (child->getTagName(), "Palette"))
            palettes.push_back (child);

    if (! palettes.empty())
    {
        std::array<bool, CSymbolPanel::NUM_SECTIONS> placed {};
        size_t next = 0;

        for (const auto* palette : palettes)
        {
            const int kind = CSymbolPanel::KindOfPalette (*palette);

            if (! CSymbolPanel::IsToolBoxKind (kind) || placed[static_cast<size_t> (kind)])
                continue;

            auto& section = page.m_sections[next++];
            section.m_bOpen = palette->getBoolAttribute ("open", section.m_bOpen);
            section.SetKind (kind);
            placed[static_cast<size_t> (kind)] = true;
        }

        for (const auto& row : GetToolBoxInfos())
            if (! placed[static_cast<size_t> (row.kind)])
            {
                auto& section = page.m_sections[next++];
                section.m_bOpen = false;
                section.SetKind (row.kind);
            }
    }

    page.MarkSection (currentKind);
    page.Layout();

    if (CToolBox* box = page.GetBox (currentKind))
    {
        box->SelectCell (box->m_cell);
        box->PublishTool();
    }
}

// Old children go first, so that the element holds exactly this layout.
void WritePaletteLayout (const CSymbolPanel& page, juce::XmlElement& element)
{
    element.deleteAllChildElements();
    element.setAttribute ("Version", CSymbolPanel::LAYOUT_VERSION);

    for (const auto& section : page.m_sections)
    {
        auto* palette = element.createNewChildElement ("Palette");
        palette->setAttribute ("type", section.m_kind);
        palette->setAttribute ("open", section.m_bOpen ? 1 : 0);
    }
}
