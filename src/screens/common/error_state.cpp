#include "error_state.h"

#include "colour_roles.h"
#include "icons.h"
#include "service_errors.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velira {

ErrorState::ErrorState(std::exception_ptr error, QWidget *parent)
    : QWidget(parent)
{
    auto *cloud = new QLabel(this);
    cloud->setObjectName(QStringLiteral("errorIcon"));
    cloud->setPixmap(iconPixmap(u"cloud_off_outline", QColor(roles::mutedText), 56,
                                devicePixelRatioF()));
    cloud->setAlignment(Qt::AlignCenter);

    m_text = new QLabel(errorText(error), this);
    m_text->setTextFormat(Qt::PlainText); // outside text, never markup
    m_text->setObjectName(QStringLiteral("errorText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *hint = new QLabel(QStringLiteral("Puxe a tela para tentar novamente."), this);
    hint->setObjectName(QStringLiteral("errorHint"));
    hint->setProperty("textRole", QStringLiteral("muted"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(cloud);
    column->addWidget(m_text);
    column->addWidget(hint);
    column->addStretch(1);
}

QString ErrorState::text() const
{
    return m_text->text();
}

} // namespace velira
