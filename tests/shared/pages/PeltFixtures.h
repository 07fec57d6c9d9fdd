#pragma once
// The bracket page's handler over a program folder of its own: a screen and
// a work window that record what the handler asks of them, dialogs that
// answer from a script, and a fixed clock.
#include "shared/pages/PeltXML.h"
#include "shared/text/Clock.h"
#include "tests/shared/pages/OrunFixtures.h"
#include "tests/shared/records/PartFileFixtures.h"

namespace peltfixtures {

using orunfixtures::Folder;
using orunfixtures::kHead;
using orunfixtures::RecordingPage;
using orunfixtures::rowsOf;
using orunfixtures::values;

// Every call of the work window, as "name:arguments".
class FakeWorkLink : public IPeltWorkLink {
public:
    QStringList calls;
    bool opens = true; // false: the work window refuses at its limit

    void SetIsOrderCode(bool orderCode) override
    {
        calls << QStringLiteral("SetIsOrderCode:") + (orderCode ? u'1' : u'0');
    }
    bool OpenOrunForm(const QString &code, const QString &inputParts, const QString &stackPanel) override
    {
        calls << QStringLiteral("OpenOrunForm:") + code + u'|' + inputParts + u'|' + stackPanel;
        return opens;
    }
    bool OpenPeltForm(const QString &inputParts) override
    {
        calls << QStringLiteral("OpenPeltForm:") + inputParts;
        return opens;
    }
};

class FakeScreen : public IPeltOwner {
public:
    explicit FakeScreen(QString bracketDir) : bracketDir_(std::move(bracketDir)) {}

    QString inputParts;
    QList<bool> handedOver;
    mutable fixtures::FakeFileDialogs dialogs;

    QString InputParts() const override { return inputParts; }
    brixo::PartFileEnv PartFiles() const override
    {
        brixo::PartFileEnv env;
        env.programDir = bracketDir_ + u'/';
        env.bracketDir = bracketDir_;
        env.partDir = bracketDir_;
        env.dialogs = &dialogs;
        return env;
    }
    void HandedOver(bool opened) override { handedOver << opened; }
    QString BracketFile() const override { return bracketFile; }
    void SetBracketFile(const QString &path) override { bracketFile = path; }

    QString bracketFile; // as the screen keeps it between requests

private:
    QString bracketDir_;
};

// A handler of the bracket page bound to the fakes, as its screen makes one
// for each request.
class PeltTest : public ::testing::Test {
protected:
    PeltTest() : page(QStringLiteral("PELT_SetResult")), screen(folder.base + QStringLiteral("brackets")) {}

    // The answers of one request: none, one, or an empty one ("").
    QStringList ask(const QString &fname, const QList<QPair<QString, QString>> &params = {})
    {
        TPeltXML handler;
        handler.WorkWindow = &work;
        handler.DesignForm = &screen;
        handler.Clock = &clock;
        const QStringList got = orunfixtures::ask(handler, page, folder, fname, params);
        lastError = handler.ErrorText;
        return got;
    }
    // The one answer of a request, or "(none)".
    QString run(const QString &fname, const QList<QPair<QString, QString>> &params = {})
    {
        const QStringList got = ask(fname, params);
        EXPECT_LE(got.size(), 1);
        return got.isEmpty() ? QStringLiteral("(none)") : got.first();
    }
    // The answer's rows, each as its values joined by "|".
    QStringList rows(const QString &fname, const QList<QPair<QString, QString>> &params = {})
    {
        QStringList out;
        for (const auto &row : rowsOf(run(fname, params))) {
            if (row.isEmpty())
                continue; // the empty row of an answer without rows
            QStringList values;
            for (const auto &[name, value] : row)
                values << value;
            out << values.join(u'|');
        }
        return out;
    }

    Folder folder;
    RecordingPage page;
    FakeWorkLink work;
    FakeScreen screen;
    TFixedClock clock{QDateTime(QDate(2021, 2, 3), QTime(9, 5, 7))};
    QString lastError;
};

// "\x01", the separator of the tables' keys.
inline const QString kS = QStringLiteral("\x01");

// The answer without rows: fname, message, count 0, status, an empty row.
inline QString rowless(const QString &fname, const QString &status = QStringLiteral("0"),
                       const QString &message = QString())
{
    return kHead + QStringLiteral("<fname>") + fname + QStringLiteral("</fname><message>") + message +
           QStringLiteral("</message><count>0</count><status>") + status +
           QStringLiteral("</status><data><row></row></data></response>");
}

} // namespace peltfixtures
