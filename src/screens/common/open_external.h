#pragma once

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace velira {

// Opens an address outside the application; answers whether that worked.
using UrlOpener = std::function<QCoro::Task<bool>(QUrl)>;

// The system's default browser (QDesktopServices).
QCoro::Task<bool> openInDesktopBrowser(QUrl url);

// Makes openExternal() calls from widgets of `window` use `opener` instead
// of the system browser (tests, demo builds). The opener lives as long as
// the window.
void setUrlOpener(QWidget *window, UrlOpener opener);

// Opens an http or https `address` in the browser. An address that does not
// parse or has another scheme gives "Este endereço não é válido."; a refusal
// or failure of the opener gives "Não foi possível abrir este endereço.".
// The message goes to the message bar of `context`'s window, and only if
// `context` is still shown when the answer arrives. Callers need not await it.
QCoro::Task<> openExternal(QWidget *context, QString address);
QCoro::Task<> openExternal(QWidget *context, QString address, UrlOpener opener);

// The parse-and-scheme check on its own: a valid http(s) URL, or an empty one.
QUrl externalUrl(const QString &address);

} // namespace velira
