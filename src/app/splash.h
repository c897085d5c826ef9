#pragma once

#include <QWidget>

class QLabel;
class QSpacerItem;

namespace velira {

class WorkerThread;

// The start-up screen: brand mark, name, motto and a spinner on black.
// It has no controls and reacts to no input. It is the first thing the
// application draws, so it depends on nothing the theme sets up: it paints
// its own ground and gives its texts their fonts and colours itself, and
// looks the same before and after the application's style sheet arrives.
class Splash : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal brandDiameter = 132;

    // Built whole: the mark decoded and the texts measured here.
    explicit Splash(QWidget *parent = nullptr);
    // The first frame waits for neither the fonts nor the mark: the disc,
    // the spinner and the room of the texts first, the mark when `worker`
    // has decoded it, the texts just after that first frame.
    explicit Splash(WorkerThread &worker, QWidget *parent = nullptr);

    // Loads the texts' fonts on `worker`, so the texts added after the
    // first frame find them ready.
    static void prepare(WorkerThread &worker);

    // The texts are in (always, for a splash built whole).
    bool textsShown() const { return !m_textRoom; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Splash(WorkerThread *worker, QWidget *parent);
    void showTexts();

    QLabel *m_name = nullptr;
    QLabel *m_motto = nullptr;
    QSpacerItem *m_textRoom = nullptr; // the texts' place until they come
    bool m_textsAsked = false;
};

} // namespace velira
