/*
 * Builds a throwaway copy of the symbol page and launches it in a call-out. The constructor copies
 * box states by kind, then gives each section its source's open flag and kind while stacking the
 * open ones, whose running height sets the page size. Detaching the boxes comes last.
 */
#include "ui/palettes/CQuickSymbols.h"

#include "render/UiNameTables.h"
#include "ui/palettes/CNoteTools.h"

#include <algorithm>

// The tool panel's page is copied position by position, kinds included, so
// that each open section shows the box the user sees there.
CQuickSymbols::CQuickSymbols()
{
    setName ("CQuickSymbols");
    jassert (gSymbolPanel != nullptr && gSymbolPanel != this);

    const CSymbolPanel* source = gSymbolPanel != this ? gSymbolPanel : nullptr;

    if (source != nullptr)
        for (const auto& row : GetToolBoxInfos())
            if (row.kind != MIXER_KIND)
                CToolBox::CopyState (*source->GetBox (row.kind), *GetBox (row.kind));

    GetBox (NOTE_KIND)->UpdateCells();

    int y = SECTION_TOP;

    for (size_t i = 0; i < m_sections.size(); ++i)
    {
        auto& section = m_sections[i];
        // The section itself ignores the mouse, but its children still receive clicks.
        section.setInterceptsMouseClicks (false, true);

        if (source != nullptr)
        {
            section.m_bOpen = source->m_sections[i].m_bOpen;
            section.SetKind (source->m_sections[i].m_kind);
        }

        // A closed section leaves y unchanged: after an open one 120 high, the next open one
        // starts 120 + SECTION_GAP lower, however many closed ones lie between.
        if (! section.m_bOpen)
        {
            section.setVisible (false);
            continue;
        }

        section.setBounds (SECTION_LEFT, y, QUICK_SECTION_WIDTH, CTBContainer::TITLE_HEIGHT);
        CToolBox* box = section.GetBox();

        if (box == nullptr)
        {
            y += EMPTY_SECTION_STEP;
            continue;
        }

        // The height set above is provisional, so UpdateSize must run before getHeight is read.
        section.UpdateSize();
        y += section.getHeight() + SECTION_GAP;
        std::fill (std::begin (box->m_selected), std::end (box->m_selected), false);
    }

    setSize (POPOVER_WIDTH, y);

    for (auto& box : m_boxes)
        box->m_bDetached = true;

    CNoteTools* notes = GetNoteBox();
    for (auto* button : { &notes->m_articulationBtn, &notes->m_settingsBtn, &notes->m_stepInputBtn })
        button->setVisible (false);
}

// The call-out sits on the desktop, not inside a window.
bool ShowQuickSymbols (juce::Point<int> screenPoint)
{
    if (gSymbolPanel == nullptr)
        return false;

    const juce::Rectangle<int> target (screenPoint.x, screenPoint.y, CQuickSymbols::POINTER_SIZE,
                                       CQuickSymbols::POINTER_SIZE);
    // The call-out takes ownership of the page; with a null parent, the target is in screen
    // coordinates.
    juce::CallOutBox::launchAsynchronously (std::make_unique<CQuickSymbols>(), target, nullptr);
    return true;
}
