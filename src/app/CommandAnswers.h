#pragma once

// Commands whose whole answer is a dialog or chooser that a module above
// the commands installs through its link, or a task whose class a module
// registers a maker for: whether that answer is there. A command without
// its answer is disabled in its menu, never performed as a step that does
// nothing. Any other id counts as answered.
bool HasCommandAnswer (int id);
