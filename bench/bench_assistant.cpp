// The assistant's message list with long conversations, beside a baseline
// of the same texts as bare word-wrapped, selectable labels in a scroll
// area. For each size: building the whole list, appending one more answer
// to it (what the reader waits for), and laying it out again after a
// resize, narrow (every bubble re-measured) and wide (the column keeps its
// width). Prints milliseconds.
#include "screens/reading/assistant/assistant_message_list.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

using namespace velira;

namespace {

QString text(int i)
{
    static const QString answer = QStringLiteral(
        "Para começar, recomendo Mar de Cartas: contos curtos sobre cartas que nunca chegaram ao destino. ");
    return i % 2 == 0 ? QStringLiteral("Pergunta número %1 sobre livros?").arg(i) : answer.repeated(1 + i % 3);
}

void settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

double timed(const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    settle();
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Figures
{
    double build = 0;
    double appendOne = 0;
    double narrow = 0;
    double wide = 0;
};

// `view` is shown at 1280x640; `add(i)` appends entry i.
Figures measure(QWidget &view, int count, const std::function<void(int)> &add)
{
    view.resize(1280, 640);
    view.show();
    settle();
    Figures figures;
    figures.build = timed([&] {
        for (int i = 0; i < count; ++i)
            add(i);
    });
    figures.appendOne = timed([&] { add(count + 1); });
    figures.narrow = timed([&] { view.resize(400, 640); });
    view.resize(1280, 640);
    settle();
    figures.wide = timed([&] { view.resize(1100, 640); });
    return figures;
}

Figures bubbles(int count)
{
    AssistantMessageList list;
    return measure(list, count, [&](int i) {
        list.append({text(i), i % 2 == 0, i % 2 == 0 ? QString() : QStringLiteral("q")});
    });
}

Figures labels(int count)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    area.setWidget(content);
    return measure(area, count, [&](int i) {
        auto *label = new QLabel(text(i));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    std::printf("%-7s %-9s %10s %12s %14s %12s\n", "size", "list", "build ms", "append 1 ms", "narrow ms",
                "wide ms");
    double appendAt100 = 0;
    double appendAt1000 = 0;
    for (int count : {100, 500, 1000}) {
        const Figures ours = bubbles(count);
        if (count == 100)
            appendAt100 = ours.appendOne;
        if (count == 1000)
            appendAt1000 = ours.appendOne;
        const Figures base = labels(count);
        std::printf("%-7d %-9s %10.1f %12.2f %14.1f %12.2f\n", count, "bubbles", ours.build, ours.appendOne,
                    ours.narrow, ours.wide);
        std::printf("%-7d %-9s %10.1f %12.2f %14.1f %12.2f\n", count, "baseline", base.build, base.appendOne,
                    base.narrow, base.wide);
    }
    std::printf("assistant append: %.1f ms at 100, %.1f ms at 1000\n", appendAt100, appendAt1000);
    return 0;
}
