#pragma once

// Brings every program-wide global back to its start value: one call per
// module that defines globals. Tests call it in their fixtures.
void ResetProgramGlobals();
