/*
 * Keeps one set of reading choices per window and signals their changes. Each setter ignores a
 * value equal to the stored one, so a control that writes back what it was told starts no loop,
 * and stores before it emits, so slots already read the new value.
 */
#include "reader_preferences.h"

#include <QWidget>

namespace velira {

ReaderPreferences::ReaderPreferences(QObject *parent)
    : QObject(parent)
{
}

ReaderPreferences &ReaderPreferences::of(QWidget *context)
{
    QWidget *window = context->window();
    // Only direct children are searched, which is where the line below puts the object; the window
    // owns and deletes it.
    if (auto *found = window->findChild<ReaderPreferences *>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new ReaderPreferences(window);
}

void ReaderPreferences::setPaper(Paper paper)
{
    if (paper == m_paper)
        return;
    m_paper = paper;
    Q_EMIT paperChanged(paper);
}

void ReaderPreferences::setTwoPages(bool twoPages)
{
    if (twoPages == m_twoPages)
        return;
    m_twoPages = twoPages;
    Q_EMIT twoPagesChanged(twoPages);
}

void ReaderPreferences::setSearchOptions(SearchOptions options)
{
    if (options.exactAccents == m_searchOptions.exactAccents
        && options.wholeWords == m_searchOptions.wholeWords)
        return;
    m_searchOptions = options;
    Q_EMIT searchOptionsChanged(options);
}

void ReaderPreferences::setSpeechRate(double rate)
{
    if (qFuzzyCompare(rate, m_speechRate))
        return;
    m_speechRate = rate;
    Q_EMIT speechRateChanged(rate);
}

void ReaderPreferences::setVoiceName(const QString &name)
{
    if (name == m_voiceName)
        return;
    m_voiceName = name;
    Q_EMIT voiceNameChanged(name);
}

} // namespace velira
