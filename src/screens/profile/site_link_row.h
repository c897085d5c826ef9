#pragma once

#include "ui/hover_button.h"

namespace velira {

// A full-width row of a links card: a gold icon, the label, and a muted
// sign at the end telling where it leads.
class SiteLinkRow : public HoverButton
{
    Q_OBJECT

public:
    SiteLinkRow(const QString &iconName, const QString &label, const QString &trailingIcon,
                QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }
    QString trailingIcon() const { return m_trailing; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QString m_trailing;
};

} // namespace velira
