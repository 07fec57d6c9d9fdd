#pragma once
// What the order history's and the code check's tests share: a save dialog
// that answers with a set path and keeps what it was asked, and the texts of
// the messages shown.
#include "platform/ScriptedUserInterface.h"
#include "shared/records/FileDialogs.h"

#include <QStringList>

namespace orderedfakes {

class SaveDialog : public brixo::IFileDialogs {
public:
    QString answer;
    brixo::FileDialogOptions asked;
    QString openFile(const brixo::FileDialogOptions &) override { return {}; }
    QString saveFile(const brixo::FileDialogOptions &o) override
    {
        asked = o;
        return answer;
    }
    QString chooseFolder(const brixo::FileDialogOptions &) override { return {}; }
};

inline QStringList messageTexts(const platform::ScriptedUserInterface &ui)
{
    QStringList texts;
    for (const platform::MessageRequest &m : ui.messages())
        texts << m.text;
    return texts;
}

} // namespace orderedfakes
