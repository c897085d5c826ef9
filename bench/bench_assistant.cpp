// The assistant's message list with long conversations: time to append the
// bubbles and lay them out, and to lay them out again at another width,
// beside a baseline of the same texts as bare word-wrapped labels in a
// scroll area. Prints milliseconds per conversation size.
#include "assistant_message_list.h"
#include "theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cstdio>

using namespace velira;

namespace {

QString text(int i)
{
    static const QString answer = QStringLiteral(
        "Para começar, recomendo Mar de Cartas: contos curtos sobre cartas que nunca chegaram ao destino. ");
    return i % 2 == 0 ? QStringLiteral("Pergunta número %1 sobre livros?").arg(i)
                      : answer.repeated(1 + i % 3);
}

void settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

struct Figures
{
    double append = 0;
    double relayout = 0;
};

Figures bubbles(int count)
{
    AssistantMessageList list;
    list.resize(1280, 640);
    list.show();
    settle();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i)
        list.append({ text(i), i % 2 == 0, i % 2 == 0 ? QString() : QStringLiteral("q") });
    settle();
    Figures figures;
    figures.append = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    list.resize(400, 640);
    settle();
    figures.relayout = double(clock.nsecsElapsed()) / 1e6;
    return figures;
}

Figures labels(int count)
{
    QScrollArea area;
    area.setWidgetResizable(true);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    area.setWidget(content);
    area.resize(1280, 640);
    area.show();
    settle();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        auto *label = new QLabel(text(i));
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
    }
    settle();
    Figures figures;
    figures.append = double(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    area.resize(400, 640);
    settle();
    figures.relayout = double(clock.nsecsElapsed()) / 1e6;
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    std::printf("%-8s %22s %22s %22s %22s\n", "bubbles", "append+layout ms", "baseline labels ms",
                "relayout 1280->400 ms", "baseline relayout ms");
    for (int count : { 100, 500, 1000, 2000 }) {
        const Figures ours = bubbles(count);
        const Figures base = labels(count);
        std::printf("%-8d %22.1f %22.1f %22.1f %22.1f\n", count, ours.append, base.append, ours.relayout,
                    base.relayout);
    }
    return 0;
}
