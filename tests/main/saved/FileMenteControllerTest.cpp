// The saved-parts base screen's controller: listing, the select step,
// sorting and the column layout that survive a restart, the favourites,
// marking and its keys, the screen switches and the error report.
#include "tests/main/saved/SavedPartsFixture.h"

#include "shared/status/SettingsKeys.h"

#include <QUrlQuery>

namespace filementetest {

using namespace savedfixture;
using platform::MessageAnswer;

// Helpers over the saved-parts fixture. base() builds a further controller of another mode over
// the same context and work, running FormCreate then FormShow as the screen does.
class SavedPartsBase : public SavedParts {
protected:
    // A base screen of another mode over the same settings.
    std::unique_ptr<TFileMenteController> base(int mode, FakeView &v)
    {
        // The controller keeps the view it is given, so callers declare the FakeView before the
        // returned pointer and it outlives the controller.
        auto c = std::make_unique<TFileMenteController>(context(), v, work, mode);
        c->FormCreate();
        c->FormShow();
        return c;
    }

    // Reads a key of the PARTSMAN section, or an empty string when it is absent.
    QString partsMan(const QString &key) { return ini().readString(QStringLiteral("PARTSMAN"), key, QString()); }
    void setPartsMan(const QString &key, const QString &value)
    {
        ini().writeString(QStringLiteral("PARTSMAN"), key, value);
    }
    QStringList favoriteFolders(const FakeView &v) const { return v.FavoriteFolders(); }
};

// ----------------------------------------------------------------- listing

TEST_F(SavedPartsBase, AFolderListsTheFilesThatReadAndCountsEveryFileFound)
{
    // Both extension cases are listed. The damaged part is counted in "3点" but not listed and not
    // reported. Neither notes.txt nor the folder named sub.nvf is counted, and the folder's c.nvf
    // is not listed.
    writePart(parts + "/a.nvf", part("SFA-S45C-D20-L100"));
    writePart(parts + "/B.NVF", part("SFB-S45C-D20-L100"));
    // A file with the part extension whose contents do not read as a part.
    testsupport::writeFile(parts + "/damaged.nvf", "FNVF\x96\x00not a stream");
    testsupport::writeFile(parts + "/notes.txt", "x");
    QDir().mkpath(parts + "/sub.nvf");
    writePart(parts + "/sub.nvf/c.nvf", part("SFC-S45C"));

    redesign();
    EXPECT_EQ(view.filePath, parts);
    EXPECT_EQ(view.partsCount, u8("3点"));
    EXPECT_EQ(rowPaths(), (QStringList{"a.nvf", "B.NVF"}));
    EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join(" | ").toStdString();
    // The first row is selected and its file is the part in hand.
    EXPECT_EQ(screen->MarkedRows(), (std::vector<int>{0}));
    EXPECT_EQ(screen->CurrentPart().sinacd.text(), QStringLiteral("SFA-S45C-D20-L100"));
    EXPECT_EQ(view.treeFolders.last(), parts);
}

TEST_F(SavedPartsBase, TheFileAskedForIsSelectedAndTheSelectionIsKeptOnReListing)
{
    writePart(parts + "/a.nvf", part("SFA-1"));
    writePart(parts + "/b.nvf", part("SFA-2"));
    writePart(parts + "/c.nvf", part("SFA-3"));
    const QString other = root + "/other";
    writePart(other + "/x.nvf", part("PLA-1"));
    writePart(other + "/y.nvf", part("PLA-2"));

    redesign();
    screen->SelectFile(parts + "/b.nvf");
    EXPECT_EQ(screen->MarkedPaths(), QStringList{parts + "/b.nvf"});
    EXPECT_EQ(screen->CurrentPart().sinacd.text(), QStringLiteral("SFA-2"));

    // "表示更新" lists again and keeps the row.
    writePart(parts + "/aa.nvf", part("SFA-0"));
    screen->sbtnUpdateClick();
    // aa.nvf comes first because rows sort by column 1 ascending and its part is SFA-0; b.nvf is
    // found again by path after the refresh.
    EXPECT_EQ(rowPaths(), (QStringList{"aa.nvf", "a.nvf", "b.nvf", "c.nvf"}));
    EXPECT_EQ(screen->MarkedPaths(), QStringList{parts + "/b.nvf"});
    EXPECT_EQ(view.focused, 1);

    // A file of another folder lists that folder and selects it.
    screen->SelectFile(other + "/y.nvf");
    EXPECT_EQ(screen->CurrentFolder(), other);
    EXPECT_EQ(screen->MarkedPaths(), QStringList{other + "/y.nvf"});
    EXPECT_EQ(screen->CurrentPart().sinacd.text(), QStringLiteral("PLA-2"));
    // A missing file changes nothing.
    screen->SelectFile(other + "/none.nvf");
    EXPECT_EQ(screen->MarkedPaths(), QStringList{other + "/y.nvf"});
}

// SetFolder before the first show lists that folder at once, and FormShow then keeps it.
TEST_F(SavedPartsBase, AnOpenersFolderIsListedBeforeTheFirstShow)
{
    const QString other = root + "/other";
    writePart(other + "/x.nvf", part("PLA-1"));
    writePart(parts + "/a.nvf", part("SFA-1"));
    screen = std::make_unique<TReDesignController>(context(), view, view, work);
    screen->FormCreate();
    screen->SetFolder(other);
    EXPECT_EQ(rowPaths(), QStringList{"x.nvf"});
    // The first show keeps it rather than going to the part folder.
    screen->FormShow();
    EXPECT_EQ(screen->CurrentFolder(), other);
}

// Marking a row whose file was removed after listing does not replace the part in hand; it stays
// a's part with a's source path.
TEST_F(SavedPartsBase, ARowWhoseFileWentKeepsThePartInHand)
{
    writePart(parts + "/a.nvf", part("SFA-1"));
    writePart(parts + "/b.nvf", part("SFA-2"));
    redesign();
    QFile::remove(parts + "/b.nvf");
    screen->CheckBoxClicked(1, true);
    screen->Selection().select(screen->Model().index(0, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_EQ(screen->MarkedRows(), (std::vector<int>{1}));
    EXPECT_EQ(screen->CurrentPart().sinacd.text(), QStringLiteral("SFA-1"));
    EXPECT_EQ(screen->FileImage.SourcePath, parts + "/a.nvf");
}

// ---------------------------------------------------------------- sorting

QString headerOf(TFileMenteController &c, int column)
{
    return c.Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The rows sort by part code: SFA-9, SFB-2 and SFC-1 give 2, 1 and 3 ascending. A click on the
// sorted column toggles the direction, and a click on another column also inverts it. On close,
// FClickColumn1 keeps the column and FSortjun1 the direction, with "0" for descending.
TEST_F(SavedPartsBase, AColumnClickTogglesTheDirectionAndBothSurviveARestart)
{
    writePart(parts + "/1.nvf", part("SFB-2"));
    writePart(parts + "/2.nvf", part("SFA-9"));
    writePart(parts + "/3.nvf", part("SFC-1"));
    redesign();
    // Stored: column 1 ascending.
    EXPECT_EQ(rowPaths(), (QStringList{"2.nvf", "1.nvf", "3.nvf"}));
    EXPECT_TRUE(headerOf(*screen, 1).startsWith(u8("▲")));

    screen->ColumnClick(1);
    EXPECT_EQ(rowPaths(), (QStringList{"3.nvf", "1.nvf", "2.nvf"}));
    EXPECT_TRUE(headerOf(*screen, 1).startsWith(u8("▼")));
    screen->ColumnClick(1);
    EXPECT_EQ(rowPaths(), (QStringList{"2.nvf", "1.nvf", "3.nvf"}));
    EXPECT_EQ(headerOf(*screen, 1).count(u8("▲")), 1);

    // Another column also inverts the direction; only it is marked.
    screen->ColumnClick(0);
    EXPECT_FALSE(screen->SortAscending);
    EXPECT_TRUE(headerOf(*screen, 0).startsWith(u8("▼")));
    EXPECT_FALSE(headerOf(*screen, 1).contains(u8("▲")));
    screen->ColumnClick(1);
    EXPECT_EQ(rowPaths(), (QStringList{"2.nvf", "1.nvf", "3.nvf"}));
    screen->ColumnClick(1);
    EXPECT_EQ(rowPaths(), (QStringList{"3.nvf", "1.nvf", "2.nvf"}));

    // The sort settings are written by the close, which follows the close query as the screen
    // would call them.
    screen->FormCloseQuery();
    screen->FormClose();
    EXPECT_EQ(ini().readString("PartsList", "FClickColumn1", ""), QStringLiteral("1"));
    EXPECT_EQ(ini().readString("PartsList", "FSortjun1", ""), QStringLiteral("0"));

    // The same screen anew lists in the same order with the same mark.
    redesign();
    EXPECT_EQ(rowPaths(), (QStringList{"3.nvf", "1.nvf", "2.nvf"}));
    EXPECT_TRUE(headerOf(*screen, 1).startsWith(u8("▼")));
    // Another mode keeps its own.
    FakeView other;
    const auto second = base(2, other);
    EXPECT_TRUE(headerOf(*second, 1).startsWith(u8("▲")));
}

// The mode-2 list starts with 2.nvf marked. After the sort, the marked paths follow the new row
// order, but the part in hand stays that of 2.nvf instead of following the new first marked row.
TEST_F(SavedPartsBase, SortingKeepsTheMarkedRowsAndThePartInHand)
{
    writePart(parts + "/1.nvf", part("SFB-2"));
    writePart(parts + "/2.nvf", part("SFA-9"));
    writePart(parts + "/3.nvf", part("SFC-1"));
    FakeView v;
    const auto c = base(2, v);
    c->CheckBoxClicked(2, true); // 3.nvf
    ASSERT_EQ(c->MarkedPaths(), (QStringList{parts + "/2.nvf", parts + "/3.nvf"}));
    c->ColumnClick(1);
    EXPECT_EQ(c->MarkedPaths(), (QStringList{parts + "/3.nvf", parts + "/2.nvf"}));
    EXPECT_EQ(c->CurrentPart().sinacd.text(), QStringLiteral("SFA-9"));
}

// Each entry is "column,width", separated by ";". Columns named in the setting come first and the
// rest follow in ascending order. ColumnOrder mirrors what the view was given.
TEST_F(SavedPartsBase, TheStoredColumnLayoutIsAppliedAndWrittenBack)
{
    ini().writeString("PartsList", "ListViewColInfo1", "3,61;0,41;bad;1,201");
    redesign();
    EXPECT_EQ(view.order, (std::vector<int>{3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(view.widths[3], 61);
    EXPECT_EQ(view.widths[0], 50); // "bad": column 0, width 50, after 41
    EXPECT_EQ(view.widths[1], 201);
    EXPECT_EQ(screen->ColumnOrder, view.order);

    // A column moved by the user is read back and stored on close.
    view.order = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    // ColumnsMoved reads the order back from the view, and the close writes it with the widths
    // under ListViewColInfo1.
    screen->ColumnsMoved();
    EXPECT_EQ(screen->ColumnOrder, view.order);
    // The tree width and the guide switch are also written on close, the guide as "0" when it is
    // off.
    view.treeWidth = 250;
    view.guide = false;
    screen->FormClose();
    const QString stored = ini().readString("PartsList", "ListViewColInfo1", "");
    EXPECT_TRUE(stored.startsWith(QStringLiteral("11,200;10,100;9,66;"))) << stored.toStdString();
    EXPECT_EQ(ini().readInteger("PartsList", "TreeViewWidth1", 0), 250);
    EXPECT_EQ(ini().readString("PartsList", "DispGuide1", ""), QStringLiteral("0"));
}

// ------------------------------------------------------------- favourites

struct FavoriteCase {
    const char *name;
    // PARTSMAN keys and values written before the screen is built.
    std::map<QString, QString> stored;
    QStringList shown; // "%" stands for the part folder
};

class SavedFavorites : public SavedPartsBase, public ::testing::WithParamInterface<FavoriteCase> {};

// Each menu caption must be its folder in angle brackets.
TEST_P(SavedFavorites, FollowChgAndCnt)
{
    for (const auto &[key, value] : GetParam().stored)
        setPartsMan(key, value);
    redesign();
    QStringList expected;
    for (const QString &f : GetParam().shown)
        expected << (f == u"%" ? parts : f);
    EXPECT_EQ(view.FavoriteFolders(), expected);
    for (const auto &[caption, folder] : view.favorites)
        EXPECT_EQ(caption, u'<' + folder + u'>');
}

// With nothing stored, or with CHG "1", or with CNT "0", only the part folder shows. With CNT "3",
// entries 1 to 3 are read trimmed, the empty one is skipped, and entry 4 beyond the count is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Settings, SavedFavorites,
    ::testing::Values(
        FavoriteCase{"Nothing", {}, {"%"}},
        FavoriteCase{"Chg", {{"CHG", "1"}, {"CNT", "2"}, {"1", "/a"}, {"2", "/b"}}, {"%"}},
        FavoriteCase{"Cnt", {{"CNT", "3"}, {"1", " /a "}, {"2", ""}, {"3", "/R&D"}, {"4", "/beyond"}}, {"/a", "/R&D"}},
        FavoriteCase{"CntZeroWithEntries", {{"CNT", "0"}, {"1", "/a"}}, {"%"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The first run writes CHG "0", CNT "1" and the part folder as entry 1.
TEST_F(SavedPartsBase, AFirstRunStoresThePartFolderAsTheFavourite)
{
    redesign();
    EXPECT_EQ(partsMan("CHG"), QStringLiteral("0"));
    EXPECT_EQ(partsMan("CNT"), QStringLiteral("1"));
    EXPECT_EQ(partsMan("1"), parts);
}

// Three activations still show the part folder once, and the close leaves the hidden stored list
// untouched.
TEST_F(SavedPartsBase, WithChgTheMenuShowsThePartFolderOnceHoweverOftenActivated)
{
    setPartsMan("CHG", "1");
    setPartsMan("CNT", "2");
    setPartsMan("1", "/a");
    setPartsMan("2", "/b");
    redesign();
    for (int i = 0; i < 3; ++i)
        screen->FormShow();
    EXPECT_EQ(view.FavoriteFolders(), QStringList{parts});
    // A close writes the list settings only: the hidden list stays.
    screen->FormCloseQuery();
    screen->FormClose();
    EXPECT_EQ(partsMan("CHG"), QStringLiteral("1"));
    EXPECT_EQ(partsMan("CNT"), QStringLiteral("2"));
    EXPECT_EQ(partsMan("1"), QStringLiteral("/a"));
}

// Each screen adds its shown folder after the stored entries, so the second screen's add keeps the
// first's: CNT ends at "3" with parts, x and y. NvfPath stays the part folder with a trailing
// slash.
TEST_F(SavedPartsBase, TwoScreensAddingInTurnKeepEachOthersFolders)
{
    const QString x = root + "/R&D", y = root + "/y";
    QDir().mkpath(x);
    QDir().mkpath(y);
    redesign();
    FakeView other;
    const auto second = base(2, other);

    screen->SetFolder(x);
    screen->N12Click(1);
    second->SetFolder(y);
    second->N12Click(1);
    EXPECT_EQ(partsMan("CNT"), QStringLiteral("3"));
    EXPECT_EQ((QStringList{partsMan("1"), partsMan("2"), partsMan("3")}), (QStringList{parts, x, y}));
    // The first favourite stays the part folder; "&" is kept.
    EXPECT_EQ(ini().readString("SETTING", "NvfPath", ""), parts + u'/');
    EXPECT_EQ(view.favorites.last(), qMakePair(u'<' + x + u'>', x));

    // Each screen's next activation shows all of them.
    screen->FormShow();
    EXPECT_EQ(view.FavoriteFolders(), (QStringList{parts, x, y}));
    // A favourite takes its folder from its item.
    screen->N12Click(5, x);
    EXPECT_EQ(screen->CurrentFolder(), x);
    // A favourite whose folder is gone leaves the shown folder and reports the path, a CR LF, and
    // the not-found text.
    screen->N12Click(6, root + "/gone");
    EXPECT_EQ(screen->CurrentFolder(), x);
    // The second fixed item opens the editor and changes nothing itself.
    screen->N12Click(2);
    EXPECT_EQ(view.favoriteEdits, 1);
    EXPECT_EQ(view.FavoriteFolders(), (QStringList{parts, x, y}));
    EXPECT_EQ(messageTexts(), QStringList{root + "/gone\r\n" + u8("フォルダーが見つかりませんでした")});
}

// SaveSettings writes the view's list, resets CHG to "0", and makes the first folder, with a
// trailing slash, both the NvfPath setting and the status part folder.
TEST_F(SavedPartsBase, TheEditorsSaveWritesTheMenuAndItsFirstFolderBecomesThePartFolder)
{
    setPartsMan("CHG", "1");
    redesign();
    view.favorites = {{"<x>", "/data/R&D"}, {"<y>", "/data/y"}};
    screen->SaveSettings();
    EXPECT_EQ(partsMan("CNT"), QStringLiteral("2"));
    EXPECT_EQ(partsMan("CHG"), QStringLiteral("0"));
    EXPECT_EQ(partsMan("1"), QStringLiteral("/data/R&D"));
    EXPECT_EQ(ini().readString("SETTING", "NvfPath", ""), QStringLiteral("/data/R&D/"));
    EXPECT_EQ(status().Ini.PartFolder, QStringLiteral("/data/R&D/"));
}

// ----------------------------------------------------------------- marking

class SavedMarking : public SavedPartsBase {
protected:
    // Runs after the fixture's constructor, so parts exists; the mode-2 controller shows check
    // boxes and marks its first row when shown.
    void SetUp() override
    {
        for (const char *name : {"a", "b", "c"})
            writePart(parts + u'/' + name + ".nvf", part(QStringLiteral("SFA-") + name));
        c = base(2, v);
    }
    // Declared before the controller so that it outlives it.
    FakeView v;
    std::unique_ptr<TFileMenteController> c;
};

// Clearing the box of the current row leaves no current row (-1) while the other marked rows stay
// marked.
TEST_F(SavedMarking, ABoxChangesItsRowOnlyAndClearingTheCurrentRowsBoxLeavesNoCurrentRow)
{
    EXPECT_TRUE(c->Model().CheckBoxes());
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{0}));
    EXPECT_EQ(c->CurrentRow(), 0);
    const auto box = [this](int row) { return c->Model().data(c->Model().index(row, 0), Qt::CheckStateRole); };
    EXPECT_EQ(box(0), Qt::Checked);

    c->CheckBoxClicked(2, true);
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(box(2), Qt::Checked);
    EXPECT_EQ(c->CurrentRow(), 0);

    c->CheckBoxClicked(0, false);
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{2}));
    EXPECT_EQ(c->CurrentRow(), -1);
    EXPECT_EQ(box(0), Qt::Unchecked);
    // The part in hand follows the first marked row.
    EXPECT_EQ(c->CurrentPart().sinacd.text(), QStringLiteral("SFA-c"));

    c->CheckBoxClicked(2, false);
    EXPECT_TRUE(c->MarkedRows().empty());
    // The model's box click comes the same way.
    EXPECT_TRUE(c->Model().setData(c->Model().index(1, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{1}));
}

// Select-all looks at the first row: marked means unmark all, otherwise mark all. Ctrl+Q unmarks
// and Ctrl+A marks, while a plain A is not handled.
TEST_F(SavedMarking, SelectAllTogglesByTheFirstRowAndTheKeysMarkAndUnmark)
{
    c->sbtnSelAllClick(); // the first row is marked: all unmarked
    EXPECT_TRUE(c->MarkedRows().empty());
    c->sbtnSelAllClick();
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(c->ListKeyPress(Qt::Key_Q, Qt::ControlModifier));
    EXPECT_TRUE(c->MarkedRows().empty());
    EXPECT_TRUE(c->ListKeyPress(Qt::Key_A, Qt::ControlModifier));
    EXPECT_EQ(c->MarkedRows(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(c->ListKeyPress(Qt::Key_A, Qt::NoModifier));

    c->Clipboard = QStringList{"x"};
    c->ClipMode = 2;
    v.pasteEnabled = true;
    // Escape empties the clipboard, resets ClipMode to 0 and disables paste.
    EXPECT_TRUE(c->ListKeyPress(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(c->Clipboard.isEmpty());
    EXPECT_EQ(c->ClipMode, 0);
    EXPECT_FALSE(v.pasteEnabled);
}

// The redesign list has no check-state data at all, so the role gives an invalid QVariant.
TEST_F(SavedMarking, TheRedesignListHasNoBoxes)
{
    redesign();
    EXPECT_FALSE(screen->Model().CheckBoxes());
    EXPECT_FALSE(screen->Model().data(screen->Model().index(0, 0), Qt::CheckStateRole).isValid());
}

// ------------------------------------------------------- switches, report

TEST_F(SavedPartsBase, SwitchesOpenTheOtherScreensOnTheFolderOrTheSelectedFile)
{
    // Without EsteOrder in work.screens its switch is disabled, as is the switch to the screen's
    // own kind.
    writePart(parts + "/a.nvf", part("SFA-1"));
    work.screens.erase(TBrixoScreen::EsteOrder);
    redesign();
    EXPECT_FALSE(view.commands[TFileMenteCommand::SwitchReDesign]); // its own
    EXPECT_TRUE(view.commands[TFileMenteCommand::SwitchNaviCalc]);
    EXPECT_FALSE(view.commands[TFileMenteCommand::SwitchEsteOrder]); // not in this program
    EXPECT_TRUE(view.commands[TFileMenteCommand::FileCommands]);
    EXPECT_TRUE(view.commands[TFileMenteCommand::FavoriteEditor]);

    // Each switch is recorded as kind, folder and file separated by "|". With a row selected the
    // file is given and the folder left empty; without one, only the folder is given. The
    // EsteOrder switch records nothing.
    screen->SwitchScreen(TBrixoScreen::NaviCalcExp);
    screen->Selection().clearSelection();
    screen->SwitchScreen(TBrixoScreen::NaviCalcExp);
    screen->SwitchScreen(TBrixoScreen::EsteOrder);
    const int kind = int(TBrixoScreen::NaviCalcExp);
    EXPECT_EQ(work.opened, (QStringList{QStringLiteral("%1||%2/a.nvf").arg(kind).arg(parts),
                                        QStringLiteral("%1|%2|").arg(kind).arg(parts)}));
}

// Offline, an information message is shown and the PDF card is opened.
TEST_F(SavedPartsBase, TheErrorReportNamesThePageOnlineAndShowsTheCardOffline)
{
    redesign();
    screen->sbtnErrOrunClick();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, platform::MessageKind::Information);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(u8("インターネットに接続できませんでした")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(u8("pdf/コミュニケーションカード（お問合せ用ＦＡＸフォーム）.pdf")));

    // Online, each ReportPage opens an https form with page "4" and a CATALOGCODE chosen by the
    // page: 1 gives REDESIGN, 2 NAVITAN_CALC and 3 ORDER.
    online = true;
    for (const auto &[page, name] : {std::pair{1, "REDESIGN"}, std::pair{2, "NAVITAN_CALC"}, std::pair{3, "ORDER"}}) {
        screen->ReportPage = page;
        screen->sbtnErrOrunClick();
        const QUrl url(opened.last());
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
        EXPECT_EQ(url.path(), QStringLiteral("/kapa1/mailform/errform.php"));
        const QUrlQuery query(url);
        EXPECT_EQ(query.queryItemValue("page"), QStringLiteral("4"));
        EXPECT_EQ(query.queryItemValue("CATALOGCODE"), QString::fromLatin1(name));
    }
}

} // namespace filementetest
