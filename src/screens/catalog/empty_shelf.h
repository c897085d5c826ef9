#pragma once

#include <QFrame>

namespace velira {

// The library shelf of a reader with no released book yet: an open-book
// outline on a dark circle and a line saying where the books will appear.
// It does not react to taps.
class EmptyShelf : public QFrame
{
    Q_OBJECT

public:
    explicit EmptyShelf(QWidget *parent = nullptr);

    static QString message();
};

} // namespace velira
