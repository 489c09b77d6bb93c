#pragma once

// The mixer entries of gMixerLinks answered by the audio engine's current
// score graph (gAudioEngine): the tracks' buses and their routing to the
// master and group buses, effect bypass, the instrument instance's outputs
// and MIDI inputs, the output pair, and the group buses' names, mute and
// connection under each output processor's own lock; a voice's controller
// and patch sent through the MIDI hub (gMidi) as the player sends them.
// The entries that belong to the mixer window's strips (solo and mute
// buttons, the implicit mute mark, a strip showing its bus and a value)
// and the thru channel stay for the modules that build them. A track index is one of the main
// score's tracks; without an engine, a graph or an insert an entry does
// nothing (counts answer 0, nodes -1).

// Puts the entries into gMixerLinks.
void InstallMixerEngineLinks();
