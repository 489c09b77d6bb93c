// A stretch of a test under another C locale.

#include "support/ScopedLocale.h"

#include <clocale>

// Switches to the locale of that name when the machine has it.
ScopedLocale::ScopedLocale (const char* name)
{
    const char* current = std::setlocale (LC_ALL, nullptr);
    m_previous = current != nullptr ? current : "C";
    m_active = std::setlocale (LC_ALL, name) != nullptr;
}

// Puts the locale that was in force before back.
ScopedLocale::~ScopedLocale()
{
    std::setlocale (LC_ALL, m_previous.c_str());
}
