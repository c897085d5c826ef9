#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QAbstractButton;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QShortcut;
class QStackedLayout;

namespace velira {

// The bar above a pushed page: black, back control, gold title at the start,
// optional widgets at the end.
class TitleBar : public QFrame
{
    Q_OBJECT
public:
    explicit TitleBar(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // The page's title, as given, whatever widget shows it.
    QString title() const { return m_titleText; }
    QAbstractButton *backButton() const { return m_back; }

    // Replaces the one-line title, e.g. by a two-line one. The bar takes
    // ownership; the old title label is deleted.
    void setTitleWidget(QWidget *widget);
    // Adds a widget (typically an icon button) at the end of the bar.
    void addTrailingWidget(QWidget *widget);

Q_SIGNALS:
    void backRequested();

private:
    QString m_titleText;
    QAbstractButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_titleWidget = nullptr;
    QHBoxLayout *m_row = nullptr;
};

// Full-window pages over a base page. The base (for the application, the
// start-up screen and then the shell) can be swapped at any time; pages
// pushed above it stay where they are. Escape and Alt+Left close the
// topmost pushed page, as its back control does. Each page that comes on
// top is announced to a screen reader by its title.
class PageStack : public QWidget
{
    Q_OBJECT
public:
    explicit PageStack(QWidget *parent = nullptr);
    ~PageStack() override;

    // Shows `base` at the bottom; the previous base is deleted later.
    void setBase(QWidget *base);
    QWidget *base() const { return m_base; }

    // Shows `page` above everything. With a title, a TitleBar whose back
    // control closes the page is put above it and returned; without one the
    // page has the whole area and nullptr is returned. The stack owns the page.
    TitleBar *push(QWidget *page, const QString &title = {});

    // Closes the topmost pushed page; false when only the base is shown.
    bool pop();
    // Closes `page` wherever it stands; false when it is not in the stack.
    bool remove(QWidget *page);

    bool contains(const QWidget *page) const;

    // Takes `page` off the stack that holds it; false when none does.
    static bool close(QWidget *page);
    // The mouse's back button pressed on `page` (or on a child that leaves
    // the press to it) closes the page, as its back control does.
    static void closeOnBackButton(QWidget *page);
    // `page` handles Alt+Left itself (going back within it, and closing
    // when there is nowhere to go back to): the stack leaves the key to it.
    static void leaveBackKeyTo(QWidget *page);
    int depth() const { return int(m_entries.size()); }
    QWidget *top() const;              // topmost pushed page, or the base
    TitleBar *titleBar(const QWidget *page) const;
    // What a screen reader is told when `page` comes on top: its bar's
    // title, or else its accessible name (the shell's names where it is).
    QString title(const QWidget *page) const;

    // Completes after `page` has left the stack (closed, deleted, or the
    // stack itself destroyed), on a later turn of the event loop; at once
    // when `page` is not in the stack. The caller keeps QPointer guards.
    QCoro::Task<> waitClosed(QWidget *page);

    // The stack that holds `context`, looking up its parents, then in its window.
    static PageStack *of(const QWidget *context);

    // The text that names the back keys in tooltips.
    static QString backShortcutText();

Q_SIGNALS:
    // `page` has just left the stack; it is hidden and will be deleted later.
    void pageClosed(QWidget *page);
    // A page was pushed or closed: top() may be another page now.
    void topChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Entry
    {
        QWidget *container;
        QWidget *page;
        TitleBar *bar;
        // Where the keyboard focus was before the page came; it goes back
        // there when the page closes.
        QPointer<QWidget> returnFocus;
    };

    void closeEntry(qsizetype index);
    void showTop();

    QStackedLayout *m_layout = nullptr;
    QWidget *m_baseHolder = nullptr;
    QPointer<QWidget> m_base;
    QList<Entry> m_entries;
    QShortcut *m_backShortcut = nullptr;
};

} // namespace velira
