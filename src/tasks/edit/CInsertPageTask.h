#pragma once

// "Insert Page" (8704) and "Insert Blank Page" (8706) before or after the
// current page, as the page dialog answers. "Insert Page" adds a page shaped
// like the current one: as many systems of as many empty measures, the
// cursor then on the new page's first measure when it went after. "Insert
// Blank Page" adds a page without systems holding nothing, the title-page
// texts or the instrumentation, and the view scrolls to it.

#include "tasks/core/CCruise.h"

class CInsertPageTask : public CCruise
{
public:
    static constexpr int INSERT_PAGE = 0x2200;
    static constexpr int INSERT_BLANK_PAGE = 0x2202;
    // What a blank page receives.
    static constexpr int ADD_NOTHING = 0;
    static constexpr int ADD_TITLE_TEXT = 1;
    static constexpr int ADD_INSTRUMENTATION = 2;

    // The dialog, opening on "Before Current Page" and "Nothing"; false
    // when it is cancelled or missing.
    bool PrepareTask() override;
    // Saves the pages, their items and every measure, inserts the page and
    // lays the pages out again.
    void DoIt() override;

    // --- What the dialog shows and sets ---
    bool IsBlankPage() const { return m_cmd == INSERT_BLANK_PAGE; }
    bool IsAfter() const { return m_bAfter; }
    void SetAfter (bool after) { m_bAfter = after; }
    int GetAddTo() const { return m_addTo; }
    void SetAddTo (int addTo) { m_addTo = addTo; }

private:
    bool m_bAfter = false;
    std::int32_t m_page = 0;
    std::int32_t m_addTo = ADD_NOTHING;
};
