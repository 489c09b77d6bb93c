#pragma once

// What both MusicXML harnesses run: the input written as a file of the
// extension and opened by LoadScoreFile, exactly as File > Import opens it
// (the container's entries or the plain text parsed by CSafeXmlReader, the
// import, the opened score's layout); a score that opens is saved as text
// and read again.

#include "FuzzSupport.h"

#include "files/ScoreFileOpen.h"
#include "model/score/CScore.h"
#include "render/InstrumentList.h"

#include <cstddef>
#include <cstdint>

namespace MusicXmlInput
{
    // One input from the program's start state, the instrument list as the
    // program loads it.
    inline void Open (const juce::File& file, const std::uint8_t* data, std::size_t size)
    {
        FuzzSupport::BeginInput();
        CopyInstrumentTable();
        if (! file.replaceWithData (data, size))
            return;
        CScore score;
        if (LoadScoreFile (score, file) == ERROR_NONE)
            FuzzSupport::CheckSaveReadsBack (score);
    }
}
