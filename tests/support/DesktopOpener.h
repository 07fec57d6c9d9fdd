#pragma once
// The desktop as the opener of documents meets it, for one scope: desktop
// entries and MIME lists in folders of the test's own (the machine's MIME
// database kept, none of its programs), PDF files associated with a
// stand-in viewer or with none, and a stand-in xdg-open first on PATH that
// keeps each call and then ends as the test planned it: after some seconds
// or when the test opens its gate, with an exit code or a crash.
//
// Declare it after the windows and the user-interface scope it shows into,
// so that it goes first: its end waits for every opener still running.
#include "tests/support/ScopedEnv.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace testsupport {

class DesktopOpener {
public:
    explicit DesktopOpener(bool pdfAssociated = true);
    ~DesktopOpener();
    DesktopOpener(const DesktopOpener &) = delete;
    DesktopOpener &operator=(const DesktopOpener &) = delete;

    // How a call ends.
    static QString FailsAfter(int seconds, int exitCode = 3);
    static QString SucceedsAfter(int seconds);
    static QString CrashesAfter(int seconds);
    // Runs until OpenGate.
    static QString AtGate();
    // How every call ends (unplanned: at once, with success), and how a
    // call given a file of this name ends.
    void Plan(const QString &end);
    void Plan(const QString &fileName, const QString &end);

    // The calls so far and the file or address each was given, in the order
    // the openers ran; the call that was given the target (-1: none).
    int Calls() const;
    QStringList Targets() const;
    int CallOf(const QString &target) const;
    // A call planned at the gate ends with the exit code.
    void OpenGate(int call, int exitCode) const;
    // The call's opener has ended and the program has seen its end.
    bool Ended(int call) const;
    bool AllEnded() const;

private:
    QString callFolder(int call) const;
    void writePlan() const;

    QString root_;
    QString everyCall_;
    QStringList byName_; // "name|end"
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};

} // namespace testsupport
