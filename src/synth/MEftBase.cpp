#include "synth/MEftBase.h"

#include <cstring>

// Runs the preparation, applies rate and size, and completes.
int MEftBase::Init()
{
    Prepare();
    int result = SetSampleRate (m_sampleRate);

    if (result == 0)
        result = SetBlockSize (m_blockSize);

    Prepare();
    Complete();
    return result;
}

// Stores the rate.
int MEftBase::SetSampleRate (float hertz)
{
    m_sampleRate = hertz;
    return 0;
}

// Stores the block size.
int MEftBase::SetBlockSize (int samples)
{
    m_blockSize = samples;
    return 0;
}

// A block without processing of its own passes channel 0 through.
void MEftBase::ProcessAdd (const float* const* inputs, float* const* outputs, int n)
{
    MEftBase::Process (inputs, outputs, n);
}

// A block without processing of its own passes channel 0 through.
void MEftBase::Process (const float* const* inputs, float* const* outputs, int n)
{
    if (n > 0 && inputs[0] != outputs[0])
        std::memmove (outputs[0], inputs[0], static_cast<size_t> (n) * sizeof (float));
}

// Nothing to do in the base.
void MEftBase::ProcessInPlaceAdd (float* const*, int)
{
}

// Nothing to do in the base.
void MEftBase::ProcessInPlace (float* const*, int)
{
}
