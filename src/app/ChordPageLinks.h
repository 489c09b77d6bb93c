#pragma once

// How the page view, the score code and the chord page reach each other:
// the typed chord symbol read by the chord page's parser, a chord symbol
// loaded into the page, the page's settings refreshed for the current
// score, whether a pressed chord symbol goes to the page, and MIDI chords
// entered at the page view's chord entry.

// Fills the links; each answers nothing while there is no chord page,
// except the typed chord symbol, which is then read by the same parser and
// looked up in the library without the page.
void InstallChordPageLinks();
