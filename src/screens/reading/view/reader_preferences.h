#pragma once

#include "screens/reading/pages/paper.h"
#include "screens/reading/pages/search_folding.h"

#include <QObject>
#include <QString>

class QWidget;

namespace velira {

// What the reader chose in the document view during this run: the paper,
// one or two pages a row, how the search compares words, and the
// read-aloud voice and speed. It lives with the window and is never
// written anywhere, so every book opened in the run starts with the same
// choices and the next run starts afresh.
class ReaderPreferences : public QObject
{
    Q_OBJECT
public:
    explicit ReaderPreferences(QObject *parent = nullptr);

    // The preferences of the window that holds `context`, made on first use.
    static ReaderPreferences &of(QWidget *context);

    Paper paper() const { return m_paper; }
    void setPaper(Paper paper);

    // Pages in pairs, as a printed book opens.
    bool twoPages() const { return m_twoPages; }
    void setTwoPages(bool twoPages);

    // "Diferenciar acentos" and "Palavras inteiras".
    SearchOptions searchOptions() const { return m_searchOptions; }
    void setSearchOptions(SearchOptions options);

    // 1.0 is the engine's normal pace.
    double speechRate() const { return m_speechRate; }
    void setSpeechRate(double rate);

    // Empty: the engine's first Portuguese voice.
    QString voiceName() const { return m_voiceName; }
    void setVoiceName(const QString &name);

Q_SIGNALS:
    void paperChanged(velira::Paper paper);
    void twoPagesChanged(bool twoPages);
    void searchOptionsChanged(velira::SearchOptions options);
    void speechRateChanged(double rate);
    void voiceNameChanged(const QString &name);

private:
    Paper m_paper = Paper::Original;
    bool m_twoPages = false;
    SearchOptions m_searchOptions;
    double m_speechRate = 1.0;
    QString m_voiceName;
};

} // namespace velira
