#pragma once

class CScore;

// Each open score plays through a processor graph of its own (kept by the
// engine in one of its five slots; the score remembers the slot in
// m_graphIndex). A part score plays through its main score's graph.

// Makes the graph of the shown score's main score the current one, making
// it first when the score has none yet (nothing without an engine, or
// when all five slots are taken).
void ShowScoreGraph (CScore& score);

// Deletes a main score's graph as the score goes (a part score has none).
void ReleaseScoreGraph (CScore& score);

// An imported score's sound: its graph (made when it has none) made
// current, then every track's instrument insert in it, its voices on the
// first built-in player.
void AttachImportedScore (CScore& score);
