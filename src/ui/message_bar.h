#pragma once

#include <QFrame>
#include <QPointer>
#include <QTimer>

#include <chrono>

class QLabel;

namespace velira {

// One transient message floating at the bottom of a top-level window. A new
// message replaces the one shown and restarts the time. Create it with the
// window as parent; showMessage() finds it there (and creates one with the
// standard duration when the window has none yet).
class MessageBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds standardDuration{4000};

    explicit MessageBar(QWidget *window,
                        std::chrono::milliseconds duration = standardDuration);

    void showMessage(const QString &text);
    void dismiss();

    QString text() const;
    bool isShowing() const { return isVisible(); }
    std::chrono::milliseconds duration() const { return m_duration; }

    // Room to leave under the bar (e.g. for a bottom navigation bar).
    void setBottomInset(int pixels);

    // The bar of `context`'s window, or nullptr.
    static MessageBar *of(const QWidget *context);

Q_SIGNALS:
    void dismissed();
    // A message was shown and announced to assistive technology as a notification.
    void announced(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QLabel *m_label = nullptr;
    QTimer m_timer;
    std::chrono::milliseconds m_duration;
    int m_bottomInset = 0;
};

// Shows `text` in the message bar of `context`'s window.
void showMessage(QWidget *context, const QString &text);

} // namespace velira
