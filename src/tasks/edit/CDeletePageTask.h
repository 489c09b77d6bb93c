#pragma once

// "Delete Page" (8705): the current page with its systems and their
// measures (a blank page alone), the view then on the same page index. The
// only page, and a score in the linear view, keep their page: the task is
// cancelled and nothing is filed.

#include "tasks/core/CCruise.h"

class CDeletePageTask : public CCruise
{
public:
    static constexpr int COMMAND = 0x2201;

    // False when there is no other page to keep.
    bool PrepareTask() override;
    // Saves the pages, their items and every measure, deletes the page and
    // lays the pages out again.
    void DoIt() override;
};
