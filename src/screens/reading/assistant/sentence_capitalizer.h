#pragma once

#include <QChar>
#include <QString>

#include <optional>

namespace velira {

// Starts sentences with a capital letter as the reader types, without
// fighting a reader who corrects it: only a letter just typed (a one-letter
// insertion) at the start of a sentence is raised, and a capital that the
// reader removes right after it was raised is not raised again when the
// letter is typed anew at that place. Replacing a letter is a correction
// and is left alone.
class SentenceCapitalizer
{
public:
    // One edit of `text` (the text after it): `removed` characters taken
    // out and `added` put in at `position`. Returns the capital that should
    // replace the character at `position`, if any. The caller applies it
    // without reporting that edit back.
    std::optional<QChar> edited(const QString &text, int position, int removed, int added);

    // Whether `position` in `text` begins a sentence: nothing but blanks
    // before it, or a line break, or . ! ? … followed by a blank.
    static bool startsSentence(const QString &text, int position);

private:
    std::optional<int> m_raisedAt; // the capital raised by the last edit
    std::optional<int> m_declinedAt; // where the reader took one back
};

} // namespace velira
