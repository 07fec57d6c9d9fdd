#pragma once
// Brings a minimised top-level window back in the state it had before it was
// minimised (maximised, say).
class QWidget;

// Does nothing for a window that is not minimised.
void RestoreMinimized(QWidget &window);
