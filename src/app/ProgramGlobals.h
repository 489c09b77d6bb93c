#pragma once

// Brings every program-wide global back to its start value; tests call it in
// their fixtures so that no test sees another's state.
void ResetProgramGlobals();
