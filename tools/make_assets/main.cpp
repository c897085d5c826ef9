// Writes the pictures that ship with the application into <assets dir>:
// branding/velira-reader-mark-safe-512.png, branding/velira-ai-avatar.png,
// covers/<slug>.jpg (600 x 900) and covers/thumbs/<slug>.jpg (240 x 360),
// and the application's icon: branding/velira-leitor.ico (Windows, 16 to 256
// pixels) and branding/velira-leitor-256.png (Linux desktops).
#include "branding_art.h"
#include "cover_art.h"
#include "ico_file.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

// A quality of -1 leaves the choice to Qt's default for the format. Written paths go to stdout and
// failures to stderr.
bool save(const QImage &image, const QString &path, const char *format, int quality = -1)
{
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

// An empty result from art::icoFile is tested before the file is opened, because opening it for
// writing would already truncate an icon that is there.
bool saveIcon(const QString &path)
{
    QList<QImage> sizes;
    for (int side : {16, 20, 24, 32, 40, 48, 64, 128, 256})
        sizes.append(art::applicationIcon(side));
    const QByteArray ico = art::icoFile(sizes);
    QFile file(path);
    if (ico.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt takes argc by reference and removes the options it knows, such as "-platform offscreen",
    // so the arguments are counted only after this line.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <assets dir>\n", argv[0]);
        return 2;
    }
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    for (const char *sub : {"branding", "covers", "covers/thumbs"})
        assets.mkpath(QString::fromLatin1(sub));

    // Each later step puts "&& ok" last, so its picture is still written after an earlier failure,
    // while one failure is enough to make the exit code 1.
    bool ok = save(art::brandMark(), assets.filePath(QStringLiteral("branding/velira-reader-mark-safe-512.png")), "PNG");
    ok = saveIcon(assets.filePath(QStringLiteral("branding/velira-leitor.ico"))) && ok;
    ok = save(art::applicationIcon(256), assets.filePath(QStringLiteral("branding/velira-leitor-256.png")), "PNG") && ok;
    ok = save(art::assistantAvatar(), assets.filePath(QStringLiteral("branding/velira-ai-avatar.png")), "PNG") && ok;
    for (const art::Cover &cover : art::covers()) {
        const QImage full = art::coverArt(cover);
        ok = save(full, assets.filePath(QStringLiteral("covers/%1.jpg").arg(cover.slug)), "JPG", 90) && ok;
        // 600 x 900 and 240 x 360 share the ratio 2:3, so the thumbnail fills its size exactly. It
        // is scaled from the picture in memory, which spares it a second round of JPEG loss.
        const QImage thumb = full.scaled(240, 360, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        ok = save(thumb, assets.filePath(QStringLiteral("covers/thumbs/%1.jpg").arg(cover.slug)), "JPG", 88) && ok;
    }
    return ok ? 0 : 1;
}
