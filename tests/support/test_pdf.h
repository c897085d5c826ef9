#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velira {

// A small PDF written byte by byte, so tests know exactly what text sits on
// which page and what the outline holds.
struct TestPdf
{
    struct Entry
    {
        QString title; // ASCII
        int page = 0; // 0-based; -1: an entry without a destination
    };

    // One list of lines per page (ASCII, drawn in Helvetica from the top).
    QList<QStringList> pages;
    QList<Entry> outline;
    // Page size in points.
    int width = 612;
    int height = 792;
    // Pages laid sideways: their width and height are swapped (0-based).
    QList<int> landscape;
    // 2: the lines of each page in two columns side by side, the first
    // half of them on the left.
    int columns = 1;
    // Turn of every page as shown (/Rotate: 0, 90, 180 or 270).
    int rotate = 0;
    // Above 0: every page also carries a square picture this many pixels
    // wide (raw RGB noise, so it does not compress), drawn across the page.
    int pictureSide = 0;
    // Non-empty: the file asks for this password before it opens.
    QByteArray userPassword;

    QByteArray bytes() const;

    // `count` pages whose first line is "Pagina N" (1-based) followed by a few
    // lines of filler text.
    static TestPdf numbered(int count);
};

} // namespace velira
