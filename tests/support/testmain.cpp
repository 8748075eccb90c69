// The main function of every test program: a Qt application on the offscreen
// platform, so that windows can be created and driven without a display, on one
// screen of a common laptop (1366 x 768).
#include "platform/paths.h"
#include "platform/ui/registry.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PELKO_TEST_DATA "/support/laptopscreen.json");
    QApplication app(argc, argv);
    // As the program does: new files 0660, new folders 0770.
    paths::restrictNewFiles();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ui::destroyAllWindows();
    return result;
}
