// The C library's messages of the "C" locale for one thread, and the
// program's own words for a file's error number.

#include "platform/ScopedCMessages.h"

#include <cerrno>

// A copy of the thread's locale with only the messages of "C", put in force
// for this thread; uselocale leaves every other thread alone.
ScopedCMessages::ScopedCMessages()
{
    const locale_t base = duplocale (uselocale (static_cast<locale_t> (0)));
    if (base == static_cast<locale_t> (0))
        return;
    m_locale = newlocale (LC_MESSAGES_MASK, "C", base);
    if (m_locale == static_cast<locale_t> (0))
    {
        freelocale (base); // newlocale keeps its base only when it succeeds
        return;
    }
    m_previous = uselocale (m_locale);
}

// The thread's locale as it was, and the copy freed.
ScopedCMessages::~ScopedCMessages()
{
    if (m_locale == static_cast<locale_t> (0))
        return;
    uselocale (m_previous);
    freelocale (m_locale);
}

// The program's words for the error numbers a file operation gives.
juce::String ScopedCMessages::Words (int errorNumber)
{
    switch (errorNumber)
    {
        case EACCES:
        case EPERM: return TRANS ("permission is refused");
        case ENOENT: return TRANS ("the file or its folder does not exist");
        case EISDIR: return TRANS ("a folder stands at that name");
        case ENOTDIR: return TRANS ("a part of the path is not a folder");
        case EEXIST: return TRANS ("something of that name is in the way");
        case ENOSPC: return TRANS ("the disk is full");
        case EDQUOT: return TRANS ("the disk quota is used up");
        case EROFS: return TRANS ("the disk can only be read");
        case ENAMETOOLONG: return TRANS ("the name is too long");
        case ELOOP: return TRANS ("the path has too many links");
        case EMFILE:
        case ENFILE: return TRANS ("too many files are open");
        case EBUSY:
        case ETXTBSY: return TRANS ("the file is in use");
        case EIO: return TRANS ("the disk could not be read or written");
        default: return TRANS ("system error") + " " + juce::String (errorNumber);
    }
}
