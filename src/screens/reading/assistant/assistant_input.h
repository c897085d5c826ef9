#pragma once

#include "sentence_capitalizer.h"

#include <QPlainTextEdit>

class QLabel;

namespace velira {

// The question field: 1 to 4 lines high (then it scrolls), a gold sparkle
// at its start, sentences started with a capital letter as the reader
// types. Enter submits; Shift+Enter starts a new line.
class AssistantInput : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int maximumLines = 4;

    explicit AssistantInput(QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    // Visual lines the field is high enough for now (1 to 4).
    int shownLines() const { return m_shownLines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void submitted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void capitalise(int position, int removed, int added);
    void fitHeight();
    int heightFor(int lines) const;

    SentenceCapitalizer m_capitalizer;
    QLabel *m_sparkle = nullptr;
    bool m_applying = false;
    int m_shownLines = 1;
};

} // namespace velira
