#pragma once

#include <QWidget>

namespace velira {

// The start-up screen: brand mark, name, motto and a spinner on black.
// It has no controls and reacts to no input.
class Splash : public QWidget
{
    Q_OBJECT
public:
    explicit Splash(QWidget *parent = nullptr);
};

} // namespace velira
