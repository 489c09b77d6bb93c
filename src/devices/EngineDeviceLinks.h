#pragma once

// Connects the device definitions and the track's output to the audio
// engine (gAudioEngine, asked at each call, so the links answer nothing
// while there is no engine): the port and plug-in names the definitions
// are matched against, the track inserts of the current graph, the
// settings a voice sends when a track sharing its channel changes them
// (gChannelLinks), and the
// reload of the definitions at the engine's start and after its MIDI and
// plug-in settings change; and for the score's tasks, the release of the
// graph nodes they let go of and the notes a track sounds while edited.
void InstallEngineDeviceLinks();
