#pragma once
// A work window over fake job screens, a recording top window and scripted
// questions, shown offscreen.
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "platform/IniFile.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/WorkStatus.h"
#include "tests/main/shell/FakeJobScreens.h"

#include <QPointer>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>

class WorkWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TBrixoWorkContext context();
    // Deletes what waits for deleteLater.
    static void flushDeletes();
    // Lets the deferred close run.
    void waitForDeferredClose();

    TBrixoTabSet &tabs() { return *work->TabSet(); }
    QTabBar *tabBar() { return work->findChild<QTabBar *>(QStringLiteral("tabSet")); }
    QStringList captions();
    void clickClose(int index);
    QStringList messageTexts() const;
    template <class T> T *formAt(int index) { return dynamic_cast<T *>(tabs().FormAt(index)); }
    // The design screens in turn; answers the last one Open reported.
    TBrixoCustomForm *openOrun(int count, QWidget *sender = nullptr);
    void openSaved(TBrixoScreen kind, const QString &folder, const QString &file);
    void openList(const QString &code, const QString &name, const TOrunParts *part);

    FakeLog log;
    FakeJobFactory jobs{log};
    FakeTopLink top;
    FakeScreens screens;
    platform::IniFile ini;
    TBrixoSetInfo setInfo;
    bool topGamen = true;
    platform::ScriptedUserInterface ui;
    std::unique_ptr<platform::ScopedUserInterface> scope;
    QPointer<TfrmBrixoWork> work;
};
