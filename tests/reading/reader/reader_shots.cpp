// Renders the reader in its main states to PNG files for a visual review:
// reader_shots <folder>; reader_shots <folder> chrome for its bars alone.
#include "illustrated_pdf.h"
#include "reader_window.h"
#include "screens/reading/reader/full_screen_bars.h"
#include "screens/reading/reader/reader_keys_sheet.h"
#include "screens/reading/reader/reader_toolbar.h"
#include "screens/reading/view/reader_preferences.h"
#include "spoken_book.h"
#include "ui/theme.h"

#include <QDir>
#include <QScrollBar>

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cstdio>

using namespace velira;

namespace {

// Set once in main before the first shot; each picture's path is built from it.
QString folder;

// Saves the window under the name and its current size, such as reader-ready-1280x800.png, so one
// state shot at two sizes gives two files. The wait for sharp pages has its result dropped: after
// a timeout the picture is taken as it is, and a window without a PageView skips that wait.
void save(ServedReader &reader, const QString &name)
{
    QWidget &window = reader.shown.window;
    QTest::qWait(200); // the strip's transition
    if (auto *pages = window.findChild<PageView *>()) {
        (void)QTest::qWaitFor([pages] { return pages->isSharp(); });
    }
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    window.grab().save(QStringLiteral("%1/%2-%3.png").arg(folder, name, size));
}

// Each block opens a reader of its own and closes it at its end, so the book, the search and the
// panels of one state don't reach the next. Blocks with a complete book wait for ready() first;
// the stalled and the refused downloads wait for their own signs instead.
void shoot(QSize size)
{
    const QString longTitle
        = QStringLiteral("O Jardim das Horas — edição comentada com os cadernos inéditos da autora");
    {
        ServedReader reader(bookWithOutline().bytes(), readableBook(longTitle), size);
        (void)reader.ready();
        PdfReaderScreen *screen = reader.screen;
        (void)QTest::qWaitFor([screen] { return screen->body()->outlineRead(); });
        save(reader, QStringLiteral("reader-ready"));
        // The button switches back and forth: this click enters the mode and the one after the
        // shot leaves it.
        screen->modeButton()->click();
        save(reader, QStringLiteral("reader-focus"));
        screen->modeButton()->click();
        // Clicked only when unchecked, because a click on an outline already open would close it.
        if (auto *toggle = screen->findChild<QToolButton *>(QStringLiteral("readerOutlineToggle"));
            !toggle->isChecked())
            toggle->click();
        save(reader, QStringLiteral("reader-outline"));
        // Sets the state instead of clicking, so the outline ends closed whatever it was before.
        screen->findChild<QToolButton *>(QStringLiteral("readerOutlineToggle"))->setChecked(false);
        QTest::keyClick(screen->body()->pages(), Qt::Key_F, Qt::ControlModifier);
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        QTest::keyClicks(field, QStringLiteral("agulha"));
        (void)QTest::qWaitFor([&] {
            return screen->findChild<QLabel *>(QStringLiteral("readerSearchCount"))->text().contains(u'2');
        });
        // Return is pressed only once the count shows a 2, so that there are hits to go to.
        QTest::keyClick(field, Qt::Key_Return);
        save(reader, QStringLiteral("reader-search"));
    }
    {
        // The three papers on a page with text and pictures, then the thumbnails.
        ServedReader reader(illustrated::book(6), readableBook(), size);
        (void)reader.ready();
        PdfReaderScreen *screen = reader.screen;
        ReaderPreferences &preferences = ReaderPreferences::of(screen);
        const std::pair<Paper, QString> papers[] = { { Paper::Original, QStringLiteral("original") },
                                                     { Paper::Sepia, QStringLiteral("sepia") },
                                                     { Paper::Night, QStringLiteral("noite") } };
        for (const auto &[paper, name] : papers) {
            preferences.setPaper(paper);
            save(reader, QStringLiteral("reader-paper-") + name);
        }
        screen->findChild<QToolButton *>(QStringLiteral("readerThumbnailsToggle"))->click();
        // Pages count from 0, so this is the third.
        screen->body()->pages()->goToPage(2);
        // save() waits for the pages in the view to be sharp but knows nothing of the thumbnails,
        // hence a fixed wait.
        QTest::qWait(300); // the thumbnails' images
        save(reader, QStringLiteral("reader-thumbnails"));
        // Two pages a row on "Noite", the pair framed in the thumbnails: on
        // a wide window, and on this one, too narrow for two letter pages.
        preferences.setPaper(Paper::Night);
        preferences.setTwoPages(true);
        screen->body()->pages()->goToPage(3);
        QTest::qWait(300);
        save(reader, QStringLiteral("reader-two-pages-noite"));
        const QSize before = reader.shown.window.size();
        // The stack is resized by hand along with the window. save() reads the window's size, so
        // this file's name says 1700 wide, whatever size was passed in.
        reader.shown.window.resize(1700, before.height());
        reader.shown.stack->resize(reader.shown.window.size());
        screen->body()->pages()->goToPage(3);
        QTest::qWait(300);
        save(reader, QStringLiteral("reader-two-pages-noite-wide"));
        reader.shown.window.resize(before);
        reader.shown.stack->resize(before);
        preferences.setTwoPages(false);
        preferences.setPaper(Paper::Original);
    }
    {
        // Read aloud: the second sentence is being said.
        SpokenBook book;
        // Sentences here run over line ends, and the dots in "Sr.", "Dra." and "1.200" do not end
        // one.
        book.pages = { { QStringLiteral("Capítulo 1"), QString(),
                         QStringLiteral("O Sr. Almeida abriu a porta devagar."),
                         QStringLiteral("A sala estava escura e fria. — Quem"),
                         QStringLiteral("está aí? — perguntou ele, sem"),
                         QStringLiteral("resposta. Lá fora, a chuva caía sobre"),
                         QStringLiteral("os telhados da cidade antiga."),
                         QStringLiteral("Eram 1.200 casas, talvez mais.") },
                       { QStringLiteral("A Dra. Lúcia chegou às três horas.") } };
        ServedReader reader(book.bytes(), readableBook(longTitle), size);
        (void)reader.ready();
        reader.screen->findChild<QToolButton *>(QStringLiteral("readAloudPlay"))->click();
        // Ends the first utterance at once, with no real speech to wait for, so that reading moves
        // on to the next.
        reader.shown.speaker->finish();
        save(reader, QStringLiteral("reader-read-aloud"));
    }
    {
        // 800 %: the page is drawn in tiles of the part in view.
        ServedReader reader(bookWithOutline().bytes(), readableBook(longTitle), size);
        (void)reader.ready();
        PageView *pages = reader.pages();
        pages->setZoom(8.0);
        // The page's rectangle is asked for after the zoom, since its place in the view depends on
        // the scale.
        pages->horizontalScrollBar()->setValue(int(pages->pageRectInView(0).left() + 700));
        pages->verticalScrollBar()->setValue(800);
        save(reader, QStringLiteral("reader-800"));
    }
    {
        // A search on its way through a long book.
        TestPdf book = TestPdf::numbered(1000);
        // One hit lies near the start and one far on, so the first turns up while most of the
        // thousand pages are still to be read.
        book.pages[700].append(QStringLiteral("Uma agulha no palheiro."));
        book.pages[3].append(QStringLiteral("Uma agulha no palheiro."));
        ServedReader reader(book.bytes(), readableBook(longTitle), size);
        (void)reader.ready();
        PdfReaderScreen *screen = reader.screen;
        QTest::keyClick(screen->body()->pages(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField")),
                         QStringLiteral("agulha"));
        BookSearch *search = screen->body()->search();
        (void)QTest::qWaitFor([&] { return search->hits().size() > 0; });
        QTest::keyClick(screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField")), Qt::Key_Return);
        if (auto *pagesView = screen->body()->pages()) {
            (void)QTest::qWaitFor([pagesView] { return pagesView->isSharp(); });
        }
        // Grabbed directly and not through save(), whose 200 ms wait would let the search run on
        // before the picture. The name follows the same pattern.
        const QString name = QStringLiteral("%1/reader-searching-%2x%3.png")
                                 .arg(folder)
                                 .arg(size.width())
                                 .arg(size.height());
        reader.shown.window.grab().save(name);
        // Tells whoever looks at the picture how far the search had come, as that varies from run
        // to run.
        std::printf("searching: %d of %d pages read when grabbed\n", search->pagesSearched(),
                    search->pageCount());
    }
    {
        // The reply stops after two fifths of the bytes, 400,000 of 1,000,000 for example, which
        // holds the download half way. The book never becomes ready, so the wait is for the first
        // bytes received.
        const QByteArray pdf = TestPdf::numbered(400).bytes();
        ServedReader reader(ReaderService::pdfReply(pdf).stalledAfter(pdf.size() * 2 / 5),
                            readableBook(longTitle), size);
        PdfReaderScreen *screen = reader.screen;
        (void)QTest::qWaitFor([&] { return screen->body()->download().received() > 0; });
        save(reader, QStringLiteral("reader-download"));
    }
    {
        ServedReader reader(
            ScriptedReply::json(
                401, R"({"message":"Sua sessão expirou. Entre novamente para continuar a leitura."})"),
            readableBook(longTitle), size);
        // With a 401 there is no book to wait for; the shot is due once the download's state is
        // Failed.
        PdfReaderScreen *screen = reader.screen;
        (void)QTest::qWaitFor(
            [&] { return screen->body()->download().state() == BookDownload::State::Failed; });
        save(reader, QStringLiteral("reader-failure"));
    }
}

// The bars: the toolbar with its switches off and on, full screen with its
// bars hidden and shown, the keys sheet and the voice menu.
void shootChrome(QSize size)
{
    ServedReader reader(bookWithOutline(164).bytes(), readableBook(), size);
    (void)reader.ready();
    PdfReaderScreen *screen = reader.screen;
    // The outline may be open from the start, and this shot needs it off.
    if (auto *outline = screen->findChild<QToolButton *>(QStringLiteral("readerOutlineToggle")); outline->isChecked())
        outline->click();
    // A zoom step by key gives the page a scale of its own in place of a fitted one.
    QTest::keyClick(reader.pages(), Qt::Key_Plus, Qt::ControlModifier);
    save(reader, QStringLiteral("chrome-switches-off"));
    // Switches hidden at this width are passed over, since click() would work on a hidden button
    // too and change a state that the picture can't explain.
    for (const char *name : { "readerOutlineToggle", "readerThumbnailsToggle", "readerTwoPagesToggle", "readerFitWidth" }) {
        if (auto *toggle = screen->findChild<QToolButton *>(QLatin1String(name)); toggle->isVisible())
            toggle->click();
    }
    // Focus is given as if by the Tab key, so that the button is drawn as a keyboard user sees it.
    screen->findChild<QToolButton *>(QStringLiteral("readerThumbnailsToggle"))->setFocus(Qt::TabFocusReason);
    save(reader, QStringLiteral("chrome-switches-on"));
    screen->findChild<QToolButton *>(QStringLiteral("readerOutlineToggle"))->setChecked(false);
    screen->findChild<QToolButton *>(QStringLiteral("readerThumbnailsToggle"))->setChecked(false);
    // Goes through the preferences because the button may be hidden at this width.
    ReaderPreferences::of(screen).setTwoPages(false);
    reader.pages()->setFocus();

    screen->setFullScreen(true);
    save(reader, QStringLiteral("chrome-full-screen-bars"));
    // Shortened only after the shot with the bars: save() itself waits 200 ms, which would outlast
    // 20 ms and hide them. The 100 ms wait below then leaves time for them to go.
    screen->fullScreenBars()->setHideAfter(std::chrono::milliseconds(20));
    QTest::qWait(100);
    save(reader, QStringLiteral("chrome-full-screen-page"));
    screen->setFullScreen(false);

    screen->showKeys();
    QTest::qWait(100);
    if (ReaderKeysSheet *sheet = screen->keysSheet()) {
        // The sheet is grabbed by itself, without the window, so its name takes the size passed
        // in.
        sheet->grab().save(QStringLiteral("%1/chrome-keys-sheet-%2x%3.png").arg(folder).arg(size.width()).arg(size.height()));
        sheet->close();
    }
}

// The toolbar alone at a few widths.
void shootToolbars()
{
    // The height plays no part in a picture of the toolbar alone, so only the width goes into the
    // name, as in chrome-toolbar-500.png.
    for (const int width : { 500, 600, 700 }) {
        ServedReader reader(bookWithOutline(164).bytes(), readableBook(), QSize(width, 600));
        (void)reader.ready();
        // The grab below bypasses save() and its wait, so the toolbar gets time to settle here.
        QTest::qWait(100);
        ReaderToolbar *toolbar = reader.screen->body()->toolbar();
        toolbar->grab().save(QStringLiteral("%1/chrome-toolbar-%2.png").arg(folder).arg(width));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    // Creates missing parent folders as well and accepts an existing one; saving a picture would
    // not create the folder.
    QDir().mkpath(folder);
    // Only "chrome" as second argument selects the bars, and the program then ends without the
    // main states. Another word there is ignored.
    if (argc > 2 && QByteArray(argv[2]) == "chrome") {
        // At 1366 x 768, 500 x 800, and 1280 x 720 (1920 x 1080 at 150 %).
        for (const QSize size : { QSize(1366, 768), QSize(500, 800), QSize(1280, 720) })
            shootChrome(size);
        shootToolbars();
        return 0;
    }
    shoot({ 1280, 800 });
    shoot({ 400, 700 });
    return 0;
}
