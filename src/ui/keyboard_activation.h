#pragma once

class QApplication;

namespace velira {

// Makes Enter and Return press the focused button, as Space already does:
// what Windows users expect of every button, not only of a dialog's default
// one. Installed once per application.
void installKeyboardActivation(QApplication &app);

} // namespace velira
