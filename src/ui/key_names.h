#pragma once

#include <QKeySequence>
#include <QString>

namespace velira {

// `keys` as a Portuguese Windows names them: "Seta para a direita",
// "Page Down", "Shift+Barra de espaço", "Ctrl++", "Esc". Combinations of a
// sequence are joined with ", ".
QString keyName(const QKeySequence &keys);

} // namespace velira
