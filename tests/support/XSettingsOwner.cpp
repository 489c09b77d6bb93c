#include "support/XSettingsOwner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace XSettingsOwner
{
    namespace
    {
        // The settings property as the desktop's settings protocol lays it
        // out, in this machine's byte order: a header, then each setting's
        // type, name, serial and value, every field padded to four bytes.
        class CSettingsBytes
        {
        public:
            CSettingsBytes()
            {
                Byte (LSBFirst);
                Pad (3);
                Card32 (0);   // serial
                Card32 (0);   // count, filled in by Settings()
            }

            // A whole-number setting.
            void Integer (const std::string& name, std::int32_t value)
            {
                Head (0, name);
                Card32 (static_cast<std::uint32_t> (value));
                ++m_count;
            }

            // A text setting.
            void Text (const std::string& name, const std::string& value)
            {
                Head (1, name);
                Card32 (static_cast<std::uint32_t> (value.size()));
                Padded (value);
                ++m_count;
            }

            // The property's bytes.
            const std::vector<unsigned char>& Settings()
            {
                for (int i = 0; i < 4; ++i)
                    m_bytes[8 + i] = static_cast<unsigned char> (m_count >> (8 * i));
                return m_bytes;
            }

        private:
            // A setting's type, name and serial.
            void Head (unsigned char type, const std::string& name)
            {
                Byte (type);
                Pad (1);
                Byte (static_cast<unsigned char> (name.size() & 0xff));
                Byte (static_cast<unsigned char> (name.size() >> 8));
                Padded (name);
                Card32 (0);
            }

            // Text and the zeros up to the next multiple of four.
            void Padded (const std::string& text)
            {
                m_bytes.insert (m_bytes.end(), text.begin(), text.end());
                Pad ((4 - text.size() % 4) % 4);
            }

            // Four bytes, low byte first.
            void Card32 (std::uint32_t value)
            {
                for (int i = 0; i < 4; ++i)
                    Byte (static_cast<unsigned char> (value >> (8 * i)));
            }

            // One byte.
            void Byte (unsigned char value) { m_bytes.push_back (value); }

            // Zeros.
            void Pad (std::size_t count) { m_bytes.insert (m_bytes.end(), count, 0); }

            std::vector<unsigned char> m_bytes;
            std::uint32_t m_count = 0;
        };
    }

    void TakeIfUnowned()
    {
        // The connection stays open to the process's end: the selection is
        // the server's only while its owner's connection lives.
        static Display* display = nullptr;
        if (display != nullptr)
            return;
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        const std::string selectionName = "_XSETTINGS_S" + std::to_string (DefaultScreen (display));
        const Atom selection = XInternAtom (display, selectionName.c_str(), False);
        const Atom property = XInternAtom (display, "_XSETTINGS_SETTINGS", False);
        XGrabServer (display);
        if (XGetSelectionOwner (display, selection) == None)
        {
            const Window window = XCreateSimpleWindow (display, DefaultRootWindow (display), -1, -1, 1, 1, 0, 0, 0);
            CSettingsBytes bytes;
            bytes.Text ("Net/ThemeName", "Adwaita");
            bytes.Integer ("Gdk/WindowScalingFactor", 1);
            const auto& settings = bytes.Settings();
            XChangeProperty (display, window, property, property, 8, PropModeReplace, settings.data(),
                             static_cast<int> (settings.size()));
            XSetSelectionOwner (display, selection, window, CurrentTime);
        }
        XUngrabServer (display);
        XSync (display, False);
    }
}
