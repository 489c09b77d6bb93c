#pragma once

// While one lives, the calling thread's C library messages (strerror's
// text) are those of the "C" locale, plain ASCII. The framework words a file
// that failed to open, write or be made with strerror and takes the text as
// ASCII; under a locale whose messages are not (a Turkish one, which a
// hosted plug-in or the framework's key lookup can switch the process to),
// a debug build asserts there and a release build keeps broken letters.
// Other threads and the locale's other categories stay as they are. The
// program's messages never show that text: Words gives its own.

#include <juce_core/juce_core.h>

#include <locale.h>

class ScopedCMessages
{
public:
    // Switches the calling thread's messages to those of "C".
    ScopedCMessages();

    // Gives the thread the locale it had before.
    ~ScopedCMessages();

    ScopedCMessages (const ScopedCMessages&) = delete;
    ScopedCMessages& operator= (const ScopedCMessages&) = delete;

    // What went wrong with a file, in the program's words, from the error
    // number (errno) of the failed call: "the disk is full", "permission is
    // refused"; an unknown number is given as "system error N".
    static juce::String Words (int errorNumber);

private:
    locale_t m_locale = static_cast<locale_t> (0);
    locale_t m_previous = static_cast<locale_t> (0);
};
