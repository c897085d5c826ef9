/*
 * Builds the row of search controls and turns what the reader does with them into signals: new
 * text, a step of 1 or -1, closing, or a changed pair of options. It does no searching itself.
 * Results come back through BookSearch::changed, which runs updateCount to word the count for the
 * bar's width and then speakCount to decide whether it is worth announcing. Both read the query
 * from BookSearch, not from the field, so the count belongs to the search that was really made.
 */
#include "reader_search_bar.h"

#include "screens/reading/book/book_search.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/reader_look.h"
#include "screens/reading/view/reader_tool_button.h"
#include "ui/announcer.h"
#include "ui/buttons.h"
#include "ui/make_label.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace velira {

namespace {

// A switch of how words are compared, shown as a short sign.
QToolButton *optionToggle(const QString &sign, const QString &name, const QString &tooltip,
                          const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The bar's round buttons, the sign in their gold, dark when turned on.
    button->setProperty("variant", QStringLiteral("icon"));
    // The checked rule changes only the colour; the bold weight of the first rule still applies.
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: 700; } "
                                         "QToolButton:checked { color: black; }")
                              .arg(readerPageLook().controls.name()));
    button->setObjectName(objectName);
    button->setText(sign);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setToolTip(tooltip);
    // The sign alone ("á", "“ab”") would mean little when read aloud, so the full name is given
    // apart.
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The bar keeps a reference to `search` and reads it on every resize as well as on its signal, so
// the search must outlive the bar.
ReaderSearchBar::ReaderSearchBar(BookSearch &search, QWidget *parent)
    : QWidget(parent)
    , m_search(search)
{
    setObjectName(QStringLiteral("readerSearchBar"));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("readerSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Buscar no livro"));
    m_field->setAccessibleName(QStringLiteral("Buscar no livro"));
    m_field->setToolTip(QStringLiteral("Enter: próximo resultado • Shift+Enter: anterior • Esc: fechar"));
    m_field->setClearButtonEnabled(true);
    m_field->setMinimumWidth(120);
    m_count = makeLabel(QString(), TextRole::MutedSmall, {}, this);
    m_count->setObjectName(QStringLiteral("readerSearchCount"));
    QToolButton *previous = readerToolButton(u"expand_less", QStringLiteral("Resultado anterior (Shift+Enter)"),
                                             QStringLiteral("readerSearchPrevious"), this);
    QToolButton *next = readerToolButton(u"expand_more", QStringLiteral("Próximo resultado (Enter)"),
                                         QStringLiteral("readerSearchNext"), this);
    QToolButton *close = readerToolButton(u"close", QStringLiteral("Fechar a busca (Esc)"),
                                          QStringLiteral("readerSearchClose"), this);
    m_accents = optionToggle(QStringLiteral("á"), QStringLiteral("Diferenciar acentos"),
                             QStringLiteral("Diferenciar acentos: “coracao” deixa de encontrar “coração”"),
                             QStringLiteral("readerSearchAccents"), this);
    m_wholeWords = optionToggle(QStringLiteral("“ab”"), QStringLiteral("Palavras inteiras"),
                                QStringLiteral("Palavras inteiras: “de” deixa de encontrar “pode”"),
                                QStringLiteral("readerSearchWholeWords"), this);
    m_results
        = readerToolButton(u"receipt_long_outline",
                           withKeysOf(QStringLiteral("Lista de resultados"), ReaderAction::SearchResults),
                           QStringLiteral("readerSearchResultsToggle"), this);
    // The constructor makes this a toggle but connects nothing to it; the list it opens is reached
    // by whoever holds resultsToggle().
    makeToggle(m_results, u"receipt_long_outline", readerPageLook().controls);
    m_results->setAccessibleName(QStringLiteral("Lista de resultados"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 6);
    row->setSpacing(4);
    // The stretch gives the field all the width the other controls leave.
    row->addWidget(m_field, 1);
    row->addWidget(m_accents);
    row->addWidget(m_wholeWords);
    row->addWidget(m_count);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(m_results);
    row->addWidget(close);

    // Not textEdited: text put in through the accessibility interface
    // (dictation, voice control) comes without keystrokes.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The notice speaks of a step in the old search. It goes before the signal, since a
        // receiver may start a search whose change leads straight back to updateCount.
        m_notice.clear();
        Q_EMIT textChanged(text);
    });
    // returnPressed carries no modifiers, so Shift is asked of the application while the key is
    // being handled.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        Q_EMIT stepRequested(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier ? -1 : 1);
    });
    connect(next, &QToolButton::clicked, this, [this] { Q_EMIT stepRequested(1); });
    connect(previous, &QToolButton::clicked, this, [this] { Q_EMIT stepRequested(-1); });
    connect(close, &QToolButton::clicked, this, &ReaderSearchBar::closeRequested);
    connect(&m_search, &BookSearch::changed, this, &ReaderSearchBar::updateCount);
    // `clicked` and not `toggled`: setChecked does not emit it, which is what keeps showOptions
    // silent. Both switches send the whole pair, so a receiver need not know which one turned.
    for (QToolButton *toggle : { m_accents, m_wholeWords })
        connect(toggle, &QToolButton::clicked, this, [this] { Q_EMIT optionsChanged(options()); });
}

SearchOptions ReaderSearchBar::options() const
{
    // Filled by position, so the order must stay that of the members of SearchOptions: accents,
    // then whole words.
    return { m_accents->isChecked(), m_wholeWords->isChecked() };
}

void ReaderSearchBar::showOptions(SearchOptions options)
{
    m_accents->setChecked(options.exactAccents);
    m_wholeWords->setChecked(options.wholeWords);
}

// The notice stays in front of the count until the field's text changes or another notice replaces
// it; an empty `text` removes it.
void ReaderSearchBar::showNotice(const QString &text)
{
    m_notice = text;
    updateCount();
}

// `current` is 0-based, negative when no result is selected, and `searched` counts the pages done,
// so both are shown plus one. With 5 hits, current 2, 11 pages searched of 300 and the search
// still running, the text is "3 de 5+ • Buscando… página 12 de 300", or "3 de 5+ • pág. 12/300"
// when compact.
QString ReaderSearchBar::countText(int count, int current, bool complete, int searched, int pageCount,
                                   bool compact)
{
    if (!complete) {
        const QString progress = compact ? QStringLiteral("pág. %1/%2").arg(searched + 1).arg(pageCount)
                                         : QStringLiteral("Buscando… página %1 de %2").arg(searched + 1).arg(pageCount);
        if (count == 0)
            return progress;
        // "+": more may come.
        const QString found = current >= 0 ? QStringLiteral("%1 de %2+").arg(current + 1).arg(count)
                                           : QStringLiteral("%1+ resultados").arg(count);
        return found + QStringLiteral(" • ") + progress;
    }
    // Reached only once the search is complete, so zero hits is now a final answer and not just
    // progress.
    if (count == 0)
        return QStringLiteral("Nenhum resultado");
    if (current >= 0)
        return QStringLiteral("%1 de %2").arg(current + 1).arg(count);
    return count == 1 ? QStringLiteral("1 resultado") : QStringLiteral("%1 resultados").arg(count);
}

void ReaderSearchBar::updateCount()
{
    // Without a query there is nothing to count; going on would show "Nenhum resultado" before
    // anything was asked.
    if (m_search.text().isEmpty()) {
        m_count->clear();
        return;
    }
    // The compact form drops the notice too; it remains in the tooltip and the accessible name,
    // which use the long form.
    const auto text = [this](bool compact) {
        const QString count = countText(m_search.hitCount(), m_search.current(), m_search.isComplete(),
                                        m_search.pagesSearched(), m_search.pageCount(), compact);
        return m_notice.isEmpty() || compact ? count : m_notice + QStringLiteral(" • ") + count;
    };
    const bool compact = width() < 640;
    m_count->setText(text(compact));
    m_count->setToolTip(compact ? text(false) : QString());
    // Always the long form, whatever the width: this is also the text speakCount announces.
    m_count->setAccessibleName(text(false));
    speakCount();
}

// Compares the search with what was last recorded. A new query resets the record; while its pages
// are searched with current at -1 each call returns early, then the end of the search or a move of
// `current` queues one announcement.
void ReaderSearchBar::speakCount()
{
    // Said when the search ends and at each step, not at each page searched;
    // once a turn of the event loop, after the step's notice.
    if (m_search.text() != m_spokenText) {
        m_spokenText = m_search.text();
        m_spokenCurrent = -1;
        m_spokenComplete = false;
    }
    const bool ended = m_search.isComplete() && !m_spokenComplete;
    if (!ended && m_search.current() == m_spokenCurrent)
        return;
    // Recorded before the check for a waiting announcement, so a change that joins one already
    // queued is not said again later.
    m_spokenCurrent = m_search.current();
    m_spokenComplete = m_search.isComplete();
    // exchange raises the flag and returns its old value: true means a call is already waiting,
    // and that one will read the newest text.
    if (std::exchange(m_speaking, true))
        return;
    // Queued with the bar as context, so the call is dropped if the bar is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered first, so a later change can queue its own announcement. The accessible name
            // is read only now, with any notice set since; a query emptied meanwhile is not
            // spoken.
            m_speaking = false;
            if (!m_search.text().isEmpty())
                announce(this, m_count->accessibleName());
        },
        Qt::QueuedConnection);
}

// Both width limits are applied here: below 480 the field may shrink to 80, and below 640
// updateCount takes the compact wording. Rewording alone is not announced, since neither the
// position nor the end of the search has changed.
void ReaderSearchBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On a narrow window the count keeps its words whole; the field scrolls.
    m_field->setMinimumWidth(width() < 480 ? 80 : 120);
    updateCount();
}

} // namespace velira
