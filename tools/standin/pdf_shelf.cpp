/*
 * Turns a book record into an A5 PDF and hands out the path of the cached file. ensure() derives
 * the path from the book's data, and when no file is there one caller runs draw() while others
 * asking for the same path wait on a shared future in m_jobs. draw() picks a page painter by page
 * number, and a PagePlan shared by the contents and the prose pages keeps chapter numbers and page
 * numbers in step. warmUp() sends books through the same ensure() from a background thread, and
 * the destructor stops that work through m_stop.
 */
#include "pdf_shelf.h"

#include "book_text.h"
#include "page_illustration.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <system_error>

namespace velira::standin {

namespace fs = std::filesystem;

namespace {

// Part of every cache name: bump it when the drawing changes.
constexpr int kDrawingVersion = 2;
// Used both for the writer and for the page rectangle, which must agree. At 144 units to the inch
// a unit is half a point, so a fixed offset of 40 in the painters below is 20 points.
constexpr int kResolution = 144;

// A missing key and a null both give the fallback, but an empty text stays empty. Numbers come out
// in their JSON form.
QString text(const nlohmann::ordered_json &record, const char *key, const char *fallback = "")
{
    const auto it = record.find(key);
    return QString::fromStdString(it == record.end() || it->is_null() ? fallback : jsonText(*it));
}

// Keeps an id usable as a file name. Different ids may end up alike ("a/b" and "a_b" both give
// "a_b"); the hash that cachePath() appends tells them apart.
std::string safeName(const std::string &id)
{
    std::string out;
    for (unsigned char c : id)
        out.push_back(std::isalnum(c) || c == '-' || c == '_' ? static_cast<char>(c) : '_');
    return out.substr(0, 48);
}

QFont serif(double points, bool bold = false, bool italic = false)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Caladea"), QStringLiteral("DejaVu Serif"), QStringLiteral("serif") });
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

const QColor kInk(0x24, 0x20, 0x1c);
const QColor kMuted(0x7a, 0x70, 0x64);
const QColor kGold(0xc9, 0x9a, 0x3e);

struct PagePlan
{
    // Pages from one chapter opening to the next; never below 4, so it can serve as a divisor.
    int chapterEvery;
    int firstChapterPage;
};

// Every few prose pages carry a picture with its caption above the text.
constexpr int kIllustrationEvery = 7;
constexpr int kFirstIllustration = 5;

// True for pages 5, 12, 19 and so on. drawProsePage() asks this just for pages that open no
// chapter, so a chapter heading wins over a picture.
bool illustrated(int number)
{
    return number >= kFirstIllustration && (number - kFirstIllustration) % kIllustrationEvery == 0;
}

// A book of 100 pages gets 100 / 14 = 7, so its chapters open on pages 4, 11, 18 and so on.
// Starting at page 4 leaves page 3 for the contents; with fewer than four pages there is no
// contents page and page 3 is prose.
PagePlan planFor(int pages)
{
    return PagePlan { std::max(4, pages / 14), pages >= 4 ? 4 : 2 };
}

void drawTitlePage(QPainter &p, const QRectF &page, const QString &title, const QString &author)
{
    p.setPen(kGold);
    p.setFont(serif(11, true));
    p.drawText(QRectF(page.left(), page.top() + page.height() * 0.12, page.width(), 40), Qt::AlignHCenter,
               QStringLiteral("V E L I R A"));
    p.setPen(kInk);
    p.setFont(serif(26, true));
    // The title's box ends at 0.28 + 0.32 = 0.60 of the height, above the gold rule at 0.64.
    p.drawText(QRectF(page.left(), page.top() + page.height() * 0.28, page.width(), page.height() * 0.32),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, title);
    p.setPen(QPen(kGold, 2));
    const double y = page.top() + page.height() * 0.64;
    p.drawLine(QPointF(page.center().x() - 60, y), QPointF(page.center().x() + 60, y));
    p.setPen(kMuted);
    p.setFont(serif(14, false, true));
    p.drawText(QRectF(page.left(), y + 24, page.width(), 60), Qt::AlignHCenter, author);
    p.setFont(serif(9));
    p.drawText(QRectF(page.left(), page.bottom() - 40, page.width(), 40), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("Editora VELIRA • O livro na palma da sua mão"));
}

void drawCopyrightPage(QPainter &p, const QRectF &page, const QString &title, const QString &author)
{
    p.setPen(kMuted);
    p.setFont(serif(9));
    const QString text = QStringLiteral("%1\n%2\n\n© 2024 Editora VELIRA. Todos os direitos reservados.\n"
                                        "Exemplar de demonstração gerado pelo serviço local de testes.\n"
                                        "Leitura exclusiva no Leitor VELIRA protegido.")
                             .arg(title, author);
    p.drawText(QRectF(page.left(), page.bottom() - page.height() * 0.35, page.width(), page.height() * 0.35),
               Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, text);
}

void drawContents(QPainter &p, const QRectF &page, const BookText &prose, const PagePlan &plan, int pages)
{
    p.setPen(kInk);
    p.setFont(serif(18, true));
    p.drawText(QRectF(page.left(), page.top(), page.width(), 60), Qt::AlignLeft, QStringLiteral("Sumário"));
    p.setFont(serif(10.5));
    const QFontMetricsF metrics(p.font());
    double y = page.top() + 80;
    int chapter = 1;
    // Steps through chapter openings exactly as drawProsePage() detects them, so a change to one
    // needs the same change in the other. The list ends early when the next line would come too
    // near the bottom.
    for (int at = plan.firstChapterPage; at <= pages && y < page.bottom() - metrics.height();
         at += plan.chapterEvery, ++chapter) {
        const QString name = QStringLiteral("%1. %2").arg(chapter).arg(prose.chapterTitle(chapter));
        p.drawText(QPointF(page.left(), y), name);
        const QString number = QString::number(at);
        // This overload takes the left end of the baseline, so the width is subtracted to line the
        // numbers up on the right.
        p.drawText(QPointF(page.right() - metrics.horizontalAdvance(number), y), number);
        y += metrics.height() * 1.6;
    }
}

void drawProsePage(QPainter &p, const QRectF &page, const BookText &prose, const QString &title, int number,
                   const PagePlan &plan)
{
    QRectF body = page;
    // With chapters every 7 pages from page 4, page 11 gives a remainder of 0 and (11 - 4) / 7 + 1
    // = chapter 2.
    const bool opensChapter = (number - plan.firstChapterPage) % plan.chapterEvery == 0;
    if (opensChapter) {
        const int chapter = (number - plan.firstChapterPage) / plan.chapterEvery + 1;
        p.setPen(kGold);
        p.setFont(serif(11, true));
        p.drawText(QRectF(page.left(), page.top() + 40, page.width(), 30), Qt::AlignLeft,
                   QStringLiteral("CAPÍTULO %1").arg(chapter));
        p.setPen(kInk);
        p.setFont(serif(20, true));
        p.drawText(QRectF(page.left(), page.top() + 76, page.width(), 80), Qt::AlignLeft | Qt::TextWordWrap,
                   prose.chapterTitle(chapter));
        // The heading's box ends at 76 + 80 = 156, so the prose starts just below it.
        body.setTop(page.top() + 170);
    } else {
        p.setPen(kMuted);
        p.setFont(serif(8, false, true));
        p.drawText(QRectF(page.left(), page.top(), page.width(), 20), Qt::AlignHCenter, title);
        body.setTop(page.top() + 36);
        if (illustrated(number)) {
            // Page 12 gives (12 - 5) / 7 = 1, captioned "Figura 2". The page number is the seed,
            // so redrawing the book repeats the same picture.
            const int figure = (number - kFirstIllustration) / kIllustrationEvery;
            const QRectF picture(page.left(), body.top(), page.width(), page.height() * 0.36);
            drawIllustration(p, picture, figure, unsigned(number));
            p.setPen(kMuted);
            p.setFont(serif(8.5, false, true));
            p.drawText(QRectF(page.left(), picture.bottom() + 6, page.width(), 24), Qt::AlignHCenter,
                       QStringLiteral("Figura %1 — %2").arg(figure + 1).arg(prose.chapterTitle(figure + 1)));
            // The caption takes up 6 + 24 = 30 units under the picture; 40 keeps the prose clear
            // of it.
            body.setTop(picture.bottom() + 40);
        }
    }
    body.setBottom(page.bottom() - 36);

    p.setPen(kInk);
    p.setFont(serif(10.5));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QString fitted;
    // Adds whole paragraphs until the next one would overflow the body. Measuring has to use the
    // same font, flags and width as the final drawText(), or the text that was found to fit may
    // not. If even the first paragraph is too tall, the page carries no prose.
    for (const QString &paragraph : prose.paragraphs(number, 8)) {
        const QString candidate = fitted.isEmpty() ? QStringLiteral("    ") + paragraph
                                                   : fitted + QStringLiteral("\n    ") + paragraph;
        if (p.boundingRect(body, flags, candidate).height() > body.height())
            break;
        fitted = candidate;
    }
    p.drawText(body, flags, fitted);

    p.setPen(kMuted);
    p.setFont(serif(9));
    p.drawText(QRectF(page.left(), page.bottom() - 20, page.width(), 20), Qt::AlignHCenter,
               QString::number(number));
}

} // namespace

PdfShelf::PdfShelf(fs::path cacheDir)
    : m_cacheDir(std::move(cacheDir))
{
}

PdfShelf::~PdfShelf()
{
    // Drawing watches m_stop and not the thread's own token, so without this the join would last
    // until the current book is finished. m_warmUp is the last member and is therefore destroyed,
    // and joined, before the mutex and the map it uses.
    m_stop.request_stop();
}

fs::path PdfShelf::cachePath(const Book &book) const
{
    // Holds the book data that the drawing depends on, so a changed title, author or page count
    // leads to a new file instead of a stale one. The line breaks keep "ab" + "c" apart from "a" +
    // "bc".
    const std::string key = book.id + '\n' + jsonText(book.record.value("title", nlohmann::ordered_json()))
        + '\n' + jsonText(book.record.value("author", nlohmann::ordered_json())) + '\n'
        + std::to_string(book.pdfPages) + '\n' + std::to_string(kDrawingVersion);
    // Mixes in one byte at a time by xor and multiplication. The result must stay the same between
    // runs: altering either constant renames the cached files and makes each book be drawn again.
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return m_cacheDir / (safeName(book.id) + '-' + hex + ".pdf");
}

std::optional<fs::path> PdfShelf::ensure(const Book &book)
{
    const fs::path target = cachePath(book);
    std::error_code ec;
    // No lock is needed here: draw() gives the file this name by renaming it once it is complete.
    if (fs::is_regular_file(target, ec))
        return target;

    std::promise<bool> promise;
    std::shared_future<bool> job;
    bool mine = false;
    {
        // The lock covers just the lookup and the insertion, so drawing one book does not hold up
        // readers of another.
        std::lock_guard lock(m_mutex);
        auto it = m_jobs.find(target.string());
        if (it == m_jobs.end()) {
            job = promise.get_future().share();
            m_jobs.emplace(target.string(), job);
            mine = true;
        } else {
            job = it->second;
        }
    }
    if (mine) {
        bool ok = false;
        // An exception has to become a plain failure here. If it escaped, the entry would stay in
        // m_jobs and waiting callers would get a broken promise.
        try {
            ok = draw(book, target, m_stop.get_token());
        } catch (...) {
            ok = false;
        }
        // Waiting callers hold their own copies of the future, so erasing the entry afterwards
        // does not take the result from them.
        promise.set_value(ok);
        std::lock_guard lock(m_mutex);
        m_jobs.erase(target.string()); // a failure may be retried by the next read
    }
    if (job.get())
        return target;
    return std::nullopt;
}

// A second call asks the earlier thread to stop and waits for it, which can last as long as the
// book it is drawing. A book that fails is passed over; a later read tries it again.
void PdfShelf::warmUp(std::vector<Book> books)
{
    m_warmUp = std::jthread([this, books = std::move(books)](std::stop_token stop) {
        for (const auto &book : books) {
            if (stop.stop_requested() || m_stop.stop_requested())
                return;
            ensure(book);
        }
    });
}

bool PdfShelf::draw(const Book &book, const fs::path &target, std::stop_token stop) const
{
    std::error_code ec;
    fs::create_directories(m_cacheDir, ec);
    // Shared by all shelves in the process, so no two drawings write to the same temporary file,
    // even in one directory.
    static std::atomic<unsigned> counter { 0 };
    const fs::path partial = target.string() + ".part" + std::to_string(counter++);

    const QString title = text(book.record, "title");
    const QString author = text(book.record, "author", kHouseAuthor);
    const BookText prose(QString::fromStdString(book.id) + title);
    const PagePlan plan = planFor(book.pdfPages);
    {
        // The block ends the writer's life before the rename below, so the file is closed by then.
        QPdfWriter writer(QString::fromStdString(partial.string()));
        writer.setResolution(kResolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait,
                                         QMarginsF(18, 20, 18, 18), QPageLayout::Millimeter));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("VELIRA stand-in"));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        // Only the size is taken from this rectangle: the painter's origin already lies at the
        // corner inside the margins. The area is 112 by 172 mm, about 635 by 975 units.
        const QRectF page = writer.pageLayout().paintRectPixels(kResolution);
        const QRectF area(0, 0, page.width(), page.height());
        for (int number = 1; number <= book.pdfPages; ++number) {
            if (stop.stop_requested()) {
                painter.end();
                fs::remove(partial, ec);
                return false;
            }
            // The writer starts on its first page; a call before page 1 would leave a blank sheet
            // in front.
            if (number > 1)
                writer.newPage();
            if (number == 1)
                drawTitlePage(painter, area, title, author);
            else if (number == 2)
                drawCopyrightPage(painter, area, title, author);
            else if (number == 3 && plan.firstChapterPage > 3)
                drawContents(painter, area, prose, plan, book.pdfPages);
            else
                drawProsePage(painter, area, prose, title, number, plan);
        }
        if (!painter.end())
            return false;
    }
    // Both names are in the same directory, so the rename replaces the target in one step.
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        return false;
    }
    return true;
}

} // namespace velira::standin
