#include "synth/MMidEftGs.h"

// A block that starts on its default macro number.
MMidEftGs::MMidEftGs (int defaultMacro)
    : m_defaultMacro (static_cast<std::uint8_t> (defaultMacro)),
      m_macro (static_cast<std::uint8_t> (defaultMacro))
{
}

// Nothing owned.
MMidEftGs::~MMidEftGs() = default;

// The block's parameters are those of the macro again.
void MMidEftGs::SetMacro (int n)
{
    m_macro = static_cast<std::uint8_t> (n);
    m_modified = 0;
}

// A parameter differs from its macro once a setter changes it.
void MMidEftGs::StoreParameter (std::uint8_t& parameter, int value)
{
    const auto byte = static_cast<std::uint8_t> (value);

    if (parameter != byte)
    {
        parameter = byte;
        m_modified = 1;
    }
}
