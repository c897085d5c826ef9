#pragma once

#include <QWidget>

namespace velira {

// A thin horizontal line between two rows of a card.
class Divider : public QWidget
{
    Q_OBJECT

public:
    explicit Divider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velira
