// The C library's messages of "C" for one thread while a file is opened,
// and the program's own words for what failed.

#include "platform/ScopedCMessages.h"

#include "model/items/CBinStream.h"
#include "prefs/SettingFiles.h"
#include "support/ScopedLocale.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

// While a guard lives, strerror gives the plain text of "C" under every
// locale; afterwards the thread has the locale's own text again.
TEST (ScopedCMessagesTest, MessagesArePlainWhileOneLives)
{
    for (const char* name : { "C", ScopedLocale::DECIMAL_COMMA, ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here; the "C" pass still runs
        const std::string before = std::strerror (ENOENT);
        {
            const ScopedCMessages plain;
            EXPECT_STREQ (std::strerror (ENOENT), "No such file or directory") << name;
            EXPECT_STREQ (std::strerror (EACCES), "Permission denied") << name;
        }
        EXPECT_EQ (std::string (std::strerror (ENOENT)), before) << name;
    }
}

// Opening and writing files that cannot be opened fails quietly under a
// Turkish locale too, whose C library messages are not ASCII: the
// framework words the failed open with strerror and asserts on such text,
// which fails the test here.
TEST (ScopedCMessagesTest, FailedOpensUnderEveryLocale)
{
    const juce::File folder = TestEnvironment::MakeTempFolder ("cmessages");
    const juce::File missing = folder.getChildFile ("gone").getChildFile ("Some.xml");
    const juce::XmlElement root ("Settings");
    for (const char* name : { "C", ScopedLocale::DECIMAL_COMMA, ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue;
        EXPECT_FALSE (WriteSettingFile (root, missing)) << name;
        EXPECT_FALSE (missing.exists()) << name;
        CBinStream stream (missing);
        EXPECT_TRUE (stream.IsAtEnd()) << name << ": a missing file reads as empty";
        if (TestEnvironment::LockFolder (folder, true))
        {
            const bool written = WriteSettingFile (root, folder.getChildFile ("Locked.xml"));
            TestEnvironment::LockFolder (folder, false);
            EXPECT_FALSE (written) << name;
        }
    }
}

// The words for an error number are the program's, the same under every
// locale; an unknown number is given as such.
TEST (ScopedCMessagesTest, WordsForErrorNumbers)
{
    struct TCase { int number; const char* words; };
    const TCase cases[] = {
        { EACCES, "permission is refused" },
        { EPERM, "permission is refused" },
        { ENOENT, "the file or its folder does not exist" },
        { EISDIR, "a folder stands at that name" },
        { ENOSPC, "the disk is full" },
        { EROFS, "the disk can only be read" },
        { 0x7123, "system error 28963" },
    };
    for (const char* name : { "C", ScopedLocale::DOTLESS_I })
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue;
        for (const auto& c : cases)
            EXPECT_EQ (ScopedCMessages::Words (c.number), c.words) << name << ' ' << c.number;
    }
}
