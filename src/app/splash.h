#pragma once

#include <QWidget>

namespace velira {

// The start-up screen: brand mark, name, motto and a spinner on black.
// It has no controls and reacts to no input. It is the first thing the
// application draws, so it depends on nothing the theme sets up: it paints
// its own ground and gives its texts their fonts and colours itself, and
// looks the same before and after the application's style sheet arrives.
class Splash : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal brandDiameter = 132;

    explicit Splash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace velira
