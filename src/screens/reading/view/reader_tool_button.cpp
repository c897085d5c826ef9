/*
 * Makes an icon button in the controls colour of readerPageLook and sets its object name, by which
 * findChild and style sheets can reach it.
 */
#include "reader_tool_button.h"

#include "reader_look.h"
#include "ui/buttons.h"

#include <QToolButton>

namespace velira {

QToolButton *readerToolButton(QStringView iconName, const QString &tooltip, const QString &objectName,
                              QWidget *parent)
{
    QToolButton *button = makeIconButton(iconName, tooltip, readerPageLook().controls, parent, 22);
    button->setObjectName(objectName);
    return button;
}

} // namespace velira
