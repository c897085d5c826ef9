#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace velira {

// A section header: the title in the title style over the free width and,
// only when an action label is given, a text button at the end that calls
// `onAction`.
class SectionTitle : public QWidget
{
    Q_OBJECT
public:
    explicit SectionTitle(const QString &title, const QString &actionLabel = {},
                          std::function<void()> onAction = {}, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QPushButton *actionButton() const { return m_action; }   // nullptr without a label

private:
    QLabel *m_title = nullptr;
    QPushButton *m_action = nullptr;
};

} // namespace velira
