/*
 * Builds a shell window whose catalog and library endpoints answer with generated book lists, and
 * finds the home page inside it. A BookSet turns its settings into a JSON body and wraps that in a
 * scripted reply. homeWindow scripts one reply per endpoint, so a test can vary the showcase and
 * the reader's library independently.
 */
#pragma once

#include "screens/catalog/home_page.h"
#include "shell_window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velira {

// A list of books as the service sends it: ids "<prefix>1".."<prefix>n",
// titles "Obra <prefix>1"...; `cover` set on every book when given.
struct BookSet
{
    QString prefix;
    int count = 0;
    bool available = true;
    bool pdfAvailable = true;
    QString cover = {};
    int status = 200;

    // Ids count from 1, so a count of 0 gives {"books":[]}, an empty list rather than a missing
    // key.
    QByteArray body() const
    {
        QJsonArray books;
        for (int i = 1; i <= count; ++i) {
            QJsonObject book { { QStringLiteral("id"), prefix + QString::number(i) },
                               { QStringLiteral("title"),
                                 QStringLiteral("Obra ") + prefix + QString::number(i) },
                               { QStringLiteral("available"), available },
                               { QStringLiteral("pdf_available"), pdfAvailable } };
            if (!cover.isEmpty())
                book.insert(QStringLiteral("cover"), cover);
            books.append(book);
        }
        return QJsonDocument(QJsonObject { { QStringLiteral("books"), books } })
            .toJson(QJsonDocument::Compact);
    }

    ScriptedReply reply() const { return ScriptedReply::json(status, body()); }
};

// The shell with separate answers for the showcase and the library.
inline std::unique_ptr<ShellWindow> homeWindow(const QString &email, const BookSet &catalog,
                                               const BookSet &library, QSize size = { 1280, 800 })
{
    // The callback holds both book sets by reference and callers pass temporaries, so it is valid
    // only while this call runs.
    return std::make_unique<ShellWindow>(
        email, ServiceAnswer {}, size, std::chrono::steady_clock::now, [&](ShellService &service) {
            service.server.script("GET", "/api/premium-mobile.php?action=catalog", catalog.reply());
            service.server.script("GET", "/api/premium-mobile.php?action=library", library.reply());
        });
}

inline HomePage *homeOf(const ShellWindow &window)
{
    // Null when page 0 is of another type.
    return qobject_cast<HomePage *>(window.shell->page(0));
}

} // namespace velira
