#pragma once
// A window that a modal dialog opens (a drawing, a document) would take no
// input until the dialog closes, since an application-modal dialog blocks
// every other window. Admitted, the window joins the dialog: it stays usable
// while the dialog waits, and stands on the window it stood on before once
// the dialog has closed.
class QWidget;

// Admits the top-level window to the innermost modal dialog shown now;
// nothing when none is shown or the window is that dialog's own.
void AdmitToActiveModal(QWidget &window);
