/*
 * Answers questions with prepared texts or book picks, and takes in contact messages, through two
 * POST routes. A question is checked by its handler and passed to AssistantDesk::answer, which
 * weighs book advice, keyword replies and a fallback and adds a conversation identifier. A contact
 * message bypasses the desk and is recorded as a flag in ServiceState. Requests share one desk,
 * whose mutex guards the identifiers.
 */
#include "assistant_endpoint.h"

#include "book_advisor.h"
#include "credentials.h"
#include "http_json.h"
#include "service_state.h"

#include <algorithm>
#include <stdexcept>

namespace velira::standin {

using nlohmann::ordered_json;

namespace {

constexpr std::size_t kKeptConversations = 5000;
// Both length limits count bytes, not letters: in UTF-8 a question made only of "ã" reaches 4000
// after 2000 letters.
constexpr std::size_t kLongestQuestion = 4000;
constexpr std::size_t kLongestContact = 20000;

} // namespace

AssistantDesk::AssistantDesk(ServiceState &state)
    : m_state(state)
{
}

// The set answers whether an identifier is known and the deque remembers its age, so both must
// change together under the lock. An identifier that was never issued, or has been dropped since,
// is replaced by a new one. Using one again does not renew its age.
std::string AssistantDesk::conversationFor(const std::string &sessionId)
{
    std::lock_guard lock(m_mutex);
    if (!sessionId.empty() && m_sessions.contains(sessionId))
        return sessionId;
    std::string fresh = "conv-" + randomHex(12);
    m_sessions.insert(fresh);
    m_sessionOrder.push_back(fresh);
    // Each call adds at most one identifier, so removing one is enough: the 5001st pushes out the
    // oldest.
    if (m_sessionOrder.size() > kKeptConversations) {
        m_sessions.erase(m_sessionOrder.front());
        m_sessionOrder.pop_front();
    }
    return fresh;
}

ordered_json AssistantDesk::answer(const std::string &question, const std::string &sessionId)
{
    // A local copy that must live until the answer is built, because `canned` and `chosen` may
    // point into it.
    const AssistantScript script = m_state.assistantScript();
    const std::string folded = foldForMatching(question);
    const CannedReply *canned = nullptr;
    // The first reply in script order with a matching keyword wins, so the order of the script
    // sets the priority.
    for (const auto &candidate : script.replies) {
        const auto &keywords = candidate.keywords;
        if (std::any_of(keywords.begin(), keywords.end(),
                        [&](const auto &k) { return mentionsWord(folded, k); })) {
            canned = &candidate;
            break;
        }
    }
    // Asking for a book wins over the canned replies, even one about finances.
    const auto picks = adviseBooks(script.advice, m_state.books(), folded, canned != nullptr);
    const CannedReply *chosen = picks ? &*picks : canned ? canned : &script.fallback;
    return ordered_json { { "reply", chosen->reply },
                          { "session_id", conversationFor(sessionId) },
                          { "suggestions", chosen->suggestions },
                          { "disclosure", script.disclosure } };
}

void addAssistantEndpoints(httplib::Server &server, ServiceState &state, AssistantDesk &desk)
{
    server.Post("/api/author-assistant.php", [&desk](const httplib::Request &req, httplib::Response &res) {
        const auto body = jsonObjectBody(req, res);
        if (!body)
            return;
        std::string question;
        std::string sessionId;
        try {
            question = trimmed(optionalText(*body, "message").value_or(""));
            sessionId = optionalText(*body, "session_id").value_or("");
            // These results are dropped on purpose: the calls only make a value that is not text
            // fail like the fields above.
            optionalText(*body, "email");
            optionalText(*body, "name");
        } catch (const std::invalid_argument &) {
            return sendMessage(res, 422, "Os campos da pergunta precisam ser textos.");
        }
        // The question is already trimmed, so one made only of blanks ends here too.
        if (question.empty())
            return sendMessage(res, 422, "Escreva uma pergunta para o Assistente VELIRA.");
        if (question.size() > kLongestQuestion)
            return sendMessage(res, 422, "A pergunta ficou longa demais. Tente resumi-la.");
        sendJson(res, 200, desk.answer(question, sessionId));
    });

    server.Post("/api/contact.php", [&state](const httplib::Request &req, httplib::Response &res) {
        const auto body = jsonObjectBody(req, res);
        if (!body)
            return;
        ordered_json flag;
        try {
            // Each key is stored even when the request leaves it out, then as an empty text.
            for (const char *key : { "name", "email", "phone", "kind", "book_id", "message", "website" })
                flag[key] = optionalText(*body, key).value_or("");
        } catch (const std::invalid_argument &) {
            return sendMessage(res, 422, "Os campos da mensagem precisam ser textos.");
        }
        // Copied out because `flag` is moved away below. Trimming serves only the test for
        // emptiness; the message is recorded as it was sent.
        const std::string message = flag["message"].get<std::string>();
        if (trimmed(message).empty())
            return sendMessage(res, 422, "Escreva a sua mensagem.");
        if (message.size() > kLongestContact)
            return sendMessage(res, 422, "A mensagem ficou longa demais.");
        state.recordFlag(std::move(flag));
        sendJson(res, 201, ordered_json { { "ok", true } });
    });
}

} // namespace velira::standin
