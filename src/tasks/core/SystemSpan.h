#pragma once

// The systems a staff or bracket drag applies its change to: with Ctrl
// every system from the dragged one to the end of the score, with Alt
// those up to the end of its page, otherwise the dragged one alone.

class CScore;

namespace SystemSpan
{
    // The last system index the change reaches from `line`.
    int LastSystem (const CScore& score, int line, bool ctrl, bool alt);
}
