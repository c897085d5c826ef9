/*
 * Shows a failed request as an icon, the failure's text and a hint, centred in a column. The
 * exception is turned into text once, in the constructor, and text() later reads it back from the
 * label.
 */
#include "error_state.h"

#include "colour_roles.h"
#include "service/service_errors.h"
#include "ui/icons.h"
#include "ui/make_label.h"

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

    m_text = makeLabel(errorText(error), TextRole::Body, LabelOption::Centred | LabelOption::Wrap, this);
    m_text->setObjectName(QStringLiteral("errorText"));
    // Lets the reader select the failure's text with the mouse, for instance to copy it.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QLabel *hint = makeLabel(QStringLiteral("Puxe a tela para tentar novamente."), TextRole::Muted,
                             LabelOption::Centred | LabelOption::Wrap, this);
    hint->setObjectName(QStringLiteral("errorHint"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which keeps the group in
    // the vertical middle.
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
