#pragma once

// Runs a stretch of a test with the C library's locale switched to a named
// one (all categories), as a hosted plug-in or the framework's key lookup
// can switch it under the program, and puts the previous one back at the
// end. A machine without that locale leaves the locale as it was:
// IsActive() says which.

#include <string>

class ScopedLocale
{
public:
    // Switches to the locale of that name when the machine has it.
    explicit ScopedLocale (const char* name);

    // Puts the locale that was in force before back.
    ~ScopedLocale();

    ScopedLocale (const ScopedLocale&) = delete;
    ScopedLocale& operator= (const ScopedLocale&) = delete;

    // True when the named locale is in force.
    bool IsActive() const { return m_active; }

    // The locales the program's text must not depend on: a decimal comma
    // (de_DE) and a dotless lower-case I (tr_TR).
    static constexpr const char* DECIMAL_COMMA = "de_DE.UTF-8";
    static constexpr const char* DOTLESS_I = "tr_TR.UTF-8";

private:
    std::string m_previous;
    bool m_active = false;
};
