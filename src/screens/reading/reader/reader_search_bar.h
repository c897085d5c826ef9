#pragma once

#include "screens/reading/pages/search_folding.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace velira {

class BookSearch;

// The search bar over the pages: the field, the count (partial, with the
// page reached, while the book is still being read), the steps, the two
// switches of how words are compared and the list of results. Enter and
// F3 step forward, with Shift backward; Escape closes.
class ReaderSearchBar : public QWidget
{
    Q_OBJECT
public:
    explicit ReaderSearchBar(BookSearch &search, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QToolButton *accentsToggle() const { return m_accents; }
    QToolButton *wholeWordsToggle() const { return m_wholeWords; }
    QToolButton *resultsToggle() const { return m_results; }
    SearchOptions options() const;
    // Shows `options` without telling of a change.
    void showOptions(SearchOptions options);
    // Shows a short word about the last step (the search went round).
    void showNotice(const QString &text);
    void updateCount();

    // "Buscando… página 12 de 300", "3 de 12", "Nenhum resultado"…;
    // `compact` for a narrow window ("pág. 12/300").
    static QString countText(int count, int current, bool complete, int searched, int pageCount,
                             bool compact = false);

protected:
    void resizeEvent(QResizeEvent *event) override;

Q_SIGNALS:
    // Typed, pasted, dictated: any change of the field's text.
    void textChanged(const QString &text);
    void stepRequested(int direction);
    void closeRequested();
    // A switch turned by the reader.
    void optionsChanged(velira::SearchOptions options);

private:
    // Tells a screen reader the count when the search ends and at a step.
    void speakCount();

    BookSearch &m_search;
    QLineEdit *m_field = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_accents = nullptr;
    QToolButton *m_wholeWords = nullptr;
    QToolButton *m_results = nullptr;
    QString m_notice;
    // What was last said of the search, so a step or its end is said once.
    QString m_spokenText;
    int m_spokenCurrent = -1;
    bool m_spokenComplete = false;
    bool m_speaking = false;
};

} // namespace velira
