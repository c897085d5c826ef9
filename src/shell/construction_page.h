#pragma once

#include <QWidget>

namespace velira {

// A page whose real content is not built yet. It says so plainly, so it
// is never taken for a finished page.
class ConstructionPage : public QWidget
{
    Q_OBJECT

public:
    ConstructionPage(const QString &title, const QString &text, QWidget *parent = nullptr);
};

} // namespace velira
