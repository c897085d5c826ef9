#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <map>

class QObject;
class QWidget;

namespace velira {

// What a key of the reader does.
enum class ReaderAction {
    // The page view's own keys (see pageKeyMove)
    NextPage,
    PreviousPage,
    ScreenDown,
    ScreenUp,
    LineDown,
    LineUp,
    FirstPage,
    LastPage,
    // Shortcuts of the reader
    ZoomIn,
    ZoomOut,
    FitWidth,
    TwoPages,
    Find,
    FindNext,
    FindPrevious,
    SearchResults,
    NextPaper,
    Thumbnails,
    ReadAloud,
    StopReading,
    FullScreen,
    KeysSheet,
    Leave,
};

// The tasks the keys sheet groups them by, in its order.
enum class ReaderTask { Navigate, Zoom, Find, Paper, Listen, Panels };

struct ReaderKey
{
    ReaderAction action;
    ReaderTask task;
    QList<QKeySequence> keys;
    QString what; // as the sheet says it
    bool shortcut = true; // bound as a shortcut; else the page view's own key
};

// Every key of the reader, in the sheet's order. The reader binds its
// shortcuts from this table and the keys sheet lists it, so the sheet
// cannot drift from what the keys do.
const QList<ReaderKey> &readerKeys();
QString readerTaskName(ReaderTask task);
QList<QKeySequence> keysOf(ReaderAction action);
// "Ampliar (Ctrl++)": a control's tooltip with its first key.
QString withKeysOf(const QString &name, ReaderAction action);

// Binds the keys of `actions` as shortcuts of `owner` and its children;
// they call their action while `context` lives.
void bindReaderKeys(QWidget *owner, QObject *context,
                    const std::map<ReaderAction, std::function<void()>> &actions);

} // namespace velira
