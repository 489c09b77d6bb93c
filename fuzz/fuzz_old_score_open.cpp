// The old binary score readers: the input is the bytes of a ".stv" file,
// opened by LoadScoreFile as File > Open opens it. The first four bytes
// choose the reader ("STSC" the binary reader, "STDC" the old Mac reader,
// "STP0"/"STP1" the version-2 reader); the warning before the two partial
// readers is answered Yes, so every reader runs. A score that opens is laid
// out, saved as text and read again.

#include "FuzzSupport.h"

#include "app/CAlert.h"
#include "files/ScoreFileOpen.h"
#include "model/score/CScore.h"

#include <cstddef>
#include <cstdint>

// The program, once.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    return 0;
}

// One file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static const juce::File file = FuzzSupport::ScratchFile ("input.stv");
    FuzzSupport::BeginInput();
    CAlert::SetRecordedAnswer (1);
    if (! file.replaceWithData (data, size))
        return 0;
    CScore score;
    if (LoadScoreFile (score, file) == ERROR_NONE)
        FuzzSupport::CheckSaveReadsBack (score);
    return 0;
}
