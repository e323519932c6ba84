// gtest main for test binaries that need Qt: widgets run on the offscreen
// platform, so no display is needed.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/gui/CWQtLocale.h"

#if defined(__SANITIZE_THREAD__)
// Qt is not built with ThreadSanitizer: its locks (the posted-event list, the
// thread pool that converts large images) are invisible to it, so the
// allocations and copies Qt's own code makes under them look unsynchronised;
// the same holds for GLib, whose main contexts Qt's threads run on.
// Only the interceptors (malloc, free, memmove, ...) that Qt's libraries call
// are ignored; every access of our code is still checked, and our calls to
// the GUI thread cross under a lock of our own (CWQtGuiRelay).
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libglib-2.0.so.0\n";
}
#endif

#if defined(__SANITIZE_ADDRESS__)
// The session bus library that Qt loads on a real X server keeps what it
// allocated for the connection until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so.3\n";
}
#endif

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    CWQtLocale::UseCNumericLocale();
    return RUN_ALL_TESTS();
}
