#pragma once

class QLineEdit;

namespace velira {

// How our windows and containers reach a screen reader. A plain top-level
// widget would be a "filler" and every QFrame a "frame": a screen reader
// takes the outermost frame above a control for its window, finds it never
// active and stays silent. So a top-level widget is a window, and a QFrame
// or a stack of pages inside one is a grouping. Safe to call often;
// installs once, after the QApplication is made.
void useScreenReaderRoles();

// `field` holds a secret, whether it is shown or not: a screen reader meets
// a password field that reports only bullets, in its text and in the
// changes it announces while the reader types; characters typed on a
// control inside it (its eye) stay out of it.
void markSecret(QLineEdit *field);

} // namespace velira
