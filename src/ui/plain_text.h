#pragma once

#include <QString>

namespace velira {

// Text that comes from outside (the service, a book record) is shown as it
// was sent: never markup, never a keyboard shortcut.

// `text` for a button's label: every "&" doubled, so the label shows it
// and claims no Alt shortcut.
QString mnemonicFree(const QString &text);

// `text` for a tooltip, shown as written even when it looks like markup.
QString plainToolTip(const QString &text);

} // namespace velira
