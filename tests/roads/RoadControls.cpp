/*
 * Helpers that drive the program's widgets and web pages from a road's steps. Dialog answers are
 * returned as closures that the scripted user interface calls with the dialog once it shows.
 * Typing sends printable ASCII as key clicks and every other character as an input-method commit.
 * Page work goes through JavaScript evaluated with a 20-second limit, and the waits poll with
 * testsupport::waitUntil. Grid links are found by scanning each cell's HTML for href values.
 */
#include "tests/roads/RoadFixture.h"

#include "main/core/ZorLogin.h"
#include "shared/widgets/BrixoCustomForm.h"
#include "shared/widgets/HtmlGrid.h"
#include "shared/widgets/UnitDirDlg.h"
#include "tests/shared/web/WebPageWaits.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

// How the roads work the program's controls: typing, buttons, the dialogs'
// answers, the catalogue's grids, the saved-parts lists and the pages.
namespace roads {


QString RoadFixture::pageStatusAfter(QWebEngineView &view, const TBrixoCustomForm &screen, const QString &click)
{
    return pageStatusAfter(*view.page(), screen, click);
}


// Resets a counter and hangs a MutationObserver on #status before the click script runs, in the
// same evaluation, so a status written at once by the click is still counted. It then waits until
// the screen is no longer busy and the counter has moved. If the wait fails, the failure is
// recorded and the current status text is still returned.
QString RoadFixture::pageStatusAfter(QWebEnginePage &page, const TBrixoCustomForm &screen, const QString &click)
{
    // The page shows the end of every request in its status line.
    evaluate(page, QStringLiteral("window.roadStatusShown = 0; new MutationObserver(function () {"
                                  " window.roadStatusShown++; }).observe(document.getElementById('status'),"
                                  " {childList: true, characterData: true, subtree: true});") +
                       click);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        // The counter comes back as text, so it is compared with the string "0".
        return !screen.Busy() && evaluate(page, QStringLiteral("String(window.roadStatusShown)")) != u"0"_qs;
    })) << click.toStdString();
    return evaluate(page, QStringLiteral("document.getElementById('status').textContent"));
}


int RoadFixture::partRow(const QAbstractItemView &list, const QString &fileName)
{
    const QAbstractItemModel *model = list.model();
    if (!model)
        return -1;
    // Each cell matches on the full file name or the complete base name: "bolt.v2.brx" also
    // matches a cell reading "bolt.v2".
    const QString base = QFileInfo(fileName).completeBaseName();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int col = 0; col < model->columnCount(); ++col) {
            const QString text = model->index(row, col).data().toString().trimmed();
            if (text == fileName || text == base)
                return row;
        }
    return -1;
}


QString RoadFixture::listText(const QAbstractItemView &list)
{
    QStringList lines;
    const QAbstractItemModel *model = list.model();
    // With no model the loop never runs and the text is empty; otherwise cells are joined by '|'
    // and rows by newlines.
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model->columnCount(); ++col)
            cells << model->index(row, col).data().toString();
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}


void RoadFixture::checkPartRow(QTableView &list, int row)
{
    const QModelIndex index = list.model()->index(row, 0);
    // Scrolling first keeps visualRect inside the viewport, so the click lands on the row.
    list.scrollTo(index);
    const QRect rect = list.visualRect(index);
    const Qt::CheckState before = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
    // Clicks 3 pixels in from the left edge of column 0, at its vertical centre. The expectation
    // that follows only checks that the check state changed, in either direction.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 3, rect.center().y()));
    EXPECT_NE(list.model()->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), before) << "row " << row;
}


platform::ScriptedUserInterface::DialogAnswer RoadFixture::fileDialogAnswer(const QString &name, Proposed *proposed)
{
    return [name, proposed](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        ASSERT_TRUE(files) << dialog.metaObject()->className();
        auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        // Recorded before anything is typed, so it holds the folder and name the dialog itself
        // proposed.
        if (proposed)
            *proposed = {files->directory().absolutePath(), edit->text()};
        if (!name.isEmpty()) {
            // A path of another folder: the user goes there first.
            QString typed = name;
            if (QFileInfo(name).isAbsolute()) {
                files->setDirectory(QFileInfo(name).absolutePath());
                typed = QFileInfo(name).fileName();
            }
            // Selecting everything first makes the typed name replace the proposed one instead of
            // adding to it.
            edit->selectAll();
            typeText(edit, typed);
        }
        // Qt's own question before a file is written over is no box of the
        // seam: a road never answers it.
        const QString typed = edit->text();
        // A relative name is resolved against the dialog's current folder, which may have just
        // been changed above.
        const QString target = QFileInfo(typed).isAbsolute() ? typed : files->directory().filePath(typed);
        if (files->acceptMode() == QFileDialog::AcceptSave && !files->testOption(QFileDialog::DontConfirmOverwrite) &&
            QFileInfo::exists(target)) {
            ADD_FAILURE() << "the save would write over " << target.toStdString();
            // Rejecting closes the dialog without writing, so the step fails instead of hanging on
            // Qt's own overwrite question.
            files->reject();
            return;
        }
        auto *box = files->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        ASSERT_TRUE(box);
        QPushButton *accept = box->button(files->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                           : QDialogButtonBox::Open);
        ASSERT_TRUE(accept && accept->isEnabled()) << edit->text().toStdString();
        accept->click();
    };
}


// Runs of printable ASCII (0x20 to 0x7e) are batched into key clicks; any other character is
// committed alone through an input-method event. For example, "ab漢c" becomes keys "ab", a commit
// of 漢, then keys "c". Flushing before each commit keeps the characters in order.
void RoadFixture::typeText(QWidget *widget, const QString &text)
{
    ASSERT_TRUE(widget);
    QString ascii;
    const auto flush = [&] {
        if (!ascii.isEmpty())
            QTest::keyClicks(widget, ascii);
        ascii.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            ascii += c;
            continue;
        }
        flush();
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QCoreApplication::sendEvent(widget, &commit);
    }
    flush();
}


platform::ScriptedUserInterface::DialogAnswer RoadFixture::folderDialogAnswer(const QString &folder)
{
    return [folder](QDialog &dialog) {
        auto *picker = qobject_cast<TfrmDirDlg *>(&dialog);
        ASSERT_TRUE(picker) << dialog.metaObject()->className();
        // The folder is set on the picker directly, not typed, before OK is clicked.
        picker->SetFolder(folder);
        picker->btnOK->click();
    };
}


platform::ScriptedUserInterface::DialogAnswer RoadFixture::loginDialogAnswer()
{
    return [](QDialog &dialog) {
        auto *form = qobject_cast<TfrmZORLogin *>(&dialog);
        ASSERT_TRUE(form) << dialog.metaObject()->className();
        bool finished = false;
        // The connected lambda refers to the local flag, so the connection is removed before the
        // closure returns.
        const QMetaObject::Connection done =
            QObject::connect(&dialog, &QDialog::finished, [&finished] { finished = true; });
        QLineEdit *id = form->edtID;
        QLineEdit *password = form->edtPW;
        // The form starts by itself a moment after it shows, when it may;
        // the user types only when that moment has passed without a start.
        EXPECT_TRUE(testsupport::waitUntil([&] { return finished || !form->GoTimer->isActive(); }));
        if (!finished && form->btnLogin->isEnabled()) {
            // Only empty fields are filled, so values the form already holds are kept.
            if (id->text().isEmpty())
                typeText(id, QStringLiteral("user1"));
            if (password->text().isEmpty())
                typeText(password, QStringLiteral("pass1"));
            clickButton(dialog, QStringLiteral("ログイン(&L)"));
        }
        // Waits up to 30 seconds for the login to finish. The result is not checked, so a login
        // that never ends does not fail here.
        testsupport::waitUntil([&] { return finished; }, 30000);
        QObject::disconnect(done);
    };
}


QAbstractButton *RoadFixture::button(QWidget &parent, const QString &textOrName)
{
    // Object names are tried first, on all buttons including hidden ones. Only then is text tried,
    // and only on buttons that are not hidden. Returns null when neither matches.
    for (QAbstractButton *b : parent.findChildren<QAbstractButton *>())
        if (b->objectName() == textOrName)
            return b;
    for (QAbstractButton *b : parent.findChildren<QAbstractButton *>())
        if (!b->isHidden() && b->text() == textOrName)
            return b;
    return nullptr;
}


void RoadFixture::clickButton(QWidget &parent, const QString &text)
{
    QAbstractButton *b = button(parent, text);
    ASSERT_TRUE(b) << "no button " << text.toStdString() << " in " << parent.objectName().toStdString();
    ASSERT_TRUE(b->isEnabled()) << text.toStdString();
    b->click();
}


bool RoadFixture::clickGridLink(THtmlGrid &grid, int col, int row, const QString &anchor)
{
    const QRect view = grid.viewport()->rect();
    // Scrolls one step at a time, at most 1000 steps, until the anchor's point lies inside the
    // viewport. A negative x from AnchorPoint is taken to mean there is no such anchor.
    for (int step = 0; step < 1000; ++step) {
        const QPoint at = grid.AnchorPoint(col, row, anchor);
        if (at.x() < 0)
            return false;
        if (view.contains(at)) {
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
            return true;
        }
        // A point above or below the view moves the vertical bar; otherwise the horizontal bar
        // moves. It moves forward when the point is past the bottom or the right edge.
        QScrollBar *bar = at.y() < 0 || at.y() >= view.height() ? grid.verticalScrollBar() : grid.horizontalScrollBar();
        const bool forward = at.y() >= view.height() || at.x() >= view.width();
        const int before = bar->value();
        bar->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        // Lets the grid lay out after the scroll, so the next AnchorPoint reflects the new
        // position.
        QCoreApplication::processEvents();
        // A bar that did not move is at its end, so the anchor cannot be brought into view.
        if (bar->value() == before)
            return false;
    }
    return false;
}


QStringList RoadFixture::gridLinks(const THtmlGrid &grid, int col, int row)
{
    QStringList links;
    // Captures each href value in document order; the attribute name is matched
    // case-insensitively.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    for (auto it = href.globalMatch(grid.CellHtml(col, row)); it.hasNext();)
        links << it.next().captured(1);
    return links;
}


RoadFixture::GridCell RoadFixture::findGridCell(
    const THtmlGrid &grid, const std::function<bool(const QString &state, const QStringList &links)> &wanted)
{
    // Both bounds are inclusive, so DataRows()+2 rows and DataCols()+2 columns are scanned, row by
    // row. The first cell the predicate accepts is returned; otherwise a default GridCell is
    // returned.
    for (int row = 0; row <= grid.DataRows() + 1; ++row)
        for (int col = 0; col <= grid.DataCols() + 1; ++col) {
            const QStringList links = gridLinks(grid, col, row);
            if (wanted(grid.CellState(col, row), links))
                return {col, row, links};
        }
    return {};
}


QString RoadFixture::evaluate(QWebEngineView &view, const QString &script)
{
    return evaluate(*view.page(), script);
}


QString RoadFixture::evaluate(QWebEnginePage &page, const QString &script)
{
    return webwaits::evaluate(page, script, 20000);
}


namespace {

// The script that finds the page's element by its CSS selector.
QString elementOf(const QString &selector)
{
    QString quoted = selector;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again: a'b becomes a\'b.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return QStringLiteral("document.querySelector('%1')").arg(quoted);
}

} // namespace


bool RoadFixture::clickInPage(QWebEngineView &view, const QString &selector)
{
    // The script centres the element in the view and returns its centre as "x,y" in viewport
    // pixels. A missing element gives an empty string, which splits into one piece and fails the
    // size check.
    const QStringList at =
        evaluate(view, QStringLiteral("(function () { var e = %1; if (!e) return '';"
                                      " e.scrollIntoView({block: 'center'}); var r = e.getBoundingClientRect();"
                                      " return Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2);"
                                      " })()")
                           .arg(elementOf(selector)))
            .split(u',');
    // The click goes to the view's focus proxy, the widget that receives the page's mouse and key
    // input.
    QWidget *input = view.focusProxy();
    if (at.size() != 2 || !input)
        return false;
    const QPoint point(at[0].toInt(), at[1].toInt());
    QTest::mouseMove(input, point);
    QTest::mouseClick(input, Qt::LeftButton, {}, point);
    return true;
}


void RoadFixture::typeIntoPage(QWebEngineView &view, const QString &selector, const QString &text)
{
    QWidget *window = view.window();
    // The window must be active before the click, or the page never takes keyboard focus.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(testsupport::waitUntilActive(window));
    ASSERT_TRUE(clickInPage(view, selector)) << selector.toStdString();
    // The page takes its focus after the click: keys before it go nowhere.
    const QString focused =
        QStringLiteral("String(document.hasFocus() && document.activeElement === %1)").arg(elementOf(selector));
    ASSERT_TRUE(testsupport::waitUntil([&] { return evaluate(view, focused) == QStringLiteral("true"); }))
        << selector.toStdString();
    typeText(view.focusProxy(), text);
}


QWebEngineView *RoadFixture::webWindow(const QString &name, const QStringList &titles)
{
    QWebEngineView *shown = nullptr;
    // Polls the top-level widgets for a visible view with this object name and one of the accepted
    // titles. If several match, the last one found is used. Returns null when the wait times out.
    testsupport::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *view = qobject_cast<QWebEngineView *>(w);
            if (view && view->objectName() == name && view->isVisible() && titles.contains(view->title()))
                shown = view;
        }
        return shown != nullptr;
    });
    return shown;
}

bool RoadFixture::pageShows(QWebEngineView &view, const QString &script, const QString &value, int ms)
{
    return pageShows(*view.page(), script, value, ms);
}


bool RoadFixture::pageShows(QWebEnginePage &page, const QString &script, const QString &value, int ms)
{
    // Until the page defines Orun or Pelt, the guard yields an empty string instead of running the
    // script. The script therefore never runs before those scripts have loaded.
    const QString guarded = QStringLiteral("typeof Orun === 'undefined' && typeof Pelt === 'undefined' ? '' : ") + script;
    return testsupport::waitUntil([&] { return evaluate(page, guarded) == value; }, ms);
}

} // namespace roads
