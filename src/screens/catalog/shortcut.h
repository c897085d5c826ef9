#pragma once

#include "tappable_card.h"

#include <functional>

class QLabel;

namespace velira {

// A shortcut tile of the home page: a large light-gold icon, a bold gold
// title and a small muted line, each on one line; the whole tile is the
// button.
class Shortcut : public TappableCard
{
    Q_OBJECT

public:
    Shortcut(const QString &iconName, const QString &title, const QString &subtitle,
             std::function<void()> onTap, QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }
    QString title() const { return m_titleText; }
    QString subtitle() const { return m_subtitleText; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elide();

    QString m_icon;
    QString m_titleText;
    QString m_subtitleText;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};

} // namespace velira
