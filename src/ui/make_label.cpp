/*
 * Builds a themed label, setting the plain format explicitly because QLabel by default guesses
 * from the text whether it is markup.
 */
#include "make_label.h"

#include <QLabel>

namespace velira {

QLabel *makeLabel(const QString &text, TextRole role, LabelOptions options, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    setTextRole(label, role);
    if (options.testFlag(LabelOption::Wrap))
        label->setWordWrap(true);
    if (options.testFlag(LabelOption::Centred))
        label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace velira
