#pragma once

#include <QFrame>
#include <QPushButton>

class QLabel;

namespace velira {

// A small pill with an optional leading icon. It is clickable like any
// button; a chip that only shows something simply has nothing connected.
class Chip : public QPushButton
{
    Q_OBJECT
public:
    explicit Chip(const QString &text, const QString &iconName = {}, QWidget *parent = nullptr);
};

// The same pill for a chip that only tells something: not a button, never
// takes focus, read out as its text.
class ChipLabel : public QFrame
{
    Q_OBJECT
public:
    explicit ChipLabel(const QString &text, const QString &iconName = {}, QWidget *parent = nullptr);

    QString text() const;

private:
    QLabel *m_text = nullptr;
};

} // namespace velira
