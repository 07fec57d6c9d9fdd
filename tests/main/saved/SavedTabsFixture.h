/*
 * Builds a real work window with the redesign screen and the short code screen registered, so
 * tests open them as tabs on the fixture's parts folder and drive them with simulated mouse clicks
 * and keys. Both screens take the base fixture's context(); the short code screen also gets an
 * off-line check that always answers false, a pdfs folder under root and newDBMan. Row helpers
 * find a file's row through the controller's row paths, so they still find it after a sort. The
 * destructor deletes the window and flushes deferred deletes, so no widget outlives the fixture.
 */
#pragma once
// The redesign screen and the short code and price screen as tabs of one
// work window, offscreen, on one folder of part files, clicked through their
// controls.
#include "main/saved/UnitNaviCalcExp.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "main/shell/BrixoJobScreens.h"
#include "main/shell/BrixoTabSet.h"
#include "main/shell/BrixoWork.h"
#include "shared/orders/ZorDBManInterface.h"
#include "tests/main/saved/SavedPartsFixture.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

namespace savedtabsfixture {

using savedfixture::part;

class SavedTabs : public savedfixture::SavedParts {
protected:
    SavedTabs()
    {
        AddReDesignScreen(jobs, [this] { return context(); });
        AddNaviCalcScreen(jobs, [this] {
            TNaviCalcContext c;
            c.Base = context();
            c.OffLine = [] { return false; };
            c.PdfFolder = root + QStringLiteral("/pdfs");
            c.Base.NewDBMan = newDBMan;
            return c;
        });
        TBrixoWorkContext work;
        work.Jobs = &jobs;
        work.Ini = &workIni;
        work.SetInfo = &setInfo;
        work.WorkTopGamen = &topGamen;
        // The window is owned through a QPointer, which turns null if the window is destroyed
        // first.
        window = new TfrmBrixoWork(work);
        window->resize(1000, 700);
        window->show();
    }

    ~SavedTabs() override
    {
        delete window.data();
        // Runs pending deleteLater calls, so widgets scheduled for deletion go before the
        // fixture's members that they use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class Form> Form *openTab(TBrixoScreen kind)
    {
        TBrixoOpenRequest request;
        request.Folder = parts;
        // qobject_cast gives null when the opened form is of another type, which the EXPECT then
        // reports.
        auto *form = qobject_cast<Form *>(window->Open(kind, request));
        EXPECT_NE(form, nullptr);
        // Lets queued events run, so the new tab has loaded its list before the test reads it.
        QCoreApplication::processEvents();
        return form;
    }
    TfrmReDesignKapa1 *redesignTab() { return openTab<TfrmReDesignKapa1>(TBrixoScreen::ReDesignKapa1); }
    TfrmNaviCalcExp *naviCalcTab() { return openTab<TfrmNaviCalcExp>(TBrixoScreen::NaviCalcExp); }
    // The user clicks the tab of a form already open.
    void activate(QWidget *form)
    {
        window->TabSet()->Activate(window->TabSet()->IndexOfForm(qobject_cast<TBrixoCustomForm *>(form)));
        QCoreApplication::processEvents();
    }

    // A click on the label of the file's row.
    template <class Form> static void clickRowOf(Form &form, const QString &fileName)
    {
        TPartsListView *list = form.lvPartsList;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // The click lands on column 2 of the row whose controller path ends in fileName, so it
            // works in any sort order.
            const QModelIndex index = list->model()->index(row, 2);
            if (QFileInfo(form.Controller().Row(row).Path()).fileName() == fileName) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "no row of " << fileName.toStdString();
    }
    template <class Form> static int rowOf(Form &form, const QString &fileName)
    {
        for (int row = 0; row < form.Controller().RowCount(); ++row)
            if (QFileInfo(form.Controller().Row(row).Path()).fileName() == fileName)
                return row;
        // -1 when no row shows that file.
        return -1;
    }
    template <class Form> static void clickHeader(Form &form, int column)
    {
        QHeaderView *header = form.lvPartsList->horizontalHeader();
        // Aims at the middle of the section, measured from its position in the viewport, so a
        // scrolled header still hits the right column.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    template <class T> static T *child(QWidget &form, const char *name)
    {
        T *found = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void type(QWidget &form, const char *edit, const QString &text)
    {
        QLineEdit *e = child<QLineEdit>(form, edit);
        e->setFocus();
        // Selects all first, so the typed text replaces what the edit held.
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    // A part with a short code and a second price table.
    static brixo::TOrunParts shortCoded(const char *code, const char *shortCode)
    {
        brixo::TOrunParts p = part(QString::fromLatin1(code));
        p.NaviTanCode.setText(QString::fromLatin1(shortCode));
        p.NBK_FLG.setCh('1');
        // The first tier of the second price table: from a quantity of 1, at a price of 900.
        p.NbkPriceTiers[0].NUMMIN.set(1);
        p.NbkPriceTiers[0].URI.set(900);
        return p;
    }

    // The short code screen's order database managers; unset: the program's.
    std::function<std::unique_ptr<IZorDBMan>()> newDBMan;
    // The work window's own settings, kept under root apart from the status folder's ini.
    platform::IniFile workIni{root + QStringLiteral("/BrixoW-work.ini")};
    TBrixoJobScreens jobs;
    TBrixoSetInfo setInfo;
    bool topGamen = false;
    QPointer<TfrmBrixoWork> window;
};

} // namespace savedtabsfixture
