#pragma once

class CMixerView;
class CMixerInfo;

// The mixer's answers to the program's links (the strips' controller
// values, group buttons and implicit mutes, the track strips' play states,
// playback's note levels, the bus drag's strip settings, the layout),
// installed by the main view's lower container when it makes the mixer and
// removed with it.
void InstallMixerLinks (CMixerView& view, CMixerInfo& info);
void RemoveMixerLinks();
