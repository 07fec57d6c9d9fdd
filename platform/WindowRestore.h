#pragma once
// Brings a top-level window to the front with the focus; a minimised one
// comes back in the state it had before it was minimised (maximised, say).
class QWidget;

void ShowInFront(QWidget &window);
