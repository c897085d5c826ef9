#pragma once

#include "service/reader_order.h"

#include <QWidget>

class QLabel;

namespace velira {

class ClampedLabel;

// One order in the reader's history: a receipt badge in the status tone,
// the title, the status with date and reference, and the amount.
class ReaderOrderTile : public QWidget
{
    Q_OBJECT

public:
    explicit ReaderOrderTile(const ReaderOrder &order, QWidget *parent = nullptr);

    // "Aprovado • 31/05/2024", and the reference on a line of its own.
    static QString detailText(const ReaderOrder &order);

    ClampedLabel *titleLabel() const { return m_title; }
    ClampedLabel *detailLabel() const { return m_detail; }
    QLabel *amountLabel() const { return m_amount; } // nullptr without an amount

private:
    ClampedLabel *m_title = nullptr;
    ClampedLabel *m_detail = nullptr;
    QLabel *m_amount = nullptr;
};

} // namespace velira
