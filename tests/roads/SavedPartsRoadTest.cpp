// The saved-parts road: three saved parts on the short code and price
// screen, sorted, priced and one of them reset; a part file rewritten behind
// the list, priced; the redesign screen's update after another tab rewrote
// the file; a new folder named in the tree; and a folder exported and
// imported again.
#include "main/design/UnitOrun.h"
#include "main/saved/UnitImpExp.h"
#include "main/saved/UnitNaviCalcExp.h"
#include "main/saved/SavedPartRows.h"
#include "main/saved/UnitReDesignKapa1.h"
#include "shared/records/OrunParts.h"
#include "shared/text/CsvCodec.h"
#include "shared/status/WorkStatus.h"
#include "tests/roads/RoadFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/SheetReadBack.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QAction>
#include <QTabWidget>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace roads {
namespace {

using platform::MessageAnswer;

// Codes of the sample catalogue longer than the user's short-code digits.
const QStringList kCodes = {QStringLiteral("SFA-S45C-D20-L150"), QStringLiteral("SFA-S45C-D20-L200"),
                            QStringLiteral("SFA-S45C-D20-L250")};

class SavedPartsRoad : public RoadFixture {
protected:
    QByteArray userSetInfo() const override { return "NaviTanKeta=16\r\n"; }

    // Each code designed, its title fields typed with values of the part's
    // own, saved, its tab closed: the part files.
    QStringList saveParts(const QStringList &codes)
    {
        QStringList files;
        for (int i = 0; i < codes.size(); ++i) {
            TfrmOrun *screen = designCode(codes[i]);
            if (!screen)
                return files;
            EXPECT_EQ(checkCode(*screen), u"コードは正しく入力されています。"_qs);
            makeDrawing(*screen);
            for (const auto &[edit, value] : titleFields(i)) {
                auto *field = screen->findChild<QLineEdit *>(QLatin1String(edit));
                EXPECT_TRUE(field) << edit;
                if (!field)
                    return files;
                field->selectAll();
                typeText(field, value);
            }
            files << savePart(*screen);
            if (::testing::Test::HasFailure())
                return files;
            closeActiveTab();
        }
        return files;
    }
    // The title fields of the i-th part: each value held by no other field
    // and no other part.
    static std::vector<std::pair<const char *, QString>> titleFields(int i)
    {
        const QString n = QString::number(i + 1);
        return {{"edtUSinanm", QStringLiteral("治具軸") + n},    {"edtUSinacd", QStringLiteral("DWG-10") + n},
                {"edtBuban", QStringLiteral("B") + n},           {"edtSuryo", QString::number(20 + i)},
                {"edtCompany", QStringLiteral("サンプル機械") + n}, {"edtKenzu", QStringLiteral("検図") + n},
                {"edtSekkei", QStringLiteral("設計") + n},       {"edtSeizu", QStringLiteral("製図") + n},
                {"memBikou", QStringLiteral("備考") + n}};
    }
    // A part's fields that the exchange file carries, in its order, as the
    // part holds them.
    static QStringList exchangeFields(const brixo::TOrunParts &p)
    {
        return {p.NaviTanCode.text().isEmpty() ? p.sinacd.text() : p.NaviTanCode.text(),
                p.catalogcd.text(),
                p.DesignCode.text(),
                p.USER_SINACD.text(),
                p.USER_SINANM.text(),
                p.DRAW_PART_NO.text(),
                QString::number(p.AMOUNT.get()),
                p.DRAWING_CHECK.text(),
                p.DESIGN.text(),
                p.DRAFTING.text(),
                p.MEMO.text(),
                p.COMPANY_NAME.text(),
                QStringLiteral("20%1/%2/%3 %4:%5:%6")
                    .arg(p.CreatedStamp.text().mid(0, 2), p.CreatedStamp.text().mid(2, 2),
                         p.CreatedStamp.text().mid(4, 2), p.CreatedStamp.text().mid(6, 2),
                         p.CreatedStamp.text().mid(8, 2), p.CreatedStamp.text().mid(10, 2))};
    }
    // Every row of the list shows its file's part, column by column.
    void expectRowsShowTheirFiles(TfrmNaviCalcExp &screen, const QStringList &files)
    {
        const QTableView &list = *screen.lvPartsList;
        ASSERT_EQ(list.model()->rowCount(), files.size()) << listText(list).toStdString();
        for (const QString &file : files) {
            SCOPED_TRACE(file.toStdString());
            const int row = screen.Controller().RowOfPath(file);
            ASSERT_GE(row, 0) << listText(list).toStdString();
            EXPECT_EQ(partRowTexts(list, row), expectedPartRow(readPartFile(file).Parts.front()));
        }
    }

    // The short code and price screen opened from the toolbar, once it lists
    // the folder's rows.
    void openShortCodeScreen(TfrmNaviCalcExp *&screen, int rows)
    {
        toolbarItem("tbtnKanri", QStringLiteral("ナビ短コード設定・登録部品一覧"));
        ASSERT_TRUE(screen = activeTab<TfrmNaviCalcExp>()) << messagesText().toStdString();
        ASSERT_TRUE(testsupport::waitUntil([&] { return screen->lvPartsList->model()->rowCount() == rows; }));
    }

    // A click on a row where it shows no check box: the row is selected.
    static void selectPartRow(QTableView &list, int row)
    {
        const QRect rect = list.visualRect(list.model()->index(row, 1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    }

    // A click on a column's caption.
    static void clickColumn(QTableView &list, int column)
    {
        QHeaderView *header = list.horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    // Column captions clicked (each sorts up, then down) until the file's
    // row is another than before.
    static void sortUntilMoved(QTableView &list, const QString &file)
    {
        const QString name = QFileInfo(file).fileName();
        const int before = partRow(list, name);
        for (int column : {1, 1, 10, 10, 8, 8})
            if (partRow(list, name) == before)
                clickColumn(list, column);
        ASSERT_NE(partRow(list, name), before) << listText(list).toStdString();
    }

    static std::map<QString, QByteArray> contents(const QStringList &files)
    {
        std::map<QString, QByteArray> bytes;
        for (const QString &file : files)
            bytes[file] = testsupport::readFile(file);
        return bytes;
    }
};

// The part selected, the list sorted by a column, the part priced, the list
// sorted again and the part reset: only its own file changed.
TEST_F(SavedPartsRoad, AResetAfterASortWritesOnlyTheSelectedPart)
{
    QStringList files;
    TfrmNaviCalcExp *screen = nullptr;
    QString chosen, chosenCode; // the file the user selected and checked, its code
    std::map<QString, QByteArray> before;
    walk({
        {"three saved parts", [&] { ASSERT_EQ((files = saveParts(kCodes)).size(), 3); }},
        {"ナビ短コード設定・登録部品一覧", [&] { openShortCodeScreen(screen, 3); }},
        {"a click on the first row",
         [&] {
             for (const QString &file : files)
                 if (partRow(*screen->lvPartsList, QFileInfo(file).fileName()) == 0)
                     chosen = file;
             ASSERT_FALSE(chosen.isEmpty()) << listText(*screen->lvPartsList).toStdString();
             const brixo::TOrunFILE image = readPartFile(chosen);
             ASSERT_EQ(image.Parts.size(), 1u);
             chosenCode = image.Parts.front().sinacd.text();
             // The click selects the row and checks it.
             selectPartRow(*screen->lvPartsList, 0);
             ASSERT_EQ(screen->lvPartsList->model()->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(),
                       Qt::Checked);
         }},
        {"a column's caption clicked until the part moves", [&] { sortUntilMoved(*screen->lvPartsList, chosen); }},
        {"一括価格算出",
         [&] {
             ui.expectBox(QStringLiteral("選択チェックした部品の単価算出を行います。"), MessageAnswer::Ok);
             ui.expectBox(QStringLiteral("一括価格算出が終了しました"));
             clickButton(*screen, QStringLiteral("一括価格算出"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->Busy(); }));
             EXPECT_EQ(messageTexts().last(), QStringLiteral("一括価格算出が終了しました"))
                 << messagesText().toStdString() << "\n" << listText(*screen->lvPartsList).toStdString();
             before = contents(files);
         }},
        {"the list sorted again", [&] { sortUntilMoved(*screen->lvPartsList, chosen); }},
        {"ナビ短コード発行前に戻す",
         [&] {
             ui.expectBox(QStringLiteral("を発行前のコードに戻します。よろしいですか？"), MessageAnswer::Ok);
             clickButton(*screen, QStringLiteral("ナビ短コード\n発行前に戻す"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->Busy(); }));
         }},
    });
    if (HasFatalFailure())
        return;
    // The list and the part's price information show the files as they are.
    expectRowsShowTheirFiles(*screen, files);
    const brixo::TOrunParts shown = readPartFile(chosen).Parts.front();
    EXPECT_EQ(screen->edtSinacd->text(), shown.sinacd.text());
    EXPECT_EQ(screen->edtCatalogCode->text(), shown.catalogcd.text());
    const QString slide = screen->memSlideKakaku->toPlainText();
    ASSERT_NE(shown.PriceTiers[0].NUMMIN.get(), 0) << "the part lost its prices";
    for (int i = 0; i < 5 && shown.PriceTiers[i].NUMMIN.get() != 0; ++i)
        EXPECT_TRUE(slide.contains(testsupport::groupedYen(shown.PriceTiers[i].URI.get()))) << slide.toStdString();
    const std::map<QString, QByteArray> after = contents(files);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        if (file == chosen) {
            EXPECT_TRUE(after.at(file) != before.at(file)) << "the part was not reset";
            const brixo::TOrunFILE image = readPartFile(file);
            ASSERT_EQ(image.Parts.size(), 1u);
            EXPECT_EQ(image.Parts.front().sinacd.text(), chosenCode);
            EXPECT_TRUE(image.Parts.front().NaviTanCode.text().isEmpty());
        } else {
            EXPECT_TRUE(after.at(file) == before.at(file)) << "another part's file was written";
        }
    }
}

// A part's row selected; another part's file copied over its file (from
// another folder, behind the list): 価格計算書表示 prices the part the file
// now holds, and so does 一括価格算出 after a third part was copied over it.
// The file carries the prices of the part it holds, and the user is told
// only of success.
TEST_F(SavedPartsRoad, APartFileRewrittenBehindItsListIsPricedAsItIsNow)
{
    QStringList files;
    TfrmNaviCalcExp *screen = nullptr;
    QString chosen;
    QString sheet;
    const auto copyOver = [&](const QString &from) {
        ASSERT_TRUE(QFile::remove(chosen));
        ASSERT_TRUE(QFile::copy(from, chosen));
    };
    // The catalogue code of the part a file holds, and what the stand-in
    // priced for the estimate row the file names.
    const auto catalogueOf = [](const QString &file) { return readPartFile(file).Parts.front().catalogcd.text(); };
    walk({
        {"three saved parts", [&] { ASSERT_EQ((files = saveParts(kCodes)).size(), 3); }},
        {"ナビ短コード設定・登録部品一覧", [&] { openShortCodeScreen(screen, 3); }},
        {"a click on the first part's row",
         [&] {
             chosen = files[0];
             const int row = partRow(*screen->lvPartsList, QFileInfo(chosen).fileName());
             ASSERT_GE(row, 0) << listText(*screen->lvPartsList).toStdString();
             selectPartRow(*screen->lvPartsList, row);
         }},
        {"the second part's file copied over it", [&] { copyOver(files[1]); }},
        {"価格計算書表示", [&] { sheet = documentOpenedBy(*screen, QStringLiteral("価格計算書\n表示")); }},
        {"the third part's file copied over it", [&] { copyOver(files[2]); }},
        {"一括価格算出",
         [&] {
             // The user is told only of success.
             ui.expectBox(QStringLiteral("選択チェックした部品の単価算出を行います。"), MessageAnswer::Ok);
             ui.expectBox(QStringLiteral("一括価格算出が終了しました"));
             clickButton(*screen, QStringLiteral("一括価格算出"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !screen->Busy(); }));
         }},
    });
    if (HasFatalFailure())
        return;
    // The sheet priced the second part, under the code its row showed.
    expectPriceSheetTiers(sheet, catalogueOf(files[1]));
    const brixo::TOrunParts second = readPartFile(files[1]).Parts.front();
    const QString sheetText = testsupport::pdfText(sheet);
    EXPECT_TRUE(sheetText.contains(second.NaviTanCode.text().isEmpty() ? second.sinacd.text()
                                                                         : second.NaviTanCode.text()))
        << sheetText.toStdString();
    // The file holds the third part with the prices the stand-in quoted for it.
    const brixo::TOrunParts held = readPartFile(chosen).Parts.front();
    EXPECT_EQ(held.catalogcd.text(), catalogueOf(files[2]));
    const QList<QStringList> rows = standIn->makerSideQuery(
        "SELECT SCATALOG, URI1, URI5 FROM BRIXO_CALC_PRICE_TBL WHERE ERNO = ? AND IDX = ?",
        {held.ERNO.text().toStdString(), std::to_string(held.IDX.get())});
    ASSERT_EQ(rows.size(), 1) << held.ERNO.text().toStdString();
    EXPECT_EQ(rows[0][0], catalogueOf(files[2]));
    EXPECT_EQ(QString::number(held.PriceTiers[0].URI.get()), rows[0][1]);
    EXPECT_EQ(QString::number(held.PriceTiers[4].URI.get()), rows[0][2]);
    // The list shows it priced (its row shows the third part's code now).
    const int row = screen->Controller().RowOfPath(chosen);
    ASSERT_GE(row, 0) << listText(*screen->lvPartsList).toStdString();
    EXPECT_EQ(screen->Controller().Row(row).SubItems.value(savedparts::kPriced), QStringLiteral("済"))
        << listText(*screen->lvPartsList).toStdString();
}

// The redesign screen's part selected; the short code screen then resets it
// (another tab rewrites the file); the redesign screen's drawing information
// is changed and updated: the file keeps the other tab's codes.
TEST_F(SavedPartsRoad, TheDrawingUpdateKeepsWhatAnotherTabWrote)
{
    QString file;
    QWidget *redesign = nullptr;
    TfrmNaviCalcExp *codes = nullptr;
    walk({
        {"a saved part with its short code",
         [&] {
             const QStringList files = saveParts({kCodes[1]});
             ASSERT_EQ(files.size(), 1);
             file = files.front();
             ASSERT_FALSE(readPartFile(file).Parts.front().NaviTanCode.text().isEmpty());
         }},
        {"登録部品の再設計, the part selected",
         [&] {
             toolbarItem("tbtnDesign", QStringLiteral("登録部品の再設計"));
             auto *screen = activeTab<TfrmReDesignKapa1>();
             ASSERT_TRUE(screen) << messagesText().toStdString();
             redesign = screen;
             ASSERT_TRUE(testsupport::waitUntil([&] { return screen->lvPartsList->model()->rowCount() == 1; }));
             selectPartRow(*screen->lvPartsList, 0);
         }},
        {"ナビ短コード設定・登録部品一覧: the part reset",
         [&] {
             openShortCodeScreen(codes, 1);
             if (HasFatalFailure())
                 return;
             selectPartRow(*codes->lvPartsList, 0);
             ui.expectBox(QStringLiteral("を発行前のコードに戻します。よろしいですか？"), MessageAnswer::Ok);
             clickButton(*codes, QStringLiteral("ナビ短コード\n発行前に戻す"));
             ASSERT_TRUE(testsupport::waitUntil([&] { return !codes->Busy(); }));
             ASSERT_TRUE(readPartFile(file).Parts.front().NaviTanCode.text().isEmpty()) << messagesText().toStdString();
         }},
        {"back on the redesign tab: 名称 changed, 図面情報 更新！",
         [&] {
             activateTab(redesign);
             auto *name = redesign->findChild<QLineEdit *>(QStringLiteral("edtUserSinaname"));
             ASSERT_TRUE(name && name->isEnabled() && !name->isReadOnly());
             name->selectAll();
             typeText(name, QStringLiteral("治具シャフト"));
             clickButton(*redesign, QStringLiteral("sbtnZuKousin"));
         }},
    });
    if (HasFatalFailure())
        return;
    const brixo::TOrunFILE image = readPartFile(file);
    ASSERT_EQ(image.Parts.size(), 1u);
    EXPECT_EQ(image.Parts.front().USER_SINANM.text(), QStringLiteral("治具シャフト"));
    EXPECT_EQ(image.Parts.front().sinacd.text(), kCodes[1]);
    EXPECT_TRUE(image.Parts.front().NaviTanCode.text().isEmpty()) << "the update put the old short code back";
}

// ﾌｫﾙﾀﾞｰ作成 in a saved-parts screen's tree, a name typed, Enter: the folder
// is on disk under that name and the tree and list follow it.
TEST_F(SavedPartsRoad, ANewFolderIsNamedInTheTree)
{
    TfrmReDesignKapa1 *screen = nullptr;
    walk({
        {"登録部品の再設計",
         [&] {
             QDir().mkpath(partsFolder());
             toolbarItem("tbtnDesign", QStringLiteral("登録部品の再設計"));
             ASSERT_TRUE(screen = activeTab<TfrmReDesignKapa1>()) << messagesText().toStdString();
         }},
        {"ﾌｫﾙﾀﾞｰ作成",
         [&] {
             QAction *make = screen->findChild<QAction *>(QStringLiteral("tlbMakeFolder"));
             ASSERT_TRUE(make);
             make->trigger();
         }},
        {"the name typed in the tree, Enter",
         [&] {
             QLineEdit *editor = nullptr;
             testsupport::waitUntil(
                 [&] {
                     for (QLineEdit *e : screen->findChildren<QLineEdit *>())
                         if (e->isVisible() && qobject_cast<QAbstractItemView *>(e->parentWidget()->parentWidget()))
                             editor = e;
                     return editor != nullptr;
                 },
                 5000);
             ASSERT_TRUE(editor) << "the new folder's name is not being edited";
             editor->selectAll();
             typeText(editor, QStringLiteral("治具部品"));
             QTest::keyClick(editor, Qt::Key_Return);
         }},
    });
    if (HasFatalFailure())
        return;
    const QString named = QDir(partsFolder()).filePath(QStringLiteral("治具部品"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return QFileInfo(named).isDir(); }, 5000))
        << QDir(partsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u',').toStdString();
    EXPECT_FALSE(QFileInfo(QDir(partsFolder()).filePath(QStringLiteral("新しいフォルダー"))).exists());
    EXPECT_TRUE(messageTexts().isEmpty()) << messagesText().toStdString();
}

// Three parts exported, the file imported into another folder, that folder
// exported again: both exchange files hold the same lines.
TEST_F(SavedPartsRoad, AFolderExportedAndImportedComesBackAsWritten)
{
    const QString exports = folder + QStringLiteral("/exports");
    const QString imported = partsFolder() + QStringLiteral("/取込");
    TfrmImpExp *screen = nullptr;
    const auto exportTo = [&](const QString &source, const QString &name) {
        ui.queueDialogAnswer(folderDialogAnswer(source));
        clickButton(*screen, QStringLiteral("sbtnSelFolder"));
        ui.queueDialogAnswer(folderDialogAnswer(exports));
        clickButton(*screen, QStringLiteral("edtSaveDirButton"));
        auto *fileName = screen->findChild<QLineEdit *>(QStringLiteral("estFileName"));
        ASSERT_TRUE(fileName);
        fileName->selectAll();
        typeText(fileName, name);
        const int told = int(ui.messages().size());
        ui.expectBox(QStringLiteral("3件を出力しました。"));
        clickButton(*screen, QStringLiteral("エクスポート実行"));
        ASSERT_GT(ui.messages().size(), told);
        EXPECT_EQ(ui.messages().last().text, QStringLiteral("3件を出力しました。")) << messagesText().toStdString();
    };
    QStringList saved;
    walk({
        {"three saved parts", [&] { ASSERT_EQ((saved = saveParts(kCodes)).size(), 3); }},
        {"登録部品のインポート・エクスポート",
         [&] {
             QDir().mkpath(exports);
             QDir().mkpath(imported);
             toolbarItem("tbtnMente", QStringLiteral("登録部品のインポート・エクスポート"));
             ASSERT_TRUE(screen = activeTab<TfrmImpExp>()) << messagesText().toStdString();
         }},
        {"the parts folder exported", [&] { exportTo(partsFolder(), QStringLiteral("first")); }},
        {"the file imported into another folder",
         [&] {
             auto *pages = screen->findChild<QTabWidget *>(QStringLiteral("PageControl"));
             ASSERT_TRUE(pages);
             pages->setCurrentIndex(0);
             ui.queueDialogAnswer(fileDialogAnswer(exports + QStringLiteral("/first.csv")));
             clickButton(*screen, QStringLiteral("openImpButton"));
             ui.queueDialogAnswer(folderDialogAnswer(imported));
             clickButton(*screen, QStringLiteral("sbtnSelIDir"));
             ui.expectBox(QStringLiteral("インポート完了"));
             clickButton(*screen, QStringLiteral("インポート実行"));
             ASSERT_TRUE(testsupport::waitUntil([&] {
                 return QDir(imported).entryList({QStringLiteral("*.nvf")}, QDir::Files).size() == 3;
             })) << messagesText().toStdString();
             pages->setCurrentIndex(1);
         }},
        {"that folder exported", [&] { exportTo(imported, QStringLiteral("again")); }},
    });
    if (HasFatalFailure())
        return;
    // The rows as the exchange file's reader takes them, in one order.
    const auto lines = [](const QString &file) {
        QList<QStringList> rows = brixo::csv::ReadRows(testsupport::readFile(file));
        std::sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
            return a.join(u'\x1f') < b.join(u'\x1f');
        });
        return rows;
    };
    const QList<QStringList> first = lines(exports + QStringLiteral("/first.csv"));
    ASSERT_EQ(first.size(), 4); // the header and three parts
    EXPECT_EQ(lines(exports + QStringLiteral("/again.csv")), first);
    // Each part went out with every field, and came back in with every one.
    const QList<QStringList> written = brixo::csv::ReadRows(testsupport::readFile(exports + QStringLiteral("/first.csv")));
    ASSERT_EQ(written.size(), 4);
    EXPECT_EQ(written.front(),
              (QStringList{QStringLiteral("ノヴァリ発注型式"), QStringLiteral("内部コード"), QStringLiteral("制御付きコード"),
                           QStringLiteral("お客様図番"), QStringLiteral("お客様部品名称"), QStringLiteral("部番"),
                           QStringLiteral("数量"), QStringLiteral("検図"), QStringLiteral("設計"), QStringLiteral("製図"),
                           QStringLiteral("コメント"), QStringLiteral("社名"), QStringLiteral("設計日時")}));
    for (const QString &file : saved) {
        SCOPED_TRACE(file.toStdString());
        const brixo::TOrunParts original = readPartFile(file).Parts.front();
        const QStringList fields = exchangeFields(original);
        EXPECT_TRUE(written.contains(fields)) << fields.join(u'|').toStdString();
        // Its import: named after its code, every field as exported, the
        // order code the short code stood for, standard, and the design time
        // as both stamps.
        const QString back = imported + QStringLiteral("/IMPORT_") + fields[0] + QStringLiteral(".nvf");
        ASSERT_TRUE(QFileInfo(back).isFile()) << QDir(imported).entryList().join(u',').toStdString();
        const brixo::TOrunParts copy = readPartFile(back).Parts.front();
        EXPECT_EQ(exchangeFields(copy), fields);
        EXPECT_EQ(copy.sinacd.text(), original.NaviTanCode.text().isEmpty() ? original.sinacd.text()
                                                                            : original.catalogcd.text());
        EXPECT_EQ(copy.partsname.text(), original.partsname.text());
        EXPECT_EQ(copy.UpdatedStamp.text(), original.CreatedStamp.text());
        EXPECT_EQ(copy.checkstatus.ch(), '1');
        EXPECT_EQ(copy.Kapa1Flag.get(), original.Kapa1Flag.get());
        EXPECT_EQ(copy.SysVersionNo.get(), WorkStatus->GetSysVersionNo());
    }
}

} // namespace
} // namespace roads
