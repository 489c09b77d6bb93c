#pragma once

// "Set Color" (8546): the colour picker is shown first; the colour chosen
// goes to every selected item and, when the page view's last press hit a
// page item (a page text, a page picture), to that item; otherwise to the
// selected items the measures keep themselves (texts, tempo marks). Cancelling the picker cancels the task,
// which then changes nothing and is not filed.
//
// Colours are palette numbers 1-144 (index into gPalette plus one); 0 on an
// item means its voice's default colour.

#include "tasks/core/CCruise.h"

#include <cstdint>

// The colour picker, installed by the dialogs layer: shows it centred on
// the main display, starting at a palette index, and answers the chosen
// index + 1, or 0 when cancelled.
struct TColorTaskLinks
{
    int (*runColorPicker) (int initialIndex) = nullptr;
};

extern TColorTaskLinks gColorTaskLinks;

// The picker link removed.
void ResetColorTaskLinks();

class CColorTask : public CCruise
{
public:
    static constexpr int CMD_SET_COLOR = 8546;
    static constexpr int MAX_COLOR = 144;

    // Runs the picker; false (the task cancelled) without a colour.
    bool PrepareTask() override;
    // The item takes the colour.
    void DoItem() override;
    // The selected items of the current measure itself take it too.
    void EndPass() override;

    std::int32_t m_color = 0;      // 1-144
    bool m_bChanged = false;

private:
    // The page item the page view's last press hit (gHitKind, gHitItem)
    // while it is a live page item of the score; null otherwise.
    CBarItem* PressedPageItem() const;

    bool m_bPageItemDone = false;
};
