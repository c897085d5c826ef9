#pragma once

#include "ui/scrolling_column.h"

class QPushButton;

namespace velira {

class BenefitTile;

// "Clube": the benefits of the premium club and, while purchases are
// allowed, the way to its plans on the publisher's site.
class BenefitsPage : public ScrollingColumn
{
    Q_OBJECT

public:
    explicit BenefitsPage(bool purchasesEnabled, QWidget *parent = nullptr);

    // Follows the remote configuration without the page being left.
    void setPurchasesEnabled(bool enabled);

    QPushButton *plansButton() const { return m_plans; }
    QList<BenefitTile *> tiles() const { return m_tiles; }

private:
    QPushButton *m_plans = nullptr;
    QList<BenefitTile *> m_tiles;
};

} // namespace velira
