#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class QActionGroup;
class QMenu;
class QToolButton;

namespace velira {

class ReadAloud;
class ReaderPreferences;

// The reader's read-aloud buttons: read / pause / go on, stop while
// reading, and a menu with the speed and the Portuguese voice. They draw the
// state of a ReadAloud and forward what the reader asks; the voices go by
// readable names, their variations apart under "Outras vozes". When reading aloud
// cannot be had they stay disabled and their tooltip says why.
class ReadAloudControls : public QWidget
{
    Q_OBJECT
public:
    // Where reading starts: a page and a height on it in points.
    using Place = std::function<std::pair<int, qreal>()>;

    static constexpr double speeds[] = { 0.75, 1.0, 1.25, 1.5 };

    ReadAloudControls(ReaderPreferences &preferences, QWidget *parent = nullptr);

    // The reading to drive, and where it starts; nullptr while no book is open.
    void setReading(ReadAloud *reading, Place place);
    // Binds the keys on `owner`, for as long as the focus is inside it.
    void addShortcuts(QWidget *owner);

    QToolButton *playButton() const { return m_play; }
    QToolButton *stopButton() const { return m_stop; }
    QToolButton *optionsButton() const { return m_options; }
    QMenu *optionsMenu() const { return m_menu; }

    // "0,75×", "1×": the speed as a reader in Brazil writes it.
    static QString speedText(double speed);

private:
    void toggle();
    void stop();
    void refresh();
    void fillVoices();
    void markVoice();
    void markSpeed();

    ReaderPreferences &m_preferences;
    QPointer<ReadAloud> m_reading;
    Place m_place;
    QToolButton *m_play = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_options = nullptr;
    QMenu *m_menu = nullptr;
    QMenu *m_voiceMenu = nullptr;
    // "Outras vozes": the engine's variations of its voices.
    QMenu *m_otherVoices = nullptr;
    QActionGroup *m_speedGroup = nullptr;
    QActionGroup *m_voiceGroup = nullptr;
};

} // namespace velira
