/*
 * Keeps the registered dialog in one file-level pointer; each set replaces it.
 */
#include "main/special/KikakugaiDialog.h"

namespace {

IKikakugaiDialog *registeredDialog = nullptr;

} // namespace

void SetKikakugaiDialog(IKikakugaiDialog *dialog)
{
    registeredDialog = dialog;
}

IKikakugaiDialog *KikakugaiDialog()
{
    return registeredDialog;
}
