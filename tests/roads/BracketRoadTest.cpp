// The bracket road: the design pop-up's bracket design on our bracket page,
// untouched until the user's first input; a flat sensor bracket saved under
// a name with its save name, customer code and memo, its file holding every
// field the page chose, saved over the same file, and handed to a parts tab
// whose plate code passes the check on the same target; a bracket kept in a
// folder whose path is longer than a file name may be, saved over and opened
// again into the page as it was saved.
#include "main/design/UnitOrun.h"
#include "main/design/UnitPelt.h"
#include "shared/pages/FlashSession.h"
#include "shared/records/BrixoBKT.h"
#include "shared/web/DesignPage.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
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
    // What the user fills in under 保存・受け渡し, each field left as the
    // user leaves it (its change event).
    struct FileFields {
        QString savename, custcd, memo;
    };
    static void fillIn(TfrmPelt &pelt, const FileFields &f)
    {
        for (const auto &[id, value] : {std::pair{"savename", f.savename}, {"custcd", f.custcd}, {"memo", f.memo}})
            EXPECT_EQ(evaluate(*pelt.PeltPage, QStringLiteral("(function () { var e = document.getElementById('%1'); "
                                                               "e.value = %2; e.dispatchEvent(new Event('change')); "
                                                               "return e.value; })()")
                                                    .arg(QLatin1String(id), jsString(value))),
                      value)
                << id;
    }
    static FileFields filledIn(TfrmPelt &pelt)
    {
        const auto value = [&](const char *id) {
            return evaluate(*pelt.PeltPage,
                            QStringLiteral("document.getElementById('%1').value").arg(QLatin1String(id)));
        };
        return {value("savename"), value("custcd"), value("memo")};
    }
    static QString jsString(const QString &text)
    {
        return QString::fromUtf8(QJsonDocument(QJsonObject{{u"v"_qs, text}}).toJson(QJsonDocument::Compact))
            .mid(5)
            .chopped(1);
    }
    // The page's choices as it holds them.
    static QJsonObject pageState(TfrmPelt &pelt)
    {
        return QJsonDocument::fromJson(evaluate(*pelt.PeltPage, QStringLiteral("JSON.stringify(Pelt.state())")).toUtf8())
            .object();
    }
    // Every field of a bracket design as "name=value", flags as their
    // character (empty for a zero byte).
    static QStringList bracketFields(const brixo::TPeltParts &p)
    {
        const auto flag = [](const brixo::Byte &b) { return b.get() ? QString(QChar(b.ch())) : QString(); };
        return {u"reserved0="_qs + QString::number(p.reserved0.get()),
                u"cust_cd="_qs + p.cust_cd.text(),
                u"savename="_qs + p.savename.text(),
                u"reservedText1="_qs + p.reservedText1.text(),
                u"reservedText2="_qs + p.reservedText2.text(),
                u"kind="_qs + p.kind.text(),
                u"processno="_qs + p.processno.text(),
                u"mseq="_qs + p.mseq.text(),
                u"keijo_no="_qs + p.keijo_no.text(),
                u"sinacd="_qs + p.sinacd.text(),
                u"catalogcode="_qs + p.catalogcode.text(),
                u"usermemo="_qs + p.usermemo.text(),
                u"mount_type="_qs + p.mount_type.text(),
                u"base_type="_qs + p.base_type.text(),
                u"main_type="_qs + flag(p.main_type),
                u"kakou_type="_qs + flag(p.kakou_type),
                u"seido_type="_qs + flag(p.seido_type),
                u"face_type="_qs + flag(p.face_type),
                u"matecd="_qs + p.matecd.text(),
                u"kotei_type="_qs + flag(p.kotei_type),
                u"direction="_qs + flag(p.direction),
                u"men_type="_qs + flag(p.men_type),
                u"cyl_direction="_qs + p.cyl_direction.text(),
                u"bkt_type="_qs + p.bkt_type.text(),
                u"t_val="_qs + p.t_val.text(),
                u"a_val="_qs + p.a_val.text(),
                u"b_val="_qs + p.b_val.text(),
                u"c_val="_qs + p.c_val.text(),
                u"savedate="_qs + p.savedate.text(),
                u"UpdatedStamp="_qs + p.UpdatedStamp.text(),
                u"rod_def_dir="_qs + flag(p.rod_def_dir),
                u"rib_type="_qs + flag(p.rib_type),
                u"PeltStatus="_qs + flag(p.PeltStatus),
                u"reservedText3="_qs + p.reservedText3.text(),
                u"BlobLength="_qs + QString::number(p.BlobLength.get()),
                QStringLiteral("Blob=%1").arg(p.Blob.size())};
    }
    // The fields a new save of the flat sensor bracket writes: the bracket
    // the code names (sensor 920, SB of SS400, T2, A30, B40, C0), the
    // mount and shape choices the page made, what the user filled in, and
    // the stamp of the save.
    static QStringList expectedFields(const QJsonObject &state, const FileFields &f, const QString &stamp)
    {
        const auto s = [&](const char *key) { return state.value(QLatin1String(key)).toString(); };
        const auto c = [&](const char *key) { return s(key).left(1); };
        const QString keijo = s("mount") + (s("base").isEmpty() ? QString() : u'-' + s("base"));
        return {u"reserved0=0"_qs,         u"cust_cd="_qs + f.custcd,   u"savename="_qs + f.savename,
                u"reservedText1="_qs,      u"reservedText2="_qs,        u"kind=1"_qs,
                u"processno=1"_qs,         u"mseq=920"_qs,              u"keijo_no="_qs + keijo,
                u"sinacd="_qs,             u"catalogcode="_qs + kBracket, u"usermemo="_qs + f.memo,
                u"mount_type="_qs + s("mount"), u"base_type="_qs + s("base"), u"main_type="_qs + c("main"),
                u"kakou_type="_qs + c("kakou"), u"seido_type="_qs + c("sub"), u"face_type="_qs + c("face"),
                u"matecd=SS400"_qs,        u"kotei_type="_qs + c("kotei"), u"direction="_qs + c("direction"),
                u"men_type="_qs + c("men"), u"cyl_direction="_qs,       u"bkt_type=SB"_qs,
                u"t_val=2"_qs,             u"a_val=30"_qs,              u"b_val=40"_qs,
                u"c_val=0"_qs,             u"savedate="_qs + stamp,     u"UpdatedStamp="_qs + stamp,
                u"rod_def_dir="_qs + c("rod"), u"rib_type="_qs + c("rib"), u"PeltStatus=0"_qs,
                u"reservedText3="_qs,      u"BlobLength=0"_qs,          u"Blob=0"_qs};
    }
    // A .bkt file as the program reads it: its one design.
    static brixo::TPeltParts readBracket(const QString &path)
    {
        brixo::TPeltFILE image;
        EXPECT_EQ(brixo::decodeBkt(testsupport::readFile(path), image), brixo::kPartFileRead) << path.toStdString();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(image.Magic.b), 4), QByteArray("FBKT"));
        EXPECT_EQ(image.Version.get(), brixo::kBktVersion);
        EXPECT_EQ(image.PartCount.get(), 1);
        EXPECT_EQ(image.Parts.size(), 1u);
        return image.Parts.empty() ? brixo::TPeltParts() : image.Parts.front();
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
    const FileFields typed{QStringLiteral("sensor-920"), QStringLiteral("K12345"), QStringLiteral("試作ライン用")};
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
        {"保存名, お客様コード and メモ filled in, 名前を付けて保存 as sensor.bkt: every field in the file",
         [&] {
             fillIn(*pelt, typed);
             const QJsonObject state = pageState(*pelt);
             EXPECT_EQ(state.value(u"seq"_qs).toString(), QStringLiteral("920"));
             const QString before = today(QStringLiteral("yyMMddHHmmss"));
             Proposed proposed;
             ui.queueDialogAnswer(fileDialogAnswer(QStringLiteral("sensor.bkt"), &proposed));
             clickSave(*pelt, "save-new");
             // The dialog proposed the save name, in the bracket folder.
             EXPECT_EQ(QFileInfo(proposed.name).completeBaseName(), typed.savename);
             EXPECT_EQ(QDir::cleanPath(proposed.folder), QDir::cleanPath(bracketFolder()));
             const QStringList saved =
                 QDir(bracketFolder()).entryList({QStringLiteral("*.bkt")}, QDir::Files);
             ASSERT_EQ(saved, QStringList{QStringLiteral("sensor.bkt")}) << messagesText().toStdString();
             file = QDir(bracketFolder()).filePath(saved.front());
             const brixo::TPeltParts part = readBracket(file);
             const QString stamp = part.savedate.text();
             EXPECT_TRUE(stamp >= before && stamp <= today(QStringLiteral("yyMMddHHmmss"))) << stamp.toStdString();
             EXPECT_EQ(bracketFields(part), expectedFields(state, typed, stamp));
         }},
        {"上書き保存 proposes that same file",
         [&] {
             EXPECT_EQ(overwriteProposal(*pelt), file);
             EXPECT_EQ(QDir(bracketFolder()).entryList({QStringLiteral("*.bkt")}, QDir::Files),
                       QStringList{QStringLiteral("sensor.bkt")});
         }},
        {"部品設計へ: the parts tab on the plate code and the bracket's target",
         [&] {
             const QString handedState = evaluate(*pelt->PeltPage, QStringLiteral("Pelt.stateText()"));
             const QString mount = pageState(*pelt).value(u"mount"_qs).toString();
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
             // The plate's type as the catalogue names it (TB_TYPE_INFO.ini).
             EXPECT_TRUE(pageShows(*parts->OrunBrowser, QStringLiteral("document.getElementById('sinaname').textContent"),
                                   QStringLiteral("フラットプレート 標準")));
             EXPECT_EQ(evaluate(*parts->OrunBrowser, QStringLiteral("Orun.state.navicode")), QStringLiteral("PLA"));
             EXPECT_EQ(activeTabText(), QStringLiteral("部品設計 PLA"));
             // The parts page keeps the bracket's state and opens on its target.
             EXPECT_EQ(evaluate(*parts->OrunBrowser, QStringLiteral("Orun.stateTexts().inputparts")), handedState);
             EXPECT_EQ(evaluate(*parts->OrunBrowser, QStringLiteral("Orun.stateTexts().stackpanel")),
                       QStringLiteral("panel=target&kind=1&seq=920&mount=") + QUrl::toPercentEncoding(mount));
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
    const FileFields typed{QStringLiteral("深い棚"), QStringLiteral("D7788"), QStringLiteral("長いパスの保管")};
    QJsonObject state;
    QStringList fields;
    walk({
        {"ブラケット設計: the sensor 920's flat bracket", [&] { ASSERT_TRUE(pelt = flatSensorBracket()); }},
        {"名前を付けて保存 into a folder 260 characters deep",
         [&] {
             ASSERT_TRUE(QDir().mkpath(deep));
             ASSERT_GE(file.size(), 260);
             fillIn(*pelt, typed);
             state = pageState(*pelt);
             ui.queueDialogAnswer(fileDialogAnswer(file));
             clickSave(*pelt, "save-new");
             ASSERT_TRUE(QFileInfo(file).isFile()) << messagesText().toStdString();
             const brixo::TPeltParts part = readBracket(file);
             fields = bracketFields(part);
             EXPECT_EQ(fields, expectedFields(state, typed, part.savedate.text()));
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
             // The page as it was saved: its choices, what the user filled in
             // (the save name now the file's own), the code; the file
             // untouched.
             ASSERT_TRUE(testsupport::waitUntil([&] { return shownCode(*pelt) == kBracket; }))
                 << shownCode(*pelt).toStdString();
             EXPECT_EQ(pageState(*pelt), state);
             const FileFields shown = filledIn(*pelt);
             EXPECT_EQ((QStringList{shown.savename, shown.custcd, shown.memo}),
                       (QStringList{QFileInfo(file).fileName(), typed.custcd, typed.memo}));
             EXPECT_EQ(bracketFields(readBracket(file)), fields);
         }},
    });
}

} // namespace
} // namespace roads
