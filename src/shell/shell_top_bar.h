#pragma once

#include <QFrame>

class QToolButton;

namespace velira {

// The bar above every destination: the brand mark, "VELIRA" and the
// tagline, and the assistant and refresh buttons.
class ShellTopBar : public QFrame
{
    Q_OBJECT

public:
    explicit ShellTopBar(QWidget *parent = nullptr);

    QToolButton *assistantButton() const { return m_assistant; }
    QToolButton *refreshButton() const { return m_refresh; }

Q_SIGNALS:
    void assistantRequested();
    void refreshRequested();

private:
    QToolButton *m_assistant = nullptr;
    QToolButton *m_refresh = nullptr;
};

} // namespace velira
