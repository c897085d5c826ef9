#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace velira {

// What the window shows instead of everything else while the service is
// under maintenance: the brand, a notice and one button to check again.
class OperationalBlock : public QWidget
{
    Q_OBJECT

public:
    explicit OperationalBlock(std::function<void()> onRetry, QWidget *parent = nullptr);

    QPushButton *retryButton() const { return m_retry; }

private:
    std::function<void()> m_onRetry;
    QPushButton *m_retry = nullptr;
};

} // namespace velira
