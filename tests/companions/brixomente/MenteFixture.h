#pragma once
// The association tool's tests: a fresh user (own XDG data and config
// folders, so the real xdg-utils write there), a program folder with an
// executable BrixoW, and other programs that may own a part-file type.
#include "platform/FileAssociations.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <memory>

namespace mente {

// An executable file that does nothing: xdg-mime passes over a default
// whose program is missing.
inline void writeProgram(const QString &path)
{
    testsupport::writeFile(path, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

class FreshUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!platform::FileAssociations::toolsAvailable())
            GTEST_SKIP() << "xdg-utils, shared-mime-info or desktop-file-utils missing";
        data = testsupport::freshFolder("data");
        config = testsupport::freshFolder("config");
        dataEnv = std::make_unique<testsupport::ScopedEnv>("XDG_DATA_HOME", data.toStdString());
        configEnv = std::make_unique<testsupport::ScopedEnv>("XDG_CONFIG_HOME", config.toStdString());
        // No desktop's own tools and no programs of the machine: only what
        // the test gives the user opens a type.
        desktopEnv = std::make_unique<testsupport::ScopedEnv>("XDG_CURRENT_DESKTOP", std::nullopt);
        systemEnv = std::make_unique<testsupport::ScopedEnv>("XDG_DATA_DIRS",
                                                             testsupport::freshFolder("system").toStdString());
        programFolder = testsupport::freshFolder("program");
        writeProgram(programFolder + "/BrixoW");
    }

    // Another program made the default for the extension's type by its own
    // desktop entry.
    void giveToOther(const QString &extension, const QString &program)
    {
        writeProgram(program);
        const QString type = platform::FileAssociations::mimeTypeFor(extension);
        const QString id = "other-" + extension + ".desktop";
        testsupport::writeFile(data + "/applications/" + id,
                               ("[Desktop Entry]\nType=Application\nName=Other\nExec=\"" + program +
                                "\" %f\nMimeType=" + type + ";\n")
                                   .toUtf8());
        ASSERT_EQ(run("update-desktop-database", {data + "/applications"}), 0);
        ASSERT_EQ(run("xdg-mime", {"default", id, type}), 0);
    }

    // The program that opens the extension; empty when none.
    static QString owner(const QString &extension) { return platform::FileAssociations().associatedProgram(extension); }

    static int run(const QString &tool, const QStringList &arguments)
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(tool), arguments);
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitCode();
    }

    QString data, config, programFolder;
    std::unique_ptr<testsupport::ScopedEnv> dataEnv, configEnv, desktopEnv, systemEnv;
};

} // namespace mente
