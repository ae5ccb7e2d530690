#pragma once

class QWidget;

// Gives a working window the institution's look from the CONTROL row: the screen colour on the
// window, frames and labels, the field colours on entry controls, one font in bold on every
// control, and backpic.jpg of the data folder behind the window. An empty CONTROL first gets its
// row. Steps that cannot be applied (unreadable table, a colour that is not a number) leave that
// part as designed; nothing is reported.
void ApplyAppearance(QWidget *window);
