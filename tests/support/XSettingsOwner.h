#pragma once

// The desktop settings a person's X session has and the tests' virtual X
// servers lack. With no settings owner on the server, the framework asks the
// GNOME tool `gsettings` for the theme and the display scale when it makes its
// desktop object, forking the test process for it. In a process of many
// threads built with the address checker, the child of that fork can find
// the checker's allocator locked by a thread that no longer exists in it, and
// spins there for ever. An owner of the server's settings selection that
// names the theme and the scale answers the framework without a child.

namespace XSettingsOwner
{
    // Owns the default screen's settings selection for the rest of the
    // process, naming a light theme and a window scale of 1, unless a
    // program already owns it (a desktop's settings daemon, another test
    // process on the same server). Nothing when no display opens.
    void TakeIfUnowned();
}
