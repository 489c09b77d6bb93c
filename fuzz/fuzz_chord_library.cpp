// Chord libraries: the input is the bytes of the user's chord library file
// ("UserChordSymbols.xml"), read over the library as the program reads it
// at start-up (tunings, chord types, frames), then written back through
// the program's own save and read again.

#include "FuzzSupport.h"

#include "items/CGuitarLib.h"

#include <cstddef>
#include <cstdint>

// The program, once.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::StartProgram();
    return 0;
}

// One library file.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::BeginInput();
    const auto file = GetChordLibraryPath (false);
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (data, size))
        return 0;
    ReadChordLibrary (gGuitarLib, false);
    if (SaveChordLibrary (gGuitarLib))
    {
        ResetGuitarLib();
        ReadChordLibrary (gGuitarLib, false);
    }
    file.deleteFile();
    return 0;
}
