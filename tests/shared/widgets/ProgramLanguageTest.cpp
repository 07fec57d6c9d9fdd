// What Qt draws itself once a program has set up its language: the part
// file dialog, a text field's context menu and a standard box show the texts
// of Qt's Japanese catalogue, the file dialog's details are Japanese, and the
// program's own formats stay as they are.
#include "platform/ProgramLanguage.h"
#include "platform/ScriptedUserInterface.h"
#include "platform/WidgetUserInterface.h"
#include "shared/records/BrixoNVF.h"
#include "shared/widgets/CommDialogs.h"
#include "shared/widgets/DatePickerDlg.h"
#include "shared/widgets/QtFileDialogs.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A text a piece of Qt shows, and what Qt asked its catalogue for.
struct ShownText {
    QString piece;
    QString shown;
    const char *context;
    const char *source;
};

// Each text is the catalogue's Japanese, not the English it was asked by.
void expectCatalogueTexts(const std::vector<ShownText> &texts)
{
    for (const ShownText &t : texts) {
        EXPECT_EQ(t.shown, QCoreApplication::translate(t.context, t.source)) << t.piece.toStdString();
        EXPECT_NE(t.shown, QString::fromUtf8(t.source)) << t.piece.toStdString();
    }
}

QString labelText(QWidget &parent, const char *name)
{
    auto *label = parent.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
}

QString buttonText(QWidget &parent, QDialogButtonBox::StandardButton which)
{
    auto *box = parent.findChild<QDialogButtonBox *>();
    QPushButton *button = box ? box->button(which) : nullptr;
    return button ? button->text() : QStringLiteral("(no button)");
}

// The texts of the file dialog a part file's "save as" opens, read while it
// is open; the dialog is then cancelled.
std::vector<ShownText> partSaveDialogTexts()
{
    const QString root = testsupport::freshFolder("parts");
    brixo::QtFileDialogs dialogs;
    brixo::PartFileEnv env;
    env.programDir = root + "/program";
    env.partDir = root + "/parts";
    env.sysVersionNo = 2100;
    env.dialogs = &dialogs;
    brixo::TBrixoNVF nvf(env);

    std::vector<ShownText> texts;
    QString title;
    // The dialog runs a loop of its own: it is read from within that loop.
    QTimer probe;
    int turns = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++turns > 1000) // never came: end whatever is open
                platform::closeModalWindows();
            return;
        }
        probe.stop();
        title = dialog->windowTitle();
        auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        const QString nameHeader =
            tree && tree->model() ? tree->model()->headerData(0, Qt::Horizontal).toString() : QString();
        texts = {
            {"look in", labelText(*dialog, "lookInLabel"), "QFileDialog", "Look in:"},
            {"file name", labelText(*dialog, "fileNameLabel"), "QFileDialog", "File &name:"},
            {"file type", labelText(*dialog, "fileTypeLabel"), "QFileDialog", "Files of type:"},
            {"save", buttonText(*dialog, QDialogButtonBox::Save), "QFileDialog", "&Save"},
            {"cancel", buttonText(*dialog, QDialogButtonBox::Cancel), "QPlatformTheme", "Cancel"},
            {"name column", nameHeader, "QFileSystemModel", "Name"},
        };
        dialog->reject();
    });
    probe.start(10);
    QString saved;
    EXPECT_FALSE(nvf.SaveWithDialog(root + "/parts/SFA-S45C-D20-L100.nvf", saved, true));
    EXPECT_EQ(title, QStringLiteral("部品を名前を付けて保存"));
    return texts;
}

TEST(ProgramLanguage, ThePartFileDialogSpeaksJapanese)
{
    platform::ProgramLanguage language;
    ASSERT_TRUE(language.qtCatalogueLoaded()) << "Debian's qt6-translations-l10n is missing";
    const std::vector<ShownText> texts = partSaveDialogTexts();
    ASSERT_FALSE(texts.empty()) << "the file dialog never opened";
    expectCatalogueTexts(texts);
}

// The detail view of the programs' file dialog: sizes in Japanese, dates in
// the program's own format, types in Japanese (a folder's from the program's
// own texts, which Debian's catalogue lacks), whatever the machine's locale.
TEST(ProgramLanguage, TheFileDialogsDetailViewSpeaksJapanese)
{
    platform::ProgramLanguage language;
    const QString root = testsupport::freshFolder("details");
    ASSERT_TRUE(QDir().mkpath(root + "/図面"));
    {
        QFile file(root + "/notes.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(655, 'a'));
        ASSERT_TRUE(file.flush()); // else the closing write would move the time
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(15, 13, 29)),
                                     QFileDevice::FileModificationTime));
    }
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    QMap<QString, QStringList> rows; // name: size, type, date
    QMap<QString, int> room;         // text: what its column leaves for it
    ui.queueDialogAnswer([&](QDialog &dialog) {
        dialog.show();
        auto *detail = dialog.findChild<QToolButton *>(QStringLiteral("detailModeButton"));
        ASSERT_TRUE(detail);
        detail->click();
        auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_TRUE(tree && tree->isVisible());
        // The model learns sizes and types from a thread of its own.
        const auto read = [&] {
            rows.clear();
            const QAbstractItemModel *model = tree->model();
            for (int r = 0; r < model->rowCount(tree->rootIndex()); ++r) {
                QStringList texts;
                for (int c = 1; c < 4; ++c)
                    texts << model->index(r, c, tree->rootIndex()).data().toString();
                rows[model->index(r, 0, tree->rootIndex()).data().toString()] = texts;
            }
            return rows.size() == 2 && !rows.value("notes.txt").value(1).isEmpty() &&
                   !rows.value("図面").value(1).isEmpty();
        };
        EXPECT_TRUE(testsupport::waitUntil(read));
        // A cell keeps a margin either side of its text.
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        const QStringList file = rows.value("notes.txt");
        for (int c = 1; c < 4; c += 2)
            room[file.value(c - 1)] = tree->header()->sectionSize(c) - margins -
                                      tree->fontMetrics().horizontalAdvance(file.value(c - 1));
        dialog.reject();
    });
    brixo::QtFileDialogs dialogs;
    brixo::FileDialogOptions options;
    options.startDir = root;
    options.filter = QStringLiteral("全てのﾌｧｲﾙ (*.*)|*.*");
    EXPECT_EQ(dialogs.openFile(options), QString());

    const QStringList file = rows.value("notes.txt");
    ASSERT_EQ(file.size(), 3) << rows.keys().join(u' ').toStdString();
    EXPECT_EQ(file[0], QStringLiteral("655 バイト"));
    EXPECT_TRUE(std::any_of(file[1].begin(), file[1].end(), [](QChar c) { return c.unicode() > 0x7f; }))
        << file[1].toStdString();
    EXPECT_EQ(file[2], QStringLiteral("2026/12/17 15:13:29"));
    // Shown whole, not cut short by columns sized for English.
    EXPECT_EQ(room.size(), 2);
    for (auto it = room.cbegin(); it != room.cend(); ++it)
        EXPECT_GE(it.value(), 0) << it.key().toStdString();
    EXPECT_EQ(rows.value("図面").value(0), QString());
    EXPECT_EQ(rows.value("図面").value(1), QStringLiteral("フォルダー"));
}

TEST(ProgramLanguage, ATextFieldsContextMenuSpeaksJapanese)
{
    platform::ProgramLanguage language;
    ASSERT_TRUE(language.qtCatalogueLoaded());
    QLineEdit edit(QStringLiteral("SFA-S45C"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // Without the key names that follow a tab.
    QStringList shown;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            shown << action->text().section(u'\t', 0, 0);
    }
    const char *const sources[] = {"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
    ASSERT_EQ(shown.size(), qsizetype(std::size(sources))) << shown.join(u' ').toStdString();
    std::vector<ShownText> texts;
    for (qsizetype i = 0; i < shown.size(); ++i)
        texts.push_back({QString::fromUtf8(sources[i]), shown[i], "QLineEdit", sources[i]});
    expectCatalogueTexts(texts);
}

TEST(ProgramLanguage, AStandardBoxSpeaksJapanese)
{
    platform::ProgramLanguage language;
    ASSERT_TRUE(language.qtCatalogueLoaded());
    // As the screens ask for a text.
    QInputDialog box;
    box.setInputMode(QInputDialog::TextInput);
    box.show();
    expectCatalogueTexts({{"cancel", buttonText(box, QDialogButtonBox::Cancel), "QPlatformTheme", "Cancel"}});
    // "OK" is "OK" in Japanese too.
    EXPECT_EQ(buttonText(box, QDialogButtonBox::Ok), QCoreApplication::translate("QPlatformTheme", "OK"));
}

struct PickedDate {
    const char *name;
    const char *editName;
    const char *before;
    const char *after;
};

class ProgramLanguageDates : public ::testing::TestWithParam<PickedDate> {};

// The calendar speaks Japanese; the date it gives lands in the program's own
// format.
TEST_P(ProgramLanguageDates, TheDatePickerKeepsTheProgramsFormat)
{
    const PickedDate &c = GetParam();
    platform::ProgramLanguage language;
    platform::ScriptedUserInterface ui;
    platform::ScopedUserInterface scope(ui);
    QLocale calendarLocale;
    ui.queueDialogAnswer([&](QDialog &dialog) {
        auto *calendar = dialog.findChild<QCalendarWidget *>();
        ASSERT_NE(calendar, nullptr);
        calendarLocale = calendar->locale();
        calendar->setSelectedDate(QDate(2026, 3, 5));
        dialog.findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    QLineEdit edit(QString::fromUtf8(c.before));
    edit.setObjectName(QString::fromUtf8(c.editName));
    PickDateToEdit(&edit);
    EXPECT_EQ(calendarLocale.language(), QLocale::Japanese);
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.after));
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramLanguageDates,
                         ::testing::Values(PickedDate{"Date", "edtNouki", "2026/01/02", "2026/03/05"},
                                           PickedDate{"FaxTime", "edtFaxTime", "2026/01/02 14:30:00",
                                                      "2026/03/05 14:30"}),
                         [](const auto &info) { return std::string(info.param.name); });

// The later tests of the program see Qt as it was.
TEST(ProgramLanguage, ItsEndLeavesQtAsItWas)
{
    const QLocale before;
    {
        platform::ProgramLanguage language;
        EXPECT_EQ(QLocale().language(), QLocale::Japanese);
        EXPECT_EQ(QLocale().territory(), QLocale::Japan);
        EXPECT_NE(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
        EXPECT_NE(QCoreApplication::translate("RenderViewContextMenuQt", "Copy"), QStringLiteral("Copy"));
    }
    EXPECT_EQ(QLocale(), before);
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    EXPECT_EQ(QCoreApplication::translate("RenderViewContextMenuQt", "Copy"), QStringLiteral("Copy"));
}

} // namespace
