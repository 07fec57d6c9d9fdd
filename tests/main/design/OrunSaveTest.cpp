// Saving a designed part: the part taken from the page, the short code
// fetched online or the request queued offline, the part file written, the
// messages; and the screen's busy state while the save waits for the page.
#include "shared/orders/NaviTanQueue.h"
#include "main/shell/BrixoTabRegistry.h"
#include "shared/pages/PageAnswers.h"
#include "tests/main/design/OrunScreenFixture.h"

#include <QFile>

using namespace orunscreen;
using platform::MessageAnswer;
using platform::MessageKind;

namespace {

const QString kIssueFailed = QStringLiteral(
    "ノヴァリ発注桁数上限の７４桁、または\r\nプロフィールで設定された自動短縮桁数を超えました。\r\n\r\n"
    "ナビ短コード（短縮型式）の発行のためサーバーに接続しましたが、\r\n"
    "接続またはログインに失敗したか、キャンセル操作が行われました。\r\n"
    "接続環境をお確かめの上、再度保存操作をお願いいたします。\r\n\r\n"
    "＊ファイルの保存先の指定や発注などの操作は、\r\n　ナビ短コードの発行後に行う事が出来るようになります。");
const QString kQueuedPrefix = QStringLiteral("ノヴァリ発注桁数上限の７４桁、または\r\nプロフィールで設定された自動短縮桁数を超えましたが、");

class OrunSave : public OrunScreen {
protected:
    OrunSave()
    {
        dialogs.answer = partFolder + "/chosen.nvf";
        view.fields = TOrunTitleFields{QStringLiteral("軸"), QStringLiteral("dwg-7"), QStringLiteral("P1"),
                                       QStringLiteral("3"), QStringLiteral("自社"), QStringLiteral("検"),
                                       QStringLiteral("設"), QStringLiteral("製"), QStringLiteral("備考")};
    }

    // The part as the page's last check left it: its order code is known.
    void save()
    {
        if (c->CurrentPart.sinacd.empty())
            c->CurrentPart.sinacd.setText(QString::fromLatin1(kLongCode));
        c->btnSaveNewClick();
        drain();
    }

    brixo::TOrunParts savedFilePart() const
    {
        brixo::TOrunFILE image;
        QFile file(dialogs.answer);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(brixo::decodeNvf(file.readAll(), image), brixo::kPartFileRead);
        EXPECT_EQ(image.Version.get(), 150);
        EXPECT_EQ(image.PartCount.get(), 1);
        return image.Parts.empty() ? brixo::TOrunParts() : image.Parts.front();
    }

    QString naviTanValue(const char *section, const char *key) const
    {
        platform::IniFile ini(naviTan.fileName());
        return ini.readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("(none)"));
    }
};

TEST_F(OrunSave, OnlineLongCodeGetsShortCodeAndIsWritten)
{
    // The calculation browser holds the control page from the start and is
    // sent there again before the server is asked.
    const QString controlPage = QStringLiteral("http://stand-in.invalid/BRIXOW/BirxoControl.htm");
    status().Ini.ControlPageUrl = controlPage;
    view.calcNavigations.clear();
    make(QStringLiteral("SFA-S45C-D20-L150"));
    EXPECT_EQ(view.calcNavigations, QStringList{controlPage});
    partsAnswer = partsInfo(QString::fromLatin1(kLongCode), '1');
    save();
    EXPECT_EQ(view.calcNavigations, QStringList({controlPage, controlPage}));

    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(u'|').toStdString();
    // The add-on check (the type allows add-on machining) and then the save's
    // own request.
    EXPECT_EQ(page.scripts.filter(QStringLiteral("ORUN_GetPartsInfo")),
              QStringList({QStringLiteral("ORUN_GetPartsInfo(1)"), QStringLiteral("ORUN_GetPartsInfo(4)")}));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(db.calls, QStringList({QStringLiteral("bind"), QStringLiteral("log"),
                                     QStringLiteral("write スタート：-----------------------------"),
                                     QStringLiteral("NaviTanAtWeb"),
                                     QStringLiteral("write エンド：-----------------------------")}));
    ASSERT_EQ(db.shortCodeFiles.size(), 1);
    ASSERT_EQ(db.shortCodeFiles.front().size(), 1u);
    const brixo::TOrunFILE &sent = db.shortCodeFiles.front().front();
    EXPECT_EQ(sent.PartCount.get(), 1);
    EXPECT_EQ(sent.Parts.front().CreatedStamp.text(), QStringLiteral("261215090807"));
    EXPECT_EQ(sent.Parts.front().USER_SINACD.text(), QStringLiteral("DWG-7"));
    EXPECT_TRUE(view.formEnabled);

    ASSERT_EQ(dialogs.saved.size(), 1);
    EXPECT_EQ(dialogs.saved.front().proposedName, db.code + QStringLiteral(".nvf"));
    const brixo::TOrunParts file = savedFilePart();
    EXPECT_EQ(file.NaviTanCode.text(), db.code);
    EXPECT_EQ(file.sinacd.text(), QString::fromLatin1(kLongCode));
    EXPECT_EQ(file.AMOUNT.get(), 3);
    EXPECT_EQ(file.COMPANY_NAME.text(), QStringLiteral("自社"));
    EXPECT_EQ(file.Kapa1Flag.get(), 1);

    EXPECT_EQ(view.filePath, dialogs.answer);
    ASSERT_FALSE(view.hints.isEmpty());
    EXPECT_EQ(view.hints.last(), qMakePair(TOrunHintTarget::FilePath, QStringLiteral("部品をこの場所に保存しました")));
    EXPECT_TRUE(view.shortCodeVisible);
    EXPECT_EQ(view.shortCode, db.code);
    EXPECT_FALSE(view.form->Modified);
    EXPECT_TRUE(c->PartLoaded);
    EXPECT_EQ(c->SavedPart.NaviTanCode.text(), db.code);
    EXPECT_TRUE(c->FSaveClick);
    // Every way out reopens the operations and stops the blinking.
    EXPECT_TRUE(view.on(TOrunButton::SaveNew));
    EXPECT_FALSE(c->Timer1().isActive());
    EXPECT_EQ(view.form->BusyCount(), 0);
    EXPECT_EQ(ui.busyDepth(), 0);
}

TEST_F(OrunSave, ShortCodeCodeWithinTheLimitIsSavedUnderItsOrderCode)
{
    partsAnswer = partsInfo(QStringLiteral("SFA-S45C-D20/L150"), '1');
    save();
    EXPECT_TRUE(db.calls.isEmpty());
    ASSERT_EQ(dialogs.saved.size(), 1);
    EXPECT_EQ(dialogs.saved.front().proposedName, QStringLiteral("SFA-S45C-D20／L150.nvf"));
    EXPECT_TRUE(savedFilePart().NaviTanCode.empty());

    // The digit setting shortens the limit.
    status().SetInfo.NaviTanKeta = 16;
    dialogs.saved.clear();
    save();
    EXPECT_EQ(db.calls.filter(QStringLiteral("NaviTanAtWeb")).size(), 1);
    EXPECT_EQ(dialogs.saved.front().proposedName, db.code + QStringLiteral(".nvf"));
}

TEST_F(OrunSave, NoShortCodeNoFile)
{
    const struct {
        const char *name;
        bool loginOk;
        int result;
        QStringList messages;
        int managerCalls;
    } rows[] = {
        {"server refuses", true, -1, {QStringLiteral("サーバーエラー"), kIssueFailed}, 1},
        {"login fails", false, 0, {kIssueFailed}, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ui.clear();
        db = DBManRecord();
        db.result = r.result;
        db.message = QStringLiteral("サーバーエラー");
        loginOk = r.loginOk;
        partsAnswer = partsInfo(QString::fromLatin1(kLongCode), '1');
        save();
        EXPECT_EQ(messageTexts(), r.messages);
        EXPECT_EQ(db.calls.filter(QStringLiteral("NaviTanAtWeb")).size(), r.managerCalls);
        EXPECT_TRUE(dialogs.saved.isEmpty());
        EXPECT_FALSE(QFile::exists(dialogs.answer));
        EXPECT_TRUE(c->CurrentPart.NaviTanCode.empty());
        EXPECT_TRUE(view.formEnabled);
    }
}

// A part that has a short code keeps it while its codes are those last saved
// or read; otherwise it gets a new one (long code) or loses it (short code).
TEST_F(OrunSave, ExistingShortCodeKeptOrRenewed)
{
    const QString longCode = QString::fromLatin1(kLongCode);
    const struct {
        const char *name;
        QString orderCode;
        QString savedCatalog;
        QString proposed;
        bool issued;
    } rows[] = {
        {"long, unchanged", longCode, longCode, QStringLiteral("B1-OLD.nvf"), false},
        {"long, catalogue code changed", longCode, QStringLiteral("SFA-OTHER"), QStringLiteral("B1-SFA-26121501.nvf"),
         true},
        {"short, unchanged", QStringLiteral("SFA-S45C-D20"), QStringLiteral("SFA-S45C-D20"),
         QStringLiteral("B1-OLD.nvf"), false},
        {"short, changed", QStringLiteral("SFA-S45C-D20"), QStringLiteral("SFA-OTHER"),
         QStringLiteral("SFA-S45C-D20.nvf"), false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ui.clear();
        db = DBManRecord();
        dialogs.saved.clear();
        c->CurrentPart.NaviTanCode.setText(QStringLiteral("B1-OLD"));
        c->SavedPart = brixo::TOrunParts();
        c->SavedPart.sinacd.setText(r.orderCode);
        c->SavedPart.catalogcd.setText(r.savedCatalog);
        partsAnswer = partsInfo(r.orderCode, '1');
        save();
        ASSERT_EQ(dialogs.saved.size(), 1);
        EXPECT_EQ(dialogs.saved.front().proposedName, r.proposed);
        EXPECT_EQ(db.calls.filter(QStringLiteral("NaviTanAtWeb")).size(), r.issued ? 1 : 0);
        if (r.issued) {
            EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("ナビ短コード発行済みの部品ですが、違う商品コードに変更されました。"
                                                                 "\r\n新しいナビ短コードを発行します")});
        } else {
            EXPECT_TRUE(ui.messages().isEmpty());
        }
    }
}

// A part whose short code must be renewed while the server cannot be
// reached: it loses its code and its check, and no file is written.
TEST_F(OrunSave, RenewalOfflineLeavesThePartUnchecked)
{
    online = false;
    c->CurrentPart.NaviTanCode.setText(QStringLiteral("B1-OLD"));
    c->SavedPart.sinacd.setText(QStringLiteral("SFA-OTHER"));
    view.shortCodeVisible = true;
    partsAnswer = partsInfo(QString::fromLatin1(kLongCode), '1');
    save();
    EXPECT_EQ(messageTexts(),
              QStringList({QStringLiteral("ナビ短コード発行済みの部品ですが、違う商品コードに変更されました。\r\n"
                                          "新しいナビ短コードを発行します"),
                           QStringLiteral("「ナビ短コード発行」でインターネットに接続できませんでした。"), kIssueFailed}));
    EXPECT_TRUE(c->CurrentPart.NaviTanCode.empty());
    EXPECT_EQ(c->CurrentPart.checkstatus.ch(), '0');
    EXPECT_FALSE(view.shortCodeVisible);
    EXPECT_TRUE(dialogs.saved.isEmpty());
    EXPECT_TRUE(db.calls.isEmpty());
    // The unchecked part no longer opens the save.
    EXPECT_FALSE(view.on(TOrunButton::SaveNew));
}

TEST_F(OrunSave, OfflineLongCodeIsQueuedAndNoFileWritten)
{
    online = false;
    view.fields.UserPartName = QStringLiteral("軸 \"A\"");
    view.fields.Comment = QStringLiteral("5\" 長さ, 注意");
    partsAnswer = partsInfo(QString::fromLatin1(kLongCode), '1');
    save();

    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().kind, MessageKind::Warning);
    EXPECT_TRUE(ui.messages().front().text.startsWith(kQueuedPrefix));
    EXPECT_TRUE(dialogs.saved.isEmpty());
    EXPECT_TRUE(db.calls.isEmpty());
    EXPECT_FALSE(view.shortCodeVisible);

    EXPECT_EQ(naviTanValue("SETTING", "SEQ"), QStringLiteral("1"));
    EXPECT_EQ(naviTanValue("DATA", "CNT"), QStringLiteral("1"));
    EXPECT_EQ(naviTanValue("DATA", "MISHORI"), QStringLiteral("1"));
    // The row as the FAX request side reads it: 16 fields, the typed quotes
    // kept as full-width quotes.
    const QStringList fields = pageanswers::SplitCommaText(naviTanValue("DATA", "1"));
    ASSERT_EQ(fields.size(), 16) << naviTanValue("DATA", "1").toStdString();
    EXPECT_EQ(fields.at(0), QStringLiteral("1"));
    EXPECT_TRUE(fields.at(1).isEmpty());
    EXPECT_EQ(fields.at(2), QString::fromLatin1(kLongCode));
    EXPECT_EQ(fields.at(5), QStringLiteral("軸 ＂A＂"));
    EXPECT_EQ(fields.at(6), QStringLiteral("DWG-7"));
    EXPECT_EQ(fields.at(8), QStringLiteral("3"));
    EXPECT_EQ(fields.at(12), QStringLiteral("5＂ 長さ, 注意"));
    EXPECT_EQ(fields.at(13), QStringLiteral("自社"));
    EXPECT_EQ(fields.at(14), QStringLiteral("261215090807"));

    // A second request takes the next key.
    save();
    EXPECT_EQ(naviTanValue("DATA", "CNT"), QStringLiteral("2"));
    EXPECT_NE(naviTanValue("DATA", "2"), QStringLiteral("(none)"));
}

// A queue that cannot take the row says why, and never that the part was kept.
TEST_F(OrunSave, QueueFailureIsNeverReportedAsSaved)
{
    online = false;
    const struct {
        const char *name;
        QByteArray file;
        const char *error;
    } rows[] = {
        {"no SEQ", "[DATA]\r\nCNT=0\r\n", "シーケンスデータSEQが不正です"},
        {"no CNT", "[SETTING]\r\nSEQ=4\r\n", "カウントデータCNTが不正です"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ui.clear();
        testsupport::writeFile(naviTan.fileName(), r.file);
        partsAnswer = partsInfo(QString::fromLatin1(kLongCode), '1');
        save();
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages().front().kind, MessageKind::Error);
        EXPECT_EQ(ui.messages().front().text, QString::fromUtf8(r.error));
        // Nothing was raised.
        EXPECT_EQ(testsupport::readFile(naviTan.fileName()), r.file);
        EXPECT_TRUE(dialogs.saved.isEmpty());
    }

    // A queue file that cannot be written.
    platform::IniFile unwritable(root + "/missing/NaviTan_Data.ini");
    unwritable.setText("[SETTING]\r\nSEQ=0\r\n[DATA]\r\nCNT=0\r\nMISHORI=0\r\n");
    TOrunContext ctx = context();
    ctx.NaviTanIni = &unwritable;
    c = std::make_unique<TOrunController>(ctx, view, work, QStringLiteral("SFA"), QString(), QString(), QString());
    ui.clear();
    save();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().front().kind, MessageKind::Error);
    EXPECT_FALSE(ui.messages().front().text.startsWith(kQueuedPrefix));
    EXPECT_EQ(unwritable.readString(QStringLiteral("DATA"), QStringLiteral("CNT"), QString()), QStringLiteral("0"));
    EXPECT_EQ(unwritable.readString(QStringLiteral("SETTING"), QStringLiteral("SEQ"), QString()), QStringLiteral("0"));
}

TEST_F(OrunSave, CheckStatusAndPageAnswerGateTheSave)
{
    const struct {
        const char *name;
        char status;
        bool answers;
        QList<MessageAnswer> replies;
        const char *message;
        bool written;
        char addOnStatus = 0; // the add-on check's answer, when it differs
    } rows[] = {
        {"unchecked", '0', true, {}, "保存する前に、[チェック実行]ボタンをクリックしてください", false},
        {"non-standard, cancelled", '2', true, {MessageAnswer::Cancel},
         "設計中の商品は、現在「規格外」となっています。このまま保存しますか？", false},
        {"non-standard, saved", '2', true, {MessageAnswer::Yes},
         "設計中の商品は、現在「規格外」となっています。このまま保存しますか？", true},
        {"page silent", '1', false, {}, "設計情報の取得に失敗しました", false},
        // The add-on check's status holds over the save's own answer.
        {"add-on check unchecked", '1', true, {}, "保存する前に、[チェック実行]ボタンをクリックしてください", false,
         '0'},
        {"add-on check non-standard", '1', true, {MessageAnswer::Cancel},
         "設計中の商品は、現在「規格外」となっています。このまま保存しますか？", false, '2'},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        ui.clear();
        dialogs.saved.clear();
        QFile::remove(dialogs.answer);
        for (MessageAnswer a : r.replies)
            ui.queueAnswer(a);
        c->Stack().setTimeoutMs(100);
        partsAnswer = r.answers ? partsInfo(QStringLiteral("SFA-S45C-D20"), r.status) : QString();
        const QString addOnAnswer =
            r.addOnStatus ? partsInfo(QStringLiteral("SFA-S45C-D20"), r.addOnStatus) : partsAnswer;
        page.onScript = [&](const QString &script) {
            if (script.startsWith(QStringLiteral("ORUN_GetPartsInfo(1)")) && !addOnAnswer.isEmpty())
                c->OrunBrowserBeforeNavigate2(address(addOnAnswer));
            else if (script.startsWith(QStringLiteral("ORUN_GetPartsInfo")) && !partsAnswer.isEmpty())
                c->OrunBrowserBeforeNavigate2(address(partsAnswer));
        };
        save();
        ASSERT_FALSE(ui.messages().isEmpty());
        EXPECT_EQ(ui.messages().front().text, QString::fromUtf8(r.message));
        EXPECT_EQ(QFile::exists(dialogs.answer), r.written);
        EXPECT_EQ(view.form->BusyCount(), 0);
    }
}

TEST_F(OrunSave, CancelledDialogLeavesThePartUnsaved)
{
    dialogs.answer.clear();
    c->PartLoaded = true;
    view.form->Modified = true;
    partsAnswer = partsInfo(QStringLiteral("SFA-S45C-D20"), '1');
    save();
    EXPECT_EQ(dialogs.saved.size(), 1);
    EXPECT_FALSE(c->PartLoaded);
    EXPECT_TRUE(view.form->Modified);
    EXPECT_TRUE(view.filePath.isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

// The page sends a request of its own while the save waits for the part:
// the request waits, the save goes on, and the request is answered after it.
TEST_F(OrunSave, PageRequestDuringTheSaveWait)
{
    TBrixoTabRegistry tabs;
    tabs.Append(view.form);
    int busyWhileWaiting = 0;
    bool closableWhileWaiting = true;
    page.onScript = [&](const QString &script) {
        if (!script.startsWith(QStringLiteral("ORUN_GetPartsInfo(4)")))
            return;
        c->OrunBrowserBeforeNavigate2(
            address(request(QStringLiteral("ORUN_GetTypeInfo"), {{QStringLiteral("navicd"), QStringLiteral("SFA")}})));
        // The nested message has been taken (and held) before the answer.
        QCoreApplication::processEvents();
        busyWhileWaiting = view.form->BusyCount();
        closableWhileWaiting = tabs.ConfirmClose(0);
        c->OrunBrowserBeforeNavigate2(address(partsInfo(QStringLiteral("SFA-S45C-D20"), '1')));
    };
    c->btnSaveNewClick();
    EXPECT_GE(busyWhileWaiting, 1);
    EXPECT_FALSE(closableWhileWaiting);
    // Saved before the held request ran.
    EXPECT_TRUE(QFile::exists(dialogs.answer));
    EXPECT_TRUE(page.answers.filter(QStringLiteral("ORUN_GetTypeInfo")).isEmpty());
    drain();
    EXPECT_EQ(page.answers.filter(QStringLiteral("ORUN_GetTypeInfo")).size(), 1);
    EXPECT_TRUE(view.shown(TOrunButton::Kapa1));
    EXPECT_EQ(view.form->BusyCount(), 0);
    EXPECT_EQ(ui.busyDepth(), 0);
    ui.clear();
    view.form->Modified = false;
    EXPECT_TRUE(tabs.ConfirmClose(0));
    EXPECT_TRUE(ui.messages().isEmpty());
}

// A page request that asks the user runs while a save is busy: the inner
// handler's end does not end the outer busy mark.
TEST_F(OrunSave, BusyCountsNestedMarks)
{
    TBrixoTabRegistry tabs;
    tabs.Append(view.form);
    QList<int> counts;
    bool closableAfterInner = true;
    ui.queueAnswer(MessageAnswer::No); // the bracket call: replace this tab?
    ui.queueAnswer(MessageAnswer::No); // keep the design
    page.onScript = [&](const QString &script) {
        if (!script.startsWith(QStringLiteral("ORUN_GetPartsInfo(4)")))
            return;
        counts << view.form->BusyCount();
        c->OrunBrowserBeforeNavigate2(address(partsInfo(QString::fromLatin1(kLongCode), '1')));
    };
    db.during = [&] {
        // Inside the server call: the user's click on the page sends a
        // message, which comes and goes.
        c->PageInput();
        c->HandlePageMessage(QStringLiteral("$FLASH:") +
                             QString::fromLatin1(QUrl::toPercentEncoding(request(
                                 QStringLiteral("ORUN_CallPELT"), {{QStringLiteral("inputparts"), QStringLiteral("X")}}))));
        counts << view.form->BusyCount();
        closableAfterInner = tabs.ConfirmClose(0);
    };
    c->btnSaveNewClick();
    drain();
    ASSERT_EQ(counts.size(), 2);
    EXPECT_GE(counts.at(0), 1);
    EXPECT_GE(counts.at(1), 1);
    EXPECT_FALSE(closableAfterInner);
    EXPECT_EQ(view.form->BusyCount(), 0);
    EXPECT_TRUE(work.peltOpened.isEmpty());
}

// The tab may still go while the save waits (a forced close of the work
// window): the save then touches nothing of it.
TEST_F(OrunSave, ScreenGoneDuringTheWait)
{
    page.onScript = [&](const QString &script) {
        if (!script.startsWith(QStringLiteral("ORUN_GetPartsInfo(4)")))
            return;
        delete view.form.data();
        c->OrunBrowserBeforeNavigate2(address(partsInfo(QStringLiteral("SFA-S45C-D20"), '1')));
    };
    c->btnSaveNewClick();
    drain();
    EXPECT_TRUE(dialogs.saved.isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(c->Alive());
}

TEST(OrunShortCodeQueue, RowQuotesEveryFieldAndReplacesQuotes)
{
    brixo::TOrunParts part;
    part.sinacd.setText(QStringLiteral("SFA-1"));
    part.USER_SINANM.setText(QStringLiteral("a\"b"));
    part.MEMO.setText(QStringLiteral("\"x\",\"y\""));
    part.AMOUNT.set(65535);
    const QString row = navitan::ShortCodeQueueRow(part);
    EXPECT_EQ(row, QStringLiteral("\"1\",\"\",\"SFA-1\",\"\",\"\",\"a＂b\",\"\",\"\",\"65535\",\"\",\"\",\"\","
                                  "\"＂x＂,＂y＂\",\"\",\"\",\"\""));
    EXPECT_EQ(pageanswers::SplitCommaText(row).size(), 16);
}

} // namespace
