#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace velira {

// A filled disc holding a tinted icon: the "gold icon on a black circle" of
// introductions, list rows and tiles.
class IconBadge : public QWidget
{
    Q_OBJECT
public:
    IconBadge(const QString &iconName, const QColor &iconColour, const QColor &discColour,
              int diameter = 48, int iconSize = 24, QWidget *parent = nullptr);

    void setIcon(const QString &iconName, const QColor &iconColour);
    QString iconName() const { return m_iconName; }
    QColor discColour() const { return m_discColour; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    QColor m_iconColour;
    QColor m_discColour;
    int m_diameter;
    int m_iconSize;
};

} // namespace velira
