// Pagelens: the drawing viewer. Several may run at once.
#include "pagelens/MainForm.h"
#include "platform/Folders.h"
#include "platform/ProgramLanguage.h"
#include "platform/WidgetUserInterface.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Japanese in what Qt draws, before any window.
    const platform::ProgramLanguage language;
    // No display name: the platform would add it to every window title, and
    // the viewer's title is "Pagelens -  " and the file, exactly.
    QApplication::setApplicationName(QStringLiteral("Pagelens"));
    platform::WidgetUserInterface::install();

    TfrmMainOptions options;
    options.settingsFolder = platform::folders::perUserFolder(platform::Product::Pagelens);
    options.args = QApplication::arguments().mid(1);
    TfrmMain window(options);
    window.show();
    return app.exec();
}
