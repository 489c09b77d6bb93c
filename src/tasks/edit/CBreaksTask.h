#pragma once

// "Enter Break" (9233-9237): breaks between systems and pages.
// "Page Break After Measure" and "System Break After Measure" toggle their
// break after the current measure; "Make into a System" makes the marked
// measures (or the current one) one system of their own; "Split System"
// cuts the current system after the cursor's measure into two sharing one
// height, and "Combine Systems" joins the current system with the next.
// A split after a system's last measure, or a combine on the last system,
// would change nothing (or leave an empty system): the task is cancelled
// and nothing is filed. A break set in a part score is kept by the main
// score, so the step is filed there.

#include "tasks/core/CCruise.h"

class CBreaksTask : public CCruise
{
public:
    static constexpr int SPLIT_SYSTEM = 0x2411;
    static constexpr int COMBINE_SYSTEMS = 0x2412;
    static constexpr int MAKE_SYSTEM = 0x2413;
    static constexpr int SYSTEM_BREAK = 0x2414;
    static constexpr int PAGE_BREAK = 0x2415;
    // Break kinds of a measure's "lineBreak".
    static constexpr int PAGE_BREAK_KIND = 1;
    static constexpr int SYSTEM_BREAK_KIND = 2;
    static constexpr int MAKE_SYSTEM_KIND = 3;
    // The most measures a made system holds.
    static constexpr int MAX_MADE_SYSTEM = 255;

    // On a part score a shadow step on the main score records what the
    // break changes there (the part's breaks live in the main score).
    bool BeginTask (CScore* score, const juce::String& name) override;
    // Names the split and the combine; cancels those that cannot act.
    bool PrepareTask() override;
    // Saves everything and carries the command out.
    void DoIt() override;

    // A break after the current measure, or a system made of the range.
    void SetBreak();
    // The current system cut after the cursor's measure.
    void SplitSystem();
    // The next system's measures joined to the current system.
    void CombineSystems();
};
