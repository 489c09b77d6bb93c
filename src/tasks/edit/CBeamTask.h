#pragma once

// "Beam": the Notes menu's beam commands on the selected notes and rests,
// voice by voice: "Based on Meter" (9552) beams each measure's run by the
// meter's beat groups, "Manually" (9553) beams the run as one group, the
// tremolo commands (9568-9571) make tremolo beams of eighths to sixty-
// fourths; beams starting on a selected item are replaced. On selected
// beams "Break in Middle" (9554) and "Hide Tuplet" (9555) toggle the
// beam's own bits.

#include "tasks/core/CCruise.h"

#include <cstdint>

class CBeamTask : public CCruise
{
public:
    static constexpr int CMD_BY_METER = 9552;
    static constexpr int CMD_MANUALLY = 9553;
    static constexpr int CMD_BREAK_IN_MIDDLE = 9554;
    static constexpr int CMD_HIDE_TUPLET = 9555;
    static constexpr int CMD_FIRST_TREMOLO = 9568;
    static constexpr int CMD_LAST_TREMOLO = 9571;

    bool CommandTask (CScore* score, const juce::String& name, int command, int parameter) override;
    // One walk per voice, each beamed among itself.
    void CruiseTracks() override;
    void DoItem() override;
    void EndPass() override;

    std::int32_t m_tremolo = 0;     // 0 none, 1-4 eighths .. sixty-fourths

private:
    // The beaming module on the current track-bar with this command's mode.
    void InitBeaming();
};

// The beam grouping of the selected beams (the beam context menu's 13075-
// 13082 and the tool box's values with only beams selected): each beam that
// is not a tremolo beam gets the grouping as its first secondary level and
// is rebuilt from its notes.
class CGroupBeamTask : public CCruise
{
public:
    void CruiseTracks() override;
    void DoItem() override;
};
