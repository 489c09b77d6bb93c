#pragma once

// The one table between the note marks that MusicXML writes as
// "articulations" and their elements, read by the reader and the writer
// alike, so that every mark the writer puts out comes back as itself. A
// mark with a staccato dot is its element followed by "staccato". The
// heavy accent and the heavier marcato have no element of their own: they
// are written as the accent and the marcato they are kinds of, and read
// back as those.

#include <juce_core/juce_core.h>

namespace MusicXmlArticulations
{
    struct TEntry
    {
        int code;                // the note mark's code
        const char* tag;         // the element under "articulations"
        bool withStaccato;       // a "staccato" follows the element
        bool readBack;           // the reader gives this code for the element
    };

    // The entry of a mark code, or null when the mark is no articulation.
    const TEntry* ForCode (int code);
    // The code the reader makes of an element (followed by a staccato or
    // not), or -1 when the element is none of these.
    int CodeFor (const juce::String& tag, bool staccatoFollows);
}
