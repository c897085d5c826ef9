#pragma once

#include <QPushButton>

namespace velira {

// A small pill with an optional leading icon. It is clickable like any
// button; a chip that only shows something simply has nothing connected.
class Chip : public QPushButton
{
    Q_OBJECT
public:
    explicit Chip(const QString &text, const QString &iconName = {}, QWidget *parent = nullptr);
};

} // namespace velira
