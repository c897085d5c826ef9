#include "plain_text.h"

#include <QTextDocument>

namespace velira {

QString mnemonicFree(const QString &text)
{
    QString label = text;
    label.replace(u'&', QStringLiteral("&&"));
    return label;
}

QString plainToolTip(const QString &text)
{
    // Tooltips guess their format; escaped text inside an explicit rich
    // block reads back exactly as the original.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

} // namespace velira
