#pragma once

#include "screens/reading/view/reader_preferences.h"

#include <QPointer>
#include <QToolButton>

class QActionGroup;
class QMenu;

namespace velira {

// The paper of the page in the document view's toolbar: a button whose menu
// offers "Original", "Sépia" and "Noite". It shows the choice and reports a
// new one; the preferences of the run keep it.
class PaperButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PaperButton(QWidget *parent = nullptr);

    static QString label(Paper paper);
    // The paper after `paper` in the menu's order, round again.
    static Paper next(Paper paper);
    static QKeySequence shortcut();

    Paper paper() const { return m_paper; }
    void setPaper(Paper paper);

    // The menu the button opens (not the button's own menu: Qt 6.4's
    // accessible tool button would then answer for a child it does not count).
    QMenu *choices() const { return m_menu; }

Q_SIGNALS:
    void paperChosen(velira::Paper paper);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    Paper m_paper = Paper::Original;
    QActionGroup *m_choices = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<QWidget> m_keyboardBefore;
    bool m_focusByMouse = false;
};

} // namespace velira
