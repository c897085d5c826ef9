/*
 * Builds a card as one vertical column whose spacing, margins and text alignment follow the
 * alignment given at construction. Pictures are inserted just before the title, while buttons are
 * appended after the text.
 */
#include "message_card.h"
#include "make_label.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velira {

MessageCard::MessageCard(const QString &title, const QString &text, Alignment alignment,
                         QWidget *parent)
    : QFrame(parent)
    , m_alignment(alignment)
{
    setProperty("card", true);
    const bool centred = alignment == Alignment::Centred;
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(centred ? QMargins(24, 28, 24, 24) : QMargins(20, 20, 20, 20));
    m_content->setSpacing(centred ? 12 : 10);

    const LabelOptions options
        = centred ? LabelOption::Wrap | LabelOption::Centred : LabelOptions(LabelOption::Wrap);
    m_title = makeLabel(title, TextRole::Title, options, this);
    m_content->addWidget(m_title);

    m_text = makeLabel(text, TextRole::Muted, options, this);
    m_content->addWidget(m_text);
}

void MessageCard::addPicture(QWidget *picture)
{
    picture->setParent(this);
    // Inserting at the title's current index pushes the title down by one, so a second picture
    // lands between the first and the title.
    m_content->insertWidget(m_content->indexOf(m_title), picture, 0, Qt::AlignHCenter);
}

void MessageCard::addButton(QPushButton *button)
{
    // The extra gap separates the text from the buttons, so it is added once, before the first
    // button.
    if (!m_hasButton) {
        m_content->addSpacing(8);
        m_hasButton = true;
    }
    button->setParent(this);
    if (m_alignment == Alignment::Centred)
        m_content->addWidget(button, 0, Qt::AlignHCenter);
    else
        m_content->addWidget(button);
}

} // namespace velira
