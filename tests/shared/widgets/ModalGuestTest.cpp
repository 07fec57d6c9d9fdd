// A window admitted to a modal dialog stands on the dialog while it shows,
// and on the window it stood on before once the dialog has closed.
#include "shared/widgets/ModalGuest.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(ModalGuest, AReleasedGuestStandsOnItsOwnWindowAgain)
{
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "alone");
        QWidget owner;
        owner.show();
        QWidget guest(owned ? &owner : nullptr, Qt::Window);
        guest.show();
        QWindow *const before = guest.windowHandle()->transientParent();
        ASSERT_EQ(before, owned ? owner.windowHandle() : nullptr);

        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        AdmitToActiveModal(guest);
        EXPECT_EQ(guest.windowHandle()->transientParent(), dialog.windowHandle());

        dialog.hide();
        EXPECT_EQ(guest.windowHandle()->transientParent(), before);
        QApplication::processEvents();
    }
}

} // namespace
