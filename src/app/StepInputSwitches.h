#pragma once

// The two switches of step entry that the Tool Panels commands (0x3280,
// 0x3281) and their keys work: MIDI step input and the articulation that
// step entry adds to every note it makes. The menu ticks them.

// Switches MIDI step input on or off (gStepInput); the notes played before
// are dropped from the MIDI input queue; switched on, the insert tool
// becomes the current tool.
void ToggleStepInput();

// Arms or disarms the step articulation (gToolState.m_bStepArticulation): while it
// is armed, every note step entry makes carries the articulation of
// gToolState.m_stepArticulation. The note tools are refreshed.
void ToggleAddArticulation();
