#pragma once

#include <QFrame>

class QLabel;

namespace velira {

// One benefit of the club: a gold icon on a dark round badge, the title in
// bold gold and a line of text. It does nothing when pressed.
class BenefitTile : public QFrame
{
    Q_OBJECT

public:
    BenefitTile(const QString &iconName, const QString &title, const QString &text,
                QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }

private:
    QString m_icon;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
};

} // namespace velira
