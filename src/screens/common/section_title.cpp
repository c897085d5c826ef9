/*
 * Lays out a wrapped title with an optional text button at its right.
 */
#include "section_title.h"

#include "ui/buttons.h"
#include "ui/make_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace velira {

SectionTitle::SectionTitle(const QString &title, const QString &actionLabel,
                           std::function<void()> onAction, QWidget *parent)
    : QWidget(parent)
{
    m_title = makeLabel(title, TextRole::Title, LabelOption::Wrap, this);
    m_title->setObjectName(QStringLiteral("sectionTitleText"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The title takes the spare width, which pushes the button to the far edge; without a button
    // it fills the row.
    row->addWidget(m_title, 1);

    // The label alone decides whether there is a button: with an empty one, onAction is dropped
    // even if it was given.
    if (!actionLabel.isEmpty()) {
        m_action = makeButton(ButtonVariant::Text, actionLabel, {}, this);
        m_action->setObjectName(QStringLiteral("sectionTitleAction"));
        connect(m_action, &QPushButton::clicked, this, [action = std::move(onAction)] {
            if (action)
                action();
        });
        row->addWidget(m_action, 0, Qt::AlignVCenter);
    }
}

} // namespace velira
