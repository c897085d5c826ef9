#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velira {

// A card that says one thing: an optional picture, a title, a muted text
// and one or two buttons beneath. Centred cards stand alone on a page
// (gates, the maintenance block); start-aligned ones sit in a column of
// other content.
class MessageCard : public QFrame
{
    Q_OBJECT
public:
    enum class Alignment { Centred, Start };

    MessageCard(const QString &title, const QString &text, Alignment alignment,
                QWidget *parent = nullptr);

    // Above the title, below pictures added before; the card takes ownership.
    void addPicture(QWidget *picture);
    // Below the text, in the order added; the card takes ownership.
    void addButton(QPushButton *button);

    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }

private:
    Alignment m_alignment;
    QVBoxLayout *m_content = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    bool m_hasButton = false;
};

} // namespace velira
