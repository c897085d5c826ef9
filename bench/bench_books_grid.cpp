// The showcase grid with many books, offscreen, beside a plain QListView in
// icon mode whose delegate paints the same titles. Each figure comes from a
// fresh child process so resident memory is not shared between the runs. A
// second walk of the grid starts with a heart in the top row focused, as
// after a click on it, and counts how often the view went back.
// Prints figures; asserts nothing.
#include "screens/catalog/book_card.h"
#include "screens/catalog/books_page.h"
#include "service/premium_api.h"
#include "ui/lazy_grid.h"
#include "ui/theme.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListView>
#include <QMap>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace velira;

namespace {

// Without arguments the program is the parent: for each size and kind it starts itself again as a
// child and reads back the one line of figures the child prints. The child builds the grid page or
// the list view, times the first paint after the books arrive, and sends either view through the
// same scrollThrough. The parent keeps the 10,000-book rows and ends with ratios of grid to list.
// It picks the fields by position, so their order in the child's output and the parent's indexes
// must change together.
constexpr QSize windowSize(1280, 800);
// A 246 px tile and a 14 px gap, the same split TitleDelegate paints in its 260 px items, so one
// step moves the list by one row.
constexpr int rowStep = 246 + 14;

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The index modulo 4 spreads the books over four kinds: 0 is available, with price 0 and no
// addresses; 1 has both a checkout and an Amazon address; 2 has the checkout only; 3 has Amazon
// only. Kinds 1 to 3 cost 39.9.
BookList makeBooks(int count)
{
    BookList books;
    books.reserve(count);
    for (int i = 0; i < count; ++i) {
        PremiumBook book;
        book.id = QStringLiteral("livro-%1").arg(i);
        book.title = QStringLiteral("Obra número %1 da coleção VELIRA").arg(i);
        book.category = QStringLiteral("Romance");
        book.author = QStringLiteral("Helena Duarte");
        book.available = i % 4 == 0;
        book.checkoutUrl = i % 4 == 1 || i % 4 == 2 ? QStringLiteral("https://velira.com.br/c") : QString();
        book.amazon = i % 2 ? QStringLiteral("https://www.amazon.com.br/dp/X") : QString();
        book.price = i % 4 ? 39.9 : 0;
        books << book;
    }
    return books;
}

// Ends when `target` (or a descendant) has been painted once.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *target)
        : m_target(target)
    {
        // Installed on the application, so it also sees the paints of child widgets created after
        // the watch. The target must outlive the watch.
        qApp->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && (widget == m_target || m_target->isAncestorOf(widget)) && widget != m_target->window())
                painted = true;
        }
        // Lets the event go on to its widget. The flag is therefore set ahead of the drawing
        // itself, but the waiting loops look at it only after processEvents has returned, when
        // that paint is done.
        return false;
    }

private:
    QWidget *m_target;
};

struct Figures
{
    double firstPaintMs = 0;
    double medianStepMs = 0;
    double p99StepMs = 0;
    int steps = 0;
    int maxLiveWidgets = 0;
    long rssKiB = 0;
    int wentBack = 0; // times the position moved against the walk
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: with 101 values, p = 0.99 gives 0.99 * 100 + 0.5 = 99.5, cut to index 99, the
    // second highest.
    const size_t at = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[at];
}

// Scrolls `bar` from top to bottom one row at a time, each step drawn at once.
template<typename Count>
void scrollThrough(QScrollBar *bar, QWidget *viewport, Figures &figures, Count liveWidgets)
{
    std::vector<double> steps;
    // Done before the signal is connected, so the jump to the top does not count as going back.
    bar->setValue(0);
    int last = bar->value();
    const QMetaObject::Connection watch = QObject::connect(bar, &QScrollBar::valueChanged, [&](int value) {
        figures.wentBack += value < last;
        last = value;
    });
    // A walk that keeps being sent back still ends.
    const int most = 2 * (bar->maximum() / rowStep + 1);
    QElapsedTimer timer;
    // With a maximum of 26000 an undisturbed walk takes 100 steps and the cap is 2 * (100 + 1) =
    // 202.
    while (bar->value() < bar->maximum() && int(steps.size()) < most) {
        timer.start();
        // Starts from where the bar is now, not from a step count, so a view that was sent back
        // walks on from there; the bar clamps the last step to its maximum.
        bar->setValue(bar->value() + rowStep);
        // No event loop runs during the walk, so widgets given to deleteLater() would pile up.
        // Their deletion is part of the step's time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // repaint() draws before it returns; update() would only schedule the paint and the timing
        // would miss it.
        viewport->repaint();
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
        figures.maxLiveWidgets = std::max(figures.maxLiveWidgets, liveWidgets());
    }
    // The slot refers to locals of this function and must be gone before they are.
    QObject::disconnect(watch);
    figures.steps = int(steps.size());
    figures.medianStepMs = percentile(steps, 0.5);
    figures.p99StepMs = percentile(steps, 0.99);
}

Figures runGrid(int count, bool focused)
{
    QNetworkAccessManager http;
    PremiumApi api(http, QStringLiteral("0.7.1"), QStringLiteral("13"));
    QWidget window;
    window.resize(windowSize);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The answer is still on its way when the window opens.
    auto *page = new BooksPage(api, QStringLiteral("Vitrine VELIRA"), QStringLiteral("Obras"),
                               PendingRequest<BookList>::run([]() -> QCoro::Task<BookList> {
                                   co_await QCoro::Task<>([]() -> QCoro::Task<> { co_return; }());
                                   co_return BookList{};
                               }()),
                               true, true, {}, [](const QString &) {}, []() -> QCoro::Task<> { co_return; });
    layout->addWidget(page);
    window.show();
    QCoreApplication::processEvents();

    const BookList books = makeBooks(count);
    Figures figures;
    // Created only after the window's first round of events, so paints of the page without books
    // do not end the wait.
    PaintWatch watch(page->grid());
    QElapsedTimer timer;
    timer.start();
    page->setBooks(PendingRequest<BookList>::completed(books));
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    figures.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;

    if (focused) {
        window.activateWindow();
        // A widget gets the keyboard focus only in the active window. Activation can arrive late,
        // so this waits up to 100 turns of about 10 ms at most.
        for (int turn = 0; turn < 100 && !window.isActiveWindow(); ++turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (BookCard *card = page->card(1))
            card->findChild<QToolButton *>(QStringLiteral("favoriteButton"))->setFocus(Qt::MouseFocusReason);
        // Without a focused widget the walk would be an ordinary one under the wrong name; the
        // empty figures have 0 steps, which the parent prints as failed.
        if (!QApplication::focusWidget())
            return {};
    }
    scrollThrough(page->verticalScrollBar(), page->viewport(), figures,
                  [page] { return page->grid()->liveCount(); });
    figures.rssKiB = residentKiB();
    return figures;
}

class TitleDelegate : public QAbstractItemDelegate
{
public:
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->fillRect(option.rect.adjusted(0, 0, -14, -14), QColor(0xFF111111));
        painter->setPen(QColor(0xFFF4F1EA));
        painter->drawText(option.rect.adjusted(140, 20, -30, -30), Qt::TextWordWrap,
                          index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {405, 260}; }
};

Figures runList(int count)
{
    QWidget window;
    window.resize(windowSize);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new QListView;
    view->setViewMode(QListView::IconMode);
    view->setUniformItemSizes(true);
    view->setResizeMode(QListView::Adjust);
    view->setMovement(QListView::Static);
    // Makes the scroll bar count in pixels, the unit of rowStep.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    TitleDelegate delegate;
    view->setItemDelegate(&delegate);
    layout->addWidget(view);
    window.show();
    QCoreApplication::processEvents();

    QStringList titles;
    for (const PremiumBook &book : makeBooks(count))
        titles << book.title;
    QStringListModel model(titles);
    // The grid's page has drawn its texts before its books arrive, so the
    // font database and the view's font are loaded there: load them here
    // too, by drawing one title off screen.
    {
        QImage scratch(405, 260, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        painter.setFont(view->font());
        QStyleOptionViewItem option;
        option.rect = scratch.rect();
        delegate.paint(&painter, option, model.index(0));
    }
    Figures figures;
    PaintWatch watch(view->viewport());
    QElapsedTimer timer;
    timer.start();
    view->setModel(&model);
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    figures.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;

    // The view paints its items through the delegate and has no widget per item, hence 0.
    scrollThrough(view->verticalScrollBar(), view->viewport(), figures, [] { return 0; });
    figures.rssKiB = residentKiB();
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    const QStringList args = app.arguments();
    if (args.size() == 3) {
        const int count = args[2].toInt();
        const Figures f = args[1] == QLatin1String("listview")
            ? runList(count)
            : runGrid(count, args[1] != QLatin1String("grid"));
        // One line of seven numbers with single spaces between; anything else on standard output
        // would make the parent reject the child.
        std::printf("%.2f %.3f %.3f %d %d %ld %d\n", f.firstPaintMs, f.medianStepMs, f.p99StepMs, f.steps,
                    f.maxLiveWidgets, f.rssKiB, f.wentBack);
        return 0;
    }

    std::printf("Showcase grid vs QListView (icon mode, trivial delegate), %dx%d offscreen\n",
                windowSize.width(), windowSize.height());
    std::printf("%-12s %7s %14s %13s %12s %6s %11s %10s %10s\n", "view", "books", "first paint ms",
                "step median", "step p99 ms", "steps", "live cards", "VmRSS KiB", "went back");
    // The 10,000-book figures of each view, for the summary lines.
    QMap<QString, QList<QByteArray>> at10000;
    for (const int count : {1000, 10000}) {
        QStringList kinds { QStringLiteral("grid"), QStringLiteral("listview") };
        if (count == 10000)
            kinds << QStringLiteral("grid-focused");
        for (const QString &kind : std::as_const(kinds)) {
            QProcess child;
            child.start(app.applicationFilePath(), {kind, QString::number(count)});
            // Waits without a limit, so the children run one at a time and do not disturb each
            // other's timings.
            child.waitForFinished(-1);
            const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
            // The size is tested first because a child that crashed may have printed nothing, and
            // f[3] would then not exist.
            if (f.size() != 7 || f[3].toInt() == 0) {
                std::printf("%-12s %7d failed\n", qPrintable(kind), count);
                continue;
            }
            std::printf("%-12s %7d %14s %13s %12s %6s %11s %10s %10s\n", qPrintable(kind), count,
                        f[0].constData(), f[1].constData(), f[2].constData(), f[3].constData(),
                        f[4].constData(), f[5].constData(), f[6].constData());
            if (count == 10000)
                at10000.insert(kind, f);
        }
    }
    const QList<QByteArray> list = at10000.value(QStringLiteral("listview"));
    // The list's figures are the divisors below, so a missing or zero one ends the program without
    // a summary.
    if (list.size() != 7 || list[1].toDouble() <= 0 || list[0].toDouble() <= 0)
        return 0;
    if (const QList<QByteArray> grid = at10000.value(QStringLiteral("grid")); grid.size() == 7) {
        std::printf("grid 10000: step median %.2f x listview, p99 %.1f ms, first paint %.2f x listview\n",
                    grid[1].toDouble() / list[1].toDouble(), grid[2].toDouble(),
                    grid[0].toDouble() / list[0].toDouble());
    }
    if (const QList<QByteArray> focused = at10000.value(QStringLiteral("grid-focused"));
        focused.size() == 7) {
        std::printf(
            "grid 10000 focused: step median %.2f x listview, p99 %.1f ms, position went back %d times\n",
            focused[1].toDouble() / list[1].toDouble(), focused[2].toDouble(), focused[6].toInt());
    }
    return 0;
}
