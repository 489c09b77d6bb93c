#pragma once

// The "Space" step several edit tasks end with: a measure whose notes
// changed gets its beat chart anew, and every measure of its system takes
// its natural width again before the system is justified. The system is
// saved in the running task first, so that undo gives the old widths back.

class CScore;
class CScoreTask;

// Does nothing while the preference "Space" is off or the measure has no
// system; a snapshot or beat chart that cannot be made throws the memory
// error, which undoes the task. True when the system's measures at their
// natural widths no longer fit in it.
bool RespaceSystemOfBar (CScoreTask& task, CScore& score, int bar);

// The same step whatever "Space" says, for an edit that always rebuilds its
// measure's beat chart: the system then holds the widths undo and redo give
// it when they lay the score out again. A measure that needs the room it
// needed before leaves its system's widths alone.
void JustifySystemOfBar (CScoreTask& task, CScore& score, int bar);

// Breaks the measures into systems again from a system on, after saving
// in the running task what that moves: the systems, the pages, the measure
// records and every track-bar from that system's first measure to the end.
// False when a snapshot cannot be made or the re-flow fails.
bool ReflowSystemsFrom (CScoreTask& task, CScore& score, int line);
