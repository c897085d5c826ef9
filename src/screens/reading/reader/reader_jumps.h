#pragma once

#include "screens/reading/pages/reading_history.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QPushButton;

namespace velira {

class BookModel;
class PageView;
class ReaderPreferences;

// Going back and forward across the reader's jumps (the page field, the
// outline, a thumbnail, Home or End, a search step, a link), each told by
// the model's PageNavigator and kept in a ReadingHistory; the offer back
// ("Voltar à página xi") after a jump, gone when the reader moves on by
// hand; and the offer of the place this book was left at earlier in the run
// ("Continuar da página 156"), kept in the window's memory only.
class ReaderJumps : public QObject
{
    Q_OBJECT
public:
    ReaderJumps(BookModel &book, PageView &pages, QObject *parent = nullptr);

    // Names the book among those read in this run (its address).
    void setBookKey(const QString &key) { m_key = key; }
    // The book's printed page numbers, for the offers' texts.
    void setLabels(const QStringList &labels);

    // False when there is nowhere to go.
    bool back();
    bool forward();
    bool canGoBack() const { return m_history.canGoBack(); }

    QPushButton *backOffer() const { return m_backOffer; }
    QPushButton *continueOffer() const { return m_continueOffer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bookOpened();
    void recordJump(int from, int to);
    void pageChanged(int page);
    void scrolled();
    void goTo(ReadingPlace place);
    ReadingPlace placeOn(int page) const;
    void showOffers();
    void placeOffers();

    BookModel &m_book;
    PageView &m_pages;
    ReadingHistory m_history;
    QStringList m_labels;
    QString m_key;
    QPointer<ReaderPreferences> m_preferences;
    std::optional<ReadingPlace> m_earlier; // offered while it stands
    ReadingPlace m_settled; // where the view was at rest last
    bool m_settling = false;
    bool m_moving = false; // going back or forward, or to the place offered
    int m_arrived = -1; // the page the last jump led to
    int m_lastFrom = -1;
    QPushButton *m_backOffer = nullptr;
    QPushButton *m_continueOffer = nullptr;
};

} // namespace velira
