#pragma once
// The program-wide message boxes. They go through the user-interface seam, so
// that tests answer them without a window.
#include <QString>

// Error box with one OK button: the reporter every handler's exception
// branch calls.
void ShowErrorMessage(const QString &Text);
// The same box of kind warning.
void ShowWarningMessage(const QString &Text);

