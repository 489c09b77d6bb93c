/*
 * Translates between numeric articulation codes and MusicXML element names through one constant
 * table, which both lookups scan from the top.
 */
#include "interchange/MusicXmlArticulations.h"

#include <algorithm>
#include <iterator>

namespace
{
    // Codes 18 and 21 share element and staccato flag with 16 and 19, so their last flag keeps
    // them out of reading: 18 is written as a plain accent and comes back as 16.
    constexpr MusicXmlArticulations::TEntry ENTRIES[] = {
        { 16, "accent", false, true },
        { 17, "accent", true, true },
        { 18, "accent", false, false },          // heavy accent
        { 19, "strong-accent", false, true },    // marcato
        { 20, "strong-accent", true, true },     // marcato with a dot
        { 21, "strong-accent", false, false },   // heavier marcato
        { 22, "detached-legato", false, true },
        { 23, "spiccato", false, true },
        { 24, "staccatissimo", false, true },
        { 25, "staccato", false, true },
        { 26, "tenuto", false, true },
        { 43, "breath-mark", false, true },
        { 44, "caesura", false, true },
        { 140, "plop", false, true },
        { 141, "scoop", false, true },
        { 144, "doit", false, true },
        { 145, "falloff", false, true },
    };
}

// Looked up by code.
const MusicXmlArticulations::TEntry* MusicXmlArticulations::ForCode (int code)
{
    // The pointer refers to static storage, so callers never free it; an unknown code gives null.
    const auto* row = std::find_if (std::begin (ENTRIES), std::end (ENTRIES), [code] (const TEntry& e) { return e.code == code; });
    return row != std::end (ENTRIES) ? row : nullptr;
}

// Looked up by element among the entries the reader gives back.
int MusicXmlArticulations::CodeFor (const juce::String& tag, bool staccatoFollows)
{
    // The staccato flag must match exactly: "accent" with it gives 17, but "tenuto" with it gives
    // -1.
    for (const TEntry& e : ENTRIES)
        if (e.readBack && e.withStaccato == staccatoFollows && tag == e.tag)
            return e.code;
    return -1;
}
