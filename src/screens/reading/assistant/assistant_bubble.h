#pragma once

#include "assistant_message.h"

#include <QWidget>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace velira {

// One bubble of the conversation: a rounded box whose fill and border tell
// the reader's messages from the assistant's, with text that Tab reaches
// and the keyboard selects and copies, and, under an answer or a failure
// note, the flag button.
class AssistantBubble : public QWidget
{
    Q_OBJECT

public:
    static constexpr QRgb readerFill = 0xFF2A210F;
    static constexpr QRgb readerBorder = 0x66E5B95F;
    static constexpr QRgb assistantFill = 0xFF151515;
    static constexpr QRgb assistantBorder = 0x22FFFFFF;
    static constexpr QRgb flagColour = 0xFFB6B0A4;

    explicit AssistantBubble(const AssistantMessage &message, QWidget *parent = nullptr);

    const AssistantMessage &message() const { return m_message; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *flagButton() const { return m_flag; } // nullptr when it cannot be flagged

    // The widest the bubble may grow.
    void setMaximumBubbleWidth(int width);

    // Where the caret stands in the text: the arrows move it by character,
    // Ctrl with them by word, Up and Down by line, and a screen reader is
    // told each move so it reads as the caret goes.
    int caret() const { return m_caret; }
    void setCaret(int position);

Q_SIGNALS:
    void flagRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showTextMenu(const QPoint &at);
    bool moveCaret(const QKeyEvent &key);

    AssistantMessage m_message;
    QLabel *m_text = nullptr;
    QPushButton *m_flag = nullptr;
    QSize m_flagSize;
    int m_naturalWidth = -1; // widest line unwrapped, measured once
    int m_maximumWidth = -1;
    int m_caret = 0;
};

} // namespace velira
