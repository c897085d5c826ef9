#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velira {

// A small PDF written byte by byte, so tests know exactly what text sits on
// which page and what the outline holds.
struct TestPdf {
  struct Entry {
    QString title;   // ASCII
    int page = 0;    // 0-based
  };

  // One list of lines per page (ASCII, drawn in Helvetica from the top).
  QList<QStringList> pages;
  QList<Entry> outline;
  // Page size in points.
  int width = 612;
  int height = 792;
  // Non-empty: the file asks for this password before it opens.
  QByteArray userPassword;

  QByteArray bytes() const;

  // `count` pages whose first line is "Pagina N" (1-based) followed by a few
  // lines of filler text.
  static TestPdf numbered(int count);
};

} // namespace velira
