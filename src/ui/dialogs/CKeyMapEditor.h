#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_gui_extra/juce_gui_extra.h>

// The framework's key-mapping editor over the program's commands, without
// the commands whose menu entries stand for changing things: the recent
// scores of the File menu (0x2007-0x2009 and 0x2040-0x2049) and the
// "Default" and "Channel n" playback entries of the Notes menu
// (0x25E0-0x25F0). A key bound to one of those would act on whatever
// happens to fill the slot, so they cannot get keys here.
class CKeyMapEditor : public juce::KeyMappingEditorComponent
{
public:
    static constexpr int FIRST_RECENT_SCORE = 0x2007;
    static constexpr int LAST_RECENT_SCORE = 0x2009;
    static constexpr int FIRST_APPEND_SCORE = 0x2040;
    static constexpr int LAST_APPEND_SCORE = 0x2049;
    static constexpr int FIRST_PLAYBACK_CHANNEL = 0x25E0;
    static constexpr int LAST_PLAYBACK_CHANNEL = 0x25F0;

    explicit CKeyMapEditor (juce::KeyPressMappingSet& mappings);

    // False for the three ranges above (ends included), true otherwise.
    bool shouldCommandBeIncluded (juce::CommandID commandId) override;

    // The key as the menus show it, its letter raised by ASCII rules.
    juce::String getDescriptionForKeyPress (const juce::KeyPress& key) override;
};
