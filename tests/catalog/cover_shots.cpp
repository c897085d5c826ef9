// Renders covers in their states and the enlarged cover to
// /work/shots/covers/*.png (or the folder given) for a visual review.
#include "screens/catalog/book_cover.h"
#include "screens/catalog/cover_dialog.h"
#include "screens/catalog/network_book_image.h"
#include "scripted_server.h"
#include "ui/image_loader.h"
#include "ui/image_loader_lookup.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace velira;

namespace {

// Paths are relative to the source tree, so the program can be started from any directory. A file
// that cannot be opened yields empty data, and the server would then answer 200 without an image.
QByteArray asset(const QString &path)
{
    QFile file(QStringLiteral(VELIRA_SOURCE_DIR "/") + path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Sets only the title and the cover address; an empty address stands for a book without a cover.
PremiumBook book(const QString &title, const QString &cover)
{
    PremiumBook b;
    b.title = title;
    b.cover = cover;
    return b;
}

// Puts a caption under the cover. The layout makes the box the cover's parent, so the caller has
// nothing to delete. The fixed size keeps the row from stretching the cover.
QWidget *column(BookCover *cover, const QString &caption, QSize size)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    cover->setFixedSize(size);
    layout->addWidget(cover, 0, Qt::AlignHCenter);
    QLabel *label = makeLabel(caption, TextRole::Muted);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    return box;
}

// A fixed time rather than a wait for completion, because one of the covers is meant to go on
// loading forever.
void settle(int ms)
{
    QTest::qWait(ms);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/work/shots/covers");
    QDir().mkpath(out);

    // Covers load over a real connection to this local server, so the shots need no network.
    // /missing.jpg is deliberately left without a script: it serves the broken cover.
    ScriptedServer server(testCertificates().server);
    server.script("GET", "/thumb.jpg",
                  ScriptedReply { 200, {}, asset("assets/covers/thumbs/mar-de-cartas.jpg") });
    server.script("GET", "/full.jpg", ScriptedReply { 200, {}, asset("assets/covers/mar-de-cartas.jpg") });
    server.script("GET", "/other.jpg",
                  ScriptedReply { 200, {}, asset("assets/covers/thumbs/cidade-sob-a-chuva.jpg") });
    server.script("GET", "/slow.jpg", ScriptedReply::neverAnswer());
    ImageLoaderOptions options;
    // The server uses a test certificate, so its authority has to be given to the loader or the
    // connections would be refused.
    options.trustedCertificates = testCertificates().caCertificates();
    // Declared outside the loop, so it outlives both windows it is attached to.
    ImageLoader loader(options);

    for (const QSize size : { QSize(1280, 800), QSize(400, 700) }) {
        // The 400 wide window counts as narrow and the 1280 one as wide; the sizes of covers and
        // the file names follow from this.
        const bool narrow = size.width() <= 430;
        const QString suffix = narrow ? QStringLiteral("-narrow") : QStringLiteral("-wide");
        QWidget window;
        window.setAttribute(Qt::WA_StyledBackground);
        window.setProperty("surface", QStringLiteral("page"));
        // Attached before the covers are added to the window and before the dialog is created as
        // its child.
        attachImageLoader(&window, &loader);
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        auto *row = new QHBoxLayout;
        auto *row2 = new QHBoxLayout;
        const QSize card = narrow ? QSize(104, 160) : QSize(118, 180);
        const QSize tile = narrow ? QSize(150, 225) : QSize(220, 330);
        row->addWidget(column(new BookCover(book("Mar de Cartas", server.url("/thumb.jpg").toString()), 13),
                              "com capa", card));
        row->addWidget(column(new BookCover(book("Chegando", server.url("/slow.jpg").toString()), 13),
                              "carregando", card));
        row->addWidget(column(new BookCover(book("O Farol", server.url("/missing.jpg").toString()), 13),
                              "capa quebrada", card));
        row->addWidget(column(new BookCover(book("Sem capa", QString()), 13), "sem capa", card));
        row2->addWidget(
            column(new BookCover(book("Cidade sob a Chuva", server.url("/other.jpg").toString()), 14),
                   "prateleira", tile));
        row2->addWidget(column(new BookCover(book("Sem capa", QString()), 14), "prateleira sem capa", tile));
        layout->addLayout(row);
        layout->addLayout(row2);
        layout->addStretch();
        window.show();
        // Long enough for the local images to arrive, while /slow.jpg is still loading.
        settle(1200);
        window.grab().save(out + QStringLiteral("/covers") + suffix + QStringLiteral(".png"));

        // Focus ring of a cover reached with Tab.
        auto *first = window.findChild<BookCover *>();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // Setting focus on a widget that already has it sends no new focus event, so it is cleared
        // first; otherwise the Tab reason might not take effect.
        first->clearFocus();
        first->setFocus(Qt::TabFocusReason);
        settle(100);
        first->grab().save(out + QStringLiteral("/cover-focused") + suffix + QStringLiteral(".png"));

        // The book itself carries no cover here; the dialog gets the small and the full image as
        // separate addresses.
        auto *dialog = new CoverDialog(book("Mar de Cartas", {}), server.url("/thumb.jpg").toString(),
                                       server.url("/full.jpg").toString(), &window);
        // open() returns at once, unlike exec(), so the code below can take the picture while the
        // dialog is up.
        dialog->open();
        settle(1200);
        QPixmap shot = window.grab();
        {
            // The dialog is a window of its own and is not part of window.grab(), so it is drawn
            // over the shot. The block ends the painter before the pixmap is saved.
            QPainter painter(&shot);
            painter.drawPixmap(0, 0, dialog->grab());
        }
        shot.save(out + QStringLiteral("/enlarged") + suffix + QStringLiteral(".png"));
        dialog->close();
        // Deleted by hand while the window still exists; this also takes it off the window's list
        // of children, so it is not deleted a second time.
        delete dialog;
    }
    return 0;
}
