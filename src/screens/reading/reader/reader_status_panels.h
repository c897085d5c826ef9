#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace velira {

class Spinner;

// What the document view shows while the book downloads.
class ReaderLoadingPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ReaderLoadingPanel(QWidget *parent = nullptr);
    // `total` is -1 when the size was not announced.
    void showProgress(qint64 received, qint64 total);

private:
    Spinner *m_spinner = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_amount = nullptr;
};

// What it shows when the book could not be opened, with a way to try again.
// The text may quote the service: it is shown as plain text.
class ReaderFailurePanel : public QWidget
{
    Q_OBJECT
public:
    explicit ReaderFailurePanel(QWidget *parent = nullptr);
    void setText(const QString &text);
    QPushButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

private:
    QLabel *m_text = nullptr;
    QPushButton *m_retry = nullptr;
};

} // namespace velira
