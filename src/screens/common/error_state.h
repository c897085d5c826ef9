#pragma once

#include <QWidget>

#include <exception>

class QLabel;

namespace velira {

// The placeholder of a list whose request failed: a crossed-out cloud, the
// failure's text (first "Exception: " removed) and the pull-to-retry hint.
class ErrorState : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorState(std::exception_ptr error, QWidget *parent = nullptr);

    QString text() const;   // the failure's text as shown

private:
    QLabel *m_text = nullptr;
};

} // namespace velira
