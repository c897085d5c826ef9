#pragma once

#include "tappable_card.h"

#include <QString>

class QLabel;

namespace velira {

// A card holding one list row that leads somewhere: a gold icon on a black
// circle, a bold gold title over a muted line, and a sign at the end.
class ListRowCard : public TappableCard
{
    Q_OBJECT

public:
    ListRowCard(const QString &iconName, const QString &title, const QString &subtitle,
                const QString &trailingIcon, CardTone tone = CardTone::Surface,
                QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QString trailingIcon() const { return m_trailing; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QString m_trailing;
};

} // namespace velira
