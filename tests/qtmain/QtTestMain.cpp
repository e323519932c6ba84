// gtest main for test binaries that need Qt: widgets run on the offscreen
// platform, so no display is needed.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/gui/CWQtLocale.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    CWQtLocale::UseCNumericLocale();
    return RUN_ALL_TESTS();
}
