#pragma once

#include <QWidget>

namespace velira {

// Says short texts that no control on screen holds (where the reader now
// is, an answer that arrived, a form's mistakes) to a screen reader, as a
// notification of the window. It takes no room, no clicks and no focus.
class Announcer : public QWidget
{
    Q_OBJECT
public:
    // The announcer of `context`'s window, made when the window has none.
    static Announcer *of(QWidget *context);

    void say(const QString &text);
    QString text() const { return m_text; }

Q_SIGNALS:
    void said(const QString &text);

private:
    explicit Announcer(QWidget *window);

    QString m_text;
};

// Says `text` through the announcer of `context`'s window; nothing when
// `text` is empty.
void announce(QWidget *context, const QString &text);

} // namespace velira
