/*
 * Builds a synthetic catalogue answer as JSON bytes, deriving each book's fields from its index
 * alone, so the same count yields the same bytes.
 */
#include "catalog_sample.h"

#include <nlohmann/json.hpp>

QByteArray makeCatalogAnswer(int books)
{
    // Made an array explicitly so that zero books still serialises as [] rather than null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (int i = 0; i < books; ++i) {
        const std::string n = std::to_string(i);
        nlohmann::ordered_json book;
        book["id"] = i + 1000;
        book["title"] = "Cartografia do Silêncio — volume " + n;
        book["category"] = i % 3 ? "Romance" : "Finanças pessoais";
        book["author"] = "Helena Varela Lima";
        book["cover"] = "/assets/covers/capa-" + n + ".jpg";
        book["available"] = i % 4 == 0;
        book["active"] = i % 5 == 0 ? 1 : 0;
        // Odd indexes carry a number, even ones a string: book 1 gets 39.9 + 1 = 40.9, book 2 gets
        // "49.90".
        book["price"] = i % 2 ? nlohmann::ordered_json(39.9 + i % 7) : nlohmann::ordered_json("49.90");
        book["checkout_url"] = "https://velira.com.br/checkout.php?item=" + n + "&origem=app";
        book["amazon"] = i % 6 ? "https://www.amazon.com.br/dp/B0" + n + "XYZ" : "";
        book["amazon_alt"] = "https://amzn.to/velira" + n;
        book["pdf_available"] = i % 2 == 0;
        book["description"] = "Uma leitura sobre memória, tempo e as pequenas escolhas de cada dia.";
        list.push_back(std::move(book));
    }
    nlohmann::ordered_json answer;
    answer["ok"] = true;
    answer["books"] = std::move(list);
    // Each inner pair starts with a string, so the braces become an object, not nested arrays.
    answer["config"] = {{"maintenance", false}, {"notice_enabled", true}, {"notice", "Novidades na vitrine"},
                        {"purchases_enabled", "1"}};
    return QByteArray::fromStdString(answer.dump());
}
