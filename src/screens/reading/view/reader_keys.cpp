/*
 * Holds the reader's key table and the lookups over it. The tooltips and the shortcut binding read
 * the same rows, so a key changed in the table changes in both. Rows flagged false are listed but
 * not bound here, since the page view handles those keys itself.
 */
#include "reader_keys.h"

#include "ui/key_names.h"

#include <QObject>
#include <QShortcut>
#include <QWidget>

namespace velira {

// The table is built on the first call and lives until the process ends, so the returned reference
// and its rows stay valid.
const QList<ReaderKey> &readerKeys()
{
    using A = ReaderAction;
    using T = ReaderTask;
    const auto keys = [](std::initializer_list<QKeySequence> list) { return QList<QKeySequence>(list); };
    // The first key of a row is the one withKeysOf shows, so order matters within a row too. A
    // standard key such as QKeySequence::Find becomes the platform's primary binding for it;
    // further bindings need an entry of their own, as Ctrl+= has beside ZoomIn. Rows that leave
    // out the last value are bound as shortcuts.
    static const QList<ReaderKey> table {
        { A::NextPage, T::Navigate, keys({ Qt::Key_Right }), QStringLiteral("Próxima página"), false },
        { A::PreviousPage, T::Navigate, keys({ Qt::Key_Left }), QStringLiteral("Página anterior"), false },
        { A::ScreenDown, T::Navigate, keys({ Qt::Key_PageDown, Qt::Key_Space }), QStringLiteral("Descer uma tela"),
          false },
        { A::ScreenUp, T::Navigate, keys({ Qt::Key_PageUp, Qt::SHIFT | Qt::Key_Space }),
          QStringLiteral("Subir uma tela"), false },
        { A::LineDown, T::Navigate, keys({ Qt::Key_Down }), QStringLiteral("Descer uma linha"), false },
        { A::LineUp, T::Navigate, keys({ Qt::Key_Up }), QStringLiteral("Subir uma linha"), false },
        { A::FirstPage, T::Navigate, keys({ Qt::Key_Home }), QStringLiteral("Primeira página"), false },
        { A::LastPage, T::Navigate, keys({ Qt::Key_End }), QStringLiteral("Última página"), false },
        { A::ZoomIn, T::Zoom, keys({ QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal }), QStringLiteral("Ampliar") },
        { A::ZoomOut, T::Zoom, keys({ QKeySequence::ZoomOut }), QStringLiteral("Reduzir") },
        { A::FitWidth, T::Zoom, keys({ Qt::CTRL | Qt::Key_0 }), QStringLiteral("Ajustar à largura") },
        { A::TwoPages, T::Zoom, keys({ Qt::CTRL | Qt::SHIFT | Qt::Key_D }),
          QStringLiteral("Duas páginas lado a lado, como no livro impresso") },
        { A::Find, T::Find, keys({ QKeySequence::Find }), QStringLiteral("Buscar no livro") },
        { A::FindNext, T::Find, keys({ QKeySequence::FindNext }), QStringLiteral("Próximo resultado") },
        { A::FindPrevious, T::Find, keys({ QKeySequence::FindPrevious }), QStringLiteral("Resultado anterior") },
        { A::SearchResults, T::Find, keys({ Qt::CTRL | Qt::SHIFT | Qt::Key_F }),
          QStringLiteral("Mostrar ou esconder a lista de resultados") },
        { A::NextPaper, T::Paper, keys({ Qt::CTRL | Qt::SHIFT | Qt::Key_P }),
          QStringLiteral("Trocar o papel (Original, Sépia, Noite)") },
        { A::ReadAloud, T::Listen, keys({ Qt::CTRL | Qt::SHIFT | Qt::Key_U }),
          QStringLiteral("Ler em voz alta, pausar e continuar") },
        { A::StopReading, T::Listen, keys({ Qt::CTRL | Qt::SHIFT | Qt::Key_S }),
          QStringLiteral("Parar a leitura em voz alta") },
        { A::Thumbnails, T::Panels, keys({ Qt::CTRL | Qt::SHIFT | Qt::Key_M }),
          QStringLiteral("Mostrar ou esconder as miniaturas") },
        { A::FullScreen, T::Panels, keys({ Qt::Key_F11 }), QStringLiteral("Tela cheia") },
        { A::KeysSheet, T::Panels, keys({ Qt::Key_F1 }), QStringLiteral("Atalhos do teclado") },
        { A::Leave, T::Panels, keys({ Qt::Key_Escape }),
          QStringLiteral("Sair do campo ou painel, da tela cheia, da busca e, por fim, do leitor") },
    };
    return table;
}

QString readerTaskName(ReaderTask task)
{
    switch (task) {
    case ReaderTask::Navigate:
        break;
    case ReaderTask::Zoom:
        return QStringLiteral("Zoom");
    case ReaderTask::Find:
        return QStringLiteral("Busca");
    case ReaderTask::Paper:
        return QStringLiteral("Papel");
    case ReaderTask::Listen:
        return QStringLiteral("Ouvir");
    case ReaderTask::Panels:
        return QStringLiteral("Painéis e janela");
    }
    // Navigate breaks out of the switch to end here. A new task without a case would also be
    // called "Navegar".
    return QStringLiteral("Navegar");
}

// Takes the first row with this action, so an action should have one row holding all its keys. An
// action without a row gives an empty list.
QList<QKeySequence> keysOf(ReaderAction action)
{
    for (const ReaderKey &key : readerKeys()) {
        if (key.action == action)
            return key.keys;
    }
    return {};
}

QString withKeysOf(const QString &name, ReaderAction action)
{
    const QList<QKeySequence> keys = keysOf(action);
    // constFirst needs a non-empty list, so an action without keys leaves the name bare.
    if (keys.isEmpty())
        return name;
    return QStringLiteral("%1 (%2)").arg(name, keyName(keys.constFirst()));
}

// Call it once per owner: with the same sequence bound twice in one context, Qt emits
// activatedAmbiguously and the action does not run.
void bindReaderKeys(QWidget *owner, QObject *context,
                    const std::map<ReaderAction, std::function<void()>> &actions)
{
    for (const ReaderKey &key : readerKeys()) {
        const auto action = actions.find(key.action);
        // Keys of the page view and actions the caller did not supply are passed over.
        if (!key.shortcut || action == actions.cend())
            continue;
        for (const QKeySequence &keys : key.keys) {
            // One shortcut per sequence, owned by `owner`. The connection holds its own copy of
            // the function, so the map may be a temporary.
            auto *shortcut = new QShortcut(keys, owner);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            QObject::connect(shortcut, &QShortcut::activated, context, action->second);
        }
    }
}

} // namespace velira
