#pragma once
// A work window, shown offscreen, whose job screens hold the parts design
// screen over the test's own settings, with scripted answers to its
// questions. Each test names what its screens work with.
#include "main/design/UnitOrun.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/ScriptedUserInterface.h"
#include "shared/status/WorkStatus.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

class OrunTabFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddOrunScreen(jobs, [this] { return context(); });
        setInfo.OrunOpenNum = 3;
        TBrixoWorkContext work;
        work.Jobs = &jobs;
        work.Ini = &ini;
        work.SetInfo = &setInfo;
        work.WorkTopGamen = &topGamen;
        window = new TfrmBrixoWork(work);
        window->resize(900, 600);
        window->show();
    }

    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What each new screen works with: the test's settings, offline.
    virtual TOrunScreenContext context()
    {
        TOrunScreenContext c;
        c.Screen.Ini = &ini;
        c.Screen.MruStore = &mru;
        c.Screen.CheckInternet = [] { return false; };
        return c;
    }

    // A new design tab, the last one.
    TfrmOrun *open(const TBrixoOpenRequest &request)
    {
        const int before = window->TabSet()->Count();
        window->Open(TBrixoScreen::Orun, request);
        EXPECT_EQ(window->TabSet()->Count(), before + 1);
        return qobject_cast<TfrmOrun *>(window->TabSet()->FormAt(before));
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest &m : ui.messages())
            texts << m.text;
        return texts;
    }

    const QString folder = testsupport::freshFolder(QStringLiteral("oruntab"));
    platform::IniFile ini{folder + QStringLiteral("/BrixoW.ini")};
    platform::Registry mru{folder + QStringLiteral("/registry")};
    TBrixoJobScreens jobs;
    TBrixoSetInfo setInfo;
    bool topGamen = false;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope{ui};
    QPointer<TfrmBrixoWork> window;
};
