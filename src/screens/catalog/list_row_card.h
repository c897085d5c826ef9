#pragma once

#include "tappable_card.h"

#include <QString>

class QLabel;

namespace velira {

class IconBadge;

// A card holding one list row that leads somewhere: a gold icon (on a black
// circle unless told otherwise), a bold gold title over a muted line, and a
// sign at the end.
class ListRowCard : public TappableCard
{
    Q_OBJECT

public:
    enum class IconBackdrop { BlackCircle, None };

    ListRowCard(const QString &iconName, const QString &title, const QString &subtitle,
                const QString &trailingIcon, CardTone tone = CardTone::Surface,
                IconBackdrop backdrop = IconBackdrop::BlackCircle, QWidget *parent = nullptr);

    IconBadge *iconBadge() const { return m_badge; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QString trailingIcon() const { return m_trailing; }

private:
    IconBadge *m_badge = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QString m_trailing;
};

} // namespace velira
