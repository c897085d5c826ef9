/*
 * Offers the page being read as text with a caret and selections, and signals each change to them.
 * Once want() has been called, setPage() asks the source for the page and the one after it, and
 * textReady leads to onTextReady(). While the source has no text for the page, text() is empty and
 * offsets clamp to 0. Going past the end only emits readOn; the page itself changes when setPage()
 * is called.
 */
#include "page_reading.h"

#include "page_text_source.h"

namespace velira {

namespace {

// Lets text() return a reference when there is no page text. It looks the same as a page taken
// without text, so isTaken() is what tells them apart.
const PageText noText;

} // namespace

PageReading::PageReading(PageTextSource &texts, QObject *parent)
    : QObject(parent)
    , m_texts(texts)
{
    connect(&m_texts, &PageTextSource::textReady, this, &PageReading::onTextReady);
}

void PageReading::setBook(int pageCount)
{
    // Before the source lets go of the last book's text.
    const QString before = text().text;
    m_pageCount = std::max(0, pageCount);
    // m_wanted is kept, so the next setPage() asks for text without another want().
    m_page = -1;
    m_caret = 0;
    m_selections.clear();
    if (!before.isEmpty())
        Q_EMIT textChanged(before, QString());
    Q_EMIT nameChanged();
}

void PageReading::setPage(int page)
{
    if (page == m_page)
        return;
    // Copied before m_page changes, because text() and description() both answer for the current
    // m_page.
    const QString before = text().text;
    const QString describedBefore = description();
    m_page = page;
    m_caret = 0;
    const bool hadSelections = !m_selections.isEmpty();
    m_selections.clear();
    if (m_wanted)
        ask();
    Q_EMIT nameChanged();
    const QString after = text().text;
    if (after != before)
        Q_EMIT textChanged(before, after);
    if (description() != describedBefore)
        Q_EMIT descriptionChanged();
    if (hadSelections)
        Q_EMIT selectionChanged();
    // Emitted even if the caret was already at 0, since that 0 is now on another page.
    Q_EMIT caretMoved(0);
}

void PageReading::want()
{
    if (m_wanted)
        return;
    m_wanted = true;
    ask();
}

void PageReading::ask()
{
    // The next page too, to read on without waiting; a page left before its
    // text was read is not read.
    m_texts.want({ m_page, m_page + 1 });
}

const PageText &PageReading::text() const
{
    const PageText *found = m_page >= 0 ? m_texts.text(m_page) : nullptr;
    return found ? *found : noText;
}

bool PageReading::isTaken() const
{
    return m_page >= 0 && m_texts.text(m_page) != nullptr;
}

QString PageReading::name() const
{
    if (m_pageCount <= 0 || m_page < 0)
        return {};
    return QStringLiteral("Página %1 de %2").arg(m_page + 1).arg(m_pageCount);
}

QString PageReading::description() const
{
    // A page whose text has not arrived is also empty, so without isTaken() it would be described
    // as having no text.
    if (isTaken() && text().isEmpty())
        return QStringLiteral("Esta página não tem texto legível");
    return {};
}

void PageReading::setCaret(int offset)
{
    const int length = int(text().text.size());
    // The end itself counts as past the page: with 120 characters, offset 120 emits readOn and
    // leaves the caret where it was. On the last page, the same offset is clamped to 120 and the
    // caret goes there.
    if (offset >= length && isTaken() && m_page + 1 < m_pageCount) {
        Q_EMIT readOn(m_page + 1);
        return;
    }
    offset = std::clamp(offset, 0, length);
    if (offset == m_caret)
        return;
    m_caret = offset;
    Q_EMIT caretMoved(offset);
}

bool PageReading::stepCaret(PageCaretStep step)
{
    if (!m_wanted || !isTaken() || text().isEmpty())
        return false;
    if (const std::optional<int> to = stepPageCaret(text(), m_caret, step)) {
        setCaret(*to);
    } else if (step == PageCaretStep::LineDown || step == PageCaretStep::WordForward) {
        if (m_page + 1 < m_pageCount)
            Q_EMIT readOn(m_page + 1);
    }
    // Also true when the caret could not move, as at the book's last word, so the key is still
    // taken as handled.
    return true;
}

// Puts the ends in order and within the text: (50, 10) on a page of 30 characters becomes (10,
// 30).
std::pair<int, int> PageReading::clamped(int start, int end) const
{
    const int length = int(text().text.size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    return { std::min(start, end), std::max(start, end) };
}

void PageReading::addSelection(int start, int end)
{
    m_selections.append(clamped(start, end));
    Q_EMIT selectionChanged();
}

void PageReading::removeSelection(int index)
{
    if (index < 0 || index >= m_selections.size())
        return;
    m_selections.remove(index);
    Q_EMIT selectionChanged();
}

void PageReading::setSelection(int index, int start, int end)
{
    if (index < 0 || index >= m_selections.size())
        return;
    m_selections[index] = clamped(start, end);
    Q_EMIT selectionChanged();
}

void PageReading::onTextReady(int page)
{
    // The following page is asked for too, and its arrival changes nothing for the page being
    // read.
    if (page != m_page)
        return;
    if (!text().text.isEmpty())
        Q_EMIT textChanged(QString(), text().text);
    if (text().isEmpty())
        Q_EMIT descriptionChanged(); // "Esta página não tem texto legível"
    // The offset is unchanged, but it now has text to refer to.
    Q_EMIT caretMoved(m_caret);
}

} // namespace velira
