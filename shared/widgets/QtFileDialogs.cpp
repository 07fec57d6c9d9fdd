#include "shared/widgets/QtFileDialogs.h"

#include "platform/UserInterface.h"
#include "shared/widgets/UnitDirDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace brixo {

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
