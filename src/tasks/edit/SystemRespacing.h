#pragma once

// The "Space" step several edit tasks end with: a measure whose notes
// changed gets its beat chart anew, and every measure of its system takes
// its natural width again before the system is justified. The system is
// saved in the running task first, so that undo gives the old widths back.

class CScore;
class CScoreTask;

// Does nothing while the preference "Space" is off or the measure has no
// system; a snapshot or beat chart that cannot be made throws the memory
// error, which undoes the task.
void RespaceSystemOfBar (CScoreTask& task, CScore& score, int bar);
