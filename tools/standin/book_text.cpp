/*
 * Makes filler prose by drawing from fixed Portuguese phrase tables. The constructor reduces the
 * seed text to one 32-bit number, which is the object's whole state. chapterTitle() turns that
 * number into a table index by arithmetic, while paragraphs() seeds a fresh generator from it on
 * each call. Neither changes the object, so calls may come in any order and still give the same
 * text.
 */
#include "book_text.h"

#include <array>

namespace velira::standin {

namespace {

// Picks go by index and table size, so adding, removing or moving a phrase changes the text that
// existing seeds produce.
const std::array kOpenings = {
    "Naquela manhã",
    "Quando a chuva cessou",
    "Anos depois",
    "Sem aviso",
    "Ao cair da tarde",
    "Na casa da avó",
    "Do outro lado do rio",
    "Antes do primeiro café",
    "Durante o inverno",
    "No último vagão",
    "Entre uma carta e outra",
    "Logo que o sino tocou",
};
const std::array kSubjects = {
    "Clara",
    "o velho relojoeiro",
    "a professora de piano",
    "Tomás",
    "a cidade inteira",
    "o carteiro",
    "minha mãe",
    "ninguém na vila",
    "Iara",
    "o livreiro da esquina",
    "a menina das tranças",
    "o pescador",
};
const std::array kPredicates = {
    "guardou as cartas numa caixa de lata",
    "percebeu que o tempo tinha outra medida",
    "caminhou até o fim da rua sem olhar para trás",
    "anotou no caderno tudo o que não sabia dizer",
    "abriu a janela para deixar entrar o cheiro de terra molhada",
    "contou as moedas duas vezes antes de decidir",
    "ouviu, ao longe, o apito do trem das seis",
    "desenhou no mapa um caminho que ainda não existia",
    "aprendeu a esperar sem pressa",
    "escreveu um nome na margem da página",
    "dobrou o bilhete em quatro partes iguais",
    "acendeu a lamparina e esperou a noite",
};
// These endings carry the full stop; paragraphs() adds no punctuation after them.
const std::array kClosings = {
    "como quem aprende uma língua nova.",
    "e o silêncio respondeu por ela.",
    "sem saber que aquilo mudaria tudo.",
    "enquanto as horas passavam devagar.",
    "porque havia coisas que só o papel guardava.",
    "e ninguém ousou perguntar o motivo.",
    "como se o mundo coubesse num gesto pequeno.",
    "e a casa pareceu respirar de novo.",
    "antes que a coragem fosse embora.",
    "com a calma de quem já perdeu e recomeçou.",
};
const std::array kChapterTitles = {
    "O que a chuva trouxe",    "Cartas sem remetente", "A medida das horas",      "Um mapa para casa",
    "O inventário da saudade", "Pequenas economias",   "A estação vazia",         "O farol acende",
    "Tudo o que ficou",        "Conversas de varanda", "O segredo do relojoeiro", "Rumo ao sertão",
    "A última página",         "Primeiras luzes",      "O que não se diz",        "Caminhos de volta",
};

// FNV-1a over UTF-16 code units rather than UTF-8 bytes, so accented text hashes differently from
// a byte-wise version. Empty text gives the starting value.
std::uint32_t fnv1a(const QString &text)
{
    std::uint32_t hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

// The bounds are inclusive, hence the minus one. The list must not be empty, or size() - 1 would
// wrap to a huge index.
template<typename List> const char *pick(std::mt19937 &rng, const List &list)
{
    std::uniform_int_distribution<std::size_t> dist(0, list.size() - 1);
    return list[dist(rng)];
}

} // namespace

BookText::BookText(const QString &seed)
    : m_seed(fnv1a(seed))
{
}

QString BookText::chapterTitle(int chapter) const
{
    // Seven shares no factor with the sixteen titles, so sixteen chapters in a row get sixteen
    // different ones. If the seed leaves remainder 3, chapters 0, 1 and 2 take entries 3, 10 and
    // 1.
    const auto index = (m_seed + static_cast<std::uint32_t>(chapter) * 7u) % kChapterTitles.size();
    return QString::fromUtf8(kChapterTitles[index]);
}

QStringList BookText::paragraphs(int page, int count) const
{
    // Multiplying by an odd constant is one-to-one in 32 bits, so two different pages of a book
    // never share a generator seed.
    std::mt19937 rng(m_seed ^ (static_cast<std::uint32_t>(page) * 2654435761u));
    std::uniform_int_distribution<int> sentences(3, 6);
    QStringList out;
    // Paragraphs come from one running sequence, so a larger count extends the list without
    // altering its start. A count of zero or less gives an empty list.
    for (int p = 0; p < count; ++p) {
        QString paragraph;
        const int n = sentences(rng);
        for (int s = 0; s < n; ++s) {
            if (s > 0)
                paragraph += QLatin1Char(' ');
            paragraph += QString::fromUtf8(pick(rng, kOpenings)) + QStringLiteral(", ")
                + QString::fromUtf8(pick(rng, kSubjects)) + QLatin1Char(' ')
                + QString::fromUtf8(pick(rng, kPredicates)) + QLatin1Char(' ')
                + QString::fromUtf8(pick(rng, kClosings));
        }
        out << paragraph;
    }
    return out;
}

} // namespace velira::standin
