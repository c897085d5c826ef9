#pragma once

#include <QString>
#include <QStringView>

class QToolButton;
class QWidget;

namespace velira {

// A gold icon button of the reader's bars.
QToolButton *readerToolButton(QStringView iconName, const QString &tooltip, const QString &objectName,
                              QWidget *parent);

} // namespace velira
