#pragma once

#include <QFrame>

class QLabel;

namespace velira {

// The panel that opens a page: a gold icon on a black circle, then the
// title in the title style over a line of muted text.
class PageIntroduction : public QFrame
{
    Q_OBJECT
public:
    PageIntroduction(const QString &title, const QString &text, const QString &iconName,
                     QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
};

} // namespace velira
