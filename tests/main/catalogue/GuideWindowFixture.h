#pragma once
// A work window over the run folder's sample catalogue, with the navigator
// among its screens and the test's own settings; a test adds the fake
// screens it watches (addScreens) before the window is made.
#include "main/catalogue/UnitBrixoGuide.h"
#include "main/shell/BrixoWork.h"
#include "shared/status/WorkStatus.h"
#include "tests/main/catalogue/GuideFixture.h"
#include "tests/main/shell/FakeJobScreens.h"
#include "SampleCatalogue.h"

#include <QCoreApplication>
#include <QPointer>

namespace guidetest {

class GuideWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddBrixoGuideScreen(jobs, [this] {
            return guidetest::SampleGuideContext(ini, mru, folder, QString::fromUtf8(samplecatalogue::kRunDir));
        });
        addScreens();
        openWindow();
    }
    // A work window as a new session of the program opens it, on the same
    // settings.
    void openWindow()
    {
        TBrixoWorkContext work;
        work.Jobs = &jobs;
        work.Ini = &ini;
        work.SetInfo = &setInfo;
        work.WorkTopGamen = &topGamen;
        window = new TfrmBrixoWork(work);
        window->resize(1200, 900);
        window->show();
    }
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    virtual void addScreens() {}

    const QString folder = testsupport::freshFolder(QStringLiteral("guidewindow"));
    platform::IniFile ini;
    platform::Registry mru{folder + QStringLiteral("/registry")};
    TBrixoJobScreens jobs;
    TBrixoSetInfo setInfo;
    bool topGamen = false;
    FakeLog log;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    QPointer<TfrmBrixoWork> window;
};

} // namespace guidetest
