// The bracket road: the design pop-up's bracket design on our bracket page,
// untouched until the user's first input; a flat sensor bracket saved under
// a name, saved over the same file, and handed to a parts tab whose plate
// code passes the check; a bracket kept in a folder whose path is longer
// than a file name may be, saved over and opened again.
#include "main/design/UnitOrun.h"
#include "main/design/UnitPelt.h"
#include "shared/pages/FlashSession.h"
#include "shared/web/DesignPage.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QWebEngineView>

#include <algorithm>

namespace roads {
namespace {

const QString kBracket = QStringLiteral("PELT-SB-SS400-T2-A30-B40-C0-[1,920]");

class BracketRoad : public RoadFixture {
protected:
    static QString shownCode(TfrmPelt &pelt)
    {
        return evaluate(*pelt.PeltPage, QStringLiteral("document.getElementById('peltcode').textContent"));
    }
    // The bracket page of a new bracket tab, settled, with the sensor 920's
    // flat bracket chosen.
    TfrmPelt *flatSensorBracket()
    {
        toolbarItem("tbtnDesign", QStringLiteral("ブラケット設計"));
        TfrmPelt *pelt = activeTab<TfrmPelt>();
        EXPECT_TRUE(pelt) << messagesText().toStdString();
        if (!pelt)
            return nullptr;
        EXPECT_TRUE(pageShows(*pelt->PeltPage,
                              QStringLiteral("String(document.querySelectorAll('#targets tbody tr').length)"),
                              QStringLiteral("7")));
        EXPECT_TRUE(clickInPage(*pelt->PeltBrowser, QStringLiteral("#targets tr[data-seq=\"920\"]")));
        EXPECT_TRUE(testsupport::waitUntil([&] { return shownCode(*pelt) == kBracket; }))
            << shownCode(*pelt).toStdString();
        return pelt;
    }
    static QString status(TfrmPelt &pelt)
    {
        return evaluate(*pelt.PeltPage, QStringLiteral("document.getElementById('status').textContent"));
    }
    // 上書き保存 clicked: the file its dialog proposes, in the folder it
    // shows; the dialog is cancelled, so the file is not written over.
    QString overwriteProposal(TfrmPelt &pelt)
    {
        Proposed proposed;
        ui.queueDialogAnswer([&proposed](QDialog &dialog) {
            auto *files = qobject_cast<QFileDialog *>(&dialog);
            ASSERT_TRUE(files);
            auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(edit);
            proposed = {files->directory().absolutePath(), edit->text()};
            dialog.reject();
        });
        clickSave(pelt, "save-over");
        return QDir(proposed.folder).filePath(proposed.name);
    }
    // A save button of the page, clicked: the program's save dialog has run
    // (the page is told nothing).
    void clickSave(TfrmPelt &pelt, const char *id)
    {
        const qsizetype asked = ui.dialogs().size();
        evaluate(*pelt.PeltPage, QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(id)));
        ASSERT_TRUE(testsupport::waitUntil([&] { return ui.dialogs().size() > asked && !pelt.Busy(); }))
            << messagesText().toStdString();
    }
};

TEST_F(BracketRoad, AFlatSensorBracketIsSavedOverItselfAndItsPlateCodePassesTheCheck)
{
    QPointer<TfrmPelt> pelt;
    QString file;
    TfrmOrun *parts = nullptr;
    walk({
        {"「　設　計」 → ブラケット設計",
         [&] {
             toolbarItem("tbtnDesign", QStringLiteral("ブラケット設計"));
             ASSERT_TRUE(pelt = activeTab<TfrmPelt>()) << messagesText().toStdString();
         }},
        {"the page settled: the sensors listed, nothing changed yet",
         [&] {
             ASSERT_TRUE(pageShows(*pelt->PeltPage,
                                   QStringLiteral("String(document.querySelectorAll('#targets tbody tr').length)"),
                                   QStringLiteral("7")));
             // The page's own start requests are over when the user sees it:
             // none left to send, none held, none being answered.
             ASSERT_TRUE(testsupport::waitUntil([&] {
                 return evaluate(*pelt->PeltPage, QStringLiteral("String(Flash.pending())")) == QStringLiteral("0") &&
                        !pelt->Busy() && pelt->Controller().Session().HeldCount() == 0;
             }));
             EXPECT_FALSE(pelt->Modified) << "the untouched bracket tab counts as modified";
         }},
        {"the sensor 920: a flat bracket",
         [&] {
             ASSERT_TRUE(clickInPage(*pelt->PeltBrowser, QStringLiteral("#targets tr[data-seq=\"920\"]")));
             ASSERT_TRUE(testsupport::waitUntil([&] { return shownCode(*pelt) == kBracket; }))
                 << shownCode(*pelt).toStdString();
             EXPECT_TRUE(pelt->Modified);
         }},
        {"名前を付けて保存 as sensor.bkt",
         [&] {
             ui.queueDialogAnswer(fileDialogAnswer(QStringLiteral("sensor.bkt")));
             clickSave(*pelt, "save-new");
             const QStringList saved =
                 QDir(bracketFolder()).entryList({QStringLiteral("*.bkt")}, QDir::Files);
             ASSERT_EQ(saved, QStringList{QStringLiteral("sensor.bkt")}) << messagesText().toStdString();
             file = QDir(bracketFolder()).filePath(saved.front());
         }},
        {"上書き保存 proposes that same file",
         [&] {
             EXPECT_EQ(overwriteProposal(*pelt), file);
             EXPECT_EQ(QDir(bracketFolder()).entryList({QStringLiteral("*.bkt")}, QDir::Files),
                       QStringList{QStringLiteral("sensor.bkt")});
         }},
        {"部品設計へ: the parts tab on the plate code",
         [&] {
             // The bracket tab goes with the hand-over, its page too.
             pelt->PeltPage->runJavaScript(QStringLiteral("document.getElementById('to-orun').click()"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return pelt.isNull(); })) << "the bracket tab stays";
             ASSERT_TRUE(parts = activeTab<TfrmOrun>()) << messagesText().toStdString();
             // The flat plate of the bracket's material, sizes and thickness.
             const QRegularExpression plate(QStringLiteral("^PLA-SS400-W30-L40-T2(\\.0)?$"));
             QString code;
             ASSERT_TRUE(testsupport::waitUntil([&] {
                 code = evaluate(*parts->OrunBrowser,
                                 QStringLiteral("typeof Orun === 'undefined' ? '' : Orun.state.sinacd"));
                 return plate.match(code).hasMatch();
             })) << code.toStdString();
         }},
        {"コードチェック",
         [&] {
             EXPECT_EQ(checkCode(*parts), QStringLiteral("コードは正しく入力されています。"))
                 << evaluate(*parts->OrunBrowser, QStringLiteral("Orun.state.sinacd")).toStdString();
         }},
    });
}

// The dialog's name check is for names: a file whose path is 260
// characters long is proposed again by 上書き保存 in its own folder, and 開く
// names that file, not the name the design was first proposed under.
TEST_F(BracketRoad, ABracketInADeepFolderIsSavedOverAndOpenedByItsName)
{
    // Nested folders to a path of 260 characters with the file's name.
    QString deep = folder;
    for (char16_t c = u'a'; deep.size() < 200; ++c)
        deep += u'/' + QString(50, QChar(c));
    const QString file = deep + u'/' + QString(std::max<qsizetype>(1, 255 - deep.size()), u'z') + u".bkt"_qs;
    QPointer<TfrmPelt> pelt;
    walk({
        {"ブラケット設計: the sensor 920's flat bracket", [&] { ASSERT_TRUE(pelt = flatSensorBracket()); }},
        {"名前を付けて保存 into a folder 260 characters deep",
         [&] {
             ASSERT_TRUE(QDir().mkpath(deep));
             ASSERT_GE(file.size(), 260);
             ui.queueDialogAnswer(fileDialogAnswer(file));
             clickSave(*pelt, "save-new");
             ASSERT_TRUE(QFileInfo(file).isFile()) << messagesText().toStdString();
         }},
        {"上書き保存 proposes that file in its folder",
         [&] {
             EXPECT_EQ(overwriteProposal(*pelt), file);
             EXPECT_TRUE(ui.messages().isEmpty()) << messagesText().toStdString();
         }},
        {"開く names the file opened",
         [&] {
             ui.queueDialogAnswer(fileDialogAnswer(file));
             const qsizetype asked = ui.dialogs().size();
             evaluate(*pelt->PeltPage, QStringLiteral("document.getElementById('open').click()"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return ui.dialogs().size() > asked && !pelt->Busy(); }));
             ASSERT_TRUE(testsupport::waitUntil([&] { return status(*pelt).endsWith(u"を開きました。"_qs); }))
                 << status(*pelt).toStdString();
             EXPECT_EQ(status(*pelt), QFileInfo(file).fileName() + QStringLiteral(" を開きました。"));
         }},
    });
}

} // namespace
} // namespace roads
