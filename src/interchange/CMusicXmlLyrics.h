#pragma once

#include "interchange/CMusicXmlImport.h"

// The lyrics of a part as the MusicXML import reads them: each "lyric" of a
// note becomes a syllable at the note, with its hyphen and extender, on the
// verse row its line takes (rows 0-7; a line is known by its "number" and
// "name", a second lyric of one line on a note takes a row of its own), and
// the verse row's offset is set once per part. A lyric holding only an
// extender adds no syllable. It works on the import's state and keeps
// nothing of its own.
class CMusicXmlLyrics
{
public:
    explicit CMusicXmlLyrics (CMusicXmlImport& import) : m_import (import) {}

    // A "lyric" element of a note.
    void ReadLyric (TXmlNote& note, const juce::XmlElement& element);
    // A syllable item from its request; true also when its place lies outside the score.
    bool AddLyric (const TXmlLyric& request);

private:
    CMusicXmlImport& m_import;
};
