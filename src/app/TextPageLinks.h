#pragma once

class CScore;

// How the page view reaches the text page of the tool panel: the type of a
// text or expression taken over on the page, the part-extraction word the
// text tool inserts, and whether an expression's name is one of those
// words (the program's one list of them); and the lyric page's position
// fields following the cursor; a lyric opened on the page shown on the
// lyric page.

// Fills the links; without a text page the type is not kept, the word is
// the first one ("divisi") and the words are still recognised.
void InstallTextPageLinks();

// A score became the shown one: the lyric page takes its lyric font and the
// text page shows its fonts of the chosen type.
void ShowScoreOnTextPages (const CScore& score);
