#pragma once
// The programs' form of the user-interface seam: QMessageBox, QDialog::exec
// and the application's override cursor.
#include "platform/UserInterface.h"

namespace platform {

class WidgetUserInterface : public UserInterface {
public:
    MessageAnswer showMessage(const MessageRequest &request) override;
    int runDialog(QDialog &dialog) override;
    void beginBusy() override;
    void endBusy() override;

    // Makes one instance the program's default (see UserInterface::current).
    static void install();
};

// Ends the modal boxes and dialogs that are open, innermost first, each as
// its close box would (boxes give their close answer, dialogs are rejected),
// so that the waits they hold return.
void closeModalWindows();

} // namespace platform
