#include "open_external.h"

#include "ui/message_bar.h"

#include <QDesktopServices>
#include <QPointer>
#include <QWidget>

namespace velira {

namespace {

const QString invalidAddress = QStringLiteral("Este endereço não é válido.");
const QString cannotOpen = QStringLiteral("Não foi possível abrir este endereço.");

// Holds a window's opener as a child of the window, so it ends with it.
class UrlOpenerHolder : public QObject
{
    Q_OBJECT
public:
    UrlOpenerHolder(UrlOpener opener, QObject *parent)
        : QObject(parent)
        , opener(std::move(opener))
    {
    }
    UrlOpener opener;
};

UrlOpener openerFor(const QWidget *context)
{
    if (context) {
        if (auto *holder = context->window()->findChild<UrlOpenerHolder *>(
                QString(), Qt::FindDirectChildrenOnly))
            return holder->opener;
    }
    return openInDesktopBrowser;
}

} // namespace

QCoro::Task<bool> openInDesktopBrowser(QUrl url)
{
    co_return QDesktopServices::openUrl(url);
}

void setUrlOpener(QWidget *window, UrlOpener opener)
{
    window = window->window();
    delete window->findChild<UrlOpenerHolder *>(QString(), Qt::FindDirectChildrenOnly);
    new UrlOpenerHolder(std::move(opener), window);
}

QUrl externalUrl(const QString &address)
{
    // Tolerant, as browsers are: spaces and the like in hand-typed shop
    // addresses get encoded. The scheme and host checks are what keep
    // anything but a web page out.
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme();
    if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
        && scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return {};
    return url;
}

QCoro::Task<> openExternal(QWidget *context, QString address)
{
    co_await openExternal(context, std::move(address), openerFor(context));
}

QCoro::Task<> openExternal(QWidget *context, QString address, UrlOpener opener)
{
    const QPointer<QWidget> guard(context);
    QString failure;
    const QUrl url = externalUrl(address);
    if (url.isEmpty()) {
        failure = invalidAddress;
    } else {
        bool opened = false;
        try {
            opened = co_await opener(url);
        } catch (...) {
            opened = false;
        }
        if (!opened)
            failure = cannotOpen;
    }
    if (!failure.isEmpty() && guard && guard->isVisible())
        showMessage(guard, failure);
}

} // namespace velira

#include "open_external.moc"
