#include "synth/MWtblReaderBase.h"

#include <algorithm>
#include <cstring>

// No bank, an empty name.
MWtblReaderBase::MWtblReaderBase() = default;

// A bounded, terminated copy of the bank name.
void MWtblReaderBase::CopyBankName (char* buffer, int length) const
{
    if (buffer == nullptr || length < 0)
        return;

    const int n = std::min (length, static_cast<int> (std::strlen (m_bankName)));
    std::memcpy (buffer, m_bankName, static_cast<size_t> (n));
    buffer[n] = '\0';
}

// Stores the name, stopping at a zero, at length or at 127 characters.
void MWtblReaderBase::SetBankName (const char* text, int length)
{
    std::memset (m_bankName, 0, sizeof (m_bankName));

    if (text == nullptr)
        return;

    const int limit = std::clamp (length, 0, kBankNameLength - 1);

    for (int i = 0; i < limit && text[i] != '\0'; ++i)
        m_bankName[i] = text[i];
}

// Nothing is loaded in the base reader.
int MWtblReaderBase::FindPreset (int, int, int, int, int*) const
{
    return -1;
}

// Nothing is loaded in the base reader.
int MWtblReaderBase::GetPresetName (int, int, int, int, char*, int) const
{
    return -1;
}

// Nothing is loaded in the base reader.
int MWtblReaderBase::GetRegions (int, int, int, int, float, MSynRegionWtbl* const*, int*, int, char*) const
{
    return -1;
}
