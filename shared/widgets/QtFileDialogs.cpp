#include "shared/widgets/QtFileDialogs.h"

#include "platform/Formats.h"
#include "platform/UserInterface.h"
#include "shared/widgets/UnitDirDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>
#include <QTreeView>

namespace brixo {

namespace {

// The detail view's sizes and dates as the program shows them: Qt's model
// formats them with the machine's locale, never the program's. Sizes take
// the program's language (the default locale), dates and times the
// program's own format.
class TFileDialogTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
        case kTimeColumn:
            return platform::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), files->lastModified(source));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    // QFileSystemModel's columns: name, size, type, date modified.
    static constexpr int kSizeColumn = 1;
    static constexpr int kTypeColumn = 2;
    static constexpr int kTimeColumn = 3;
};

// Qt sizes the detail view's columns for English texts ("128.88 GB",
// "10/29/81 02:02PM"); the Japanese ones and the program's dates are wider.
// A column the user made wider stays so.
void widenDetailColumns(QFileDialog &dialog)
{
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return;
    const QFontMetrics metrics(tree->font());
    const int padding = 2 * metrics.horizontalAdvance(u'M');
    const struct {
        int column;
        QString widest;
    } columns[] = {
        {TFileDialogTexts::kSizeColumn, QLocale().formattedDataSize(1023)},
        {TFileDialogTexts::kTypeColumn, QStringLiteral("PDF ドキュメント")},
        {TFileDialogTexts::kTimeColumn, QStringLiteral("2000/12/31 23:59:59")},
    };
    QHeaderView *header = tree->header();
    for (const auto &c : columns) {
        const int width = metrics.horizontalAdvance(c.widest) + padding;
        if (header->sectionSize(c.column) < width)
            header->resizeSection(c.column, width);
    }
}

} // namespace

QString toQtNameFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i];
        const QString patterns = parts[i + 1];
        QString spaced = patterns;
        spaced.replace(u';', u' ');
        // Qt reads the patterns from the caption's parentheses.
        const QString inCaption = u'(' + patterns + u')';
        if (caption.contains(inCaption))
            caption.replace(inCaption, u'(' + spaced + u')');
        else
            caption += QStringLiteral(" (") + spaced + u')';
        out << caption;
    }
    return out.join(QStringLiteral(";;"));
}

QString QtFileDialogs::openFile(const FileDialogOptions &options)
{
    return run(options, false);
}

QString QtFileDialogs::saveFile(const FileDialogOptions &options)
{
    return run(options, true);
}

QString QtFileDialogs::chooseFolder(const FileDialogOptions &options)
{
    TfrmDirDlg dialog(parent_);
    if (!options.title.isEmpty())
        dialog.SetTitle(options.title);
    dialog.SetFolder(options.startDir.isEmpty() ? QDir::homePath() : options.startDir);
    if (platform::UserInterface::current().runDialog(dialog) != QDialog::Accepted)
        return QString();
    return dialog.SelectedFolder();
}

QString QtFileDialogs::run(const FileDialogOptions &options, bool save)
{
    QFileDialog dialog(parent_, options.title);
    // Qt's own dialog, so that it runs through the user-interface seam as
    // every other dialog of the program does.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new TFileDialogTexts(&dialog));
    widenDetailColumns(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    dialog.setNameFilter(toQtNameFilter(options.filter));
    if (!options.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(options.defaultSuffix);
    if (!options.startDir.isEmpty())
        dialog.setDirectory(options.startDir);
    if (!options.proposedName.isEmpty())
        dialog.selectFile(options.proposedName);
    if (platform::UserInterface::current().runDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace brixo
