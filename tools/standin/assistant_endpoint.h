#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_set>

namespace velira::standin {

class ServiceState;

// Picks from the catalogue or canned answers, chosen by keywords of the
// question, and the conversation identifiers they hand out.
class AssistantDesk
{
public:
    explicit AssistantDesk(ServiceState &state);

    // {"reply", "session_id", "suggestions", "disclosure"}; `sessionId` is kept
    // when this desk issued it, otherwise a new one starts.
    nlohmann::ordered_json answer(const std::string &question, const std::string &sessionId);

private:
    std::string conversationFor(const std::string &sessionId);

    ServiceState &m_state;
    std::mutex m_mutex;
    std::unordered_set<std::string> m_sessions;
    std::deque<std::string> m_sessionOrder; // oldest first, to bound memory
};

// "/api/author-assistant.php" and "/api/contact.php".
void addAssistantEndpoints(httplib::Server &server, ServiceState &state, AssistantDesk &desk);

} // namespace velira::standin
