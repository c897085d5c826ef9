#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace velira {

class FlowLayout;

// The panel that opens the home page: a caption, the two-line headline, a
// status line and the buttons, which wrap onto further lines when the width
// runs out. Rounded, with a soft shadow and a dark diagonal gradient.
class HomeHero : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> onOpenLogin;
        std::function<void()> onOpenLibrary;
        std::function<void()> onOpenShowcase;
        std::function<void()> onRefreshLibrary;
    };

    // Room around the panel for its shadow, on every side.
    static constexpr int shadowPad = 10;

    explicit HomeHero(Actions actions, QWidget *parent = nullptr);

    // Shows the visitor's or the reader's variant.
    void showFor(bool loggedIn, qsizetype libraryCount);

    QLabel *statusLabel() const { return m_status; }
    QPushButton *readButton() const { return m_read; }
    QPushButton *loginButton() const { return m_login; }
    QPushButton *showcaseButton() const { return m_showcase; }
    QPushButton *refreshButton() const { return m_refresh; }
    QLabel *closingNote() const { return m_note; }
    FlowLayout *buttonFlow() const { return m_flow; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Actions m_actions;
    QLabel *m_status = nullptr;
    QPushButton *m_read = nullptr;
    QPushButton *m_login = nullptr;
    QPushButton *m_showcase = nullptr;
    QPushButton *m_refresh = nullptr;
    QLabel *m_note = nullptr;
    FlowLayout *m_flow = nullptr;
};

} // namespace velira
