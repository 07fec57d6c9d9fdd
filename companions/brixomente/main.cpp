// BrixoMente: associates the part files with BrixoW for the current user
// ("/SET_EXT") or removes that association ("/DEL_EXT"), then closes.
#include "companions/brixomente/BrixoMenteMain.h"
#include "platform/Folders.h"
#include "platform/ProgramLanguage.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Japanese in what Qt draws, before any window.
    const platform::ProgramLanguage language;
    QApplication::setApplicationDisplayName(QStringLiteral("ブリクソ設定"));
    TBrixoMenteContext context;
    context.ProgramFolder = platform::folders::programFolder();
    TfrmBrixoMente form(std::move(context));
    if (!form.FormCreate(QCoreApplication::arguments()))
        return 0;
    QObject::connect(&form, &TfrmBrixoMente::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return app.exec();
}
