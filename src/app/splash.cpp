#include "splash.h"

#include "brand.h"
#include "spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velira {

Splash::Splash(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    setProperty("surface", QStringLiteral("black"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::NoFocus);

    auto *brand = new Brand(132, this);

    auto *name = new QLabel(QStringLiteral("VELIRA"), this);
    name->setObjectName(QStringLiteral("splashName"));
    name->setProperty("textRole", QStringLiteral("wordmark"));
    constexpr int letterSpacing = 10;
    QFont wide = name->font();
    wide.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    name->setFont(wide);
    name->setContentsMargins(letterSpacing, 0, 0, 0);   // balances the space after the last letter
    name->setAlignment(Qt::AlignCenter);

    auto *motto = new QLabel(QStringLiteral("O livro na palma da sua mão"), this);
    motto->setObjectName(QStringLiteral("splashMotto"));
    motto->setProperty("textRole", QStringLiteral("subtitle"));
    motto->setAlignment(Qt::AlignCenter);

    auto *spinner = new Spinner(26, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    column->addWidget(brand, 0, Qt::AlignHCenter);
    column->addSpacing(18);
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(motto, 0, Qt::AlignHCenter);
    column->addSpacing(30);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace velira
