// Splitting page text into sentences the Brazilian way, and what is said of it.
#include "screens/reading/aloud/sentence_splitter.h"

#include <QTest>

using namespace velira;

namespace {

// Ranges count into the original text with an exclusive end: "Era uma vez." is 0 to 12, and the
// next sentence starts at 13, past the space. Line breaks inside a sentence therefore stay in the
// piece.
QStringList pieces(const QString &text, const QList<SentenceRange> &ranges)
{
    QStringList out;
    for (const SentenceRange &range : ranges) {
        out.append(text.mid(range.start, range.end - range.start));
    }
    return out;
}

} // namespace

// The slots climb from one page to many. The first two pairs check where splitSentences cuts a
// text, the third how spokenText cleans what will be said, and the last how sentencesStartingOn
// joins a sentence that runs over a page turn. The finished flag links the levels: it tells a
// sentence that ended from one the page merely cut off.
class TestSentenceSplitter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("lastFinished");

        QTest::newRow("plain") << QStringLiteral("Era uma vez. Havia um rio! Quem sabe? Ninguém.")
                               << QStringList { u"Era uma vez."_qs, u"Havia um rio!"_qs, u"Quem sabe?"_qs,
                                                u"Ninguém."_qs }
                               << true;
        // A title's full stop doesn't end the sentence although a capital follows, as in "Sr.
        // Almeida".
        QTest::newRow("titles") << QStringLiteral(
            "O Sr. Almeida e a Sra. Costa chegaram. A Dra. Lúcia e o Dr. "
            "Paulo saíram.")
                                << QStringList { u"O Sr. Almeida e a Sra. Costa chegaram."_qs,
                                                 u"A Dra. Lúcia e o Dr. Paulo saíram."_qs }
                                << true;
        // What follows "etc." decides: lower case in "etc. e voltou" carries on, a capital in
        // "etc. Depois" starts a new sentence. "p. 12" carries on before a number.
        QTest::newRow("page and etc.")
            << QStringLiteral(
                   "Veja a p. 12 do livro. Levou pão, leite etc. e voltou. Comprou frutas etc. Depois "
                   "dormiu.")
            << QStringList { u"Veja a p. 12 do livro."_qs, u"Levou pão, leite etc. e voltou."_qs,
                             u"Comprou frutas etc."_qs, u"Depois dormiu."_qs }
            << true;
        // A point between digits, as in 1.200, is no end, but "1999. 20" is cut: a plain number
        // before the stop doesn't hold the sentence open the way an abbreviation does.
        QTest::newRow("numbers") << QStringLiteral(
            "Custou R$ 3,5 mil. Eram 1.200 páginas. Em 1999. 20 anos depois.")
                                 << QStringList { u"Custou R$ 3,5 mil."_qs, u"Eram 1.200 páginas."_qs,
                                                  u"Em 1999."_qs, u"20 anos depois."_qs }
                                 << true;
        // Single capital letters with a stop count as initials, so "J. R. Silva" stays whole.
        QTest::newRow("initials") << QStringLiteral("Li J. R. Silva ontem. Gostei.")
                                  << QStringList { u"Li J. R. Silva ontem."_qs, u"Gostei."_qs } << true;
        // Dots follow the next letter's case: "... e seguiu" goes on, "… Nada" begins anew. A text
        // that closes on an ellipsis counts as finished.
        QTest::newRow("ellipses") << QStringLiteral("Ele hesitou... e seguiu. Então… Nada. Talvez…")
                                  << QStringList { u"Ele hesitou... e seguiu."_qs, u"Então…"_qs, u"Nada."_qs,
                                                   u"Talvez…"_qs }
                                  << true;
        // A closing quote after the stop belongs to the sentence it closes. The straight quote
        // looks the same at both ends, so "Fique!" has to keep both of its marks.
        QTest::newRow("quotes") << QStringLiteral(
            "Ela disse: “Vou embora.” Depois saiu. \"Fique!\" Não ficou.")
                                << QStringList { u"Ela disse: “Vou embora.”"_qs, u"Depois saiu."_qs,
                                                 u"\"Fique!\""_qs, u"Não ficou."_qs }
                                << true;
        // After an end mark, a dash followed by lower case is the narrator continuing the line ("—
        // perguntou ela"), while a dash followed by a capital is the next speaker.
        QTest::newRow("dialogue") << QStringLiteral(
            "— Você vem? — perguntou ela. — Vou — disse ele. — Espere!")
                                  << QStringList { u"— Você vem? — perguntou ela."_qs,
                                                   u"— Vou — disse ele."_qs, u"— Espere!"_qs }
                                  << true;
        // A line opening with a dash or a hyphen starts a new turn even though the line before has
        // no end mark. The earlier turns count as finished, the last one doesn't.
        QTest::newRow("dialogue turns by line")
            << QStringLiteral("— Sim\r\n— Não\r\n- Talvez")
            << QStringList { u"— Sim"_qs, u"— Não"_qs, u"- Talvez"_qs } << false;
        // A heading has no full stop, so the blank line ends it; it even counts as finished, which
        // the loop in sentences() checks.
        QTest::newRow("blank line ends a heading")
            << QStringLiteral("Capítulo 1\n\nEra noite.")
            << QStringList { u"Capítulo 1"_qs, u"Era noite."_qs } << true;
        // A single line break is only layout and ends nothing; it stays inside the range.
        QTest::newRow("lines of one sentence")
            << QStringLiteral("A casa era\r\nmuito antiga. Ficava\r\nlonge.")
            << QStringList { u"A casa era\r\nmuito antiga."_qs, u"Ficava\r\nlonge."_qs } << true;
        QTest::newRow("ends mid-sentence")
            << QStringLiteral("Primeira frase. A segunda continua na")
            << QStringList { u"Primeira frase."_qs, u"A segunda continua na"_qs } << false;
        // A title waits for a name, so a text that stops right after it is unfinished: the name
        // may stand on the next page.
        QTest::newRow("ends on a title")
            << QStringLiteral("Falou com o Sr.") << QStringList { u"Falou com o Sr."_qs } << false;
        // Nothing but spaces gives no ranges. The flag in this row isn't compared, because there
        // is no last sentence to ask.
        QTest::newRow("spaces only") << QStringLiteral(" \r\n ") << QStringList {} << true;
    }

    void sentences()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH(bool, lastFinished);
        const QList<SentenceRange> ranges = splitSentences(text);
        QCOMPARE(pieces(text, ranges), expected);
        // Only the last sentence may be cut off by the end of the text, so every one before it has
        // to be finished. Writing i + 1 < size keeps the loop from running on an empty list.
        for (qsizetype i = 0; i + 1 < ranges.size(); ++i) {
            QVERIFY(ranges[i].finished);
        }
        if (!ranges.isEmpty()) {
            QCOMPARE(ranges.constLast().finished, lastFinished);
        }
    }

    // Every title and abbreviation the splitter knows, one row each: a title
    // is followed by a name, an abbreviation here by a number, and neither
    // ends the sentence.
    void shortenedWords_data()
    {
        // Row names are the word in lower case without its stop, while many sentences use it
        // capitalised, so the match can't depend on case.
        QTest::addColumn<QString>("sentence");
        QTest::newRow("sr") << u"O Sr. Almeida chegou cedo."_qs;
        QTest::newRow("sra") << u"A Sra. Costa chegou cedo."_qs;
        QTest::newRow("srta") << u"A Srta. Lima chegou cedo."_qs;
        QTest::newRow("srs") << u"Os Srs. Almeida e Costa chegaram."_qs;
        QTest::newRow("sras") << u"As Sras. Costa e Lima chegaram."_qs;
        QTest::newRow("dr") << u"O Dr. Paulo saiu."_qs;
        QTest::newRow("dra") << u"A Dra. Lúcia saiu."_qs;
        QTest::newRow("drs") << u"Os Drs. Paulo e Rui saíram."_qs;
        QTest::newRow("dras") << u"As Dras. Lúcia e Ana saíram."_qs;
        QTest::newRow("prof") << u"O Prof. Mendes deu aula."_qs;
        QTest::newRow("profa") << u"A Profa. Helena deu aula."_qs;
        QTest::newRow("profs") << u"Os Profs. Mendes e Reis deram aula."_qs;
        QTest::newRow("exmo") << u"Ao Exmo. Senhor Prefeito."_qs;
        QTest::newRow("exma") << u"À Exma. Senhora Juíza."_qs;
        QTest::newRow("sto") << u"Rezou a Sto. Antônio."_qs;
        QTest::newRow("sta") << u"Foi a Sta. Catarina."_qs;
        QTest::newRow("pe") << u"O Pe. Vieira pregou."_qs;
        QTest::newRow("fr") << u"Frei Caneca, ou Fr. Joaquim, lutou."_qs;
        QTest::newRow("gal") << u"O Gal. Osório venceu."_qs;
        QTest::newRow("cel") << u"O Cel. Fontes mandou."_qs;
        QTest::newRow("cap") << u"O Cap. Nunes obedeceu."_qs;
        QTest::newRow("ten") << u"O Ten. Rocha marchou."_qs;
        QTest::newRow("p") << u"Veja a p. 12 do livro."_qs;
        QTest::newRow("pp") << u"Leia as pp. 10 a 20 hoje."_qs;
        // The accented letter has to count as part of the word; otherwise "g" alone would be
        // looked up.
        QTest::newRow("pág") << u"Veja a pág. 12 do livro."_qs;
        QTest::newRow("págs") << u"Veja as págs. 12 e 13 do livro."_qs;
        // The counterpart of "etc. Depois" above: before a number the sentence goes on.
        QTest::newRow("etc") << u"Trouxe pão, leite etc. 3 vezes por semana."_qs;
        QTest::newRow("vol") << u"Está no vol. 2 da coleção."_qs;
        QTest::newRow("vols") << u"Saíram os vols. 3 e 4 da coleção."_qs;
        QTest::newRow("ed") << u"Saiu a ed. 2 revista."_qs;
        QTest::newRow("fig") << u"Observe a fig. 4 abaixo."_qs;
        QTest::newRow("figs") << u"Observe as figs. 4 e 5 abaixo."_qs;
        QTest::newRow("ex") << u"Faça o ex. 7 da lista."_qs;
        QTest::newRow("obs") << u"Leia a obs. 2 com cuidado."_qs;
        QTest::newRow("n") << u"Mora na rua Sete, n. 45 fundos."_qs;
        QTest::newRow("núm") << u"Saiu no núm. 8 da revista."_qs;
        QTest::newRow("av") << u"Fica na Av. 9 de Julho."_qs;
        QTest::newRow("tel") << u"Ligue para o tel. 3333-0000 amanhã."_qs;
        QTest::newRow("séc") << u"Foi escrito no séc. 19 por um monge."_qs;
        QTest::newRow("ltda") << u"Comprou na Silva Ltda. 3 livros."_qs;
        QTest::newRow("cia") << u"Comprou na Souza & Cia. 3 livros."_qs;
        QTest::newRow("op") << u"Ouviu a op. 27 de Chopin."_qs;
        // Two abbreviations in a row, the first followed by lower case and the second by a number;
        // neither stop may cut.
        QTest::newRow("cit") << u"Ver Silva, op. cit. 45 e seguintes."_qs;
        QTest::newRow("ibid") << u"Ver ibid. 32 e seguintes."_qs;
        QTest::newRow("cf") << u"Há outra prova (cf. 14 acima)."_qs;
        QTest::newRow("trad") << u"Usei a trad. 2 da editora."_qs;
        // A closing bracket stands between the stop and the number, and the abbreviation still has
        // to hold the sentence together.
        QTest::newRow("org") << u"Ana Lima (org.) 2ª edição, 2010."_qs;
        QTest::newRow("orgs") << u"Ana e Rui (orgs.) 3ª edição, 2012."_qs;
        QTest::newRow("aprox") << u"Custou aprox. 200 reais."_qs;
        QTest::newRow("min") << u"O prazo é de no min. 10 dias."_qs;
        QTest::newRow("máx") << u"Cabem no máx. 40 pessoas."_qs;
        QTest::newRow("caps") << u"Leia os caps. 3 e 4 hoje."_qs;
        QTest::newRow("art") << u"Diz o art. 5 da lei."_qs;
        QTest::newRow("arts") << u"Dizem os arts. 5 e 6 da lei."_qs;
    }

    void shortenedWords()
    {
        QFETCH(QString, sentence);
        // The added sentence starts with a capital, so there is one real end to find right after
        // the abbreviation was passed over.
        const QString text = sentence + u" Depois dormiu."_qs;
        const QStringList said = pieces(text, splitSentences(text));
        // Compared on its own first, so a wrong cut shows up as the shortened text itself.
        // value(0) gives an empty string if nothing was split off, where indexing would assert.
        QCOMPARE(said.value(0), sentence);
        QCOMPARE(said, (QStringList { sentence, u"Depois dormiu."_qs }));
    }

    void spoken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("said");
        // A hyphen, a line break and then lower case mean a word broken by the layout: both go,
        // and "pala-" plus "vra" is said as "palavra".
        QTest::newRow("hyphenated at a line end")
            << QStringLiteral("uma pala-\r\nvra longa") << u"uma palavra longa"_qs;
        QTest::newRow("hyphen and spaces before the break")
            << QStringLiteral("infor- \n  mação") << u"informação"_qs;
        QTest::newRow("compound word kept")
            << QStringLiteral("o guarda-chuva e o beija-flor") << u"o guarda-chuva e o beija-flor"_qs;
        // The long dash isn't a hyphen, so it stays and the break becomes one space.
        QTest::newRow("dash of dialogue at a line end kept")
            << QStringLiteral("— Sim —\r\ndisse ele") << u"— Sim — disse ele"_qs;
        // A capital after the break may be the second half of a name, so the hyphen is kept and
        // the break turns into a space, giving "Rio- Grande".
        QTest::newRow("capital after the break keeps the hyphen")
            << QStringLiteral("Rio-\nGrande") << u"Rio- Grande"_qs;
        QTest::newRow("line breaks and runs of spaces")
            << QStringLiteral("  A casa\r\nera   antiga.\t ") << u"A casa era antiga."_qs;
        // Both characters vanish without leaving a gap, so the halves of "palavra" close up and
        // only the real space remains.
        QTest::newRow("soft hyphen and control characters")
            << QStringLiteral("pa\u00ADlavra\u0002 final") << u"palavra final"_qs;
    }

    void spoken()
    {
        QFETCH(QString, text);
        QFETCH(QString, said);
        QCOMPARE(spokenText(text), said);
    }

    void acrossPages_data()
    {
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<QList<int>>("lastParts"); // pages of the last sentence's parts

        // Page 0 breaks off after "pela" and is completed by "cidade antiga." on page 1; page 1
        // breaks off after "Fim da" and is completed by "parte." on page 2.
        const QStringList book { u"Era uma vez. O rio corria devagar pela"_qs,
                                 u"cidade antiga. Ninguém via.\r\nFim da"_qs, u"parte."_qs };
        QTest::newRow("a page ending mid-sentence")
            << book << 0 << QStringList { u"Era uma vez."_qs, u"O rio corria devagar pela cidade antiga."_qs }
            << QList<int> { 0, 1 };
        // "cidade antiga." belongs to the sentence begun on page 0, so page 1 starts with "Ninguém
        // via." and nothing is heard twice when pages are read in order.
        QTest::newRow("its continuation is not read again")
            << book << 1 << QStringList { u"Ninguém via."_qs, u"Fim da parte."_qs } << QList<int> { 1, 2 };
        // Its only text ends a sentence from page 1, so no sentence starts here and the list is
        // empty.
        QTest::newRow("the last page") << book << 2 << QStringList {} << QList<int> {};
        // The rule for line ends holds at the page turn too: "anti-" and "ga" join without hyphen
        // or space.
        QTest::newRow("a word hyphenated across the page turn")
            << QStringList { u"A casa era anti-"_qs, u"ga e bela. Sim."_qs } << 0
            << QStringList { u"A casa era antiga e bela."_qs } << QList<int> { 0, 1 };
        // An unfinished sentence isn't carried over an empty page: it is said as it stands, with a
        // single part, and page 2 isn't pulled in.
        QTest::newRow("a page without text breaks nothing")
            << QStringList { u"Sem ponto final"_qs, QString(), u"Outra página."_qs } << 0
            << QStringList { u"Sem ponto final"_qs } << QList<int> { 0 };
        QTest::newRow("out of range") << book << 7 << QStringList {} << QList<int> {};
    }

    void acrossPages()
    {
        QFETCH(QStringList, pages);
        QFETCH(int, page);
        QFETCH(QStringList, said);
        QFETCH(QList<int>, lastParts);
        // Page texts come through a callback, asked by index. value() answers an index outside the
        // list with an empty string, the same as a page without text.
        const QList<Sentence> sentences
            = sentencesStartingOn(page, int(pages.size()), [&](int at) { return pages.value(at); });
        QStringList texts;
        for (const Sentence &sentence : sentences) {
            texts.append(sentence.text);
        }
        QCOMPARE(texts, said);
        QList<int> partPages;
        // Only the last sentence is checked for its parts, since that is the one that can run past
        // the page. Each part must cover some text, so a page that adds nothing may not appear
        // among them.
        if (!sentences.isEmpty()) {
            for (const SentencePart &part : sentences.constLast().parts) {
                partPages.append(part.page);
                QVERIFY(part.end > part.start);
            }
        }
        QCOMPARE(partPages, lastParts);
    }
};

// Splitting works on strings alone, so a core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestSentenceSplitter)
#include "test_sentence_splitter.moc"
