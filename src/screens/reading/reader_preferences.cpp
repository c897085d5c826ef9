/*
 * Keeps one set of reading preferences per window, made by of() on first use and deleted with the
 * window. The setters here ignore an unchanged value and store a new one before emitting, so slots
 * already read it.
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
    // A widget not yet placed in a window is its own window and would get a separate set.
    QWidget *window = context->window();
    if (auto *found = window->findChild<ReaderPreferences *>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new ReaderPreferences(window);
}

void ReaderPreferences::setPaper(Paper paper)
{
    if (paper == m_paper)
        return;
    m_paper = paper;
    emit paperChanged(paper);
}

void ReaderPreferences::setSpeechRate(double rate)
{
    // The comparison is relative, so rounding noise in a recomputed rate is not announced as a
    // change.
    if (qFuzzyCompare(rate, m_speechRate))
        return;
    m_speechRate = rate;
    emit speechRateChanged(rate);
}

void ReaderPreferences::setVoiceName(const QString &name)
{
    if (name == m_voiceName)
        return;
    m_voiceName = name;
    emit voiceNameChanged(name);
}

} // namespace velira
