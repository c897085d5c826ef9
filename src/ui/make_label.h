#pragma once

#include "theme.h"

#include <QFlags>
#include <QString>

class QLabel;
class QWidget;

namespace velira {

enum class LabelOption {
    Wrap = 0x1, // breaks into as many lines as the width needs
    Centred = 0x2, // centred both ways; otherwise leading and centred vertically
};
Q_DECLARE_FLAGS(LabelOptions, LabelOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LabelOptions)

// A label with the theme's look for `role`. Its text is always plain: many
// labels show words from the service or a book record, and those are never
// read as markup.
QLabel *makeLabel(const QString &text, TextRole role, LabelOptions options = {}, QWidget *parent = nullptr);

} // namespace velira
