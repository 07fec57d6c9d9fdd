// Test main: every test program runs with per-user folders of its own, so
// that no test reads or writes the developer's real settings.
#include "platform/WidgetUserInterface.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Qt WebEngine's bundled Chromium frees some objects with a sized delete of
// another size; that is inside the library, not in the programs under test.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__asan_default_options();
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

int main(int argc, char **argv)
{
    QTemporaryDir root(QDir::tempPath() + "/brixo-test-XXXXXX");
    if (!root.isValid())
        return 2;
    const QString base = root.path();
    const char *dirs[][2] = {{"XDG_CONFIG_HOME", "/config"}, {"XDG_DATA_HOME", "/data"},
                             {"XDG_CACHE_HOME", "/cache"},   {"XDG_RUNTIME_DIR", "/runtime"},
                             {"HOME", "/home"},              {"TMPDIR", "/tmp"}};
    for (const auto &d : dirs) {
        const QString path = base + d[1];
        QDir().mkpath(path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(d[0], path.toLocal8Bit());
    }
    qputenv("BRIXO_TEST_ROOT", base.toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Qt WebEngine needs shared GL contexts set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // As in the programs; tests replace it for a scope.
    platform::WidgetUserInterface::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
