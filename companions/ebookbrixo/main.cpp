// EbookBrixo: the guide-book shell. Its window receives texts that other
// programs of the same user send to it.
#include "companions/ebookbrixo/EbookBMain.h"
#include "platform/ProgramLanguage.h"
#include "platform/WidgetUserInterface.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Japanese in what Qt draws, before any window.
    const platform::ProgramLanguage language;
    QApplication::setApplicationDisplayName(QStringLiteral("ブリクソ電子カタログ"));
    platform::WidgetUserInterface::install();
    TfrmEbookBMain form;
    QString error;
    // Without its channel (another copy has it) the window still shows.
    if (!form.OpenReceiver(QStringLiteral("TfrmEbookBMain"), &error))
        qWarning("EbookBrixo: %s", qUtf8Printable(error));
    form.show();
    return app.exec();
}
