#include "ui/dialogs/CKeyMapEditor.h"

#include "platform/KeyText.h"

// Without the framework's own reset button: the dialog places its own.
CKeyMapEditor::CKeyMapEditor (juce::KeyPressMappingSet& mappings) : juce::KeyMappingEditorComponent (mappings, false)
{
}

// See the header.
bool CKeyMapEditor::shouldCommandBeIncluded (juce::CommandID commandId)
{
    const auto within = [commandId] (int first, int last) { return commandId >= first && commandId <= last; };
    return ! (within (FIRST_RECENT_SCORE, LAST_RECENT_SCORE) || within (FIRST_APPEND_SCORE, LAST_APPEND_SCORE)
              || within (FIRST_PLAYBACK_CHANNEL, LAST_PLAYBACK_CHANNEL));
}

// See the header.
juce::String CKeyMapEditor::getDescriptionForKeyPress (const juce::KeyPress& key)
{
    return KeyText::Describe (key);
}
